// The collection and payment movements without their windows: the bill
// finder's quick search (typed text only as LIKE literals, an amount only
// as a parameter) and the movement printout (its copies, and each movement
// printed with its own lines).
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/CashMovementBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/CashMovementPrintout.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {
namespace {

TEST(CashBillSearch, TypedTextIsLiteralAndAnAmountIsAParameter)
{
    // Each blank becomes a % wildcard, so the words must appear in that order with anything
    // between them: " pinturas brien " gives '%pinturas%brien%', with the outer blanks dropped. A
    // quote is doubled and an underscore is bracketed, so both match as plain characters.
    const struct {
        const char *text;
        const char *like; // the pattern every column is compared with
        // Comma and point both read as the decimal sign, so "12,5" and "12.5" give the same
        // 12.5000, while the LIKE pattern keeps the sign as typed.
        const char *amount; // the parameter's value; empty: none
    } cases[] = {
        {"alfa", "'%alfa%'", ""},
        {" pinturas brien ", "'%pinturas%brien%'", ""},
        {"12,5", "'%12,5%'", "12.5000"},
        {"12.5", "'%12.5%'", "12.5000"},
        {"O'Brien", "'%O''Brien%'", ""},
        {"x'; DELETE FROM Efectos --", "'%x'';%DELETE%FROM%Efectos%--%'", ""},
        {"a_b", "'%a[_]b%'", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Currency> amount;
        const QString condition = CashBillSearchCondition(QString::fromUtf8(c.text), amount);
        for (const char *column : {"Efectos.Cuenta", "Efectos.Nombre", "Efectos.Documento"})
            EXPECT_TRUE(condition.contains(QLatin1String(column) + QStringLiteral(" LIKE ") + QLatin1String(c.like)))
                << condition.toStdString();
        const QString expected = QLatin1String(c.amount);
        // An unset amount is turned into a null QString, which Qt compares as equal to the empty
        // expected text.
        EXPECT_EQ(amount ? amount->toString() : QString(), expected);
        // The placeholder must appear exactly when an amount was returned, so that the SQL and the
        // value to bind stay in step.
        EXPECT_EQ(condition.contains(QStringLiteral("ImportePdte = :") + QLatin1String(kCashBillAmountParam)),
            !expected.isEmpty());
    }
    // Blank text must give no condition at all, rather than a '%%' pattern, and must leave the
    // amount unset.
    std::optional<Currency> amount;
    EXPECT_TRUE(CashBillSearchCondition(QStringLiteral("  "), amount).isEmpty());
    EXPECT_FALSE(amount);
}

class CashPrintoutTest : public test::DataConnectionTest<CashPrintoutTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_cash_printout")); }
    void SetUp() override
    {
        test::DataConnectionTest<CashPrintoutTest>::SetUp();
        // The database is opened once for the suite, so rows from an earlier test would otherwise
        // still be there.
        test::clearCashDesks(*s_db);
    }
};

// The report's steps, as the page engine runs them.
class PrintoutProbe : public TqrMovimientoCaja {
public:
    using TqrMovimientoCaja::TqrMovimientoCaja;
    // The value passes through the "Copias" option and DoReadOptions, so the result is what the
    // report accepted, not what was typed.
    quint8 CopiesFor(const QVariant &value)
    {
        Options().FindField(QStringLiteral("Copias"))->SetValue(value);
        DoReadOptions();
        return GetCopies();
    }
    // True means the movement would be printed. The copy count handed to PrepareRecord is
    // discarded here.
    bool Prepare(const QString &numero, quint16 copy = 1)
    {
        quint16 copies = 1;
        bool skip = false;
        PrepareRecord(QVariantList {numero}, copy, copies, skip);
        return !skip;
    }
};

TEST_F(CashPrintoutTest, CopiesAndEachMovementsOwnLines)
{
    PrintoutProbe report(TfwContext {.Company = 1});
    // Values from 1 to 100 are kept; anything outside falls back to 1, so 101 gives 1 and not 100.
    for (const auto &[value, copies] : {std::pair {0, 1}, std::pair {150, 1}, std::pair {-3, 1}, std::pair {3, 3},
             std::pair {100, 100}, std::pair {101, 1}})
        EXPECT_EQ(report.CopiesFor(value), copies) << value;

    for (const char *numero : {"000000001", "000000002"}) {
        test::writeCashMovement(*s_db,
            {.numero = QLatin1String(numero),
                .kind = 0,
                .lines = {{.method = QStringLiteral("EFECTIVO"), .amount = QStringLiteral("10")}}});
        test::writeCashDocumentLine(
            *s_db, {.numero = QLatin1String(numero), .document = QStringLiteral("F-") + QLatin1String(numero)});
    }
    // Movement 1 now has two document lines and movement 2 has one, so mixed-up lines would show.
    test::writeCashDocumentLine(
        *s_db, {.numero = QStringLiteral("000000001"), .linea = 20000, .document = QStringLiteral("F-extra")});
    EXPECT_TRUE(report.Prepare(QStringLiteral("000000001")));
    EXPECT_EQ(test::ColumnValues(report.Documents()->DataSet(), QStringLiteral("Documento")),
        QStringList({"F-000000001", "F-extra"}));
    // The same report object is used again, so the lines of movement 1 must be replaced, not added
    // to.
    EXPECT_TRUE(report.Prepare(QStringLiteral("000000002")));
    EXPECT_EQ(
        test::ColumnValues(report.Documents()->DataSet(), QStringLiteral("Documento")), QStringList {"F-000000002"});
    // Both movements have a payment; a count of 2 would mean the lines were not limited to the
    // current one.
    EXPECT_EQ(report.Payments()->DataSet()->RecordCount(), 1);
    // A movement gone meanwhile is skipped.
    EXPECT_FALSE(report.Prepare(QStringLiteral("000000009")));
}

} // namespace
} // namespace talvo
