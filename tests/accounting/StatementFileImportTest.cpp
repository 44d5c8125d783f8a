// The generator's import of a statement file: its questions, what each
// answer does, and that a refused or cancelled import keeps the old
// statement row for row. Also the line insertion and the comparative.
#include <QFile>
#include <QTemporaryDir>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDG542.h"
#include "accounting/kvLDGInformesIE.h"
#include "framework/data/fwContext.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Works in a database of its own and puts back the same old statement before each test, so a test
// may replace or delete it freely. The files to import go into a temporary directory that is
// removed along with the test object.
class StatementFileImportTest : public test::LedgerTest<StatementFileImportTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_statement_import")); }
    void SetUp() override
    {
        test::LedgerTest<StatementFileImportTest>::SetUp();
        seed();
        ASSERT_TRUE(m_dir.isValid());
    }
    static void seed()
    {
        // Only the headers are deleted; their lines must go with them, since the same lines are
        // inserted again below and rows() is compared across several seeds.
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesCab"));
        // The statement a file may replace: lines with gaps.
        s_db->exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES "
                                  "('BAL', 'Balance antiguo', now(), now())"));
        s_db->exec(QStringLiteral(
            "INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI, ImprimirI, TextoD, FormulaD, ImprimirD, "
            "EstiloLetra) VALUES ('BAL', 2, 'Activo', 'S2', 0, 'Pasivo', 'S1', 1, 2),"
            "('BAL', 5, '  Clientes', 'S430', 2, NULL, NULL, 0, 0),"
            "('BAL', 9, 'Total', 'TI', 3, 'Total', 'TD', 0, 1)"));
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void writeFile(const char *name, const QByteArray &bytes) const
    {
        // Opened without text mode, so the tabs and the CR LF endings reach the file exactly as
        // given. Opening for writing also empties a file left by an earlier case.
        QFile f(path(name));
        // Inside a helper an ASSERT ends the helper and not the test, which would go on without
        // the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every statement with its lines, in code and line order.
    static QString rows()
    {
        // The header gets line -1 so that it sorts before its own lines. The COALESCE calls are
        // needed because joining a null with || gives null, and string_agg leaves nulls out: a
        // line without a right side would vanish from the comparison.
        return value(
            QStringLiteral("SELECT string_agg(x, '|' ORDER BY c, l) FROM ("
                           "SELECT Codigo AS c, -1 AS l, Codigo || ';' || Nombre AS x FROM LDGInformesCab UNION ALL "
                           "SELECT Codigo, Linea, Codigo || ';' || Linea || ';' || COALESCE(TextoI, '') || ';' || "
                           "COALESCE(FormulaI, '') || ';' || ImprimirI || ';' || COALESCE(TextoD, '') || ';' || "
                           "COALESCE(FormulaD, '') || ';' || ImprimirD || ';' || EstiloLetra FROM LDGInformesLin) t"))
            .toString();
    }
    // A small file of code BAL whose lines print by the older letters.
    void writeNewBal(const char *name) const
    {
        // Two LI records with the same line number form one line, the third field giving the side,
        // 1 left and 2 right. The fifth is the letter style, where N is stored as 0 and G as 2,
        // and the sixth the print letter.
        writeFile(name,
            "CA\tBAL\tBalance nuevo\r\n"
            "LI\t7\t1\tCaja\tN\tS\tS570\t\r\n"
            "LI\t7\t2\tBancos\tN\tN\tS572\t\r\n"
            "LI\t8\t1\tDeudas\tG\t>\tS400\t\r\n"
            "LI\t8\t2\tOtras\tG\t<\tS410\t\r\n");
    }

    QTemporaryDir m_dir;
};

// A scripted run of the import dialog: what the user answers, what the user types and what must
// come of it.
struct TAnswerCase {
    const char *name;
    // The options chosen in turn (2 is also what closing the dialog gives).
    std::vector<int> answers;
    // The codes typed in turn for "Crear un nuevo informe"; a null one cancels.
    std::vector<const char *> typed;
    // The code imported; empty: the import ended without change.
    const char *imported;
    // How many times the exists question was put.
    int questions;
};

// The three answers are 0 to replace, 1 for a new code and 2 to cancel. A new code that exists as
// well leads back to the question, so answers and typed codes are used up in turn.
TEST_F(StatementFileImportTest, EachAnswerOfTheExistsQuestionDoesWhatItSays)
{
    // In the second case "bal" counts as taken although BAL is what is stored, so the question
    // comes a second time and BAL2 is then accepted: two questions in all.
    const TAnswerCase cases[] = {
        {"replace", {0}, {}, "BAL", 1},
        {"new code, asked again while it exists", {1, 1}, {"bal", "BAL2"}, "BAL2", 2},
        {"new code, input cancelled", {1}, {nullptr}, "", 1},
        {"cancel", {2}, {}, "", 1},
        {"new code, then cancel", {1, 2}, {"BAL"}, "", 2},
    };
    writeNewBal("new.txt");
    // Taken once for all cases, so each case has to start from exactly the seeded statement.
    const QString before = rows();
    for (const TAnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesCab WHERE Codigo <> 'BAL'"));
        TLDGStatementFileImport import(nullptr, m_conn.get(), SessionContext());
        std::size_t asked = 0;
        std::size_t typed = 0;
        const std::optional<QString> code = import.ImportFile(
            path("new.txt"),
            [&](const TfwRuleNote &note) {
                // The first question names the code in the file, and a later one the code typed
                // last, in the letters it was typed in: after "bal" it says "bal".
                EXPECT_EQ(note.Text,
                    QStringLiteral("Ya Existe un informe con el código %1\r\n ¿Que desea hacer?")
                        .arg(asked == 0 ? QStringLiteral("BAL") : QString::fromLatin1(c.typed[asked - 1])));
                EXPECT_EQ(note.Options,
                    (QStringList {QStringLiteral("&Sustituirlo"), QStringLiteral("&Crear un nuevo informe"),
                        QStringLiteral("&Cancelar Importación")}));
                EXPECT_EQ(note.DefaultAnswer, 0);
                // A question beyond the script is answered with cancel, so an import that keeps
                // asking ends and does not loop forever.
                return asked < c.answers.size() ? c.answers[asked++] : 2;
            },
            [&](const TfwTextQuestion &question) -> std::optional<QString> {
                EXPECT_EQ(question.Prompt, QStringLiteral("Código del Nuevo Informe"));
                const char *answer = typed < c.typed.size() ? c.typed[typed++] : nullptr;
                // No value means the input was cancelled, which ends the import; an empty string
                // would be a typed answer.
                if (!answer)
                    return std::nullopt;
                return QString::fromLatin1(answer);
            });
        EXPECT_EQ(int(asked), c.questions);
        // Without an imported code the old statement must be the same in each compared column,
        // including the line numbers with their gaps.
        if (!*c.imported) {
            EXPECT_FALSE(code);
            EXPECT_EQ(rows(), before);
            // Nothing was changed, so seeding again can be skipped.
            continue;
        }
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, QString::fromLatin1(c.imported));
        // The file's lines 7 and 8 become 1 and 2; "S" and "N" print as 0
        // and 1, ">" and "<" as 2 and 3.
        const QString imported = QString::fromLatin1(c.imported);
        EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Linea || ':' || TextoI || ImprimirI || TextoD || "
                                       "ImprimirD || EstiloLetra, ',' ORDER BY Linea) FROM LDGInformesLin WHERE "
                                       "Codigo = '%1'")
                            .arg(imported))
                      .toString(),
            QStringLiteral("1:Caja0Bancos10,2:Deudas2Otras32"));
        // BAL sorts before BAL2, so an untouched old statement is the start of the new text.
        if (imported != u"BAL") {
            EXPECT_TRUE(rows().startsWith(before)) << "the old statement stays";
        }
        // The replacing case has overwritten BAL; without this the next comparison with the first
        // snapshot would fail.
        seed();
    }
}

TEST_F(StatementFileImportTest, NoQuestionWithoutAStatementOfTheCode)
{
    // The code has blanks around it in the file and is expected as "OTRO", so it is trimmed before
    // it is looked up and stored. The print codes here are digits, the other form the import
    // takes.
    writeFile("other.txt", "CA\t  OTRO \tOtro informe\r\nLI\t1\t1\tA\t0\t0\tS1\t\r\n");
    TLDGStatementFileImport import(nullptr, m_conn.get(), SessionContext());
    int asked = 0;
    // The handler would answer cancel, so a question put by mistake would also end the import
    // without a code. The handler for a typed code is left empty, as it must not be called.
    const auto code = import.ImportFile(path("other.txt"),
        [&](const TfwRuleNote &) {
            ++asked;
            return 2;
        },
        {});
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, QStringLiteral("OTRO"));
    EXPECT_EQ(value(QStringLiteral("SELECT Nombre FROM LDGInformesCab WHERE Codigo = 'OTRO'")).toString(),
        QStringLiteral("Otro informe"));
}

// The import has to be all or nothing. In the last two cases the fault sits in the last record,
// after the replacement was agreed to and valid records came before it, so whatever was done by
// then must be undone.
TEST_F(StatementFileImportTest, ARefusedFileLeavesTheOldStatementAsItWas)
{
    struct {
        const char *name;
        QByteArray bytes;
    } const cases[] = {
        {"no CA record", "LI\t1\t1\tCaja\t0\t0\tS570\t\r\n"},
        {"empty file", ""},
        {"the server refuses the last record",
            "CA\tBAL\tBalance nuevo\r\nLI\t1\t1\tCaja\t0\t0\tS570\t\r\n"
            "LI\t1\t2\tBancos\t0\t0\tS572\t\r\n"
            "LI\t2\t1\tFuera\t0\t8000000\tS1\t\r\n"},
        {"a print code that is no number at the last record",
            "CA\tBAL\tBalance nuevo\r\n"
            "LI\t1\t1\tCaja\t0\t0\tS570\t\r\n"
            "LI\t2\t1\tX\t0\t8x\tS1\t\r\n"},
    };
    const QString before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("bad.txt", c.bytes);
        TLDGStatementFileImport import(nullptr, m_conn.get(), SessionContext());
        int asked = 0;
        const QString error = test::RaisedText(
            [&] {
            import.ImportFile(
                path("bad.txt"),
                [&](const TfwRuleNote &) {
                    ++asked;
            // Replacing is the answer that puts the old statement at risk; a cancel would leave it
            // alone in any case.
            return 0; // replace
            },
            {});
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rows(), before);
    // The two files without a CA record at the start must be refused with this text and with no
    // question put. For the others the text depends on where the failure arises, so any error will
    // do.
    if (QByteArray(c.bytes).left(2) != "CA") {
        EXPECT_EQ(error, QStringLiteral("El Contenido del fichero no es valido"));
        EXPECT_EQ(asked, 0) << "the file is checked before any question";
    }
}
}

TEST_F(StatementFileImportTest, AnExportImportedUnderAnotherCodeIsNumberedFromOne)
{
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Export(QStringLiteral("BAL"), path("LDGINFBAL.TXT"));
    TLDGStatementFileImport import(nullptr, m_conn.get(), SessionContext());
    // The file still carries the code BAL, which exists, so the question comes up and the answer 1
    // leads to the typed code.
    const auto code = import.ImportFile(
        path("LDGINFBAL.TXT"), [](const TfwRuleNote &) { return 1; },
        [](const TfwTextQuestion &) -> std::optional<QString> { return QStringLiteral("COPIA"); });
    ASSERT_TRUE(code);
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Linea || ';' || COALESCE(TextoI, '') || ';' || "
                                   "COALESCE(FormulaI, '') || ';' || ImprimirI || ';' || COALESCE(TextoD, '') || ';' "
                                   "|| COALESCE(FormulaD, '') || ';' || ImprimirD || ';' || EstiloLetra, '|' ORDER BY "
                                   "Linea) FROM LDGInformesLin WHERE Codigo = 'COPIA'"))
                  .toString(),
        QStringLiteral("1;Activo;S2;0;Pasivo;S1;1;2|2;  Clientes;S430;2;;;0;0|3;Total;TI;3;Total;TD;0;1"));
}

TEST_F(StatementFileImportTest, InsertingALineMovesTheLaterOnesUp)
{
    // The seeded lines have gaps; the shift is easier to see on five consecutive ones.
    s_db->exec(QStringLiteral("DELETE FROM LDGInformesLin"));
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI) VALUES ('BAL', 1, 'a'), "
                              "('BAL', 2, 'b'), ('BAL', 3, 'c'), ('BAL', 4, 'd'), ('BAL', 5, 'e')"));
    auto *lines = create<TdcLDGInformesLin>(QStringLiteral("Lineas"));
    lines->SelectWhere(
        -1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), QStringLiteral("BAL"), QStringLiteral("="));
    // The row the table stands on decides where the new line goes: it takes that row's number.
    ASSERT_TRUE(lines->DataSet()->Locate(QStringLiteral("Linea"), 3));
    EXPECT_EQ(InsertStatementLine(*lines, QStringLiteral("BAL")), 3);
    // The new line is 3 and has no text, hence the "-"; c, d and e move to 4, 5 and 6. Moving c
    // before d has left 4 would put two lines under one number, so the order of the shift matters.
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Linea || COALESCE(TextoI, '-'), ',' ORDER BY Linea) FROM "
                                   "LDGInformesLin WHERE Codigo = 'BAL'"))
                  .toString(),
        QStringLiteral("1a,2b,3-,4c,5d,6e"));
}

TEST_F(StatementFileImportTest, TheFormulaCheckStopsOnTheFirstFaultyFormula)
{
    s_db->exec(QStringLiteral("DELETE FROM LDGInformesLin"));
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, FormulaI, FormulaD) VALUES "
                              "('BAL', 1, 'S430/S431', 'TI1'), ('BAL', 2, 'S43A', 'S430+'), ('BAL', 3, 'S1', 'S1)')"));
    auto *lines = create<TdcLDGInformesLin>(QStringLiteral("Lineas"));
    lines->SelectWhere(
        -1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), QStringLiteral("BAL"), QStringLiteral("="));
    // Records the field focused for each formula checked, and so the order of the checks.
    QStringList focused;
    const QString error = test::RaisedText(
        [&] { CheckStatementFormulas(*lines, [&](dataset::Field *f) { focused << f->FieldName(); }); });
    // The right formula of a line goes first; the evaluator's failure stands
    // one past the formula's end.
    EXPECT_EQ(error, QStringLiteral("Error en Formula D. en posición: 6"));
    EXPECT_EQ(focused, (QStringList {"FormulaD", "FormulaI", "FormulaD"}));
    // The table stays on the faulty line, so the user finds the cursor at the formula the message
    // speaks of.
    EXPECT_EQ(lines->Linea->AsInteger(), 2);

    s_db->exec(QStringLiteral("UPDATE LDGInformesLin SET FormulaD = 'S430', FormulaI = 'S430' WHERE Linea IN (2, 3)"));
    // The update went straight to the database, so the table has to read its rows again before the
    // check.
    lines->Refresh();
    // With no fault left nothing is raised. The focus callback may be empty.
    EXPECT_EQ(test::RaisedText([&] { CheckStatementFormulas(*lines, {}); }), QString());
}

// Needs no database: a formula is judged by its text alone, without any balances.
TEST(StatementFormulaError, SyntaxAndEvaluatorErrorsAreRefusedDivisionByZeroIsNot)
{
    // A null error means the formula is accepted, the empty one included. The positions follow the
    // same count from 1: the A of S43A is at 4, the stray parenthesis at 5, and the missing
    // operand after "S430+" at 6, past the end.
    const struct {
        const char *formula;
        const char *error;
    } cases[] = {
        {"", nullptr},
        {"S430/S431", nullptr},
        {"(-S430) + #1,5", nullptr},
        {"S430+", "Error en Formula I. en posición: 6"},
        {"S43A", "Error en Formula I. en posición: 4"},
        {"S430)", "Error en Formula I. en posición: 5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        // The second argument is the name the message gives the formula, so one check serves both
        // columns.
        const std::optional<QString> error
            = StatementFormulaError(QString::fromLatin1(c.formula), QStringLiteral("Formula I."));
        if (!c.error) {
            // The error is dereferenced in the streamed message, which is evaluated only if there
            // is one.
            EXPECT_FALSE(error) << error->toStdString();
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, QString::fromUtf8(c.error));
    }
}

// The comparative is the change in percent: actual / before - 1, times 100. For 150 against 100 it
// is 50, and for 100 against 300 it is -66.6667, rounded to the four decimals an amount holds.
TEST(StatementComparative, ZeroHundredOrTheRoundedRatio)
{
    // Amounts in ten-thousandths.
    const struct {
        // 1000000 is thus 100.0000. With nothing before, any amount other than 0 gives 100,
        // whatever its sign, which avoids a division by 0; two zeros give 0. The divisor keeps its
        // sign: -50 against -100 gives 0.5 - 1, so -50 and not 50.
        std::int64_t actual;
        std::int64_t before;
        std::int64_t expected;
    } cases[] = {
        {0, 0, 0},
        {2500000, 0, 1000000},
        {-2500000, 0, 1000000},
        {0, 800000, -1000000},
        {1500000, 1000000, 500000},
        {1000000, 3000000, -666667},
        {2000000, 3000000, -333333},
        {-500000, -1000000, -500000},
        {12345, 10000, 234500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.actual);
        // Compared as raw integers, so a difference in the fourth decimal fails the case: -33.3333
        // must be exactly -333333.
        EXPECT_EQ(StatementComparative(Currency::fromRaw(c.actual), Currency::fromRaw(c.before)).raw(), c.expected);
    }
}

} // namespace
} // namespace talvo
