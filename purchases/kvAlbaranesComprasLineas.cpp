/*
 * Handlers hung on the line's fields drive this code: storing a value validates it, fills in the
 * fields that depend on it and ends in RecalculateLine for the amounts. A product code goes
 * through EnterProductText, ValidateProduct and ApplyProduct, which calls ApplySupplierTariff.
 * Because assignments made by code fire the same handlers as typing, the controller's guards mark
 * which rule is running, so that fields which feed each other do not loop. ProductoAnterior tells
 * a new product from the one the line already had, and must be updated after ApplyProduct has
 * compared against it. At a post, lineNotes checks the line and leaves the last cost and the
 * linked product in members, which the AfterPost handler uses once the line is stored. Several
 * paths end in Abort, which stops the assignment that started them.
 */
#include "purchases/kvAlbaranesCompras.h"

#include <QVariantList>
#include <cmath>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/PurchaseLineWindows.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "purchases/kvPV302P.h"
#include "shell/core/Routines.h"
#include "stock/StockDocumentRules.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"
#include "stock/kvStock.h"

// The line rules of the purchase delivery-note controller: product entry
// (code, supplier reference, barcodes, finder, variants), units and
// packages, prices from the supplier's tariff, VAT and freight; then the
// line's life cycle: defaults, the refusals of an invoiced note, the checks
// the document runs before a post with the stock entry, the tariff update,
// the linked product, lots, quality analysis, Intrastat values, projects and
// the line commands. The line's number and the period lock are the
// document's; the total follows the stored lines.
namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace noteeditor;

namespace {

// The PriceBase() value for which deleting a line recalculates the product's sales and special
// tariffs; for other values the delete leaves them as they are.
constexpr int kLastCostBase = 3;

// Called by the commands that write to the line from a button or menu, before their first
// assignment, because the line may only be browsed at that moment.
void editLines(TdcAlbaranesComprasLin &lin)
{
    EditPurchaseLines(lin);
}

TPurchaseLineWindowFields lineWindowFields(TdcAlbaranesComprasLin &lin)
{
    return PurchaseLineWindowFieldsOf(lin);
}

} // namespace

// A line without a product is allowed, so rules that need product data ask this first and leave
// such a line alone.
bool TpcEdicionAlbaranesCompras::LineHasNoProduct() const
{
    return blankText(Lin->Producto);
}

// Clearing ProductoAnterior makes the next code entered count as a change, so that ApplyProduct
// copies the full product data again.
void TpcEdicionAlbaranesCompras::forgetLineProduct()
{
    ProductoAnterior.clear();
    // The member is tested instead of calling Productos(), which would create the component merely
    // to move it off its record.
    if (m_productos)
        m_productos->SelectByPK(QString());
    ProductosStocks->SelectByPK(QVariantList {QString(), QString()});
}

// Positions the two shared lookups the other rules read from. The product comes first: an unknown
// code raises before the stock row is moved. Rules that use Productos() without selecting, such as
// SetLineTipoIVA, depend on this having run for the line's product.
void TpcEdicionAlbaranesCompras::SelectProductAndStock(const QString &code, const QString &warehouse)
{
    Productos()->SelectByPKInCompanyOrRaise(m_env.Company, code);
    ProductosStocks->SelectByPK(QVariantList {code, warehouse});
}

// ---- field rules

void TpcEdicionAlbaranesCompras::installLineEntryRules()
{
    // Each handler below also runs when code assigns the field, so a rule that writes a field
    // handled here needs the matching guard, or the handler must do no harm when it runs nested.
    TdcAlbaranesComprasLin &lin = *Lin;
    const int company = m_env.Company;
    using G = TPurchaseNoteGuard;

    // While a scanned code is being stored the text is taken as it stands; otherwise it is first
    // examined as a possible barcode.
    lin.Producto->OnSetText = [this](dataset::Field &field, const QString &text) {
        if (Guarded(G::ProductoDesdeCodigoBarras))
            field.setAsString(text);
        else
            EnterProductText(text);
    };
    // A blank code passes unchecked, so the product of a line can be cleared. ValidandoProducto is
    // also set by offerPendingOrders to store a code again without repeating its check.
    lin.Producto->OnValidate = [this](dataset::Field &field) {
        if (Guarded(G::ValidandoProducto) || blankText(&field))
            return;
        TfwHourglass hourglass;
        ValidateProduct(field.AsString(), true);
    };
    lin.Producto->OnChange = [this](dataset::Field &field) {
        if (m_offerPendingOrders) {
            // Cleared before the call, because offerPendingOrders may store the code again and so
            // re-enter this handler. With the flag still set, the offer would repeat. The call
            // ends in Abort, so the code below is not reached on that path; the nested run applies
            // the product.
            m_offerPendingOrders = false;
            offerPendingOrders(field.AsString());
        }
        {
            TfwHourglass hourglass;
            ApplyProduct();
        }
        // Only now: ApplyProduct has compared the new code with the old one to decide whether to
        // copy the product's data.
        ProductoAnterior = Lin->Producto->AsString();
    };
    FieldAnnexOf(lin.Producto)->OnButtonClick = [this](TfwFieldAnnex &) { SearchProduct(); };

    // Typing a supplier reference looks up the product and stores its code, which starts the whole
    // product chain. ApplyProduct writes the reference itself, hence the guard. Replacing a
    // different product already on the line is asked first, and a refusal aborts the entry; a
    // reference with no match is simply kept.
    lin.Referencia->OnValidate = [this](dataset::Field &field) {
        if (Guarded(G::AplicandoProducto) || Guarded(G::ReaplicandoLineas) || blankText(&field))
            return;
        const QString product = Comun->FindProductBySupplierReference(Cab->ComProveedor->AsInteger(), field.AsString());
        if (product.isEmpty())
            return;
        if (!LineHasNoProduct() && Lin->Producto->AsString().compare(product, Qt::CaseInsensitive) != 0
            && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Producto para esta línea?"), 1))
            Abort();
        Lin->Producto->setAsString(product);
    };
    // Reached with a product already on the line when the validation found one, and then does
    // nothing. On a line still without product it offers to create one for the unmatched
    // reference; an empty result leaves the line without product.
    lin.Referencia->OnChange = [this](dataset::Field &field) {
        if (!LineHasNoProduct() || blankText(&field))
            return;
        const QString made = CreateProductForSupplierReference(field.AsString(), Cab->ComProveedor->AsInteger(), Ask);
        if (!made.isEmpty())
            Lin->Producto->setAsString(made);
    };

    // Passing ProductoAnterior makes ValidateProduct take the unit from the line rather than the
    // product's default, so the unit is what gets checked. With no previous product, or while
    // ApplyProduct is writing the unit, the call returns at once.
    lin.UnidadMedida->OnValidate = [this](dataset::Field &) {
        if (!Guarded(G::AplicandoTarifa))
            ValidateProduct(ProductoAnterior, false);
    };
    lin.UnidadMedida->OnChange = [this](dataset::Field &) {
        if (!Guarded(G::AplicandoTarifa))
            changeUnitOfMeasure();
    };
    // An attribute of a variant product selects another variant, whose tariff may differ.
    // ApplyProduct then runs with the same product code, so the description and other product data
    // on the line are not copied again.
    for (TfwStringField *attribute : {lin.Atributo1, lin.Atributo2, lin.Atributo3}) {
        attribute->OnChange = [this](dataset::Field &) {
            if (!Guarded(G::AplicandoProducto) && !Lin->DimVariantes->IsNull() && Lin->DimVariantes->AsInteger() > 0)
                ApplyProduct();
        };
    }
    // The three fields are converted into one another, and ConvirtiendoCantidades lets just the
    // first one changed do the conversion.
    lin.Cantidad->OnChange = [this](dataset::Field &) { quantityChanged(); };
    lin.Unidades->OnChange = [this](dataset::Field &) { unitsChanged(); };
    lin.Envases->OnChange = [this](dataset::Field &) { packagesChanged(); };
    // Zero is accepted and means no packaging quantity; only negative values are refused.
    lin.CantPorEnvase->OnValidate = [this](dataset::Field &field) {
        if (floatOf(&field) < 0)
            RaiseFieldError(&field, QStringLiteral("Valor Incorrecto"), Lin->Producto);
    };
    lin.CantPorEnvase->OnChange = [this](dataset::Field &) {
        if (!Guarded(G::AplicandoProducto))
            packagesChanged();
    };
    // The amounts follow a change of quantity through this field, since quantityChanged,
    // unitsChanged and packagesChanged all write CantAFacturar.
    lin.CantAFacturar->OnChange = [this](dataset::Field &) { RecalculateLine(); };
    // ApplyProduct writes the price among many other fields and recalculates once at its end, so
    // recalculating here as well would work on a half-filled line.
    lin.PrecioCompra->OnChange = [this](dataset::Field &) {
        if (!Guarded(G::AplicandoProducto) && !Guarded(G::AplicandoTarifa))
            RecalculateLine();
    };
    for (TfwBCDField *discount : {lin.DtoLinea1, lin.DtoLinea2}) {
        discount->OnChange = [this](dataset::Field &) {
            if (!Guarded(G::AplicandoDtoProveedor) && !Guarded(G::AplicandoTarifa))
                RecalculateLine();
        };
    }
    // Unlike the two line discounts, these are not written by the tariff, so its guard is not
    // tested here.
    for (TfwBCDField *discount : {lin.DtoCantidad, lin.DtoProveedor}) {
        discount->OnChange = [this](dataset::Field &) {
            if (!Guarded(G::AplicandoDtoProveedor))
                RecalculateLine();
        };
    }
    lin.TipoIVA->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            TiposIVA()->SelectByPKInCompanyOrRaise(company, field.AsString());
    };
    // Both rates are zeroed first, so a blank or unknown type leaves none of the previous type's
    // rates behind. The surcharge is copied only under regime 1: a type with IVA 21 and RE 5.2
    // gives 21 and 5.2 there, but 21 and 0 under the others.
    lin.TipoIVA->OnChange = [this, company](dataset::Field &field) {
        Lin->IVA->setAsCurrency(Currency());
        Lin->RE->setAsCurrency(Currency());
        if (blankText(&field) || !TiposIVA()->SelectByPKInCompany(company, field.AsString()))
            return;
        dataset::DataSet *type = TiposIVA()->DataSet();
        Lin->IVA->setValue(type->FieldByName(QStringLiteral("IVA"))->Value());
        if (!Cab->RegimenIVA->IsNull() && Cab->RegimenIVA->AsInteger() == 1)
            Lin->RE->setValue(type->FieldByName(QStringLiteral("RE"))->Value());
    };
    for (dataset::Field *rate :
        QList<dataset::Field *> {lin.IVA, lin.RE, lin.IPV, lin.PrecioPortes, lin.ImporteRecargo})
        rate->OnChange = [this](dataset::Field &) { RecalculateLine(); };
    FieldAnnexOf(lin.PrecioPortes)->OnButtonClick = [this](TfwFieldAnnex &) { ChooseCarrierRate(); };
    // Works back from a typed freight cost to the price per unit: 10 over a Cantidad of 4 gives
    // 2.5. Storing that price recalculates the line, which writes the cost again under
    // CalculandoPortes, so the two fields do not chase each other. With a zero quantity there is
    // nothing to divide by and the typed cost stays.
    lin.CostePortes->OnChange = [this](dataset::Field &field) {
        if (Guarded(G::CalculandoPortes))
            return;
        const Currency cantidad = ValueOf(Lin->Cantidad);
        if (cantidad == Currency())
            return;
        const double coste = field.AsCurrency().toDouble();
        Lin->PrecioPortes->setAsFloat(coste / cantidad.toDouble());
    };
    lin.PorcRendimientoFS->OnChange = [this](dataset::Field &) {
        if (!Guarded(G::AplicandoProducto) && !Guarded(G::AplicandoTarifa))
            RecalculateLine();
    };
    // Keeps the selected stock row on the line's warehouse. Skipped while header values are being
    // copied to the lines.
    lin.Almacen->OnChange = [this](dataset::Field &field) {
        if (!Guarded(G::ReaplicandoLineas) && !LineHasNoProduct())
            SelectProductAndStock(Lin->Producto->AsString(), field.AsString());
    };
    // Both Intrastat values start out equal to the line amount, and each later change of the
    // amount overwrites them.
    lin.Importe->OnChange = [this](dataset::Field &field) {
        Lin->IntrastatImporteFacturado->setValue(field.Value());
        Lin->IntrastatValorEstadistico->setValue(field.Value());
    };

    // Quality analysis.
    for (TfwFloatField *f : {lin.Humeded, lin.Impurezas, lin.ToleranciaHumedImpur})
        f->OnChange = [this](dataset::Field &) { qualityHumidity(); };
    // The percentage becomes a quantity, which in turn lowers CantAFacturar: 2 percent of a
    // Cantidad of 1000 is 20, and without acidity 980 remain to invoice.
    lin.PorcDtoHumedImpur->OnChange = [this](dataset::Field &field) {
        Lin->CantDtoPorHumedImpur->setAsFloat(floatOf(&field) / 100.0 * ValueOf(Lin->Cantidad).toDouble());
    };
    for (TfwFloatField *f : {lin.Acidez, lin.ToleranciaAcidez})
        f->OnChange = [this](dataset::Field &) { qualityAcidity(); };
    lin.PorcDtoAcidez->OnChange = [this](dataset::Field &field) {
        Lin->CantDtoPorAcidez->setAsFloat(floatOf(&field) / 100.0 * ValueOf(Lin->Cantidad).toDouble());
    };
    for (TfwFloatField *f : {lin.CantDtoPorHumedImpur, lin.CantDtoPorAcidez})
        f->OnChange = [this](dataset::Field &) { qualityToInvoice(); };

    // Project.
    lin.Proyecto->OnValidate = [this, company](dataset::Field &field) {
        if (blankText(&field))
            return;
        // The project must exist in the company before its state can be checked, as
        // CheckNotFinished works on the selected record.
        Proyectos()->SelectByPKInCompanyOrRaise(company, field.AsString());
        Proyectos()->CheckNotFinished();
    };
    lin.Proyecto->OnChange = [this, company](dataset::Field &field) {
        if (blankText(&field) || !Proyectos()->SelectByPKInCompany(company, field.AsString()))
            return;
        // FindField is used because the project data may lack this column. A project with its own
        // warehouse moves the line there, and the warehouse handler then selects the matching
        // stock row.
        const dataset::Field *almacen = Proyectos()->DataSet()->FindField(QStringLiteral("Almacen"));
        if (almacen && !blankText(almacen))
            Lin->Almacen->setValue(almacen->Value());
    };
}

// ---- barcodes

bool TpcEdicionAlbaranesCompras::weightBarcode(const QString &code) const
{
    // The test for an empty prefix is needed because every text starts with an empty string;
    // without it, each valid EAN-13 would be read as a weight label when no prefix is set.
    const QString &prefix = m_env.Settings.EANPesoDigitosPrefijo;
    return !prefix.isEmpty() && code.startsWith(prefix) && IsValidEAN13(code);
}

// Tries the readings in order. Text with the reader's lead character must be a known barcode, or
// entry stops with an error. Other text that is a valid EAN is tried as a weight label, then as a
// stored barcode. Whatever is left, including a valid EAN nobody has registered, is stored as a
// plain product code and meets the ordinary product check.
void TpcEdicionAlbaranesCompras::EnterProductText(const QString &text)
{
    const TPurchaseNoteSettings &s = m_env.Settings;
    const auto fill = [this](const QString &code) {
        // Holds the result of the last successful Execute, so the callers must search before they
        // call this.
        TkvBuscarPorEAN *ean = BuscarPorEAN();
        const TPurchaseNoteGuardScope scanning(*this, TPurchaseNoteGuard::ProductoDesdeCodigoBarras);
        // The product goes first: storing it makes ApplyProduct write the default unit and, for a
        // product without variants, the attributes. The barcode's own unit and attributes then
        // replace them; in the opposite order they would be lost.
        Lin->Producto->setAsString(ean->Producto);
        Lin->UnidadMedida->setAsString(ean->UnidadMedida);
        Lin->Atributo1->setAsString(ean->Atributo1);
        Lin->Atributo2->setAsString(ean->Atributo2);
        Lin->Atributo3->setAsString(ean->Atributo3);
        Q_UNUSED(code);
    };
    if (!s.TPVCharLectorOptico.isEmpty() && text.startsWith(s.TPVCharLectorOptico)) {
        // Drops the lead character and keeps at most 20 characters. The cut is always one
        // character, so the setting must be a single character.
        const QString code = text.mid(1, 20);
        if (!BuscarPorEAN()->Execute(code))
            RaiseStopFmt(NoBarcodeText, QVariantList {code});
        fill(code);
        return;
    }
    if (IsValidEANCode(text)) {
        const QString code = text.trimmed();
        // Tested before the barcode search because a weight label is a valid EAN too, but its
        // digits vary with the weight.
        if (weightBarcode(code)) {
            addWeightLine(code);
            return;
        }
        if (BuscarPorEAN()->Execute(code)) {
            fill(code);
            return;
        }
    }
    Lin->Producto->setAsString(text);
}

// Reads product and quantity out of the label and stores a complete line in one step. The label is
// laid out as prefix, product code and weight. With a prefix of 2 digits and two fields of 5, the
// code starts at position 2 and the weight at position 7, counted from zero, and the last digit is
// ignored.
void TpcEdicionAlbaranesCompras::addWeightLine(const QString &code)
{
    const TPurchaseNoteSettings &s = m_env.Settings;
    const qsizetype start = s.EANPesoDigitosPrefijo.size();
    const QString product = code.mid(start, s.EANPesoCodigoLong);
    QString weight = code.mid(start + s.EANPesoCodigoLong, s.EANPesoPesoLong);
    // The setting is the position, counted from one, that the decimal point takes: with 3, the
    // digits 01500 become 01.500, that is 1.5. Zero, or a position beyond the digits, leaves a
    // whole number.
    if (s.EANPesoPesoPosDecimales > 0 && s.EANPesoPesoPosDecimales <= weight.size())
        weight.insert(s.EANPesoPesoPosDecimales - 1, u'.');
    Currency quantity;
    if (!Currency::tryParse(weight, &quantity))
        RaiseStopFmt(NoBarcodeText, QVariantList {code});
    {
        const TPurchaseNoteGuardScope scanning(*this, TPurchaseNoteGuard::ProductoDesdeCodigoBarras);
        Lin->Producto->setAsString(product);
    }
    // After the product, because ApplyProduct fills this field with the product's own barcode.
    Lin->CodEAN->setAsString(code);
    Lin->Unidades->setAsCurrency(Currency::fromInt(1));
    // After the units, because unitsChanged derives Cantidad from them and would overwrite the
    // weight read from the label.
    Lin->Cantidad->setAsCurrency(quantity);
    Lin->Post();
    Lin->Append();
    // There is no card when the controller runs without a screen.
    if (Card)
        Card->SelectFirstLineColumn(false);
    // The scanned line is already posted and a new one is open, so the text entry that began this
    // must not go on to write into it.
    Abort();
}

// ---- product

void TpcEdicionAlbaranesCompras::ValidateProduct(const QString &code, bool checkPendingOrders)
{
    // Returns without checking when nested in another product rule, and for a blank code.
    // ApplyProduct relies on this when it writes the unit, whose validation leads here.
    if (Guarded(TPurchaseNoteGuard::ValidandoProducto) || Guarded(TPurchaseNoteGuard::AplicandoProducto)
        || code.trimmed().isEmpty())
        return;
    const TPurchaseNoteGuardScope validating(*this, TPurchaseNoteGuard::ValidandoProducto);
    // Drops an offer left by an earlier check whose code was never stored.
    m_offerPendingOrders = false;
    SelectProductAndStock(code, Lin->Almacen->AsString());
    TdcProductos *product = Productos();
    product->CheckUseInDocument();
    if (checkPendingOrders
        && HayStockPdtRecibir->Execute(m_env.Company, code, Cab->ComProveedor->AsInteger(), Lin->Almacen->AsString())) {
        // The pending order lines are offered once the code is stored (the
        // line cannot leave its edit from inside the field's check).
        m_offerPendingOrders = true;
        return;
    }
    QString unit;
    // A new product is checked with the unit ApplyProduct is going to give it, the purchase unit
    // or else the base unit. The same product is checked with the unit now on the line.
    if (code.compare(ProductoAnterior, Qt::CaseInsensitive) != 0) {
        unit = product->UnidadMedidaCompra->AsString();
        if (unit.trimmed().isEmpty())
            unit = product->UnidadMedidaBase->AsString();
    } else {
        unit = Lin->UnidadMedida->AsString();
    }
    // The base unit needs no conversion record; any other unit must have one for this product, or
    // the entry raises. With base UD and purchase unit CAJA, the product needs a CAJA record.
    if (!unit.trimmed().isEmpty() && unit.compare(product->UnidadMedidaBase->AsString(), Qt::CaseInsensitive) != 0)
        ProductosUnidadesMed()->SelectByPKInCompanyOrRaise(m_env.Company, QVariantList {code, unit});
}

void TpcEdicionAlbaranesCompras::offerPendingOrders(const QString &code)
{
    // The entry of this line is abandoned for the supplier's pending order lines.
    const int linea = Lin->Linea->AsInteger();
    // Read before the Cancel below, which discards the line being entered.
    const QString almacen = Lin->Almacen->AsString();
    Lin->Cancel();
    const QVariant result = OpenModuleWindow(QStringLiteral("TkvPV302P"),
        QVariantList {Cab->Numero->AsString(), Cab->ComProveedor->Value(), almacen, code}, true);
    if (Card)
        Card->RefreshData();
    // With a result, the cursor goes to the number the abandoned line had. Without one, the entry
    // is rebuilt: a new line with the same number and product code.
    if (result.isValid() && !result.isNull()) {
        Lin->DataSet()->Locate(QStringLiteral("Linea"), linea);
    } else {
        Lin->Append();
        Lin->Linea->setAsInteger(linea);
        {
            // The guard skips the product check, which would find the same pending orders and make
            // the offer again. The change handler still runs and applies the product.
            const TPurchaseNoteGuardScope again(*this, TPurchaseNoteGuard::ValidandoProducto);
            Lin->Producto->setAsString(code);
        }
        SelectProductAndStock(code, Lin->Almacen->AsString());
    }
    // Ends both cases: the assignment that led here belonged to the cancelled line and must not
    // continue on the current one.
    Abort();
}

// Fills the line from its product, in this order: product data when the code has changed, the
// unit's factors, the supplier's tariff, the supplier's discount and the amounts. Also called for
// the same product when its unit or an attribute changes; then only the steps from the unit
// factors onward run. A nested call returns at once, as happens when the unit written here fires
// its own handler.
void TpcEdicionAlbaranesCompras::ApplyProduct()
{
    if (Guarded(TPurchaseNoteGuard::AplicandoProducto) || LineHasNoProduct())
        return;
    {
        const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::AplicandoProducto);
        try {
            TdcAlbaranesComprasLin &lin = *Lin;
            SelectProductAndStock(lin.Producto->AsString(), lin.Almacen->AsString());
            TdcProductos &p = *Productos();
            // With an unchanged code the description, reference and other values stay as the user
            // may have edited them.
            if (lin.Producto->AsString().compare(ProductoAnterior, Qt::CaseInsensitive) != 0) {
                lin.Descripcion->setValue(p.Nombre->Value());
                lin.CodEAN->setValue(p.CodBarras->Value());
                lin.Referencia->setValue(p.Referencia->Value());
                const int dims = p.DimVariantes->IsNull() ? 0 : p.DimVariantes->AsInteger();
                // Products without variants carry fixed attributes and pass them on. For a variant
                // product the attributes are the user's choice and are not touched here.
                if (dims < 1) {
                    dataset::DataSet *pd = p.DataSet();
                    for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"}) {
                        const QString column = QString::fromLatin1(name);
                        if (dataset::Field *from = pd->FindField(column))
                            lin.DataSet()->FieldByName(column)->setValue(from->Value());
                    }
                }
                lin.DimVariantes->setValue(p.DimVariantes->Value());
                dataset::DataSet *pd = p.DataSet();
                for (const char *name :
                    {"LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1"}) {
                    const QString column = QString::fromLatin1(name);
                    dataset::Field *from = pd->FindField(column);
                    // An empty free field in the product does not erase what the line already has.
                    if (from && !from->IsNull())
                        lin.DataSet()->FieldByName(column)->setValue(from->Value());
                }
                const QString unit = blankText(p.UnidadMedidaCompra) ? p.UnidadMedidaBase->AsString()
                                                                     : p.UnidadMedidaCompra->AsString();
                lin.UnidadMedida->setAsString(unit);
                lin.CantPorEnvase->setValue(p.CantPorEnvase->Value());
                lin.PesoBruto->setValue(p.PesoBruto->Value());
                lin.PesoNeto->setValue(p.PesoNeto->Value());
                lin.Volumen->setValue(p.Volumen->Value());
                SetLineTipoIVA();
                lin.GrupoContable->setValue(p.GrupoContable->Value());
                // When the header does not apply IPV, the line's value is left as it is.
                if (!Cab->AplicarIPV->IsNull() && Cab->AplicarIPV->AsInteger() == 1)
                    lin.IPV->setValue(p.IPV->Value());
                lin.IntrastatCodigoNC->setValue(p.IntraestatCodigoNC->Value());
                lin.IntrastatPaisOrigen->setValue(p.IntrastatPaisOrigen->Value());
            }
            const QString unit = lin.UnidadMedida->AsString();
            // A conversion record for this product and unit supplies both factors, replacing the
            // package quantity copied from the product above.
            if (!unit.trimmed().isEmpty()
                && ProductosUnidadesMed()->SelectByPKInCompany(
                    m_env.Company, QVariantList {lin.Producto->AsString(), unit})) {
                lin.CantPorEnvase->setAsFloat(ProductosUnidadesMed()->GetCantPorEnvase());
                lin.CantPorUnidadMedida->setAsCurrency(ProductosUnidadesMed()->GetCantidad());
            } else {
                // Zero means no conversion; the price rules test for it before multiplying.
                lin.CantPorUnidadMedida->setAsCurrency(Currency());
                lin.CantPorEnvase->setValue(p.CantPorEnvase->Value());
            }
            // After the factors, because the tariff search takes CantPorUnidadMedida as input.
            ApplySupplierTariff(false);
        } catch (...) {
            // The guard scope is still open inside this handler, so the guard is lowered by hand.
            // The two closing steps of the normal path then run before the error goes on, leaving
            // the line with its discount and with amounts that match its fields.
            SetGuard(TPurchaseNoteGuard::AplicandoProducto, false);
            setSupplierDiscount();
            RecalculateLine();
            throw;
        }
    }
    setSupplierDiscount();
    RecalculateLine();
}

// The guard stops the discount's handler from recalculating; ApplyProduct does that itself right
// afterwards.
void TpcEdicionAlbaranesCompras::setSupplierDiscount()
{
    const TPurchaseNoteGuardScope discount(*this, TPurchaseNoteGuard::AplicandoDtoProveedor);
    Lin->DtoProveedor->setValue(Cab->DtoProveedor->Value());
}

// With repricing false, prices and discounts are taken from the search result whether or not a
// tariff was found. With repricing true, used when the quantity changes, they are replaced only if
// the tariff has several brackets, so a price typed by hand survives a quantity change under a
// single-bracket tariff.
void TpcEdicionAlbaranesCompras::ApplySupplierTariff(bool repricing)
{
    if (LineHasNoProduct())
        return;
    const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::AplicandoTarifa);
    TdcAlbaranesComprasLin &lin = *Lin;
    TTarifaCompra tarifa;
    Comun->FindSupplierTariff(lin.Producto->AsString(), lin.Atributo1->AsString(), lin.Atributo2->AsString(),
        lin.Atributo3->AsString(), Cab->ComProveedor->AsInteger(), ValueOf(lin.Cantidad),
        ValueOf(lin.CantPorUnidadMedida), tarifa);
    if (!repricing) {
        lin.PrecioCompra->setAsCurrency(tarifa.Precio);
        lin.DtoLinea1->setAsCurrency(tarifa.Dto1);
        lin.DtoLinea2->setAsCurrency(tarifa.Dto2);
        if (!tarifa.Referencia.isEmpty())
            lin.Referencia->setAsString(tarifa.Referencia);
        if (!tarifa.CodBarras.isEmpty())
            lin.CodEAN->setAsString(tarifa.CodBarras);
    }
    // The key tells whether a tariff record was found; a price of zero would not, as a tariff may
    // hold one.
    const bool found = tarifa.Clave.isValid() && !tarifa.Clave.isNull();
    if (!found || (repricing && !tarifa.VariosTramos))
        return;
    lin.PrecioCompra->setAsCurrency(tarifa.Precio);
    lin.DtoLinea1->setAsCurrency(tarifa.Dto1);
    lin.DtoLinea2->setAsCurrency(tarifa.Dto2);
    // A tariff without a reference of its own falls back to the product's, if a product is loaded.
    if (!tarifa.Referencia.isEmpty())
        lin.Referencia->setAsString(tarifa.Referencia);
    else if (m_productos && m_productos->Active() && !m_productos->IsEmpty())
        lin.Referencia->setValue(m_productos->Referencia->Value());
    // Converting the price to the unit of measure belongs to a unit change alone.
    if (!Guarded(TPurchaseNoteGuard::CambioUnidadMedida))
        return;
    if (!blankText(lin.UnidadMedida) && ValueOf(lin.CantPorUnidadMedida) != Currency()) {
        // The price is scaled by the factor: 2.50 with 12 per unit of measure becomes 30.00.
        lin.PrecioCompra->setAsCurrency(MultiplyByFactor(ValueOf(lin.CantPorUnidadMedida), ValueOf(lin.PrecioCompra)));
    } else if (!tarifa.UnidadMedida.isEmpty()) {
        // A line with no unit or no factor takes the tariff's unit. The guard AplicandoTarifa
        // keeps this from starting another unit change.
        lin.UnidadMedida->setAsString(tarifa.UnidadMedida);
        lin.CantPorUnidadMedida->setAsCurrency(tarifa.CantPorUnidadMedida);
        if (tarifa.CantPorUnidadMedida != Currency())
            lin.PrecioCompra->setAsCurrency(MultiplyByFactor(tarifa.CantPorUnidadMedida, tarifa.Precio));
    }
}

void TpcEdicionAlbaranesCompras::ApplyStandardCost()
{
    TdcProductos &p = *Productos();
    Currency price;
    // A standard cost takes precedence and brings its own two discounts. When it is zero the last
    // cost is used and the discounts are not touched.
    if (ValueOf(p.TCCosteEstandard) != Currency()) {
        price = ValueOf(p.TCCosteEstandard);
        Lin->DtoLinea1->setValue(p.TCDto1->Value());
        Lin->DtoLinea2->setValue(p.TCDto2->Value());
    } else {
        price = ValueOf(p.UltimoCoste);
    }
    if (ValueOf(Lin->CantPorUnidadMedida) != Currency())
        price = MultiplyByFactor(ValueOf(Lin->CantPorUnidadMedida), price);
    Lin->PrecioCompra->setAsCurrency(price);
    ApplySupplierTariff(false);
}

// Keeps the units received and restates them in the new unit of measure. From 24 units on a line
// that had neither factor, a new unit with 12 per unit of measure gives a Cantidad of 2, while one
// with 6 per package gives 4 Envases. A package quantity that has changed takes precedence over
// the unit factor. Storing the result lets its handler bring the other quantities into line.
void TpcEdicionAlbaranesCompras::changeUnitOfMeasure()
{
    TdcAlbaranesComprasLin &lin = *Lin;
    // The units and the old factor must be read before ApplyProduct, which overwrites the package
    // quantity and the unit factor.
    const Currency unidades = ValueOf(lin.Unidades);
    const double oldPerPackage = floatOf(lin.CantPorEnvase);
    const double oldFactor = oldPerPackage != 0 ? oldPerPackage : ValueOf(lin.CantPorUnidadMedida).toDouble();
    {
        const TPurchaseNoteGuardScope mode(*this, TPurchaseNoteGuard::CambioUnidadMedida);
        ApplyProduct();
    }
    const double perPackage = floatOf(lin.CantPorEnvase);
    const double factor = ValueOf(lin.CantPorUnidadMedida).toDouble();
    if (perPackage != 0 && perPackage != oldFactor)
        lin.Envases->setAsFloat(unidades.toDouble() / perPackage);
    else if (factor != 0 && factor != oldFactor)
        lin.Cantidad->setAsCurrency(Currency::fromDouble(unidades.toDouble() / factor));
    else
        lin.Cantidad->setAsCurrency(unidades);
}

// Chooses the type by the header's regime: unset, 0 and 1 take the product's normal type; 3 takes
// the special type, or the normal one if the product has none; other regimes take a blank type,
// which also zeroes the rates. It reads the currently selected product, so the caller must have
// positioned Productos() on the line's product.
void TpcEdicionAlbaranesCompras::SetLineTipoIVA()
{
    const int regime = Cab->RegimenIVA->IsNull() ? 0 : Cab->RegimenIVA->AsInteger();
    TdcProductos &p = *Productos();
    if (regime == 0 || regime == 1)
        Lin->TipoIVA->setValue(p.TipoIVA->Value());
    else if (regime == 3)
        Lin->TipoIVA->setValue(blankText(p.TipoIVAEspecial) ? p.TipoIVA->Value() : p.TipoIVAEspecial->Value());
    else
        Lin->TipoIVA->setAsString(QString());
}

// Used when the header's regime governs an existing line anew. A line with a product takes the
// type from it; one without keeps its own type, or gets the company default if blank, unless the
// regime carries no VAT.
void TpcEdicionAlbaranesCompras::ReapplyLineTipoIVA()
{
    if (!LineHasNoProduct()) {
        SetLineTipoIVA();
        return;
    }
    if (regimeWithoutVAT(Cab->RegimenIVA)) {
        Lin->TipoIVA->setAsString(QString());
        return;
    }
    // Set again, so that VAT and surcharge follow the regime.
    const QString own = Lin->TipoIVA->AsString();
    Lin->TipoIVA->setAsString(own.trimmed().isEmpty() ? m_env.Settings.TipoIVA : own);
}

// Brings the freight cost up to date from quantity and price per unit, then lets the line compute
// its amounts with the header's values. A Cantidad of 40 at 0.25 gives a freight cost of 10.
void TpcEdicionAlbaranesCompras::RecalculateLine()
{
    if (!Guarded(TPurchaseNoteGuard::CalculandoPortes)) {
        // Without the guard, the handler of CostePortes would work the price back from the rounded
        // cost and change what the user entered.
        const TPurchaseNoteGuardScope freight(*this, TPurchaseNoteGuard::CalculandoPortes);
        Lin->CostePortes->setAsCurrency(ValueOf(Lin->Cantidad).mulRoundEven(floatOf(Lin->PrecioPortes)));
    }
    Lin->CalculateAmounts(Cab);
}

// ---- quantities

void TpcEdicionAlbaranesCompras::quantityChanged()
{
    if (Guarded(TPurchaseNoteGuard::ConvirtiendoCantidades))
        return;
    const TPurchaseNoteGuardScope converting(*this, TPurchaseNoteGuard::ConvirtiendoCantidades);
    TdcAlbaranesComprasLin &lin = *Lin;
    // The units must be set before the packages, which are computed from them.
    lin.Unidades->setAsCurrency(lin.UnidadesFromCantidad());
    lin.CantAFacturar->setValue(lin.Cantidad->Value());
    lin.Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.Unidades), floatOf(lin.Envases), floatOf(lin.CantPorEnvase)));
    // Another quantity may fall into another price bracket of the supplier's tariff. The tariff is
    // looked up with the new Cantidad already stored.
    ApplySupplierTariff(true);
    setIntrastatQuantities();
}

// The reverse conversion of quantityChanged: the units are given, and quantity and packages
// follow. The tariff is not searched again here.
void TpcEdicionAlbaranesCompras::unitsChanged()
{
    if (Guarded(TPurchaseNoteGuard::ConvirtiendoCantidades))
        return;
    const TPurchaseNoteGuardScope converting(*this, TPurchaseNoteGuard::ConvirtiendoCantidades);
    TdcAlbaranesComprasLin &lin = *Lin;
    lin.Cantidad->setAsCurrency(lin.CantidadFromUnidades());
    lin.CantAFacturar->setValue(lin.Cantidad->Value());
    lin.Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.Unidades), floatOf(lin.Envases), floatOf(lin.CantPorEnvase)));
    setIntrastatQuantities();
}

// Starts from the number of packages or their content and derives the units from them.
void TpcEdicionAlbaranesCompras::packagesChanged()
{
    if (Guarded(TPurchaseNoteGuard::ConvirtiendoCantidades))
        return;
    const TPurchaseNoteGuardScope converting(*this, TPurchaseNoteGuard::ConvirtiendoCantidades);
    TdcAlbaranesComprasLin &lin = *Lin;
    lin.Unidades->setAsCurrency(
        CalcUnidadesFromEnvases(ValueOf(lin.Unidades), floatOf(lin.Envases), floatOf(lin.CantPorEnvase)));
    // Cantidad takes the units one to one, without the factor of the unit of measure.
    lin.Cantidad->setValue(lin.Unidades->Value());
    lin.CantAFacturar->setValue(lin.Cantidad->Value());
}

// Cantidad goes in as net mass, and the units are recorded as supplementary only when they differ:
// a Cantidad of 2 with 24 units gives 2 and 24, while 24 with 24 gives 24 and 0.
void TpcEdicionAlbaranesCompras::setIntrastatQuantities()
{
    const Currency cantidad = ValueOf(Lin->Cantidad);
    const Currency unidades = ValueOf(Lin->Unidades);
    Lin->IntrastatMasaNeta->setAsCurrency(cantidad);
    Lin->IntrastatUnidadSuplementaria->setAsCurrency(unidades != cantidad ? unidades : Currency());
}

// ---- quality analysis

void TpcEdicionAlbaranesCompras::qualityHumidity()
{
    const double excess = floatOf(Lin->CALTotalHumedImpur) - floatOf(Lin->ToleranciaHumedImpur);
    Lin->PorcDtoHumedImpur->setAsFloat(excess > 0 ? std::round(excess * 10000.0) / 10000.0 : 0.0);
}

// The same rule as for humidity, applied to acidity against its own tolerance.
void TpcEdicionAlbaranesCompras::qualityAcidity()
{
    const double excess = floatOf(Lin->Acidez) - floatOf(Lin->ToleranciaAcidez);
    Lin->PorcDtoAcidez->setAsFloat(excess > 0 ? std::round(excess * 10000.0) / 10000.0 : 0.0);
}

// Both discounts are taken from the full quantity, not one after the other: 1000 less 25 and less
// 5 leaves 970. Storing the result recalculates the line.
void TpcEdicionAlbaranesCompras::qualityToInvoice()
{
    const double discounted = floatOf(Lin->CantDtoPorHumedImpur) + floatOf(Lin->CantDtoPorAcidez);
    Lin->CantAFacturar->setAsCurrency(ValueOf(Lin->Cantidad) - Currency::fromDouble(discounted));
}

// ---- life cycle

void TpcEdicionAlbaranesCompras::lineDefaults()
{
    // Under a regime without VAT the type stays unset; otherwise storing the default also fills in
    // the rates through the field's handler.
    if (!regimeWithoutVAT(Cab->RegimenIVA))
        Lin->TipoIVA->setAsString(m_env.Settings.TipoIVA);
    Lin->GrupoContable->setAsString(m_env.Settings.GrupoContableProd);
    Lin->Almacen->setValue(Cab->Almacen->Value());
    // After the warehouse, because a project with its own warehouse replaces the one taken from
    // the header.
    Lin->Proyecto->setValue(Cab->Proyecto->Value());
    setSupplierDiscount();
}

void TpcEdicionAlbaranesCompras::installLineEvents()
{
    dataset::DataSet *ds = Lin->DataSet();
    // Then the document re-posts the header before every line insert, edit
    // and delete (TPurchaseNoteDocument): its rules govern the lines (an
    // invoiced note refuses them, a new note is numbered, its stamps move).
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &lines) { ClearSortAndGoLast(&lines); });
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        // Cleared before the linked product is offered, since that offer may store a product, and
        // the new line must treat it as a change.
        ProductoAnterior.clear();
        Stock->ClearPrevious();
        offerLinkedProduct();
    });
    // Selects the line's product and takes it as the previous one, so that editing an existing
    // line does not look like a change of product and leaves its copied data alone.
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        if (!LineHasNoProduct())
            SelectProductAndStock(Lin->Producto->AsString(), Lin->Almacen->AsString());
        ProductoAnterior = Lin->Producto->AsString();
        Stock->ClearPrevious();
    });
    // Only a stored line hands over its linked product, for the next insert to offer. Posting an
    // edited line hands over an empty code, which withdraws an offer still waiting. Lines
    // rewritten from the header skip all of this, including the tariff update.
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) {
        if (Guarded(TPurchaseNoteGuard::ReaplicandoLineas))
            return;
        ProductoEnlazado = m_linkedProduct;
        UnidadesEnlazado = m_linkedUnits;
        if (!LineHasNoProduct())
            updateFromLine();
    });
    // The product is remembered here because after the delete the cursor no longer stands on that
    // line.
    ds->setEvent(
        DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { ProductoAnterior = Lin->Producto->AsString(); });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        const QString product = ProductoAnterior;
        if (product.trimmed().isEmpty() || !Productos()->SelectByPKInCompany(m_env.Company, product))
            return;
        // Sales prices based on the last cost may change when a purchase line goes, so they are
        // worked out again.
        if (Productos()->PriceBase() == kLastCostBase) {
            Productos()->RecalculateSalesTariff(true, true);
            Productos()->RecalculateSpecialTariffs(true);
        }
    });
}

// Answers the line's refusals instead of raising them, and prepares what the AfterPost handler
// needs. It also changes the line in one case, the supplier discount of a line with neither
// quantity nor price. While header values are being copied to the lines it stops after that, so
// those posts are not checked.
TfwRuleNotes TpcEdicionAlbaranesCompras::lineNotes()
{
    TdcAlbaranesComprasLin &lin = *Lin;
    const bool withProduct = !LineHasNoProduct();
    const bool inserting = lin.State() == DataSetState::Insert;
    const QString product = lin.Producto->AsString();
    bool known = false;
    // Taken before the post, as updateFromLine needs the cost that was valid then. It stays zero
    // for a line without product or with an unknown one.
    m_ultimoCoste = Currency();
    if (withProduct) {
        known = Productos()->SelectByPKInCompany(m_env.Company, product);
        if (known)
            m_ultimoCoste = ValueOf(Productos()->UltimoCoste);
    }
    // A line with no quantity and no price, such as a plain text line, carries no supplier
    // discount.
    if (ValueOf(lin.DtoProveedor) != Currency() && ValueOf(lin.Cantidad) == Currency()
        && ValueOf(lin.PrecioCompra) == Currency())
        lin.DtoProveedor->setAsCurrency(Currency());
    TfwRuleNotes notes;
    if (Guarded(TPurchaseNoteGuard::ReaplicandoLineas))
        return notes;
    // Reset before the checks, so a refused or edited line leaves no link from an earlier one.
    m_linkedProduct.clear();
    m_linkedUnits = Currency();

    // The first refusal alone, in the order the fields are checked.
    const auto refuse = [&notes](const dataset::Field *field, const QString &text, const dataset::Field *second) {
        notes.Refuse(FieldErrorText(field, text, second));
        return notes;
    };
    const QString required = QStringLiteral("No puede quedarse sin rellenar.");
    // The VAT type and accounting group are demanded only of lines with a price, so a text line
    // can leave them blank. The VAT type is also waived when the regime carries none.
    const bool priced = ValueOf(lin.PrecioCompra) != Currency();
    if (priced && !regimeWithoutVAT(Cab->RegimenIVA) && blankText(lin.TipoIVA))
        return refuse(lin.TipoIVA, required, lin.Producto);
    if (priced && blankText(lin.GrupoContable))
        return refuse(lin.GrupoContable, required, lin.Producto);
    if (lin.LineKind() == 0 && blankText(lin.Almacen))
        return refuse(lin.Almacen, required, lin.Producto);
    // A traced product with a quantity needs both its serial number and its expiry date.
    if (known && ValueOf(lin.Cantidad) != Currency() && !Productos()->Trazabilidad->IsNull()
        && Productos()->Trazabilidad->AsInteger() == 1) {
        if (blankText(lin.NumeroSerie))
            return refuse(lin.NumeroSerie, required, lin.Producto);
        if (blankDate(lin.FechaCaducidad))
            return refuse(lin.FechaCaducidad, required, lin.Producto);
    }
    // A variant product needs at least one attribute, and the combination given must exist. The
    // first test gives the clearer message when nothing has been filled in.
    const int dims = lin.DimVariantes->IsNull() ? 0 : lin.DimVariantes->AsInteger();
    if (lin.LineKind() == 0 && dims > 0) {
        const QString a1 = lin.Atributo1->AsString(), a2 = lin.Atributo2->AsString(), a3 = lin.Atributo3->AsString();
        if (QString(a1 + a2 + a3).trimmed().isEmpty())
            return refuse(lin.Producto,
                FormatText(QStringLiteral("%s es un producto con variantes. Debe rellenar algún atributo o haga clic "
                                          "en el botón del campo cantidad "),
                    QVariantList {product}),
                lin.Linea);
        if (!ExisteVariante()->Exists(product, a1, a2, a3, dims))
            return refuse(lin.Producto,
                FormatText(QStringLiteral("%s no existe con la variante: %s. Asegurese que ha rellenado todos los "
                                          "atributos de este producto"),
                    QVariantList {product, QString(a1 + u' ' + a2 + u' ' + a3).trimmed()}),
                lin.Linea);
    }
    if (withProduct && ValueOf(lin.Unidades) != Currency()) {
        // Goods received enter the warehouse: the check sees them as negative units.
        const TStockMovement entry {.Producto = product,
            .Almacen = lin.Almacen->AsString(),
            .Lote = lin.NumeroSerie->AsString(),
            .Atributo1 = lin.Atributo1->AsString(),
            .Atributo2 = lin.Atributo2->AsString(),
            .Atributo3 = lin.Atributo3->AsString(),
            .FechaCaducidad = lin.FechaCaducidad->AsDateTime().date(),
            .Unidades = Currency() - ValueOf(lin.Unidades),
            .DimVariantes = dims};
        // Ten units received go in as minus ten. Notes that do not refuse stay in the answer, and
        // the line goes on to the next step.
        notes.Append(StockMovementNotes(*Stock, entry, std::nullopt, Cab->Fecha->AsDateTime().date()));
        if (notes.Refused())
            return notes;
    }
    // Offered on the next line once this one is stored.
    if (inserting && known) {
        m_linkedProduct = Productos()->EnlazarCon->AsString().trimmed();
        m_linkedUnits = ValueOf(lin.Unidades);
    }
    return notes;
}

// Hands the stored line's prices and discounts, with the supplier and date from the header, to the
// shared purchase rules, which may ask through Ask.
void TpcEdicionAlbaranesCompras::updateFromLine()
{
    TdcAlbaranesComprasLin &lin = *Lin;
    TPurchaseLinePrice line;
    line.Producto = lin.Producto->AsString();
    line.Atributo1 = lin.Atributo1->AsString();
    line.Atributo2 = lin.Atributo2->AsString();
    line.Atributo3 = lin.Atributo3->AsString();
    line.Proveedor = Cab->ComProveedor->AsInteger();
    line.Cantidad = ValueOf(lin.Cantidad);
    line.CantPorUnidadMedida = ValueOf(lin.CantPorUnidadMedida);
    line.Fecha = Cab->Fecha->AsDateTime().date();
    line.PrecioCompra = ValueOf(lin.PrecioCompra);
    line.DtoLinea1 = ValueOf(lin.DtoLinea1);
    line.DtoLinea2 = ValueOf(lin.DtoLinea2);
    line.DtoCantidad = ValueOf(lin.DtoCantidad);
    line.DtoProveedor = ValueOf(lin.DtoProveedor);
    line.IPV = ValueOf(lin.IPV);
    line.PrecioNetoDL = ValueOf(lin.PrecioNetoDL);
    // The cost lineNotes read before the post, not the product's present one.
    line.UltimoCoste = m_ultimoCoste;
    line.Referencia = lin.Referencia->AsString();
    line.UnidadMedida = lin.UnidadMedida->AsString();
    Comun->UpdateFromPurchaseLine(line, Ask);
}

// Runs on each new line and, if accepted, fills it with the product linked to the previous one,
// posts it and opens another.
void TpcEdicionAlbaranesCompras::offerLinkedProduct()
{
    const QString linked = ProductoEnlazado;
    if (linked.isEmpty())
        return;
    const Currency units = UnidadesEnlazado;
    // Cleared before anything is stored, since the Append below enters this method again and would
    // repeat the offer. If the linked product has a link of its own, the Post sets a new offer,
    // which that nested call then makes.
    ProductoEnlazado.clear();
    const int answer = AskAddAssociatedProduct(linked);
    // Answer 0 takes as many units as the previous line, 1 takes a single one, and any other
    // leaves the new line empty. After a line of 5 units, the linked product gets 5 or 1.
    if (answer != 0 && answer != 1)
        return;
    Lin->Producto->setAsString(linked);
    Lin->Cantidad->setAsCurrency(answer == 0 ? units : Currency::fromInt(1));
    Lin->Post();
    Lin->Append();
}

void TpcEdicionAlbaranesCompras::InsertLine()
{
    // There must be a current line to insert at, so an empty note does nothing.
    if (!Lin->Active() || Lin->IsEmpty())
        return;
    const int number = InsertLineNumber(Lin->Linea, true);
    if (number < 0)
        return;
    // The lines are read again before the search, so that it sees their stored numbers.
    Refresh();
    dataset::DataSet *ds = Lin->DataSet();
    ds->DisableControls();
    // Stops at the first line numbered at or above the new number, which relies on the lines being
    // in ascending order of Linea. If there is none, the cursor stays at the end.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (Lin->Linea->AsInteger() >= number)
            break;
    }
    ds->EnableControls();
}

// ---- commands

void TpcEdicionAlbaranesCompras::AssignLotNumber()
{
    if (!blankText(Lin->NumeroSerie) && !AskYes(Ask, QStringLiteral("¿Desea sustituir el número actual?"), 2))
        return;
    TfwHourglass hourglass;
    // After the question, so a refusal leaves the line untouched, and before the counter is
    // called, so that an invoiced note, whose lines refuse editing, takes no lot number.
    editLines(*Lin);
    QString number;
    Contadores()->NextNumber(ccLoteCompras, Cab->Serie->AsInteger(), Cab->Fecha->AsDateTime().date(), false, QString(),
        m_env.Company, number);
    Lin->NumeroSerie->setAsString(number);
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::NumeroSerieMenu()
{
    return {
        {.Caption = QStringLiteral("Asignar Automático"), .Default = true, .Action = [this] { AssignLotNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {ccLoteCompras, Cab->Serie->Value()});
                }},
    };
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::ProductoMenu()
{
    // Read when an entry is chosen, not when the menu is built, so the entry opens on the line's
    // product at that moment.
    const auto product = [this] { return Lin->Producto->Value(); };
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action =
                [this, product] {
                    OpenModuleWindow(QStringLiteral("TkvPR002"), LineHasNoProduct() ? QVariant() : product());
                }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [this, product] {
                    OpenModuleWindow(QStringLiteral("TkvPR011"),
                        QVariantList {product(), Lin->Almacen->Value(), Lin->NumeroSerie->Value()});
                }},
        {.Caption = QStringLiteral("Extracto"),
            .Shortcut = QStringLiteral("F3"),
            .Action =
                [this, product] {
                    OpenModuleWindow(QStringLiteral("TkvPR030"),
                        QVariantList {
                            product(), Lin->Almacen->Value(), Lin->NumeroSerie->Value(), Lin->FechaCaducidad->Value()},
                        true);
                }},
        {.Caption = QStringLiteral("-")},
        {.Caption = QStringLiteral("Stocks"),
            .Action = [product] { OpenModuleWindow(QStringLiteral("TkvPR032"), product(), true); }},
        {.Caption = QStringLiteral("Tarifas Proveedores"),
            .Action = [product] { OpenModuleWindow(QStringLiteral("TkvPR019"), product()); }},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [product] { OpenModuleWindow(QStringLiteral("TkvPR002H"), product()); }},
    };
}

void TpcEdicionAlbaranesCompras::installLineCommands()
{
    TdcAlbaranesComprasLin &lin = *Lin;
    FieldAnnexOf(lin.NumeroSerie)->OnButtonClick
        = [this](TfwFieldAnnex &) { OpenModuleWindow(QStringLiteral("TkvPR002F"), Lin->Producto->Value()); };
    FieldAnnexOf(lin.FechaCaducidad)->OnButtonClick
        = [this](TfwFieldAnnex &) { OpenModuleWindow(QStringLiteral("TkvPR002F"), Lin->Producto->Value()); };
    FieldAnnexOf(lin.Cantidad)->OnButtonClick = [this](TfwFieldAnnex &) { SelectVariants(); };
    FieldAnnexOf(lin.Unidades)->OnButtonClick = [this](TfwFieldAnnex &) { SelectVariants(); };
    FieldAnnexOf(lin.PrecioCompra)->OnButtonClick = [this](TfwFieldAnnex &) { ChoosePriceFromHistory(); };
    FieldAnnexOf(lin.Descripcion)->OnButtonClick
        = [this](TfwFieldAnnex &) { ShowFieldTextForm(Lin->DataSet(), QStringLiteral("Descripcion"), true); };
    // The guard lets the line details of an invoiced note be changed, and covers just the window.
    // It is lowered before the card saves its pending edits.
    FieldAnnexOf(lin.CALDetalle)->OnButtonClick = [this](TfwFieldAnnex &) {
        {
            const TPurchaseNoteGuardScope command(*this, TPurchaseNoteGuard::EjecutandoComando);
            OpenModuleWindow(QStringLiteral("TkvPV302D"), Lin->Linea->Value(), true);
        }
        if (Card)
            Card->SavePendingEdits();
    };
    // The related document opens only if the line has its number; the same holds for the two
    // buttons below.
    FieldAnnexOf(lin.PedidoVentaNumero)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!blankText(Lin->PedidoVentaNumero))
            OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {2, Lin->PedidoVentaNumero->Value()});
    };
    FieldAnnexOf(lin.NumeroOP)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!blankText(Lin->NumeroOP))
            OpenModuleWindow(QStringLiteral("TkvPR550"), QVariantList {Lin->NumeroOP->Value(), Lin->Producto->Value()});
    };
    FieldAnnexOf(lin.NumeroOT)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!blankText(Lin->NumeroOT))
            OpenModuleWindow(QStringLiteral("TkvOT002"), QVariantList {2, Lin->NumeroOT->Value()});
    };
}

void TpcEdicionAlbaranesCompras::SearchProduct()
{
    SelectPurchaseLineProducts(lineWindowFields(*Lin), PurchaseLineGridOf(Card));
}

void TpcEdicionAlbaranesCompras::SelectVariants()
{
    ChoosePurchaseLineVariants(lineWindowFields(*Lin), PurchaseLineGridOf(Card), Ask);
}

void TpcEdicionAlbaranesCompras::ChooseCarrierRate()
{
    const QVariant rate = OpenModuleWindow(
        QStringLiteral("TkvGN002S"), QVariantList {Cab->Transportista->Value(), Cab->ComCPostal->Value()}, true);
    // A window closed without a choice returns no value, and the line is then not even put into
    // edit.
    if (!rate.isValid() || rate.isNull())
        return;
    editLines(*Lin);
    // Storing the price per unit recalculates the line, which derives the freight cost from it.
    Lin->PrecioPortes->setAsFloat(rate.toDouble());
}

void TpcEdicionAlbaranesCompras::ChoosePriceFromHistory()
{
    ChoosePurchaseLinePriceFromHistory(lineWindowFields(*Lin), Cab->ComProveedor->AsInteger());
}

} // namespace talvo::purchases
