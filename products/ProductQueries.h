#pragma once

#include <QString>

// The search conditions of the product windows that write their own: the
// category find, the search by own or supplier reference, the product and
// stock query across companies and the price review's statement. Typed text
// reaches them only as SQL literals.
namespace talvo {

class TfwCustomQueryMaker;
class TfwQueryFilters;

// "Codigo LIKE '%text%' OR Descripcion LIKE '%text%'" over the categories,
// blanks of the search text made "%"; empty for a blank text.
QString CategorySearchCondition(const QString &searchText);

// The category shown with its level, as the categories component draws it
// (1 + 4 blanks a level, the code, two blanks, the description).
QString CategoryPyramidExpression(QChar separator);

// The reference searched by the multi-reference window: the text typed for
// the supplier reference, else the one typed for the product's reference;
// that filter is taken out of `filters`. Empty when neither was typed.
QString TakeMultiReferenceText(TfwQueryFilters &filters);
// Own or supplier reference LIKE the text, "*" read as "%" and nothing
// added, so a text without "*" matches a whole reference.
QString MultiReferenceCondition(const QString &text);
// Products with their supplier rows and suppliers: one row per supplier row.
QString MultiReferenceJoin();

// The current stock of a product row of the stock view: entries minus exits.
QString ProductStockExpression();
// Products with their stock view rows and VAT types, company by company.
QString ProductStockViewJoin();
QString ProductVATJoin();
// The rows of companies the group is barred from left out of a query over
// `table` of every company; empty for the administrator group.
QString AllowedCompaniesCondition(const QString &table, const QString &group);

// Products of the status (0 active, 1 withdrawn).
QString ProductStatusCondition(int status);
// Restricted products left out, for users without the restricted-area right.
QString UnrestrictedProductsCondition();

// "SELECT *" from Productos with the design's conditions (scoped to its
// company) and order, as one text; typed values go through the maker's
// filter parser, which writes them as literals.
QString ProductReviewSql(TfwCustomQueryMaker &design);

} // namespace talvo
