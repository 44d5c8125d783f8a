#pragma once

#include <QString>

// What the supply order finders search, without a screen.
namespace talvo {

class TfwQueryMaker;

// The supply order table and the links table the finders read.
QString SupplyOrderFindTable();
QString SupplyOrderLinksTable();

// The simple search's condition: the text trimmed, "*" and blanks made "%",
// wrapped in "%", matched as one literal against the product code, the
// product's description and the comment; empty for a blank text.
QString SupplyOrderSearchCondition(const QString &text);

// The default view: its columns and filters, ordered by state then delivery.
void DefineSupplyOrderView(TfwQueryMaker &design);

// The links joined to the orders (the finder that names link columns).
void JoinSupplyOrderLinks(TfwQueryMaker &run);

} // namespace talvo
