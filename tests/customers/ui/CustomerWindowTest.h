#pragma once

#include "customers/ui/CustomerWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"

namespace talvo::test {

// A customer window offscreen on a database of the suite's own.
template<class Suite> using CustomerWindowTest = AreaWindowTest<Suite, talvo::customers::RegisterCustomerWindows>;

// Customer `code` named "Cliente <code>", with its ledger account and status.
inline void writeNamedCustomer(TestDatabase &db, int code, const QString &account = QString(), int status = 0)
{
    FxMasterCustomer customer;
    customer.code = code;
    customer.name = QStringLiteral("Cliente %1").arg(code);
    customer.account = account;
    customer.status = status;
    writeCustomer(db, customer);
}

} // namespace talvo::test
