#pragma once

#include <QString>

// The conditions of the ship-to address search: always the one customer's
// addresses, and for a typed text either the codes starting with its digits
// or the text anywhere in the address's descriptive columns.
namespace talvo {
class TfwQueryMaker;
}

namespace talvo::customers {

inline constexpr const char *ShipToTable = "ClientesDirEnvio";

// The condition of a search box text over the nine columns; empty for a
// blank text. The text reaches the statement only as one literal.
QString ShipToSearchCondition(const QString &text);

// Adds the search box's conditions to the run query maker: digits only
// select the codes starting with them, other text ShipToSearchCondition.
void AddShipToSimpleFilters(TfwQueryMaker &run, const QString &text);

// Adds the condition no other filter can widen: the customer's rows only.
void AddShipToCustomerFilter(TfwQueryMaker &run, int customer);

} // namespace talvo::customers
