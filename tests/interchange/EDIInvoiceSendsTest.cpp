// The invoice sends from the sales tables: what each CABFAC and LINFAC field
// is filled from (credit notes, VAT rows, financing, ship-to codes, bills),
// the relation's lines and checks, and that a stopped or failed send leaves
// no stamp, no file and no number taken.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "interchange/EDIInvoiceSends.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/interchange/EDIInvoiceFixture.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Stands in for the system date in both sends, so the stamps and the dates in the files are known
// values.
const QDate kToday {2024, 3, 20};

// The database is opened once and shared by the tests, while the stamps, the company settings and
// the folder are renewed for each one. The relation counter is not reset, so a test may compare it
// with an earlier value but must not expect a fixed number.
class EDIInvoiceSendsTest : public test::DataConnectionTest<EDIInvoiceSendsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("edi_invoice_sends"), QString::fromUtf8(test::kEDIInvoiceFixture));
    }

    void SetUp() override
    {
        test::DataConnectionTest<EDIInvoiceSendsTest>::SetUp();
        // A send that succeeds leaves its stamps in the shared database. Without this reset, the
        // counts of stamped invoices would depend on which tests ran before.
        s_db->exec(QStringLiteral("UPDATE FacturasVentas SET EDIFechaEnvio = NULL, EDINumRelacion = NULL,"
                                  " EDIFechaRelacion = NULL"));
        ASSERT_TRUE(m_folder.isValid());
        // The supplier's tax id is the open company's.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<EDIInvoiceSendsTest>::TearDown();
    }

    static TfwContext context() { return {.Company = 1, .User = 1}; }

    // Reads the whole file, including records of earlier sends into the same folder. Latin-1 turns
    // each byte into one character, so column positions hold for accented text too. The empty
    // piece after the last line break is dropped, and a file that cannot be opened gives an empty
    // list.
    QStringList records(const char *file) const
    {
        QFile f(QDir(m_folder.path()).filePath(QString::fromLatin1(file)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    // Columns count from 1: field(record, 16, 17) takes columns 16 to 32, that is mid(15, 17).
    static QString field(const QString &record, int pos, int len) { return record.mid(pos - 1, len); }
    static QString column(const QString &sql) { return test::FirstColumn(s_db->connection(), sql).join(u','); }

    // Gives back the header records, which stand in the order of the invoices asked for. An
    // exception from Send passes through, so the tests of stopped sends wrap this call.
    QStringList sendInvoices(const QStringList &invoices)
    {
        TEDIInvoiceSend send(*m_conn, context());
        send.TodayProvider = [] { return kToday; };
        QString written;
        send.Send(invoices, m_folder.path(), written);
        return records("CABFAC.TXT");
    }

    // Returns the number the relation was given. The default period becomes the two period dates
    // of the header record.
    int sendRelation(
        const QList<TEDIRelationRow> &rows, const QString &period = QStringLiteral("01-03-2024..31-03-2024"))
    {
        TEDIInvoiceRelation relation(*m_conn, context());
        relation.TodayProvider = [] { return kToday; };
        QString written;
        return relation.Send(rows, period, QStringLiteral("PO1"), m_folder.path(), written);
    }

    // Gives the message of an EStop or a MessageError, and an empty text when run ends normally.
    // Another type of exception is not caught and fails the test.
    static QString stopText(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EStop &e) {
            return e.message();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    // The last number used, as text. Tests compare it before and after a stopped relation, so its
    // value does not matter.
    QString relationCounter() const
    {
        return column(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 21"));
    }

    // googletest builds a new fixture object for each test, so each test gets its own empty
    // folder, deleted with the object. Cases looped inside one test share it.
    QTemporaryDir m_folder;
};

// F1 has an empty NombreFiscal, so its Nombre is written. The note A2 of F2 and F3 names no
// ship-to, so the customer's own codes stand. A net amount just below 0 is enough for type 381: F3
// has -0.01.
TEST_F(EDIInvoiceSendsTest, InvoiceHeaderFieldsComeFromTheInvoiceItsNotesAndMasters)
{
    struct Case {
        const char *invoice;
        int pos;
        int len;
        const char *expected;
    };
    const QString zero = QStringLiteral("+00000000000000");
    // Amounts take 15 columns: a sign and 14 digits, the last three being decimals. For F1,
    // +00000000110000 at 405 is 110.000, the net 100 plus discounts of 10, and 741 holds 121.000,
    // the net plus 21 of VAT. Percentages take 8 columns in the same way, so +0005000 is 5.000.
    const Case cases[] = {
        // An invoice: the ship-to's filled codes replace the customer's, its
        // empty EDI_Recibe leaves the central's EAN.
        {"F1", 1, 15, "F1             "},
        {"F1", 16, 17, "8400000000017    "},
        {"F1", 67, 17, "EPIDE            "},
        {"F1", 84, 13, "D01          "},
        {"F1", 97, 17, "8400000000055    "},
        {"F1", 114, 17, "EFACT            "},
        {"F1", 148, 17, "PED-77           "},
        {"F1", 165, 12, "20240315    "},
        {"F1", 177, 3, "380"},
        {"F1", 180, 3, "   "},
        {"F1", 183, 10, "Cliente   "},
        {"F1", 253, 14, "C/ Ñandú 2º   "},
        {"F1", 345, 3, "   "},
        {"F1", 348, 17, "A1               "},
        {"F1", 382, 17, "                 "},
        {"F1", 399, 3, "42 "},
        {"F1", 405, 15, "+00000000110000"},
        {"F1", 420, 15, "+00000000100000"},
        {"F1", 480, 3, "EXT"},
        {"F1", 741, 15, "+00000000121000"},
        // The bills of portfolio 0 by due date; the payable one is not one.
        {"F1", 756, 8, "20240415"},
        {"F1", 764, 15, "+00000000060000"},
        {"F1", 779, 8, "20240515"},
        {"F1", 802, 8, "        "},
        // No financing: blank indicator and code, sequence "00".
        {"F1", 840, 3, "   "},
        {"F1", 843, 2, "00"},
        {"F1", 845, 3, "   "},
        {"F1", 848, 8, "+0000000"},
        {"F1", 856, 15, "+00000000000000"},
        {"F1", 995, 16, "Mi Empresa SL   "},
        {"F1", 1065, 13, "Calle Mayor 1"},
        {"F1", 1140, 17, "B11111111        "},
        {"F1", 1157, 20, "Reg. Merc. Lleida T1"},
        {"F1", 1278, 17, "8400000000055    "},
        {"F1", 1446, 5, "PROV9"},
        // Credit notes: with the corrected invoice, and without it.
        {"F2", 177, 3, "381"},
        {"F2", 180, 3, "5  "},
        {"F2", 345, 3, "1A "},
        {"F2", 382, 17, "F0               "},
        {"F2", 67, 17, "CPIDE            "},
        {"F2", 183, 10, "Cliente SA"},
        {"F3", 177, 3, "381"},
        {"F3", 180, 3, "   "},
        {"F3", 345, 3, "1A "},
        {"F3", 382, 17, "                 "},
        // Early payment above 0, financing charge below.
        {"F2", 435, 15, "+00000000000000"},
        {"F2", 450, 15, "+00000000002500"},
        {"F2", 840, 3, "A  "},
        {"F2", 843, 2, "01"},
        {"F2", 845, 3, "EAB"},
        {"F2", 848, 8, "+0005000"},
        {"F2", 856, 15, "+00000000002500"},
        {"F3", 435, 15, "-00000000001200"},
        {"F3", 450, 15, "+00000000000000"},
        {"F3", 840, 3, "C  "},
        {"F3", 845, 3, "FI "},
        {"F3", 848, 8, "+0002000"},
        {"F3", 856, 15, "-00000000001200"},
    };
    const QStringList cab = sendInvoices({QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")});
    ASSERT_EQ(cab.size(), 3);
    // Must repeat the order of the send, because the position here picks the record. A case naming
    // an invoice outside this list would give index -1, which at() does not accept.
    const QStringList order {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    for (const Case &c : cases) {
        const QString &record = cab.at(order.indexOf(QString::fromLatin1(c.invoice)));
        // The expected texts are UTF-8 in the source while the file was read as Latin-1. Both are
        // compared as QString, so a length counts characters, not bytes.
        EXPECT_EQ(field(record, c.pos, c.len), QString::fromUtf8(c.expected)) << c.invoice << " at " << c.pos;
    }
    EXPECT_EQ(field(cab.at(0), 825, 15), zero);
}

TEST_F(EDIInvoiceSendsTest, SevenVatRowsWriteTheFirstSixAndTheirTotals)
{
    const QStringList cab = sendInvoices({QStringLiteral("F7")});
    ASSERT_EQ(cab.size(), 1);
    EXPECT_EQ(field(cab.at(0), 480, 3), QStringLiteral("VAT"));
    // The sixth row's base, 6.000, with its type at 685: the rows follow each other every 41
    // columns, and 480 + 5 x 41 = 685.
    EXPECT_EQ(field(cab.at(0), 670, 15), QStringLiteral("+00000000006000"));
    EXPECT_EQ(field(cab.at(0), 685, 3), QStringLiteral("VAT"));
    // The totals cover the rows written, not the whole invoice: 1+2+3+4+5+6 = 21.000 although its
    // net is 28, and 0.1 to 0.6 add up to 2.100 although its VAT is 2.8.
    EXPECT_EQ(field(cab.at(0), 711, 15), QStringLiteral("+00000000021000"));
    EXPECT_EQ(field(cab.at(0), 726, 15), QStringLiteral("+00000000002100"));
}

TEST_F(EDIInvoiceSendsTest, ProductLinesOfTheNotesAreWrittenAndTheInvoiceStamped)
{
    sendInvoices({QStringLiteral("F1")});
    const QStringList lin = records("LINFAC.TXT");
    // The line without product is left out.
    ASSERT_EQ(lin.size(), 1);
    const QString &l = lin.at(0);
    EXPECT_EQ(field(l, 16, 5), QStringLiteral("00001"));
    EXPECT_EQ(field(l, 21, 17), QStringLiteral("8412345678905    "));
    EXPECT_EQ(field(l, 38, 5), QStringLiteral("REF-1"));
    EXPECT_EQ(field(l, 73, 2), QStringLiteral("P1"));
    // The price 12.5 less its 10 % discount, 11.250, which the note line holds in PrecioNetoDL.
    EXPECT_EQ(field(l, 237, 15), QStringLiteral("+00000000011250"));
    // 100 less 10 % is 90; the customer's 5 % stands for the third discount.
    EXPECT_EQ(field(l, 346, 15), QStringLiteral("+00000000010000"));
    // The gross amount is 8 x 12.5 = 100.000, from CantAFacturar and not from Cantidad. The 5.000
    // % then applies to the 90 left after the line discount, which gives 4.500.
    EXPECT_EQ(field(l, 400, 8), QStringLiteral("+0005000"));
    EXPECT_EQ(field(l, 408, 15), QStringLiteral("+00000000004500"));
    // 10 delivered less 8 to invoice leaves 2.000.
    EXPECT_EQ(field(l, 454, 15), QStringLiteral("+00000000002000"));
    EXPECT_EQ(field(l, 499, 6), QStringLiteral("PED-77"));
    EXPECT_EQ(field(l, 516, 2), QStringLiteral("A1"));
    EXPECT_EQ(field(l, 533, 2), QStringLiteral("L7"));
    EXPECT_TRUE(QFile::exists(QDir(m_folder.path()).filePath(QStringLiteral("salida.flg"))));
    EXPECT_EQ(column(QStringLiteral("SELECT Numero || ' ' || to_char(EDIFechaEnvio, 'YYYY-MM-DD') FROM FacturasVentas"
                                    " WHERE EDIFechaEnvio IS NOT NULL")),
        QStringLiteral("F1 2024-03-20"));
}

TEST_F(EDIInvoiceSendsTest, AStoppedInvoiceSendChangesNothing)
{
    struct Case {
        QStringList invoices;
        const char *stop;
    };
    const Case cases[] = {
        {{QStringLiteral("FNOPO")}, "Falta Punto Operacional en Factura: FNOPO"},
        // The first invoice was stamped when the second one stops.
        {{QStringLiteral("F1"), QStringLiteral("FNOEAN")},
            "Albaran: A9 El Producto: P2 No tiene definido el Codigo de Barras EAN-13"},
    };
    // One folder serves all cases, so a file left by the first stop would also make the second
    // fail. The flag counts too, since the check is for no file at all.
    for (const Case &c : cases) {
        EXPECT_EQ(stopText([&] { sendInvoices(c.invoices); }), QString::fromUtf8(c.stop));
        EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty()) << c.stop;
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE EDIFechaEnvio IS NOT NULL")),
            QStringLiteral("0"));
    }
    // An invoice that does not exist raises a record-not-found exception instead of a stop with
    // its own text.
    EXPECT_THROW(sendInvoices({QStringLiteral("NOEXISTE")}), EfwDCRecordNotFound);
}

TEST_F(EDIInvoiceSendsTest, AFileThatCannotBeWrittenLeavesTheFolderAndTheInvoiceAsTheyWere)
{
    const QDir folder(m_folder.path());
    QFile earlier(folder.filePath(QStringLiteral("CABFAC.TXT")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // A record of an earlier send shows whether the failed one takes back what it appended:
    // afterwards CABFAC.TXT must hold this record alone.
    earlier.write("EARLIER\r\n");
    earlier.close();
    // The last file of the send cannot be appended to.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("LINFAC.TXT")));
    EXPECT_ANY_THROW(sendInvoices({QStringLiteral("F1")}));
    EXPECT_EQ(records("CABFAC.TXT"), QStringList({QStringLiteral("EARLIER")}));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("salida.flg"))));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE EDIFechaEnvio IS NOT NULL")),
        QStringLiteral("0"));
}

// R1's -0.50 keeps type 380 and R2's -1.00 gets 381, so the limit itself counts as a credit. The
// invoice send differs: there -0.01 already gives 381.
TEST_F(EDIInvoiceSendsTest, ARelationListsEachRowAndTypesCreditsFromMinusOne)
{
    const QDate due {2024, 4, 30};
    // R2 twice: two bills of one due date give two lines.
    const int number
        = sendRelation({{QStringLiteral("R1"), due, QStringLiteral("E1"), QStringLiteral("CEN"), QStringLiteral("42")},
            {QStringLiteral("R2"), due, QString(), QStringLiteral("CEN"), QStringLiteral("42")},
            {QStringLiteral("R2"), due, QString(), QStringLiteral("CEN"), QStringLiteral("42")}});
    const QStringList cab = records("CABREL.TXT");
    const QStringList lin = records("LINREL.TXT");
    ASSERT_EQ(cab.size(), 1);
    ASSERT_EQ(lin.size(), 3);
    EXPECT_EQ(field(cab.at(0), 11, 6), QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
    // Three dates of 12 columns each: the day of the send, then the start and the end of the
    // period.
    EXPECT_EQ(field(cab.at(0), 52, 36), QStringLiteral("20240320    20240301    20240331    "));
    EXPECT_EQ(field(cab.at(0), 88, 17), QStringLiteral("8400000000017    "));
    EXPECT_EQ(field(cab.at(0), 105, 17), QStringLiteral("8400000000055    "));
    EXPECT_EQ(field(cab.at(0), 193, 8), QStringLiteral("20240430"));
    EXPECT_EQ(field(cab.at(0), 329, 3), QStringLiteral("42 "));
    // Totals -0.50 - 1.00 - 1.00; taxes 0 + 0.35 + 0.35; discounts 0.25.
    EXPECT_EQ(field(cab.at(0), 332, 18), QStringLiteral("-00000000000002500"));
    // Relation amounts take 18 columns, a sign and 17 digits with three decimals. The 0.250 comes
    // from R1 alone.
    EXPECT_EQ(field(cab.at(0), 350, 18), QStringLiteral("+00000000000000250"));
    EXPECT_EQ(field(cab.at(0), 368, 18), QStringLiteral("+00000000000000700"));
    EXPECT_EQ(field(lin.at(0), 21, 20), QStringLiteral("R1               380"));
    EXPECT_EQ(field(lin.at(1), 21, 20), QStringLiteral("R2               381"));
    EXPECT_EQ(field(lin.at(2), 11, 10), QStringLiteral("0000000003"));
    // The ship-to's codes on R1's line, the customer's on R2's.
    EXPECT_EQ(field(lin.at(0), 82, 17), QStringLiteral("EFACT            "));
    // The ship-to E1 has an empty EDI_Recibe, so the customer's CRECIBE stays in the first 17
    // columns while E1's own EPIDE fills the next 17.
    EXPECT_EQ(field(lin.at(0), 133, 34), QStringLiteral("CRECIBE          EPIDE            "));
    EXPECT_EQ(field(lin.at(1), 82, 17), QStringLiteral("CFACT            "));
    // R2 has two lines but appears once here, with one stamp. arg() replaces both %1 marks with
    // the same number.
    EXPECT_EQ(column(QStringLiteral("SELECT Numero || ' ' || EDINumRelacion || ' ' || to_char(EDIFechaRelacion,"
                                    " 'YYYY-MM-DD') FROM FacturasVentas WHERE EDINumRelacion IS NOT NULL ORDER BY 1")),
        QStringLiteral("R1 %1 2024-03-20,R2 %1 2024-03-20").arg(number));
}

TEST_F(EDIInvoiceSendsTest, RowsWithoutBillsHaveNoDueDate)
{
    sendRelation({{QStringLiteral("R1"), QDate(), QString(), QStringLiteral("CEN"), QStringLiteral("42")}});
    // A null date must come out as 12 blanks. value(0) turns a missing record into an empty text,
    // so the comparison fails instead of the access.
    EXPECT_EQ(field(records("CABREL.TXT").value(0), 193, 12), QString(12, u' '));
    EXPECT_EQ(field(records("LINREL.TXT").value(0), 53, 12), QString(12, u' '));
}

TEST_F(EDIInvoiceSendsTest, ARelationStopsBeforeAnyChange)
{
    const QDate due {2024, 4, 30};
    const QString cen = QStringLiteral("CEN");
    const QString fp = QStringLiteral("42");
    const TEDIRelationRow r1 {QStringLiteral("R1"), due, QString(), cen, fp};
    struct Case {
        QList<TEDIRelationRow> rows;
        const char *stop;
    };
    // The first four second rows differ from r1 in one value besides the number. The checks read
    // the row handed in: R2 is stored with payment form FP, code 42, and still stops when its row
    // says 10. Two blanks count as no code and have their own message, ahead of the mismatch. R0
    // stops on its stored amount of 0.
    const Case cases[] = {
        {{r1, {QStringLiteral("R2"), due.addDays(1), QString(), cen, fp}},
            "En una relación de Facturas, todas tienen que tener la misma fecha de vencimiento"},
        {{r1, {QStringLiteral("R2"), due, QString(), cen, QStringLiteral("10")}},
            "En una relación de facturas todas tienen tener el mismo CÓdigo de Equivalencia EDI en su Forma de Pago"},
        {{r1, {QStringLiteral("R2"), due, QString(), QStringLiteral("CEN2"), fp}},
            "En una relación de Facturas, todas tienen que ser de la misma Central de Compras"},
        {{r1, {QStringLiteral("R2"), due, QString(), cen, QStringLiteral("  ")}},
            "No es posible relacionar la Factura: R2 porque no tiene en la forma de pago su Equivalencia EDI"},
        {{r1, {QStringLiteral("R0"), due, QString(), cen, fp}}, "El Importe de la Factura: R0 es 0"},
    };
    // Taken once before the loop, since no case may move the counter.
    const QString counter = relationCounter();
    for (const Case &c : cases) {
        EXPECT_EQ(stopText([&] { sendRelation(c.rows); }), QString::fromUtf8(c.stop));
        EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty()) << c.stop;
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE EDINumRelacion IS NOT NULL")),
            QStringLiteral("0"))
            << c.stop;
        EXPECT_EQ(relationCounter(), counter) << c.stop;
    }
}

TEST_F(EDIInvoiceSendsTest, RelationNumbersFollowOnWithNoGapAfterAFailedSend)
{
    const QList<TEDIRelationRow> rows {
        {QStringLiteral("R1"), QDate(2024, 4, 30), QString(), QStringLiteral("CEN"), QStringLiteral("42")}};
    const int first = sendRelation(rows);
    ASSERT_GT(first, 0);
    QFile::remove(QDir(m_folder.path()).filePath(QStringLiteral("salida.flg")));
    // A period without end is refused by the writer after the number was
    // taken and the invoice stamped: both go back.
    s_db->exec(QStringLiteral("UPDATE FacturasVentas SET EDINumRelacion = NULL"));
    // The first stamp was cleared just before, so a count above 0 afterwards could only come from
    // the failed send.
    EXPECT_FALSE(stopText([&] { sendRelation(rows, QStringLiteral("01-03-2024..")); }).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE EDINumRelacion IS NOT NULL")),
        QStringLiteral("0"));
    // The number taken by the failed send is given out again, hence first + 1 and not first + 2.
    EXPECT_EQ(sendRelation(rows), first + 1);
    const QStringList cab = records("CABREL.TXT");
    // Both good sends append to one CABREL.TXT and the failed one leaves no record. The leading
    // ten columns number the records within the file, so the second has 2 whatever its relation
    // number is.
    ASSERT_EQ(cab.size(), 2);
    EXPECT_EQ(field(cab.at(1), 1, 10), QStringLiteral("0000000002"));
}

TEST(EDIRelationFiltersTest, AnEmptyFilterIsNamed)
{
    struct Case {
        const char *period;
        const char *point;
        const char *stop; // empty: accepted
    };
    // The period is checked before the point: with both blank, the message names the period.
    // Blanks count as empty.
    const Case cases[] = {
        {"", "PO1", "El campo \"Periodo Relación\" no puede quedar vacio."},
        {"  ", "", "El campo \"Periodo Relación\" no puede quedar vacio."},
        {"Mes pasado", " ", "El campo \"P. Operacional\" no puede quedar vacio."},
        {"Mes pasado", "PO1", ""},
    };
    for (const Case &c : cases) {
        QString stop;
        try {
            CheckRelationFilters(QString::fromUtf8(c.period), QString::fromUtf8(c.point));
        } catch (const EStop &e) {
            stop = e.message();
        }
        EXPECT_EQ(stop, QString::fromUtf8(c.stop)) << c.period << "/" << c.point;
    }
}

} // namespace
} // namespace talvo
