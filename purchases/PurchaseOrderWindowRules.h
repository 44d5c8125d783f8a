#pragma once

#include <QString>

// What the auxiliary windows of the quote and order cards do without a
// screen: the lines of another document copied to the end of one, and the
// other pending order lines of a product.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwQuery;
} // namespace talvo

class QObject;

namespace talvo::purchases {

// Appends every line of document `source` of kind `kind` to document
// `target` of the same kind, numbered on from its last line, with the
// target's delivery date and without receipts or links to other documents.
// False when the target does not exist or nothing was copied. The lines run
// the component's own checks; a refused line raises, and the lines before it
// stay written.
bool ImportPurchaseLines(
    TfwConnection *connection, const TfwContext &context, int kind, const QString &target, const QString &source);

// The lines of the purchase orders still pending of a product (parameters
// PARAM_EMPRESA, PARAM_PRODUCTO, PARAM_PEDIDO and PARAM_LINEA: the asking
// order line is left out), on `connection`.
TfwQuery *NewPendingReceiptsQuery(QObject *owner, TfwConnection *connection);
void OpenPendingReceipts(TfwQuery *query, int company, const QString &product, const QString &pedido, int linea);

} // namespace talvo::purchases
