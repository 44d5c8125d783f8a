/*
 * Applies the punch card's rules as handlers on the punch record and prepares the queries for
 * reviewing punches. The constructor creates the components and installs the handlers; the owner
 * sets the public options and callbacks before Load, since a new record already triggers them.
 * Validation handlers position a lookup component on the matching record, and the change handlers
 * then copy from that component, so each pair depends on validation running first. The start, end
 * and hours update one another under the shared m_inStep flag. The free functions at the end work
 * without the card.
 */
#include "workorders/PunchCard.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "hr/dmPersonal.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "workorders/WorkshopFields.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::Field;

QString CompleteStartText(const QString &typed)
{
    // Trimming drops the blank seconds, so an incomplete time ends in a colon and the tests below
    // can rely on it.
    QString text = typed.trimmed();
    // Nothing typed but the mask's own separators is nothing typed.
    if (QString(text).remove(u'/').remove(u':').trimmed().isEmpty())
        return {};
    // Longest ending first, since each longer one also ends like the shorter ones. "12/05/2024   :
    // :" becomes "12/05/2024 00:00:00", "12/05/2024 08:  :" becomes "12/05/2024 08:00:00" and
    // "12/05/2024 08:30:" becomes "12/05/2024 08:30:00". Other text goes back exactly as typed.
    if (text.endsWith(QLatin1String("  :  :")))
        text = text.left(text.size() - 6) + QStringLiteral("00:00:00");
    else if (text.endsWith(QLatin1String(":  :")))
        text = text.left(text.size() - 4) + QStringLiteral(":00:00");
    else if (text.endsWith(u':'))
        text = text.left(text.size() - 1) + QStringLiteral(":00");
    else
        return typed;
    return text;
}

// ---- the punch card

const QString TpcOT044::NoRightText = QStringLiteral("No tiene permiso para realizar esta acción");
const QString TpcOT044::ConfirmChangeText = QStringLiteral("¿Confirma el Cambio?");
const QString TpcOT044::ZeroHoursText = QStringLiteral("No puede ser 0");

QString TpcOT044::MissingTaskText(const QString &tarea)
{
    return QStringLiteral("El Nº de Tarea ") + tarea + QStringLiteral(" no existe");
}

TpcOT044::TpcOT044(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    TfwConnection *c = connection;
    m_punches = TfwDataComponent::Create<TdcOTMarcajes>(this, QStringLiteral("OTMarcajes"), c, context);
    m_employees = TfwDataComponent::Create<hr::TdcRHEmpleados>(this, QStringLiteral("RHEmpleados"), c, context);
    m_order = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), c, context);
    m_lines = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLin"), c, context);
    m_productionOrder
        = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QStringLiteral("OrdenesProduccionCab"), c, context);
    install();
}

TpcOT044::~TpcOT044() = default;

// With NewPunch set the key is ignored: the component is selected on an empty key and a record is
// appended, which runs the right check and then fills in PresetOT.
void TpcOT044::Load(const QVariant &key)
{
    if (NewPunch) {
        m_punches->SelectByPK(QVariant());
        m_punches->Append();
        return;
    }
    m_punches->SelectByPK(key);
}

void TpcOT044::install()
{
    TdcOTMarcajes &p = *m_punches;
    DataSet *ds = p.DataSet();
    // A missing callback refuses just like a negative answer.
    WorkshopChainEvent(ds, DataSetEvent::BeforeInsert, [this](DataSet &) {
        if (!RestrictedAreaRight || !RestrictedAreaRight())
            RaiseStop(NoRightText);
    });
    // Keeps the handler that was there and runs it first, so PresetOT wins over an order it may
    // have set.
    auto previousNew = p.OnNewRecord;
    p.OnNewRecord = [this, previousNew](TfwDataComponent &c) {
        if (previousNew)
            previousNew(c);
        if (!PresetOT.isEmpty())
            m_punches->OT->setValue(PresetOT);
    };
    // Abort stops the edit or delete before the record is touched.
    const auto confirm = [this](DataSet &) {
        if (!AskYes(Ask, ConfirmChangeText))
            Abort();
    };
    WorkshopChainEvent(ds, DataSetEvent::BeforeEdit, confirm);
    WorkshopChainEvent(ds, DataSetEvent::BeforeDelete, confirm);
    // Checked at post rather than on change, so hours may pass through zero while the card is
    // being filled in.
    WorkshopChainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) {
        if (m_punches->Horas->AsCurrency().raw() == 0)
            RaiseFieldError(m_punches->Horas, ZeroHoursText, m_punches->Operario);
    });

    // Completes the text before the field converts it; an empty result clears the field instead of
    // being parsed as a date.
    p.FechaInicio->OnSetText = [](Field &f, const QString &text) {
        const QString completed = CompleteStartText(text);
        if (completed.isEmpty())
            f.Clear();
        else
            f.setAsString(completed);
    };
    p.FechaInicio->OnChange = [this](Field &) { timesChanged(); };
    p.FechaFin->OnChange = [this](Field &) { timesChanged(); };
    p.Horas->OnChange = [this](Field &) { hoursChanged(); };

    // Leaves m_employees on the employee found; the change handler below takes the alias from
    // there.
    p.Operario->OnValidate = [this](Field &f) { m_employees->SelectByPKOrRaise(f.Value()); };
    p.Operario->OnChange = [this](Field &) { m_punches->NombreOperario->setValue(m_employees->Alias->Value()); };
    // Once set, an order, production order or task can be replaced by
    // another existing one, not removed here.
    p.OT->OnValidate = [this](Field &f) {
        // A null order is looked up as an empty number, so clearing the field goes through the
        // same existence check.
        m_order->SelectByPKOrRaise(QVariantList {int(otcOrden), f.IsNull() ? QString() : f.AsString().trimmed()});
    };
    p.OT->OnChange = [this](Field &) { m_punches->Proyecto->setValue(m_order->Proyecto->Value()); };
    p.OP->OnValidate
        = [this](Field &f) { m_productionOrder->SelectByPKOrRaise(f.IsNull() ? QString() : f.AsString().trimmed()); };
    // The task is searched among the operation lines of the punch's current order, so OT has to be
    // set before Tarea. A null task fails without a query. On success m_lines stays on the line
    // found for the change handler.
    p.Tarea->OnValidate = [this](Field &f) {
        const bool found = !f.IsNull()
            && m_lines->SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"),
                                        QStringLiteral("TipoLinea"), QStringLiteral("Tarea")},
                1, QStringLiteral("Linea"),
                QVariantList {int(otcOrden), m_punches->OT->AsString().trimmed(), int(otlOperacion), f.AsInteger()},
                WorkshopEquals(4));
        if (!found)
            RaiseStop(MissingTaskText(f.AsString()));
    };
    p.Tarea->OnChange = [this](Field &) {
        TdcOTMarcajes &punch = *m_punches;
        punch.TipoTarea->setValue(m_lines->TipoTarea->Value());
        punch.DescripcionTarea->setValue(m_lines->Descripcion->Value());
        punch.TipoOperacion->setValue(m_lines->TipoOperacion->Value());
    };
}

// The assignments below fire OnChange again; the flag makes those nested calls return at once, so
// hours and end don't keep recalculating each other.
void TpcOT044::timesChanged()
{
    if (m_inStep)
        return;
    // Restores the flag on leaving the scope, also when an exception passes through; otherwise the
    // fields would stop following each other.
    const QScopedValueRollback step(m_inStep, true);
    TdcOTMarcajes &p = *m_punches;
    // An empty end takes the start's value, so the period has both ends before the hours are
    // worked out.
    if (p.FechaFin->IsNull())
        p.FechaFin->setValue(p.FechaInicio->Value());
    p.HoursFromPeriod();
}

void TpcOT044::hoursChanged()
{
    if (m_inStep)
        return;
    const QScopedValueRollback step(m_inStep, true);
    m_punches->EndFromHours();
}

// ---- the anomaly search

QStringList PunchAnomalyChoices()
{
    return {QStringLiteral("No cerrados"), QStringLiteral("Con más de 8 Horas de duración"),
        QStringLiteral("Con más de 4 Horas de duración")};
}

// The index is the position in PunchAnomalyChoices, so both lists must keep the same order.
QList<TPunchReportFilter> PunchAnomalyFilters(int index)
{
    const QString hours = QStringLiteral("HorasCalculoMarcaje");
    const QString punches = QStringLiteral("OTMarcajes");
    const QString end = QStringLiteral("FechaFin");
    switch (index) {
    case 0:
        // The hours come without a table because they are a calculated column. An open punch is
        // one whose end is null.
        return {{.Field = hours}, {.Table = punches, .Field = end, .Expression = QStringLiteral("NULO")}};
    case 1:
        return {{.Field = hours, .Expression = QStringLiteral(">=8")}, {.Table = punches, .Field = end}};
    case 2:
        // This list also contains the punches that the 8-hour choice gives.
        return {{.Field = hours, .Expression = QStringLiteral(">=4")}, {.Table = punches, .Field = end}};
    default:
        return {};
    }
}

// ---- an order's punches

void SelectOrderPunches(TdcOTMarcajes &punches, const QString &ot, const TPunchTaskFilter *task)
{
    if (!task) {
        punches.SelectWhere(QStringLiteral("OT"), 0, QStringLiteral("FechaInicio"), ot, QStringLiteral("="));
        return;
    }
    // A null description or type of the summary row matches the punches
    // whose own is null; the values only ever travel as parameters.
    QVariantList fields {QStringLiteral("OT")};
    QVariantList values {ot};
    QStringList nulls;
    const QList<std::pair<QString, QVariant>> columns {{QStringLiteral("Tarea"), task->Tarea},
        {QStringLiteral("DescripcionTarea"), task->DescripcionTarea}, {QStringLiteral("TipoTarea"), task->TipoTarea}};
    // In SQL, "= NULL" matches no row, so null values need their own IS NULL condition. A filter
    // with all three values null therefore selects punches without task data, not every punch of
    // the order.
    for (const auto &[name, value] : columns) {
        if (value.isNull())
            nulls << name;
        else {
            fields << name;
            values << value;
        }
    }
    TfwDataQuery *q = punches.Query();
    // This text replaces the component's own selection, so the company condition has to be written
    // here. With task 10, a null description and type "M" the conditions are company, OT, Tarea
    // and TipoTarea by parameter, then DescripcionTarea IS NULL.
    QStringList where {QStringLiteral("Empresa = :PARAM_EMPRESA")};
    for (const QVariant &f : fields)
        where << f.toString() + QStringLiteral(" = :PARAM_") + f.toString();
    for (const QString &n : nulls)
        where << n + QStringLiteral(" IS NULL");
    q->Close();
    q->SQL().Clear();
    q->SetSQLText(QStringLiteral("Select * From OTMarcajes Where ") + where.join(QStringLiteral(" AND "))
        + QStringLiteral(" Order By FechaInicio"));
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(punches.Company());
    // `fields` and `values` were filled in pairs, so one index serves both.
    for (qsizetype i = 0; i < fields.size(); ++i)
        q->ParamByName(QStringLiteral("PARAM_") + fields.at(i).toString())->setValue(values.at(i));
    q->Open();
}

// The difference is taken in Currency and converted to double only for display: 7.5 punched
// against 8 of operations gives minus 0.5.
QString PunchSummaryTotalsText(const Currency &punched, const Currency &operations)
{
    const QString format = QStringLiteral("#,##0.00;; ");
    const QString separator = QStringLiteral("   |    ");
    return QStringLiteral("Total Horas Marcajes: ") + FormatFloat(format, punched.toDouble()) + separator
        + QStringLiteral("Total Horas Operaciones: ") + FormatFloat(format, operations.toDouble()) + separator
        + QStringLiteral("Diferencia: ") + FormatFloat(format, (punched - operations).toDouble());
}

} // namespace talvo::workorders
