/*
 * Runs a punch from the typed entry row to the database. The shared base class wires the operator
 * and task type fields, while the two derived clocks add their order fields and supply the
 * refusal, clearing and filling steps it calls back. Validators load the matching database row and
 * change handlers then copy from it into the entry, so a handler depends on its field's validator
 * having run first. Confirming checks the entry, locks the operator, closes the open punch, opens
 * the next if a task type is present and starts a new entry.
 */
#include "workorders/PunchClock.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "workorders/WorkshopFields.h"
#include "workorders/dmOT.h"
#include "workorders/qmOT.h"

namespace talvo::workorders {

using dataset::Field;

namespace {

const QString kOrderLabel = QStringLiteral("Nº OT");
const QString kProductionOrderLabel = QStringLiteral("Nº O.P.");

// Returns the field it was given, so a field can be created, labelled and stored in one
// expression. A width of 0 leaves the display width untouched; the labels hold accented letters
// and are therefore read as UTF-8.
Field *labelled(Field *f, const char *label, int width = 0, bool required = false)
{
    f->setDisplayLabel(QString::fromUtf8(label));
    if (width > 0)
        f->setDisplayWidth(width);
    f->setRequired(required);
    return f;
}

// A code typed blank is stored as Null.
void blankAsNull(Field *f)
{
    // Text that is not blank is stored as typed, spaces included, so the code that reads these
    // fields trims them before a lookup. This covers typed text; values set by code have to turn
    // blanks into Null themselves, as taskChanged does.
    f->OnSetText = [](Field &field, const QString &text) {
        if (text.trimmed().isEmpty())
            field.Clear();
        else
            field.setValue(text);
    };
}

QString trimmed(const Field *f)
{
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

} // namespace

// ---- entry rows

namespace kvOT045 {
// The derived constructors pass these field pointers to build and install, so every field they use
// must be created and assigned here.
void TdsMarcajes::CreateFields()
{
    Operario = labelled(AddIntegerField(QStringLiteral("Operario")), "Operario", 0, true);
    NombreOperario = labelled(AddStringField(QStringLiteral("NombreOperario"), 50), "Nombre Operario", 10);
    Fecha = labelled(AddDateTimeField(QStringLiteral("Fecha")), "Fecha", 0, true);
    Clase = labelled(AddSmallintField(QStringLiteral("Clase")), "Clase", 5);
    OT = labelled(AddStringField(QStringLiteral("OT"), 15), "Nº OT", 10);
    OTTarea = labelled(AddIntegerField(QStringLiteral("OTTarea")), "Tarea OT", 5);
    CodigoOperacion = labelled(AddStringField(QStringLiteral("CodigoOperacion"), 20), "Cód. Operación");
    DescripcionTarea = labelled(AddStringField(QStringLiteral("DescripcionTarea"), 250), "Descripción Tarea");
    TipoTarea = labelled(AddStringField(QStringLiteral("TipoTarea"), 12), "Tipo Tarea");
    TipoOperacion = labelled(AddStringField(QStringLiteral("TipoOperacion"), 12), "Tipo Operación");
    blankAsNull(TipoTarea);
    blankAsNull(TipoOperacion);
}
} // namespace kvOT045

namespace kvPR560 {
void TdsMarcajes::CreateFields()
{
    Operario = labelled(AddIntegerField(QStringLiteral("Operario")), "Operario", 0, true);
    NombreOperario = labelled(AddStringField(QStringLiteral("NombreOperario"), 50), "Nombre Operario", 10);
    Fecha = labelled(AddDateTimeField(QStringLiteral("Fecha")), "Fecha", 0, true);
    OP = labelled(AddStringField(QStringLiteral("OP"), 15), "Nº O.P.", 10);
    DescripcionTarea = labelled(AddStringField(QStringLiteral("DescripcionTarea"), 250), "Descripción Tarea");
    Proyecto = labelled(AddStringField(QStringLiteral("Proyecto"), 12), "Proyecto", 12);
    TipoTarea = labelled(AddStringField(QStringLiteral("TipoTarea"), 12), "Tipo Tarea");
    blankAsNull(TipoTarea);
}
} // namespace kvPR560

// ---- both clocks

const QString TpcPunchClock::ClockBackText = QStringLiteral(
    "ATENCION: La hora de cierre es inferior a la hora de inicio del marcaje anterior. Esto puede ser debido a un "
    "cambio de hora del sistema, por favor revise que la hora del sistema es la correcta");
const QString TpcPunchClock::NoOperatorText = QStringLiteral("Código Operario Incorrecto");

TpcPunchClock::TpcPunchClock(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    TfwConnection *c = connection;
    m_operators = TfwDataComponent::Create<TdcOTOperarios>(this, QStringLiteral("OTOperarios"), c, context);
    m_taskTypes = TfwDataComponent::Create<TdcOTTareasTipos>(this, QStringLiteral("OTTareasTipos"), c, context);
    m_punches = TfwDataComponent::Create<TdcOTMarcajes>(this, QStringLiteral("OTMarcajes"), c, context);
    m_openPunch = new TqpUltimoMarcajeAbierto(this, c, context);
}

TpcPunchClock::~TpcPunchClock() = default;

// Kept apart from the base constructor because the fields belong to a row that the derived
// constructor creates. The derived class must call it once that row exists and before Start, since
// Entry and Tick go through the pointers stored here.
void TpcPunchClock::build(
    TfwMemoryDataComponent *entry, Field *operario, Field *name, Field *fecha, Field *taskType, Field *description)
{
    m_entry = entry;
    m_operario = operario;
    m_name = name;
    m_fecha = fecha;
    m_taskType = taskType;
    m_description = description;
    // Validation doubles as the lookup: it leaves m_operators on the operator's row, or closed for
    // a null number, and the change handler below reads the name from that state.
    m_operario->OnValidate = [this](Field &f) {
        if (f.IsNull())
            m_operators->Close();
        else
            m_operators->SelectByPKOrRaise(f.AsInteger());
    };
    // A closed or empty m_operators gives an empty name. The call to operatorChanged then drops
    // the order and task typed for the previous operator, so they cannot be punched under the new
    // number.
    m_operario->OnChange = [this](Field &) {
        m_name->setValue(
            m_operators->Active() && !m_operators->IsEmpty() ? m_operators->CALAlias->AsString() : QString());
        operatorChanged();
    };
    m_taskType->OnValidate = [this](Field &f) {
        if (blank(&f))
            m_taskTypes->Close();
        else
            m_taskTypes->SelectByPKOrRaise(f.AsString().trimmed());
    };
}

QDateTime TpcPunchClock::CurrentTime() const
{
    return Now ? Now() : QDateTime::currentDateTime();
}

TfwMemoryDataSet *TpcPunchClock::Entry() const
{
    return m_entry->DataSet();
}

bool TpcPunchClock::blank(const Field *f) const
{
    return WorkshopBlank(f);
}

// The row set is opened on the first call and reused afterwards. Calling it again discards what is
// being typed, because newEntry cancels the row in edit.
void TpcPunchClock::Start()
{
    TfwMemoryDataSet *ds = Entry();
    if (!ds->Active())
        ds->Open();
    newEntry();
}

void TpcPunchClock::newEntry()
{
    TfwMemoryDataSet *ds = Entry();
    // The half-typed row is cancelled before the append, so it does not stay behind in the memory
    // table. Nothing here posts an entry row: after a confirmation too, this is where it is
    // dropped.
    if (ds->IsEditing())
        ds->Cancel();
    ds->Append();
    Tick();
}

void TpcPunchClock::Tick()
{
    TfwMemoryDataSet *ds = Entry();
    // A tick that arrives while the row set is closed or not in edit is ignored, because a field
    // can be written only while its row is being edited.
    if (ds && ds->Active() && ds->IsEditing())
        m_fecha->setValue(CurrentTime());
}

// Compares the task type's PedirOT with whether an order was typed. With PedirOT 1 and no order
// the "Debe llenar" text comes back; with PedirOT 0 and an order, the "no debe llenar" text; the
// other two pairs return empty. A blank task type is accepted, since such a confirmation just
// closes the open punch.
QString TpcPunchClock::orderRuleRefusal(bool orderTyped, const QString &label)
{
    if (blank(m_taskType))
        return {};
    m_taskTypes->SelectByPKOrRaise(m_taskType->AsString().trimmed());
    const bool asks = m_taskTypes->PedirOT->AsInteger() == 1;
    const QString quoted = u'"' + label + u'"';
    if (asks && !orderTyped)
        return QStringLiteral("Debe llenar el campo ") + quoted;
    if (!asks && orderTyped)
        return QStringLiteral("Para este Tipo Tarea no debe llenar el campo ") + quoted;
    return {};
}

void TpcPunchClock::CheckEntry()
{
    const QString refusal = EntryRefusal();
    if (!refusal.isEmpty())
        RaiseStop(refusal);
}

// Trimming serves only to decide whether something was typed; the text itself is returned with its
// spaces. A task type that is not found gives an empty description instead of an error.
QString TpcPunchClock::punchDescription()
{
    const QString typed = trimmed(m_description);
    if (!typed.isEmpty())
        return m_description->AsString();
    if (m_taskTypes->SelectByPK(m_taskType->AsString().trimmed()))
        return m_taskTypes->Descripcion->AsString();
    return {};
}

void TpcPunchClock::ConfirmPunch()
{
    TfwMemoryDataSet *ds = Entry();
    if (ds->IsEditing())
        ds->UpdateRecord();
    // The check stands before the transaction and outside the try block, so a refusal leaves the
    // entry in place and takes no lock.
    CheckEntry();
    // Kept in a local because newEntry replaces the row before RefreshInProgress needs the number.
    const int operario = m_operario->AsInteger();
    try {
        TfwTransaction transaction(*m_connection);
        // The order matters: the lock must be held before the open punch is looked for, and the
        // old punch must be closed before the new one is added, or the operator could end up with
        // two open at once.
        lockOperator(operario);
        closeOpenPunch(operario);
        if (!blank(m_taskType))
            openPunch();
        transaction.Commit();
    } catch (...) {
        // The transaction object is already destroyed, without a commit, when this handler runs.
        // What remains is a punch row possibly left in edit, which is cancelled so that the next
        // attempt does not start on top of it.
        if (m_punches->Active() && m_punches->IsEditing())
            m_punches->Cancel();
        throw;
    }
    newEntry();
    if (RefreshInProgress)
        RefreshInProgress(operario);
}

void TpcPunchClock::CancelEntry()
{
    newEntry();
    if (RefreshInProgress)
        RefreshInProgress(0);
}

void TpcPunchClock::EndOfDay()
{
    // Clearing comes first because a blank task type is what makes ConfirmPunch skip openPunch.
    // The operator's number is kept, as the confirmation needs it to find the punch to close.
    clearForEndOfDay();
    ConfirmPunch();
}

// Confirmations of one operator queue here: the second waits until the
// first has committed, and then finds the punch the first one opened.
void TpcPunchClock::lockOperator(int operario)
{
    TfwQuery lock;
    lock.SetDBConnection(m_connection);
    // UPDLOCK holds the row until the transaction ends, even though the query is closed a few
    // lines below. It therefore has to run inside the transaction of ConfirmPunch; outside one,
    // the lock would be gone as soon as the statement finished.
    lock.SetSQLText(QStringLiteral("SELECT Empleado FROM OTOperarios WITH (UPDLOCK) WHERE Empresa = :PARAM_EMPRESA "
                                   "AND Empleado = :PARAM_OPERARIO"));
    lock.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    lock.ParamByName(QStringLiteral("PARAM_OPERARIO"))->setValue(operario);
    lock.Open();
    const bool found = !lock.IsEmpty();
    lock.Close();
    // No row means there was nothing to lock, so the keyed lookup is used to raise its error for
    // an unknown operator.
    if (!found)
        m_operators->SelectByPKOrRaise(operario);
}

void TpcPunchClock::closeOpenPunch(int operario)
{
    // An invalid start means the operator has no open punch, as on the first punch of a day, and
    // there is nothing to close. Otherwise operator and start together form the key of the punch.
    const QDateTime start = m_openPunch->OpenPunchStart(operario);
    if (!start.isValid())
        return;
    m_punches->SelectByPKOrRaise(QVariantList {operario, start});
    m_punches->Edit();
    // Read once, so the stored end and the comparison below use the same moment. If the punch
    // began at 10:05 and the clock now says 09:50, the warning is given and the code goes on to
    // store 09:50 as the end.
    const QDateTime end = CurrentTime();
    m_punches->FechaFin->setValue(end);
    if (m_punches->FechaInicio->AsDateTime() > end)
        Tell(Ask, ClockBackText);
    // Must follow the writing of FechaFin, since the hours come from the period, and precede Post
    // so that they are saved with it.
    m_punches->HoursFromPeriod();
    m_punches->Post();
}

void TpcPunchClock::openPunch()
{
    const QString description = punchDescription();
    m_punches->OpenAndAppend();
    TdcOTMarcajes &p = *m_punches;
    p.Operario->setValue(m_operario->Value());
    p.NombreOperario->setValue(m_name->Value());
    p.TipoTarea->setValue(m_taskType->AsString().trimmed());
    // Read after the close, so the start is never before the end just written.
    p.FechaInicio->setValue(CurrentTime());
    p.DescripcionTarea->setValue(description);
    // The derived clock adds its own order fields here, while the appended row is still in edit;
    // after Post they would need a second edit.
    fillNewPunch();
    p.Modo->setAsInteger(1);
    p.Post();
}

// ---- the work-order clock

const QString TpcOT045::NoTaskText = QStringLiteral("Debe Seleccionar una Tarea");
const QString TpcOT045::WrongTaskTypeText = QStringLiteral("Tipo Tarea Incorrecto");

QString TpcOT045::ClosedOrderText(const QString &numero)
{
    return QStringLiteral("Esta orden esta cerrada: ") + numero;
}

QString TpcOT045::MissingTaskText(const QString &tarea)
{
    return QStringLiteral("La Tarea: ") + tarea + QStringLiteral(" no existe");
}

TpcOT045::TpcOT045(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TpcPunchClock(owner, connection, context)
{
    m_row = TfwMemoryDataComponent::Create<kvOT045::TdsMarcajes>(this, QStringLiteral("dsMarcajes"));
    m_header = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), connection, context);
    m_header->SetClass(otcOrden);
    m_lines = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLin"), connection, context);
    m_operationTypes = TfwDataComponent::Create<TdcOTOperacionesTipos>(
        this, QStringLiteral("OTOperacionesTipos"), connection, context);
    // The row must exist by now, because build takes its field pointers. The lookup components are
    // created earlier as well, as the handlers set by install work on them.
    build(m_row, m_row->Operario, m_row->NombreOperario, m_row->Fecha, m_row->TipoTarea, m_row->DescripcionTarea);
    install();
}

void TpcOT045::install()
{
    kvOT045::TdsMarcajes &r = *m_row;
    // Each new entry starts with the same class that the order and task lookups below use in their
    // keys.
    WorkshopChainEvent(r.DataSet(), dataset::DataSetEvent::OnNewRecord,
        [this](dataset::DataSet &) { m_row->Clase->setAsInteger(otcOrden); });
    r.OT->OnValidate = [this](Field &f) {
        if (blank(&f)) {
            m_header->Close();
            return;
        }
        // Leaves m_header on the order. Estado 0 passes, while an Estado of 1 or more is refused
        // with the closed-order text.
        m_header->SelectByPKOrRaise(QVariantList {int(otcOrden), f.AsString().trimmed()});
        if (m_header->Estado->AsInteger() > 0)
            RaiseStop(ClosedOrderText(m_header->Numero->AsString()));
    };
    r.OT->OnChange = [this](Field &) { orderChanged(); };
    r.OTTarea->OnValidate = [this](Field &f) {
        if (f.IsNull())
            return;
        // Besides checking that the task exists, this puts m_lines on its row, from which
        // taskChanged copies. The key uses the order in the entry, so OT has to be filled before
        // the task.
        const bool found = m_lines->SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"),
                                                    QStringLiteral("TipoLinea"), QStringLiteral("Tarea")},
            1, QStringLiteral("Linea"),
            QVariantList {int(otcOrden), m_row->OT->AsString().trimmed(), int(otlOperacion), f.AsInteger()},
            WorkshopEquals(4));
        if (!found)
            RaiseStop(MissingTaskText(f.AsString()));
    };
    r.OTTarea->OnChange = [this](Field &f) {
        if (!f.IsNull())
            taskChanged();
    };
    r.TipoOperacion->OnValidate = [this](Field &f) {
        if (blank(&f))
            m_operationTypes->Close();
        else
            m_operationTypes->SelectByPKOrRaise(f.AsString().trimmed());
    };
}

void TpcOT045::operatorChanged()
{
    kvOT045::TdsMarcajes &r = *m_row;
    // OTTarea is missing from this list because orderChanged clears it when the order becomes
    // blank.
    for (Field *f : {r.TipoTarea, r.OT, r.TipoOperacion, r.DescripcionTarea, r.CodigoOperacion})
        f->Clear();
}

void TpcOT045::orderChanged()
{
    kvOT045::TdsMarcajes &r = *m_row;
    if (!blank(r.OT)) {
        m_lines->SelectWhere(
            QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea")}, 0,
            QStringLiteral("Tarea"), QVariantList {int(otcOrden), r.OT->AsString().trimmed(), int(otlOperacion)},
            WorkshopEquals(3));
        // With a single operation line the task is filled in, and setting it runs the OTTarea
        // handlers, which bring the code, description and types. With none or several, the code
        // falls through and clears the fields, so the operator has to enter the task.
        if (m_lines->DataSet()->RecordCount() == 1) {
            r.OTTarea->setValue(m_lines->Tarea->Value());
            return;
        }
    }
    for (Field *f : {r.OTTarea, r.DescripcionTarea, r.CodigoOperacion, r.TipoTarea, r.TipoOperacion})
        f->Clear();
}

void TpcOT045::taskChanged()
{
    kvOT045::TdsMarcajes &r = *m_row;
    const TdcOTOrdenLin &l = *m_lines;
    r.CodigoOperacion->setValue(l.Codigo->Value());
    r.DescripcionTarea->setValue(l.Descripcion->Value());
    // A blank type on the line is written as Null, because the blank handling of OnSetText applies
    // to typed text.
    r.TipoTarea->setValue(l.TipoTarea->IsNull() || l.TipoTarea->AsString().trimmed().isEmpty()
            ? QVariant()
            : QVariant(l.TipoTarea->AsString().trimmed()));
    r.TipoOperacion->setValue(l.TipoOperacion->IsNull() || l.TipoOperacion->AsString().trimmed().isEmpty()
            ? QVariant()
            : QVariant(l.TipoOperacion->AsString().trimmed()));
}

QString TpcOT045::EntryRefusal()
{
    const kvOT045::TdsMarcajes &r = *m_row;
    if (r.Operario->IsNull())
        return NoOperatorText;
    const bool ordered = !blank(r.OT);
    if (ordered) {
        if (r.OTTarea->IsNull())
            return NoTaskText;
        // orderRuleRefusal lets a blank task type pass, so without this check an order could be
        // confirmed that closes the open punch and opens no other.
        if (blank(r.TipoTarea))
            return WrongTaskTypeText;
    }
    return orderRuleRefusal(ordered, kOrderLabel);
}

void TpcOT045::clearForEndOfDay()
{
    kvOT045::TdsMarcajes &r = *m_row;
    if (!Entry()->IsEditing())
        Entry()->Edit();
    // OT goes first: its change handler may react to the cleared order, and the remaining fields
    // are emptied after that.
    for (Field *f : {r.OT, r.OTTarea, r.TipoTarea, r.CodigoOperacion, r.DescripcionTarea, r.TipoOperacion})
        f->Clear();
}

void TpcOT045::fillNewPunch()
{
    const kvOT045::TdsMarcajes &r = *m_row;
    TdcOTMarcajes &p = *m_punches;
    // Blank codes become Null and the type and order are trimmed, so the stored punch does not
    // carry the spaces an operator may have typed.
    p.TipoOperacion->setValue(blank(r.TipoOperacion) ? QVariant() : QVariant(r.TipoOperacion->AsString().trimmed()));
    p.OT->setValue(blank(r.OT) ? QVariant() : QVariant(r.OT->AsString().trimmed()));
    p.Tarea->setValue(r.OTTarea->Value());
    p.Operacion->setValue(blank(r.CodigoOperacion) ? QVariant() : r.CodigoOperacion->Value());
}

// ---- the factory clock

QString TpcPR560::NotLaunchedText(const QString &numero)
{
    return QStringLiteral("Esta orden no esta Lanzada: ") + numero;
}

// With "Mesa", an empty description and "Urgente" the result is "Mesa - Urgente"; an empty part
// brings no separator of its own.
QString TpcPR560::OrderDescription(const QString &conjunto, const QString &descripcion, const QString &comentario)
{
    QString text = conjunto;
    if (!descripcion.isEmpty())
        text += QStringLiteral(" - ") + descripcion;
    if (!comentario.isEmpty())
        text += QStringLiteral(" - ") + comentario;
    return text;
}

TpcPR560::TpcPR560(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TpcPunchClock(owner, connection, context)
{
    m_row = TfwMemoryDataComponent::Create<kvPR560::TdsMarcajes>(this, QStringLiteral("dsMarcajes"));
    m_order = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("OrdenesProduccionCab"), connection, context);
    build(m_row, m_row->Operario, m_row->NombreOperario, m_row->Fecha, m_row->TipoTarea, m_row->DescripcionTarea);
    install();
}

void TpcPR560::install()
{
    m_row->OP->OnValidate = [this](Field &f) {
        if (blank(&f)) {
            m_order->Close();
            return;
        }
        m_order->SelectByPKOrRaise(f.AsString().trimmed());
        // Stricter than the work-order clock: an Estado of 0 or 2 is refused here, and only 1
        // passes.
        if (m_order->Estado->AsInteger() != 1)
            RaiseStop(NotLaunchedText(m_order->Numero->AsString()));
    };
    m_row->OP->OnChange = [this](Field &) { orderChanged(); };
}

void TpcPR560::operatorChanged()
{
    kvPR560::TdsMarcajes &r = *m_row;
    for (Field *f : {r.TipoTarea, r.Proyecto, r.DescripcionTarea, r.OP})
        f->Clear();
}

void TpcPR560::orderChanged()
{
    kvPR560::TdsMarcajes &r = *m_row;
    if (blank(r.OP)) {
        for (Field *f : {r.TipoTarea, r.Proyecto, r.DescripcionTarea})
            f->Clear();
        return;
    }
    // The OP validator has just selected this order, so its row can be read without another query.
    // Setting TipoTarea below also runs that field's validator, which looks the type up.
    const TdcOrdenesProduccionCab &o = *m_order;
    const QString type = o.TipoTareaMarcaje->AsString().trimmed();
    r.TipoTarea->setValue(type.isEmpty() ? QVariant() : QVariant(type));
    r.Proyecto->setValue(o.Proyecto->Value());
    r.DescripcionTarea->setValue(OrderDescription(o.DescripcionConjunto->AsString().trimmed(),
        o.Descripcion->AsString().trimmed(), o.Comentario->AsString().trimmed()));
}

QString TpcPR560::EntryRefusal()
{
    if (m_row->Operario->IsNull())
        return NoOperatorText;
    return orderRuleRefusal(!blank(m_row->OP), kProductionOrderLabel);
}

void TpcPR560::clearForEndOfDay()
{
    kvPR560::TdsMarcajes &r = *m_row;
    if (!Entry()->IsEditing())
        Entry()->Edit();
    for (Field *f : {r.OP, r.TipoTarea, r.DescripcionTarea, r.Proyecto})
        f->Clear();
}

void TpcPR560::fillNewPunch()
{
    const kvPR560::TdsMarcajes &r = *m_row;
    TdcOTMarcajes &p = *m_punches;
    p.OP->setValue(blank(r.OP) ? QVariant() : QVariant(r.OP->AsString().trimmed()));
    p.Proyecto->setValue(blank(r.Proyecto) ? QVariant() : QVariant(r.Proyecto->AsString().trimmed()));
}

} // namespace talvo::workorders
