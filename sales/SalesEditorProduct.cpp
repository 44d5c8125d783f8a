/*
 * Keeps a line's product, price, taxes, discounts, cost and margin consistent as fields change.
 * Field handlers installed by installLineProductRules validate a value, then write dependent
 * fields, whose own handlers fire in turn. The TSalesGuard flags stop those chains from looping or
 * recalculating half-filled lines, so a method that writes fields holds the matching guard. A
 * product change is read during validation, applied by ProductChanged and ends in RecalculateLine.
 * A typed margin takes the opposite path, with ApplyMargin deriving the price or a discount from
 * the cost.
 */
#include "sales/SalesEditor.h"

#include "sales/SalesDocumentComponents.h"

#include <QVariantList>
#include <utility>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "stock/dmMovimientos.h"

// The line rules that follow a line's product: the product's data, VAT,
// price and discounts, cost, commission, a typed margin and the customer's
// own references.
namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

// Raises when the product does not exist, whereas the result of the stock read is ignored, so a
// product without a row in that warehouse is not reported here. It moves the shared Productos and
// ProductosStocks components, and callers holding earlier data from them must read it again.
void TpcSalesEditor::LoadProduct(const QString &code, const QString &warehouse)
{
    TfwHourglass hourglass;
    selectOrRaise(*Productos(), m_env.Company, code);
    ProductosStocks->SelectByPK(QVariantList {code, warehouse});
}

void TpcSalesEditor::ValidateProductChoice(const QString &code)
{
    if (Guarded(TSalesGuard::AplicandoProducto) || Guarded(TSalesGuard::ValidandoProducto) || code.trimmed().isEmpty())
        return;
    const TSalesGuardScope validating(*this, TSalesGuard::ValidandoProducto);
    // Cleared before the read, so a product that fails to load leaves no key behind for
    // ProductChanged to trust.
    m_validatedProduct.clear();
    LoadProduct(code, Lin->Almacen->AsString());
    m_validatedProduct = {code, Lin->Almacen->AsString()};
    Productos()->CheckUseInDocument();
    QString unit;
    // A different product is checked with its own sale unit, or its base unit when that is blank;
    // the same product is checked with the unit on the line.
    if (code != ProductoAnterior) {
        unit = Productos()->UnidadMedidaVenta->AsString();
        if (unit.trimmed().isEmpty())
            unit = Productos()->UnidadMedidaBase->AsString();
    } else {
        unit = Lin->UnidadMedida->AsString();
    }
    // The base unit needs no row in the table of units, while another unit must have one for this
    // product or the choice is rejected.
    if (!unit.trimmed().isEmpty() && unit != Productos()->UnidadMedidaBase->AsString())
        selectOrRaise(*ProductosUnidadesMed(), m_env.Company, QVariantList {code, unit});
}

// Also runs when a variant attribute changes, with the product unchanged. In that case the texts,
// VAT type and cost stay, and only the unit data, price, weights and amounts are worked out again.
void TpcSalesEditor::ProductChanged()
{
    if (Guarded(TSalesGuard::AplicandoProducto))
        return;
    if (!LineHasProduct(*Lin)) {
        // Only the cost goes; the amounts stay as they are.
        const TSalesGuardScope applying(*this, TSalesGuard::AplicandoProducto);
        // Under the guard, the cost field's own handler does not recalculate the amounts.
        Lin->PrecioCosteDL->setAsCurrency(Currency());
        return;
    }
    // The customer discount and the commission follow the line whatever
    // became of the product.
    const auto finish = [this] {
        CopyCustomerDiscount();
        CalcCommission();
    };
    try {
        const TSalesGuardScope applying(*this, TSalesGuard::AplicandoProducto);
        const QString code = Lin->Producto->AsString();
        const QStringList key {code, Lin->Almacen->AsString()};
        // The product field's validation has just read this very product
        // and its stock row, unless something came in between.
        const bool loaded = m_changingProduct && std::exchange(m_validatedProduct, {}) == key && Productos()->Active()
            && !Productos()->IsEmpty() && Productos()->Codigo->AsString() == code;
        if (!loaded)
            LoadProduct(code, key.at(1));
        TdcProductos &product = *Productos();
        if (code != ProductoAnterior) {
            // Every kind of line takes the same product data and VAT type.
            FillDeliveryNoteLineFromProduct(*Lin, product);
            SetLineTipoIVA(*Cab, *Lin, product);
            LoadLineCost();
        }
        const QString unit = Lin->UnidadMedida->AsString();
        // Without a unit, or with one that has no row for this product, the quantity per unit
        // becomes 0 and the pack size comes from the product itself.
        if (!unit.trimmed().isEmpty()
            && selectQuietly(*ProductosUnidadesMed(), m_env.Company, QVariantList {code, unit})) {
            Lin->CantPorEnvase->setAsFloat(ProductosUnidadesMed()->CantPorEnvase->AsFloat());
            Lin->CantPorUnidadMedida->setValue(ProductosUnidadesMed()->Cantidad->Value());
        } else {
            Lin->CantPorUnidadMedida->setAsCurrency(Currency());
            Lin->CantPorEnvase->setValue(product.CantPorEnvase->Value());
        }
        if (Cab->AplicarIPV->AsInteger() == 1)
            Lin->IPV->setValue(product.IPV->Value());
        ApplyPriceAndDiscounts();
        Lin->PesoBruto->setValue(product.PesoBruto->Value());
        Lin->PesoNeto->setValue(product.PesoNeto->Value());
        Lin->Volumen->setValue(product.Volumen->Value());
        if (Lin->FacturacionPor->AsInteger() > 0)
            ApplyDimensions(nullptr);
    } catch (...) {
        finish();
        throw;
    }
    // The guard ended with the try block, so the discount and commission are worked out on the
    // finished price, and the single recalculation comes last. After a failure finish still runs,
    // but the amounts are not recalculated.
    finish();
    RecalculateLine();
}

void TpcSalesEditor::ApplyPriceAndDiscounts()
{
    TkvPrecioYDtos result;
    BuscarPrecioYDtos()->Execute(PriceRequestOf(*Cab, *Lin), result);
    // A promotion's quantities go in without running the quantity rules.
    const TSalesGuardScope units(*this, TSalesGuard::CambiandoUnidades);
    const TSalesGuardScope quantity(*this, TSalesGuard::CambiandoCantidad);
    ApplyPriceResult(*Cab, *Lin, result);
}

void TpcSalesEditor::LoadLineCost()
{
    // The sales:: prefix is required: inside the class the member of the same name hides the free
    // function. The same holds for CalcCommission and CopyCustomerDiscount.
    sales::LoadLineCost(*Lin, *Stock);
}

void TpcSalesEditor::CalcCommission()
{
    sales::CalcCommission(*Cab, *Lin, *BuscarComision(), m_env.Settings.Lookup.CalculoComisiones);
}

void TpcSalesEditor::CopyCustomerDiscount()
{
    // Without this guard the handler of DtoCliente would recalculate the line on the copy; callers
    // recalculate when they need it.
    const TSalesGuardScope copying(*this, TSalesGuard::CopiandoDtoCliente);
    sales::CopyCustomerDiscount(*Cab, *Lin);
}

void TpcSalesEditor::RecalculateLine()
{
    // ApplyMargin calculates the amounts itself once the price and discounts are settled, so the
    // requests its own writes cause are dropped here.
    if (Guarded(TSalesGuard::AplicandoMargen))
        return;
    // Marks a margin written during the calculation as a result, not as typed, which keeps the
    // Margen handlers from turning it back into a price.
    const TSalesGuardScope calculating(*this, TSalesGuard::CalculandoImportes);
    Lin->CalculateAmounts(*Cab);
}

// Turns a typed margin into a price. The price only ever goes up: when the current one is already
// higher, the difference is expressed as a discount, and the other line discounts are cleared
// first so they do not take off more.
void TpcSalesEditor::ApplyMargin()
{
    if (Guarded(TSalesGuard::CalculandoImportes) || Guarded(TSalesGuard::AplicandoMargen))
        return;
    const TSalesGuardScope applying(*this, TSalesGuard::AplicandoMargen);
    int rounding = m_env.Settings.Decimales;
    if (LineHasProduct(*Lin)) {
        LoadProduct(Lin->Producto->AsString(), Lin->Almacen->AsString());
        // A product brings its own rounding; a line without one uses the decimals of the settings.
        rounding = Productos()->TVRedondeo->AsInteger();
    }
    Currency price = PriceFromCost(m_env.Settings.TipoCalculoMArgen, RoundingModeOf(rounding),
        ValueOf(Lin->PrecioCosteDL), ValueOf(Lin->Margen), ValueOf(Lin->IVA));
    // The cost is in the company's currency, the price in the document's.
    const double rate = Cab->Cotizacion->AsFloat();
    // With a rate of 1.25, a price of 125 in the company's currency becomes 100 in the document's.
    // A rate of 0 leaves the price unconverted, which also avoids dividing by zero.
    if (rate != 0)
        price = Currency::fromDouble(price.toDouble() / rate).roundHalfAwayFromZero(4);
    for (dataset::Field *discount : {Lin->DtoLinea1, Lin->DtoLinea2, Lin->DtoLinea3, Lin->DtoCantidad, Lin->DtoCliente})
        discount->setAsCurrency(Currency());
    const Currency current = ValueOf(Lin->PrecioVenta);
    if (current < price) {
        Lin->SetPrecioVenta(*Cab, price);
    } else if (current != Currency()) {
        // The price stays; what the margin takes off becomes a discount.
        const double discount = (current.toDouble() - price.toDouble()) * 100 / current.toDouble();
        Lin->DtoLinea1->setAsCurrency(Currency::fromDouble(discount).roundHalfAwayFromZero(2));
    }
    // Called directly, since RecalculateLine returns at once while the AplicandoMargen guard is
    // held.
    Lin->CalculateAmounts(*Cab);
}

void TpcSalesEditor::SaveCustomerReference(int customer, const QString &product, const QString &reference)
{
    BuscarPrecioYDtos()->SaveCustomerReference(customer, product, reference);
}

// ---- field rules

void TpcSalesEditor::installLineProductRules()
{
    TdcSalesLine &lin = *Lin;

    lin.Producto->OnValidate = [this](dataset::Field &field) {
        m_validatedProduct.clear();
        validateProductField(field);
    };
    lin.Producto->OnChange = [this](dataset::Field &field) {
        TfwHourglass hourglass;
        // Tells ProductChanged that a validation has just taken place. Both this flag and the
        // remembered key are reset on success and on failure, so that a later attribute change
        // does not rely on them.
        m_changingProduct = true;
        try {
            ProductChanged();
        } catch (...) {
            m_changingProduct = false;
            m_validatedProduct.clear();
            throw;
        }
        m_changingProduct = false;
        m_validatedProduct.clear();
        // Updated last, because ProductChanged needs the old code to see the change. After an
        // exception it keeps the old code, so a new attempt still counts as a change.
        ProductoAnterior = field.AsString();
    };
    for (dataset::Field *attribute : {lin.Atributo1, lin.Atributo2, lin.Atributo3}) {
        attribute->OnChange = [this](dataset::Field &) {
            // A variant may have a price of its own.
            if (!Guarded(TSalesGuard::AplicandoProducto) && Lin->DimVariantes->AsInteger() > 0)
                ProductChanged();
        };
    }
    lin.Almacen->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::AplicandoALineas) || !LineHasProduct(*Lin))
            return;
        LoadProduct(Lin->Producto->AsString(), field.AsString());
        LoadLineCost();
    };
    // Passing ProductoAnterior makes the code count as unchanged, so the check falls on the line's
    // unit and not on the product's default one.
    lin.UnidadMedida->OnValidate = [this](dataset::Field &) { ValidateProductChoice(ProductoAnterior); };

    lin.TipoIVA->OnValidate = [this](dataset::Field &field) {
        // A blank type is accepted here; linePostingChecks raises on it later if the line has a
        // price and the regime carries VAT.
        if (!blankText(&field))
            m_vatTypes.Of(field.AsString(), m_env.Company);
    };
    lin.TipoIVA->OnChange = [this](dataset::Field &) { SetLineVATRates(*Cab, *Lin, m_vatTypes); };

    lin.PrecioVenta->OnChange = [this](dataset::Field &) {
        if (Guarded(TSalesGuard::RecalculandoPrecio) || Guarded(TSalesGuard::AplicandoProducto))
            return;
        // The two prices write each other, and this shared guard stops the second handler from
        // writing back a rounded value over the one just entered.
        const TSalesGuardScope recalculating(*this, TSalesGuard::RecalculandoPrecio);
        Lin->PrecioVentaConIVA->setAsCurrency(
            CalcPriceWithTaxes(ValueOf(Lin->PrecioVenta), ValueOf(Lin->IVA), ValueOf(Lin->RE), ValueOf(Lin->IPV)));
        if (Lin->FacturacionPor->AsInteger() > 0)
            ApplyDimensions(nullptr);
        RecalculateLine();
    };
    lin.PrecioVentaConIVA->OnChange = [this](dataset::Field &) {
        if (Guarded(TSalesGuard::RecalculandoPrecio) || Guarded(TSalesGuard::AplicandoProducto))
            return;
        const TSalesGuardScope recalculating(*this, TSalesGuard::RecalculandoPrecio);
        Lin->PrecioVenta->setAsCurrency(CalcPriceWithoutTaxes(
            ValueOf(Lin->PrecioVentaConIVA), ValueOf(Lin->IVA), ValueOf(Lin->RE), ValueOf(Lin->IPV)));
        RecalculateLine();
    };
    lin.IVA->OnChange = [this](dataset::Field &) { onTaxChange(); };
    lin.RE->OnChange = [this](dataset::Field &) { onTaxChange(); };
    lin.IPV->OnChange = [this](dataset::Field &) {
        Lin->CalculateSurcharge(*Cab);
        onTaxChange();
    };
    lin.ImporteRecargo->OnChange = [this](dataset::Field &) { RecalculateLine(); };
    for (dataset::Field *discount : {lin.DtoLinea1, lin.DtoLinea2, lin.DtoLinea3, lin.DtoCantidad, lin.DtoCliente}) {
        discount->OnChange = [this](dataset::Field &) {
            // Discounts copied from the customer, or cancelled by a rule, are not typed changes
            // and must not start a recalculation of their own.
            if (Guarded(TSalesGuard::AnulandoDtoCantidad) || Guarded(TSalesGuard::CopiandoDtoCliente))
                return;
            if (Lin->FacturacionPor->AsInteger() > 0)
                ApplyDimensions(nullptr);
            RecalculateLine();
        };
    }

    lin.PrecioCosteDL->OnChange = [this](dataset::Field &) {
        if (!Guarded(TSalesGuard::AplicandoProducto))
            RecalculateLine();
    };
    lin.PrecioCosteManualDL->OnValidate = [this](dataset::Field &field) {
        // Zero is accepted on any line so that the field can be cleared; another value needs line
        // kind 2.
        if (field.AsCurrency() != Currency() && Lin->LineKind() != 2)
            RaiseFieldError(&field,
                QStringLiteral("Solo es posible rellenar este campo en lineas manuales (lineas sin codigo)"),
                Lin->Producto);
    };
    lin.PrecioCosteManualDL->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::AplicandoProducto))
            return;
        // The typed cost is carried to PrecioCosteDL, the field ApplyMargin reads.
        Lin->PrecioCosteDL->setValue(field.Value());
        RecalculateLine();
    };

    lin.Margen->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::CalculandoImportes))
            return;
        // A margin on the sale price divides the cost by 1 - margin / 100: a cost of 50 at 50 %
        // gives 100, and at 100 % the divisor would be zero. Without a cost there is nothing to
        // divide, so the limit is not applied.
        if (m_env.Settings.TipoCalculoMArgen == ckOnSale && ValueOf(Lin->PrecioCosteDL) != Currency()
            && field.AsFloat() > 99.99999)
            RaiseStop(field.DisplayLabel() + QStringLiteral(": El margen sobre venta no puede ser superior al ")
                + QString::number(100) + QStringLiteral(" %"));
    };
    lin.Margen->OnChange = [this](dataset::Field &) { ApplyMargin(); };

    lin.CodigoClienteProducto->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::AplicandoProducto) || Guarded(TSalesGuard::AplicandoALineas) || blankText(&field))
            return;
        validateCustomerReference(field.AsString().trimmed());
    };
    lin.CodigoClienteProducto->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::AplicandoProducto) || Guarded(TSalesGuard::AplicandoALineas) || blankText(&field)
            || !LineHasProduct(*Lin))
            return;
        // Validation may already have put the product of this reference on the line, so the pair
        // saved is the one the line now shows. A line still without a product saves nothing.
        SaveCustomerReference(Cab->VenCliente->AsInteger(), Lin->Producto->AsString(), field.AsString().trimmed());
    };

    FieldAnnexOf(lin.CodPromocion)->OnButtonClick
        = [this](TfwFieldAnnex &) { OpenModuleWindow(QStringLiteral("TkvVE081"), Lin->CodPromocion->Value()); };
}

void TpcSalesEditor::validateProductField(dataset::Field &field)
{
    TfwHourglass hourglass;
    CheckProductionOrderLink(false);
    // A line being inserted is not looked up for components; on a stored line their presence
    // blocks the change, before the new product is read.
    if (Lin->State() != DataSetState::Insert && LineHasComponents())
        RaiseStop(QStringLiteral(
            "No es posible modificar el código del Producto porque la línea ya tiene desglosado los elementos. "));
    ValidateProductChoice(field.AsString());
}

void TpcSalesEditor::CheckProductionOrderLink(bool /*deleting*/)
{
}

bool TpcSalesEditor::LineHasComponents()
{
    if (!LineHasProduct(*Lin) || ComponentesNoDisponibles)
        return false;
    try {
        TdcSalesKitComponent *components = lineComponents();
        QStringList fields = headerKeyFields();
        QVariantList values;
        QStringList operators;
        fields << QStringLiteral("Linea");
        // The three lists run in parallel, one value and one equals sign for each field: the
        // header's key plus the line number, read from the line itself.
        for (const QString &name : fields) {
            values << Lin->DataSet()->FieldByName(name)->Value();
            operators << QStringLiteral("=");
        }
        components->SelectWhere(m_env.Company, fields, 0, QStringLiteral("LineaComponente"), values, operators);
        return !components->IsEmpty();
    } catch (...) {
        // Without the components the line is taken as having none.
        ComponentesNoDisponibles = true;
        return false;
    }
}

void TpcSalesEditor::onTaxChange()
{
    if (Guarded(TSalesGuard::AplicandoProducto) || Guarded(TSalesGuard::RecalculandoPrecio))
        return;
    const TSalesGuardScope recalculating(*this, TSalesGuard::RecalculandoPrecio);
    // The price the document is entered in stays fixed and the other one is derived from it, so a
    // change of VAT type does not alter the figure the user agreed on.
    if (Cab->PricesIncludeVAT())
        Lin->CalcPrecioSinIVA();
    else
        Lin->UpdatePriceWithTaxes();
    RecalculateLine();
}

void TpcSalesEditor::validateCustomerReference(const QString &reference)
{
    TkvVentasBuscarPrecioYDtos &search = *BuscarPrecioYDtos();
    const int customer = Cab->VenCliente->AsInteger();
    const QString found = search.ProductOfCustomerReference(customer, reference);
    if (!found.isEmpty()) {
        if (LineHasProduct(*Lin) && Lin->Producto->AsString() != found) {
            // Asked only when the reference belongs to a different product than the one on the
            // line; an empty line takes the product without a question. Setting the field then
            // runs the full product rules.
            if (!AskYes(m_ask, QStringLiteral("¿Confirma el cambio de Producto para esta línea?")))
                Abort();
        }
        if (Lin->Producto->AsString() != found)
            Lin->Producto->setAsString(found);
        return;
    }
    if (!LineHasProduct(*Lin))
        return;
    const QString own = search.CustomerReferenceOfProduct(customer, Lin->Producto->AsString());
    // An unknown reference is accepted when the product has none yet, or when the stored one
    // merely repeats the product code. With "A7" stored, typing an unknown "B9" stops here, so an
    // existing reference is not overwritten from the line.
    if (!own.isEmpty() && own != Lin->Producto->AsString())
        RaiseStop(QStringLiteral("Este producto tiene asignada la referencia de cliente: ") + own);
}

} // namespace talvo::sales
