// The readers of accounts and draft entries from other programs' files: the
// A3 ledger listing and the tab-separated final balances, chart and
// journal, each checked on the rows it writes; the moving of an imported
// file to "Ok".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "interchange/LedgerImports.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

using testsupport::QueryRows;

// The minus may stand before or after the number. Points are dropped as thousands marks and the
// comma starts the decimals, so 1.234,56- is -1234.56. Blanks around it are ignored, and an empty
// or unreadable text gives zero instead of an error, so a caller cannot tell it from a real zero.
TEST(LedgerImportValues, A3AmountsReadTheirSignAndCommaOnly)
{
    const struct {
        const char *text;
        const char *amount;
    } cases[] = {{"1.234,56-", "-1234.5600"}, {"-1.234,56", "-1234.5600"}, {"1.234,56", "1234.5600"}, {"", "0.0000"},
        {"abc", "0.0000"}, {"  12 ", "12.0000"}, {"0,5", "0.5000"}};
    for (const auto &c : cases)
        EXPECT_EQ(A3Amount(QString::fromLatin1(c.text)).toString(), QLatin1String(c.amount)) << c.text;
}

// A seven-digit code gets its zeros after the fourth digit, as 4300-0-001 at eight digits. Twelve
// digits become ten by leaving out the fifth and sixth. Other codes come back as they are: a group
// such as 430, a code already at the length, and twelve digits when the company uses eight.
TEST(LedgerImportValues, A3CodesWidenOrDropTwoZeros)
{
    const struct {
        const char *code;
        int length;
        const char *converted;
    } cases[] = {{"4300001", 8, "43000001"}, {"4300001", 10, "4300000001"}, {"430000000001", 10, "4300000001"},
        {"430000000001", 8, "430000000001"}, {"43000001", 8, "43000001"}, {"430", 8, "430"}};
    for (const auto &c : cases)
        EXPECT_EQ(ConvertA3Account(QString::fromLatin1(c.code), c.length), QLatin1String(c.converted)) << c.code;
    // Dropping digits other than "00" would make two accounts one.
    try {
        // The fifth and sixth digits are 12 here. Without them the code would be 4300000001, the
        // very account that 430000000001 gives, and the movements of both would be mixed.
        ConvertA3Account(QStringLiteral("430012000001"), 10);
        ADD_FAILURE() << "a code losing digits was converted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No es posible convetir la cuenta: 430012000001"));
    }
}

TEST(LedgerImportFiles, TheFileMovesIntoOkAndAFinalEndOfFileIsDropped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("XDIARIO.TXT"));
    {
        // The inner block closes the file before it is read and moved.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is split after the byte F1 because the next letter, a, is also a hexadecimal
        // digit and would be taken into the escape.
        f.write("uno\r\nespa\xf1"
                "a\r\n\x1a");
    }
    // The byte 1A at the end adds no third line, and F1 is read as ñ.
    EXPECT_EQ(ReadImportLines(file), QStringList({QStringLiteral("uno"), QStringLiteral("españa")}));
    // An empty result means that the move succeeded. The folder Ok did not exist before and is
    // created on the way.
    EXPECT_EQ(MoveImportedFileToOk(file), QString());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Ok/XDIARIO.TXT"))));

    // A folder where "Ok" cannot be made: the file stays, a warning says so.
    const QString locked = dir.filePath(QStringLiteral("bloqueada"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString second = locked + QStringLiteral("/DIARIO.DBF");
    // A plain file named Ok takes the place of the folder. This blocks the move whatever rights
    // the user running it has, which a write-protected folder would not do for an administrator.
    for (const QString &name : QStringList {second, locked + QStringLiteral("/Ok")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The failed move is reported by the returned text and throws nothing, so the caller goes on
    // with its import done and has to show the warning itself.
    EXPECT_EQ(MoveImportedFileToOk(second),
        QStringLiteral("No se ha podido mover el archivo: ") + locked + QStringLiteral("/DIARIO.DBF a la carpeta: ")
            + locked + QStringLiteral("/Ok/"));
    EXPECT_TRUE(QFile::exists(second));
}

class LedgerImportsTest : public test::DataConnectionTest<LedgerImportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ledger_imports")); }
    void SetUp() override
    {
        test::DataConnectionTest<LedgerImportsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        ASSERT_TRUE(m_dir.isValid());
        // Entry lines go before their heads. The fiscal years are cleared too, because several
        // tests check that a failed or empty import leaves none behind.
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCuentas; "
                                  "DELETE FROM LDGEjercicios"));
        test::writeCompany(*s_db, {});
        // Company 2 has 10-digit sub-accounts.
        test::writeCompany(*s_db, {.id = 2, .parameters = {QStringLiteral("ContableSubcuentasLong=10")}});
        // This comes after both companies are written. Settings kept from before would still hold
        // the old account length, and the codes of company 2 would not be brought to ten digits.
        ForgetCompanySettings();
        // The open company's settings may be another suite's.
        ReloadCompanySettings(m_conn.get());
        // The chart is written for company 1, the default; company 2 starts without accounts of
        // its own from here.
        test::writeSmallChart(*s_db);
    }
    QString write(const QString &text) const
    {
        const QString file = m_dir.filePath(QStringLiteral("fichero.txt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text is stored in Latin-1, one byte per character. A character outside it would be
        // lost here, before the reader sees the file.
        f.write(text.toLatin1());
        return file;
    }
    TfwContext context(int company = 1) const
    {
        // A copy of the session's context with another company, so that the session itself is not
        // changed for the next test.
        TfwContext c = SessionContext();
        c.Company = company;
        return c;
    }
    QStringList rows(const QString &sql) const { return QueryRows(s_db->connection(), sql); }
    QStringList entries() const
    {
        return rows(QStringLiteral("SELECT Empresa, Ejercicio, Numero, to_char(Fecha, 'YYYY-MM-DD'), Tipo, Mes, Estado "
                                   "FROM LDGAsientosCab ORDER BY Empresa, Ejercicio, Numero"));
    }
    QStringList lines() const
    {
        // Numbers of lines are part of the result because the readers differ: the balances and the
        // journal count 1, 2, 3, while the ledger listing steps by 10000.
        return rows(QStringLiteral(
            "SELECT Numero, Linea, COALESCE(Cuenta, ''), COALESCE(Centro, ''), COALESCE(Concepto, ''), "
            "COALESCE(Documento, ''), Signo, Importe::numeric(12,2)::text FROM LDGAsientosLin ORDER BY Numero, Linea"));
    }
    QStringList accounts(const QString &where) const
    {
        // The condition goes into the statement as it is, and there is no filter by company; a
        // test with accounts in both has to put one in its condition.
        return rows(QStringLiteral("SELECT Cuenta, COALESCE(Titulo, '') FROM LDGCuentas WHERE ") + where
            + QStringLiteral(" ORDER BY Cuenta"));
    }
    int count(const char *table) const
    {
        return rows(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).value(0).toInt();
    }
    // The reader's error, empty when none.
    template<class F> static QString failure(F &&run)
    {
        // Runs the reader and turns its outcome into text. Unlike a bare call, this also turns
        // other standard exceptions into text, so an unexpected database error shows up in the
        // comparison with its own message.
        try {
            run();
        } catch (const EAbort &) {
            return QStringLiteral("(abandonada)");
        } catch (const MessageError &e) {
            return e.message();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------------------
// Final balances

TEST_F(LedgerImportsTest, FinalBalancesMakeOneEntryAtTheClosingDate)
{
    // Five lines are read and three are used. The codes 5720001 and abc are passed over without an
    // error, and 43000001 with an amount on each side makes two lines, 20.50 in the debit and 7.25
    // in the credit.
    TkvLDGImportarSaldosFinales reader(nullptr, m_conn.get(), context());
    // A 7-digit code is not converted here, a group is not a balance.
    ASSERT_EQ(failure([&] {
        reader.Import(write(QStringLiteral("5720001\tBanco\t150.00\t\n"
                                           "57200009\tBanco\t150.00\t\n"
                                           "430\tClientes\t10\t\n"
                                           "43000001\tCliente\t20.5\t7.25\n"
                                           "abc\tTitulo\t1\t1\n")),
            2024);
    }),
        QString());
    // The lines have no date of their own: the year passed to Import() sets the entry to 31
    // December.
    EXPECT_EQ(entries(), QStringList {QStringLiteral("1|2024|2|2024-12-31|1|12|0")});
    EXPECT_EQ(lines(),
        QStringList({QStringLiteral("2|1|57200009||Banco||D|150.00"), QStringLiteral("2|2|430||Clientes||D|10.00"),
            QStringLiteral("2|3|43000001||Cliente||D|20.50"), QStringLiteral("2|4|43000001||Cliente||H|7.25")}));
    // The missing account was made with its title; the existing one kept its.
    EXPECT_EQ(accounts(QStringLiteral("Cuenta IN ('57200009', '430', '5720001', '43000001')")),
        QStringList({QStringLiteral("430|Cuenta 430"), QStringLiteral("43000001|Cuenta 43000001"),
            QStringLiteral("57200009|Banco")}));
}

// Neither code is used, so there is nothing to enter. The entry and its fiscal year must not be
// created before a first usable line is found, or an empty entry would remain.
TEST_F(LedgerImportsTest, FinalBalancesOfGroupsAloneWriteNothing)
{
    TkvLDGImportarSaldosFinales reader(nullptr, m_conn.get(), context());
    ASSERT_EQ(failure([&] { reader.Import(write(QStringLiteral("5720001\tBanco\t150\t\n12345\tX\t1\t\n")), 2024); }),
        QString());
    EXPECT_EQ(count("LDGAsientosCab"), 0);
    EXPECT_EQ(count("LDGEjercicios"), 0);
}

// ---------------------------------------------------------------------------
// Chart of accounts

TEST_F(LedgerImportsTest, TheChartSetsEveryFieldAsReadAndEmptiesTheMissingOnes)
{
    // These values are set so that the import has something to remove: the file gives 430 a code
    // and a title and no other column.
    s_db->exec(QStringLiteral("UPDATE LDGCuentas SET NIF = 'B1', Poblacion = 'Vigo', EMail1 = 'a@b.es' WHERE Cuenta = "
                              "'430'"));
    // Here a seven-digit code is widened, 4300007 to 43000007, which the final balances do not do.
    // A code with a letter and an empty one are passed over, and the lines before them are still
    // written.
    TkvLDGImportarPlanContable reader(nullptr, m_conn.get(), context());
    ASSERT_EQ(failure([&] {
        reader.Import(write(QStringLiteral("430\tClientes nuevos\n"
                                           "4300007\tCliente siete\tB7\tCalle 1\tPiso 2\tLugo\t27001\tLugo\t982\t"
                                           "983\tc@d.es\tSiete SL\tES\n"
                                           "12X\tNo es cuenta\n"
                                           "\tSin cuenta\n")));
    }),
        QString());
    // The row of 430 ends in eleven empty columns, among them the three filled above. Importing a
    // short file therefore clears data of existing accounts.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Cuenta, Titulo, COALESCE(NIF, ''), COALESCE(DirFiscal1, ''), COALESCE(DirFiscal2, ''), "
                  "COALESCE(Poblacion, ''), COALESCE(CPostal, ''), COALESCE(Estado, ''), COALESCE(Telefono1, ''), "
                  "COALESCE(Telefono2, ''), COALESCE(EMail1, ''), COALESCE(NombreComercial, ''), COALESCE(Pais, '') "
                  "FROM LDGCuentas WHERE Cuenta IN ('430', '43000007') ORDER BY Cuenta")),
        QStringList({QStringLiteral("430|Clientes nuevos|||||||||||"),
            QStringLiteral("43000007|Cliente siete|B7|Calle 1|Piso 2|Lugo|27001|Lugo|982|983|c@d.es|Siete SL|ES")}));
    // Neither the code 12X nor its digits alone, nor the line with a title and no code, may leave
    // an account.
    EXPECT_EQ(accounts(QStringLiteral("left(Cuenta, 2) = '12' OR Cuenta = ''")), QStringList());
    // The count matches the columns of the full line above, from the code to the country.
    EXPECT_EQ(TkvLDGImportarPlanContable::ColumnNames().size(), 13);
}

// ---------------------------------------------------------------------------
// Journal

TEST_F(LedgerImportsTest, JournalEntriesStartWhereTheNumberChangesAsRead)
{
    // The number is compared as text with the one before. An empty number or the same one
    // continues the entry, while 2 and then a blank with 2 are different and open a second entry.
    // The last line, all tabs, is ignored. The third line has both amounts and gives a debit line
    // and a credit line.
    TkvLDGImportarDiario reader(nullptr, m_conn.get(), context());
    ASSERT_EQ(failure([&] {
        reader.Import(write(QStringLiteral("1\t15/03/2024\t4300001\tC1\tVenta\tF1\t121.00\t\n"
                                           "\t\t7000001\t\tVenta\tF1\t\t100\n"
                                           "1\t15/03/2024\t4770001\t\tIVA\tF1\t5\t21\n"
                                           "2\t16/03/2024\t57200001\t\tCobro\t\t121\t\n"
                                           " 2\t17/03/2024\t43000001\t\tCobro\t\t\t121\n"
                                           "\t\t\t\t\t\t\t\n")),
            2024);
    }),
        QString());
    // The blank before the second 2 costs an entry of its own, dated 17 March. Each entry has the
    // date of the line that opens it, and the new numbers start at 2 whatever the file says.
    EXPECT_EQ(entries(),
        QStringList({QStringLiteral("1|2024|2|2024-03-15|1|3|0"), QStringLiteral("1|2024|3|2024-03-16|1|3|0"),
            QStringLiteral("1|2024|4|2024-03-17|1|3|0")}));
    // Lines are counted again from 1 in each entry. The continuation line without a number or a
    // date is in entry 2 with the first.
    EXPECT_EQ(lines(),
        QStringList(
            {QStringLiteral("2|1|43000001|C1|Venta|F1|D|121.00"), QStringLiteral("2|2|70000001||Venta|F1|H|100.00"),
                QStringLiteral("2|3|47700001||IVA|F1|D|5.00"), QStringLiteral("2|4|47700001||IVA|F1|H|21.00"),
                QStringLiteral("3|1|57200001||Cobro||D|121.00"), QStringLiteral("4|1|43000001||Cobro||H|121.00")}));
    // An account missing from the chart is created with a fixed title, as the journal carries
    // none; one that exists keeps its title.
    EXPECT_EQ(accounts(QStringLiteral("Cuenta IN ('70000001', '47700001', '43000001')")),
        QStringList({QStringLiteral("43000001|Cuenta 43000001"),
            QStringLiteral("47700001|Creada automaticamente por la importación del Diario"),
            QStringLiteral("70000001|Creada automaticamente por la importación del Diario")}));
}

TEST_F(LedgerImportsTest, JournalLinesWithoutEntryOrAccountStopTheImport)
{
    const struct {
        const char *file;
        const char *error;
    } cases[] = {
        {"\t\t43000001\t\tSin asiento\t\t10\t\n1\t01/02/2024\t43000001\t\tx\t\t1\t\n",
            "La línea 1 no tiene un asiento al que pertenecer"},
        {"1\t01/02/2024\t43000001\t\tx\t\t1\t\n1\t01/02/2024\t\t\tSin cuenta\t\t10\t\n",
            "La línea 2 tiene importes sin cuenta"},
        {"1\t31/02/2024\t43000001\t\tx\t\t1\t\n", "La fecha \"31/02/2024\" no es válida en la línea: 1"},
    };
    for (const auto &c : cases) {
        TkvLDGImportarDiario reader(nullptr, m_conn.get(), context());
        const QString error = failure([&] { reader.Import(write(QString::fromUtf8(c.file)), 2024); });
        // The message is searched for the text, not compared whole, so wording around it may
        // change.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_EQ(count("LDGAsientosCab"), 0) << c.file;
        EXPECT_EQ(count("LDGAsientosLin"), 0) << c.file;
        EXPECT_EQ(count("LDGEjercicios"), 0) << c.file;
        EXPECT_EQ(
            accounts(QStringLiteral("Cuenta = '43000001'")), QStringList {QStringLiteral("43000001|Cuenta 43000001")})
            << c.file;
    }
}

// ---------------------------------------------------------------------------
// A3 ledger

// A listing of two accounts: headings, a page title, movements, balances
// and totals.
QString a3Listing()
{
    // Ten columns: account, title, one unused, date, concept, document, debit, credit, balance and
    // contra account. A line with an account holds for the movements under it. Totals have no date
    // and stand in the concept column, once with a capital and once without, and the dates of the
    // first account run backwards on purpose of the sorting below.
    return QStringLiteral("MAYOR\tEMPRESA\t\t\t\t\t\t\tSaldo\t\n"
                          "43000001\tCliente Uno\t\t\t\t\t\t\t\t\n"
                          "\t\t\t\tSaldo anterior\t\t100,00\t\t100,00\t\n"
                          "\t\t\t15/03/2024\tFactura\tF1\t1.210,00\t\t1.310,00\t70000001\n"
                          "\t\t\t10/03/2024\tCobro\tC1\t\t50,00\t1.260,00\t\n"
                          "\t\t\t\tTotal cuenta\t\t1.310,00\t50,00\t1.260,00\t\n"
                          "40000001\tProveedor\t\t\t\t\t\t\t\t\n"
                          "\t\t\t15/03/2024\tCompra\tR1\t\t300,00\t300,00-\t\n"
                          "\t\t\t15/03/2024\tCompra otra\tR2\t\t20,00\t320,00-\t\n"
                          "\t\t\t\ttotales\t\t\t320,00\t320,00-\t\n");
}

// The reader cannot write as it reads: the movements of one date lie under different accounts, so
// they have to be gathered and sorted by date and account before the entries are numbered.
TEST_F(LedgerImportsTest, A3MakesOneEntryPerDateWithTheLowerAccountFirst)
{
    TkvLDGA3 reader(nullptr, m_conn.get(), context());
    ASSERT_EQ(failure([&] { reader.Import(write(a3Listing()), 2024); }), QString());
    // The opening balance becomes an entry of its own on 1 January with type and month 0, apart
    // from the movements. 10 March is numbered before 15 March although the listing has it later.
    EXPECT_EQ(entries(),
        QStringList({QStringLiteral("1|2024|2|2024-01-01|0|0|0"), QStringLiteral("1|2024|3|2024-03-10|1|3|0"),
            QStringLiteral("1|2024|4|2024-03-15|1|3|0")}));
    // On 15 March 40000001 precedes 43000001, and its two purchases keep the order of the listing.
    // The contra account is added to the concept in brackets, and the opening line takes the
    // account's title as its concept. The debit of 1210.00 faces credits of 320.00: entries are
    // written without having to balance.
    EXPECT_EQ(lines(),
        QStringList({QStringLiteral("2|10000|43000001||Cliente Uno||D|100.00"),
            QStringLiteral("3|10000|43000001||Cobro|C1|H|50.00"),
            QStringLiteral("4|10000|40000001||Compra|R1|H|300.00"),
            QStringLiteral("4|20000|40000001||Compra otra|R2|H|20.00"),
            QStringLiteral("4|30000|43000001||Factura (70000001)|F1|D|1210.00")}));
    // New sub-accounts come with their groups; titles follow the listing.
    EXPECT_EQ(accounts(QStringLiteral("left(Cuenta, 1) = '4'")),
        QStringList({QStringLiteral("4|Cuenta 4"), QStringLiteral("40|Cuenta 40"), QStringLiteral("400|Cuenta 400"),
            QStringLiteral("4000|Cuenta 4000"), QStringLiteral("40000001|Proveedor"), QStringLiteral("43|Cuenta 43"),
            QStringLiteral("430|Cuenta 430"), QStringLiteral("4300|Cuenta 4300"),
            QStringLiteral("43000001|Cliente Uno"), QStringLiteral("43000002|Cuenta 43000002")}));
}

TEST_F(LedgerImportsTest, A3CreatesTheMissingParentsOfANewAccount)
{
    // With the whole of group 4 gone, the reader has no parent to hang the new account from.
    s_db->exec(QStringLiteral("DELETE FROM LDGCuentas WHERE left(Cuenta, 1) = '4'"));
    TkvLDGA3 reader(nullptr, m_conn.get(), context());
    ASSERT_EQ(failure([&] {
        reader.Import(write(QStringLiteral("43000009\tNuevo\t\t\t\t\t\t\t\t\n"
                                           "\t\t\t02/01/2024\tAlta\t\t5,00\t\t5,00\t\n")),
            2024);
    }),
        QString());
    // The parents are the first one, two, three and four digits of the code. They get no title,
    // since the listing gives one for the sub-account alone.
    EXPECT_EQ(accounts(QStringLiteral("left(Cuenta, 1) = '4'")),
        QStringList({QStringLiteral("4|"), QStringLiteral("43|"), QStringLiteral("430|"), QStringLiteral("4300|"),
            QStringLiteral("43000009|Nuevo")}));
}

TEST_F(LedgerImportsTest, A3RowThatCannotBeConvertedIsPutToTheUser)
{
    const QString listing = QStringLiteral("430000000001\tBuena\t\t\t\t\t\t\t\t\n"
                                           "\t\t\t02/01/2024\tUno\t\t5,00\t\t5,00\t\n"
                                           "430012000001\tMala\t\t\t\t\t\t\t\t\n"
                                           "\t\t\t03/01/2024\tDos\t\t7,00\t\t7,00\t\n");
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        // SetUp runs once for the test and not for each round, so the second answer needs its own
        // clean start.
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCuentas "
                                  "WHERE Empresa = 2; DELETE FROM LDGEjercicios"));
        TkvLDGA3 reader(nullptr, m_conn.get(), context(2));
        QStringList asked;
        reader.Ask = [&](const TfwRuleNote &note) {
            asked << note.Text;
            return goOn ? 1 : 0;
        };
        const QString error = failure([&] { reader.Import(write(listing), 2024); });
        // The question comes once in both rounds: going on skips the failing row and does not try
        // it again.
        EXPECT_EQ(asked,
            QStringList {QStringLiteral("Error: No es posible convetir la cuenta: 430012000001 - Línea: 4\r\n"
                                        "¿Desea continuar con la importación?")});
        if (goOn) {
            EXPECT_EQ(error, QString());
            // The header of the failed row's date stays, its line does not.
            EXPECT_EQ(entries(),
                QStringList(
                    {QStringLiteral("2|2024|2|2024-01-02|1|1|0"), QStringLiteral("2|2024|3|2024-01-03|1|1|0")}));
            // Entry 3 has a head and no lines. Whoever reads these entries has to allow for one
            // that is empty.
            EXPECT_EQ(lines(), QStringList {QStringLiteral("2|10000|4300000001||Uno||D|5.00")});
        } else {
            EXPECT_EQ(error, QStringLiteral("(abandonada)"));
            EXPECT_EQ(count("LDGAsientosCab"), 0);
            EXPECT_EQ(count("LDGEjercicios"), 0);
            // Abandoning also removes the account and the parents made for the good row, not just
            // the entries.
            EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 2")),
                QStringList {QStringLiteral("0")});
        }
    }
}

TEST_F(LedgerImportsTest, AReaderFailingOnTheLastLineLeavesNothing)
{
    TkvLDGA3 reader(nullptr, m_conn.get(), context());
    const QString error = failure(
        [&] { reader.Import(write(a3Listing() + QStringLiteral("\t\t\t99/99/2024\tMal\t\t1,00\t\t1,00\t\n")), 2024); });
    EXPECT_EQ(error, QStringLiteral("La fecha \"99/99/2024\" no es válida en la línea: 11"));
    EXPECT_EQ(count("LDGAsientosCab"), 0);
    EXPECT_EQ(count("LDGEjercicios"), 0);
    // The title is the one from before, although the listing renames the account to Proveedor:
    // changes to accounts are undone together with the entries.
    EXPECT_EQ(
        accounts(QStringLiteral("Cuenta = '40000001'")), QStringList {QStringLiteral("40000001|Cuenta 40000001")});
}

} // namespace
} // namespace talvo
