/*
 * Runs one pass of the exchange with the warehouse system. Run walks the step table in enum order
 * and calls the work of those steps the parameters switch on; export work can go through
 * RunExportStep, which wraps the row writer in a warehouse transaction. The process date taken at
 * the start of a pass becomes a subject's stored date once its rows are committed, and the next
 * pass reads it back as its lower limit. Messages go to both a capped list and the log file.
 */
#include "warehouse/MecaluxRun.h"

#include "framework/data/fwErrorLog.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "warehouse/MecaluxConfiguracion.h"

namespace talvo::warehouse {

namespace {

// The earliest date: every row qualifies.
QDateTime earliest()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace

QString WarehouseLogFileName()
{
    return UserStateFolder() + QStringLiteral("/Importación Mecalux.log");
}

QString WarehouseLogLine(const QDateTime &when, const QString &login, const QString &text, int indent)
{
    // The three-argument arg fills the places in one pass, so a "%1" inside the text is left
    // alone. An indent of 2 gives four spaces; a negative one counts as 0.
    return QStringLiteral("%1\t%2\t%3")
        .arg(when.toString(QStringLiteral("dd/MM/yy hh:mm:ss")), login, QString(2 * qMax(0, indent), u' ') + text);
}

QString SyncDatesKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Modulos\\") + QLatin1String(RunModuleId);
}

QString SyncDateValueName(const QString &subject)
{
    return QStringLiteral("Fecha última sincronizacion - ") + subject;
}

QDateTime ParseSyncDate(const QString &text, const FormatSettings &settings)
{
    QDateTime value;
    if (TryStrToDateTime(text, &value, settings))
        return value;
    QString mended = text;
    // With "/" as the user's separator, "28-12-1978 00:00:00" fails the first reading, has "-" as
    // its third character and becomes "28/12/1978 00:00:00". The size test keeps at(2) within
    // short or empty texts.
    if (mended.size() > 2 && mended.at(2) == u'-')
        mended.replace(u'-', u'/');
    else
        mended.replace(u'/', u'-');
    return StrToDateTime(mended, settings);
}

bool PasoActivo(const TmxParametros &p, TmxPaso paso)
{
    switch (paso) {
    case TmxPaso::ExportProducts:
        return p.Productos;
    case TmxPaso::ExportCompanies:
        return p.Empresas;
    case TmxPaso::ExportCustomers:
        return p.Clientes;
    case TmxPaso::ExportSuppliers:
        return p.Proveedores;
    case TmxPaso::ExportPurchaseOrders:
        return p.PedidosCompra;
    case TmxPaso::ImportReceptions:
        return p.Recepciones;
    case TmxPaso::ImportOrderClosings:
        return p.CierresPedidosCompra;
    case TmxPaso::ExportSalesDeliveryNotes:
        return p.AlbaranesVenta;
    case TmxPaso::ImportShipments:
        return p.Expediciones;
    case TmxPaso::ExportPallets:
        return p.Palets;
    case TmxPaso::ExportWarehouseTransfers:
        return p.MovimientosAlmacen;
    case TmxPaso::NotifyErrors:
        return p.NotificarErrores;
    }
    return false;
}

TmxRun::TmxRun(const TmxParametros &params)
    : m_params(params)
{
}

void TmxRun::SetStep(TmxPaso paso, std::function<void()> work)
{
    // The enum value is the index, so the order of TmxPaso is also the order of execution.
    m_steps[std::size_t(paso)] = std::move(work);
}

void TmxRun::LogStart()
{
    WriteWarehouseLog(QStringLiteral("Módulo de importación/exportación con Mecalux iniciado"), 0);
    WriteWarehouseLog(QStringLiteral("Los paràmetros suministrados han sido:"), 0);
    for (const QString &line : ParameterLogLines(m_params))
        WriteWarehouseLog(line, 1);
}

bool TmxRun::Run()
{
    if (m_busy)
        return false;
    m_busy = true;
    // Clears the flag on every way out. A step that raises leaves Run through here, and without
    // this each later call would return false.
    struct Release {
        bool &busy;
        ~Release() { busy = false; }
    } release {m_busy};
    // Taken before any step works: a change made during the pass is later than the date stored and
    // still qualifies next time.
    m_processDate = QDateTime::currentDateTime();
    WriteWarehouseLog(QString(), 0);
    AddMessage(QStringLiteral("Inicio del proceso de importación/exportación con Mecalux"));
    WriteWarehouseLog(QStringLiteral("Fecha del proceso: ") + DateTimeToStr(m_processDate, DateFormat), 1);
    for (int i = 0; i < PasoCount; ++i)
        if (PasoActivo(m_params, TmxPaso(i)) && m_steps[std::size_t(i)])
            m_steps[std::size_t(i)]();
    AddMessage(QStringLiteral("Fin del proceso de importación/exportación con Mecalux"));
    WriteWarehouseLog(QString(), 0);
    return true;
}

void TmxRun::AddMessage(const QString &text)
{
    m_messages.append({DateTimeToStr(QDateTime::currentDateTime(), DateFormat), text});
    // Trimmed after appending: with a limit of 3, the fourth message drops the first. A limit of 0
    // or less keeps the list empty.
    while (m_messages.size() > qMax(0, m_params.RegistrosLog))
        m_messages.removeFirst();
    if (OnMessagesChanged)
        OnMessagesChanged();
    WriteWarehouseLog(text, 0);
}

void TmxRun::WriteWarehouseLog(const QString &text, int indent)
{
    try {
        const QString login = Login.isEmpty() ? CurrentUserName() : Login;
        const QString line = WarehouseLogLine(QDateTime::currentDateTime(), login, text, indent);
        AppendOwnerOnlyFile(LogFileName.isEmpty() ? WarehouseLogFileName() : LogFileName, line.toUtf8() + '\n');
    } catch (...) {
        // The log never stops a run.
    }
}

QDateTime TmxRun::GetLastSyncDate(const QString &subject) const
{
    // The stored date is passed over but not erased; a successful export step still moves it.
    if (m_params.TipoEnvio == 1)
        return earliest();
    const TfwApplicationRegistry registry(SyncDatesKey());
    return ParseSyncDate(registry.ReadString(SyncDateValueName(subject), DefaultSyncDate), DateFormat);
}

void TmxRun::SetLastSyncDate(const QString &subject)
{
    TfwApplicationRegistry registry(SyncDatesKey());
    registry.WriteString(SyncDateValueName(subject), DateTimeToStr(m_processDate, DateFormat));
}

bool TmxRun::RunExportStep(const TmxExportStep &step)
{
    AddMessage(step.Text);
    const QString batch = NewBatchId();
    QDateTime since;
    if (!step.Subject.isEmpty()) {
        // Read before the try, so a stored text that is no date raises out of this method instead
        // of returning false.
        since = GetLastSyncDate(step.Subject);
        WriteWarehouseLog(QStringLiteral("Batch: ") + batch, 1);
        WriteWarehouseLog(QStringLiteral("FechaUltimaSincronizacion: ") + DateTimeToStr(since, DateFormat), 1);
    } else {
        WriteWarehouseLog(QStringLiteral("Batch: ") + batch, 1);
    }
    bool begun = false;
    try {
        if (Almacen.Begin)
            Almacen.Begin();
        // Set once Begin has returned, so a failed Begin is not rolled back.
        begun = true;
        const int rows = step.Rows ? step.Rows(batch, since) : 0;
        // Without rows nothing is announced, yet the step still commits and moves its date.
        if (rows > 0) {
            WriteWarehouseLog(QStringLiteral("Insertando batch '") + batch + QStringLiteral("' con mensaje '")
                    + step.Table + QStringLiteral("' a la tabla ") + QStringLiteral("INPUTQUEUE"),
                1);
            if (Almacen.AnnounceBatch)
                Almacen.AnnounceBatch(batch, step.Table);
        }
        if (Almacen.Commit)
            Almacen.Commit();
        // From here a failure to store the date must not roll back what is committed. The step
        // then returns false and the old date stays.
        begun = false;
        if (!step.Subject.isEmpty())
            SetLastSyncDate(step.Subject);
        return true;
    } catch (const std::exception &e) {
        if (begun && Almacen.Rollback) {
            try {
                Almacen.Rollback();
            } catch (...) {
                // The step's error is the one to tell.
            }
        }
        // The list shows the failure too, not only the log: a run whose step
        // failed must not look like one that went well.
        AddMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace talvo::warehouse
