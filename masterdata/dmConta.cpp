#include "masterdata/dmConta.h"

#include <limits>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CounterLock.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

QDateTime counterDay(const QDate &date)
{
    return date.startOfDay();
}

// Cancels a pending edit or insert of the component on every way out.
struct CancelPendingCounterEdit {
    TfwDataComponent *dc;
    ~CancelPendingCounterEdit()
    {
        try {
            if (dc->Active())
                dc->Cancel();
        } catch (...) {
            // Leaving the row as stored is all that is wanted here; the
            // error that brought us here is the one the caller sees.
        }
    }
};

EfwException counterBusyError(const QString &counterName)
{
    return EfwException(QStringLiteral("El contador de ") + counterName
        + QStringLiteral(" está siendo usado por otro usuario y no se ha podido obtener un número a tiempo. "
                         "No se ha guardado nada; inténtelo de nuevo."));
}

} // namespace

const QStringList &DocumentCounterNames()
{
    static const QStringList names {
        QString(),
        QStringLiteral("Clientes"),
        QStringLiteral("Productos"),
        QStringLiteral("Presup. Compras"),
        QStringLiteral("Pedido Compras"),
        QStringLiteral("Albaran Compras"),
        QStringLiteral("Factura Compras"),
        QStringLiteral("Presup. Ventas"),
        QStringLiteral("Pedido Ventas"),
        QStringLiteral("Albaran Ventas"),
        QStringLiteral("Factura Ventas"),
        QString(),
        QString(),
        QStringLiteral("Movi. Ent/Sal"),
        QStringLiteral("Movi. Regulariz."),
        QStringLiteral("Movi. Traspaso"),
        QStringLiteral("Remesa Cobros"),
        QStringLiteral("Remesa Pagos"),
        QStringLiteral("Proveedores"),
        QString(),
        QStringLiteral("Orden Producción"),
        QStringLiteral("EDI - Relacion Facturas"),
        QStringLiteral("Lote Producción"),
        QStringLiteral("Lote Compras"),
        QStringLiteral("Auto Expediente"),
        QStringLiteral("Empleados"),
        QStringLiteral("Deposito"),
        QStringLiteral("Proyecto"),
        QStringLiteral("EDI - SSCC"),
        QStringLiteral("MFS Producto"),
        QStringLiteral("MFS Entradas"),
        QStringLiteral("MFS Salidas"),
        QStringLiteral("MFS Orden Producción"),
        QStringLiteral("MFS Partida"),
        QStringLiteral("EAN Producto"),
        QStringLiteral("Proyecto Compra"),
        QStringLiteral("Alquiler Tarifas"),
        QStringLiteral("Alquiler Productos"),
        QStringLiteral("Alquiler Presupuestos"),
        QStringLiteral("Alquiler Pedidos"),
        QStringLiteral("Alquiler Contratos"),
        QStringLiteral("OT Expediente"),
        QStringLiteral("OT Operación"),
        QStringLiteral("OT Orden"),
        QStringLiteral("OT Cita"),
        QStringLiteral("OT Presupuesto"),
        QStringLiteral("GDA Expediente"),
        QStringLiteral("Promoción Venta"),
        QStringLiteral("Caja"),
        QStringLiteral("Cierre Caja"),
        QStringLiteral("Referencia SEPA"),
    };
    return names;
}

QString CounterDescription(int code, int series)
{
    const QStringList &names = DocumentCounterNames();
    QString text = u'[' + (code >= 0 && code < names.size() ? names.at(code) : QString());
    if (series != 0)
        text += QStringLiteral(" Serie \"") + SeriesLetter(series) + u'"';
    return text + u']';
}

void SplitDocumentNumber(const QString &text, QString &prefix, int &value, int &width, bool *outOfRange)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) >= u'A' && text.at(i) <= u'Z')
        ++i;
    prefix = text.left(i);
    const qsizetype digitsStart = i;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    const QString digits = text.mid(digitsStart, i - digitsStart);
    width = int(digits.size());
    bool ok = false;
    value = digits.toInt(&ok);
    if (!ok)
        value = 0;
    if (outOfRange)
        *outOfRange = !digits.isEmpty() && !ok;
}

QString JoinDocumentNumber(const QString &prefix, qint64 value, int width)
{
    return prefix + QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString NormalizeDocumentNumber(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString prefix;
    int value = 0;
    int width = 0;
    SplitDocumentNumber(text.toUpper(), prefix, value, width);
    return JoinDocumentNumber(prefix, value, width);
}

QString TdcContadores::CounterName(int code, int series) const
{
    return CounterDescription(code, series);
}

void TdcContadores::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("Contadores");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Serie;FechaInicio");
    Caption = QStringLiteral("Contadores");
    // Numbers taken by documents stay out of the audit log; the counters
    // window switches it on for what a user changes there.
    AuditEnabled = false;
    AuditFields = QStringLiteral("UltimoUsado");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcContadores::DefineFields()
{
    Codigo = AddSmallintField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Código"));
    Codigo->setRequired(true);
    Codigo->SetEnumText(MakeEnumText(DocumentCounterNames()));
    Codigo->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Serie->SetEnumText(SeriesEnumText());
    Serie->setAlignment(dataset::Alignment::Left);
    Serie->setDisplayWidth(5);
    FechaInicio = AddDateTimeField(QStringLiteral("FechaInicio"));
    FechaInicio->setDisplayLabel(QStringLiteral("Fecha Inicio"));
    FechaInicio->setRequired(true);
    UltimoUsado = AddStringField(QStringLiteral("UltimoUsado"));
    UltimoUsado->setDisplayLabel(QStringLiteral("Último Usado"));
    UltimoUsado->setDisplayWidth(10);
    UltimoUsado->GetAnnex()->SetIsCode(true);
    // A typed number is kept in its normal form: a12x becomes A12.
    UltimoUsado->OnSetText
        = [](dataset::Field &field, const QString &text) { field.setAsString(NormalizeDocumentNumber(text)); };
    FechaUltUsado = AddDateTimeField(QStringLiteral("FechaUltUsado"));
    FechaUltUsado->setDisplayLabel(QStringLiteral("Fecha Ult. Usado"));
    Incremento = AddSmallintField(QStringLiteral("Incremento"));
    Incremento->setDisplayLabel(QStringLiteral("Incremento"));
    Activo = AddSmallintField(QStringLiteral("Activo"));
    Activo->setDisplayLabel(QStringLiteral("Activo"));
    Activo->GetAnnex()->SetBoolean(true);
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Actualizado"));
    Actualizado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Actualizado por"));
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
}

QDate TdcContadores::today() const
{
    return TodayProvider ? TodayProvider() : Today();
}

void TdcContadores::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    FechaInicio->setAsDateTime(counterDay(today()));
    Activo->setAsInteger(1);
    Incremento->setAsInteger(1);
}

bool TdcContadores::selectCounters(int company, int code, int series)
{
    m_current = {};
    return SelectWhere(company, QStringList {QStringLiteral("Codigo"), QStringLiteral("Serie")}, 0,
        QStringLiteral("FechaInicio DESC"), QVariantList {code, series},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

bool TdcContadores::findCounterInForce(int code, int series, const QDate &date)
{
    const QDateTime limit = counterDay(date);
    for (First(); !Eof(); Next()) {
        if (Codigo->AsInteger() != code || Serie->AsInteger() != series)
            return false;
        if (Activo->AsInteger() == 1 && !FechaInicio->IsNull() && FechaInicio->AsDateTime() <= limit)
            return true;
    }
    return false;
}

void TdcContadores::createCounter(int code, int series, const QDate &date, const QString &defaultMask, int company)
{
    CancelPendingCounterEdit cancel {this};
    m_current = {};
    OpenAndAppend();
    if (company != 0)
        GetCompanyField()->setAsInteger(company);
    Codigo->setAsInteger(code);
    Serie->setAsInteger(series);
    FechaInicio->setAsDateTime(counterDay(date));
    if (series > 0 || !defaultMask.isEmpty())
        UltimoUsado->setAsString(
            SeriesLetter(series) + (defaultMask.isEmpty() ? QStringLiteral("000000") : defaultMask));
    Post();
}

void TdcContadores::createMissingCounter(
    int code, int series, const QDate &date, const QString &defaultMask, int company)
{
    try {
        // The insert may meet another session's row: its failure undoes only
        // this level, also inside a run whose writes go unguarded.
        const sql::SqlSession::Guarded guarded(Connection()->ADOConnection());
        TfwTransaction creation(*Connection());
        createCounter(code, series, date, defaultMask, company);
        creation.Commit();
    } catch (const sql::SqlError &e) {
        if (CounterWaitTimedOut(e))
            throw counterBusyError(CounterName(code, series));
        // Another session made the same counter meanwhile (its insert made
        // this one wait until it committed): numbering goes on from its row.
        if (e.kind() != sql::SqlError::Kind::UniqueViolation)
            throw;
    }
}

int TdcContadores::lockCounters(int company, int code, int series)
{
    sql::SqlSession &session = Connection()->ADOConnection();
    if (session.InTransaction() && m_held.scope == session.lockScope() && m_held.company == company
        && m_held.code == code && m_held.series == series)
        return 1;
    try {
        const int locked
            = session.execute(QStringLiteral("UPDATE Contadores SET Activo = Activo"
                                             " WHERE Empresa = :EMPRESA AND Codigo = :CODIGO AND Serie = :SERIE"),
                {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), code},
                    {QStringLiteral("SERIE"), series}});
        if (locked > 0)
            m_held = {company, code, series, session.lockScope()};
        return locked;
    } catch (const sql::SqlError &e) {
        if (CounterWaitTimedOut(e))
            throw counterBusyError(CounterName(code, series));
        throw;
    }
}

void TdcContadores::NextNumber(
    int code, int series, QDate date, bool checkChronology, const QString &defaultMask, int company, QString &number)
{
    const QStringList numbers = NextNumbers(code, series, date, checkChronology, defaultMask, company, 1);
    if (!numbers.isEmpty())
        number = numbers.constFirst();
}

QStringList TdcContadores::NextNumbers(
    int code, int series, QDate date, bool checkChronology, const QString &defaultMask, int company, int count)
{
    if (count < 1)
        return {};
    if (date.isNull())
        date = today();
    if (Active())
        Cancel();
    const int selectCompany = company != 0 ? company : Company();
    // The caller's transaction, or one of its own when there is none: the
    // counter rows stay locked to its end, so a number is given once and a
    // rolled-back transaction gives its number back. Another session
    // numbering from the same counter waits here.
    TfwTransaction transaction(*Connection());
    if (lockCounters(selectCompany, code, series) == 0) {
        // No row to lock yet: make the counter unless another session has
        // committed it meanwhile, then lock what is there now. Rows read
        // without their lock could be numbered by two sessions at once.
        if (!selectCounters(selectCompany, code, series) || IsEmpty())
            createMissingCounter(code, series, date, defaultMask, company);
        lockCounters(selectCompany, code, series);
    }
    // The rows this object read under the lock earlier in the transaction,
    // with only its own changes since, are what the table holds: a run that
    // numbers many documents reads them once (each read would pass every row
    // version the transaction left). Should the counter row have changed
    // anyway, its update finds nothing and the rows are read afresh.
    bool read = !rowsStillCurrent(selectCompany, code, series);
    m_current = {};
    QStringList taken;
    for (;;) {
        if (read && (!selectCounters(selectCompany, code, series) || IsEmpty()))
            throw EfwException(QStringLiteral("Error Creando contador ") + CounterName(code, series));
        if (!findCounterInForce(code, series, date)) {
            if (series == 0) {
                // A counter created above is kept; the number is left unchanged.
                transaction.Commit();
                return {};
            }
            throw EfwException(QStringLiteral("No hay contador de ") + CounterName(code, series)
                + QStringLiteral(" disponible para esta fecha: ") + DateToStr(date)
                + QStringLiteral(". Si es necesario puede ampliar el contador o crear uno nuevo."));
        }

        QString base = UltimoUsado->AsString();
        if (base.isEmpty() && series != 0)
            base = SeriesLetter(series) + QStringLiteral("000000");
        QString prefix;
        int value = 0;
        int width = 0;
        bool outOfRange = false;
        SplitDocumentNumber(base, prefix, value, width, &outOfRange);
        const qint64 step = Incremento->AsInteger();
        const qint64 next = qint64(value) + step * count;
        // Past the 32-bit range the counter would start again from old numbers.
        const QString newNumber = JoinDocumentNumber(prefix, next, width);
        // A number wider than its column is refused here, before the write
        // below, which must not fail.
        const int columnSize = UltimoUsado->Size();
        if (outOfRange || next > std::numeric_limits<qint32>::max()
            || (columnSize > 0 && newNumber.size() > columnSize))
            throw EfwException(QStringLiteral("El contador de ") + CounterName(code, series)
                + QStringLiteral(" ha llegado a su número máximo (") + base
                + QStringLiteral(") y no puede dar más números. Cree un contador nuevo."));

        if (checkChronology && !FechaUltUsado->IsNull() && FechaUltUsado->AsDateTime() > counterDay(date))
            throw EfwException(QStringLiteral("El contador de ") + CounterName(code, series)
                + QStringLiteral(
                    " no admite ser incrementado con esta fecha, porque se romperia el orden cronologico. "));

        taken.clear();
        for (int i = 1; i < count; ++i)
            taken << JoinDocumentNumber(prefix, qint64(value) + step * i, width);
        taken << newNumber;
        try {
            CancelPendingCounterEdit cancel {this};
            Edit();
            UltimoUsado->setAsString(newNumber);
            FechaUltUsado->setAsDateTime(counterDay(date));
            // The row is locked by this transaction and the values are
            // checked: the write goes without savepoints, so that the
            // versions a run of many numbers leaves on the row carry the
            // transaction's own id and the next update passes them cheaply.
            sql::SqlSession::Unguarded unguarded(Connection()->ADOConnection());
            Post();
        } catch (const dataset::RowNotLocatedError &) {
            if (read)
                throw;
            read = true;
            continue;
        }
        break;
    }
    // The stored form of the last one (the field's own).
    taken.last() = UltimoUsado->AsString();
    // Taken before the commit: ending the transaction ends the lock, and
    // the rows are read again in the next one.
    const HeldLock current {selectCompany, code, series, Connection()->ADOConnection().lockScope()};
    transaction.Commit();
    m_current = current;
    return taken;
}

bool TdcContadores::rowsStillCurrent(int company, int code, int series)
{
    const sql::SqlSession &session = Connection()->ADOConnection();
    if (!Active() || IsEmpty() || !session.InTransaction() || m_current.scope != session.lockScope()
        || m_current.company != company || m_current.code != code || m_current.series != series)
        return false;
    // Still the rows of that counter, whoever moved through them since.
    for (First(); !Eof(); Next())
        if (GetCompanyField()->AsInteger() != company || Codigo->AsInteger() != code || Serie->AsInteger() != series)
            return false;
    return true;
}

bool TdcContadores::HasActiveCounter(int code, int series, QDate date)
{
    if (date.isNull())
        date = today();
    if (Active())
        Cancel();
    if (!selectCounters(Company(), code, series))
        return false;
    return findCounterInForce(code, series, date);
}

bool TdcContadores::UndoLastNumber(int code, int series, QDate date, const QString &number, int company)
{
    if (Active())
        Cancel();
    if (date.isNull())
        return false;
    TfwTransaction transaction(*Connection());
    lockCounters(company, code, series);
    if (!selectCounters(company, code, series) || !findCounterInForce(code, series, date))
        return false;
    if (UltimoUsado->AsString() != number)
        return false;
    QString prefix;
    int value = 0;
    int width = 0;
    SplitDocumentNumber(number, prefix, value, width);
    {
        CancelPendingCounterEdit cancel {this};
        Edit();
        UltimoUsado->setAsString(JoinDocumentNumber(prefix, qint64(value) - Incremento->AsInteger(), width));
        Post();
    }
    transaction.Commit();
    return true;
}

} // namespace talvo
