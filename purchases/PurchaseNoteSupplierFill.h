#pragma once

// The copy of a supplier into a purchase delivery note's header, shared by
// the note's editing controller and the writers of notes from orders.
namespace talvo {
class TdcProveedores;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;

// Copies the supplier into the note's header (a new note takes the
// supplier's series, without a number); `serieIVAExento` is the series
// whose notes are VAT-exempt (0: none).
void FillPurchaseDeliveryNoteFromSupplier(
    TdcAlbaranesComprasCab &cab, const TdcProveedores &proveedor, int serieIVAExento);

} // namespace talvo::purchases
