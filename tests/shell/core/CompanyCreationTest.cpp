// A new company is made in one transaction: a failing step keeps nothing of
// it, a failing fiscal year is left out alone, a taken code changes nothing;
// the company's amounts keep cents; the model chart is kept only when its lengthening succeeds.
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/CompanyCreation.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Each step leaves a row of its own name behind before it may fail.
void writeMark(TfwConnection &connection, int company, const QString &mark)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    // The row is written through the connection the step was given, so it shares the fate of that
    // connection's transaction. That is how a missing mark shows a rollback.
    command.SetCommandText(QStringLiteral("INSERT INTO Tarifas (Empresa, Codigo) VALUES (:@Empresa, :CODIGO)"));
    command.Execute({{QStringLiteral("@Empresa"), company}, {QStringLiteral("CODIGO"), mark}});
}

// Replaces the program's creation steps with ones that leave marks in Tarifas, so a test can read
// from two tables what a creation kept.
class CompanyCreationTest : public test::DataConnectionTest<CompanyCreationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companycreation")); }
    void SetUp() override
    {
        test::DataConnectionTest<CompanyCreationTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Empresa; DELETE FROM Tarifas"));
        // The slots are shared by the whole program. They are kept aside and emptied, so that only
        // the steps a test installs can run.
        m_slots = CompanyWindowSlots();
        CompanyWindowSlots() = {};
    }
    void TearDown() override
    {
        // Must happen for each test: the chart test puts a lambda here that refers to its local
        // variables, which are gone once its body ends.
        CompanyWindowSlots() = m_slots;
        test::DataConnectionTest<CompanyCreationTest>::TearDown();
    }
    // Every step marks its row; the one named `failing` then throws.
    void installSteps(const QString &failing)
    {
        // Makes a step from its name. The returned lambda holds copies of both strings, so it can
        // run after installSteps has returned.
        const auto step = [failing](const QString &name) {
            return [failing, name](TfwConnection &connection, int company) {
                // The mark comes before the throw, so that even the failing step has something to
                // undo.
                writeMark(connection, company, name);
                if (name == failing)
                    throw EStop(QStringLiteral("Falla ") + name);
            };
        };
        // Registered under fixed names. The loop in the first test calls this once per case and
        // still expects a single base1 and base2, so a second registration must replace the first.
        AddCompanyBaseRows(QStringLiteral("one"), step(QStringLiteral("base1")));
        AddCompanyBaseRows(QStringLiteral("two"), step(QStringLiteral("base2")));
        TCompanyWindowSlots &s = CompanyWindowSlots();
        s.createCashDesks = step(QStringLiteral("cash"));
        // This slot also takes the year, so it wraps the two-argument step and checks that the
        // year given to CreateCompany arrives unchanged.
        s.addFiscalYear = [step](TfwConnection &connection, int company, int year) {
            step(QStringLiteral("year"))(connection, company);
            EXPECT_EQ(year, 2031);
        };
        s.createWithholdingTypes = step(QStringLiteral("irpf"));
    }
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        // A failing statement is reported here; otherwise it would look like an empty table.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Sorted by name, so the tests say which steps left a row but not in which order they ran.
    QStringList marks() { return column(QStringLiteral("SELECT Codigo FROM Tarifas ORDER BY Codigo")); }
    QStringList companies() { return column(QStringLiteral("SELECT ID || ' ' || Nombre FROM Empresa ORDER BY ID")); }

    TCompanyWindowSlots m_slots;
};

TEST_F(CompanyCreationTest, AFailingStepKeepsNothingOfTheCompany)
{
    const TNewCompany company {.code = 4,
        .name = QStringLiteral("CUATRO"),
        .nif = QStringLiteral("B00000004"),
        .protectedPeriod = QDate(2030, 12, 31),
        .parameters = DefaultCompanyParameters()};
    // Each case names the step that throws and the company and marks that must remain afterwards.
    // The empty name matches no step, so nothing fails.
    const struct {
        const char *failing;
        QStringList companies;
        QStringList marks;
    } cases[] = {
        {"base1", {}, {}},
        {"base2", {}, {}},
        {"cash", {}, {}},
        {"irpf", {}, {}},
        // The fiscal year alone is left out.
        {"year", {QStringLiteral("4 CUATRO")},
            {QStringLiteral("base1"), QStringLiteral("base2"), QStringLiteral("cash"), QStringLiteral("irpf")}},
        {"", {QStringLiteral("4 CUATRO")},
            {QStringLiteral("base1"), QStringLiteral("base2"), QStringLiteral("cash"), QStringLiteral("irpf"),
                QStringLiteral("year")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failing);
        // Every case creates company 4; a row left by the case before would make the code a taken
        // one.
        s_db->exec(QStringLiteral("DELETE FROM Empresa; DELETE FROM Tarifas"));
        const QString failing = QString::fromLatin1(c.failing);
        installSteps(failing);
        // Only a failing year or no failure at all lets CreateCompany return. With "cash" this is
        // true and the exception must reach the test.
        const bool fails = !failing.isEmpty() && failing != QLatin1String("year");
        try {
            CreateCompany(*m_conn, company, 2031);
            EXPECT_FALSE(fails);
        } catch (const EStop &e) {
            EXPECT_TRUE(fails);
            // The step's own exception arrives, for example "Falla cash", not one that wraps or
            // replaces it.
            EXPECT_EQ(e.message(), QStringLiteral("Falla ") + failing);
        }
        // Checked on both paths, since a transaction left open would take in the work of the next
        // case.
        EXPECT_FALSE(m_conn->InTransaction());
        EXPECT_EQ(companies(), c.companies);
        EXPECT_EQ(marks(), c.marks);
    }
    // Reads the row of the last case, the one without a failure. The 2 is Decimales, which the
    // company description above does not set.
    EXPECT_EQ(column(QStringLiteral("SELECT NIF || ' ' || to_char(PeriodoProtegido, 'YYYY-MM-DD') || ' ' || Decimales"
                                    " FROM Empresa")),
        QStringList {QStringLiteral("B00000004 2030-12-31 2")});
    EXPECT_EQ(column(QStringLiteral("SELECT Parametros FROM Empresa")), QStringList {DefaultCompanyParameters()});
}

TEST_F(CompanyCreationTest, ATakenCodeChangesNothing)
{
    s_db->exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre) VALUES (2, 'DOS')"));
    // No step fails here, so the exception below can only come from the code already in use.
    installSteps(QString());
    EXPECT_ANY_THROW(CreateCompany(*m_conn, {.code = 2, .name = QStringLiteral("OTRA")}, 2031));
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_EQ(companies(), QStringList {QStringLiteral("2 DOS")});
    EXPECT_TRUE(marks().isEmpty());
}

TEST_F(CompanyCreationTest, ModelChartIsKeptOnlyWhenItsLengtheningSucceeds)
{
    TCompanyWindowSlots &s = CompanyWindowSlots();
    // The slots are still empty at this point. A missing importer counts as success, not as an
    // error.
    EXPECT_TRUE(ImportCompanyModelChart(*m_conn, 5, 10)); // no importer: nothing to do
    s.importModelChart
        = [](TfwConnection &connection, int company) { writeMark(connection, company, QStringLiteral("chart")); };
    // Both variables are captured by reference: the list collects the lengths asked for, and the
    // flag decides at each call whether the lengthening succeeds.
    QList<int> lengthenedTo;
    bool lengthens = false;
    s.lengthenSubaccounts = [&](TfwConnection &connection, int company, int from, int to) {
        EXPECT_EQ(from, 8);
        lengthenedTo << to;
        writeMark(connection, company, QStringLiteral("long"));
        return lengthens;
    };
    // Both steps wrote their marks before the lengthening answered false. The result is false
    // without an exception, and neither mark is left.
    EXPECT_FALSE(ImportCompanyModelChart(*m_conn, 5, 10));
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_TRUE(ImportCompanyModelChart(*m_conn, 5, 8)); // the model's own length: nothing to lengthen
    // The missing "long" mark shows that the lengthening was not called for length 8.
    EXPECT_EQ(marks(), QStringList {QStringLiteral("chart")});
    s_db->exec(QStringLiteral("DELETE FROM Tarifas"));
    lengthens = true;
    EXPECT_TRUE(ImportCompanyModelChart(*m_conn, 5, 12));
    EXPECT_EQ(marks(), (QStringList {QStringLiteral("chart"), QStringLiteral("long")}));
    // 10 comes from the refused import and 12 from the one that succeeded; the import with 8 added
    // nothing.
    EXPECT_EQ(lengthenedTo, (QList<int> {10, 12}));
    s_db->exec(QStringLiteral("DELETE FROM Tarifas"));
    s.importModelChart = [](TfwConnection &connection, int company) {
        writeMark(connection, company, QStringLiteral("chart"));
        throw EStop(QStringLiteral("Fichero no encontrado"));
    };
    // Unlike a refused lengthening, an exception from the importer goes on to the caller, but the
    // chart's mark is undone just the same.
    EXPECT_THROW(ImportCompanyModelChart(*m_conn, 5, 10), EStop);
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_TRUE(marks().isEmpty());
}

} // namespace
