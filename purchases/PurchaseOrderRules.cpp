// The supplier copy of a purchase quote or order header and the VAT type of
// its product lines.
#include "purchases/PurchaseOrderRules.h"

#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::purchases {

namespace {

// Keeps the target's present value when the source is null, unlike a plain setValue, which would
// clear it.
void copyUnlessNull(dataset::Field *to, const dataset::Field *from)
{
    if (!from->IsNull())
        to->setValue(from->Value());
}

} // namespace

// Fills the header from the supplier and leaves posting to the caller. Plain copies replace the
// old value even with a null; the accounting group, the free fields and the series have conditions
// of their own. ComProveedor must be set beforehand, because it is read near the end and not
// written here.
void CopySupplierToPurchaseHeader(TdcDocumentosComprasCab &cab, const TdcProveedores &p, int serieIVAExento)
{
    cab.ComNombre->setValue(p.Nombre->Value());
    cab.ComDirec1->setValue(p.DirFiscal1->Value());
    cab.ComDirec2->setValue(p.DirFiscal2->Value());
    cab.ComCPostal->setValue(p.CPostal->Value());
    cab.ComPoblacion->setValue(p.Poblacion->Value());
    cab.ComEstado->setValue(p.Estado->Value());
    cab.ComPais->setValue(p.Pais->Value());
    cab.ComResponsable->setValue(p.Responsable->Value());
    cab.ComTelefono->setValue(p.Telefono1->Value());
    cab.Comprador->setValue(p.Comprador->Value());

    cab.DtoProveedor->setValue(p.Dto->Value());
    cab.Moneda->setValue(p.Moneda->Value());
    // A group made only of spaces counts as blank and leaves the header's group alone.
    if (!p.GrupoContable->AsString().trimmed().isEmpty())
        cab.GrupoContable->setValue(p.GrupoContable->Value());

    // Regime 2 is forced when the header is in the exempt series, and LineVatTypeFromProduct then
    // clears the VAT type of its lines. A serieIVAExento of 0 turns the test off, so a header with
    // series 0 is not taken as exempt.
    if (serieIVAExento != 0 && cab.Serie->AsInteger() == serieIVAExento)
        cab.RegimenIVA->setAsInteger(2);
    else
        cab.RegimenIVA->setValue(p.RegimenIVA->Value());

    cab.TipoIRPF->setValue(p.TipoIRPF->Value());
    cab.FormaPago->setValue(p.FormaPago->Value());
    cab.CtaPago->setValue(p.CtaPago->Value());
    cab.Transportista->setValue(p.Transportista->Value());
    cab.Portes->setValue(p.Portes->Value());

    copyUnlessNull(cab.LibreClave1, p.LibreClave1);
    copyUnlessNull(cab.LibreClave2, p.LibreClave2);
    copyUnlessNull(cab.LibreTexto1, p.LibreTexto1);
    copyUnlessNull(cab.LibreTexto2, p.LibreTexto2);
    copyUnlessNull(cab.LibreFecha1, p.LibreFecha1);
    copyUnlessNull(cab.LibreEntero1, p.LibreEntero1);
    copyUnlessNull(cab.LibreNumerico1, p.LibreNumerico1);

    cab.NIF->setValue(p.NIF->Value());
    cab.TipoNIF->setValue(p.TipoNIF->Value());

    // Read back from the header, so the Com fields above must be filled first.
    cab.EnvNombre->setValue(cab.ComNombre->Value());
    cab.EnvDirec1->setValue(cab.ComDirec1->Value());
    cab.EnvDirec2->setValue(cab.ComDirec2->Value());
    cab.EnvCPostal->setValue(cab.ComCPostal->Value());
    cab.EnvPoblacion->setValue(cab.ComPoblacion->Value());
    cab.EnvEstado->setValue(cab.ComEstado->Value());
    cab.EnvPais->setValue(cab.ComPais->Value());
    cab.EnvResponsable->setValue(cab.ComResponsable->Value());

    // Applies to a header being inserted and a supplier with a series other than 0; in edit,
    // series and number stay.
    if (cab.DataSet()->State() == dataset::DataSetState::Insert && p.Serie->AsInteger() != 0) {
        // The number goes first: a numbered header refuses a new series.
        cab.Numero->Clear();
        cab.Serie->setAsInteger(p.Serie->AsInteger());
    }

    cab.IncotermsCodigo->setValue(p.IncotermsCodigo->Value());
    cab.IncotermsPoblacion->setValue(p.IncotermsPoblacion->Value());
    cab.IntrastatNaturaleza->setValue(p.IntrastatNaturaleza->Value());
    cab.IntrastatModoTransporte->setValue(p.IntrastatModoTransporte->Value());
    cab.IntrastatPuerto->setValue(p.IntrastatPuerto->Value());

    // FacturarA 0 means the header's own supplier sends the invoice, so its code is used.
    if (p.FacturarA->AsInteger() != 0)
        cab.FrarProveedor->setAsInteger(p.FacturarA->AsInteger());
    else
        cab.FrarProveedor->setValue(cab.ComProveedor->Value());
    cab.AplicarIPV->setAsInteger(p.AplicarIPV->AsInteger());
}

// Chooses the line's VAT type from the product according to the header's VAT regime; the line's
// earlier type is replaced in every case.
void LineVatTypeFromProduct(TdcDocumentosComprasLin &lin, const TdcProductos &product, int regimen)
{
    switch (regimen) {
    case 0:
    case 1:
        lin.TipoIVA->setValue(product.TipoIVA->Value());
        break;
    // Regime 3 prefers the product's special type and falls back to the normal one when the
    // special type is blank, so the line is not left without a type the product has.
    case 3:
        if (!product.TipoIVAEspecial->AsString().trimmed().isEmpty())
            lin.TipoIVA->setValue(product.TipoIVAEspecial->Value());
        else
            lin.TipoIVA->setValue(product.TipoIVA->Value());
        break;
    // Other regimes, among them the 2 set for an exempt series, carry no VAT type, so one left
    // from before is removed.
    default:
        lin.TipoIVA->Clear();
        break;
    }
}

} // namespace talvo::purchases
