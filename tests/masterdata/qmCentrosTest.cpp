// The warehouse a window works on: the user's work centre's, else the
// company's central one.
#include <gtest/gtest.h>

#include "masterdata/qmCentros.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace qmcentros_test {

class QmCentrosTest : public test::DataConnectionTest<QmCentrosTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_qmcentros")); }
    void SetUp() override
    {
        test::DataConnectionTest<QmCentrosTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Centros; INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES "
                                  "(1, 'TIENDA', 'A2', 3), (1, 'OFICINA', NULL, 1), (2, 'OTRA', 'A9', 1)"));
    }
};

TEST_F(QmCentrosTest, WorkCentreWarehouseFallsBackToTheCentralOne)
{
    const struct {
        const char *centre;
        const char *warehouse;
    } cases[] = {
        {"TIENDA", "A2"},
        {"tienda ", "A2"},
        {"OFICINA", "CENTRAL"}, // a centre without a warehouse of its own
        {"OTRA", "CENTRAL"}, // another company's centre
        {"", "CENTRAL"},
        {"NADA", "CENTRAL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkCentreWarehouse(m_conn.get(), 1, QString::fromLatin1(c.centre), QStringLiteral("CENTRAL")),
            QString::fromLatin1(c.warehouse))
            << c.centre;
}

} // namespace qmcentros_test
} // namespace talvo
