// Purchase invoicing and its roll-back on PostgreSQL: the exact invoice, VAT,
// link and bill rows, the refusals that leave every table as it was, and the
// numbers that are never given back.
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/FormatDateTime.h"
#include "purchases/kvAlbaranesCompras.h"
#include "purchases/kvAsientoCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/purchases/PurchaseNoteSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

using kvFacturarCompras::TpuFacturar;
using kvFacturarCompras::TpuRetrocederFactura;

// Describes one delivery note for writeNote. The defaults make a complete note, one line of 100 at
// 21 % paid by 30D, so writeNote({}) is enough where the content does not matter. A test changes
// just the members it is about.
struct FxNote {
    QString numero = QStringLiteral("C000001");
    QDate fecha = QDate(2024, 1, 20);
    QString formaPago = QStringLiteral("30D");
    QString extraSql; // more columns of the header: "TipoIRPF = 'PRO15'"
    // "importe|tipo|iva" of each line
    QStringList lines = {QStringLiteral("100|GENERAL|21")};
    QString lineSql; // more columns of every line
};

// Each test starts from one company, one supplier with account 40000001, a small chart and fiscal
// year 2024. The helpers write a note, invoice it and read the tables back as text rows, so that a
// test compares whole rows and an unexpected value in any selected column shows.
class PurchaseInvoicingTest : public test::LedgerTest<PurchaseInvoicingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("pu_invoicing")); }
    // The table-driven tests also call this at the start of each case, with no TearDown in
    // between, and expect the numbering to begin at A000001 again. Whatever a case needs beyond
    // the masters must therefore be written after this call.
    void SetUp() override
    {
        test::LedgerTest<PurchaseInvoicingTest>::SetUp();
        test::writePurchaseInvoicingMasters(*s_db);
        test::writeCompany(*s_db, {});
        // Follows writeCompany because the settings are read from the database: read earlier, they
        // would not include the company just written.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::FxSupplier supplier;
        // This account comes back as the last column of the bills and as the supplier's line of
        // the ledger entries.
        supplier.account = QStringLiteral("40000001");
        test::writeSupplier(*s_db, supplier);
        // Bank 07 is what the bills show in their Banco column. 57200001 on CAJA is the account
        // credited when an invoice is posted as paid in cash.
        s_db->exec(QStringLiteral("UPDATE Proveedores SET Banco = '07' WHERE Codigo = 1;"
                                  " UPDATE FormasPago SET Contrapartida = '57200001' WHERE Codigo = 'CAJA'"));
    }
    // The company settings live outside the fixture, so they are cleared here and do not reach the
    // next test.
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<PurchaseInvoicingTest>::TearDown();
    }

    // Stores the note in three steps: the document itself, the state that makes it ready to
    // invoice, then the case's own columns. Lines are numbered from 1 and described as "Linea 1",
    // "Linea 2" and so on, texts which the invoice later joins with "; " into its operation
    // description.
    static void writeNote(const FxNote &note)
    {
        test::FxPurchaseHeader h;
        h.numero = note.numero;
        h.fecha = note.fecha;
        QList<test::FxPurchaseLine> lines;
        for (int i = 0; i < note.lines.size(); ++i) {
            // "100|GENERAL|21" gives amount 100, type GENERAL and 21 %. "7||0" gives an empty
            // type, which the UPDATE below turns into NULL. A missing part reads as empty text,
            // since value() does not fail beyond the end.
            const QStringList parts = note.lines[i].split(u'|');
            test::FxPurchaseLine l;
            l.linea = i + 1;
            // Without a product the line is known by its description, which is why the mixed VAT
            // refusal ends in "Producto: Linea 2".
            l.producto.clear();
            l.importe = parts.value(0);
            l.precio = parts.value(0);
            l.iva = parts.value(2);
            lines << l;
        }
        test::writePurchaseDocument(*s_db, h, lines);
        test::readyPurchaseNoteToInvoice(*s_db, note.numero, note.formaPago);
        // Runs after readyPurchaseNoteToInvoice so that the case has the last word. With the order
        // turned round, a value such as Conforme = 0 could be overwritten by the preparation.
        if (!note.extraSql.isEmpty())
            s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET %1 WHERE Numero = '%2'")
                           .arg(note.extraSql, note.numero));
        // The line's type and group are set by SQL once the lines exist. All lines get group MERC,
        // which posting turns into account 60000001. The arguments are filled in one after
        // another, so a text that itself holds a marker like %4 would be changed by a later
        // argument.
        for (int i = 0; i < note.lines.size(); ++i)
            s_db->exec(
                QStringLiteral("UPDATE AlbaranesComprasLin SET Descripcion = 'Linea %1', TipoIVA = NULLIF('%2', ''),"
                               " GrupoContable = 'MERC'%3 WHERE Numero = '%4' AND Linea = %5")
                    .arg(i + 1)
                    .arg(note.lines[i].split(u'|').value(1))
                    .arg(note.lineSql.isEmpty() ? QString() : QStringLiteral(", ") + note.lineSql)
                    .arg(note.numero)
                    .arg(i + 1));
    }

    // Runs one invoice of the notes; the incidences' texts.
    static QStringList invoice(const QStringList &notes, const std::function<void(TpuFacturar &)> &prepare = {},
        bool *committed = nullptr, QString *numero = nullptr)
    {
        // The run gets the same supplier number and the same date, 31 January 2024, for invoice
        // and registration, so expected rows can be written out in full. Due dates count from that
        // day.
        TpuFacturar process(SessionContext());
        // The incidences are read from the process by texts(), so the run need not show them
        // itself.
        process.ShowIncidencesAtEnd = false;
        process.Albaranes = notes;
        process.FechaFra = QDate(2024, 1, 31);
        process.FechaRegistro = QDate(2024, 1, 31);
        process.FraProveedor = QStringLiteral("PRV-77");
        // Called after the defaults are set, so a test can replace any of them or attach handlers
        // such as OnStatus.
        if (prepare)
            prepare(process);
        // The result says whether the run was committed. A refusal comes back as false with its
        // reasons among the incidences.
        const bool done = process.Execute(true);
        if (committed)
            *committed = done;
        // Read after Execute because the run decides the number: it may take the one proposed by
        // the note or a new one from the counter.
        if (numero)
            *numero = process.NumFactura;
        return texts(process);
    }
    // Keeps the order in which the run reported them and keeps blank entries too. The tests rely
    // on both, since a refusal usually ends with an empty text and "Proceso Abortado!".
    static QStringList texts(const TfwProcessUnit &process)
    {
        QStringList out;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            out << process.Incidences()->Items(i)->Text;
        return out;
    }

    // Each row comes back as one text with its columns joined by "|".
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    static QStringList headerRows()
    {
        // trim_scale drops trailing zeros, so 21.00 is compared as 21 and -10.50 as -10.5. In an
        // expected row the four amounts before the description are net, VAT, withholding and
        // total: "157|26|0|183" is 157 + 26 - 0 = 183.
        return rows(QStringLiteral(
            "SELECT Numero, Serie, Estado, FraProveedor, to_char(FechaRegistro, 'YYYY-MM-DD'), Proveedor, Nombre,"
            " FormaPago, RegimenIVA, trim_scale(ImporteNeto), trim_scale(ImporteIVA), trim_scale(ImporteIRPF),"
            " trim_scale(TotalFactura), COALESCE(DescripcionOperacion, '') FROM FacturasCompras ORDER BY Numero"));
    }
    static QStringList vatRows()
    {
        // One row for each VAT type of an invoice. A line without type adds to the net but leaves
        // no row here.
        return rows(QStringLiteral("SELECT Numero, Tipo, trim_scale(Base), trim_scale(PorcIVA), trim_scale(CuotaIVA)"
                                   " FROM FacturasComprasIVA ORDER BY Numero, Tipo"));
    }
    static QStringList billRows()
    {
        // The nullable columns are read as empty text, so a credit bill without payment method
        // shows two bars with nothing between them after its date.
        return rows(QStringLiteral(
            "SELECT Cartera, Documento, Factura, NumeroVto, TipoEfecto, Situacion, trim_scale(ImporteInicial),"
            " to_char(FechaVto, 'YYYY-MM-DD'), COALESCE(FormaPago, ''), COALESCE(Banco, ''), COALESCE(IBAN, ''),"
            " Cuenta FROM Efectos ORDER BY Factura, NumeroVto"));
    }
    static QStringList noteRows()
    {
        // "C000001|0|" is a note open for invoicing and "C000001|2|A000001" one that is held by
        // invoice A000001.
        return rows(
            QStringLiteral("SELECT Numero, Estado, COALESCE(NumFactura, '') FROM AlbaranesComprasCab ORDER BY Numero"));
    }
    // Every table a run writes, and the counters.
    static QStringList dump()
    {
        // Each row is cast to text as a whole, so a change in any column counts. Sorting is needed
        // because PostgreSQL gives no fixed order without it, and an update may move a row. With
        // Contadores in the list, a refused run that used up a number would show as a difference.
        QStringList all;
        for (const char *table : {"FacturasCompras", "FacturasComprasIVA", "FacturasComprasAlba", "Efectos",
                 "AlbaranesComprasCab", "Contadores"})
            all << rows(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table)));
        return all;
    }
};

// One note and the rows its invoice must leave. A list left empty is still checked: it means that
// the table must hold no row, as with the bills of a method without instalments.
struct InvoiceCase {
    const char *name;
    FxNote note;
    // Runs after the note is written and before the settings are read again, so it may change
    // company parameters as well as master data.
    std::function<void()> arrange = {};
    QStringList header = {};
    QStringList vat = {};
    QStringList bills = {};
};

// Runs each case on a fresh set of masters and compares header, VAT, bills, the link to the note
// and the note's new state. The invoice number is A000001 in each of them.
TEST_F(PurchaseInvoicingTest, InvoiceRowsOfEachKindOfNote)
{
    // The case table varies these three things: the lines, the payment method and extra header
    // columns. Everything else stays at the defaults of FxNote.
    const auto note = [](QStringList lines, const QString &method = "30D", const QString &extra = {}) {
        FxNote n;
        n.lines = std::move(lines);
        n.formaPago = method;
        n.extraSql = extra;
        return n;
    };
    // In the first case 100 at 21 % gives 21, 50 at 10 % gives 5 and 7 carries no VAT: net 157,
    // VAT 26, total 183. Thirty days from 31 January 2024, a leap year, is 1 March. A total of 0
    // or less gives one bill of type Abono, due on the invoice date and without payment method.
    // With 2PLAZOS, 121 is split into 61 and 60. Withholding of 15 % on 100 leaves 100 + 21 - 15 =
    // 106.
    const InvoiceCase cases[] = {
        {.name = "two VAT types and a line without type, bank of the note's account",
            .note = note({"100|GENERAL|21", "50|REDUCIDO|10", "7||0"}, "30D", "CtaPago = 'BANCO1'"),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|30D|0|157|26|0|183|Linea 1; Linea 2; "
                       "Linea 3"},
            .vat = {"A000001|GENERAL|100|21|21", "A000001|REDUCIDO|50|10|5"},
            .bills = {"1|PRV-77|A000001|1|PAGARE|0|183|2024-03-01|30D|07|ES7620770024003102575766|40000001"}},
        {.name = "a total of 0 is one credit bill",
            .note = note({"0|GENERAL|21"}),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|30D|0|0|0|0|0|Linea 1"},
            .vat = {"A000001|GENERAL|0|21|0"},
            .bills = {"1|PRV-77|A000001|1|Abono|2|0|2024-01-31||07||40000001"}},
        {.name = "a negative total is one credit bill of that amount",
            .note = note({"-50|GENERAL|21"}),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|30D|0|-50|-10.5|0|-60.5|Linea 1"},
            .vat = {"A000001|GENERAL|-50|21|-10.5"},
            .bills = {"1|PRV-77|A000001|1|Abono|2|-60.5|2024-01-31||07||40000001"}},
        {.name = "no instalments: no bills",
            .note = note({"100|GENERAL|21"}, "CONTADO"),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|CONTADO|0|100|21|0|121|Linea 1"},
            .vat = {"A000001|GENERAL|100|21|21"}},
        {.name = "company payment days 05 15 25",
            .note = note({"100|GENERAL|21"}, "2PLAZOS"),
            .arrange
            = [this] { SetCompanyParameter(m_conn.get(), 1, QStringLiteral("DiasPago"), QStringLiteral("051525")); },
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|2PLAZOS|0|100|21|0|121|Linea 1"},
            .vat = {"A000001|GENERAL|100|21|21"},
            .bills = {"1|PRV-77|A000001|1|PAGARE|0|61|2024-03-05|2PLAZOS|07||40000001",
                "1|PRV-77|A000001|2|PAGARE|0|60|2024-04-05|2PLAZOS|07||40000001"}},
        {.name = "the supplier's payment days before the company's",
            .note = note({"100|GENERAL|21"}),
            .arrange =
                [this] {
                    // The company's days are set as well, so the case proves which of the two wins
                    // and not just that the supplier's day works.
                    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("DiasPago"), QStringLiteral("051525"));
                    // Thirty days give 1 March. The company's days would move that to the 5th, the
                    // supplier's day moves it to the 10th, and the expected bill is due on
                    // 2024-03-10.
                    s_db->exec(QStringLiteral("UPDATE Proveedores SET DiaPago1 = 10 WHERE Codigo = 1"));
                },
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|30D|0|100|21|0|121|Linea 1"},
            .vat = {"A000001|GENERAL|100|21|21"},
            .bills = {"1|PRV-77|A000001|1|PAGARE|0|121|2024-03-10|30D|07||40000001"}},
        {.name = "a chain of minimum replacements stops at the first method met twice",
            .note = note({"100|GENERAL|21"}, "MINA"),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|MINB|0|100|21|0|121|Linea 1"},
            .vat = {"A000001|GENERAL|100|21|21"},
            .bills = {"1|PRV-77|A000001|1|A|0|121|2024-01-31|MINB|07||40000001"}},
        {.name = "withholding of the note's IRPF type",
            .note = note({"100|GENERAL|21"}, "30D", "TipoIRPF = 'PRO15'"),
            .header = {"A000001|1|1|PRV-77|2024-01-31|1|Proveedor de Pruebas|30D|0|100|21|15|106|Linea 1"},
            .vat = {"A000001|GENERAL|100|21|21"},
            .bills = {"1|PRV-77|A000001|1|PAGARE|0|106|2024-03-01|30D|07||40000001"}},
    };
    for (const InvoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeNote(c.note);
        if (c.arrange)
            c.arrange();
        // Read again here because arrange may have stored payment days after SetUp loaded the
        // settings.
        ReloadCompanySettings(m_conn.get());
        bool committed = false;
        const QStringList incidences = invoice({c.note.numero}, {}, &committed);
        EXPECT_TRUE(committed) << incidences.join(u'\n').toStdString();
        EXPECT_EQ(headerRows(), c.header);
        EXPECT_EQ(vatRows(), c.vat);
        EXPECT_EQ(billRows(), c.bills);
        // Exactly one link row, from the new invoice to the note it was made from.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumAlbaran FROM FacturasComprasAlba")),
            QStringList({"A000001|" + c.note.numero}));
        EXPECT_EQ(noteRows(), QStringList({c.note.numero + "|2|A000001"}));
        // Empties the parameter so that the payment days do not carry over to the next case. The
        // checks above are EXPECT, which do not leave the loop, so a mismatch does not skip this.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("DiasPago"), QString());
    }
}

// Each case compares the exact incidences and then the full dump, so a refusal that had already
// written something fails even if its message is right.
TEST_F(PurchaseInvoicingTest, RefusedRunsLeaveEveryTableAsBefore)
{
    // run holds the numbers handed to the process and notes the documents that exist. They are
    // separate so that a case can ask for something that was not written, as the blank list does.
    struct Case {
        const char *name;
        QList<FxNote> notes = {};
        QStringList run;
        QStringList expected;
        std::function<void()> arrange = {};
    };
    FxNote first;
    FxNote otherSeries;
    otherSeries.numero = QStringLiteral("C000002");
    // Differs from the first note in series and supplier at once. Both messages are expected from
    // one run, so the check has to gather its complaints and not stop at the first.
    otherSeries.extraSql = QStringLiteral("Serie = 2, FrarProveedor = 2");
    FxNote mixed;
    mixed.lines = {QStringLiteral("100|GENERAL|21"), QStringLiteral("50|GENERAL|10")};
    FxNote cashBasis;
    cashBasis.formaPago = QStringLiteral("CONTADO");
    // Regime 7 needs at least one bill, and CONTADO is a method that makes none. With the default
    // 30D the same regime is accepted, as the cash-basis posting test shows.
    cashBasis.extraSql = QStringLiteral("RegimenIVA = 7");
    FxNote notConforme;
    notConforme.extraSql = QStringLiteral("Conforme = 0");
    // Most refusals close with an empty text and "Proceso Abortado!". The mixed VAT case has
    // another shape, an empty text followed by the reason, so the two must not be made alike. A
    // list of blank numbers counts as no notes at all.
    const Case cases[] = {
        {.name = "blank list",
            .run = {QStringLiteral(""), QStringLiteral("  ")},
            .expected = {"No se han suministrado albaranes para facturar", "", "Proceso Abortado!"}},
        {.name = "series and supplier differ",
            .notes = {first, otherSeries},
            .run = {"C000001", "C000002"},
            .expected = {"Todos los albaranes a facturar deben ser de la misma serie",
                "Todos los albaranes a facturar deben ser del mismo Proveedor", "", "Proceso Abortado!"}},
        {.name = "mixed VAT percentages in one type",
            .notes = {mixed},
            .run = {"C000001"},
            .expected = {"",
                "GENERAL: Los Porcentajes de IVA o RE no coinciden con las demas líneas en el Albarán: C000001 "
                "Producto: Linea 2"}},
        {.name = "cash-basis VAT without bills",
            .notes = {cashBasis},
            .run = {"C000001"},
            .expected = {"Las Facturas en Regimen de \"Criterio IVA de Caja\" es obligario crear un efecto en "
                         "Cartera. Revisar la Forma de Pago",
                "", "Proceso Abortado!"}},
        {.name = "first note not conforme",
            .notes = {notConforme},
            .run = {"C000001"},
            .expected = {"Albaran Número: C000001 no esta Conforme. Verifique el campo Conforme en la cabercera del "
                         "albarán.",
                "", "Proceso Abortado!"}},
        {.name = "registration on the VAT settlement date",
            .notes = {first},
            .run = {"C000001"},
            .expected = {QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible "
                                        "introducir, modificar o borrar facturas con fecha anterior al %1 porque este "
                                        "periodo ya ha sido declarado.")
                             .arg(DateToStr(QDate(2024, 1, 31))),
                "", "Proceso Abortado!"},
            .arrange =
                [this] {
                    // The same day as the registration date that invoice() sets, so the case tests
                    // the boundary: a registration on the settlement date itself is already
                    // refused.
                    SetCompanyParameter(
                        m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(QDate(2024, 1, 31)));
                }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const FxNote &n : c.notes)
            writeNote(n);
        if (c.arrange)
            c.arrange();
        // Taken after the notes and the arrangement are in place, so any later difference comes
        // from the run alone.
        const QStringList before = dump();
        // Starts as true so that the check below can pass only if invoice() really wrote false.
        bool committed = true;
        EXPECT_EQ(invoice(c.run, {}, &committed), c.expected);
        EXPECT_FALSE(committed);
        EXPECT_EQ(dump(), before);
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), QString());
    }
}

// Two notes go into one invoice. The second differs from the first in Conforme and in the case of
// its texts, and neither may stop the run.
TEST_F(PurchaseInvoicingTest, OnlyTheFirstNoteMustBeConformeAndIrpfTypesIgnoreCase)
{
    FxNote a;
    a.extraSql = QStringLiteral("TipoIRPF = 'PRO15'");
    writeNote(a);
    FxNote b;
    b.numero = QStringLiteral("C000002");
    // pro15 and nac are the first note's values in lower case. A comparison sensitive to case
    // would treat the notes as different.
    b.extraSql = QStringLiteral("TipoIRPF = 'pro15', Conforme = 0, GrupoContable = 'nac'");
    writeNote(b);
    bool committed = false;
    // The order of the numbers matters: C000001, the conforming note, is first. A note with
    // Conforme = 0 in first place is refused, as the refusal test shows.
    invoice({"C000001", "C000002"}, {}, &committed);
    EXPECT_TRUE(committed);
    EXPECT_EQ(noteRows(), QStringList({"C000001|2|A000001", "C000002|2|A000001"}));
    // The lines of both notes share one VAT row: 100 + 100 = 200, and 21 % of it is 42.
    EXPECT_EQ(vatRows(), QStringList({"A000001|GENERAL|200|21|42"}));
}

// The delivery-note controller invoices its own note: the dialog's number
// and date reach the invoice, the card shows it "Facturando", the status
// bar is cleared and the note is read again in its new state. A refused run
// shows no invoice and leaves the note as it was.
TEST_F(PurchaseInvoicingTest, DeliveryNoteControllerInvoicesItsNoteToTheEnd)
{
    struct Run {
        const char *name;
        QString extraSql;
        bool invoiced;
    };
    // The two runs differ only in Conforme, so whatever the second lacks is due to the refusal and
    // not to another set-up.
    const Run runs[] = {
        {"a conforming note becomes an invoice", QString(), true},
        {"a refused run leaves the note", QStringLiteral("Conforme = 0"), false},
    };
    for (const Run &r : runs) {
        SCOPED_TRACE(r.name);
        SetUp();
        FxNote note;
        // F-9 is the supplier number the dialog must be offered. The card answers with PRV-90
        // instead, which shows that the invoice takes the dialog's answer and not the note's
        // value.
        note.extraSql = QStringLiteral("ProvFactura = 'F-9'")
            + (r.extraSql.isEmpty() ? QString() : QStringLiteral(", ") + r.extraSql);
        writeNote(note);
        ReloadCompanySettings(m_conn.get());
        purchases::notetest::FakeNoteCard card;
        // The fake card stands in for the invoice dialog and accepts it, so both runs get as far
        // as the process.
        card.acceptInvoice = true;
        card.invoiceNumber = QStringLiteral("PRV-90");
        auto *c = new purchases::TpcEdicionAlbaranesCompras(
            m_owner.get(), m_conn.get(), purchases::notetest::NoteEnvironment());
        // The controller keeps a plain pointer to this local card, so it must be gone before the
        // card is. That is why it is deleted at the end of each pass.
        c->Card = &card;
        c->Ask = WindowAsk();
        c->OpenDocument(note.numero);
        c->InvoiceDeliveryNote();

        // The dialog is asked once, with the note's supplier number and the note's date, before
        // the run decides anything. It is therefore expected of the refused run too.
        EXPECT_EQ(card.asked, QStringList {QStringLiteral("F-9|2024-01-20")});
        // The second, empty text clears the status bar. It is expected after a refusal as well,
        // otherwise the message would stay on the screen.
        EXPECT_EQ(card.statusTexts, QStringList({QStringLiteral("Facturando Albarán: C000001"), QString()}));
        if (r.invoiced) {
            ASSERT_EQ(card.shownInvoices, QStringList {QStringLiteral("A000001")});
            // The invoice date is the note's 20 January, passed on from the dialog, and not the 31
            // January that the invoice() helper uses.
            EXPECT_EQ(rows(QStringLiteral("SELECT Numero, FraProveedor, to_char(FechaFra, 'YYYY-MM-DD')"
                                          " FROM FacturasCompras")),
                QStringList {QStringLiteral("A000001|PRV-90|2024-01-20")});
            EXPECT_EQ(noteRows(), QStringList {QStringLiteral("C000001|2|A000001")});
            // Read from the controller's own data set, not from the database: without reading the
            // note again it would still hold 0.
            EXPECT_EQ(c->Cab->Estado->AsInteger(), 2) << "the controller reads its note again";
            EXPECT_EQ(c->Cab->NumFactura->AsString(), QStringLiteral("A000001"));
        } else {
            EXPECT_TRUE(card.shownInvoices.isEmpty());
            EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM FacturasCompras")).isEmpty());
            // Estado 0 and no invoice number, the same row as before the attempt.
            EXPECT_EQ(noteRows(), QStringList {QStringLiteral("C000001|0|")});
            EXPECT_EQ(c->Cab->Estado->AsInteger(), 0);
        }
        delete c;
    }
}

// A line edit the card still holds is stored before the run reads the note:
// the invoice's operation text is the edited description.
TEST_F(PurchaseInvoicingTest, DeliveryNoteControllerStoresThePendingLineFirst)
{
    FxNote note;
    writeNote(note);
    purchases::notetest::FakeNoteCard card;
    card.acceptInvoice = true;
    auto *c = new purchases::TpcEdicionAlbaranesCompras(
        m_owner.get(), m_conn.get(), purchases::notetest::NoteEnvironment());
    c->Card = &card;
    c->Ask = WindowAsk();
    c->OpenDocument(note.numero);
    // Leaves the line in edit mode with a new text and does not post it. Storing it is up to
    // InvoiceDeliveryNote.
    c->Lin->Edit();
    c->Lin->Descripcion->setAsString(QStringLiteral("Tornillos de acero"));
    c->InvoiceDeliveryNote();

    ASSERT_EQ(card.shownInvoices, QStringList {QStringLiteral("A000001")});
    // The operation text is built from the stored lines, so "Linea 1" here would mean that the run
    // had read the note before the edit was saved.
    EXPECT_EQ(rows(QStringLiteral("SELECT DescripcionOperacion FROM FacturasCompras")),
        QStringList {QStringLiteral("Tornillos de acero")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion FROM AlbaranesComprasLin")),
        QStringList {QStringLiteral("Tornillos de acero")});
    delete c;
}

// A note may still carry the number of an earlier invoice. That number is used again only if the
// old invoice is in Estado 0 and was registered no earlier than the note's date; otherwise the run
// reports it and takes the next number.
TEST_F(PurchaseInvoicingTest, ProposedNumberOfARolledBackInvoice)
{
    struct Case {
        const char *name;
        QDate registered;
        int estado;
        QString numero;
        QStringList incidences;
    };
    // The note is dated 20 January. An invoice registered that same day is reused, one from the
    // 19th is not, and one from the 25th has a fitting date but fails on Estado 1.
    const Case cases[] = {
        {"rolled back on the note's date: reused", QDate(2024, 1, 20), 0, "VIEJA", {"Creando Factura: VIEJA"}},
        {"rolled back before the note's date", QDate(2024, 1, 19), 0, "A000001",
            {"VIEJA: No es posible utilizar este número de factura", "Creando Factura: A000001"}},
        {"not rolled back", QDate(2024, 1, 25), 1, "A000001",
            {"VIEJA: No es posible utilizar este número de factura", "Creando Factura: A000001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FxNote note;
        note.extraSql = QStringLiteral("NumFactura = 'VIEJA'");
        writeNote(note);
        // The old invoice gets a link to another note, OTRO, so that the check at the end can tell
        // whether its links were replaced or left alone.
        s_db->exec(QStringLiteral("INSERT INTO FacturasCompras (Empresa, Numero, Serie, Estado, FechaRegistro)"
                                  " VALUES (1, 'VIEJA', 1, %1, '%2');"
                                  " INSERT INTO FacturasComprasAlba (Empresa, Numero, NumAlbaran) VALUES"
                                  " (1, 'VIEJA', 'OTRO')")
                       .arg(c.estado)
                       .arg(c.registered.toString(Qt::ISODate)));
        bool committed = false;
        QString numero;
        QStringList status;
        // Compares one list: the incidences, followed by the status texts gathered during the run.
        // In each case the last expected entry is the status "Creando Factura: ..." and whatever
        // stands before it is an incidence. The two mid() calls together give the whole expected
        // list.
        EXPECT_EQ(invoice(
                      {"C000001"}, [&](TpuFacturar &p) { p.OnStatus = [&](const QString &t) { status << t; }; },
                      &committed, &numero)
                + status,
            c.incidences.mid(0, c.incidences.size() - 1) + c.incidences.mid(c.incidences.size() - 1));
        EXPECT_TRUE(committed);
        EXPECT_EQ(numero, c.numero);
        // Reusing VIEJA replaces its links, so OTRO is gone. When a new number is taken, the old
        // invoice and its link stay as they were.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumAlbaran FROM FacturasComprasAlba ORDER BY 1, 2")),
            c.numero == "VIEJA" ? QStringList({"VIEJA|C000001"}) : QStringList({"A000001|C000001", "VIEJA|OTRO"}));
    }
}

// Follows one note through invoice, roll-back and second invoice. After the roll-back header, VAT
// and bills are gone and the note is open with no number.
TEST_F(PurchaseInvoicingTest, InvoiceRollBackAndInvoiceAgainTakesANewNumber)
{
    writeNote({});
    QString numero;
    bool committed = false;
    invoice({"C000001"}, {}, &committed, &numero);
    ASSERT_TRUE(committed);
    EXPECT_EQ(numero, "A000001");
    EXPECT_EQ(noteRows(), QStringList({"C000001|2|A000001"}));

    // The argument is the company. The wrapper takes the number with each call, so it can serve
    // several roll-backs.
    TpuRetrocederFactura wrapper(1);
    EXPECT_TRUE(wrapper.Retroceder(numero));
    EXPECT_EQ(noteRows(), QStringList({"C000001|0|"}));
    EXPECT_EQ(headerRows(), QStringList());
    EXPECT_EQ(vatRows(), QStringList());
    EXPECT_EQ(billRows(), QStringList());

    invoice({"C000001"}, {}, &committed, &numero);
    ASSERT_TRUE(committed);
    // The roll-back also emptied the note's NumFactura, so nothing proposes A000001 again, and the
    // counter goes on from where it stood.
    EXPECT_EQ(numero, "A000002");
    EXPECT_EQ(noteRows(), QStringList({"C000001|2|A000002"}));
}

// A warning leaves its text and lets the roll-back go on, a refusal adds the closing "Proceso
// Abortado!" and leaves all tables untouched. The cases pin down which finding is which.
TEST_F(PurchaseInvoicingTest, RollBackRefusalsAndWarnings)
{
    struct Case {
        const char *name;
        // The SET part of an UPDATE without WHERE, so it reaches all bills of the invoice. A case
        // that wants the bills to differ uses CASE on NumeroVto.
        QString bills = {}; // UPDATE of the invoice's bills, empty: none
        QString numero = QStringLiteral("A000001");
        QStringList incidences;
        bool committed;
        std::function<void()> arrange = {};
    };
    // A bill with Estado 1 counts as printed and only warns, one with a Remesa refuses. In the
    // third case bill 1 is printed and bill 2 remitted, so the warning comes first and stays in
    // the list ahead of the refusal.
    const Case cases[] = {
        {.name = "unknown number",
            .numero = "NOEXISTE",
            .incidences = {"NOEXISTE Número de factura inexistente", "", "Proceso Abortado!"},
            .committed = false},
        {.name = "printed bill only warns",
            .bills = "Estado = CASE WHEN NumeroVto = 1 THEN 1 ELSE 0 END",
            .incidences = {"A000001 Efectos Impresos."},
            .committed = true},
        {.name = "printed then remitted bill",
            .bills
            = "Estado = CASE WHEN NumeroVto = 1 THEN 1 ELSE 0 END, Remesa = CASE WHEN NumeroVto = 2 THEN 'R1' END",
            .incidences
            = {"A000001 Efectos Impresos.", "A000001 Factura con Efectos Remesados.", "", "Proceso Abortado!"},
            .committed = false},
        {.name = "cancelled credit bill",
            .bills = "Situacion = 2, Cancelado = 1",
            .incidences = {"A000001 Factura Abono cancelada por otra factura", "", "Proceso Abortado!"},
            .committed = false},
        {.name = "registered on the settlement date",
            .incidences = {QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible "
                                          "introducir, modificar o borrar facturas con fecha anterior al %1 porque "
                                          "este periodo ya ha sido declarado.")
                               .arg(DateToStr(QDate(2024, 1, 31))),
                "", "Proceso Abortado!"},
            .committed = false,
            .arrange =
                [this] {
                    // Set once the invoice exists. Set earlier, the invoicing itself would be
                    // refused for the same date and there would be nothing to roll back.
                    SetCompanyParameter(
                        m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(QDate(2024, 1, 31)));
                }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FxNote note;
        // 2PLAZOS gives two bills, which the case with one printed and one remitted bill needs.
        note.formaPago = QStringLiteral("2PLAZOS");
        writeNote(note);
        bool invoiced = false;
        invoice({"C000001"}, {}, &invoiced);
        ASSERT_TRUE(invoiced);
        // The bills come into being with the invoice, so their state can be changed only after it.
        if (!c.bills.isEmpty())
            s_db->exec(QStringLiteral("UPDATE Efectos SET %1").arg(c.bills));
        if (c.arrange)
            c.arrange();
        const QStringList before = dump();
        // Uses the process itself and not the wrapper, because the test needs its incidences
        // afterwards.
        kvFacturarCompras::TpuRetrocesoFacturacion process(1);
        process.ShowIncidencesAtEnd = false;
        process.NumFactura = c.numero;
        EXPECT_EQ(process.Execute(true), c.committed);
        EXPECT_EQ(texts(process), c.incidences);
        // After a warning the roll-back must be complete, with the note open and no bills left.
        // After a refusal the dump must match the one taken before.
        if (c.committed) {
            EXPECT_EQ(noteRows(), QStringList({"C000001|0|"}));
            EXPECT_EQ(billRows(), QStringList());
        } else {
            EXPECT_EQ(dump(), before);
        }
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), QString());
    }
}

// The second call must start clean: anything kept from the first roll-back, such as its number or
// its incidences, could spoil it.
TEST_F(PurchaseInvoicingTest, TwoRollBacksThroughOneWrapper)
{
    writeNote({});
    FxNote other;
    other.numero = QStringLiteral("C000002");
    writeNote(other);
    QString a;
    QString b;
    invoice({"C000001"}, {}, nullptr, &a);
    invoice({"C000002"}, {}, nullptr, &b);
    ASSERT_EQ(headerRows().size(), 2);
    TpuRetrocederFactura wrapper(1);
    EXPECT_TRUE(wrapper.Retroceder(a));
    EXPECT_TRUE(wrapper.Retroceder(b));
    EXPECT_EQ(headerRows(), QStringList());
    EXPECT_EQ(noteRows(), QStringList({"C000001|0|", "C000002|0|"}));
}

// Sessions invoice at once, two of them a shared note with their own: the
// shared note lands in one invoice, its loser rolls back, and the numbers
// stay unique and unbroken.
TEST_F(PurchaseInvoicingTest, SessionsInvoicingAtOnceShareNoNoteNorNumber)
{
    // Sessions 0 and 1 also ask for the note SHARED, sessions 2 and 3 only for their own. So one
    // of the first two has to lose and three invoices remain.
    constexpr int kSessions = 4;
    for (int s = 0; s < kSessions; ++s) {
        FxNote note;
        note.numero = QStringLiteral("S%1").arg(s);
        writeNote(note);
    }
    FxNote shared;
    shared.numero = QStringLiteral("SHARED");
    writeNote(shared);

    // Sized before the threads start, and each thread writes only to its own index, so no lock is
    // needed.
    std::vector<QStringList> incidences(kSessions);
    // int and not bool, because vector<bool> packs its elements into shared words and neighbouring
    // threads would then write to the same memory. -1 remains if a session throws, and counts as
    // not committed.
    std::vector<int> committed(kSessions, -1);
    std::latch start(kSessions);
    std::vector<std::thread> sessions;
    const TfwContext context = SessionContext();
    for (int s = 0; s < kSessions; ++s) {
        // s and context are captured by value, since s changes while the threads run. The vectors
        // and the latch are taken by reference and must outlive the threads, which the joins below
        // ensure.
        sessions.emplace_back([s, context, &incidences, &committed, &start] {
            // An exception that leaves a thread's function ends the whole program. Here it becomes
            // the session's text and shows up in the checks below.
            try {
                TpuFacturar process(context);
                process.ShowIncidencesAtEnd = false;
                process.FechaFra = QDate(2024, 1, 31);
                process.FechaRegistro = QDate(2024, 1, 31);
                process.Albaranes = {QStringLiteral("S%1").arg(s)};
                if (s < 2)
                    process.Albaranes << QStringLiteral("SHARED");
                // The latch opens when the fourth session arrives, so all processes are prepared
                // before the first one runs and the runs really overlap.
                start.arrive_and_wait();
                committed[s] = process.Execute(true) ? 1 : 0;
                incidences[s] = texts(process);
            } catch (const std::exception &e) {
                incidences[s] << QString::fromUtf8(e.what());
            }
        });
    }
    // The results may be read only after the joins, which also make the threads' writes visible
    // here.
    for (std::thread &t : sessions)
        t.join();

    int losers = 0;
    for (int s = 0; s < kSessions; ++s) {
        SCOPED_TRACE(s);
        if (committed[s] == 1)
            continue;
        ++losers;
        // Only sessions 0 and 1 compete for a note, so a loser with a higher index would have
        // failed for some other reason.
        EXPECT_LT(s, 2);
        ASSERT_EQ(incidences[s].size(), 3) << incidences[s].join(u'\n').toStdString();
        EXPECT_TRUE(incidences[s][0].startsWith(QStringLiteral("Albarán: SHARED "))) << incidences[s][0].toStdString();
        // The loser's own note had no conflict, yet it must stay open: a run invoices all its
        // notes or none.
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM AlbaranesComprasCab WHERE Numero = 'S%1'").arg(s)),
            QStringList({"0"}));
    }
    EXPECT_EQ(losers, 1);
    // Four sessions less one loser make three invoices. Numbers without a gap show that the
    // loser's roll-back took its number back as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasCompras ORDER BY Numero")),
        QStringList({"A000001", "A000002", "A000003"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FacturasComprasAlba WHERE NumAlbaran = 'SHARED'")),
        QStringList({"1"}));
}

// Posts the invoices in one run; the incidences' texts.
QStringList postInvoices(const QStringList &numbers, bool *committed, QList<int> *entries = nullptr)
{
    // committed must point to a variable, entries may be null. The posting date lies in fiscal
    // year 2024, the one that SetUp opens.
    kvAsientoCompras::TpuAsiento process(nullptr, TfwContext {.Company = 1});
    process.ShowIncidencesAtEnd = false;
    process.FechaAsiento = QDate(2024, 2, 1);
    int next = 0;
    // The process fetches its work through this handler until done is set. With two numbers the
    // first two calls hand them over and the third sets done. NumFactura is left alone on that
    // last call, as there is no number for it.
    process.OnNextItem = [&](TfwProcessUnit *, bool &done) {
        done = next >= numbers.size();
        if (!done)
            process.NumFactura = numbers.at(next++);
    };
    // Called after an item is finished, when NumeroAsiento holds the number of the entry just
    // made. The numbers are gathered in posting order.
    process.OnItemProcessed = [&](TfwProcessUnit *) {
        if (entries)
            entries->append(process.NumeroAsiento);
    };
    *committed = process.Execute(false);
    QStringList out;
    for (int i = 0; i < process.Incidences()->Count(); ++i)
        out << process.Incidences()->Items(i)->Text;
    return out;
}

// Invoices a note, posts it and compares the ledger lines in order. Each case also checks that the
// entry balances, whether the VAT register got a row and that the invoice points to its entry.
TEST_F(PurchaseInvoicingTest, PostingLinesOfEachKindOfInvoice)
{
    struct Case {
        const char *name;
        FxNote note;
        // Works on an invoice that already exists, so it can change what posting reads without
        // touching the invoicing.
        std::function<void()> arrange = {}; // after invoicing, before posting
        QStringList lines; // "account|sign|amount"
        // False where the invoice must leave no row in LDGFacturasCab, as with an exempt purchase.
        bool vatRegister = true;
    };
    const auto note = [](QStringList lines, const QString &method = "30D", const QString &extra = {}) {
        FxNote n;
        n.lines = std::move(lines);
        n.formaPago = method;
        n.extraSql = extra;
        return n;
    };
    // H is the credit side and D the debit side. Lines of 100 and 50 in one group give a single
    // purchase line of 150, VAT 31.50 and 181.50 for the supplier. In the intra-community case 21
    // % of 1000 is booked on both sides, 210 each, so the supplier stays at 1000.
    const Case cases[] = {
        {.name = "two lines of one group give one purchase line",
            .note = note({"100|GENERAL|21", "50|GENERAL|21"}),
            .lines = {"40000001|H|181.50", "47200001|D|31.50", "60000001|D|150.00"}},
        {.name = "exempt: no VAT register",
            .note = note({"100||0"}, "30D", "RegimenIVA = 2"),
            .lines = {"40000001|H|100.00", "60000001|D|100.00"},
            .vatRegister = false},
        {.name = "intra-community self-assessment at the company's VAT type",
            .note = note({"1000||0"}, "30D", "RegimenIVA = 4"),
            .arrange =
                [this] {
                    // The note's line has no type and 0 %, so the rate for the self-assessment has
                    // to come from this company parameter: GENERAL, 21 %.
                    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("TipoIVA"), QStringLiteral("GENERAL"));
                    ReloadCompanySettings(m_conn.get());
                },
            .lines = {"40000001|H|1000.00", "47200001|D|210.00", "47700001|H|210.00", "60000001|D|1000.00"}},
        {.name = "cash payment method: no bills and the supplier's balance cancelled",
            .note = note({"100|GENERAL|21"}, "CAJA"),
            .arrange =
                [this] {
                    // Makes CAJA the company's cash method. Posting then adds two lines that take
                    // 121 off the supplier again and credit it to 57200001, the account SetUp gave
                    // to CAJA.
                    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("FormaPagoContado"), QStringLiteral("CAJA"));
                    ReloadCompanySettings(m_conn.get());
                },
            .lines
            = {"40000001|H|121.00", "47200001|D|21.00", "60000001|D|100.00", "40000001|D|121.00", "57200001|H|121.00"}},
        {.name = "a net raised by hand goes on the last purchase line",
            .note = note({"100|GENERAL|21", "50|GENERAL|21"}, "30D", {}),
            .arrange =
                [] {
                    // The lines add up to 150 but the net is now 160. The extra 10 goes to the
                    // last purchase line, 50 + 10 = 60, and the supplier gets 160 + 31.50 =
                    // 191.50. The group is changed on the note after invoicing, so posting takes
                    // the groups from the note's lines.
                    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasLin SET GrupoContable = 'SERV' WHERE Linea = 2;"
                                              " UPDATE FacturasCompras SET ImporteNeto = 160"));
                },
            .lines = {"40000001|H|191.50", "47200001|D|31.50", "60000001|D|100.00", "60200001|D|60.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeNote(c.note);
        QString numero;
        bool invoiced = false;
        invoice({c.note.numero}, {}, &invoiced, &numero);
        ASSERT_TRUE(invoiced);
        if (c.arrange)
            c.arrange();
        bool committed = false;
        QList<int> entries;
        const QStringList incidences = postInvoices({numero}, &committed, &entries);
        EXPECT_TRUE(committed) << incidences.join(u'\n').toStdString();
        ASSERT_EQ(entries.size(), 1);
        // An account can stand in Cuenta or in CuentaError, and the first that is not null is
        // compared. Two fixed decimals make the amounts easy to match.
        EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Cuenta, CuentaError), Signo, to_char(Importe, 'FM9999990.00')"
                                      " FROM LDGAsientosLin WHERE Ejercicio = 2024 AND Numero = %1 ORDER BY Linea")
                           .arg(entries[0])),
            c.lines);
        // Debits count as plus and credits as minus, so a balanced entry sums to 0. For the first
        // case that is 31.50 + 150.00 - 181.50.
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(CASE WHEN Signo = 'D' THEN Importe ELSE -Importe END)::numeric(19,2)"
                                      " FROM LDGAsientosLin WHERE Ejercicio = 2024 AND Numero = %1")
                           .arg(entries[0])),
            QStringList({"0"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab WHERE Documento = 'PRV-77'")),
            QStringList({c.vatRegister ? "1" : "0"}));
        // Estado 3 marks a posted invoice, which also keeps the year and number of its entry.
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado, AsientoEjercicio, AsientoNumero FROM FacturasCompras")),
            QStringList({QStringLiteral("3|2024|%1").arg(entries[0])}));
        // Both parameters are emptied after each case, whichever of them it had set, so the next
        // one starts without them.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("TipoIVA"), QString());
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("FormaPagoContado"), QString());
    }
}

TEST_F(PurchaseInvoicingTest, SupplierWithoutNameGoesToTheLedgerUnderItsFiscalName)
{
    // The account is one of its own, 40000009, so that its title comes from this posting and not
    // from the supplier account used elsewhere. With Nombre empty, the fiscal name is the one left
    // to use.
    s_db->exec(QStringLiteral("UPDATE Proveedores SET Nombre = '', NombreFiscal = 'Suministros Fiscales SL',"
                              " CuentaContable = '40000009' WHERE Codigo = 1"));
    writeNote({});
    QString numero;
    invoice({"C000001"}, {}, nullptr, &numero);
    bool committed = false;
    const QStringList incidences = postInvoices({numero}, &committed);
    EXPECT_TRUE(committed) << incidences.join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Cuenta = '40000009'")),
        QStringList({"Suministros Fiscales SL"}));
}

TEST_F(PurchaseInvoicingTest, CashBasisVatGoesToTheCompanysAccount)
{
    FxNote note;
    // Keeps the default method 30D, because this regime is refused when no bill results.
    note.extraSql = QStringLiteral("RegimenIVA = 7");
    writeNote(note);
    QString numero;
    invoice({"C000001"}, {}, nullptr, &numero);
    // Set after invoicing, just before the entry is made: the account is looked up when the
    // invoice is posted.
    SetCompanyParameter(
        m_conn.get(), 1, QStringLiteral("ContableCuentaIVASoportadoCriterioCaja"), QStringLiteral("47201009"));
    ReloadCompanySettings(m_conn.get());
    bool committed = false;
    QList<int> entries;
    postInvoices({numero}, &committed, &entries);
    ASSERT_TRUE(committed);
    ASSERT_EQ(entries.size(), 1);
    // Only the VAT line changes, to 47201009 in place of 47200001. Supplier and purchase lines are
    // those of an ordinary invoice of 100 at 21 %.
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Cuenta, CuentaError), Signo, to_char(Importe, 'FM9999990.00')"
                                  " FROM LDGAsientosLin WHERE Numero = %1 ORDER BY Linea")
                       .arg(entries[0])),
        QStringList({"40000001|H|121.00", "47201009|D|21.00", "60000001|D|100.00"}));
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("ContableCuentaIVASoportadoCriterioCaja"), QString());
}

TEST_F(PurchaseInvoicingTest, OneFailingInvoicePostsNone)
{
    QStringList numbers;
    for (const char *n : {"C000001", "C000002", "C000003"}) {
        FxNote note;
        note.numero = QString::fromLatin1(n);
        writeNote(note);
        QString numero;
        invoice({note.numero}, {}, nullptr, &numero);
        numbers << numero;
    }
    // The bad group sits in the second of three invoices, so the first has already been worked on
    // when the run fails, and its entry has to be undone too.
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasLin SET GrupoContable = 'XX' WHERE Numero = 'C000002'"));
    const QStringList before = rows(QStringLiteral("SELECT t::text FROM FacturasCompras t ORDER BY 1"));
    bool committed = true;
    // The message names the pair of groups that has no accounts, the header's NAC and the line's
    // XX.
    EXPECT_EQ(postInvoices(numbers, &committed), QStringList({"", "Grupo de Cuentas no definidas: NAC.XX"}));
    EXPECT_FALSE(committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")), QStringList({"0"}));
    // Whole rows are compared, so a first invoice left in Estado 3 or with an entry number would
    // fail here.
    EXPECT_EQ(rows(QStringLiteral("SELECT t::text FROM FacturasCompras t ORDER BY 1")), before);
}

// A posted invoice can be rolled back too. Its entry goes with it, and the run reports that as an
// incidence but still commits.
TEST_F(PurchaseInvoicingTest, PostedInvoiceRollBackDeletesItsEntry)
{
    writeNote({});
    QString numero;
    invoice({"C000001"}, {}, nullptr, &numero);
    bool committed = false;
    postInvoices({numero}, &committed);
    ASSERT_TRUE(committed);
    kvFacturarCompras::TpuRetrocesoFacturacion process(1);
    process.ShowIncidencesAtEnd = false;
    process.NumFactura = numero;
    EXPECT_TRUE(process.Execute(true));
    EXPECT_EQ(texts(process), QStringList({"A000001  El Asiento Contable de la factura ha sido Borrado"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")), QStringList({"0"}));
    EXPECT_EQ(noteRows(), QStringList({"C000001|0|"}));
}

// The second argument counts from 1 and picks two characters: day n starts at position 2 * (n -
// 1). In "051525" day 2 is therefore "15".
TEST(PurchasePaymentDays, TwoDigitDaysOfTheCompanyText)
{
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("051525"), 1), 5);
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("051525"), 2), 15);
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("051525"), 3), 25);
    // The text ends before the second pair, and a day that is not there is 0.
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("05"), 2), 0);
    // The pair "xx" is no number and gives 0 as well.
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("xx4099"), 1), 0);
    // The pair is "40", a number but not a day of any month, so it also counts as no day.
    EXPECT_EQ(kvFacturarCompras::GetPaymentDay(QStringLiteral("xx4099"), 2), 0);
}

} // namespace
} // namespace talvo
