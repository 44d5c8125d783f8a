/*
 * Copies a supplier's address, payment, tax, transport and Intrastat data into the header of a
 * purchase delivery note. It works on the header's current record and does not post it, so saving
 * is left to the caller. Some values are conditional, and the delivery address and invoicing
 * supplier are derived from header fields, which must hold their values by then.
 */
#include "purchases/PurchaseNoteSupplierFill.h"

#include <utility>

#include "framework/data/fwFields.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"

namespace talvo::purchases {

using dataset::DataSetState;

void FillPurchaseDeliveryNoteFromSupplier(
    TdcAlbaranesComprasCab &cab, const TdcProveedores &proveedor, int serieIVAExento)
{
    const TdcProveedores &p = proveedor;
    // These plain copies overwrite what the header had, even with a null, so a change of supplier
    // leaves none of the former one's address behind.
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
    // A blank accounting group in the supplier keeps the one already in the header.
    if (!p.GrupoContable->AsString().trimmed().isEmpty())
        cab.GrupoContable->setValue(p.GrupoContable->Value());
    // Series 0 means that no series is exempt. With serieIVAExento 5, a note in series 5 gets
    // regime 2 whatever the supplier's own regime; a note in series 3, or with a null series,
    // takes the supplier's.
    const bool exempt = serieIVAExento != 0 && !cab.Serie->IsNull() && cab.Serie->AsInteger() == serieIVAExento;
    cab.RegimenIVA->setValue(exempt ? QVariant(2 /* "Exento" */) : p.RegimenIVA->Value());
    cab.TipoIRPF->setValue(p.TipoIRPF->Value());
    cab.FormaPago->setValue(p.FormaPago->Value());
    cab.CtaPago->setValue(p.CtaPago->Value());
    cab.Transportista->setValue(p.Transportista->Value());
    cab.Portes->setValue(p.Portes->Value());
    const std::pair<dataset::Field *, const dataset::Field *> free[] = {{cab.LibreClave1, p.LibreClave1},
        {cab.LibreClave2, p.LibreClave2}, {cab.LibreTexto1, p.LibreTexto1}, {cab.LibreTexto2, p.LibreTexto2},
        {cab.LibreFecha1, p.LibreFecha1}, {cab.LibreEntero1, p.LibreEntero1}, {cab.LibreNumerico1, p.LibreNumerico1}};
    // The free fields are copied only when the supplier has a value, so entries already in the
    // note survive a null.
    for (const auto &[to, from] : free) {
        if (!from->IsNull())
            to->setValue(from->Value());
    }
    cab.TipoNIF->setValue(p.TipoNIF->Value());
    cab.NIF->setValue(p.NIF->Value());
    // The delivery address repeats the Com fields just filled, so this block has to follow them.
    cab.EnvNombre->setValue(cab.ComNombre->Value());
    cab.EnvDirec1->setValue(cab.ComDirec1->Value());
    cab.EnvDirec2->setValue(cab.ComDirec2->Value());
    cab.EnvCPostal->setValue(cab.ComCPostal->Value());
    cab.EnvPoblacion->setValue(cab.ComPoblacion->Value());
    cab.EnvEstado->setValue(cab.ComEstado->Value());
    cab.EnvPais->setValue(cab.ComPais->Value());
    cab.EnvResponsable->setValue(cab.ComResponsable->Value());
    // Only a note being inserted changes series; an existing one keeps its series and number.
    if (cab.State() == DataSetState::Insert && !p.Serie->IsNull() && p.Serie->AsInteger() != 0) {
        // The number goes first: a numbered note refuses another series.
        cab.Numero->Clear();
        cab.Serie->setValue(p.Serie->Value());
    }
    cab.IncotermsCodigo->setValue(p.IncotermsCodigo->Value());
    cab.IncotermsPoblacion->setValue(p.IncotermsPoblacion->Value());
    cab.IntrastatNaturaleza->setValue(p.IntrastatNaturaleza->Value());
    cab.IntrastatModoTransporte->setValue(p.IntrastatModoTransporte->Value());
    cab.IntrastatPuerto->setValue(p.IntrastatPuerto->Value());
    // Null and 0 both mean that the supplier invoices for itself: with ComProveedor 12, FacturarA
    // 40 gives 40 and FacturarA 0 gives 12.
    const int facturarA = p.FacturarA->IsNull() ? 0 : p.FacturarA->AsInteger();
    cab.FrarProveedor->setValue(facturarA != 0 ? QVariant(facturarA) : cab.ComProveedor->Value());
    cab.AplicarIPV->setValue(p.AplicarIPV->Value());
}

} // namespace talvo::purchases
