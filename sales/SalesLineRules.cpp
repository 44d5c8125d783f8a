/*
 * Applies the rules that fill the fields of one sales line from its header, its product and the
 * price, stock and commission lookups. The functions keep no state: they read the header and write
 * into the line. Order matters between them, because the rates come from the line's VAT type, and
 * the price request in turn reads the line's IVA, unit of measure and quantity. So the VAT type is
 * settled first, then the rates, then the price. Cost and commission need the product, and cost
 * also the warehouse, lot and expiry.
 */
#include "sales/SalesLineRules.h"

#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesFillers.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvVentasBuscar.h"
#include "stock/kvStock.h"

namespace talvo::sales {

namespace {

int regimeOf(const TdcSalesHeader &cab)
{
    // A header with no regime counts as 0, so its lines take the default branch of the switch
    // below.
    return cab.RegimenIVA->IsNull() ? 0 : cab.RegimenIVA->AsInteger();
}

} // namespace

bool LineHasProduct(const TdcSalesLine &lin)
{
    return !lin.Producto->AsString().trimmed().isEmpty();
}

void SetLineVATTypeByRegime(
    const TdcSalesHeader &cab, TdcSalesLine &lin, const TdcProductos *productos, const QString &defaultTipoIVA)
{
    // A line with a product but a null productos falls through to the regime rules, as a line
    // without product does.
    if (LineHasProduct(lin) && productos) {
        SetLineTipoIVA(cab, lin, *productos);
        return;
    }
    switch (regimeOf(cab)) {
    case 2:
    case 4:
    case 5:
        lin.TipoIVA->Clear();
        break;
    default:
        // Only a blank type is filled: under regime 0 a line that already has one keeps it, and
        // one holding just spaces gets defaultTipoIVA.
        if (lin.TipoIVA->AsString().trimmed().isEmpty())
            lin.TipoIVA->setAsString(defaultTipoIVA);
        break;
    }
}

namespace {

void priceFollowsRates(const TdcSalesHeader &cab, TdcSalesLine &lin)
{
    // One of the two prices is fixed and the other recalculated. With VAT included, 121 at a 21 %
    // rate and no RE gives a price of 100; otherwise 100 gives 121.
    if (cab.PricesIncludeVAT())
        lin.CalcPrecioSinIVA();
    else
        lin.UpdatePriceWithTaxes();
}

} // namespace

void SetSalesDocumentLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TdcTiposIVA &tiposIVA)
{
    // The rates must be on the line before the price is recalculated, or the result would use the
    // old ones.
    SetLineVATRates(cab, lin, tiposIVA);
    priceFollowsRates(cab, lin);
}

void SetSalesDocumentLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TSalesVatTypes &types)
{
    SetLineVATRates(cab, lin, types);
    priceFollowsRates(cab, lin);
}

void FillSalesDocumentLineFromProduct(TdcDocumentosVentasLin &lin, TdcProductos &productos)
{
    FillDeliveryNoteLineFromProduct(lin, productos);
}

void SetSalesDocumentLineTipoIVA(
    const TdcDocumentosVentasCab &cab, TdcDocumentosVentasLin &lin, const TdcProductos &productos)
{
    SetLineTipoIVA(cab, lin, productos);
}

TkvVentasBuscarPrecioYDtos::Request PriceRequestOf(const TdcSalesHeader &cab, const TdcSalesLine &lin)
{
    TkvVentasBuscarPrecioYDtos::Request request;
    request.Cliente = cab.VenCliente->AsInteger();
    request.Producto = lin.Producto->AsString();
    request.Atributo1 = lin.Atributo1->AsString();
    request.Atributo2 = lin.Atributo2->AsString();
    request.Atributo3 = lin.Atributo3->AsString();
    request.Tarifa = cab.Tarifa->AsString();
    request.Fecha = cab.Fecha->AsDateTime().date();
    request.UnidadMedida = lin.UnidadMedida->AsString();
    request.CantPorUnidadMedida = ValueOf(lin.CantPorUnidadMedida);
    request.Moneda = cab.Moneda->AsString();
    request.IVA = ValueOf(lin.IVA);
    request.Cantidad = lin.Cantidad->AsFloat();
    request.PermiteDtoCant = cab.PermiteDtoCant->AsInteger() != 0;
    request.Proyecto = cab.Proyecto->AsString();
    request.Promociones = true;
    request.DimVariantes = lin.DimVariantes->AsInteger();
    // The promotion already on the line goes into the search, and ApplyPriceResult then replaces
    // or clears it.
    request.CodPromocion = lin.CodPromocion->AsString();
    return request;
}

void ApplyPriceAndDiscounts(const TdcSalesHeader &cab, TdcSalesLine &lin, TkvVentasBuscarPrecioYDtos &buscar)
{
    TkvPrecioYDtos result;
    buscar.Execute(PriceRequestOf(cab, lin), result);
    ApplyPriceResult(cab, lin, result);
}

void ApplyPriceResult(const TdcSalesHeader &cab, TdcSalesLine &lin, const TkvPrecioYDtos &result)
{
    // When nothing is found the line keeps its price, discounts and promotion as they were.
    if (!result.Encontrado)
        return;
    // A found price of 0 leaves the line's price alone, while the discounts below are overwritten
    // even with 0.
    if (result.Precio != Currency())
        lin.SetPrecioVenta(cab, result.Precio);
    lin.DtoLinea1->setAsCurrency(result.Dto1);
    lin.DtoLinea2->setAsCurrency(result.Dto2);
    lin.DtoLinea3->setAsCurrency(result.Dto3);
    lin.DtoCantidad->setAsCurrency(result.DtoCantidad);
    lin.CodigoClienteProducto->setAsString(result.ReferenciaCliente);
    if (result.CodPromocion.isEmpty()) {
        lin.CodPromocion->Clear();
        return;
    }
    lin.CodPromocion->setAsString(result.CodPromocion);
    lin.Unidades->setAsFloat(result.PromocionUnidades);
    lin.Cantidad->setAsFloat(result.PromocionCantidad);
    lin.DeliverAsOrdered();
    lin.CantAFacturar->setAsFloat(result.PromocionCantAFacturar);
    // Unidades already holds the promotion's figure here, so the packages are worked out from the
    // new units.
    lin.Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(lin.Unidades), lin.Envases->AsFloat(), lin.CantPorEnvase->AsFloat()));
}

void LoadLineCost(TdcSalesLine &lin, TkvStock &stock)
{
    lin.PrecioCosteManualDL->setAsCurrency(Currency());
    lin.PrecioCosteDL->setAsCurrency(stock.GetCost(lin.Producto->AsString(), lin.Almacen->AsString(),
        lin.NumeroSerie->AsString(), lin.FechaCaducidad->AsDateTime().date()));
}

void CalcCommission(
    const TdcSalesHeader &cab, TdcSalesLine &lin, TkvVentasBuscarComision &buscar, bool calculoComisiones)
{
    // Zeroed first, so the early return below leaves no earlier commission on the line.
    lin.Comision->setAsCurrency(Currency());
    const int modalidad = cab.ModalidadComision->IsNull() ? 0 : cab.ModalidadComision->AsInteger();
    if (!LineHasProduct(lin) || !calculoComisiones || modalidad == 2)
        return;
    lin.Comision->setAsCurrency(buscar.Execute(
        cab.GrupoComision->AsString(), modalidad, lin.Producto->AsString(), cab.Fecha->AsDateTime().date()));
}

void CopyCustomerDiscount(const TdcSalesHeader &cab, TdcSalesLine &lin)
{
    lin.DtoCliente->setValue(cab.DtoCliente->Value());
}

} // namespace talvo::sales
