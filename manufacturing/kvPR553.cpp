#include "manufacturing/kvPR553.h"

#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

QString OverPalletisedQuestion()
{
    return QStringLiteral(
        "Ya se han paletizado todas las unidades producidas ¿Seguro que desea añadir un nuevo palet?");
}

QString ReprintLabelQuestion()
{
    return QStringLiteral(
        "ATENCIÓN: La etiqueta de este Palet ya ha sido impresa. ¿Seguro que desea volverla a reimprimir? ");
}

QString MissingBatchMessage()
{
    return QStringLiteral("Falta el número de Lote para esta Producción");
}

QString LabelsNotPrintedQuestion()
{
    return QStringLiteral("No se han impreso todas las etiquetas ¿Desea Continuar?");
}

QString TransferAlreadyMadeMessage(const QString &numeroTraspaso)
{
    return QStringLiteral("Ya se ha Generado el Traspaso Nº: ") + numeroTraspaso;
}

QDateTime ParseManufacturingTime(const QString &text, const QDateTime &now)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    if (t.size() > 5 && t.contains(QLatin1Char(':')))
        return StrToDateTime(t);
    QString hhmm;
    if (t.size() <= 2)
        hhmm = t.left(2) + QStringLiteral(":00");
    else if (t.size() <= 4)
        hhmm = t.left(2) + QLatin1Char(':') + t.mid(2, 2);
    else
        hhmm = t;
    const QDate today = now.date();
    const QDateTime typed = StrToDateTime(DateToStr(today) + QLatin1Char(' ') + hhmm);
    const int typedMinutes = typed.time().hour() * 60 + typed.time().minute();
    const int nowMinutes = now.time().hour() * 60 + now.time().minute();
    if (typedMinutes - nowMinutes > 1000)
        return QDateTime(today.addDays(-1), typed.time());
    return typed;
}

QString ManufacturingTimeText(const QDateTime &value, const QDate &today)
{
    if (value.isNull())
        return QString();
    if (value.date() == today)
        return value.time().toString(QStringLiteral("hh:mm"));
    return DateTimeToStr(value);
}

QString CheckPalletTimes(QDateTime &start, const QDateTime &end, const QDateTime &now)
{
    if (end.isValid() && end > now)
        return QStringLiteral("La Hora del Fin de Fabricación no puede ser superior a la fecha del Sistema");
    if (!start.isValid() && end.isValid())
        start = end;
    if (start.isValid() && (!end.isValid() || start > end))
        return QStringLiteral(
            "La Hora Fin de Fabricación no puede ser superior a la hora del Inicio de Fabricación. Por favor "
            "revise que la fecha y la hora son correctas en caso contrario por favor introduzca la fecha y la "
            "hora con el siguiente formato dd-mm-aa hh:mm");
    return QString();
}

double PalletisedUnits(const QList<TPalletContent> &pallets)
{
    double total = 0;
    for (const TPalletContent &p : pallets)
        total = std::round((total + p.CantPorPalet * p.UnidadesPorUnidadMedida) * 10000.0) / 10000.0;
    return total;
}

bool NewPalletNeedsConfirmation(const QList<TPalletContent> &pallets, double cantidadNecesaria)
{
    return cantidadNecesaria > 0 && PalletisedUnits(pallets) >= cantidadNecesaria;
}

int FirstPalletWithoutLabel(const QList<int> &estados)
{
    for (int i = 0; i < estados.size(); ++i) {
        if (estados.at(i) == 0)
            return i;
    }
    return -1;
}

// ---- TOrderPallets

namespace {

// The SSCC field takes the program's code with its read-only state lifted.
void writeSSCC(TdcOrdenesProduccionPalets &pallets, const QString &sscc)
{
    const bool readOnly = pallets.SSCC->ReadOnly();
    pallets.SSCC->setReadOnly(false);
    pallets.SSCC->setAsString(sscc);
    pallets.SSCC->setReadOnly(readOnly);
}

bool palletEditing(const TdcOrdenesProduccionPalets &pallets)
{
    const dataset::DataSetState state = pallets.State();
    return state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert;
}

} // namespace

TOrderPallets::TOrderPallets(QObject *owner, TfwConnection *connection, int company, bool restrictedRight)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_restrictedRight(restrictedRight)
{
    const TfwContext context {.Company = company};
    m_pallets = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(this, QString(), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_unitRows = TfwDataComponent::Create<TdcProductosUnidadesMed>(this, QString(), connection, context);
    installEvents();
}

TOrderPallets::~TOrderPallets() = default;

QDateTime TOrderPallets::now() const
{
    return Now ? Now() : QDateTime::currentDateTime();
}

void TOrderPallets::selectPallets()
{
    m_pallets->SelectWhere(m_company, QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("NumeroOrden"), QVariantList {m_numero, m_linea},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

void TOrderPallets::Open(const QString &numero, int linea)
{
    m_numero = numero;
    m_linea = linea;
    TfwQuery q;
    q.SetDBConnection(m_connection);
    q.SetSQLText(QStringLiteral(
        "SELECT OrdenesProduccionEnt.Producto, OrdenesProduccionEnt.CantidadNecesaria,"
        " OrdenesProduccionEnt.NumeroSerie, OrdenesProduccionEnt.NumeroTraspaso, Productos.UnidadMedidaVenta"
        " FROM OrdenesProduccionEnt LEFT JOIN Productos ON Productos.Empresa = OrdenesProduccionEnt.Empresa"
        " AND Productos.Codigo = OrdenesProduccionEnt.Producto WHERE OrdenesProduccionEnt.Empresa = :PARAM_EMPRESA"
        " AND OrdenesProduccionEnt.Numero = :PARAM_NUMERO AND OrdenesProduccionEnt.Linea = :PARAM_LINEA"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    q.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(linea);
    q.Open();
    const bool found = !q.Eof();
    const auto text = [&q, found](const char *name) {
        return found ? q.FieldByName(QString::fromLatin1(name))->AsString() : QString();
    };
    m_producto = text("Producto");
    m_numeroSerie = text("NumeroSerie");
    m_numeroTraspaso = text("NumeroTraspaso");
    m_unidadMedidaVenta = text("UnidadMedidaVenta");
    m_cantidadNecesaria = found ? q.FieldByName(QStringLiteral("CantidadNecesaria"))->AsFloat() : 0;
    q.Close();
    m_units.clear();
    if (m_unitRows->SelectWhere(m_company, QStringLiteral("Producto"), 0, QStringLiteral("UnidadMedida"), m_producto,
            QStringLiteral("="))) {
        for (m_unitRows->First(); !m_unitRows->Eof(); m_unitRows->Next())
            m_units << m_unitRows->UnidadMedida->AsString();
    }
    selectPallets();
}

void TOrderPallets::installEvents()
{
    using dataset::DataSetEvent;
    dataset::DataSet *ds = m_pallets->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { beforeInsert(); });
    m_pallets->OnNewRecord = [this](TfwDataComponent &) { newRecord(); };
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        // Editing a saved pallet: no longer a new one, no number held.
        m_new = false;
        KeepSSCCNumber(m_held);
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) { afterPost(); });
    ds->setEvent(DataSetEvent::BeforeCancel,
        [this](dataset::DataSet &) { m_inserting = m_pallets->State() == dataset::DataSetState::Insert; });
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) {
        if (m_inserting)
            GiveBackSSCCNumber(*m_counters, m_company, m_held);
        m_inserting = false;
        m_new = false;
    });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        if (!m_restrictedRight)
            Abort();
    });
    m_pallets->UnidadMedidaVenta->OnChange = [this](dataset::Field &field) { ChangeUnit(field.AsString()); };
    m_pallets->FechaInicioFabricacion->OnSetText
        = [this](dataset::Field &, const QString &text) { EnterTime(false, text); };
    m_pallets->FechaFinFabricacion->OnSetText
        = [this](dataset::Field &, const QString &text) { EnterTime(true, text); };
}

void TOrderPallets::beforeInsert()
{
    if (m_cantidadNecesaria <= 0)
        return;
    QList<TPalletContent> contents;
    for (m_pallets->First(); !m_pallets->Eof(); m_pallets->Next())
        contents << TPalletContent {
            m_pallets->CantPorPalet->AsInteger(), m_pallets->UnidadesPorUnidadMedida->AsCurrency().toDouble()};
    if (NewPalletNeedsConfirmation(contents, m_cantidadNecesaria)
        && !AskYes(Ask, OverPalletisedQuestion(), 0, TfwRuleLook::Caution))
        Abort();
    m_pallets->Last();
    if (!m_pallets->IsEmpty()) {
        m_lastNumber = m_pallets->NumeroOrden->AsInteger();
        m_lastEnd
            = m_pallets->FechaFinFabricacion->IsNull() ? QDateTime() : m_pallets->FechaFinFabricacion->AsDateTime();
        m_lastLocation = m_pallets->Ubicacion->AsString();
    }
}

void TOrderPallets::newRecord()
{
    m_pallets->Numero->setAsString(m_numero);
    m_pallets->Linea->setAsInteger(m_linea);
    m_pallets->NumeroOrden->setAsInteger(m_lastNumber + 1);
    m_pallets->Ubicacion->setAsString(m_lastLocation);
    m_pallets->UnidadMedidaVenta->setAsString(m_unidadMedidaVenta);
    ChangeUnit(m_unidadMedidaVenta);
    if (m_lastEnd.isValid())
        m_pallets->FechaInicioFabricacion->setAsDateTime(m_lastEnd);
    AssignSSCC();
    m_new = true;
}

bool TOrderPallets::NewPallet()
{
    try {
        m_pallets->Append();
    } catch (const EAbort &) {
        return false;
    }
    return true;
}

void TOrderPallets::ChangeUnit(const QString &unit)
{
    if (!unit.isEmpty() && m_unitRows->SelectByPK(QVariantList {m_producto, unit})) {
        m_pallets->EAN14->setAsString(m_unitRows->EAN->AsString());
        m_pallets->CantPorPalet->setAsInteger(m_unitRows->CantPorPalet->AsInteger());
        m_pallets->UnidadesPorUnidadMedida->setAsCurrency(
            Currency::fromDouble(std::round(m_unitRows->CantPorEnvase->AsFloat() * 10000.0) / 10000.0));
    } else {
        m_pallets->EAN14->setAsString(QString());
        m_pallets->CantPorPalet->setAsInteger(0);
        m_pallets->UnidadesPorUnidadMedida->setAsCurrency(Currency());
    }
}

void TOrderPallets::EnterTime(bool end, const QString &text)
{
    auto *field = end ? m_pallets->FechaFinFabricacion : m_pallets->FechaInicioFabricacion;
    const QDateTime value = ParseManufacturingTime(text, now());
    if (!palletEditing(*m_pallets))
        m_pallets->Edit();
    if (value.isValid())
        field->setAsDateTime(value);
    else
        field->Clear();
}

void TOrderPallets::beforePost()
{
    QDateTime start
        = m_pallets->FechaInicioFabricacion->IsNull() ? QDateTime() : m_pallets->FechaInicioFabricacion->AsDateTime();
    const QDateTime end
        = m_pallets->FechaFinFabricacion->IsNull() ? QDateTime() : m_pallets->FechaFinFabricacion->AsDateTime();
    const bool hadStart = start.isValid();
    const QString refusal = CheckPalletTimes(start, end, now());
    if (!refusal.isEmpty())
        throw MessageError(refusal);
    if (!hadStart && start.isValid())
        m_pallets->FechaInicioFabricacion->setAsDateTime(start);
    AssignSSCC();
    m_inserting = m_pallets->State() == dataset::DataSetState::Insert;
}

void TOrderPallets::afterPost()
{
    KeepSSCCNumber(m_held);
    m_new = false;
    const bool wasNew = m_inserting;
    m_inserting = false;
    if (wasNew && OnNewPalletSaved)
        OnNewPalletSaved();
}

bool TOrderPallets::Save()
{
    if (!palletEditing(*m_pallets))
        return false;
    const bool wasNew = m_pallets->State() == dataset::DataSetState::Insert;
    m_pallets->Post();
    return wasNew;
}

void TOrderPallets::Cancel()
{
    m_pallets->Cancel();
}

bool TOrderPallets::Delete()
{
    if (m_pallets->IsEmpty())
        return false;
    try {
        m_pallets->Delete();
    } catch (const EAbort &) {
        return false;
    }
    return true;
}

void TOrderPallets::AssignSSCC()
{
    if (!m_pallets->SSCC->AsString().trimmed().isEmpty())
        return;
    const QString sscc = BuildSSCC(*m_counters, m_company, kPalletSSCCExtension, now().date(), m_held);
    if (!palletEditing(*m_pallets))
        m_pallets->Edit();
    writeSSCC(*m_pallets, sscc);
}

void TOrderPallets::MarkLabelPrinted()
{
    if (m_pallets->IsEmpty() || m_pallets->Estado->AsInteger() != 0)
        return;
    m_pallets->Edit();
    m_pallets->Estado->setAsInteger(1);
    m_pallets->Post();
}

void TOrderPallets::Renumber()
{
    // Ascending, every number goes to a place below it or its own: no
    // collision with a number still in use.
    int next = 0;
    QList<int> numbers;
    for (m_pallets->First(); !m_pallets->Eof(); m_pallets->Next())
        numbers << m_pallets->NumeroOrden->AsInteger();
    TfwQuery renumber;
    renumber.SetDBConnection(m_connection);
    renumber.SetSQLText(
        QStringLiteral("UPDATE OrdenesProduccionPalets SET NumeroOrden = :PARAM_NUEVO WHERE Empresa = :PARAM_EMPRESA"
                       " AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA AND NumeroOrden = :PARAM_ANTERIOR"));
    for (const int number : numbers) {
        ++next;
        if (number == next)
            continue;
        renumber.ParamByName(QStringLiteral("PARAM_NUEVO"))->setValue(next);
        renumber.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
        renumber.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(m_numero);
        renumber.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(m_linea);
        renumber.ParamByName(QStringLiteral("PARAM_ANTERIOR"))->setValue(number);
        renumber.ExecSQL();
    }
    selectPallets();
}

bool TOrderPallets::LocateFirstWithoutLabel()
{
    for (m_pallets->First(); !m_pallets->Eof(); m_pallets->Next()) {
        if (m_pallets->Estado->AsInteger() == 0)
            return true;
    }
    return false;
}

} // namespace talvo::manufacturing
