/*
 * Edits the components of one kit line of a quote or order. Load stands on the header and the line
 * and tells whether the kit's definition can be copied; MasterChanged then selects the components
 * the user may see. Events set up in the constructor keep components and line together: a
 * component change first posts the pending line and stops if the line has a production order. A
 * new product fills the component and prices it with the header's data. m_repostingMaster marks
 * the moments when scrolling the line must not reload the components.
 */
#include "sales/SalesKitComponents.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"

namespace talvo::sales {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace controller;

const QString TSalesKitComponents::RestrictedText = QStringLiteral("Acceso Restringido a este Conjunto");
const QString TSalesKitComponents::ProductionOrderText
    = QStringLiteral("No es posible modificar/borrar los componentes del conjunto una vez se ha creado la OP");

TSalesKitComponents::TSalesKitComponents(
    QObject *owner, TfwConnection *connection, int company, const TSalesKitSettings &settings)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_settings(settings)
{
    if (!m_connection->Connected())
        m_connection->Open();
    Cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QString(), connection, TfwContext {.Company = company});
    Lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(
        this, QString(), connection, TfwContext {.Company = company});
    Componentes = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(
        this, QString(), connection, TfwContext {.Company = company});
    Productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, TfwContext {.Company = company});
    // A second product component, since Productos follows the product typed in a component while
    // this one stands on the line's own product; sharing one would lose the other's row.
    m_lineProduct
        = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, TfwContext {.Company = company});
    m_conjuntos
        = TfwDataComponent::Create<TdcProductosConjuntos>(this, QString(), connection, TfwContext {.Company = company});
    m_datosConjunto = new TkvGetDatosConjunto(this, connection, company);
    m_lastComponent = new TfwQuery(this);
    m_lastComponent->SetDBConnection(connection);
    m_lastComponent->SetSQLText(QStringLiteral(
        "SELECT MAX(LineaComponente) AS Ultima FROM DocumentosVentasLinComponentes WHERE Empresa = :PARAM_EMPRESA"
        " AND TipoDoc = :PARAM_TIPODOC AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA"));
    // The handlers reach Lin, Componentes and Productos, so they go in once these exist.
    installEvents();
}

TSalesKitComponents::~TSalesKitComponents() = default;

void TSalesKitComponents::messageBar(const QString &text)
{
    if (OnMessageBar)
        OnMessageBar(text);
}

// Returns true when copying the kit's definition can be offered. Nothing is copied here:
// CopyOfferText gives the question and CopyKitDefinition does the work. A header that is not in
// the company raises an error before any line is read.
bool TSalesKitComponents::Load(int tipoDoc, const QString &numero, int linea)
{
    Cab->SetTipoDoc(tipoDoc);
    Cab->SelectByPKInCompanyOrRaise(m_company, QVariantList {tipoDoc, numero});
    {
        // Selecting and locating both scroll Lin, and each scroll would run MasterChanged for a
        // row that is only passed over. The guard holds that back, and the explicit call at the
        // end runs it for the line finally reached.
        const QScopedValueRollback guard(m_repostingMaster, true);
        Lin->SelectWhere(m_company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {tipoDoc, numero},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        Lin->DataSet()->Locate(QStringLiteral("Linea"), linea, 0);
    }
    bool offer = false;
    if (blankText(Lin->NumeroOP)) {
        Componentes->SelectWhere(m_company,
            QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
            QStringLiteral("LineaComponente"), QVariantList {tipoDoc, numero, Lin->Linea->Value()},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
        // The product is read only after the cheaper conditions hold: no components yet, header
        // Estado 0 and a product on the line.
        if (Componentes->IsEmpty() && Cab->Estado->AsInteger() == 0 && LineHasProduct(*Lin)
            && selectQuietly(*m_lineProduct, m_company, Lin->Producto->AsString()) && !m_lineProduct->IsEmpty())
            offer = m_lineProduct->IsKit();
    }
    MasterChanged();
    return offer;
}

QString TSalesKitComponents::CopyOfferText() const
{
    return QStringLiteral("¿Desea copiar los componentes del conjunto: ") + Lin->Producto->AsString()
        + QStringLiteral("?");
}

// Adds one component for each row of the kit's definition. Each Append runs the insert events, so
// the line is posted first, a production order stops the copy, and OnNewRecord supplies the
// TipoDoc that is not set here.
void TSalesKitComponents::CopyKitDefinition()
{
    m_conjuntos->SelectWhere(m_company, QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"),
        Lin->Producto->AsString(), QStringLiteral("="));
    for (m_conjuntos->First(); !m_conjuntos->Eof(); m_conjuntos->Next()) {
        Componentes->Append();
        Componentes->Numero->setValue(Lin->Numero->Value());
        Componentes->Linea->setValue(Lin->Linea->Value());
        // Replaces the number given by OnNewRecord, so the components keep the numbering and order
        // of the definition.
        Componentes->LineaComponente->setValue(m_conjuntos->Linea->Value());
        // Goes before the quantity: the change handler fills in description, cost and price, and
        // setting Cantidad then recalculates the amount with that price.
        Componentes->Producto->setValue(m_conjuntos->Elemento->Value());
        Componentes->UnidadMedida->setValue(m_conjuntos->UnidadMedida->Value());
        Componentes->Cantidad->setAsFloat(m_conjuntos->Cantidad->AsFloat());
        Componentes->AccesoRestringido->setValue(m_conjuntos->AccesoRestringido->Value());
        Componentes->Imprimir->setValue(m_conjuntos->Imprimir->Value());
        Componentes->Explosionar->setValue(m_conjuntos->Explosionar->Value());
        Componentes->Post();
    }
    // Selects again so that line order and access rules also apply to the rows just added.
    MasterChanged();
}

// Access works at two levels. Without the permission, a restricted kit closes the whole component
// set and shows a message; in any other kit only the restricted components are hidden.
void TSalesKitComponents::MasterChanged()
{
    // Dropped first so that a filter set for the previous line does not carry over to this one.
    Componentes->DataSet()->setFiltered(false);
    const bool product
        = selectQuietly(*m_lineProduct, m_company, Lin->Producto->AsString()) && !m_lineProduct->IsEmpty();
    const bool restrictedKit = product && m_lineProduct->AccesoRestringido->AsInteger() == 1;
    if (restrictedKit && !m_settings.AccesoAreasRestingidas) {
        Componentes->Close();
        messageBar(RestrictedText);
        return;
    }
    Componentes->SelectWhere(m_company,
        QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("LineaComponente"),
        QVariantList {Lin->TipoDoc->Value(), Lin->Numero->Value(), Lin->Linea->Value()},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    if (!m_settings.AccesoAreasRestingidas) {
        // The null test keeps components whose flag was never filled in: 1 is hidden, 0 and null
        // are shown.
        Componentes->DataSet()->setFilter(QStringLiteral("AccesoRestringido <> 1 or AccesoRestringido is null"));
        Componentes->DataSet()->setFiltered(true);
    }
}

// Lets the caller go on while NumeroOP is blank; otherwise shows the reason and aborts the insert,
// edit or delete that is about to start.
void TSalesKitComponents::checkProductionOrder()
{
    if (blankText(Lin->NumeroOP))
        return;
    messageBar(ProductionOrderText);
    Abort();
}

// Saves the line's pending changes, and does nothing when the line is only being browsed. The
// guard keeps a scroll caused by the post from reselecting the components while one of them is
// being changed. Only the reload is held back: an error from Post still reaches the caller.
void TSalesKitComponents::postMasterQuietly()
{
    if (Lin->State() != DataSetState::Edit && Lin->State() != DataSetState::Insert)
        return;
    const QScopedValueRollback guard(m_repostingMaster, true);
    Lin->Post();
}

// After the last component of the line, hidden ones included: a component a
// user cannot see still holds its number.
int TSalesKitComponents::nextComponentNumber()
{
    m_lastComponent->Close();
    m_lastComponent->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_lastComponent->ParamByName(QStringLiteral("PARAM_TIPODOC"))->setValue(Lin->TipoDoc->Value());
    m_lastComponent->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(Lin->Numero->Value());
    m_lastComponent->ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(Lin->Linea->Value());
    m_lastComponent->Open();
    // The stored maximum counts hidden components, the loaded set only those shown; the higher of
    // both is used. With 30000 stored and 20000 as the last one shown, the next number is 40000. A
    // line without components starts at 10000.
    int last = m_lastComponent->IsEmpty() ? 0 : m_lastComponent->FieldByName(QStringLiteral("Ultima"))->AsInteger();
    dataset::DataSet *ds = Componentes->DataSet();
    if (ds->Active() && !ds->IsEmpty()) {
        // Rows are selected in LineaComponente order, so the last one has the highest number
        // shown.
        ds->Last();
        last = qMax(last, Componentes->LineaComponente->AsInteger());
    }
    return last + 10000;
}

void TSalesKitComponents::installEvents()
{
    Lin->DataSet()->setEvent(DataSetEvent::AfterScroll, [this](dataset::DataSet &) {
        if (!m_repostingMaster)
            MasterChanged();
    });
    dataset::DataSet *ds = Componentes->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) {
        // Worked out before the insert begins because nextComponentNumber moves the cursor of this
        // same set; OnNewRecord later only reads the result.
        m_nextComponent = nextComponentNumber();
        // The line is posted before the production order is checked, so its pending changes are
        // saved even when the check then stops the component.
        postMasterQuietly();
        checkProductionOrder();
    });
    Componentes->OnNewRecord = [this](TfwDataComponent &) {
        Componentes->TipoDoc->setValue(Lin->TipoDoc->Value());
        Componentes->Numero->setValue(Lin->Numero->Value());
        Componentes->Linea->setValue(Lin->Linea->Value());
        Componentes->LineaComponente->setAsInteger(m_nextComponent);
    };
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        postMasterQuietly();
        checkProductionOrder();
    });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        postMasterQuietly();
        checkProductionOrder();
    });
    // The line may have gone back into edit since the component's own edit began, so it is posted
    // again here.
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { postMasterQuietly(); });

    Componentes->Producto->OnValidate = [this](dataset::Field &field) {
        // A blank code is accepted and only closes Productos. A code that is not in the company
        // raises an error.
        const QString code = field.AsString().trimmed();
        if (code.isEmpty()) {
            Productos->Close();
            return;
        }
        Productos->SelectByPKInCompanyOrRaise(m_company, code);
        Productos->CheckUseInDocument();
    };
    Componentes->Producto->OnChange = [this](dataset::Field &) { productChanged(); };
    // A new quantity, price or discount only recalculates the amount; the price is not looked up
    // again.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {
             Componentes->Cantidad, Componentes->PrecioVenta, Componentes->Dto, Componentes->Dto2, Componentes->Dto3})
        f->OnChange = [this](dataset::Field &) { Componentes->CalculateAmount(); };
}

// Copies the product's data and list price into the component. Pricing comes last because it
// searches by the attributes set here and may replace the list price.
void TSalesKitComponents::productChanged()
{
    TdcDocumentosVentasLinComponentes &c = *Componentes;
    m_datosConjunto->Execute(c.Producto->AsString());
    c.Descripcion->setAsString(m_datosConjunto->Nombre);
    c.Atributo1->setAsString(m_datosConjunto->Atributo1);
    c.Atributo2->setAsString(m_datosConjunto->Atributo2);
    c.Atributo3->setAsString(m_datosConjunto->Atributo3);
    c.Atributo4->setAsString(m_datosConjunto->Atributo4);
    c.PrecioVenta->setAsCurrency(m_datosConjunto->TVTarifaVenta);
    c.PrecioCoste->setAsCurrency(m_datosConjunto->CosteNeto);
    c.PesoBruto->setAsFloat(m_datosConjunto->PesoBruto);
    c.PesoNeto->setAsFloat(m_datosConjunto->PesoNeto);
    c.Volumen->setAsFloat(m_datosConjunto->Volumen);
    priceComponent();
}

void TSalesKitComponents::priceComponent()
{
    // Made on the first pricing and reused afterwards; this object owns it.
    if (!m_precios)
        m_precios = new TkvVentasBuscarPrecioYDtos(this, m_connection, m_company, m_settings.Lookup);
    TdcDocumentosVentasLinComponentes &c = *Componentes;
    TkvVentasBuscarPrecioYDtos::Request request;
    request.Cliente = Cab->VenCliente->AsInteger();
    request.Producto = c.Producto->AsString();
    request.Proyecto = Cab->Proyecto->AsString();
    request.PermiteDtoCant = Cab->PermiteDtoCant->AsInteger() != 0;
    request.Cantidad = c.Cantidad->AsFloat();
    // The VAT rate comes from the line, while customer, project, currency, date and tariff come
    // from the header.
    request.IVA = ValueOf(Lin->IVA);
    request.Moneda = Cab->Moneda->AsString();
    request.CantPorUnidadMedida = Currency::fromInt(1);
    request.UnidadMedida = c.UnidadMedida->AsString();
    request.Fecha = Cab->Fecha->AsDateTime().date();
    request.Tarifa = Cab->Tarifa->AsString();
    request.Atributo1 = c.Atributo1->AsString();
    request.Atributo2 = c.Atributo2->AsString();
    request.Atributo3 = c.Atributo3->AsString();
    TkvPrecioYDtos result;
    m_precios->Execute(request, result);
    // A price of zero counts as not found and leaves the price already there, but the discounts
    // are replaced even by zeros. With a list price of 12.50 and a result of price 0 and first
    // discount 5, the component keeps 12.50 with a 5 discount.
    if (result.Precio != Currency())
        c.PrecioVenta->setAsCurrency(result.Precio);
    c.Dto->setAsCurrency(result.Dto1);
    c.Dto2->setAsCurrency(result.Dto2);
    c.Dto3->setAsCurrency(result.Dto3);
    c.CalculateAmount();
}

void TSalesKitComponents::ChoosePriceFromHistory()
{
    if (!Componentes->Active() || blankText(Componentes->Producto))
        return;
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvVE302K"),
        QVariantList {Cab->VenCliente->Value(), Componentes->Producto->Value(), Cab->Fecha->Value()}, true);
    // The window answers with a map when a row was chosen; any other answer leaves the component
    // as it is.
    if (chosen.typeId() == QMetaType::QVariantMap)
        ApplyPriceChoice(chosen.toMap());
}

// Takes unit, price and discounts from a chosen history row and leaves the component unposted. The
// amount follows through the change handlers of the price and discounts.
void TSalesKitComponents::ApplyPriceChoice(const QVariantMap &row)
{
    TdcDocumentosVentasLinComponentes &c = *Componentes;
    // Entering edit runs BeforeEdit, so a production order stops the choice before any field
    // changes.
    if (c.State() != DataSetState::Edit && c.State() != DataSetState::Insert)
        c.Edit();
    const QString unit = row.value(QStringLiteral("UnidadMedida")).toString();
    // A row without a unit keeps the component's own.
    if (!unit.trimmed().isEmpty())
        c.UnidadMedida->setAsString(unit);
    c.PrecioVenta->setAsCurrency(currencyOfVariant(row.value(QStringLiteral("PrecioVenta"))));
    c.Dto->setAsCurrency(currencyOfVariant(row.value(QStringLiteral("DtoLinea1"))));
    c.Dto2->setAsCurrency(currencyOfVariant(row.value(QStringLiteral("DtoLinea2"))));
    c.Dto3->setAsCurrency(currencyOfVariant(row.value(QStringLiteral("DtoLinea3"))));
}

QList<TSalesMenuItem> TSalesKitComponents::ProductMenu()
{
    // Read when an entry is chosen, not when the menu is built, so the actions follow the current
    // component. They use this object and must not outlive it.
    const auto product = [this] { return Componentes->Active() ? Componentes->Producto->AsString() : QString(); };
    return {{.Caption = QStringLiteral("Ficha"),
                .Default = true,
                .Action =
                    [product] {
                        if (!product().trimmed().isEmpty())
                            OpenModuleWindow(QStringLiteral("TkvPR002"), product());
                    }},
        {.Caption = QStringLiteral("Histórico..."),
            .Action = [product] { OpenModuleWindow(QStringLiteral("TkvPR002H"), product()); }},
        {.Caption = QStringLiteral("Stocks..."),
            .Action = [product] { OpenModuleWindow(QStringLiteral("TkvPR032"), product(), true); }}};
}

// Adds up the components in the loaded set, so those hidden by the access filter do not count. A
// closed set, as for a restricted kit, gives the initial totals.
TKitSummary TSalesKitComponents::CalculateTotals()
{
    TKitSummary totals;
    dataset::DataSet *ds = Componentes->DataSet();
    if (!ds->Active())
        return totals;
    const TControlsOff controlsOff(ds, true);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const Currency cantidad = ValueOf(Componentes->Cantidad);
        const double quantity = cantidad.toDouble();
        totals.Importe += ValueOf(Componentes->Importe);
        // Importe is already the amount of the whole row, while cost, weights and volume are per
        // unit and are multiplied by the quantity. Quantity 3 with cost 2.50 and gross weight 0.4
        // adds 7.50 and 1.2. Cost becomes Currency row by row, before it is added.
        totals.Coste += Currency::fromDouble(quantity * ValueOf(Componentes->PrecioCoste).toDouble());
        totals.PesoBruto += quantity * Componentes->PesoBruto->AsFloat();
        totals.Volumen += quantity * Componentes->Volumen->AsFloat();
        totals.PesoNeto += quantity * Componentes->PesoNeto->AsFloat();
        ++totals.Componentes;
    }
    return totals;
}

QString TSalesKitComponents::TotalsText()
{
    // Both amounts and the margin come from this single pass, so they agree with each other.
    const TKitSummary t = CalculateTotals();
    return QStringLiteral("Total Líneas Importe Venta: ") + FormatFloat(m_settings.FmtMoneda, t.Importe.toDouble())
        + QStringLiteral("\nTotal Líneas Importe Coste: ") + FormatFloat(m_settings.FmtMoneda, t.Coste.toDouble())
        + QStringLiteral("\n\nMargen: ")
        + FormatFloat(m_settings.FmtMargen, MarginPercent(m_settings.TipoCalculoMArgen, t.Coste, t.Importe).toDouble());
}

} // namespace talvo::sales
