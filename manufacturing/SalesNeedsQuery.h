#pragma once

#include <QString>

#include "platform/core/Currency.h"

// What the listings of sales-order needs share: the joins of the order
// lines to their header, customer, product and stock row, the order that
// keeps one warehouse and product's rows together and the grouping.
namespace talvo {

class TfwQueryMaker;

namespace dataset {
class Field;
}
namespace reports {
class TfwQueryLineReport;
}

namespace manufacturing {

// The joins (all left), the selected warehouse and product, then the order:
// the view's groups, product and warehouse (warehouse first when
// `warehouseFirst`), then the view's own; groups by every plain column.
void SetupSalesNeedsQuery(TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, bool warehouseFirst);
// The result field of the maker's column; nullptr when not selected.
const dataset::Field *SalesNeedsField(TfwQueryMaker &maker, const QString &table, const QString &field);
// Its value; 0 when null or missing.
Currency SalesNeedsValue(const dataset::Field *field);

} // namespace manufacturing
} // namespace talvo
