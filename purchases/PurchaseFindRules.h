#pragma once

#include <QString>

// What the purchase document finders search, without a screen.
namespace talvo::purchases {

enum class TPurchaseFinderKind { Quote, Order, DeliveryNote, Invoice };

// DocumentosComprasCab for quotes and orders, AlbaranesComprasCab,
// FacturasCompras.
QString PurchaseFinderTable(TPurchaseFinderKind kind);
// TipoDoc of quotes (1) and orders (2); 0 for the others.
int PurchaseFinderDocumentKind(TPurchaseFinderKind kind);

// The FROM text of a finder: the headers joined (LEFT) to the totals of each
// document of `company` as the table "TOTALES" (its SumaImportes and
// Lineas). Invoices have no totals: only their table.
QString PurchaseFinderFrom(TPurchaseFinderKind kind, int company);

// The simple search's condition for a search text ("*" already read as
// "%"): the text trimmed, blanks and "*" made "%", "%" appended, compared as
// a literal. Quotes and orders: number or supplier name LIKE it, or the
// supplier code equal to an all-digit text; delivery notes also the
// supplier's note number; invoices: an all-digit text is the supplier code
// alone, any other text number or name LIKE it. Empty for a blank text.
QString PurchaseSimpleSearchCondition(TPurchaseFinderKind kind, const QString &text);

// The supplier search's simple condition ("*" already read as "%"), empty
// for a blank text: the text trimmed, blanks made "%", wrapped in "%", as one
// literal matched by code, name, fiscal name, town, contact and alias, and
// when the trimmed text is longer than 6 characters also by tax identifier
// and the three phones.
QString SupplierSearchCondition(const QString &text);

} // namespace talvo::purchases
