// Conta Plus' sub-accounts and journal: the code conversion, the small dBase
// reader on tables written here byte by byte, and the journal's entries,
// VAT-book invoices, signs and portfolio, each checked on its rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwDbfTable.h"
#include "interchange/LedgerContaPlus.h"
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

// The missing zeros go in after the fourth digit: 4300001 at ten digits splits into 4300 and 001
// and gets three zeros between them, and 430001 reaches the same account with four. A code already
// at the length, or longer than it, comes back unchanged, so twelve digits stay twelve at length
// 10.
TEST(ContaPlusCodes, CodesWidenByTheCompanysLength)
{
    // The flag moves the zeros to after the third digit. It matters when the fourth digit is not a
    // zero: 47510001 at nine digits becomes 4751-0-0001 without it and 475-0-10001 with it, two
    // different accounts. For codes starting 4300 both places give the same text.
    const struct {
        const char *code;
        int length;
        bool afterThird;
        const char *converted;
    } cases[] = {{"4300001", 10, false, "4300000001"}, {"430001", 10, false, "4300000001"},
        {"43000001", 8, false, "43000001"}, {"47510001", 9, false, "475100001"}, {"47510001", 9, true, "475010001"},
        {"4300001", 8, false, "43000001"}, {"430000000001", 10, false, "430000000001"}};
    for (const auto &c : cases)
        EXPECT_EQ(ConvertContaPlusAccount(QLatin1String(c.code), c.length, c.afterThird), QLatin1String(c.converted))
            << c.code << ' ' << c.length << ' ' << c.afterThird;
}

// A dBase table: columns (name, type, length) and rows of values, padded
// as dBase pads them; `claimed` rows in the header (-1: the real count).
QByteArray dbfBytes(const std::vector<std::tuple<const char *, char, int>> &columns,
    const std::vector<std::vector<QByteArray>> &rows, int claimed = -1, quint8 driver = 0x57,
    const std::vector<bool> &deleted = {})
{
    // Starts at one for the deletion mark that stands before the columns of a row. Columns of 8,
    // 8, 8 and 1 bytes give records of 26.
    int recordLength = 1;
    for (const auto &c : columns)
        recordLength += std::get<2>(c);
    // A fixed block of 32 bytes, 32 more for each column and one for the terminator: four columns
    // make 161. The rows begin at this offset, so it must agree with what is appended below.
    const int headerLength = 32 + 32 * int(columns.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    // A count given by the caller goes into the header in place of the real one, while the rows
    // written stay the same. That is how a table can claim more than it holds.
    const int count = claimed < 0 ? int(rows.size()) : claimed;
    // Four bytes, lowest first: 1000 is 0x3E8 and goes out as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((count >> (8 * i)) & 0xff);
    // Both lengths take two bytes, lowest first. A header of 161 bytes is written as A1 00.
    out[8] = char(headerLength & 0xff);
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xff);
    out[11] = char(recordLength >> 8);
    // The mark of the code page the text columns are written in. A reader that ignored it would
    // get the unaccented letters right and the accented ones wrong.
    out[29] = char(driver);
    // One 32-byte descriptor per column, in the order in which the rows hold their values. The
    // name is padded with zero bytes, the type stands at byte 11 and the width at byte 16; a
    // column's place in the row follows from the widths before it. The decimals are left at zero,
    // since the values carry their own point.
    for (const auto &[name, type, length] : columns) {
        QByteArray d(32, '\0');
        const QByteArray n(name);
        d.replace(0, n.size(), n);
        d[11] = type;
        d[16] = char(length);
        out += d;
    }
    out += '\r';
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // An asterisk marks a deleted row and a blank a live one. The list of marks may be shorter
        // than the rows, and the rows beyond its end are live, so an empty list deletes nothing.
        out += r < deleted.size() && deleted[r] ? '*' : ' ';
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int length = std::get<2>(columns[i]);
            // Cut to the column's width first: a longer value would push the later columns of the
            // row, and the rows after it, out of place, and the padding below would get a negative
            // length.
            QByteArray v = rows[r][i].left(length);
            const bool number = std::get<1>(columns[i]) == 'N';
            // Numbers are padded on the left and the other types on the right. Thus -3 in a column
            // of eight has six blanks before it, which the reader has to trim.
            out += number ? QByteArray(length - v.size(), ' ') + v : v + QByteArray(length - v.size(), ' ');
        }
    }
    out += '\x1a';
    return out;
}

// Writes the bytes over an earlier file of the same name and returns the full path. The file is
// closed on return, so a reader opened with the result finds all the bytes on disk.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString file = dir.filePath(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return file;
}

// The middle row is marked deleted, yet it keeps its index and counts among the three rows. A
// caller that walks the table by index has to ask Deleted() for each row itself.
TEST(DbfTable, ReadsColumnsByNameAndSkipsNothingButDeletedRows)
{
    QTemporaryDir dir;
    const QString file = writeBytes(dir, QStringLiteral("T.DBF"),
        dbfBytes({{"COD", 'C', 8}, {"IMPORTE", 'N', 8}, {"FECHA", 'D', 8}, {"ALTA", 'L', 1}},
            {{"A\xa5"
              "O",
                 "12.50", "20240315", "T"},
                {"BORRADO", "1", "", "F"}, {"B", "-3", "", "?"}},
            -1, 0x02, {false, true, false}));
    TfwDbfTable table;
    table.Open(file);
    // The driver byte 0x02 given above selects this code page, in which the byte A5 is Ñ. Read as
    // Latin-1 it would come out as a yen sign and the first value below would differ.
    EXPECT_EQ(table.Encoding(), QStringLiteral("IBM850"));
    ASSERT_EQ(table.RowCount(), 3);
    // Names are matched without regard to case, and a name the table lacks gives -1 instead of an
    // error. A caller must test for -1 before using the result as a column.
    EXPECT_EQ(table.FieldIndex(QStringLiteral("importe")), 1);
    EXPECT_EQ(table.FieldIndex(QStringLiteral("Proyecto")), -1);
    EXPECT_EQ(table.Value(0, 0), QStringLiteral("AÑO"));
    EXPECT_EQ(table.Value(0, 1), QStringLiteral("12.50"));
    EXPECT_EQ(table.Value(0, 2), QStringLiteral("20240315"));
    EXPECT_EQ(table.Value(0, 3), QStringLiteral("T"));
    EXPECT_TRUE(table.Deleted(1));
    EXPECT_FALSE(table.Deleted(2));
    EXPECT_EQ(table.Value(2, 1), QStringLiteral("-3"));
}

// Two rows of nine bytes are in the file while the header speaks of 1000, which would take 9000.
// Opening fails at once, before a row is asked for beyond the end of the data.
TEST(DbfTable, AHeaderClaimingMoreThanTheFileHoldsIsRefused)
{
    QTemporaryDir dir;
    const QString file = writeBytes(dir, QStringLiteral("T.DBF"), dbfBytes({{"COD", 'C', 8}}, {{"A"}, {"B"}}, 1000));
    TfwDbfTable table;
    EXPECT_THROW(table.Open(file), EfwDbfError);
    // A file too short for even the first 32 bytes of header is refused with the same error. The
    // size is passed explicitly because the second byte is zero and would end a plain C string.
    EXPECT_THROW(table.Open(writeBytes(dir, QStringLiteral("C.DBF"), QByteArray("\x03\x00", 2))), EfwDbfError);
}

// A fixed-width line: each field at its 1-based position.
QByteArray fixedLine(int width, const std::map<int, QByteArray> &fields)
{
    // The line starts as blanks, so a field left out or given as an empty text reads as blank.
    // Values are laid over it without moving what follows, which holds as long as they end inside
    // the width; one longer than its own column runs into the next.
    QByteArray line(width, ' ');
    for (const auto &[position, value] : fields)
        line.replace(position - 1, value.size(), value);
    return line + "\r\n";
}

// Journal fields by position: Asiento 1, Fecha 7, SubCta 15, Contra 27,
// Concepto 55, Factura 96, IVA 120, Documento 130, Proyecto 143, Serie 212,
// EuroDebe 239, EuroHaber 255, BaseEuro 271, tipofac 869.
QByteArray journalLine(const char *entry, const char *account, const char *debit, const char *credit,
    const char *document, const char *base = "", const char *contra = "", const char *serie = "",
    const char *centre = "")
{
    // The date, the concept and a rate of 21 are the same on each line made here, the customer's
    // included. The rate by itself therefore does not make a line a VAT line: the customer's and
    // the sales lines in the entries below carry it and get no invoice.
    return fixedLine(927,
        {{1, entry}, {7, "20240315"}, {15, account}, {27, contra}, {55, "Concepto"}, {120, "21"}, {130, document},
            {143, centre}, {212, serie}, {239, debit}, {255, credit}, {271, base}});
}

class ContaPlusTest : public test::DataConnectionTest<ContaPlusTest> {
protected:
    // One database serves the whole suite, so rows outlive a test and SetUp has to clear them.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("conta_plus")); }
    void SetUp() override
    {
        test::DataConnectionTest<ContaPlusTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        ASSERT_TRUE(m_dir.isValid());
        // Detail rows are deleted before their heads: VAT lines before invoices, entry lines
        // before entries. The fiscal years go last. Entry numbers and row counts in the
        // expectations rely on starting without entries of an earlier test.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; "
                                  "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCentros; "
                                  "DELETE FROM LDGCuentas; DELETE FROM LDGEjercicios"));
        test::writeCompany(*s_db, {});
        // The settings held in memory are dropped once the company is written, and then read
        // again. In the other order the reader could work with the account length of a company set
        // up before.
        ForgetCompanySettings();
        // The open company's settings may be another suite's.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
    }
    QStringList rows(const QString &sql) const { return QueryRows(s_db->connection(), sql); }
    // The journal's error, empty when none; the questions put in `asked`.
    QString importJournal(const QByteArray &bytes, bool portfolio = false, bool goOn = true)
    {
        TkvLDGContaPlus reader(nullptr, m_conn.get(), SessionContext());
        // The answer decides what happens after a failing line: 1 leaves the line out and goes on,
        // 0 abandons the import. The texts are collected over all imports of a test, so one that
        // imports twice clears the list in between if it compares it again.
        reader.Ask = [this, goOn](const TfwRuleNote &note) {
            asked << note.Text;
            return goOn ? 1 : 0;
        };
        // Success gives an empty text, an abandoned import a fixed text in brackets and any other
        // reported error its own message, so a single comparison tells the three apart.
        try {
            reader.ImportJournal(writeBytes(m_dir, QStringLiteral("XDIARIO.TXT"), bytes), portfolio);
        } catch (const EAbort &) {
            return QStringLiteral("(abandonada)");
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    QStringList lines() const
    {
        // An account that cannot be used goes to CuentaError and leaves Cuenta empty, so the two
        // stand side by side here. Amounts are cast to two decimals, which makes the text
        // independent of the precision of the column.
        return rows(QStringLiteral("SELECT Numero, Linea, COALESCE(Cuenta, ''), COALESCE(CuentaError, ''), "
                                   "COALESCE(Centro, ''), Signo, Importe::numeric(12,2)::text, "
                                   "COALESCE(FacturaLibro::text, ''), COALESCE(FacturaNumero::text, '') FROM "
                                   "LDGAsientosLin ORDER BY Numero, Linea"));
    }
    QStringList vatLines() const
    {
        return rows(QStringLiteral("SELECT Libro, Numero, Lin, Base::numeric(12,2)::text, "
                                   "CuotaIVA::numeric(12,2)::text FROM LDGFacturasIVA ORDER BY Libro, Numero, Lin"));
    }
    // Filled by the Ask handlers. A test that expects an import without trouble checks that it is
    // still empty.
    QStringList asked;
    QTemporaryDir m_dir;
};

TEST_F(ContaPlusTest, SubaccountsAreCreatedOrRefreshedAndBadCodesStopThePhase)
{
    TkvLDGContaPlus reader(nullptr, m_conn.get(), SessionContext());
    // The seven-digit code is widened to the company's eight and becomes 43000001. The country is
    // stored in capitals while the tax number keeps its small b. The second line has no more than
    // a code and a title, and its other columns stay empty.
    const QByteArray file
        = fixedLine(385,
              {{1, "4300001"}, {13, "Cliente nuevo"}, {53, "b12345678"}, {161, "N"}, {218, "986000000"}, {384, "es"}})
        + fixedLine(385, {{1, "40000001"}, {13, "Proveedor renombrado"}});
    reader.ImportAccounts(writeBytes(m_dir, QStringLiteral("XSUBCTA.TXT"), file));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, COALESCE(NIF, ''), COALESCE(LibreTexto2, ''), "
                                  "COALESCE(Fax, ''), COALESCE(Pais, '') FROM LDGCuentas WHERE Cuenta IN "
                                  "('43000001', '40000001') ORDER BY Cuenta")),
        QStringList({QStringLiteral("40000001|Proveedor renombrado||||"),
            QStringLiteral("43000001|Cliente nuevo|b12345678|N|986000000|ES")}));

    const struct {
        QByteArray line;
        const char *error;
    } bad[] = {{fixedLine(385, {{13, "Sin codigo"}}), "Longitud de Cuenta Incorrecta en línea: 2"},
        {fixedLine(385, {{1, "43A0001"}}), "La Cuenta no es numérica en línea: 2"}};
    for (const auto &b : bad) {
        TkvLDGContaPlus failing(nullptr, m_conn.get(), SessionContext());
        try {
            // The first line would add 57200002, so the count further down shows whether the phase
            // is undone as a whole or stops halfway with the accounts already written.
            failing.ImportAccounts(writeBytes(
                m_dir, QStringLiteral("XSUBCTA.TXT"), fixedLine(385, {{1, "57200002"}, {13, "Banco dos"}}) + b.line));
            ADD_FAILURE() << b.error;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(b.error));
        }
        // The good line before it is undone too.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Cuenta = '57200002'")),
            QStringList {QStringLiteral("0")});
    }
}

TEST_F(ContaPlusTest, ARunOfVatLinesMakesOneInvoiceAndTheSignFollowsTheSeries)
{
    // Entry 1: a sale, its two VAT lines in a row, then a third after a
    // plain line (a second invoice). Entry 2: received VAT on the credit
    // side, series "S" and another.
    const QByteArray file = journalLine("     1", "4300001", "121.00", "", "F1", "", "", "", "TALLER")
        + journalLine("     1", "4770001", "", "21.00", "F1", "100.00", "4300001")
        + journalLine("     1", "4770001", "", "10.00", "F1", "100.00", "4300001")
        + journalLine("     1", "700001", "", "231.00", "F1")
        + journalLine("     1", "4770001", "", "5.00", "F1", "50.00", "4300001")
        + journalLine("     2", "4720001", "", "21.00", "R1", "100.00", "4000001", "S")
        + journalLine("     3", "4720001", "", "21.00", "R2", "100.00", "4000001", "A")
        + journalLine("     3", "430", "1.00", "", "X");
    ASSERT_EQ(importJournal(file), QString());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
    // The numbers in the file are not kept as entry numbers: the entries are numbered from 2
    // within the year and the file's own number goes to the comment. File entry 1 is therefore
    // entry 2 in the rows below.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ejercicio, Numero, to_char(Fecha, 'YYYY-MM-DD'), Comentario FROM "
                                  "LDGAsientosCab ORDER BY Numero")),
        QStringList({QStringLiteral("2024|2|2024-03-15|1"), QStringLiteral("2024|3|2024-03-15|2"),
            QStringLiteral("2024|4|2024-03-15|3")}));
    // The first VAT line of a run carries the link to the invoice; the second, of 10.00, has none.
    // The book in the link is one higher than the invoice's own: 2 and 1 here point to book 1,
    // number 1. The last line shows the group 430, which is no sub-account, moved to CuentaError
    // with its amount kept.
    EXPECT_EQ(lines(),
        QStringList(
            {QStringLiteral("2|10000|43000001||TALLER|D|121.00||"), QStringLiteral("2|20000|47700001|||H|21.00|2|1"),
                QStringLiteral("2|30000|47700001|||H|10.00||"), QStringLiteral("2|40000|70000001|||H|231.00||"),
                QStringLiteral("2|50000|47700001|||H|5.00|2|2"), QStringLiteral("3|10000|47200001|||H|21.00|1|1"),
                QStringLiteral("4|10000|47200001|||H|21.00|1|2"), QStringLiteral("4|20000||430||D|1.00||")}));
    // Issued credits stay positive; the received credit goes negative
    // unless its series is "S".
    EXPECT_EQ(vatLines(),
        QStringList({QStringLiteral("0|1|10|100.00|21.00"), QStringLiteral("0|2|10|-100.00|-21.00"),
            QStringLiteral("1|1|10|100.00|21.00"), QStringLiteral("1|1|20|100.00|10.00"),
            QStringLiteral("1|2|10|50.00|5.00")}));
    // The invoice takes its account from the contra field of the VAT line, not from the VAT
    // account. Two invoices have the same account, document and entry, so those three together do
    // not identify an invoice.
    EXPECT_EQ(rows(QStringLiteral("SELECT Libro, Numero, Cuenta, Documento, Asiento FROM LDGFacturasCab ORDER BY "
                                  "Libro, Numero")),
        QStringList({QStringLiteral("0|1|40000001|R1|3"), QStringLiteral("0|2|40000001|R2|4"),
            QStringLiteral("1|1|43000001|F1|2"), QStringLiteral("1|2|43000001|F1|2")}));
    // A centre met for the first time is created with its code as the description.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tipo FROM LDGCentros")),
        QStringList {QStringLiteral("TALLER|TALLER|0")});
}

TEST_F(ContaPlusTest, ThePortfolioFollowsTheCustomersLines)
{
    // The three entries are a charge, a payment of the same document and a payment of F9, for
    // which no bill was made. The last one must neither touch the bill of F1 nor create one of its
    // own.
    const QByteArray file = journalLine("     1", "4300001", "100.00", "", "F1")
        + journalLine("     2", "4300001", "", "100.00", "F1") + journalLine("     3", "4300001", "", "30.00", "F9");
    ASSERT_EQ(importJournal(file, true), QString());
    // The payment lowers what is pending and leaves the initial amount at 100.00. The bill is
    // marked as cancelled when the pending amount reaches zero, and it is not deleted.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cartera, Cuenta, Documento, ImporteInicial::numeric(12,2)::text, "
                                  "ImportePdte::numeric(12,2)::text, Cancelado FROM Efectos")),
        QStringList {QStringLiteral("0|43000001|F1|100.00|0.00|1")});
}

TEST_F(ContaPlusTest, ACustomerPayingInTwoTermsGetsTwoReceiptsThatOnePaymentSettles)
{
    // Two terms at 30 days, paid on the 20th: 15 March gives 20 April and
    // 20 May; the odd cent goes on the first receipt. The account's bank
    // account is copied; the SEPA suffix it lacks stays the bill's default.
    s_db->exec(QStringLiteral(
        "DELETE FROM FormasPago; INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, "
        "TipoEfecto) VALUES (1, '2X30', 2, 30, 30, 'RECIBO'); UPDATE LDGCuentas SET FormaPago = '2X30', DiaPago1 = "
        "20, CuentaBanco = 'ES7620770024003102575766', Titulo = 'Cliente a plazos' WHERE Cuenta = '43000001'"));
    const QString receipts = QStringLiteral(
        "SELECT Cartera, Cuenta, Documento, COALESCE(Factura, ''), Nombre, to_char(FechaFra, 'YYYY-MM-DD'), "
        "to_char(FechaVto, 'YYYY-MM-DD'), ImporteInicial::numeric(12,2)::text, ImportePdte::numeric(12,2)::text, "
        "Cancelado, TipoEfecto, CCC, COALESCE(SEPA_Sufijo, '') FROM Efectos ORDER BY FechaVto");
    ASSERT_EQ(importJournal(journalLine("     1", "4300001", "100.01", "", "F1"), true), QString());
    // Thirty and sixty days from 15 March are 14 April and 14 May, and each moves on to the next
    // 20th. Half of 100.01 cannot be paid in cents, hence 50.01 and 50.00.
    EXPECT_EQ(rows(receipts),
        QStringList({QStringLiteral("0|43000001|F1||Cliente a plazos|2024-03-15|2024-04-20|50.01|50.01|0|RECIBO|"
                                    "ES7620770024003102575766|000"),
            QStringLiteral("0|43000001|F1||Cliente a plazos|2024-03-15|2024-05-20|50.00|50.00|0|RECIBO|"
                           "ES7620770024003102575766|000")}));

    // A payment of part settles the earliest receipt first; the rest of the
    // invoice then cancels both, none left owing a negative amount.
    const struct {
        const char *credit;
        const char *first;
        const char *second;
    } payments[] = {{"30.00", "20.01|0", "50.00|0"}, {"70.01", "0.00|1", "0.00|1"}};
    // The charge was entry 1, so the payments go on from 2. Each number is padded on the left to
    // six places, the width of the entry field.
    int entry = 2;
    // The rounds build on each other and cannot change places. From 50.01 and 50.00, the 30.00
    // leaves 20.01 on the first receipt; the 70.01 then pays that 20.01 and the 50.00 of the
    // second.
    for (const auto &p : payments) {
        const QByteArray number = QByteArray::number(entry++).rightJustified(6, ' ');
        ASSERT_EQ(importJournal(journalLine(number.constData(), "4300001", "", p.credit, "F1"), true), QString());
        EXPECT_EQ(rows(QStringLiteral("SELECT ImportePdte::numeric(12,2)::text, Cancelado FROM Efectos ORDER BY "
                                      "FechaVto")),
            QStringList({QString::fromLatin1(p.first), QString::fromLatin1(p.second)}))
            << p.credit;
    }
}

TEST_F(ContaPlusTest, AFailingLineIsPutToTheUser)
{
    const QByteArray file = journalLine("     1", "4300001", "10.00", "", "F1")
        + journalLine("   ABC", "4300001", "10.00", "", "F1") + journalLine("     2", "4300001", "5.00", "", "F2");
    ASSERT_EQ(importJournal(file), QString());
    // One question for one bad line: the two good lines around it raise none, and both are in the
    // table afterwards.
    EXPECT_EQ(asked,
        QStringList {QStringLiteral("Error: El número de asiento no es válido - Línea: 2\r\n¿Desea continuar con la "
                                    "importación?")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM LDGAsientosLin")), QStringList {QStringLiteral("2")});

    // The second run expects the tables to be empty after the user says no, so what the first run
    // wrote must be gone beforehand.
    s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGEjercicios"));
    asked.clear();
    EXPECT_EQ(importJournal(file, false, false), QStringLiteral("(abandonada)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM LDGAsientosCab")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM LDGEjercicios")), QStringList {QStringLiteral("0")});
}

TEST_F(ContaPlusTest, ADbaseJournalWithoutCentresGivesTheTextFilesRows)
{
    const QByteArray text = journalLine("     1", "4300001", "121.00", "", "F1")
        + journalLine("     1", "4770001", "", "21.00", "F1", "100.00", "4300001");
    ASSERT_EQ(importJournal(text), QString());
    // Kept before the tables are emptied, since the second import is compared with it.
    const QStringList fromText = lines() + vatLines();

    s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM LDGAsientosLin; "
                              "DELETE FROM LDGAsientosCab; DELETE FROM LDGEjercicios"));
    // The same two lines as in the text, without a PROYECTO column: the reader has to take the
    // centre as empty instead of failing on the absent column. Numbers stand at the right of their
    // columns here and at the left in the text file, and both must read alike.
    const QByteArray table = dbfBytes(
        {{"ASIEN", 'N', 6}, {"FECHA", 'D', 8}, {"SUBCTA", 'C', 12}, {"CONTRA", 'C', 12}, {"CONCEPTO", 'C', 25},
            {"FACTURA", 'N', 8}, {"IVA", 'N', 5}, {"RECEQUIV", 'N', 5}, {"DOCUMENTO", 'C', 10}, {"SERIE", 'C', 1},
            {"EURODEBE", 'N', 16}, {"EUROHABER", 'N', 16}, {"BASEEURO", 'N', 16}},
        {{"1", "20240315", "4300001", "", "Concepto", "", "21", "", "F1", "", "121.00", "", ""},
            {"1", "20240315", "4770001", "4300001", "Concepto", "", "21", "", "F1", "", "", "21.00", "100.00"}});
    TkvLDGContaPlus reader(nullptr, m_conn.get(), SessionContext());
    reader.ImportJournal(writeBytes(m_dir, QStringLiteral("DIARIO.DBF"), table), false);
    EXPECT_EQ(lines() + vatLines(), fromText);
}

// Every row a company's import leaves, all columns but the company, the
// bills' own number and the stamps of when they were written.
QStringList companyRows(test::TestDatabase &db, int company)
{
    // Each order is a set of columns that the comparison can rely on in both companies. The bills
    // are sorted by portfolio, document and due date, because their own number may differ between
    // the two imports.
    const struct {
        const char *table;
        const char *order;
    } tables[] = {{"LDGCuentas", "Cuenta"}, {"LDGEjercicios", "Ejercicio"}, {"LDGCentros", "Codigo"},
        {"LDGAsientosCab", "Ejercicio, Numero"}, {"LDGAsientosLin", "Ejercicio, Numero, Linea"},
        {"LDGFacturasCab", "Ejercicio, Libro, Numero"}, {"LDGFacturasIVA", "Ejercicio, Libro, Numero, Lin"},
        {"Efectos", "Cartera, Documento, FechaVto"}};
    QStringList all;
    for (const auto &t : tables) {
        // Taking keys out of the JSON lets one query serve tables with different columns, as a key
        // that a table lacks is ignored. The key numero goes from each table that has it, so there
        // entry and invoice numbers count through the sorting and through the columns that refer
        // to them.
        const QStringList table = QueryRows(db.connection(),
            QStringLiteral("SELECT (to_jsonb(t) - ARRAY['empresa', 'numero', 'id', 'fechacreado', "
                           "'fechaactualizado', 'actualizado', 'actualizada', 'fechacreacion', "
                           "'fechamodificacion'])::text FROM %1 t WHERE "
                           "t.Empresa = %2 ORDER BY %3")
                .arg(QLatin1String(t.table))
                .arg(company)
                .arg(QLatin1String(t.order)));
        // The heading with the count shows in which table two lists part, and it lets a caller
        // check a number of rows by looking for one string.
        all << QLatin1String(t.table) + QStringLiteral(": ") + QString::number(table.size());
        all << table;
    }
    return all;
}

TEST_F(ContaPlusTest, TheTextExportsAndTheDbaseTablesOfOneCompanyGiveTheSameRows)
{
    // Company 1 reads XSUBCTA.TXT and XDIARIO.TXT, company 2 SUBCTA.DBF and
    // DIARIO.DBF: one set of data (written by data/contaplus_fixture.py).
    // The supplier pays in two terms, so its payable becomes two receipts.
    test::writeCompany(*s_db, {.id = 2});
    test::writeSmallChart(*s_db, 2);
    // The update names no company, so the supplier gets the two terms in both. With the terms in
    // one company alone, the bills would differ for a reason that has nothing to do with the file
    // format.
    s_db->exec(QStringLiteral(
        "DELETE FROM FormasPago; INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, "
        "TipoEfecto) VALUES (1, '2X30', 2, 30, 30, 'RECIBO'), (2, '2X30', 2, 30, 30, 'RECIBO'); UPDATE LDGCuentas "
        "SET FormaPago = '2X30' WHERE Cuenta = '40000001'"));
    // The variable must point to the root of the sources. When it is not set the path starts at
    // /tests and the files are not found.
    const QString data
        = qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/interchange/data/contaplus/");
    const struct {
        int company;
        const char *accounts;
        const char *journal;
    } forms[] = {{1, "XSUBCTA.TXT", "XDIARIO.TXT"}, {2, "SUBCTA.DBF", "DIARIO.DBF"}};
    for (const auto &f : forms) {
        // The context alone tells the reader which company to write to; both readers share one
        // connection.
        TfwContext context = SessionContext();
        context.Company = f.company;
        TkvLDGContaPlus reader(nullptr, m_conn.get(), context);
        // Answering 0 makes the first question end the import, so a bad line cannot be skipped in
        // one format and go unnoticed.
        reader.Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            return 0;
        };
        // The accounts go first, so that the journal finds them with their titles and payment
        // terms already in place.
        reader.ImportAccounts(data + QLatin1String(f.accounts));
        reader.ImportJournal(data + QLatin1String(f.journal), true);
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
    const QStringList fromText = companyRows(*s_db, 1);
    EXPECT_EQ(companyRows(*s_db, 2), fromText);

    // What both gave: the accented titles read in their code pages, four
    // entries, three invoices and the bills.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, NIF FROM LDGCuentas WHERE Empresa = 1 AND Cuenta IN "
                                  "('43000001', '40000001') ORDER BY Cuenta")),
        QStringList({QStringLiteral("40000001|Proveedor Peña|A87654321"),
            QStringLiteral("43000001|Cliente Año Nuevo|B12345674")}));
    EXPECT_TRUE(fromText.contains(QStringLiteral("LDGAsientosCab: 4")));
    EXPECT_TRUE(fromText.contains(QStringLiteral("LDGAsientosLin: 13")));
    // The quotas follow from the bases: 21 per cent of 50.00 is 10.50, and 10 per cent of 50.00 is
    // 5.00. The surcharge quota of 5.20 belongs to the first line of the issued invoice and is
    // empty in the others.
    EXPECT_EQ(rows(QStringLiteral("SELECT Libro, Numero, Lin, Base::numeric(12,2)::text, "
                                  "CuotaIVA::numeric(12,2)::text, COALESCE(CuotaRE::numeric(12,2)::text, '') FROM "
                                  "LDGFacturasIVA WHERE Empresa = 1 ORDER BY Libro, Numero, Lin")),
        QStringList({QStringLiteral("0|1|10|50.00|10.50|"), QStringLiteral("0|2|10|10.00|2.10|"),
            QStringLiteral("1|1|10|100.00|21.00|5.20"), QStringLiteral("1|1|20|50.00|5.00|")}));
    // Portfolio 0 holds the customers' bills and 1 the suppliers', the reverse of the VAT books,
    // where 1 is issued. The supplier's two receipts are 30 days apart, with a 29 February between
    // them, and add up to 60.50, which is 50.00 plus 10.50; the first is the larger.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cartera, Cuenta, Documento, to_char(FechaVto, 'YYYY-MM-DD'), "
                                  "ImportePdte::numeric(12,2)::text, Cancelado FROM Efectos WHERE Empresa = 1 ORDER "
                                  "BY Cartera, FechaVto")),
        QStringList({QStringLiteral("0|43000001|F1|2024-01-15|81.20|0"),
            QStringLiteral("1|40000001|7|2024-02-19|30.50|0"), QStringLiteral("1|40000001|7|2024-03-20|30.00|0")}));
}

} // namespace
} // namespace talvo
