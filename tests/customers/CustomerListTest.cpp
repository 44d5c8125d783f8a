// The customer list's drill-down: a line opens the customer card by class
// name on the line's key.
#include "customers/CustomerListings.h"

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

class DrillableList : public TqrClientes {
public:
    using TqrClientes::DoDrillDown;
    using TqrClientes::TqrClientes;
};

class CustomerListTest : public test::DataConnectionTest<CustomerListTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_list_rules")); }
};

TEST_F(CustomerListTest, ALineOpensTheCustomerCard)
{
    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
              opened << className + u'|' + key.toString() + (modal ? QStringLiteral("|modal") : QString());
              return QVariant();
          });
    DrillableList list(m_conn.get(), SessionContext());
    list.DoDrillDown(nullptr, nullptr, 7);
    list.DoDrillDown(nullptr, nullptr, QVariant()); // a line without a key (totals)
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE002|7")});
}

} // namespace
} // namespace talvo
