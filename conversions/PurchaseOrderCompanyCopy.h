#pragma once

#include <QDate>
#include <QString>

// A purchase order copied as a new sales order into a company of the same
// database (or into the open one), the two documents linked: the purchase
// header's NReferencia names the sales order, the sales header's
// SuReferencia the purchase order.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::purchases {

struct TPurchaseOrderCopy {
    int TargetCompany = 0; // the company of the sales order
    int Cliente = 0; // a customer of the target company
    QDate Fecha = {};
    int Serie = 0;
    QString Almacen = {};
};

// Copies the order of `context`'s company; the new sales order's number. One
// transaction on `connection` holds the rows of both companies, and the
// session's current company is given back on every exit: a refused customer
// or a failing line leaves nothing written in either company.
QString CopyPurchaseOrderToCompany(
    TfwConnection *connection, const TfwContext &context, const QString &orderNumber, const TPurchaseOrderCopy &copy);

} // namespace talvo::purchases
