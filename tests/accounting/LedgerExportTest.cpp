// The interchange files an entry is exported to: the LDG "Asientos.txt" and
// the A3 "SUENLACE.DAT", byte for byte against their golden files.
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "accounting/LedgerExport.h"
#include "accounting/kvAsiento.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo {
namespace {

using testsupport::C;

// Gives a recognisable text instead of failing when the file cannot be opened, so a comparison
// shows "<missing>" and an absent file can be told from an empty one, which reads as an empty
// array.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE can only be used in a function that does. A failed open leaves
// this helper alone: the calling test is marked as failed but runs on. The bytes reach the disk
// when `file` closes at the end of the scope, before the caller starts an export.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A golden file holds the records one a line (LF, UTF-8, blanks kept); the
// exported file must be those records ended by CR LF in `encoding`.
QByteArray golden(const QString &name, const char *encoding)
{
    // TALVO_SOURCE_DIR must name the root of the source tree in the environment of the test run;
    // otherwise the golden file is not found and the comparison is made against "<missing>".
    const QByteArray utf8
        = readBytes(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/accounting/golden/") + name);
    QString text = QString::fromUtf8(utf8);
    // The golden files must keep bare LF line ends on disk. One stored with CR LF would become CR
    // CR LF here and no longer match.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// Undoes what golden() does: decodes the exported bytes and cuts them into records without their
// line ends, so that columns can be counted in characters.
QStringList records(const QByteArray &bytes, const char *encoding)
{
    QStringDecoder decoder(encoding);
    QStringList lines = QString(decoder.decode(bytes)).split(QStringLiteral("\r\n"));
    // The CR LF that ends the last record leaves an empty piece after the split; dropping it makes
    // the list size equal the number of records. An empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// An invoice of a customer on two lines: the customer's debit with its VAT
// register (a plain rate and one with surcharge) and its two bills, the
// sales credit with a centre; the customer's account to create.
void fillInvoice(TAsiento &asiento)
{
    asiento.SetFecha(QDateTime(QDate(2024, 3, 15), QTime(17, 30)));
    // The lower-case letter is deliberate input: the LDG entry record is expected to hold it as a
    // capital, with the code in two digits, "150324B07". The time of day set above does not appear
    // there.
    asiento.SetSerie(u'b');
    asiento.CodigoExport = 7;
    TLineaAsiento *customer = asiento.AddLine();
    customer->Signo = u'D';
    customer->Importe = C("1315.20");
    customer->Cuenta = QStringLiteral("43000001");
    // 40 characters, five more than the LDG line record carries. The first 20, up to "Ñandú", go
    // to position 52, the next 15 to position 15, and the Z's must vanish.
    customer->Concepto = QStringLiteral("Fra. 2024/0042 Ñandú y Compañía SL.ZZZZZ");
    customer->CodigoExport = QStringLiteral("3");
    customer->Documento = QStringLiteral("F-42");
    TAsientoIVA *iva = customer->GetIVA();
    iva->Libro = u'R';
    iva->TipoFactura = 4;
    iva->Cuenta = QStringLiteral("43000001");
    iva->Nombre = QStringLiteral("ÑANDÚ Y COMPAÑÍA SL");
    iva->NIF = QStringLiteral("B12345678");
    iva->Documento = QStringLiteral("F-42");
    iva->Fecha = QDate(2024, 3, 15);
    iva->AddLine(QStringLiteral("47700021"), C("1000"), C("21"), C("210"), Currency(), Currency());
    // The arguments are account, base, VAT rate, VAT amount, surcharge rate and surcharge amount.
    // The amounts of both lines add up to the customer's debit: 1000 + 210 + 100 + 5.50 - 0.30 =
    // 1315.20. The negative surcharge is there to exercise the minus sign.
    iva->AddLine(QStringLiteral("47700010"), C("100"), C("5.5"), C("5.5"), C("0.5"), C("-0.30"));
    TAsientoEfectos *bills = customer->GetEfectos();
    bills->Cartera = u'C';
    bills->Documento = QStringLiteral("F-42");
    bills->Serie = u'B';
    bills->Cuenta = QStringLiteral("43000001");
    bills->FechaFactura = QDate(2024, 3, 15);
    TAsientoEfecto *first = bills->Add();
    first->FechaVto = QDate(2024, 4, 15);
    first->Importe = C("657.60");
    first->TipoEfecto = 1;
    first->Banco = 3;
    first->Comentario = QStringLiteral("Recibo 1/2");
    first->ConCCC = 1;
    // 24 characters, of which the LDG record takes the first 20: "ES762077002400310257".
    first->CCC = QStringLiteral("ES7620770024003102575766");
    TAsientoEfecto *second = bills->Add();
    second->FechaVto = QDate(2024, 5, 15);
    second->Importe = C("657.60");
    // Together with the type and the bank this makes the "12S00" of the LDG bill record; the first
    // bill, neither cancelled nor without a bank, reads "01N03".
    second->Cancelado = true;
    second->TipoEfecto = 12;
    second->Comentario = QStringLiteral("Recibo 2/2");
    // An account of blanks counts as none: only the first bill gets a bank account record, so the
    // invoice ends at record 11 of the LDG file.
    second->CCC = QStringLiteral("   ");
    TLineaAsiento *sales = asiento.AddLine();
    sales->Signo = u'H';
    sales->Importe = C("1315.20");
    sales->Cuenta = QStringLiteral("70000001");
    sales->Concepto = QStringLiteral("Ventas");
    sales->Centro = QStringLiteral("C01");
    TAsientoCuenta *account = asiento.GetCuentas()->Add();
    account->SetCuenta(QStringLiteral(" 43000001 "));
    account->Titulo = QStringLiteral("Ñandú y Compañía, S.L.");
    account->NombreComercial = QStringLiteral("Ñandú");
    account->DirFiscal1 = QStringLiteral("Calle Mayor 1");
    account->Poblacion = QStringLiteral("Peñíscola");
    account->CPostal = QStringLiteral("12598");
    account->Telefono1 = QStringLiteral("964000000");
    account->Fax = QStringLiteral("964000001");
    account->NIF = QStringLiteral("B12345678");
}

// A refund of 5.00 on one line.
void fillRefund(TAsiento &asiento)
{
    asiento.SetFecha(QDate(2024, 3, 16));
    TLineaAsiento *line = asiento.AddLine();
    line->Signo = u'D';
    // The sign must survive as it is. The line stays a debit with a negative amount,
    // "D000000500-", and is not turned into a credit.
    line->Importe = C("-5");
    line->Cuenta = QStringLiteral("62900001");
    line->Concepto = QStringLiteral("Abono");
}

// Each test gets a fixture of its own and so a fresh temporary directory, removed with it. No test
// sees the export files of another, and the file names can be fixed.
class LedgerExportTest : public ::testing::Test {
protected:
    // The confirm function is shared by the whole program, and the one a test installs refers to
    // that test's local variables. It has to be cleared once the test body has ended, even after a
    // failure, or a later question would use variables that are gone.
    void TearDown() override { TfwCustomTextFile::SetConfirmFunction({}); }
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }
    QString ldgFile() const { return path(QStringLiteral("Asientos.txt")); }
    QString a3File() const { return path(QStringLiteral("SUENLACE.DAT")); }

    QTemporaryDir m_dir;
};

TEST_F(LedgerExportTest, NumberFormatters)
{
    // The LDG width includes the trailing sign: 10 with 2 decimals leaves nine digits, so 123.45
    // gives "000012345+". Halves round away from zero (1.005 gives 101), and a value that rounds
    // to zero takes a plus. A number too wide is not cut: 10000000 comes out with 11 characters,
    // and it is the export that refuses it. Percentages lose their sign. A3 amounts keep the
    // decimal point and put the sign in front. A width of 0 gives an empty text.
    const struct {
        QString actual;
        QString expected;
    } cases[] = {
        {FormatLDGAmount(C("123.45"), 10, 2), QStringLiteral("000012345+")},
        {FormatLDGAmount(C("-5"), 10, 2), QStringLiteral("000000500-")},
        {FormatLDGAmount(Currency(), 10, 2), QStringLiteral("000000000+")},
        {FormatLDGAmount(C("-0.004"), 10, 2), QStringLiteral("000000000+")},
        {FormatLDGAmount(C("1.005"), 10, 2), QStringLiteral("000000101+")},
        {FormatLDGAmount(C("123.45"), 6, 0), QStringLiteral("00123+")},
        {FormatLDGAmount(C("1.2345"), 8, 4), QStringLiteral("0012345+")},
        {FormatLDGAmount(C("10000000"), 10, 2), QStringLiteral("1000000000+")},
        {FormatLDGAmount(C("1"), 0, 2), QString()},
        {FormatLDGPercent(C("21"), 4, 2), QStringLiteral("2100")},
        {FormatLDGPercent(C("5.5"), 4, 2), QStringLiteral("0550")},
        {FormatLDGPercent(C("-4"), 4, 2), QStringLiteral("0400")},
        {FormatA3SignedAmount(C("123.45"), 14), QStringLiteral("+0000000123.45")},
        {FormatA3SignedAmount(Currency(), 14), QStringLiteral("+0000000000.00")},
        {FormatA3SignedAmount(C("-7.5"), 14), QStringLiteral("-0000000007.50")},
        {FormatA3SignedAmount(C("0.005"), 14), QStringLiteral("+0000000000.01")},
        {FormatA3Amount(C("21"), 5), QStringLiteral("21.00")},
        {FormatA3Amount(C("5.2"), 5), QStringLiteral("05.20")},
        {FormatA3Amount(C("5.2"), 0), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Four decimals are accepted above, five raise. The lambdas are wrapped in std::function
    // because each has a type of its own, and the list needs a common one.
    for (const auto &format : {std::function<QString()>([] { return FormatLDGAmount(C("1"), 10, 5); }),
             std::function<QString()>([] { return FormatLDGPercent(C("1"), 4, 5); })})
        EXPECT_EQ(test::RaisedText([&format] { format(); }), QStringLiteral("Demasiados Decimales"));
}

TEST_F(LedgerExportTest, AccountCodesWidenedAfterTheFourthCharacter)
{
    // Zeros go in after the fourth character until the code has the wanted length: "43000001" to
    // 10 is "4300" + "00" + "0001". A point marks the place of the zeros and is itself dropped, so
    // "5720.01" becomes "5720" + "0000" + "01". An empty code becomes all zeros.
    const struct {
        const char *code;
        int digits;
        const char *expected;
    } cases[] = {
        {"43000001", 10, "4300000001"},
        {"43000001", 12, "430000000001"},
        {"43000001", 8, "43000001"},
        {"5720.01", 10, "5720000001"},
        {"4300", 10, "4300000000"},
        {"", 10, "0000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandAccountCodeTo(QString::fromLatin1(c.code), c.digits), QString::fromLatin1(c.expected))
            << c.code << " " << c.digits;
}

// A new file gets the header; a second entry follows it without another.
TEST_F(LedgerExportTest, LdgFileCollectsEntriesWhilePending)
{
    TAsiento invoice;
    fillInvoice(invoice);
    TAsiento refund;
    fillRefund(refund);
    const QDate writtenOn(2024, 3, 20);
    EXPECT_EQ(ExportarAsientoLDG(&invoice, m_dir.path(), writtenOn), m_dir.path() + QDir::separator() + "Asientos.txt");
    // The later date must leave no trace: the file is still pending, so the entry is appended and
    // the header keeps 200324, the day the file was started.
    ExportarAsientoLDG(&refund, m_dir.path(), QDate(2024, 4, 1));
    const QByteArray bytes = readBytes(ldgFile());
    EXPECT_EQ(bytes, golden(QStringLiteral("Asientos.txt"), "IBM850"));

    // Positions the reading program relies on, and the OEM code page.
    const QStringList lines = records(bytes, "IBM850");
    // Has to stop the test on a mismatch, since the checks below index the list directly.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0].mid(28, 9), QStringLiteral("PENDIENTE"));
    const struct {
        int line;
        int length;
        int position; // 1-based
        const char *text;
    } fields[] = {
        {0, 40, 23, "200324PENDIENTE  2"},
        {1, 11, 3, "150324B07"},
        {2, 71, 15, " y Compañía SL."},
        {2, 71, 39, "000131520+"},
        {2, 71, 52, "Fra. 2024/0042 Ñandú"},
        {3, 92, 68, "CC"},
        {3, 92, 78, "B12345678      "},
        {4, 26, 3, "000100000+2100000021000+"},
        {5, 41, 27, " 0050000000030-"},
        {7, 57, 19, "01N03Recibo 1/2"},
        {8, 57, 19, "12S00Recibo 2/2"},
        {9, 71, 49, "C01Ventas"},
        {10, 219, 218, "00"},
        {11, 34, 13, "01ES762077002400310257"},
        {12, 11, 1, "CA160324A00"},
        {13, 71, 39, "000000500-"},
    };
    // The length is checked as well as the text, because trailing blanks belong to a record. A
    // rate without surcharge ends at 26 characters, while the one with surcharge goes on to 41.
    for (const auto &f : fields) {
        EXPECT_EQ(lines[f.line].size(), f.length) << f.line;
        // The literals are UTF-8, and the size used for the cut must count characters, not bytes:
        // "Fra. 2024/0042 Ñandú" is 20 characters but 22 bytes.
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(lines[f.line].mid(f.position - 1, text.size()), text) << f.line;
    }
    // Looks at the raw byte, independently of the Qt converter that both the golden file and
    // records() go through. The 2 skips the CR LF, the 11 leads to position 12 of the register
    // record.
    EXPECT_EQ(bytes.at(bytes.indexOf("\r\nCR") + 2 + 11), char(0xA5)); // "Ñ" of the register's name
}

TEST_F(LedgerExportTest, LdgFileTakenByTheOtherProgramIsReplaced)
{
    TAsiento refund;
    fillRefund(refund);
    // Three files that must not be appended to: one marked as imported, one whose PENDIENTE stands
    // a column too far right, and an empty one. The word counts only at position 29 exactly.
    for (const QByteArray &old : {QByteArray("IPTALVO SQL           200324IMPORTADO  2\r\nCA150324A00\r\n"),
             QByteArray("IPTALVO SQL           200324 PENDIENTE 2\r\n"), QByteArray()}) {
        writeBytes(ldgFile(), old);
        ExportarAsientoLDG(&refund, m_dir.path(), QDate(2024, 4, 1));
        const QStringList lines = records(readBytes(ldgFile()), "IBM850");
        // The whole file is compared, so the old entry of 15 March must be gone and the header
        // must carry the new date. The description is padded to its 20 columns.
        EXPECT_EQ(lines,
            QStringList({QStringLiteral("IPTALVO SQL           010424PENDIENTE  2"), QStringLiteral("CA160324A00"),
                QStringLiteral("LA62900001") + QString(27, u' ') + QStringLiteral("D000000500-   Abono")
                    + QString(15, u' ')}))
            << old.constData();
    }
}

// A number wider than its field would shift every later column: the entry
// is refused, naming the field, and the file is left as it was, pending or
// about to be replaced.
TEST_F(LedgerExportTest, OversizedValuesAreRefusedBeforeAnythingIsWritten)
{
    // Each value lies just past its field or clearly outside it. An amount has room for
    // 9999999.99; -9999999.996 fits as typed but rounds to 10000000.00, so the check has to follow
    // the rounding. Codes and bill types have two digits, the surcharge rate ends at 99.99, and a
    // negative bank has no place for its sign.
    const struct {
        const char *name;
        std::function<void(TAsiento &)> spoil;
        const char *field;
    } cases[] = {
        {"line amount", [](TAsiento &a) { a.GetLinea(1)->Importe = C("10000000"); }, "Importe"},
        {"negative line amount", [](TAsiento &a) { a.GetLinea(1)->Importe = C("-9999999.996"); }, "Importe"},
        {"entry code", [](TAsiento &a) { a.CodigoExport = 100; }, "CodigoExport"},
        {"VAT base", [](TAsiento &a) { a.GetLinea(0)->GetIVA()->GetLinea(0)->Base = C("12345678"); }, "Base"},
        {"surcharge", [](TAsiento &a) { a.GetLinea(0)->GetIVA()->GetLinea(1)->PorcRE = C("100"); }, "PorcRE"},
        {"bill type", [](TAsiento &a) { a.GetLinea(0)->GetEfectos()->GetItem(1)->TipoEfecto = 100; }, "TipoEfecto"},
        {"bank", [](TAsiento &a) { a.GetLinea(0)->GetEfectos()->GetItem(0)->Banco = -1; }, "Banco"},
    };
    const QByteArray pending("IPTALVO SQL           200324PENDIENTE  2\r\nCA150324A00\r\n");
    const QByteArray taken("IPTALVO SQL           200324IMPORTADO  2\r\n");
    for (const auto &c : cases) {
        // Both paths are tried, appending to a pending file and replacing a taken one, since the
        // second would lose the old contents if the file were emptied before the values were
        // checked.
        for (const QByteArray &before : {pending, taken}) {
            writeBytes(ldgFile(), before);
            // Built anew on each pass because spoil() changes the entry; a reused one would carry
            // the faults of earlier cases and could be refused for another field.
            TAsiento asiento;
            fillInvoice(asiento);
            c.spoil(asiento);
            const QString message = test::RaisedText([&asiento, this] { ExportarAsientoLDG(&asiento, m_dir.path()); });
            EXPECT_TRUE(message.startsWith(QStringLiteral("ExportarAsientoLDG: El campo %1 ").arg(c.field)))
                << c.name << ": " << message.toStdString();
            EXPECT_EQ(readBytes(ldgFile()), before) << c.name;
        }
    }

    // A3: an amount of 10^10.
    const QByteArray a3Before = QByteArray(252, ' ') + "EN\r\n";
    writeBytes(a3File(), a3Before);
    TAsiento asiento;
    fillInvoice(asiento);
    // The signed A3 amount has 14 columns: sign, ten digits, point and two decimals. 10000000000
    // needs eleven digits, one too many.
    asiento.GetLinea(1)->Importe = C("10000000000");
    const QString message = test::RaisedText([&asiento, this] {
        ExportarAsientoA3(&asiento, m_dir.path(), QString(), 0, {.Empresa = 1, .SubcuentasLong = 8});
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("ExportarAsientoA3: El campo Importe "))) << message.toStdString();
    EXPECT_EQ(readBytes(a3File()), a3Before);
}

TEST_F(LedgerExportTest, A3FileWithWidenedAccounts)
{
    TAsiento invoice;
    fillInvoice(invoice);
    // A third line and a register whose last rate is empty: no "U" record.
    TLineaAsiento *third = invoice.AddLine();
    third->Signo = u'H';
    // This leaves the credits at 1315.21 against a debit of 1315.20. The export does not require
    // an entry to balance.
    third->Importe = C("0.01");
    third->Cuenta = QStringLiteral("76900001");
    third->Concepto = QStringLiteral("Redondeo");
    invoice.GetLinea(0)->GetIVA()->AddLine(
        QStringLiteral("47700000"), Currency(), C("21"), Currency(), Currency(), Currency());
    TAsiento refund;
    fillRefund(refund);
    const TA3ExportCompany company {.Empresa = 7, .SubcuentasLong = 8};
    EXPECT_EQ(ExportarAsientoA3(&invoice, m_dir.path(), QString(), 10, company),
        m_dir.path() + QDir::separator() + "SUENLACE.DAT");
    // The company code given here replaces the 7 of `company`, so the record starts with "400123"
    // instead of "400007". With 0 digits the account stays at eight characters, padded to its
    // twelve columns.
    ExportarAsientoA3(&refund, m_dir.path(), QStringLiteral("123"), 0, company);
    const QByteArray bytes = readBytes(a3File());
    EXPECT_EQ(bytes, golden(QStringLiteral("SUENLACE.DAT"), "windows-1252"));

    const QStringList lines = records(bytes, "windows-1252");
    // Three entry lines, the register heading, two rates, one record for the new account, and the
    // refund.
    ASSERT_EQ(lines.size(), 8);
    for (const QString &line : lines) {
        EXPECT_EQ(line.size(), 254);
        EXPECT_EQ(line.mid(252), QStringLiteral("EN"));
    }
    // Record start (company, date, kind of record), account and line kind.
    const struct {
        int line;
        const char *start; // positions 1 to 15
        const char *account; // positions 16 to 27
        char kind; // position 69; 0: not checked
    } expected[] = {
        {0, "400007202403150", "4300000001  ", 'I'},
        {1, "400007202403150", "7000000001  ", 'M'},
        {2, "400007202403150", "7690000001  ", 'U'},
        {3, "400007202403151", "4300000001  ", 'I'},
        {4, "400007202403159", "4770000021  ", 'M'},
        {5, "400007202403159", "4770000010  ", 'M'},
        {6, "40000720240315C", "4300000001  ", 0},
        {7, "400123202403160", "62900001    ", 'I'},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(lines[e.line].left(15), QString::fromLatin1(e.start)) << e.line;
        EXPECT_EQ(lines[e.line].mid(15, 12), QString::fromLatin1(e.account)) << e.line;
        if (e.kind) {
            EXPECT_EQ(lines[e.line].at(68), QLatin1Char(e.kind)) << e.line;
        }
    }
    EXPECT_EQ(lines[3].mid(99, 14), QStringLiteral("+0000001315.20"));
    // Rate record of the 5.5 % line: base, rate and amount, then surcharge rate and amount with
    // its minus sign, then a zero rate and amount. Each amount takes 14 columns and each rate 5.
    EXPECT_EQ(lines[5].mid(99, 76),
        QStringLiteral("01+0000000100.0005.50+0000000005.5000.50-0000000000.3000.00+0000000000.0001S"));
    EXPECT_EQ(bytes.at(bytes.indexOf("Compa") + 5), char(0xF1)); // "ñ" in the ANSI code page
}

TEST_F(LedgerExportTest, A3RefusesFewerDigitsAndMissingEntries)
{
    TAsiento refund;
    fillRefund(refund);
    const TA3ExportCompany company {.Empresa = 1, .SubcuentasLong = 8};
    // Accounts have 8 digits in the company, so 6 would mean cutting them, and widening only ever
    // adds zeros.
    EXPECT_EQ(test::RaisedText(
                  [&refund, this, &company] { ExportarAsientoA3(&refund, m_dir.path(), QString(), 6, company); }),
        QStringLiteral("ExportarAsientoA3: Los dígitos de la cuenta de destino no pueden ser inferiores a los dígitos "
                       "actuales de la cuenta de TALVO"));
    EXPECT_EQ(test::RaisedText([this, &company] { ExportarAsientoA3(nullptr, m_dir.path(), QString(), 0, company); }),
        QStringLiteral("ExportarAsientoA3: Asiento es nulo"));
    EXPECT_EQ(test::RaisedText([this] { ExportarAsientoLDG(nullptr, m_dir.path()); }),
        QStringLiteral("ExportarAsientoLDG: Asiento es nulo"));
    // The refusals must come before the file is opened for writing; otherwise an empty file would
    // be left behind.
    EXPECT_FALSE(QFile::exists(a3File()));
    EXPECT_FALSE(QFile::exists(ldgFile()));
}

TEST_F(LedgerExportTest, CreateA3ExportFileAsksBeforeReplacing)
{
    QStringList asked;
    bool answer = false;
    // Captures by reference, so changing `answer` later changes the reply without installing the
    // function again.
    TfwCustomTextFile::SetConfirmFunction([&asked, &answer](const QString &question) {
        asked << question;
        return answer;
    });
    CreateA3ExportFile(m_dir.path());
    EXPECT_TRUE(asked.isEmpty());
    // An empty array, not "<missing>", shows that the file was created, and without a question as
    // there was nothing to replace.
    EXPECT_EQ(readBytes(a3File()), QByteArray());

    writeBytes(a3File(), "kept\r\n");
    // A refusal is reported as EAbort and must leave the existing file untouched, which the check
    // of "kept" confirms.
    EXPECT_THROW(CreateA3ExportFile(m_dir.path()), EAbort);
    EXPECT_EQ(asked,
        QStringList(
            {m_dir.path() + QDir::separator() + QStringLiteral("SUENLACE.DAT ya existe. ¿Desea reemplazarlo?")}));
    EXPECT_EQ(readBytes(a3File()), QByteArray("kept\r\n"));
    answer = true;
    CreateA3ExportFile(m_dir.path());
    EXPECT_EQ(readBytes(a3File()), QByteArray());
}

} // namespace
} // namespace talvo
