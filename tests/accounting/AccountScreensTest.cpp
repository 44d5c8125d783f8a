// The rules of the chart-of-accounts screens without a screen: search texts,
// the group tree, levels, the card's field rules, the exchange file, the
// monthly balances and the balance drill-down.
#include <QSqlQuery>
#include <QTemporaryDir>

#include "accounting/AccountCard.h"
#include "accounting/AccountSearch.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGCuentasIE.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwTxtFil.h"
#include "platform/dataset/core/Field.h"
#include "tests/accounting/LedgerTestSupport.h"
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace talvo {
namespace {

// The lines of an 8-bit file, CR LF ends dropped.
QStringList readAnsiLines(const QString &path)
{
    // A file that cannot be opened gives an empty list and no failure here, so a caller has to
    // check the size before it indexes the lines. An empty file gives one empty line instead,
    // because splitting an empty text yields one part.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("windows-1252");
    QString text = decode(f.readAll());
    // The last line's end is taken off first. Otherwise "a CR LF b CR LF" would split into a, b
    // and an empty third part, and the line counts the tests compare would be one too high. Only
    // one end is dropped, so a blank last line still counts.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

void writeAnsiFile(const QString &path, const QString &text)
{
    QFile f(path);
    // A failed ASSERT only returns from this helper, which is why it must be void; the calling
    // test goes on. The QFile destructor closes and flushes the file on return, so an import can
    // read it right after.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder encode("windows-1252");
    f.write(encode(text));
}

class AccountScreensTest : public test::LedgerTest<AccountScreensTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_account_screens")); }
    void SetUp() override
    {
        test::LedgerTest<AccountScreensTest>::SetUp();
        // The deletes have no company condition. These tests write accounts under companies 1 to
        // 4, and rows left over from one test would change the code lists and counts of the next.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios", "LDGCuentas"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // The codes a search lists, in code order.
    QStringList search(const QString &text, TAccountSearchMode mode)
    {
        TfwQueryMaker maker {CurrentCompany};
        auto *accounts = create<TdcLDGCuentas>();
        maker.SetConnection(m_conn.get());
        maker.Sources().Add(accounts);
        maker.Cols().Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"));
        maker.Order().Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"));
        // A text that makes no search is told apart from a search without hits: two blanks return
        // the marker "<nothing>", while "pepe bar" runs the query and returns an empty list.
        // Without the marker both would look the same in the table of cases.
        if (!AddAccountSearchFilters(maker, text, mode, TAccountParameters()))
            return {QStringLiteral("<nothing>")};
        maker.Prepare();
        maker.Open();
        QStringList codes;
        // Codes are trimmed so that blanks padding the column cannot make a comparison fail.
        for (TfwQuery *q = maker.QueryData(); !q->Eof(); q->Next())
            codes << q->Fields().at(0)->AsString().trimmed();
        return codes;
    }
};

TEST_F(AccountScreensTest, SearchTextsListTheExpectedAccounts)
{
    // Each sub-account can be found through a different column: title, NIF, trade name or free
    // text. The title of 57200001 holds LIKE wildcards and SQL comment signs, which must be
    // matched as plain characters.
    test::writeAccounts(*s_db,
        {{.code = "4", .title = "Acreedores y deudores"}, {.code = "43", .title = "Clientes"},
            {.code = "430", .title = "Clientes"}, {.code = "43000001", .title = "Cliente Bar Pepe"},
            {.code = "43000002", .title = "Bar cliente", .nif = "B12345678"},
            {.code = "43100001", .title = "Otro", .tradeName = "O'Hara cliente"},
            {.code = "57200001", .title = "Banco [x]_1 --;/*", .freeText1 = "100% libre"}});
    struct Case {
        const char *text;
        TAccountSearchMode mode;
        QStringList codes;
    };
    const auto S = TAccountSearchMode::StartsWith;
    const auto A = TAccountSearchMode::Anywhere;
    // A dot fills up with zeros to eight digits, so "43.1" is 43 + 00000 + 1 and finds only
    // 43000001. Under S "bar" finds the title that begins with it; under A it also finds "Cliente
    // Bar Pepe". The asterisk stands for any run of characters, and letter case makes no
    // difference.
    const Case cases[] = {
        {"43", S, {"43", "430", "43000001", "43000002", "43100001"}},
        {"43.1", S, {"43000001"}},
        {"  ", S, {"<nothing>"}},
        {"cliente bar", A, {"43000001"}},
        {"cliente bar", S, {"43000001"}},
        {"bar cli", S, {"43000002"}},
        {"bar pepe", A, {"43000001"}},
        {"pepe bar", A, {}}, // the words in their order
        {"bar", S, {"43000002"}},
        {"bar", A, {"43000001", "43000002"}},
        {"B123", S, {"43000002"}},
        {"O'Hara", S, {"43100001"}},
        {"o'hara cli", A, {"43100001"}},
        {"Banco [x]_1", S, {"57200001"}},
        {"Banco [", S, {"57200001"}},
        {"x]_", A, {"57200001"}},
        {"--;/*", A, {"57200001"}},
        {"'; DROP TABLE LDGCuentas; --", A, {}},
        {"Cli*Pepe", S, {"43000001"}},
        {"100% l", S, {"57200001"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.text), c.mode), c.codes) << c.text << " mode " << int(c.mode);
    EXPECT_EQ(test::accountCodes(*s_db).size(), 7); // nothing dropped by the hostile text
}

TEST_F(AccountScreensTest, TheGroupTreeSkipsACodeWhoseParentLevelIsMissing)
{
    // The third value of a node is its parent's index in the result list, or -1 for a root. Here
    // 21 gets 3, the place of "2", and 57 gets 5. The parent must already have been read, so the
    // input has to come in code order for the tree to be complete.
    const QList<TAccountTreeNode> nodes
        = BuildAccountGroupTree({{"1", "Financiación"}, {"10", "Capital"}, {"100", "Capital social"},
            {"2", "Inmovilizado"}, {"210", "Sin padre"}, {"21", "Inmaterial"}, {"2100", "Bajo 21"}, {"4300", "Sin 43"},
            {"5", "Cuentas financieras"}, {"57", "Tesorería"}, {"700", "Sin 7 ni 70"}, {"7000", "Tampoco"}});
    const QList<TAccountTreeNode> expected {{"1", "1 Financiación", -1}, {"10", "10 Capital", 0},
        {"100", "100 Capital social", 1}, {"2", "2 Inmovilizado", -1}, {"21", "21 Inmaterial", 3}};
    // 210 comes before its parent 21 (missing at that point) and is skipped;
    // 2100 finds no code of length 3 after 21 emptied the slot; 700 is not
    // under 57, the last code of length 2.
    ASSERT_EQ(nodes.size(), 7);
    // The size was asserted before this loop, as indexing past the end of a QList is not allowed.
    // The five nodes before group 5 are compared here, the other two by hand below.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nodes[i], expected[i]) << i;
    EXPECT_EQ(nodes[5], (TAccountTreeNode {"5", "5 Cuentas financieras", -1}));
    EXPECT_EQ(nodes[6], (TAccountTreeNode {"57", "57 Tesorería", 5}));
    // The code is the part of the label before its first blank, so a title may hold blanks of its
    // own.
    EXPECT_EQ(AccountTreeNodeCode(QStringLiteral("430 Clientes euros")), QStringLiteral("430"));
}

TEST_F(AccountScreensTest, LevelSelectorTextsAndTicks)
{
    struct Case {
        const char *text;
        QList<bool> ticked;
        const char *back;
    };
    // Numbers above the level count, zero and non-numbers are ignored, and the text is written
    // back in ascending order: "5;1;9;0;x" ticks 1 and 5 and returns "1;5". All ticked and none
    // ticked both become an empty text, which reads back as all ticked, so "9" does not survive a
    // round trip.
    const Case cases[] = {
        {"", {true, true, true, true, true}, ""}, {"1;5", {true, false, false, false, true}, "1;5"},
        {"5;1;9;0;x", {true, false, false, false, true}, "1;5"}, {"1;2;3;4;5", {true, true, true, true, true}, ""},
        {"9", {false, false, false, false, false}, ""}, // none ticked: all levels
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TickedLevels(QString::fromLatin1(c.text), 5), c.ticked) << c.text;
        EXPECT_EQ(LevelsText(TickedLevels(QString::fromLatin1(c.text), 5)), QString::fromLatin1(c.back)) << c.text;
    }
}

TEST_F(AccountScreensTest, PyramidTextIndentsByLevel)
{
    const TAccountParameters p;
    // Each level adds four blanks: none for one digit, 4 for two digits, 12 for four. An
    // eight-digit sub-account counts as the fifth level, directly below four digits, and so gets
    // 16 blanks instead of 28.
    EXPECT_EQ(PyramidAccountText("4", "A", p), "4  A");
    EXPECT_EQ(PyramidAccountText("43", "B", p), "    43  B");
    EXPECT_EQ(PyramidAccountText("4300", "C", p), QString(12, u' ') + "4300  C");
    EXPECT_EQ(PyramidAccountText("43000001", "D", p), QString(16, u' ') + "43000001  D");
}

// The account's IBAN is stored in its electronic form and shown by four.
TEST_F(AccountScreensTest, BankCodesAndMessageBar)
{
    struct Case {
        const char *typed;
        const char *stored;
        const char *shown;
    };
    // Twenty digits with correct control digits are completed to an IBAN with ES and its two check
    // digits. If the control digits are wrong, or a digit is missing, the digits are kept as typed
    // and only the display groups them. Blanks are removed and small letters raised before
    // storing.
    const Case cases[] = {
        {"21000418450200051332", "ES9121000418450200051332", "ES91 2100 0418 4502 0005 1332"},
        {" 21000813610123456789 ", "ES7921000813610123456789", "ES79 2100 0813 6101 2345 6789"},
        {"21000418460200051332", "21000418460200051332", "2100 0418 4602 0005 1332"}, // wrong control digits
        {"2100041845020005133", "2100041845020005133", "2100 0418 4502 0005 133"},
        {"es91 2100 0418 4502 0005 1332  ", "ES9121000418450200051332", "ES91 2100 0418 4502 0005 1332"},
    };
    auto *accounts = create<TdcLDGCuentas>();
    // The field needs a row being edited to take text. The appended row only serves that purpose,
    // and the Cancel after the loop discards it, so no account is stored.
    accounts->OpenAndAppend();
    for (const Case &c : cases) {
        accounts->CuentaBanco->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(accounts->CuentaBanco->AsString(), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(accounts->CuentaBanco->DisplayText(), QString::fromLatin1(c.shown)) << c.typed;
    }
    accounts->Cancel();
    // Each part of the message brings its own trailing blank, so the parts can be joined in any
    // combination and no part leaves an empty text.
    EXPECT_EQ(AccountMessageBarText(1, true), "BAJA BLOQUEADA ");
    EXPECT_EQ(AccountMessageBarText(0, true), "BLOQUEADA ");
    EXPECT_EQ(AccountMessageBarText(0, false), "");
    // The dot is replaced by as many zeros as reach eight digits: 43 + 00000 + 7. A text with a
    // letter, or one already longer than eight digits, comes back unchanged, so the caller still
    // has to validate the result.
    EXPECT_EQ(TypedAccountCode("43.7", TAccountParameters()), "43000007");
    EXPECT_EQ(TypedAccountCode("43a", TAccountParameters()), "43a");
    EXPECT_EQ(TypedAccountCode("430000011", TAccountParameters()), "430000011");
}

TEST_F(AccountScreensTest, NextFreeCodeBelowAnAccount)
{
    test::writeAccounts(*s_db,
        {{.code = "4", .title = "G"}, {.code = "43", .title = "G"}, {.code = "430", .title = "G"},
            {.code = "4300", .title = "G"}, {.code = "4301", .title = "G"}, {.code = "43000001", .title = "S"},
            {.code = "43000007", .title = "S"}, {.code = "43009995", .title = "S"}});
    auto *accounts = create<TdcLDGCuentas>();
    TAccountCard card(m_owner.get(), accounts, {});
    // The answer follows 43000007. The gap from 43000002 to 43000006 is not filled, and the far
    // higher 43009995 does not push the number up to 43009996.
    EXPECT_EQ(card.NextFreeCodeBelow("43000001"), "43000008");
    // The new code keeps the length of the given one: with 4300 and 4301 taken, the next is 4302,
    // and the eight-digit codes that begin with 4300 play no part.
    EXPECT_EQ(card.NextFreeCodeBelow("4300"), "4302");
}

TEST_F(AccountScreensTest, ExportThenImportIntoAnEmptyCompanyRestoresTheRows)
{
    // The first row is mostly NULL, the second has a value of each kind: accented text, dates, an
    // integer and a number with four decimals. Together they show that both gaps and values
    // survive being written as text.
    s_db->exec(QStringLiteral(
        "INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, Comentario, FechaBloqueo, Estatus, NIF, Poblacion, "
        "CPostal, EMail1, CuentaBanco, LibreFecha1, LibreEntero1, LibreNumerico1) VALUES "
        "(1, '4', 'Grupo 4', NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),"
        "(1, '43000001', 'Cliente Ñandú', 'Nota', '2024-03-05', 1, 'B12345678', 'Alcañiz', '44600', 'a@b.es', "
        "'ES9121000418450200051332', '2023-12-31', 3, 1234.5678)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cuentas.txt"));
    TkvLDGCuentasIE engine(m_owner.get(), m_conn.get());
    engine.Export(SessionContext(), file);
    const QStringList lines = readAnsiLines(file);
    // One header line and two accounts in code order, so lines[2] is 43000001. The assert stops
    // the test before a shorter list is indexed.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "[LDG CUENTAS]\t1.0");
    EXPECT_TRUE(lines[2].startsWith("[CTA]\t43000001\tCliente Ñandú\tNota\t")) << lines[2].toStdString();
    // The tag and 28 values. Splitting keeps empty parts, so columns without a value still hold
    // their place and later ones do not shift to the left.
    EXPECT_EQ(lines[2].split(u'\t').size(), 29);

    // Import writes to the current company, so the switch must come before it; otherwise the file
    // would only update the rows of company 1 that it was made from.
    CurrentCompany = 2;
    engine.Import(SessionContext(), file);
    const QString columns = TkvLDGCuentasIE::Columns().join(u',');
    // Reads just the columns the engine exchanges, as text. A NULL and an empty string both turn
    // into an empty value here, so this comparison does not tell them apart.
    const auto rows = [&](int company) {
        QSqlQuery q(s_db->connection());
        q.exec(
            QStringLiteral("SELECT %1 FROM LDGCuentas WHERE Empresa = %2 ORDER BY Cuenta").arg(columns).arg(company));
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < TkvLDGCuentasIE::Columns().size(); ++i)
                values << q.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    };
    // The count is asserted first because two empty results would also compare as equal.
    ASSERT_EQ(rows(2).size(), 2);
    EXPECT_EQ(rows(2), rows(1));
}

TEST_F(AccountScreensTest, ImportRefusesAnotherFileAndAddsAndUpdatesOnly)
{
    test::writeAccounts(*s_db, {{.code = "4", .title = "Viejo"}, {.code = "5", .title = "Se queda"}});
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("otro.txt"));
    // The account line below the header is well formed, so it is the header alone that makes the
    // import refuse the file. The check of the codes afterwards shows that account 6 was not
    // written before the refusal.
    writeAnsiFile(other, "[LDG ASIENTOS MODELO]\t1.0\r\n[CTA]\t6\tSeis\r\n");
    TkvLDGCuentasIE engine(m_owner.get(), m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { engine.Import(SessionContext(), other); }),
        QStringLiteral("El contenido del fichero %1 es desconocido").arg(other));
    EXPECT_EQ(test::accountCodes(*s_db), QStringList({"4", "5"}));

    const QString good = dir.filePath(QStringLiteral("bueno.txt"));
    // The header is recognised in small letters too, blanks around a code are dropped, and a line
    // may end before its last columns. Account 5 is not in the file and must stay, as an import
    // never deletes.
    writeAnsiFile(good, "[ldg cuentas]\t1.0\r\n[CTA]\t4\tNuevo título\r\n[CTA]\t 6 \tSeis\t\t\r\n");
    engine.Import(SessionContext(), good);
    EXPECT_EQ(test::accountCodes(*s_db), QStringList({"4", "5", "6"}));
    EXPECT_EQ(value("SELECT Titulo FROM LDGCuentas WHERE Cuenta = '4'").toString(), "Nuevo título");
    EXPECT_EQ(value("SELECT Titulo FROM LDGCuentas WHERE Cuenta = '5'").toString(), "Se queda");
}

TEST_F(AccountScreensTest, AnImportFailingHalfWayInsideItsTransactionLeavesTheChart)
{
    test::writeAccounts(*s_db, {{.code = "4", .title = "Antes"}});
    QString text = QStringLiteral("[LDG CUENTAS]\t1.0\r\n");
    // The first arg call fills both places marked %1, the second one the last field. Only the
    // tenth line, account 4010, gets 7 there instead of 0, and that is the value the import fails
    // on, with nine good lines before it.
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("[CTA]\t%1\tCuenta %1\t\t\t%2\r\n").arg(4000 + i).arg(i == 10 ? 7 : 0);
    text += QStringLiteral("[CTA]\t4\tDespués\r\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cuentas.txt"));
    writeAnsiFile(file, text);
    TkvLDGCuentasIE engine(m_owner.get(), m_conn.get());
    const QString raised = test::RaisedText([&] {
        // The transaction lives inside the lambda. When Import raises, Commit is skipped and the
        // object is destroyed during unwinding, which takes back the lines already written. This
        // has happened by the time RaisedText returns, so the queries below see the final state.
        TfwTransaction transaction(*m_conn);
        engine.Import(SessionContext(), file);
        transaction.Commit();
    });
    EXPECT_FALSE(raised.isEmpty());
    EXPECT_EQ(test::accountCodes(*s_db), QStringList({"4"}));
    EXPECT_EQ(value("SELECT Titulo FROM LDGCuentas WHERE Cuenta = '4'").toString(), "Antes");
}

// The model chart the program ships: every line becomes an account of the
// new company, every account has its higher levels down to four digits, and
// the sub-accounts the program's defaults post to are there, titled as the
// chart writes them. The full import reads the same file to the same chart.
TEST_F(AccountScreensTest, TheShippedModelChartHoldsTheLevelsAndTheDefaultAccounts)
{
    const QStringList lines = readAnsiLines(TkvLDGCuentasIE::GetDefaultFileName());
    // This also catches a chart file that cannot be opened, since the reader then returns an empty
    // list. The name is printed so that a wrong path shows in the failure.
    ASSERT_GT(lines.size(), 1) << TkvLDGCuentasIE::GetDefaultFileName().toStdString();
    TkvLDGCuentasIE engine(m_owner.get(), m_conn.get());
    engine.ImportModelChart(3);
    const QStringList codes = test::accountCodes(*s_db, 3);
    // The header line is not an account, hence the minus one. A code that stood twice in the file
    // would update the first account instead of adding one, and the count would fall short.
    EXPECT_EQ(codes.size(), lines.size() - 1) << "one account a line, none twice";
    for (const QString &code : codes) {
        EXPECT_TRUE(code.size() == 8 || code.size() <= 4) << code.toStdString();
        // The limit of 5 stops the check at four digits for sub-accounts, and the code's own
        // length stops it for groups. For 43800001 the codes 4, 43, 438 and 4380 must exist; for
        // 438 only 4 and 43.
        for (qsizetype level = 1; level < std::min<qsizetype>(code.size(), 5); ++level)
            EXPECT_TRUE(codes.contains(code.left(level))) << code.toStdString() << " has no " << level << " digits";
    }

    const struct {
        const char *code, *title;
    } accounts[] = {
        {"1", "FINANCIACIÓN BÁSICA"},
        {"2", "ACTIVO NO CORRIENTE"},
        {"3", "EXISTENCIAS"},
        {"4", "ACREEDORES Y DEUDORES POR OPERACIONES COMERCIALES"},
        {"5", "CUENTAS FINANCIERAS"},
        {"6", "COMPRAS Y GASTOS"},
        {"7", "VENTAS E INGRESOS"},
        {"4000", "Proveedores (euros)"},
        {"4300", "Clientes (euros)"},
        {"4311", "Efectos comerciales descontados"},
        {"4312", "Efectos comerciales en gestión de cobro"},
        {"4315", "Efectos comerciales impagados"},
        {"4751", "Hacienda Pública, acreedora por retenciones practicadas"},
        {"5208", "Deudas por efectos descontados"},
        {"32500001", "Materiales diversos"},
        {"40700001", "Suplidos de proveedores"},
        {"43800001", "Suplidos a clientes"},
        {"47000001", "Hacienda Pública, deudora por IVA"},
        {"47200001", "Hacienda Pública, IVA soportado"},
        {"47201001", "H.P., IVA soportado pendiente de pago, criterio de caja"},
        {"47300002", "Hacienda Pública, retenciones IRPF soportadas"},
        {"47500001", "Hacienda Pública, acreedora por IVA"},
        {"47510002", "Hacienda Pública, acreedora por retenciones IRPF"},
        {"47700001", "Hacienda Pública, IVA repercutido"},
        {"47701001", "H.P., IVA repercutido pendiente de cobro, criterio de caja"},
        {"57000001", "Caja, euros"},
        {"57200001", "Bancos e instituciones de crédito c/c vista, euros"},
        {"57201001", "Bancos c/c vista, cobros con tarjeta de crédito"},
        {"57201003", "Bancos c/c vista, cheques"},
        {"60000001", "Compras de mercaderías"},
        {"60200001", "Compras de otros aprovisionamientos"},
        {"62600001", "Servicios bancarios y similares"},
        {"62908000", "Gastos por correos"},
        {"62910000", "Gastos varios"},
        {"62910020", "Gastos de mensajería"},
        {"62910050", "Gastos de gasolina"},
        {"66530001", "Descuentos sobre ventas por pronto pago"},
        {"66900001", "Gastos por financiación de compras"},
        {"70000001", "Ventas de mercaderías"},
        {"76530001", "Descuentos sobre compras por pronto pago"},
        {"76900001", "Ingresos por financiación de ventas"},
    };
    for (const auto &a : accounts)
        EXPECT_EQ(value(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 3 AND Cuenta = '%1'")
                            .arg(QLatin1String(a.code)))
                      .toString(),
            QString::fromUtf8(a.title))
            << a.code;

    // ImportModelChart takes its company as an argument, whereas Import uses the current one, so
    // the second chart needs the switch. Both go to companies without accounts, which makes the
    // two results comparable.
    CurrentCompany = 4;
    engine.Import(SessionContext(), TkvLDGCuentasIE::GetDefaultFileName());
    // The lambda needs no capture because s_db is a static member. It compares codes and titles
    // only, not the other columns.
    const auto chart = [](int company) {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Cuenta || '|' || Titulo FROM LDGCuentas WHERE Empresa = %1 ORDER BY Cuenta")
                   .arg(company));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    EXPECT_EQ(chart(4), chart(3));
}

TEST_F(AccountScreensTest, MonthlyBalancesOfAJulyToJuneYear)
{
    test::writeFiscalYear(*s_db, {.year = 2024, .opening = QDate(2024, 7, 1), .closing = QDate(2025, 6, 30)});
    test::writeFiscalYear(*s_db, {.year = 2023, .opening = QDate(2023, 7, 1), .closing = QDate(2024, 6, 30)});
    test::writeSmallChart(*s_db);
    // All entries of a year carry the same date, 15 July, so only the month value can decide the
    // row they land in. The bank line takes the opposite sign with the same amount, which keeps
    // each entry balanced.
    const auto entry = [](int year, int number, int month, const char *sign, const char *amount, int state = 1) {
        return test::FxJournalEntry {.year = year,
            .number = number,
            .date = QDate(year, 7, 15),
            .state = state,
            .month = month,
            .lines = {{"43000001", sign, amount}, {"57200001", sign[0] == 'D' ? "H" : "D", amount}}};
    };
    // January gives 100 - 40 = 60 and March 120. Month 0 goes to the "Inicial" row, month 13 shows
    // up in no row, and the 999 entry with state 0 is not counted. The total is therefore 10 + 60
    // + 120 = 190, against 100 for 2023.
    for (const test::FxJournalEntry &e : {entry(2024, 1, 0, "D", "10"), entry(2024, 2, 1, "D", "100"),
             entry(2024, 3, 1, "H", "40"), entry(2024, 4, 3, "D", "120"), entry(2024, 5, 13, "H", "500"),
             entry(2024, 6, 3, "D", "999", 0), entry(2023, 1, 3, "D", "100")})
        test::writeJournalEntry(*s_db, e);
    TLDGSaldosMensuales balances(m_owner.get(), m_conn.get(), 1);
    // The group 43 has to show the same figures as its sub-account, because it adds up the
    // accounts below it and no other one has entries.
    for (const char *account : {"43000001", "43"}) {
        balances.Execute(QString::fromLatin1(account), u'S', 2024, 2023, true);
        TfwMemoryDataSet *t = balances.Table();
        QStringList rows;
        for (t->First(); !t->Eof(); t->Next()) {
            QStringList values;
            for (const char *f : {"NombreMes", "Importe1", "Importe2", "Diferencia", "Desviacion"}) {
                const dataset::Field *field = t->FieldByName(QLatin1String(f));
                // A null amount is written as an empty text, not as 0.00, so the expected rows
                // also prove that months without entries stay empty instead of holding a zero.
                values << (field->IsNull()   ? QString()
                        : field->IsNumeric() ? field->AsCurrency().toString(2)
                                             : field->AsString());
            }
            rows << values.join(u'|');
        }
        // The months run from January to December although the year opens in July. March differs
        // by 120 - 100 = 20, which is 20 percent of 100. The opening row has nothing to compare
        // with, and its deviation is 0 rather than a division by zero.
        EXPECT_EQ(rows,
            QStringList({"Inicial|10.00||10.00|0.00", "||||", "Enero|60.00||60.00|0.00", "Febrero||||",
                "Marzo|120.00|100.00|20.00|20.00", "Abril||||", "Mayo||||", "Junio||||", "Julio||||", "Agosto||||",
                "Septiembre||||", "Octubre||||", "Noviembre||||", "Diciembre||||", "||||",
                "TOTALES|190.00|100.00|90.00|90.00"}))
            << account;
        EXPECT_EQ(t->FieldByName("Importe1")->DisplayLabel(), "Saldo 2024");
    }
    balances.Execute(QStringLiteral("43000001"), u'H', 2024, 2023, false);
    balances.Table()->First();
    // Two steps from the first row lead past the opening row and the blank one to January, whose
    // only credit is 40.
    for (int i = 0; i < 2; ++i)
        balances.Table()->Next();
    EXPECT_EQ(balances.Table()->FieldByName("Importe1")->AsCurrency().toString(2), "40.00");
    EXPECT_EQ(balances.Table()->FieldByName("Importe2")->DisplayLabel(), "Haber 2023");
    // With the last argument false, the blank row and the totals at the end are left out: 16 rows
    // become 14.
    EXPECT_EQ(balances.Table()->RecordCount(), 14);
}

TEST_F(AccountScreensTest, PercentDeviationInCurrency)
{
    const auto c = [](const char *t) { return Currency::parse(QString::fromLatin1(t)); };
    // The change is measured against the first value: (120 - 100) / 100 is 20 percent. A first
    // value of zero gives 0, and results are rounded to four decimals, as in (1 - 3) / 3 =
    // -66.6667.
    EXPECT_EQ(PercentDeviation(c("100"), c("120")), c("20"));
    EXPECT_EQ(PercentDeviation(c("0"), c("120")), c("0"));
    EXPECT_EQ(PercentDeviation(c("3"), c("1")), c("-66.6667"));
    // The base keeps its sign: (25 + 50) / -50 is -150, so a rise from a negative amount comes out
    // as a negative percentage.
    EXPECT_EQ(PercentDeviation(c("-50"), c("25")), c("-150"));
}

} // namespace
} // namespace talvo
