#pragma once

#include <QString>

// What the customer and project finders add to their search without a
// screen: the simple search's condition, the condition that leaves out the
// CRM prospects and the sales agent a restricted user is limited to. Typed
// text reaches the statement only as literals.
namespace talvo {

struct UserSessionRights;

// The customer finder's simple search ("*" already read as "%"), empty for a
// blank text. Digits only: that customer code (none when it is too large to
// be one). Otherwise the text with every blank made "%", wrapped in "%", as
// one literal matched by name, fiscal name, town, contact and alias, and by
// tax identifier too when the trimmed text is longer than 5 characters.
QString CustomerSearchCondition(const QString &text);

// The project finder's simple search: the pattern made as above matched by
// code, description and name; a text of digits only also finds the projects
// of the customer with that code.
QString ProjectSearchCondition(const QString &text);

// A customer column equal to a value, the value as a literal (the duplicate
// tax identifier check opens the finder on Clientes.NIF this way). The
// caller passes only a column of the customer table.
QString CustomerFieldCondition(const QString &fieldName, const QString &value);

// Customers only: CRM prospects have codes below 0.
QString CustomersOnlyCondition();

// The condition that shows a user limited to his sales agent's customers
// (an agent code on the user and "CRMClientes" 1) only those customers;
// empty for everyone else.
QString CustomerAgentCondition(const UserSessionRights &rights);

} // namespace talvo
