// The ledger's query objects against the journal and the chart.
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

class QueryObjectsTest : public test::LedgerTest<QueryObjectsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_query_objects")); }
    void SetUp() override
    {
        test::LedgerTest<QueryObjectsTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGCuentas", "LDGAsientosCab", "LDGAsientosLin", "LDGCentros"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2024});
        test::writeFiscalYear(
            *s_db, {.company = 1, .year = 2025, .opening = QDate(2025, 1, 1), .closing = QDate(2025, 6, 30)});
        test::writeFiscalYear(*s_db, {.company = 2, .year = 2026});
    }
};

TEST_F(QueryObjectsTest, FiscalYearOfADate)
{
    struct Case {
        QDate date;
        qint16 year;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), 2024}, {QDate(2024, 12, 31), 2024}, {QDate(2025, 6, 30), 2025},
        {QDate(2025, 7, 1), 0}, // after the short year
        {QDate(2026, 3, 1), 0}, // another company's year
    };
    TLDGBuscarEjercicio find(m_owner.get(), m_conn.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(find.Execute(false, c.date), c.year); // asked again on the same statement
    }
}

TEST_F(QueryObjectsTest, FiscalYearMissingStopsOnlyWhenAsked)
{
    TLDGBuscarEjercicio find(m_owner.get(), m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { EXPECT_EQ(find.Execute(false, QDate(2023, 5, 2)), 0); }), QString());
    EXPECT_EQ(test::RaisedText([&] { find.Execute(true, QDate(2023, 5, 2)); }),
        QStringLiteral("No existe ningun ejercicio para la fecha 02-05-2023.\r\n\r\nNOTA: Si desea introducir "
                       "asientos con esta fecha deberá crear un nuevo ejercicio contable desde el módulo "
                       "\"Ejercicios\""));
}

// Without a connection of their own, query objects share the thread's read
// connection, for as long as one of them lives.
TEST_F(QueryObjectsTest, ObjectsWithoutConnectionShareTheThreadReadConnection)
{
    auto owner = std::make_unique<QObject>();
    auto *a = new TLDGBuscarEjercicio(owner.get());
    auto *b = new TLDGBuscarEjercicio(owner.get());
    EXPECT_EQ(a->Connection(), b->Connection());
    EXPECT_EQ(a->Connection(), TfwLookUpList::ThreadReadConnection());
    EXPECT_NE(a->Connection(), m_conn.get());
    EXPECT_EQ(a->Execute(false, QDate(2024, 2, 1)), 2024);
    TfwConnection *shared = a->Connection();
    delete a;
    EXPECT_TRUE(shared->Connected()); // b still uses it
    owner.reset();
    EXPECT_FALSE(shared->Connected());
}

} // namespace
} // namespace talvo
