// The invoice card's copy of an invoice into a new delivery note: a
// corrective copy of notes of 3 and 2 lines negates lines 10000-50000 under
// the first note's header, a duplicate keeps the signs, a rolled-back
// invoice is refused, and a failure half-way writes nothing at all; the
// fiscal data of a counter sale change everywhere or nowhere.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "sales/InvoiceCardRules.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// Every test starts from the same invoiced sale: F-1 in state 1, tied to note N1 with three lines
// and note N2 with two. SetUp rebuilds these rows through s_db, which also reads the results back,
// while the functions under test work on m_conn. The expected numbers, counts and signs rest on
// this data, so a change here has to be carried into the literals of the tests.
class InvoiceCardRulesTest : public test::DataConnectionTest<InvoiceCardRulesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_invoice_card_rules"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }

    void SetUp() override
    {
        test::DataConnectionTest<InvoiceCardRulesTest>::SetUp();
        // Rows left by an earlier test would spoil the totals of 2 headers and 5 lines and could
        // shift the exact number B000001 that the corrective copy expects.
        s_db->clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
            QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("Contadores")});
        test::FxSalesInvoice invoice;
        invoice.numero = QStringLiteral("F-1");
        invoice.fecha = QDate(2026, 3, 2);
        test::writeSalesInvoice(*s_db, invoice);
        // State 1 lets the invoice be copied; the refusal test puts it at 0.
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Estado"), 1}});
        // The two comments differ so that a copy shows whose header it took.
        const struct {
            const char *numero;
            int lines;
            const char *comentario;
        } notes[] = {{"N1", 3, "Primero"}, {"N2", 2, "Segundo"}};
        for (const auto &n : notes) {
            test::FxSalesHeader h;
            h.numero = QString::fromLatin1(n.numero);
            h.estado = 2;
            QList<test::FxSalesLine> lines;
            for (int i = 1; i <= n.lines; ++i) {
                test::FxSalesLine l;
                // Line number and units are both i, so the units read 1, 2, 3 for N1 and 1, 2 for
                // N2, and the copy's units reveal the order in which the notes were walked.
                l.linea = i;
                l.unidades = QString::number(i);
                lines << l;
            }
            test::writeSalesDocument(*s_db, h, lines);
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, h.numero, 0,
                {{QStringLiteral("Comentario"), QString::fromLatin1(n.comentario)},
                    {QStringLiteral("NumFactura"), QStringLiteral("F-1")}});
            // The note is tied to the invoice twice: by NumFactura in its own header, set just
            // above, and by this link.
            test::linkSalesInvoiceNote(*s_db, QStringLiteral("F-1"), h.numero);
        }
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Each row comes back as one text with its columns joined by "|". COALESCE turns a missing
    // invoice number into "-", and the date is compared inside the query, so the expected text
    // holds on whatever day the test runs.
    QStringList newNote(const QString &numero)
    {
        return rows(QStringLiteral("SELECT Serie, Estado, COALESCE(NumFactura, '-'), Comentario, AbonoDeFactura,"
                                   " to_char(AbonoFechaFra, 'YYYY-MM-DD'), Fecha::date = CURRENT_DATE"
                                   " FROM AlbaranesVentasCab WHERE Numero = '%1'")
                        .arg(numero));
    }
    // The order by Linea makes positions meaningful: index 4 is the fifth line of the copy.
    QStringList newLines(const QString &numero)
    {
        return rows(QStringLiteral("SELECT Linea, Unidades, Cantidad, Importe, ImporteConIVA FROM AlbaranesVentasLin"
                                   " WHERE Numero = '%1' ORDER BY Linea")
                        .arg(numero));
    }
};

TEST_F(InvoiceCardRulesTest, CorrectiveCopyNegatesEveryLineUnderTheFirstHeader)
{
    // The 2 is the series of the new note, as its Serie column shows, and true asks for the
    // negated copy.
    const QString made = CopyInvoiceToDeliveryNote(m_conn.get(), 1, QStringLiteral("F-1"), 2, true);
    EXPECT_EQ(made, QStringLiteral("B000001"));
    // The copy is a new note in state 0 with no invoice of its own. Its comment replaces
    // "Primero", while F-1 and 2026-03-02 point back to the invoice it corrects.
    EXPECT_EQ(newNote(made), QStringList {QStringLiteral("2|0|-|Factura Rectificativa|F-1|2026-03-02|true")});
    EXPECT_EQ(newLines(made),
        (QStringList {QStringLiteral("10000|-1|-1|-10|-12.1"), QStringLiteral("20000|-2|-2|-10|-12.1"),
            QStringLiteral("30000|-3|-3|-10|-12.1"), QStringLiteral("40000|-1|-1|-10|-12.1"),
            QStringLiteral("50000|-2|-2|-10|-12.1")}));
    // The invoice's own notes are untouched.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLin WHERE Numero IN ('N1', 'N2')"
                                  " AND Unidades > 0")),
        QStringList {QStringLiteral("5")});
}

TEST_F(InvoiceCardRulesTest, DuplicateKeepsTheSigns)
{
    const QString made = CopyInvoiceToDeliveryNote(m_conn.get(), 1, QStringLiteral("F-1"), 1, false);
    EXPECT_EQ(newNote(made), QStringList {QStringLiteral("1|0|-|Primero|F-1|2026-03-02|true")});
    // The last line is N2's second: its 2 units stay positive, and its number shows that all three
    // lines of N1 came before it.
    EXPECT_EQ(newLines(made).value(4), QStringLiteral("50000|2|2|10|12.1"));
}

TEST_F(InvoiceCardRulesTest, RefusalsAndAFailureHalfWayWriteNothing)
{
    test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Estado"), 0}});
    try {
        CopyInvoiceToDeliveryNote(m_conn.get(), 1, QStringLiteral("F-1"), 2, true);
        ADD_FAILURE() << "no refusal";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Factura Retrocedida!"));
    }
    // Back to state 1, so that the next failure comes from the constraint and not from the refusal
    // just tested.
    test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Estado"), 1}});

    // The third line refused by the database: the header and the two lines
    // before it go back with it, and the error reaches the caller.
    s_db->exec(QStringLiteral("ALTER TABLE AlbaranesVentasLin ADD CONSTRAINT sin_tercera CHECK"
                              " (Numero IN ('N1', 'N2') OR Linea <> 30000)"));
    EXPECT_ANY_THROW(CopyInvoiceToDeliveryNote(m_conn.get(), 1, QStringLiteral("F-1"), 2, true));
    // SetUp empties tables but leaves their definition alone, so the constraint has to be dropped
    // here or it would break later copies.
    s_db->exec(QStringLiteral("ALTER TABLE AlbaranesVentasLin DROP CONSTRAINT sin_tercera"));
    // The 2 headers and 5 lines are the fixture's own; one more of either would be a leftover of
    // the failed copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("2")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLin")), QStringList {QStringLiteral("5")});
    EXPECT_FALSE(m_conn->InTransaction());
}

// The fiscal data of a counter sale: the VAT record is asked only of an
// invoice with an entry, and its refusal or failure undoes the invoice's
// change with it.
TEST_F(InvoiceCardRulesTest, FiscalDataChangeIsAllOrNothing)
{
    const TInvoiceFiscalData data {.Nombre = QStringLiteral("Juan"),
        .Direc1 = QStringLiteral("Calle 1"),
        .CPostal = QStringLiteral("28001"),
        .Poblacion = QStringLiteral("Madrid"),
        .Pais = QStringLiteral("ES"),
        .TipoNIF = 1,
        .NIF = QStringLiteral("12345678Z")};
    const auto name
        = [this] { return rows(QStringLiteral("SELECT Nombre FROM FacturasVentas WHERE Numero = 'F-1'")).value(0); };
    const QString before = name();
    // In the first case the answer is 0 and the change is still written: without an entry the
    // callback is not consulted, so its answer has no effect.
    const struct {
        const char *name;
        int asiento;
        int answer; // 1 yes, 0 no, -1 a refusal raised
        bool written;
        bool asked;
    } cases[] = {
        {"no entry", 0, 0, true, false},
        {"entry changed", 7, 1, true, true},
        {"entry refused silently", 7, 0, false, true},
        {"entry refused with a text", 7, -1, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one invoice, and an accepted case leaves "Juan" in it, so the name is
        // put back before each run.
        test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"),
            {{QStringLiteral("Nombre"), before}, {QStringLiteral("AsientoEjercicio"), 2026},
                {QStringLiteral("AsientoNumero"), c.asiento}});
        bool asked = false;
        // Stands in for the VAT record. It notes that it was called, checks that the invoice's own
        // year and entry arrive, and then accepts, returns false or throws.
        const auto vatRecord = [&](int ejercicio, int asiento) {
            asked = true;
            EXPECT_EQ(ejercicio, 2026);
            EXPECT_EQ(asiento, 7);
            if (c.answer < 0)
                throw EStop(QStringLiteral("Registro enviado al SII"));
            return c.answer == 1;
        };
        bool failed = false;
        try {
            // A refusal may surface as either exception type; the test only requires that the
            // caller is stopped.
            ChangeInvoiceFiscalData(m_conn.get(), 1, QStringLiteral("F-1"), data, vatRecord);
        } catch (const dataset::Abort &) {
            failed = true;
        } catch (const EStop &) {
            failed = true;
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(failed, !c.written);
        EXPECT_EQ(name(), c.written ? QStringLiteral("Juan") : before);
        // The buyer's name has to reach both notes or neither, which is why the count is 2 or 0
        // and never 1.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab WHERE VenNombre = 'Juan'")),
            QStringList {c.written ? QStringLiteral("2") : QStringLiteral("0")});
        EXPECT_FALSE(m_conn->InTransaction());
        // Clears the name from both notes, otherwise the 2 rows of an accepted case would be
        // counted in the refused case after it.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N1"), 0,
            {{QStringLiteral("VenNombre"), QString()}});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N2"), 0,
            {{QStringLiteral("VenNombre"), QString()}});
    }
}

} // namespace
} // namespace talvo::sales
