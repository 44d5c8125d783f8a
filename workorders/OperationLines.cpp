/*
 * Applies the rules of a work order's operation lines: it fills new lines, turns field changes
 * into prices and amounts, and stops a save or delete that breaks a rule. Both constructors create
 * the lookup components and then hook the handlers on the lines, so most of the work starts from
 * data set and field events. Changes cascade: the task type sets Facturacion, that sets the
 * customer to bill, and the customer leads to a new price. CheckLine has the last word before a
 * post. m_busy is shared by the header repost and the customer propagation, and keeps SelectLines
 * and further reposts out while they run.
 */
#include "workorders/OperationLines.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientesPrecios.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/WorkshopFields.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/qmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

const QString kMissingText = QStringLiteral("No puede quedarse sin rellenar.");
const QString kZeroText = QStringLiteral("No puede ser 0");

bool headerBeingEdited(const TfwDataComponent *dc)
{
    const DataSetState s = dc->State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool zeroAmount(const Field *f)
{
    return f->AsCurrency().raw() == 0;
}

// A moment that carries a time of day (not exactly midnight).
bool hasTimeOfDay(const QDateTime &at)
{
    return at.isValid() && at.time() != QTime(0, 0);
}

} // namespace

TOTOperationSettings TOTOperationSettings::Of(const TkvRegistroEmpresa &company)
{
    return TOTOperationSettings {.TipoIVA = company.TipoIVA, .Margin = TWorkshopMarginSettings::Of(company)};
}

QString TOTOperationLines::DuplicateTaskText(int tarea)
{
    return QStringLiteral("El Nº de Tarea ") + QString::number(tarea)
        + QStringLiteral(" ya existe. Debe Indicar un nuevo nº de tarea");
}

QString TOTOperationLines::TaskProductsText(int tarea)
{
    return QStringLiteral("ATENCIÓN: Verificar el Cliente a Facturar en los Productos Cargados de esta Tarea: ")
        + QString::number(tarea);
}

QString TOTOperationLines::TaskDeleteText(int tarea)
{
    return QStringLiteral("No es posible borrar esta línea porque existen Productos Vinculados con la Tarea: ")
        + QString::number(tarea);
}

TOTOperationLines::TOTOperationLines(QObject *owner, TdcOTOrdenCab *header, TdcOTOrdenLin *lines,
    TfwConnection &connection, const TfwContext &context, const TOTOperationSettings &settings)
    : QObject(owner)
    , m_header(header)
    , m_lines(lines)
    , m_connection(connection)
    , m_context(context)
    , m_settings(settings)
{
    build();
}

TOTOperationLines::TOTOperationLines(QObject *owner, TpcOT002Base &card, const TOTOperationSettings &settings)
    : QObject(owner)
    , m_header(card.Header())
    , m_lines(card.Operations())
    , m_connection(*card.Connection())
    , m_context(card.Context())
    , m_settings(settings)
{
    // Must come before any event can fire. It turns off only repostHeader; CheckLine still posts a
    // header that is being edited.
    RepostsHeader = false;
    build();
}

void TOTOperationLines::build()
{
    TfwConnection *c = &m_connection;
    const TfwContext &context = m_context;
    // A second component over the order lines, used for task searches. Searching with m_lines
    // itself would lose the row being edited.
    m_lookup = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinTareas"), c, context);
    m_operations = TfwDataComponent::Create<TdcOTOperaciones>(this, QStringLiteral("OTOperaciones"), c, context);
    m_operationTypes
        = TfwDataComponent::Create<TdcOTOperacionesTipos>(this, QStringLiteral("OTOperacionesTipos"), c, context);
    m_taskTypes = TfwDataComponent::Create<TdcOTTareasTipos>(this, QStringLiteral("OTTareasTipos"), c, context);
    // Kept apart from m_taskTypes, whose current row taskTypeChanged reuses when its code matches.
    m_defaultTaskTypes
        = TfwDataComponent::Create<TdcOTTareasTipos>(this, QStringLiteral("OTTareasTiposDefecto"), c, context);
    m_vatTypes = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("TiposIVA"), c, context);
    m_tariffs
        = TfwDataComponent::Create<TdcOTOperacionesTarifas>(this, QStringLiteral("OTOperacionesTarifas"), c, context);
    m_customerTariffs = TfwDataComponent::Create<TdcOTOperacionesTarifasClientes>(
        this, QStringLiteral("OTOperacionesTarifasClientes"), c, context);
    install();
}

void TOTOperationLines::SavePendingEdits()
{
    if (m_lines->DataSet()->IsEditing())
        m_lines->Post();
}

bool TOTOperationLines::HasGridFocus() const
{
    return GridFocused && GridFocused();
}

TOTOperationLines::~TOTOperationLines() = default;

void TOTOperationLines::install()
{
    TdcOTOrdenLin &l = *m_lines;
    DataSet *ds = l.DataSet();
    WorkshopChainEvent(ds, DataSetEvent::BeforeInsert, [this](DataSet &) { beforeInsert(); });
    WorkshopChainEvent(ds, DataSetEvent::BeforeEdit, [this](DataSet &) { beforeEdit(); });
    WorkshopChainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) { beforePost(); });
    WorkshopChainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) { beforeDelete(); });
    // The earlier handler is kept and runs first, so the values newLine sets win over the ones it
    // sets.
    auto previousNew = l.OnNewRecord;
    l.OnNewRecord = [this, previousNew](TfwDataComponent &c) {
        if (previousNew)
            previousNew(c);
        newLine();
    };

    // Field handlers are assigned directly and replace any set before. For Codigo, TipoTarea and
    // TipoIVA, OnValidate leaves the lookup component on the row typed, and the matching OnChange
    // works from that row.
    l.Codigo->OnValidate = [this](Field &) { codeValidate(); };
    l.Codigo->OnChange = [this](Field &) { codeChanged(); };
    l.TipoOperacion->OnValidate = [this](Field &f) {
        if (!WorkshopBlank(&f))
            m_operationTypes->SelectByPKOrRaise(f.AsString().trimmed());
    };
    l.TipoOperacion->OnChange = [this](Field &) { ApplyOperationPrice(); };
    l.TipoTarea->OnValidate = [this](Field &f) {
        if (!WorkshopBlank(&f))
            m_taskTypes->SelectByPKOrRaise(f.AsString().trimmed());
    };
    l.TipoTarea->OnChange = [this](Field &) { taskTypeChanged(); };
    l.Facturacion->OnChange = [this](Field &) { billingChanged(); };
    l.ClienteAFacturar->OnChange = [this](Field &) { customerChanged(); };
    l.Cantidad->OnChange = [this](Field &) { quantityChanged(); };
    // These fields only recalculate the amounts. Going through ApplyOperationPrice instead would
    // wipe the price or discount just typed. The casts give the list a single element type.
    for (Field *f : {static_cast<Field *>(l.CantAFacturar), static_cast<Field *>(l.PrecioVenta),
             static_cast<Field *>(l.DtoLinea1), static_cast<Field *>(l.DtoLinea2), static_cast<Field *>(l.DtoCliente)})
        f->OnChange = [this](Field &) { m_lines->CalculateAmounts(m_header); };
    l.TipoIVA->OnValidate = [this](Field &f) {
        if (!WorkshopBlank(&f))
            m_vatTypes->SelectByPKOrRaise(f.AsString().trimmed());
    };
    l.TipoIVA->OnChange = [this](Field &) { vatTypeChanged(); };
    l.FechaInicioOperacion->OnChange = [this](Field &) { startChanged(); };
    l.FechaFinOperacion->OnChange = [this](Field &) { endChanged(); };
}

// ---- selection and the card's commands

void TOTOperationLines::SelectLines()
{
    // While m_busy is set the lines stay as they are, so reposting the header does not reselect
    // them under a line about to be inserted or edited.
    if (m_busy || !m_header->Active())
        return;
    // TipoLinea keeps the product lines of the same order out. The count given to WorkshopEquals
    // must match the number of fields listed.
    m_lines->SelectWhere(m_context.Company,
        QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea")}, 0,
        QStringLiteral("Linea"), QVariantList {m_header->Clase->Value(), m_header->Numero->Value(), int(otlOperacion)},
        WorkshopEquals(3));
}

void TOTOperationLines::InsertLineBefore()
{
    int number = -1;
    {
        DataSet *ds = m_lines->DataSet();
        ds->DisableControls();
        const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
        // A negative number means there is no place to insert, and nothing is reselected. The
        // guard above turns the controls on again on this return too.
        number = InsertLineNumber(m_lines->Linea, true);
        if (number < 0)
            return;
        SelectLines();
        ds->First();
        while (!ds->Eof() && m_lines->Linea->AsInteger() < number)
            ds->Next();
    }
}

void TOTOperationLines::PropagateInvoiceCustomer()
{
    if (!m_lines->Active())
        return;
    // Without this, each Edit below could repost the header and have the lines reselected in the
    // middle of the loop.
    const QScopedValueRollback busy(m_busy, true);
    DataSet *ds = m_lines->DataSet();
    ds->DisableControls();
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    const int customer = m_header->FraCliente->AsInteger();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Lines that already have the customer are left alone, so they keep their typed prices and
        // are not posted again.
        if (m_lines->ClienteAFacturar->AsInteger() == customer)
            continue;
        m_lines->Edit();
        // The change runs customerChanged, which prices the line anew and may warn about its
        // products. The Post then runs CheckLine; if that raises, the loop ends with the earlier
        // lines already posted.
        m_lines->ClienteAFacturar->setAsInteger(customer);
        m_lines->Post();
    }
    ds->First();
}

// ---- events

void TOTOperationLines::repostHeader()
{
    // Called before an insert, an edit and a delete. The m_busy test stops a repost from starting
    // inside another one.
    if (!RepostsHeader || m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    m_lines->RepostMaster();
}

void TOTOperationLines::beforeInsert()
{
    // Read before the new row opens and before the header is reposted; newLine only uses the
    // stored value.
    m_nextLine = NextLineNumber(m_lines->Linea);
    repostHeader();
}

void TOTOperationLines::newLine()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    l.Clase->setValue(h.Clase->Value());
    l.Numero->setValue(h.Numero->Value());
    if (m_nextLine > 0)
        l.Linea->setAsInteger(m_nextLine);
    l.TipoLinea->setAsInteger(otlOperacion);
    if (!m_lastTask)
        m_lastTask = new TqpUltimaTareaOT(this, &m_connection, m_context);
    // Task numbers run per order: after a last task 4 the new line gets 5. The query object is
    // kept, but the last task is asked for again on each new line.
    l.Tarea->setAsInteger(m_lastTask->LastTask(h.Numero->AsString(), h.Clase->AsInteger()) + 1);
    // Facturacion is required: a line without a task type bills the customer.
    l.Facturacion->setAsInteger(0);
    // The type is written after Facturacion because its change handler sets Facturacion again from
    // the type's row.
    const QString type = defaultTaskType();
    if (!type.isEmpty())
        l.TipoTarea->setAsString(type);
    l.GrupoContable->setValue(h.GrupoContableExpediente->Value());
    // Regime 2 starts without a VAT type, and CheckLine does not ask for one there.
    if (h.RegimenIVA->AsInteger() != 2 && !m_settings.TipoIVA.isEmpty())
        l.TipoIVA->setAsString(m_settings.TipoIVA);
}

QString TOTOperationLines::defaultTaskType()
{
    // The flag is set before the search, so it runs once per object even when it finds nothing.
    // The result is the first type by Codigo whose Facturacion is 0; the 1 passed is the row
    // limit, not the value sought.
    if (!m_taskTypeRead) {
        m_taskTypeRead = true;
        if (m_defaultTaskTypes->SelectWhere(
                m_context.Company, QStringLiteral("Facturacion"), 1, QStringLiteral("Codigo"), 0, QStringLiteral("=")))
            m_taskType = m_defaultTaskTypes->Codigo->AsString().trimmed();
    }
    return m_taskType;
}

void TOTOperationLines::beforeEdit()
{
    repostHeader();
}

void TOTOperationLines::beforePost()
{
    CheckLine();
}

void TOTOperationLines::beforeDelete()
{
    repostHeader();
    const int tarea = m_lines->Tarea->AsInteger();
    // Product lines are tied to their operation by Tarea alone, so deleting it would leave them
    // pointing at a task that no longer exists. The stop raised here prevents the delete.
    if (taskHasProducts(tarea))
        RaiseStop(TaskDeleteText(tarea));
}

bool TOTOperationLines::taskHasProducts(int tarea)
{
    // A line without a task number cannot have products tied to it, so no search is made.
    if (m_lines->Tarea->IsNull())
        return false;
    return m_lookup->SelectWhere(m_context.Company,
        QVariantList {
            QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"), QStringLiteral("Tarea")},
        1, QStringLiteral("Linea"),
        QVariantList {m_header->Clase->Value(), m_header->Numero->Value(), int(otlProducto), tarea}, WorkshopEquals(4));
}

bool TOTOperationLines::otherLineHasTask(int tarea)
{
    // The search does not leave out the current line, so the answer means "another line" only
    // while that line is not saved yet.
    return m_lookup->SelectWhere(m_context.Company,
        QVariantList {
            QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"), QStringLiteral("Tarea")},
        1, QStringLiteral("Linea"),
        QVariantList {m_header->Clase->Value(), m_header->Numero->Value(), int(otlOperacion), tarea},
        WorkshopEquals(4));
}

// ---- the checks before a line is saved

void TOTOperationLines::CheckLine()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    // Checked on insert only, since a saved line would find itself. It comes before the header
    // post, so a duplicate task stops the save without writing the header.
    if (l.State() == DataSetState::Insert && !l.Tarea->IsNull() && otherLineHasTask(l.Tarea->AsInteger()))
        RaiseStop(DuplicateTaskText(l.Tarea->AsInteger()));
    // The header goes first so that the line is saved under a stored order. A header that is
    // reposting is already being written and must not be posted again from here.
    if (headerBeingEdited(m_header) && !m_header->Reposting())
        m_header->Post();
    // A line with price 0 skips the margin, VAT type and accounting group checks, so a line of
    // plain text can be saved.
    const bool priced = !zeroAmount(l.PrecioVenta);
    if (priced && zeroAmount(l.Cantidad))
        RaiseFieldError(l.Cantidad, kZeroText, l.Tarea);
    // A line with no description and no quantity may stay without a task type; either one makes it
    // required.
    if ((!WorkshopBlank(l.Descripcion) || !zeroAmount(l.Cantidad)) && WorkshopBlank(l.TipoTarea))
        RaiseFieldError(l.TipoTarea, kMissingText, l.Tarea);
    if (priced) {
        // A line without an operation code has its cost typed by hand, so the margin is measured
        // against the manual cost.
        TfwBCDField *costField = WorkshopBlank(l.Codigo) ? l.PrecioCosteManualDL : l.PrecioCosteDL;
        Currency price = l.PrecioVenta->AsCurrency();
        const double rate = h.Cotizacion->AsFloat();
        // The price is converted by the header's rate before the discounts: 100 at 1.25 becomes
        // 125. A rate of 0 counts as not set and leaves the price as it is.
        if (rate != 0)
            price = price.mulRoundEven(rate);
        const Currency net = ApplyDiscountChain({l.DtoLinea1->AsCurrency(), l.DtoLinea2->AsCurrency(),
                                                    l.DtoCantidad->AsCurrency(), l.DtoCliente->AsCurrency()},
            price);
        const TfwRuleNotes notes = WorkshopMarginNotes(
            m_settings.Margin, l.PrecioVenta->AsCurrency(), net, costField->AsCurrency(), costField, l.Tarea);
        // A zero cost is the cost field's error; a low margin a stop.
        if (notes.Refused() && !notes.Notes().first().Field.isEmpty())
            RaiseFieldError(costField, kZeroText, l.Tarea);
        if (notes.Refused())
            RaiseStop(notes.RefusalText());
        // Questions left in the notes go to the user here; a refusal ends the save through Abort,
        // not through a field error.
        if (!AskNotes(Ask, notes))
            Abort();
    }
    // Regimes 2, 4 and 5 may go without a VAT type: a priced line with none passes under 4 and is
    // stopped under 1.
    const int regime = h.RegimenIVA->AsInteger();
    if (priced && regime != 2 && regime != 4 && regime != 5 && WorkshopBlank(l.TipoIVA))
        RaiseFieldError(l.TipoIVA, kMissingText, l.Tarea);
    if (priced && WorkshopBlank(l.GrupoContable))
        RaiseFieldError(l.GrupoContable, kMissingText, l.Tarea);
    // Applies whatever the price: any quantity to bill needs a customer, and customer 0 counts as
    // none.
    if (!zeroAmount(l.CantAFacturar) && l.ClienteAFacturar->AsInteger() == 0)
        RaiseFieldError(l.ClienteAFacturar, kMissingText, l.Linea);
    // Both date checks compare the full date and time, accept equal moments, and are skipped when
    // either side is null.
    if (!l.FechaInicioOperacion->IsNull() && !h.Fecha->IsNull()
        && l.FechaInicioOperacion->AsDateTime() < h.Fecha->AsDateTime())
        RaiseFieldError(
            l.FechaInicioOperacion, QStringLiteral("No puede ser inferior a ") + h.Fecha->DisplayLabel(), l.Numero);
    if (!l.FechaFinOperacion->IsNull() && !l.FechaInicioOperacion->IsNull()
        && l.FechaFinOperacion->AsDateTime() < l.FechaInicioOperacion->AsDateTime())
        RaiseFieldError(l.FechaFinOperacion,
            QStringLiteral("No puede ser inferior a ") + l.FechaInicioOperacion->DisplayLabel(), l.Numero);
}

// ---- field rules

void TOTOperationLines::codeValidate()
{
    if (!WorkshopBlank(m_lines->Codigo))
        m_operations->SelectByPKOrRaise(m_lines->Codigo->AsString().trimmed());
}

void TOTOperationLines::codeChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    if (WorkshopBlank(l.Codigo))
        return;
    const QString code = l.Codigo->AsString().trimmed();
    // The row that codeValidate selected is reused when it still matches; otherwise it is read
    // again. If the code is not found, the line keeps its values.
    if ((!m_operations->Active() || m_operations->IsEmpty() || m_operations->Codigo->AsString().trimmed() != code)
        && !m_operations->SelectByPK(code))
        return;
    const TdcOTOperaciones &o = *m_operations;
    l.Descripcion->setValue(o.Descripcion->Value());
    // Writing Cantidad runs quantityChanged, so the quantity to bill and the stock units follow
    // the operation's UT.
    l.Cantidad->setAsCurrency(Currency::fromDouble(o.UT->AsFloat()));
    // An operation without an accounting group leaves the line's own, which newLine took from the
    // header.
    if (!WorkshopBlank(o.GrupoContable))
        l.GrupoContable->setValue(o.GrupoContable->Value());
    l.TipoOperacion->setValue(o.Tipo->Value());
    ApplyOperationPrice();
}

void TOTOperationLines::taskTypeChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    // A blank or unknown type falls back to 0, which bills the sale customer.
    int billing = 0;
    if (!WorkshopBlank(l.TipoTarea)) {
        const QString type = l.TipoTarea->AsString().trimmed();
        if ((m_taskTypes->Active() && !m_taskTypes->IsEmpty() && m_taskTypes->Codigo->AsString().trimmed() == type)
            || m_taskTypes->SelectByPK(type))
            billing = m_taskTypes->Facturacion->AsInteger();
    }
    // Written before the pricing: billingChanged then puts the right customer on the line, and
    // ApplyOperationPrice depends on that customer.
    l.Facturacion->setAsInteger(billing);
    ApplyOperationPrice();
}

void TOTOperationLines::billingChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    // The sale customer stands for 0 and for any value without a case below. Each write runs
    // customerChanged, so the price follows the customer.
    l.ClienteAFacturar->setValue(h.VenCliente->Value());
    switch (l.Facturacion->AsInteger()) {
    case 1:
        l.ClienteAFacturar->setValue(h.ClienteGarantia->Value());
        break;
    case 2:
        l.ClienteAFacturar->setValue(h.CodigoClienteInterno->Value());
        break;
    default:
        break;
    }
}

void TOTOperationLines::customerChanged()
{
    ApplyOperationPrice();
    TdcOTOrdenLin &l = *m_lines;
    // A line still being inserted gives no warning. For a saved one the warning does not undo the
    // change, and the products keep their own customer.
    if (l.State() == DataSetState::Insert || l.Tarea->IsNull())
        return;
    const int tarea = l.Tarea->AsInteger();
    if (taskHasProducts(tarea))
        Tell(Ask, TaskProductsText(tarea));
}

void TOTOperationLines::ApplyOperationPrice()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    // Everything is cleared first so that no price or discount of the previous type or customer
    // survives. Values typed by hand in these fields are lost too; the manual cost is not touched.
    for (TfwBCDField *f : {l.PrecioVenta, l.PrecioCosteDL, l.DtoCliente, l.DtoLinea1, l.DtoLinea2})
        f->setAsCurrency(Currency());
    const QString type = l.TipoOperacion->AsString().trimmed();
    if (!type.isEmpty()) {
        // The tariff is looked up by the header's centre and the operation type, and a missing one
        // raises. Without a type, price and cost stay 0 at this step.
        m_tariffs->SelectByPKOrRaise(QVariantList {h.Centro->AsString(), type});
        l.PrecioVenta->setAsCurrency(m_tariffs->Precio->AsCurrency());
        l.PrecioCosteDL->setAsCurrency(m_tariffs->Coste->AsCurrency());
    }
    const int customer = l.ClienteAFacturar->AsInteger();
    switch (l.Facturacion->AsInteger()) {
    case 1:
        // The warranty labour price applies only while the line bills the warranty customer; after
        // a change to another customer the tariff price stays.
        if (customer != 0 && customer == h.ClienteGarantia->AsInteger())
            l.PrecioVenta->setAsCurrency(h.PrecioManodeObraGarantia->AsCurrency());
        break;
    case 2:
        // Internal work is charged at cost: a tariff of 40 with cost 20 gives a price of 20.
        l.PrecioVenta->setAsCurrency(l.PrecioCosteDL->AsCurrency());
        break;
    default:
        break;
    }
    // The header's customer discount belongs to its sale customer, so a line billed to someone
    // else does not get it.
    if (customer == h.VenCliente->AsInteger())
        l.DtoCliente->setAsCurrency(h.DtoCliente->AsCurrency());
    // Comes last, so a customer's own tariff overrides the warranty and internal prices set above:
    // an internal price of 20 becomes 35 if the customer's tariff says 35. DtoCliente is kept
    // beside the two line discounts.
    if (!type.isEmpty() && m_customerTariffs->SelectByPK(QVariantList {customer, type})) {
        const TdcOTOperacionesTarifasClientes &t = *m_customerTariffs;
        l.PrecioVenta->setAsCurrency(t.Precio->AsCurrency());
        l.DtoLinea1->setAsCurrency(t.Dto1->AsCurrency());
        l.DtoLinea2->setAsCurrency(t.Dto2->AsCurrency());
        // A cost of 0 in the customer's tariff means none given, and the centre's cost remains.
        if (t.Coste->AsCurrency().raw() > 0)
            l.PrecioCosteDL->setAsCurrency(t.Coste->AsCurrency());
    }
    // The field handlers have already recalculated on half-filled values; this run sees the final
    // prices and discounts.
    l.CalculateAmounts(m_header);
}

void TOTOperationLines::quantityChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    // A quantity to bill typed earlier is overwritten whenever Cantidad changes. Writing it also
    // recalculates the amounts through its own handler.
    l.CantAFacturar->setAsCurrency(l.Cantidad->AsCurrency());
    l.Unidades->setAsCurrency(l.StockQuantity());
}

void TOTOperationLines::vatTypeChanged()
{
    // Uses the row that the OnValidate of TipoIVA selected, so validation has to run before this.
    m_lines->SetVatRates(m_header, m_vatTypes);
}

void TOTOperationLines::startChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    // Clearing the start clears the end as well; with both empty, endChanged does not fill the
    // start again.
    if (l.FechaInicioOperacion->IsNull()) {
        if (!l.FechaFinOperacion->IsNull())
            l.FechaFinOperacion->Clear();
    } else if (!l.FechaFinOperacion->IsNull()
        && l.FechaFinOperacion->AsDateTime() < l.FechaInicioOperacion->AsDateTime()) {
        // An end before the new start is moved up to it: start 14:00 with end 12:00 gives 14:00
        // for both, and the quantity stays because no time passes.
        l.FechaFinOperacion->setValue(l.FechaInicioOperacion->Value());
    }
    HoursFromPeriod();
}

void TOTOperationLines::endChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    // An end without a start sets both to the same moment, which startChanged accepts without
    // another write. An end earlier than an existing start is not corrected here; CheckLine
    // refuses it on saving.
    if (!l.FechaFinOperacion->IsNull() && l.FechaInicioOperacion->IsNull())
        l.FechaInicioOperacion->setValue(l.FechaFinOperacion->Value());
    HoursFromPeriod();
}

void TOTOperationLines::HoursFromPeriod()
{
    TdcOTOrdenLin &l = *m_lines;
    if (l.FechaInicioOperacion->IsNull() || l.FechaFinOperacion->IsNull())
        return;
    const QDateTime start = l.FechaInicioOperacion->AsDateTime();
    const QDateTime end = l.FechaFinOperacion->AsDateTime();
    // Quantity is left alone when both moments are equal or either falls exactly on midnight,
    // which is read as a date without a time. So 08:00 to 10:30 is counted, while 00:00 to 10:30
    // keeps the typed quantity.
    if (std::llabs(start.msecsTo(end)) < 1 || !hasTimeOfDay(start) || !hasTimeOfDay(end))
        return;
    // Replaces a typed quantity and runs quantityChanged, which carries the hours on to the
    // quantity to bill and the amounts.
    l.Cantidad->setAsCurrency(PunchHours(start, end));
}

} // namespace talvo::workorders
