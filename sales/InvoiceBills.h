#pragma once

// The receivable bills of one sales invoice as its bills window edits them.
namespace talvo {
class TdcEfectos;
}

namespace talvo::sales {

class TdcFacturasVentas;

// Pre-fills a bill added by hand to the current invoice: the invoice's
// customer, amounts 0, due on the invoice date and, with a payment account,
// the account's mandate. Refuses an invoice whose customer or payment
// account no longer exists.
void FillNewBill(TdcEfectos &bill, const TdcFacturasVentas &invoice);
// A settled bill is neither edited nor deleted here: "Efecto Cancelado".
void CheckNotCancelled(const TdcEfectos &bill);

} // namespace talvo::sales
