/*
 * Ties the products loaded on a work order line to that line, to the stock and to the margin
 * rules. The constructor creates the loadings and the stock helper, makes the line their master
 * and hooks the handlers in install. From then on a change of line reselects the loadings, editing
 * a quantity or warehouse recalculates units or cost, and posting runs the stock and margin
 * checks. The m_busy flag, shared by repostLine and SelectLoadings, keeps a repost of the line
 * from reselecting the rows being edited.
 */
#include "workorders/LoadedProducts.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "stock/kvStock.h"
#include "workorders/WorkshopFields.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

} // namespace

TOTLoadedProducts::TOTLoadedProducts(QObject *owner, TdcOTOrdenLin *line, TfwConnection &connection,
    const TfwContext &context, const TWorkshopMarginSettings &margin)
    : QObject(owner)
    , m_line(line)
    , m_connection(connection)
    , m_context(context)
    , m_margin(margin)
{
    m_loadings = TfwDataComponent::Create<TdcOTOrdenLinProductos>(
        this, QStringLiteral("LoadedProducts"), &connection, context);
    m_stock = new TkvStock(this, &connection, context.Company);
    // The master is set before install hooks OnMasterChange, so this step does not go through
    // SelectLoadings.
    m_loadings->SetMasterDataSet(line->DataSet());
    install();
}

TOTLoadedProducts::~TOTLoadedProducts() = default;

// Turns rule notes into go or stop. A refusal throws before the Resolver is asked, so a Resolver
// cannot override it.
bool TOTLoadedProducts::resolve(const TfwRuleNotes &notes) const
{
    if (notes.Refused())
        throw EfwDCError(notes.RefusalText());
    if (notes.IsEmpty())
        return true;
    if (Resolver)
        return Resolver(notes);
    // With nobody to ask, a question counts as a no, while notes that only inform let the work go
    // on.
    return !notes.Has(TfwRuleKind::Question);
}

void TOTLoadedProducts::repostLine()
{
    // The rollback restores the flag even when RepostMaster throws; otherwise SelectLoadings would
    // stay switched off.
    const QScopedValueRollback busy(m_busy, true);
    m_loadings->RepostMaster();
}

void TOTLoadedProducts::install()
{
    TdcOTOrdenLinProductos &p = *m_loadings;
    DataSet *ds = p.DataSet();
    // The line is reposted before the loading changes state, so a failure there comes before the
    // insert, edit or delete begins.
    for (const DataSetEvent e : {DataSetEvent::BeforeInsert, DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        WorkshopChainEvent(ds, e, [this](DataSet &) { repostLine(); });
    // A new loading has no earlier quantity, so what the last edited row left in the stock helper
    // must be dropped.
    WorkshopChainEvent(ds, DataSetEvent::AfterInsert, [this](DataSet &) { m_stock->ClearPrevious(); });
    WorkshopChainEvent(ds, DataSetEvent::AfterEdit, [this](DataSet &) {
        const TdcOTOrdenLinProductos &r = *m_loadings;
        // Taken right after the edit starts, while the fields still hold the row's values from
        // before the user's changes. Taken later, it would hand over the new units as the previous
        // ones.
        m_stock->SetPrevious(m_line->Codigo->AsString(), r.Almacen->AsString(), r.NumeroSerie->AsString(),
            m_line->Atributo1->AsString(), m_line->Atributo2->AsString(), m_line->Atributo3->AsString(),
            r.FechaCaducidad->AsDate(), Currency::fromDouble(r.Unidades->AsFloat()));
    });
    WorkshopChainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) { LoadingBeforePost(); });
    // The handler already in place is kept and called first, so the values copied from the line
    // have the last word.
    auto previousNew = p.OnNewRecord;
    p.OnNewRecord = [this, previousNew](TfwDataComponent &c) {
        if (previousNew)
            previousNew(c);
        TdcOTOrdenLinProductos &r = *m_loadings;
        const TdcOTOrdenLin &l = *m_line;
        // These four fields are the ones SelectLoadings filters by; without them the new row would
        // not be found again under its line.
        r.Clase->setValue(l.Clase->Value());
        r.Numero->setValue(l.Numero->Value());
        r.TipoLinea->setValue(l.TipoLinea->Value());
        r.Linea->setValue(l.Linea->Value());
        r.Almacen->setValue(l.Almacen->Value());
        r.CantPorEnvase->setValue(l.CantPorEnvase->Value());
        // Only a line without a product code passes on its manual cost; with a code, RefreshCost
        // takes the cost from the stock.
        if (WorkshopBlank(l.Codigo))
            r.PrecioCosteManualDL->setValue(l.PrecioCosteManualDL->Value());
    };
    p.Cantidad->OnChange = [this](dataset::Field &) {
        TdcOTOrdenLinProductos &r = *m_loadings;
        const Currency units
            = CalcUnidadesFromCantidad(m_line->UnidadMedida->AsString(), Currency::fromDouble(r.Unidades->AsFloat()),
                Currency::fromDouble(r.Cantidad->AsFloat()), m_line->CantPorUnidadMedida->AsCurrency(), 1.0);
        // Units come first because the number of packages is worked out from them.
        r.Unidades->setAsFloat(units.toDouble());
        r.Envases->setAsFloat(CalcEnvasesFromUnidades(units, r.Envases->AsFloat(), r.CantPorEnvase->AsFloat()));
    };
    p.Almacen->OnValidate = [this](dataset::Field &f) { m_stock->CheckWarehouseActive(f.AsString(), true); };
    // The cost depends on the warehouse, so a coded product is priced again at once.
    // LoadingBeforePost repeats this in case the serial number or expiry date has changed since.
    p.Almacen->OnChange = [this](dataset::Field &) {
        if (!WorkshopBlank(m_line->Codigo))
            RefreshCost();
    };
    m_loadings->OnMasterChange = [this](TfwDataComponent &) { SelectLoadings(); };
}

void TOTLoadedProducts::SelectLoadings()
{
    if (m_busy)
        return;
    const TdcOTOrdenLin &l = *m_line;
    // Four key fields, four values and four equals operators, which must stay in step. The line
    // type is compared with otlProducto, not with the line's own TipoLinea.
    m_loadings->SelectWhere(m_context.Company,
        QVariantList {
            QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"), QStringLiteral("Linea")},
        0, QStringLiteral("Fecha"),
        QVariantList {l.Clase->Value(), l.Numero->Value(), int(otlProducto), l.Linea->Value()}, WorkshopEquals(4));
}

void TOTLoadedProducts::RefreshCost()
{
    TdcOTOrdenLinProductos &r = *m_loadings;
    r.PrecioCosteDL->setAsCurrency(m_stock->GetCost(
        m_line->Codigo->AsString(), r.Almacen->AsString(), r.NumeroSerie->AsString(), r.FechaCaducidad->AsDate()));
}

// The sales price after the line's four discounts. It reads only the line, so all its loadings
// share one net price.
Currency TOTLoadedProducts::NetPrice() const
{
    const TdcOTOrdenLin &l = *m_line;
    return ApplyDiscountChain(
        {l.DtoLinea1->AsCurrency(), l.DtoLinea2->AsCurrency(), l.DtoCantidad->AsCurrency(), l.DtoCliente->AsCurrency()},
        l.PrecioVenta->AsCurrency());
}

void TOTLoadedProducts::LoadingBeforePost()
{
    TdcOTOrdenLin &l = *m_line;
    const DataSetState lineState = l.State();
    // A line still being edited is posted first, so the checks below work on saved line values and
    // the loading is not stored ahead of its line.
    if (lineState == DataSetState::Edit || lineState == DataSetState::Insert)
        l.Post();
    TdcOTOrdenLinProductos &r = *m_loadings;
    const bool coded = !WorkshopBlank(l.Codigo);
    if (coded) {
        RefreshCost();
        const Currency units = Currency::fromDouble(r.Unidades->AsFloat());
        // Zero units skip the stock check, but the margin is still checked.
        if (units.raw() != 0)
            m_stock->Check(l.Codigo->AsString(), r.Almacen->AsString(), r.NumeroSerie->AsString(),
                l.Atributo1->AsString(), l.Atributo2->AsString(), l.Atributo3->AsString(), r.FechaCaducidad->AsDate(),
                units, r.Fecha->AsDate(), l.DimVariantes->AsInteger(), true, true);
    }
    // Selects the stock cost for a coded product and the typed cost otherwise. The field goes
    // along with its value so that the notes can refer to it.
    const TfwBCDField *costField = coded ? r.PrecioCosteDL : r.PrecioCosteManualDL;
    // Gets here with false when a question is answered no, and Abort then stops the post. A
    // refusal has already thrown inside resolve.
    if (!resolve(WorkshopMarginNotes(
            m_margin, l.PrecioVenta->AsCurrency(), NetPrice(), costField->AsCurrency(), costField, r.Linea)))
        Abort();
}

} // namespace talvo::workorders
