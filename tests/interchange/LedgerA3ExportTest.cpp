// A company's year written to A3's SUENLACE.DAT: what goes into the file is
// compared with the file the A3 writer makes of the entries expected by
// hand (posted entries by date with their VAT registers, then the
// sub-accounts), so the test checks what is gathered, not how records look;
// one year is also held against a golden file, byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accounting/LedgerExport.h"
#include "accounting/kvAsiento.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "interchange/LedgerA3Export.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Writes a few entries to the database, exports the year into one temporary folder and compares
// the bytes with a file put together in a second folder. exportTo() runs the whole export over
// m_conn, while writeExpected() hands entries built in memory straight to the A3 writer.
// Successive writeExpected() calls add to the same file, so their order in a test is the order of
// records that the export must produce. exportTo() and writeExpected() have to use the same target
// company and account length, or the files differ for reasons that have nothing to do with the
// entries.
QByteArray a3FileBytes(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("SUENLACE.DAT")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << folder.toStdString();
    return f.readAll();
}

class LedgerA3ExportTest : public test::DataConnectionTest<LedgerA3ExportTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ledger_a3_export")); }
    void SetUp() override
    {
        test::DataConnectionTest<LedgerA3ExportTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        // Lines go before the headers they belong to, and the years last.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM "
                                  "LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGEjercicios"));
        // The company row has to be there before the settings are dropped and read again, since
        // the reload takes them from the database.
        test::writeCompany(*s_db, {});
        ForgetCompanySettings();
        // The open company's settings may be another suite's.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // Gives one account a title, tax id and town of its own, so that the export has more than
        // a code and title to carry over. addAccounts() repeats these values and must change with
        // them.
        s_db->exec(QStringLiteral("UPDATE LDGCuentas SET NIF = 'B11111111', Poblacion = 'Vigo', Titulo = 'Cliente "
                                  "Uno' WHERE Cuenta = '43000001'"));
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2024, .entryCounter = 10});
    }
    // The numbers run against the dates: entry 1 is of 10 March and entry 3 of 1 February. A file
    // ordered by number would therefore differ from the expected one, which begins with February.
    void writeEntries()
    {
        // invoiceBook is one higher than the Libro of the invoice table: 2 with number 1 leads to
        // the invoice stored below as book 1, number 1. Only the customer's line carries the link.
        test::writeJournalEntry(*s_db,
            {.number = 1,
                .date = QDate(2024, 3, 10),
                .state = 1,
                .month = 3,
                .lines = {{.account = QStringLiteral("43000001"),
                              .sign = QStringLiteral("D"),
                              .amount = QStringLiteral("121"),
                              .document = QStringLiteral("F1"),
                              .conceptText = QStringLiteral("Venta"),
                              .invoiceBook = 2,
                              .invoiceNumber = 1},
                    {.account = QStringLiteral("70000001"),
                        .sign = QStringLiteral("H"),
                        .amount = QStringLiteral("121"),
                        .document = QStringLiteral("F1"),
                        .conceptText = QStringLiteral("Venta")}}});
        // A draft stays out.
        test::writeJournalEntry(*s_db,
            {.number = 2,
                .date = QDate(2024, 1, 5),
                .state = 0,
                .lines = {{.account = QStringLiteral("57200001"),
                    .sign = QStringLiteral("D"),
                    .amount = QStringLiteral("9")}}});
        // Here invoiceBook 1 with number 4 leads to book 0, number 4. The entry has a single line,
        // and the export takes it as it stands.
        test::writeJournalEntry(*s_db,
            {.number = 3,
                .date = QDate(2024, 2, 1),
                .state = 1,
                .month = 2,
                .lines = {{.account = QStringLiteral("40000001"),
                    .sign = QStringLiteral("H"),
                    .amount = QStringLiteral("50"),
                    .document = QStringLiteral("R7"),
                    .conceptText = QStringLiteral("Compra"),
                    .invoiceBook = 1,
                    .invoiceNumber = 4}}});
        // The values are chosen to tell fields apart: the sale is issued on 9 March and booked on
        // 10 March, the purchase has two rates and a withholding of 5, and its name and tax id,
        // Proveedor and B2, are not those of account 40000001.
        s_db->exec(QStringLiteral(
            "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Cuenta, Nombre, NIF, "
            "Documento, IRPFImporte) VALUES (1, 2024, 1, 1, '2024-03-10', '2024-03-09', '43000001', 'Cliente Uno', "
            "'B11111111', 'F1', 0), (1, 2024, 0, 4, '2024-02-01', '2024-02-01', '40000001', 'Proveedor', 'B2', 'R7', "
            "5); "
            "INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, Base, PorcIVA, CuotaIVA, PorcRE, "
            "CuotaRE) VALUES (1, 2024, 1, 1, 1, 100, 21, 21, 0, 0), (1, 2024, 0, 4, 1, 40, 10, 4, 0, 0), "
            "(1, 2024, 0, 4, 2, 5, 21, 1.05, 0, 0)"));
    }
    // The sub-accounts of the small chart, as the export must list them.
    static void addAccounts(TAsiento &asiento)
    {
        // In the order of their codes, as the bytes are compared. 70000001 is not expected here,
        // although a posted line uses it.
        for (const char *code : {"40000001", "43000001", "43000002", "57200001"}) {
            TAsientoCuenta *c = asiento.GetCuentas()->Add();
            c->SetCuenta(QLatin1String(code));
            c->Titulo = QStringLiteral("Cuenta ") + QLatin1String(code);
            // Only this account was changed in SetUp; the others keep the chart's title, "Cuenta "
            // and the code, with no tax id or town.
            if (c->Cuenta == u"43000001") {
                c->Titulo = QStringLiteral("Cliente Uno");
                c->NIF = QStringLiteral("B11111111");
                c->Poblacion = QStringLiteral("Vigo");
            }
        }
    }
    QString exportTo(const QString &folder, int year = 2024)
    {
        // Only a MessageError becomes text, and an empty string means success. Any other exception
        // goes on to Google Test, which reports the test as failed.
        try {
            // A target length of 10 widens the eight-digit accounts with zeros inside the code,
            // not at its end: 47700001 becomes 4770000001.
            ExportCompanyToA3(*m_conn, SessionContext(),
                {.Ejercicio = year, .EmpresaDestino = QStringLiteral("7"), .LongCuentaDestino = 10, .Carpeta = folder});
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    static void writeExpected(const TAsiento &asiento, const QString &folder)
    {
        // SubcuentasLong is the length the accounts have in the ledger, 8, and the 10 before it
        // the length they get in the file.
        ExportarAsientoA3(&asiento, folder, QStringLiteral("7"), 10, {.Empresa = 1, .SubcuentasLong = 8});
    }
};

TEST_F(LedgerA3ExportTest, PostedEntriesByDateWithTheirVatThenTheSubaccounts)
{
    writeEntries();
    QTemporaryDir exported, expected;
    ASSERT_EQ(exportTo(exported.path()), QString());

    // One object serves for all three parts. Each is written before Clear() empties it for the
    // next, so nothing of the purchase shows up in the sale.
    TAsiento asiento;
    asiento.SetFecha(QDate(2024, 2, 1));
    TLineaAsiento *purchase = asiento.AddLine();
    purchase->Cuenta = QStringLiteral("40000001");
    purchase->Concepto = QStringLiteral("Compra");
    purchase->Documento = QStringLiteral("R7");
    purchase->Signo = QLatin1Char('H');
    purchase->Importe = Currency::fromInt(50);
    TAsientoIVA *received = purchase->GetIVA();
    // The writer names the books by letter: S here for the received invoice stored as Libro 0, R
    // below for the issued one stored as Libro 1.
    received->Libro = QLatin1Char('S');
    received->Cuenta = QStringLiteral("40000001");
    received->Nombre = QStringLiteral("Proveedor");
    received->NIF = QStringLiteral("B2");
    received->Documento = QStringLiteral("R7");
    received->Fecha = QDate(2024, 2, 1);
    received->FechaEmision = QDate(2024, 2, 1);
    received->IRPFImporte = Currency::fromInt(5);
    // Account, base, rate and amount of the VAT, then the two surcharge values, zero here as in
    // the table. No row stored by writeEntries() names 47200001; the export has to supply the
    // account for the book.
    received->AddLine(QStringLiteral("47200001"), Currency::fromInt(40), Currency::fromInt(10), Currency::fromInt(4),
        Currency(), Currency());
    // The second rate of the same invoice: 5 at 21 % gives 1.05, parsed from text because fromInt
    // takes whole amounts.
    received->AddLine(QStringLiteral("47200001"), Currency::fromInt(5), Currency::fromInt(21),
        Currency::parse(QStringLiteral("1.05")), Currency(), Currency());
    writeExpected(asiento, expected.path());

    asiento.Clear();
    asiento.SetFecha(QDate(2024, 3, 10));
    TLineaAsiento *sale = asiento.AddLine();
    sale->Cuenta = QStringLiteral("43000001");
    sale->Concepto = QStringLiteral("Venta");
    sale->Documento = QStringLiteral("F1");
    sale->Signo = QLatin1Char('D');
    sale->Importe = Currency::fromInt(121);
    TAsientoIVA *issued = sale->GetIVA();
    issued->Libro = QLatin1Char('R');
    issued->Cuenta = QStringLiteral("43000001");
    issued->Nombre = QStringLiteral("Cliente Uno");
    issued->NIF = QStringLiteral("B11111111");
    issued->Documento = QStringLiteral("F1");
    issued->Fecha = QDate(2024, 3, 10);
    issued->FechaEmision = QDate(2024, 3, 9);
    issued->AddLine(QStringLiteral("47700001"), Currency::fromInt(100), Currency::fromInt(21), Currency::fromInt(21),
        Currency(), Currency());
    // The income line has no invoice link in the database, so GetIVA() is not called for it and no
    // VAT is expected.
    TLineaAsiento *income = asiento.AddLine();
    income->Cuenta = QStringLiteral("70000001");
    income->Concepto = QStringLiteral("Venta");
    income->Documento = QStringLiteral("F1");
    income->Signo = QLatin1Char('H');
    income->Importe = Currency::fromInt(121);
    writeExpected(asiento, expected.path());

    asiento.Clear();
    // The sub-accounts go last, in an entry with no lines of its own, so this call adds account
    // records only.
    addAccounts(asiento);
    writeExpected(asiento, expected.path());

    const QByteArray bytes = a3FileBytes(exported.path());
    // The VAT records name the book's account, widened to ten digits.
    EXPECT_TRUE(bytes.contains("4770000001"));
    EXPECT_TRUE(bytes.contains("4720000001"));
    // The two checks before this one give a clearer reason when a VAT account is wrong than a
    // difference between whole files does.
    EXPECT_EQ(bytes, a3FileBytes(expected.path()));
}

TEST_F(LedgerA3ExportTest, TheYearsFileEqualsItsGoldenFile)
{
    // The same year, the customer's title with an "ñ": the whole file, in
    // the Windows code page with CR LF, as A3 reads it.
    writeEntries();
    // Has to come after SetUp, which sets the plain title, and before the export reads the
    // accounts.
    s_db->exec(QStringLiteral("UPDATE LDGCuentas SET Titulo = 'Cliente Año' WHERE Cuenta = '43000001'"));
    QTemporaryDir exported;
    ASSERT_EQ(exportTo(exported.path()), QString());
    QFile golden(
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/interchange/data/golden/SUENLACE.DAT"));
    // Without the golden file the comparison below means nothing, so the test stops here.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const QByteArray bytes = a3FileBytes(exported.path());
    EXPECT_EQ(bytes, expected);
    // In the Windows code page "ñ" is the single byte F1; in UTF-8 it would be the two bytes C3
    // B1. The escape ends before the "o", which is not a hexadecimal digit.
    EXPECT_TRUE(bytes.contains("Cliente A\xf1o"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
}

TEST_F(LedgerA3ExportTest, AYearWithoutPostedEntriesGivesTheAccountsOnly)
{
    // The posted entries of 2024 are there on purpose: asking for 2023 must leave them out, while
    // the accounts, which belong to no year, are still written.
    writeEntries();
    QTemporaryDir exported, expected;
    ASSERT_EQ(exportTo(exported.path(), 2023), QString());
    TAsiento asiento;
    addAccounts(asiento);
    writeExpected(asiento, expected.path());
    EXPECT_EQ(a3FileBytes(exported.path()), a3FileBytes(expected.path()));
}

TEST_F(LedgerA3ExportTest, AnEmptyFolderIsRefusedBeforeTheFileIsMade)
{
    // Two blanks count as an empty folder, so a check for zero length alone would not be enough.
    EXPECT_EQ(exportTo(QStringLiteral("  ")), QStringLiteral("Debe rellenar el campo Carpeta Destino"));
    // The name is relative, so this looks in the working directory, where a file made with no
    // folder would end up.
    EXPECT_FALSE(QFile::exists(QStringLiteral("SUENLACE.DAT")));
}

} // namespace
} // namespace talvo
