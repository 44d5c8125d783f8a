// User-defined financial statements calculated on PostgreSQL over the
// fixture ledger: running totals, figures and print rules, the balances
// loaded, formula errors, the account detail and the formula detail.
//
// The calculation is for 2025 (the year opening in July) and 2024 before
// it, months 00..12: 43 595.50 / 830.50, 430 the same, 40 -950.50 /
// -1050.50, 57 355.00 / 220.00.
#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDGSaldos.h"
#include "framework/data/fwContext.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using test::FxFinancialStatementLine;

// A left formula on line n, "L" + n its text.
FxFinancialStatementLine statementLeftLine(int line, const char *formula, int print = 0)
{
    return {.line = line,
        .textI = QStringLiteral("L%1").arg(line),
        .formulaI = QString::fromLatin1(formula),
        .printI = print};
}

// Gives a field as text that can be compared: empty for null, two decimals for an amount, and the
// field's own string for the rest.
QString statementCell(const dataset::Field *field)
{
    // The null test comes first so that a side with no member in a detail row reads as an empty
    // cell, while a calculated zero reads "0.00". The expected rows tell the two apart.
    if (field->IsNull())
        return QString();
    if (field->DataType() == dataset::FieldType::BCD)
        return field->AsCurrency().toString(2);
    return field->AsString();
}

// The database is opened once and the fixture ledger written into it once, while the company
// settings and the engine are set up again for each test. A test that adds journal entries must
// therefore remove them, or the tests after it calculate other figures.
class StatementCalculationTest : public test::LedgerTest<StatementCalculationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_statements")); }
    void SetUp() override
    {
        test::LedgerTest<StatementCalculationTest>::SetUp();
        // Written before each test because one of them changes the company's decimals. The reload
        // has to follow the write, so that the settings in memory match the row just stored.
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        // The ledger is kept from test to test, so the flag is static; a member of the instance
        // would start false in each test and the ledger would be written again.
        if (!s_ledgerWritten) {
            test::writeFixtureLedger(*s_db);
            s_ledgerWritten = true;
        }
        // The engine is handed m_owner as its owner, and this class never deletes it.
        m_engine = new TLDGCalcularInforme(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        // Stands in for the dialog: the text of each note is kept for the assertions, and 1 is
        // returned so that the calculation goes on without a user.
        m_engine->Ask = [this](const TfwRuleNote &note) {
            m_notes << note.Text;
            return 1;
        };
    }
    // Writes statement "T" with the lines and calculates it.
    QStringList calculate(const std::vector<FxFinancialStatementLine> &lines,
        TLDGInformeParams params = {.Ejercicio = test::kFixtureJulyYear})
    {
        // Each call stores its lines under the same code and they take the place of the previous
        // ones: after a call without lines, the result has no rows. One test can thus calculate
        // several statements in turn.
        test::writeFinancialStatement(
            *s_db, {.code = QStringLiteral("T"), .name = QStringLiteral("Prueba"), .lines = lines});
        // Set here whatever the caller passed, so params serves for the year, months, filters and
        // detail mode but cannot choose another statement.
        params.Codigo = QStringLiteral("T");
        m_engine->Calculate(params);
        return resultRows();
    }
    // "Linea|TextoI|ActI|AntI|TextoD|ActD|AntD|SubCuentaI|SubCuentaD".
    QStringList resultRows() const
    {
        QStringList rows;
        TfwMemoryDataSet *r = m_engine->ResultTable();
        // Leaves the result table at its end. A caller that wants to read fields from a row
        // afterwards has to position it again.
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList cells;
            // The cells follow the table's own field order, so a column added to or moved in the
            // result table changes the expected rows throughout.
            for (const dataset::Field *f : r->Fields())
                cells << statementCell(f);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // "Detalle|Importe|Cuenta|Ejercicio".
    QStringList detailRows() const
    {
        // Reads the first four fields by position; the filter columns after them are left out and
        // are checked by name where they matter. The amount is read directly as currency, without
        // the null test of the other three cells.
        QStringList rows;
        TfwMemoryDataSet *d = m_engine->DetailTable();
        for (d->First(); !d->Eof(); d->Next())
            rows << QStringList {statementCell(d->Fields().at(0)), d->Fields().at(1)->AsCurrency().toString(2),
                statementCell(d->Fields().at(2)), statementCell(d->Fields().at(3))}
                        .join(u'|');
        return rows;
    }

    static inline bool s_ledgerWritten = false;
    TLDGCalcularInforme *m_engine = nullptr;
    // Collects over a whole test; calculate() does not empty it. A check for no notes therefore
    // covers the calculations made so far, and one for the latest note uses last().
    QStringList m_notes;
};

// TI1 and TD1 give the sum of the left and the right column so far. In the first case 595.50 -
// 950.50 gives -355.00 for the year, and 830.50 - 1050.50 gives -220.00 for the year before.
TEST_F(StatementCalculationTest, AccumulatorsGiveRunningTotals)
{
    struct Case {
        std::vector<FxFinancialStatementLine> lines;
        QStringList rows;
    };
    // In the last case TI2*#2 gives 1191.00, twice 595.50. So neither the unprinted second line
    // nor the 355.00 that the third line took from TD1 was added to TI2.
    const Case cases[] = {
        // The third line sums the first two; the fifth still shows that
        // sum, for the accumulator stayed closed after the third.
        {{statementLeftLine(1, "S43"), statementLeftLine(2, "S40"), statementLeftLine(3, "TI1"),
             statementLeftLine(4, "S57"), statementLeftLine(5, "TI1")},
            {"1|     L1|595.50|830.50|     |0.00|0.00||", "2|     L2|-950.50|-1050.50|     |0.00|0.00||",
                "3|     L3|-355.00|-220.00|     |0.00|0.00||", "4|     L4|355.00|220.00|     |0.00|0.00||",
                "5|     L5|-355.00|-220.00|     |0.00|0.00||"}},
        // Reopened from 0 by the fourth line, which shows 0: the sixth shows
        // the fifth alone.
        {{statementLeftLine(1, "S43"), statementLeftLine(2, "S40"), statementLeftLine(3, "TI1"),
             statementLeftLine(4, "@TI1"), statementLeftLine(5, "S57"), statementLeftLine(6, "TI1")},
            {"1|     L1|595.50|830.50|     |0.00|0.00||", "2|     L2|-950.50|-1050.50|     |0.00|0.00||",
                "3|     L3|-355.00|-220.00|     |0.00|0.00||", "4|     L4|0.00|0.00|     |0.00|0.00||",
                "5|     L5|355.00|220.00|     |0.00|0.00||", "6|     L6|355.00|220.00|     |0.00|0.00||"}},
        // Each column has its own accumulators; a formula may read the
        // other column's; a line printed "No" adds nothing.
        {{{.line = 1, .formulaI = "S43", .formulaD = "S57"}, {.line = 2, .formulaI = "S40", .printI = 1},
             {.line = 3, .formulaI = "TD1", .formulaD = "TI1"}, {.line = 4, .formulaI = "TI2*#2"}},
            {"1|     |595.50|830.50|     |355.00|220.00||", "2||0.00|0.00|     |0.00|0.00||",
                "3|     |355.00|220.00|     |595.50|830.50||", "4|     |1191.00|1661.00|     |0.00|0.00||"}},
    };
    // The second calculate() only builds the failure message; the streamed part of an EXPECT is
    // evaluated when the comparison fails, so a passing case is calculated once.
    for (const Case &c : cases)
        EXPECT_EQ(calculate(c.lines), c.rows) << calculate(c.lines).join(u'\n').toStdString();
    EXPECT_TRUE(m_notes.isEmpty());
}

TEST_F(StatementCalculationTest, FiguresAndPrintRules)
{
    // A sign inside the parentheses keeps a figure of that sign and turns the other into 0: S40 is
    // -950.50, so (-S40) gives -950.50 and (+S40) gives 0.00. Constants start with # and take a
    // decimal comma.
    const QStringList rows = calculate({
        statementLeftLine(1, "I430"), // always 0
        statementLeftLine(2, "(-S430)"), // a debit balance is not negative
        statementLeftLine(3, "(-S40)"), statementLeftLine(4, "(+S40)"), statementLeftLine(5, "S43", 2), // "Importe > 0"
        statementLeftLine(6, "S43", 3), // "Importe < 0"
        statementLeftLine(7, "S40", 3), statementLeftLine(8, "S43", 1), // "No": no text, no amount
        {.line = 9, .textI = "D", .formulaI = "D57200001", .textD = "H", .formulaD = "H57200001"},
        // x.xx5 reaches the two decimals rounded away from zero.
        {.line = 10, .formulaI = "#10,125", .formulaD = "#-10,125"}, statementLeftLine(11, "#2,3449"),
        statementLeftLine(12, "S430/S999"), // a division by 0 gives 0 silently
        statementLeftLine(13, "S"), // an empty account has no balance
    });
    const QStringList expected {
        "1|     L1|0.00|0.00|     |0.00|0.00||",
        "2|     L2|0.00|0.00|     |0.00|0.00||",
        "3|     L3|-950.50|-1050.50|     |0.00|0.00||",
        "4|     L4|0.00|0.00|     |0.00|0.00||",
        "5|     L5|595.50|830.50|     |0.00|0.00||",
        "6|     L6|0.00|0.00|     |0.00|0.00||",
        "7|     L7|-950.50|-1050.50|     |0.00|0.00||",
        "8||0.00|0.00|     |0.00|0.00||",
        "9|     D|520.00|1000.00|     H|165.00|780.00||",
        "10|     |10.13|10.13|     |-10.13|-10.13||",
        "11|     L11|2.34|2.34|     |0.00|0.00||",
        "12|     L12|0.00|0.00|     |0.00|0.00||",
        "13|     L13|0.00|0.00|     |0.00|0.00||",
    };
    EXPECT_EQ(rows, expected) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(m_notes.isEmpty()) << m_notes.join(u'\n').toStdString();
}

// The print rule is looked at per side. The left text becomes the title because that side is not
// printed; the right side of the same line is printed, so its title stays at the default and
// PASIVO remains an ordinary row.
TEST_F(StatementCalculationTest, TitlesComeFromAFirstLineNotPrinted)
{
    calculate({{.line = 1, .textI = "ACTIVO", .formulaI = "S43", .printI = 1, .textD = "PASIVO", .formulaD = "S40"}});
    EXPECT_EQ(m_engine->TituloI(), "ACTIVO");
    EXPECT_EQ(m_engine->TituloD(), " TITULO");
    EXPECT_EQ(m_engine->Nombre(), "Prueba");
    EXPECT_EQ(resultRows(), QStringList {"1||0.00|0.00|     PASIVO|-950.50|-1050.50||"});

    // The same engine calculated ACTIVO just before, so this also shows that a calculation resets
    // the titles and the rows and does not carry over those of the last one.
    calculate({});
    EXPECT_EQ(m_engine->TituloI(), " TITULO");
    EXPECT_EQ(m_engine->TituloD(), " TITULO");
    EXPECT_TRUE(resultRows().isEmpty());
}

TEST_F(StatementCalculationTest, AFormulaInErrorIsReportedPerYearAndAddsNothing)
{
    const QStringList rows
        = calculate({statementLeftLine(1, "S43A"), statementLeftLine(2, "S40"), statementLeftLine(3, "TI1")});
    // Positions count from 1: in S43A the letter A is the fourth character.
    const QString error = QStringLiteral("Error en Formula: \"S43A\" en posición: 4");
    // The formula is evaluated once for the year and once for the year before, and each evaluation
    // puts its own note.
    EXPECT_EQ(m_notes, QStringList({error, error}));
    const QStringList expected {
        "1|" + error + "|0.00|0.00|     |0.00|0.00||",
        "2|     L2|-950.50|-1050.50|     |0.00|0.00||",
        "3|     L3|-950.50|-1050.50|     |0.00|0.00||",
    };
    EXPECT_EQ(rows, expected);
}

// Loading subaccounts can be avoided when the formulas name groups only. The choice is made for
// the statement as a whole, so one subaccount in either column is enough to load them.
TEST_F(StatementCalculationTest, GroupLevelsAloneUnlessAFormulaNamesASubaccount)
{
    struct Case {
        const char *left;
        const char *right;
        const char *levels;
        bool subaccountLoaded;
    };
    // The first two cases differ in S43000001 alone. The last has the same digits behind a #,
    // where they are a number to calculate with and not an account to load.
    const Case cases[] = {
        {"S430", "S40-TI1", "1;2;3;4", false}, {"S430+S43000001", "", "", true}, {"", "(-D40000001)", "", true},
        {"#43000001", "TI1", "1;2;3;4", false}, // a constant names no account
    };
    for (const Case &c : cases) {
        const QStringList rows
            = calculate({{.line = 1, .formulaI = c.left, .formulaD = c.right}, {.line = 2, .formulaI = "S43"}});
        EXPECT_EQ(m_engine->Levels(), QLatin1String(c.levels)) << c.left << c.right;
        // Both years must be loaded at the same levels, since each formula is evaluated against
        // both. Group 430 is looked for as well, so that loading subaccounts does not cost the
        // group's own balance.
        for (TLDGSaldosCuentas *saldos : {m_engine->Saldos(), m_engine->SaldosAnterior()}) {
            EXPECT_EQ(saldos->Locate(QStringLiteral("43000001")), c.subaccountLoaded) << c.left << c.right;
            EXPECT_TRUE(saldos->Locate(QStringLiteral("430"))) << c.left << c.right;
        }
        // The group's figure is the same either way.
        EXPECT_EQ(rows.last(), "2|     |595.50|830.50|     |0.00|0.00||");
    }
}

// Detalle picks the level listed: 1 gives three-digit accounts, 2 four-digit ones and 3 the
// subaccounts. Detail rows carry 0 as their line number, and the members of the left and right
// formulas share rows, with empty cells where one side has fewer.
TEST_F(StatementCalculationTest, AccountDetailListsTheMembersAfterTheirLine)
{
    const QString indent(11, u' ');
    struct Case {
        int mode;
        QStringList rows;
    };
    const Case cases[] = {
        {3,
            {"1|     A|595.50|830.50|     B|355.00|220.00||",
                "0|" + indent + "43000001 Cuenta 43000001|520.00|780.00|" + indent
                    + "57200001 Cuenta 57200001|355.00|220.00|43000001|57200001",
                "0|" + indent + "43000002 Cuenta 43000002|75.50|50.50||||43000002|",
                "2|     C|-355.00|-220.00|     |0.00|0.00||",
                "0|" + indent + "40000001 Cuenta 40000001|-950.50|-1050.50||||40000001|",
                "0|" + indent + "43000001 Cuenta 43000001|520.00|780.00||||43000001|",
                "0|" + indent + "43000002 Cuenta 43000002|75.50|50.50||||43000002|",
                "0|" + indent + "43000001 Cuenta 43000001|520.00|780.00||||43000001|",
                "0|" + indent + "43000002 Cuenta 43000002|75.50|50.50||||43000002|"}},
        {1,
            {"1|     A|595.50|830.50|     B|355.00|220.00||",
                "0|" + indent + "430 Cuenta 430|595.50|830.50|" + indent + "572 Cuenta 572|355.00|220.00|430|572",
                "2|     C|-355.00|-220.00|     |0.00|0.00||", "0|" + indent + "400 Cuenta 400|-950.50|-1050.50||||400|",
                "0|" + indent + "430 Cuenta 430|595.50|830.50||||430|"}},
        {2,
            {"1|     A|595.50|830.50|     B|355.00|220.00||",
                "0|" + indent + "4300 Cuenta 4300|595.50|830.50|" + indent + "5720 Cuenta 5720|355.00|220.00|4300|5720",
                "2|     C|-355.00|-220.00|     |0.00|0.00||",
                "0|" + indent + "4000 Cuenta 4000|-950.50|-1050.50||||4000|",
                "0|" + indent + "4300 Cuenta 4300|595.50|830.50||||4300|",
                "0|" + indent + "4300 Cuenta 4300|595.50|830.50||||4300|"}},
    };
    for (const Case &c : cases) {
        const QStringList rows
            = calculate({{.line = 1, .textI = "A", .formulaI = "S43", .textD = "B", .formulaD = "S57"},
                            // A group listed by two tokens is listed twice.
                            {.line = 2, .textI = "C", .formulaI = "S40+S4300-TI1+S43"}},
                {.Ejercicio = test::kFixtureJulyYear, .Detalle = c.mode});
        EXPECT_EQ(rows, c.rows) << "mode " << c.mode << "\n" << rows.join(u'\n').toStdString();
    }
}

// The detail has a row for each account, operator, total and constant of one formula, for one
// column and one year. Only the accounts have a figure of their own in the Cuenta column;
// operators and constants show 0.00.
TEST_F(StatementCalculationTest, LineDetailShowsEachTokenAndTheTotalAboveTwoRows)
{
    calculate({{.line = 1, .formulaI = "S430", .formulaD = "S430+S400"}, {.line = 2, .formulaI = "TI1"},
                  {.line = 3, .formulaI = "@TI1", .formulaD = "S999*#2"}, {.line = 4, .formulaI = "S40"}},
        {.Ejercicio = test::kFixtureJulyYear,
            .Centro = "A01",
            .ImputarIndirectos = true,
            .Proyecto = "P1",
            .Empresas = ""});
    struct Case {
        TLDGLineDetailAt at;
        QStringList rows;
    };
    const Case cases[] = {
        // One token: no "=" row.
        {{.Linea = 1}, {"430  Cuenta 430|595.50|430|2025"}},
        {{.Linea = 1, .EjercicioAnterior = true, .Derecha = true},
            {"430  Cuenta 430|830.50|430|2024", "+|0.00||2024", "400  Cuenta 400|-1050.50|400|2024", "=|-220.00||"}},
        // The running totals as the whole calculation left them (line 2
        // printed 595.50), even after the detail of the line that reopened
        // the accumulator.
        {{.Linea = 3}, {"@TI1|0.00||2025"}},
        {{.Linea = 2}, {"TI1|-950.50||2025"}},
        {{.Linea = 3, .Derecha = true},
            {"999    (No existe)|0.00|999|2025", "*|0.00||2025", "2|0.00||2025", "=|0.00||"}},
    };
    for (const Case &c : cases) {
        // An ASSERT, since after a false return the rows compared next would not be those of this
        // line.
        ASSERT_TRUE(m_engine->BuildLineDetail(c.at)) << c.at.Linea;
        EXPECT_EQ(detailRows(), c.rows) << c.at.Linea << "\n" << detailRows().join(u'\n').toStdString();
    }
    // The calculation's filters travel with each row.
    TfwMemoryDataSet *d = m_engine->DetailTable();
    // detailRows() has left the table at its end, so it must go back to a row before its fields
    // are read.
    d->First();
    EXPECT_EQ(d->FieldByName(QStringLiteral("Centro"))->AsString(), "A01");
    EXPECT_EQ(d->FieldByName(QStringLiteral("Proyecto"))->AsString(), "P1");
    EXPECT_TRUE(d->FieldByName(QStringLiteral("ImputarIndirectos"))->AsBoolean());
    QStringList fields;
    // The order matters as well as the names: detailRows() takes the first four columns by
    // position.
    for (const dataset::Field *f : d->Fields())
        fields << f->FieldName();
    EXPECT_EQ(
        fields, QStringList({"Detalle", "Importe", "Cuenta", "Ejercicio", "Centro", "Proyecto", "ImputarIndirectos"}));
    // A line the statement does not have.
    EXPECT_FALSE(m_engine->BuildLineDetail({.Linea = 9}));
    EXPECT_TRUE(m_notes.isEmpty());

    // The closing parenthesis is the fifth character. The token before it was already listed when
    // the error came, so the detail keeps that row and has no total.
    calculate({statementLeftLine(1, "S430)")});
    ASSERT_TRUE(m_engine->BuildLineDetail({.Linea = 1}));
    // The calculation has put notes of its own for this formula, so the detail's is looked for at
    // the end of the list.
    EXPECT_EQ(m_notes.last(), "Error en Formula: \"S430)\" en posición: 5");
    EXPECT_EQ(detailRows(), QStringList {"430  Cuenta 430|595.50|430|2025"});
}

TEST_F(StatementCalculationTest, ShowLineDetailOpensTheFormulaDetailModally)
{
    struct Opened {
        QString cls;
        QVariant key;
        bool modal = false;
    };
    QList<Opened> opened;
    // The opener is global to the program. The replacement records what would be opened and
    // returns an empty result, so no window is needed.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &cls, const QVariant &key, bool modal) {
              opened << Opened {cls, key, modal};
              return QVariant();
          });
    calculate({{.line = 1, .formulaI = "S430+S400"}},
        {.Ejercicio = test::kFixtureJulyYear, .Meses = "03..06", .Empresas = "2"});
    m_engine->ShowLineDetail({.Linea = 1});
    m_engine->ShowLineDetail({.Linea = 7}); // none: nothing opens
    // Restored before the first ASSERT: the lambda refers to the local list, and a test ending
    // early would otherwise leave it installed after that list is gone.
    SetModuleWindowOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).cls, "TkvLDG542D");
    EXPECT_TRUE(opened.at(0).modal);
    // The window receives a single QVariant, and the detail's rows and filters travel inside it.
    // The months come out as "3..6" though "03..06" went in.
    const TLDGFormulaDetailKey key = ReadFormulaDetailKey(opened.at(0).key);
    EXPECT_EQ(key.Empresas, "2");
    EXPECT_EQ(key.Meses, "3..6");
    // The four rows are 430, the plus sign, 400 and the total.
    ASSERT_EQ(key.Filas.size(), 4);
    EXPECT_EQ(key.Filas.at(3).toList().at(0).toString(), "=");

    // Rebuilds the table from the key alone, as a receiver without access to the engine has to.
    // The field read at the end, 430, shows that filling leaves the table on its first row.
    TfwMemoryDataSet *copy = CreateFormulaDetailTable(m_owner.get());
    FillFormulaDetailTable(*copy, key);
    EXPECT_EQ(copy->RecordCount(), 4);
    EXPECT_EQ(copy->FieldByName(QStringLiteral("Cuenta"))->AsString(), "430");
}

// Both conditions are needed: a centre without imputation, or imputation without a centre, keeps
// the two decimals even though the company has none.
TEST_F(StatementCalculationTest, AmountsRoundToTheCompanyDecimalsOnlyWithACentreAndImputation)
{
    // SetUp has already stored and loaded the default settings, so the row is written again and
    // then reloaded, in that order.
    test::writeCompany(*s_db, {.decimals = 0});
    ReloadCompanySettings(m_conn.get());
    const std::vector<FxFinancialStatementLine> lines {
        statementLeftLine(1, "#1,4"), statementLeftLine(2, "#1,4"), statementLeftLine(3, "TI1")};
    struct Case {
        const char *centre;
        bool impute;
        QStringList amounts; // left amount of the year, per line
    };
    // 1.4 + 1.4 = 2.8 rounds to 3, whereas adding the rounded lines would give 2. The accumulator
    // must therefore receive the amount before it is rounded for display.
    const Case cases[] = {
        // The total adds the amounts as calculated, then rounds.
        {"A01", true, {"1.00", "1.00", "3.00"}},
        {"A01", false, {"1.40", "1.40", "2.80"}},
        {"", true, {"1.40", "1.40", "2.80"}},
    };
    for (const Case &c : cases) {
        calculate(lines, {.Ejercicio = test::kFixtureJulyYear, .Centro = c.centre, .ImputarIndirectos = c.impute});
        QStringList amounts;
        // Section 2, counting from 0, is the cell after the line number and the text.
        for (const QString &row : resultRows())
            amounts << row.section(u'|', 2, 2);
        EXPECT_EQ(amounts, c.amounts) << c.centre << c.impute;
    }
}

TEST_F(StatementCalculationTest, ConsolidatesOtherCompaniesWrittenEitherWay)
{
    // Debits 43000001 by 100 in company 2, in the current year only: 595.50 becomes 695.50 and the
    // 830.50 of the year before stays. August is month 2 because the year opens in July.
    test::writeJournalEntry(*s_db,
        {.company = 2,
            .year = test::kFixtureJulyYear,
            .date = QDate(2025, 8, 1),
            .month = 2,
            .lines = {{"43000001", "D", "100"}, {"57200001", "H", "100"}}});
    struct Case {
        const char *empresas;
        const char *row;
    };
    // Company 3 has been given no entry here, so naming it changes nothing; its rows show that
    // both "|" and ";" separate the list.
    const Case cases[] = {
        {"", "1|     L1|595.50|830.50|     |0.00|0.00||"},
        {"2", "1|     L1|695.50|830.50|     |0.00|0.00||"},
        {"2|3", "1|     L1|695.50|830.50|     |0.00|0.00||"},
        {"2;3", "1|     L1|695.50|830.50|     |0.00|0.00||"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            calculate({statementLeftLine(1, "S430")}, {.Ejercicio = test::kFixtureJulyYear, .Empresas = c.empresas}),
            QStringList {QLatin1String(c.row)})
            << c.empresas;
    // The ledger is shared by the suite, so the entry must go. The loop uses EXPECT and not
    // ASSERT, which lets this line run after a failed comparison too.
    test::clearJournalEntries(*s_db, 2);
}

TEST_F(StatementCalculationTest, WhatMustExistStopsBeforeTheResultChanges)
{
    calculate({statementLeftLine(1, "S43")});
    const QStringList before = resultRows();
    // Makes sure there is a row to lose; comparing two empty results would prove nothing.
    ASSERT_EQ(before.size(), 1);
    struct Case {
        const char *code;
        int year;
        const char *months;
        const char *text; // empty: any stop
    };
    // An unknown statement, a year not in the ledger, a range that runs backwards and one with a
    // single dot. The first two accept whatever text is raised.
    const Case cases[] = {
        {"NOHAY", test::kFixtureJulyYear, "00..12", ""},
        {"T", 2030, "00..12", ""},
        {"T", test::kFixtureJulyYear, "07..03", "El Rango de Meses Incorrecto"},
        {"T", test::kFixtureJulyYear, "5.6", "Rango Incorrecto. Falta un punto entre los meses"},
    };
    for (const Case &c : cases) {
        // Calls the engine directly, because calculate() would write the statement and replace the
        // code by "T", and the unknown code would never be tried.
        const QString raised = test::RaisedText(
            [&] { m_engine->Calculate({.Codigo = c.code, .Ejercicio = qint16(c.year), .Meses = c.months}); });
        if (*c.text)
            EXPECT_EQ(raised, QLatin1String(c.text)) << c.code << c.year << c.months;
        else
            EXPECT_FALSE(raised.isEmpty()) << c.code << c.year << c.months;
        // The old rows must survive the stop, which holds only if the checks come before the
        // result table is emptied.
        EXPECT_EQ(resultRows(), before) << c.code << c.year << c.months;
    }
}

} // namespace
} // namespace talvo
