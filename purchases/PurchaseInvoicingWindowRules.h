#pragma once

#include <QDate>
#include <QList>
#include <QString>

// What the purchase invoicing windows decide before they write: the checks
// of the batch invoicing of delivery notes, and the defaults of a payable
// bill added by hand to a purchase invoice.
namespace talvo {
class TdcEfectos;
} // namespace talvo

namespace talvo::purchases {

class TdcFacturasCompras;

// The first refusal of a batch invoicing run: the supplier's invoice number
// (blank after trimming), the invoice date (null) and the suppliers to
// invoice (FrarProveedor) of the selected notes, which must all be the
// first one's. Empty when the run may start.
QString PurchaseInvoicingRefusal(const QString &numeroFra, const QDate &fechaFra, const QList<int> &suppliers);

// A new payable bill of the invoice: the invoice's supplier, number,
// supplier's number, series, name, currency, dates and payment method, the
// supplier's account and bank, nothing pending, and with a payment account
// on the invoice its account number. Raises when the supplier or its
// payment account is missing.
void FillNewPurchaseBill(TdcEfectos &bill, const TdcFacturasCompras &invoice);

} // namespace talvo::purchases
