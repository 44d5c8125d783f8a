// The invoicing process: delivery notes become an invoice with its VAT,
// commission, link and bill rows, all or nothing.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>

#include "framework/data/fwContext.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwException.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "accounting/dmLDG.h"
#include "sales/kvFacturarVentas.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/SummaryCheck.h"
#include "treasury/CashBasisVat.h"
#include "treasury/TreasuryServices.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {
namespace {

using kvFacturarVentas::TpuFacturar;
using testsupport::QueryRows;

// Payment methods: code, instalments, days to the first, days between, bill
// type, financing, minimum and its replacement, cash account, deducts
// credit bills, withholding %.
constexpr const char *PaymentMethods
    = "INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto, Financiacion,"
      " ImporteMinimo, SiMinimoCambiarPor, Contrapartida, DescuentaAbonos, PorcIRPF) VALUES"
      " (1, '30D', 1, 30, 0, 'RECIBO', 0, 0, NULL, NULL, 0, 0),"
      " (1, '2PLAZOS', 2, 30, 30, 'RECIBO', 0, 0, NULL, NULL, 0, 0),"
      " (1, 'FIN2', 1, 0, 0, 'RECIBO', 2, 0, NULL, NULL, 0, 0),"
      " (1, 'FINM2', 1, 0, 0, 'RECIBO', -2, 0, NULL, NULL, 0, 0),"
      " (1, 'CAJA', 0, 0, 0, 'METALICO', 0, 0, NULL, '57000001', 0, 0),"
      " (1, 'DESC', 1, 0, 0, 'RECIBO', 0, 0, NULL, NULL, 1, 0),"
      " (1, 'MINA', 1, 0, 0, 'RECIBO', 0, 1000, 'MINB', NULL, 0, 0),"
      " (1, 'MINB', 1, 0, 0, 'RECIBO', 0, 1000, 'MINA', NULL, 0, 0),"
      " (1, 'MINSELF', 1, 0, 0, 'RECIBO', 0, 1000, 'minself', NULL, 0, 0),"
      " (1, 'RET', 1, 0, 0, 'RECIBO', 0, 0, NULL, NULL, 0, 19)";

// One delivery note as a test describes it. The defaults make a note of series 1 dated 20 January
// 2024 and payable at 30 days, so a test sets just what its case is about. The two SQL texts are
// pasted into UPDATE statements by writeNote, so they must be valid assignment lists without a
// leading comma.
struct FxNote {
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 1, 20);
    QString formaPago = QStringLiteral("30D");
    int regimenIVA = 0;
    bool preciosConIVA = false;
    // Joined to a SET list that already assigns Conforme, FormaPago, Moneda, VenNombre, NIF and
    // TipoNIF. PostgreSQL refuses two assignments to one column in the same UPDATE, so a test that
    // needs another value there runs its own UPDATE after writeNote.
    QString extraSql; // more columns of the header: "TipoIRPF = 'PRO15'"
    QList<test::FxSalesLine> lines;
    QString lineSql; // more columns of every line
};

// Fixture for invoices that are not posted to the ledger. Its helpers write notes, run the
// process, and read the tables back as text rows that a test compares whole, so an extra row fails
// a test just as a wrong one does.
class SalesInvoicingTest : public test::DataConnectionTest<SalesInvoicingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_invoicing")); }
    // Called by the framework before a test and again by the tests themselves between the cases of
    // a loop, so it has to give the same start however often it runs. It therefore deletes first
    // and inserts afterwards. Emptying Contadores is what lets each case expect A000001 again.
    void SetUp() override
    {
        test::DataConnectionTest<SalesInvoicingTest>::SetUp();
        // Proyectos is not among the tables emptied here. The project test relies on that: it
        // calls SetUp in the middle and still expects the certification number of its first part.
        s_db->exec(
            QStringLiteral(
                "DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba;"
                " DELETE FROM FacturasVentasComi; DELETE FROM Efectos; DELETE FROM AlbaranesVentasLin;"
                " DELETE FROM AlbaranesVentasCab; DELETE FROM Contadores; DELETE FROM FormasPago;"
                " DELETE FROM TiposIRPF; DELETE FROM TiposIVA; DELETE FROM ClientesCtaPago;"
                " DELETE FROM ProductosConjuntos;"
                " INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, RetencionIRPF) VALUES (1, 'GENERAL', 21, 5.2, 1),"
                " (1, 'REDUCIDO', 10, 1.4, 1);"
                " INSERT INTO TiposIRPF (Empresa, Codigo, PorcIRPF, Grupo, CalculoIRPF) VALUES (1, 'PRO15', 15, 1, 0),"
                " (1, 'PRO15I', 15, 1, 1);")
            + QLatin1String(PaymentMethods));
        // The account is what a credit bill written by hand has to carry in Cuenta to count as
        // this customer's, as in the case that deducts R000004. The NIF is the one writeNote puts
        // in the note's header.
        test::FxMasterCustomer customer;
        customer.account = QStringLiteral("43000001");
        customer.nif = QStringLiteral("12345678Z");
        test::writeCustomer(*s_db, customer);
    }

    // The amounts with and without VAT are both given by the caller and nothing is computed from
    // the rate, so the pair has to agree: 138.24 at 21 % is 167.2704, passed as 167.27. A type
    // other than GENERAL needs its own rate as well, because the default stays at 21.
    static test::FxSalesLine line(
        const QString &importe, const QString &conIVA, const QString &tipo = "GENERAL", const QString &iva = "21")
    {
        test::FxSalesLine l;
        l.importe = importe;
        l.importeConIVA = conIVA;
        l.precio = importe;
        l.tipoIVA = tipo;
        l.iva = iva;
        return l;
    }

    // Writes the note with the shared builder, then sets by SQL the columns that make it ready to
    // invoice: accepted, with payment method, currency, name and NIF. Tests that need a note
    // refused for one of these columns change it afterwards.
    static void writeNote(const FxNote &note)
    {
        test::FxSalesHeader h;
        h.numero = note.numero;
        h.serie = note.serie;
        h.fecha = note.fecha;
        h.regimenIVA = note.regimenIVA;
        h.preciosConIVA = note.preciosConIVA;
        QList<test::FxSalesLine> lines = note.lines;
        // Lines are numbered 10000, 20000 and so on whatever the caller had in them. Cases select
        // a line by these numbers in their SQL, and the numbers reach the expected messages
        // through the description set below.
        for (int i = 0; i < lines.size(); ++i)
            lines[i].linea = (i + 1) * 10000;
        test::writeSalesDocument(*s_db, h, lines);
        // The payment method goes in as given. An empty string gives FormaPago = '', which is how
        // the tests get a note without a payment method.
        QString sql = QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 1, FormaPago = '%1', Moneda = 'EUR',"
                                     " VenNombre = 'Cliente de Pruebas', NIF = '12345678Z', TipoNIF = 1")
                          .arg(note.formaPago);
        if (!note.extraSql.isEmpty())
            sql += QStringLiteral(", ") + note.extraSql;
        // Both statements go in one call. The arg() calls apply to their own literals and not to
        // the joined text, so a percent sign in the extra SQL is not taken for a placeholder. The
        // description becomes "Linea 10000", the text that the messages name as the product.
        s_db->exec(sql + QStringLiteral(" WHERE Numero = '%1';").arg(note.numero)
            + QStringLiteral("UPDATE AlbaranesVentasLin SET Descripcion = 'Linea ' || Linea, CantAFacturar = 1")
            + (note.lineSql.isEmpty() ? QString() : QStringLiteral(", ") + note.lineSql)
            + QStringLiteral(" WHERE Numero = '%1'").arg(note.numero));
    }

    // Runs one invoice of the notes; the incidences' texts.
    static QStringList invoice(
        const QStringList &notes, const std::function<void(TpuFacturar &)> &prepare = {}, bool *committed = nullptr)
    {
        // A new process for each call, so the settings a test changes through prepare do not reach
        // its next invoice.
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.Albaranes = notes;
        // The date behind the expected due dates. Thirty days after 31 January 2024 is 1 March,
        // because February has 29 days that year; methods with no days to the first instalment
        // fall due on 31 January itself.
        process.FechaFactura = QDate(2024, 1, 31);
        // Runs after the defaults are set, so a test can replace any of them, and before Execute,
        // which has to find the final settings.
        if (prepare)
            prepare(process);
        // With true the process takes the notes already in Albaranes as one invoice. The tests
        // that make several invoices in one run pass false and hand the notes over through
        // OnNextItem.
        const bool done = process.Execute(true);
        if (committed)
            *committed = done;
        QStringList texts;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            texts << process.Incidences()->Items(i)->Text;
        return texts;
    }

    // One string per row with the cells joined by '|', the form in which the expected values are
    // written.
    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }

    // The order of the columns is the key to the expected strings. In
    // A000001|1|1|30D|150|26|0|0|0|176|0|0||15|37.5 the net is 150, VAT 26, withholding 0,
    // financing 0 % and 0, total 176, collected 0, credited 0 with no credited invoice, commission
    // 15 and discounts 37.5. trim_scale drops trailing zeros, so 150.00 reads as 150.
    static QStringList headerRows()
    {
        return rows(QStringLiteral(
            "SELECT Numero, Serie, Estado, FormaPago, trim_scale(ImporteNeto), trim_scale(ImporteIVA),"
            " trim_scale(ImporteIRPF), trim_scale(PorcFinan), trim_scale(ImporteFinan), trim_scale(TotalFactura),"
            " trim_scale(ImporteCobrado), trim_scale(ImporteAbonado), COALESCE(FacturaAbonada, ''),"
            " trim_scale(Comision), trim_scale(ImporteDtos) FROM FacturasVentas ORDER BY Numero"));
    }
    // Sorted by type inside the invoice, so the row without a type comes before GENERAL.
    // PostgreSQL sorts nulls last in this order, so that row coming first also shows that its type
    // is an empty text and not null.
    static QStringList vatRows()
    {
        return rows(QStringLiteral("SELECT Numero, Tipo, trim_scale(Base), trim_scale(PorcIVA), trim_scale(CuotaIVA),"
                                   " trim_scale(PorcRE), trim_scale(CuotaRE) FROM FacturasVentasIVA"
                                   " ORDER BY Numero, Tipo"));
    }
    // A base, its percentage and the resulting commission stand side by side, so the rounding can
    // be checked by hand: 138.24 at 3 % is 4.1472, stored as 4.15.
    static QStringList commissionRows()
    {
        return rows(QStringLiteral("SELECT Numero, Linea, Vendedor, trim_scale(Base), trim_scale(PorcComision),"
                                   " trim_scale(ImporteComision) FROM FacturasVentasComi ORDER BY Numero, Linea"));
    }
    // Read an expected row as document, instalment, bill type, situation, initial and pending
    // amount, due date, payment method, SEPA debit type, cancelled flag and agent. Nulls are
    // turned into empty texts, so the strings do not tell the two apart.
    static QStringList billRows()
    {
        return rows(QStringLiteral(
            "SELECT Documento, NumeroVto, TipoEfecto, Situacion, trim_scale(ImporteInicial), trim_scale(ImportePdte),"
            " to_char(FechaVto, 'YYYY-MM-DD'), COALESCE(FormaPago, ''), COALESCE(SEPA_TipoAdeudo, ''), Cancelado,"
            " COALESCE(VendedorComprador, '') FROM Efectos ORDER BY Documento, NumeroVto"));
    }
    // The delivery notes' customer summary against its definition.
    static QStringList customerSummaryDifferences()
    {
        // Recomputes the summary from the notes' lines by company, customer and state and compares
        // it with the stored one; an empty list means that they agree. COUNT(*) runs over the
        // join, so it counts lines and not notes.
        return test::SummaryDifferences(s_db->connection(), QStringLiteral("VistaAlbaranesVentasClientes"),
            QStringLiteral("SELECT l.Empresa, COALESCE(c.VenCliente, 0), c.Estado, SUM(COALESCE(l.Importe, 0)),"
                           " COUNT(*) FROM AlbaranesVentasLin l JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa"
                           " AND c.Numero = l.Numero GROUP BY 1, 2, 3"));
    }
    // Every table a run writes, and the counters.
    static QStringList dump()
    {
        // Whole rows as text, sorted inside each table, so that comparing a dump from before a run
        // with one from after finds a change in any column and does not depend on the physical
        // order of the rows. A run that rolls back must leave the two lists equal.
        QStringList all;
        for (const char *table : {"FacturasVentas", "FacturasVentasIVA", "FacturasVentasAlba", "FacturasVentasComi",
                 "Efectos", "AlbaranesVentasCab", "Contadores", "ClientesCtaPago", "Proyectos"})
            all << rows(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table)));
        return all;
    }
};

// One note and all the rows its invoice should leave. The lists default to empty, and an empty
// list is itself an expectation: a case that names no commissions fails if a commission row
// appears.
struct InvoiceCase {
    const char *name;
    FxNote note;
    std::function<void()> arrange = {}; // more rows before the run
    QStringList header = {};
    QStringList vat = {};
    QStringList bills = {};
    QStringList commissions = {};
};

// Runs a table of notes through the whole process and compares header, VAT, bills, commissions and
// links. New kinds of note belong in the table; the loop at the end is the same for all of them.
TEST_F(SalesInvoicingTest, InvoiceRowsOfEachKindOfNote)
{
    const auto note = [](QList<test::FxSalesLine> lines, const QString &method = "30D", const QString &extra = {}) {
        FxNote n;
        n.lines = std::move(lines);
        n.formaPago = method;
        n.extraSql = extra;
        return n;
    };
    // The VAT is 21 on 100 plus 5 on 50, so 26 and a total of 176. The sale prices become 125 and
    // 62.5; 20 % of these is 25 and 12.5, the 37.5 of discounts in the header. The agent's 10 % is
    // taken on the net of 150 and gives 15.
    FxNote twoTypes = note({line("100", "121"), line("50", "55", "REDUCIDO", "10")}, "30D", "Vendedor = 'V1'");
    // DtoLinea3 is not part of the invoice's discounts.
    twoTypes.lineSql = QStringLiteral("PrecioVenta = Importe * 1.25, DtoLinea1 = 20, DtoLinea3 = 50, Comision = 10");
    // The two percentages of V7 are not merged: 3 % of 138.24 is 4.15 and 5 % of 80 is 4, which
    // add up to the 8.15 of the header. The VAT is taken on the joint base, 218.24 at 21 %, so
    // 45.83.
    FxNote twoRates = note({line("138.24", "167.27"), line("80", "96.8")}, "30D", "Vendedor = 'V7'");
    twoRates.lineSql = QStringLiteral("Comision = CASE WHEN Linea = 10000 THEN 3 ELSE 5 END");
    // The line carries the type "Lote" at 0 %, for which SetUp inserts no VAT type. Its 100 is
    // shared out by the components' standard costs, 60 and 40, and each share takes its own rate:
    // 12.6 plus 4 is 16.6, the VAT already contained in the 116.6 of the line.
    FxNote kit = note({line("100", "116.6", "Lote", "0")});
    kit.lines[0].producto = QStringLiteral("KIT");
    // Under regime 4 the lines keep their types and rates, but the invoice puts them together: one
    // VAT row of 150 without type, rate or amount.
    FxNote intra = note({line("100", "100"), line("50", "50", "REDUCIDO", "10")});
    intra.regimenIVA = 4;
    // Here the price with VAT rules. 21 % of 82.64 would be 17.35 and the total 99.99; the
    // expected VAT is 17.36, what is left of the 100 once the base is taken off.
    FxNote withVAT = note({line("82.64", "100")});
    withVAT.preciosConIVA = true;
    // An invoice of 0 still gets its VAT row and a bill. That bill is of type Abono in situation
    // 2, has no payment method, and falls due by the 30 days of 30D.
    const FxNote zero = note({line("0", "0")});
    // The type is written in lower case on purpose, so the case also covers the comparison without
    // regard to case. The 50 is in the net of 150 and in the total of 171, but the only VAT row is
    // that of the other 100.
    FxNote loteWithoutQuantity = note({line("100", "121"), line("50", "50", "lote", "0")});
    loteWithoutQuantity.lines[1].cantidad = QStringLiteral("0");

    // The withholdings on 100 plus 21 of VAT: 15 % of the base is 15 and leaves 106; 15 % of base
    // and VAT is 18.15 and leaves 102.85; the payment method's own 19 % leaves 102. Financing of 2
    // lowers the base to 98, so VAT is 20.58 and the total 118.58. Financing of -2 adds 2 without
    // VAT, so the total is 123.
    const InvoiceCase cases[] = {
        {.name = "two VAT types, discounts and a commission",
            .note = twoTypes,
            .header = {"A000001|1|1|30D|150|26|0|0|0|176|0|0||15|37.5"},
            .vat = {"A000001|GENERAL|100|21|21|0|0", "A000001|REDUCIDO|50|10|5|0|0"},
            .bills = {"A000001|1|RECIBO|0|176|176|2024-03-01|30D|RCUR|0|V1"},
            .commissions = {"A000001|1|V1|150|10|15"}},
        {.name = "one agent at two percentages: a commission row each",
            .note = twoRates,
            .header = {"A000001|1|1|30D|218.24|45.83|0|0|0|264.07|0|0||8.15|0"},
            .vat = {"A000001|GENERAL|218.24|21|45.83|0|0"},
            .bills = {"A000001|1|RECIBO|0|264.07|264.07|2024-03-01|30D|RCUR|0|V7"},
            .commissions = {"A000001|1|V7|138.24|3|4.15", "A000001|2|V7|80|5|4"}},
        {.name = "kit line split by its components' VAT types",
            .note = kit,
            .arrange =
                [] {
                    // The standard costs of the two components are the weights of the split, and
                    // with one unit of each in the kit they are shares of 60 and 40 out of 100. B
                    // and the kit start as copies of A and change just what differs.
                    test::FxProduct a;
                    a.code = QStringLiteral("A");
                    a.standardCost = QStringLiteral("60");
                    test::writeProduct(*s_db, a);
                    test::FxProduct b = a;
                    b.code = QStringLiteral("B");
                    b.vatType = QStringLiteral("REDUCIDO");
                    b.standardCost = QStringLiteral("40");
                    test::writeProduct(*s_db, b);
                    test::FxProduct k = a;
                    k.code = QStringLiteral("KIT");
                    k.vatType = QStringLiteral("Lote");
                    test::writeProduct(*s_db, k);
                    // Links the kit to its components, one unit of each. The quantities matter to
                    // the expected split: they leave the costs 60 and 40 as they are.
                    s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento,"
                                              " Cantidad) VALUES (1, 'KIT', 1, 'A', 1), (1, 'KIT', 2, 'B', 1)"));
                },
            .header = {"A000001|1|1|30D|100|16.6|0|0|0|116.6|0|0||0|0"},
            .vat = {"A000001|GENERAL|60|21|12.6|0|0", "A000001|REDUCIDO|40|10|4|0|0"},
            .bills = {"A000001|1|RECIBO|0|116.6|116.6|2024-03-01|30D|RCUR|0|"}},
        {.name = "intra-community: one group without type",
            .note = intra,
            .header = {"A000001|1|1|30D|150|0|0|0|0|150|0|0||0|0"},
            .vat = {"A000001||150|0|0|0|0"},
            .bills = {"A000001|1|RECIBO|0|150|150|2024-03-01|30D|RCUR|0|"}},
        {.name = "withholding on the base",
            .note = note({line("100", "121")}, "30D", "TipoIRPF = 'pro15'"),
            .header = {"A000001|1|1|30D|100|21|15|0|0|106|0|0||0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills = {"A000001|1|RECIBO|0|106|106|2024-03-01|30D|RCUR|0|"}},
        {.name = "withholding on base and VAT",
            .note = note({line("100", "121")}, "30D", "TipoIRPF = 'PRO15I'"),
            .header = {"A000001|1|1|30D|100|21|18.15|0|0|102.85|0|0||0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills = {"A000001|1|RECIBO|0|102.85|102.85|2024-03-01|30D|RCUR|0|"}},
        {.name = "withholding of the payment method",
            .note = note({line("100", "121")}, "RET"),
            .header = {"A000001|1|1|RET|100|21|19|0|0|102|0|0||0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills = {"A000001|1|RECIBO|0|102|102|2024-01-31|RET|RCUR|0|"}},
        {.name = "financing +2 reduces the bases",
            .note = note({line("100", "121")}, "FIN2"),
            .header = {"A000001|1|1|FIN2|100|20.58|0|2|2|118.58|0|0||0|0"},
            .vat = {"A000001|GENERAL|98|21|20.58|0|0"},
            .bills = {"A000001|1|RECIBO|0|118.58|118.58|2024-01-31|FIN2|RCUR|0|"}},
        {.name = "financing -2 is a base without VAT",
            .note = note({line("100", "121")}, "FINM2"),
            .header = {"A000001|1|1|FINM2|100|21|0|-2|-2|123|0|0||0|0"},
            .vat = {"A000001||2|0|0|0|0", "A000001|GENERAL|100|21|21|0|0"},
            .bills = {"A000001|1|RECIBO|0|123|123|2024-01-31|FINM2|RCUR|0|"}},
        {.name = "prices with VAT",
            .note = withVAT,
            .header = {"A000001|1|1|30D|82.64|17.36|0|0|0|100|0|0||0|0"},
            .vat = {"A000001|GENERAL|82.64|21|17.36|0|0"},
            .bills = {"A000001|1|RECIBO|0|100|100|2024-03-01|30D|RCUR|0|"}},
        {.name = "a pending credit bill is deducted",
            .note = note({line("100", "121")}, "DESC"),
            .arrange =
                [] {
                    // A credit bill still open: negative, not cancelled, and on the customer's
                    // account. The invoice keeps its total of 121 and records -20 as credited from
                    // R000004, while its own bill is made for 101. The credit bill is marked
                    // cancelled but keeps its pending -20.
                    s_db->exec(QStringLiteral(
                        "INSERT INTO Efectos (Empresa, Numero, Cartera, Documento, NumeroVto, Serie, Cuenta,"
                        " TipoEfecto, ImportePdte, ImporteInicial, Situacion, Cancelado, Conforme, Comentario, "
                        "FechaFra,"
                        " FechaVto) VALUES (1, 900, 0, 'R000004', 1, 1, '43000001', 'Abono', -20, -20, 2, 0, 1,"
                        " 'Dev. ', '2024-01-05', '2024-01-05')"));
                },
            .header = {"A000001|1|1|DESC|100|21|0|0|0|121|0|-20|R000004|0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills
            = {"A000001|1|RECIBO|0|101|101|2024-01-31|DESC|RCUR|0|", "R000004|1|Abono|2|-20|-20|2024-01-05|||1|"}},
        {.name = "a total of 0 is one credit bill",
            .note = zero,
            .header = {"A000001|1|1|30D|0|0|0|0|0|0|0|0||0|0"},
            .vat = {"A000001|GENERAL|0|21|0|0|0"},
            .bills = {"A000001|1|Abono|2|0|0|2024-03-01||RCUR|0|"}},
        {.name = "a kit line without quantity counts in the base only",
            .note = loteWithoutQuantity,
            .header = {"A000001|1|1|30D|150|21|0|0|0|171|0|0||0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills = {"A000001|1|RECIBO|0|171|171|2024-03-01|30D|RCUR|0|"}},
        {.name = "paid on the spot",
            .note = note({line("100", "121")}, "CAJA"),
            .header = {"A000001|1|1|CAJA|100|21|0|0|0|121|121|0||0|0"},
            .vat = {"A000001|GENERAL|100|21|21|0|0"},
            .bills = {}},
    };
    // Each case starts from a fresh SetUp, because the notes, the counters and the invoice of the
    // case before would otherwise change the numbers expected here.
    for (const InvoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Comes before the note and the run, since the products of the kit and the open credit
        // bill have to exist when the invoice is built.
        if (c.arrange)
            c.arrange();
        writeNote(c.note);
        bool committed = false;
        // No incidences at all are accepted, not even warnings, and the commit is checked apart,
        // because an empty list alone does not show that the run committed.
        EXPECT_EQ(invoice({c.note.numero}, {}, &committed), QStringList());
        EXPECT_TRUE(committed);
        EXPECT_EQ(headerRows(), c.header);
        EXPECT_EQ(vatRows(), c.vat);
        EXPECT_EQ(billRows(), c.bills);
        EXPECT_EQ(commissionRows(), c.commissions);
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumAlbaran FROM FacturasVentasAlba")),
            QStringList({QStringLiteral("A000001|") + c.note.numero}));
        // The note's side of the link: it goes to state 2 and carries the invoice's number.
        // Rolling back an invoice later undoes these same two columns.
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumFactura FROM AlbaranesVentasCab")),
            QStringList({QStringLiteral("2|A000001")}));
    }
}

// Errors found while the invoice is built: listed, and the run rolls back.
TEST_F(SalesInvoicingTest, ErrorsOfTheInvoiceRollTheRunBack)
{
    // What is changed in a good note, and the messages expected from it. extraSql goes in with the
    // note itself; afterSql is for columns that writeNote already assigns, such as NIF and
    // Conforme.
    struct Case {
        const char *name;
        QString method = QStringLiteral("30D");
        QString extraSql = {};
        QList<test::FxSalesLine> lines = {};
        QString afterSql = {};
        std::function<void(TpuFacturar &)> prepare = {};
        QStringList incidences = {};
    };
    // The two lines that close the list of a run that gathered its errors and then gave up. They
    // are added to the expected messages of each case below.
    const QString aborted[] = {QString(), QStringLiteral("Proceso Abortado!")};
    // Each case spoils one thing in a note that would otherwise be invoiced, so the single message
    // expected can be traced to it. The cash-basis case uses CAJA, a method with no instalments,
    // which leaves the invoice without a bill.
    const Case cases[] = {
        {.name = "blank NIF",
            .afterSql = QStringLiteral("UPDATE AlbaranesVentasCab SET NIF = NULL"),
            .incidences = {"Factura: A000001 El NIF no puede estar en blanco. NOTA: Para ventas al contado el \"Tipo "
                           "de Identificacion\" y el NIF deben estar en blanco"}},
        {.name = "short NIF",
            .afterSql = QStringLiteral("UPDATE AlbaranesVentasCab SET NIF = '1234'"),
            .incidences = {"Factura: A000001 NIF o Tipo identificación Incorrecto: 1234"}},
        {.name = "no payment method",
            .method = QString(),
            .incidences = {"No hay forma de pago en el albarán: A000001"}},
        {.name = "unknown payment method",
            .method = QStringLiteral("XX"),
            .incidences = {"Forma de Pago: XX Inexistente en el albarán: A000001"}},
        {.name = "not accepted",
            .afterSql = QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 0"),
            .incidences = {"Albaran Número: A000001 no esta Conforme. Verifique el campo Conforme en la cabercera del "
                           "albarán."}},
        {.name = "unknown withholding type",
            .extraSql = QStringLiteral("TipoIRPF = 'NOPE'"),
            .incidences = {"Tipo IRPF: NOPE Inexistente en el albarán: A000001"}},
        {.name = "cash-basis VAT without bill",
            .method = QStringLiteral("CAJA"),
            .prepare = [](TpuFacturar &p) { p.Registro.RegimenCriterioIVACaja = true; },
            .incidences = {"Las Facturas en Regimen de \"Criterio IVA de Caja\" es obligario crear un efecto en "
                           "Cartera. Revisar la Forma de Pago"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FxNote note;
        note.formaPago = c.method;
        note.extraSql = c.extraSql;
        note.lines = {line("100", "121")};
        writeNote(note);
        if (!c.afterSql.isEmpty())
            s_db->exec(c.afterSql);
        // Taken after the note has been spoiled, so the comparison covers the run's changes and
        // not the preparation.
        const QStringList before = dump();
        EXPECT_EQ(
            invoice({note.numero}, c.prepare), c.incidences + QStringList(std::begin(aborted), std::end(aborted)));
        EXPECT_EQ(dump(), before);
    }

    // Mixed percentages of one VAT type stop the run at once.
    SetUp();
    // Both lines say GENERAL, one at 21 % and the other at 10 %. The second is given with its own
    // consistent amounts, 50 and 55, so the rate is all that clashes.
    FxNote mixed;
    mixed.lines = {line("100", "121"), line("50", "55", "GENERAL", "10")};
    writeNote(mixed);
    // The order differs from the cases above: the blank comes first, then the error, and there is
    // no "Proceso Abortado!". That is the shape of a run stopped at once by an error; the refusing
    // cash desk and the refused posting give the same.
    EXPECT_EQ(invoice({mixed.numero}),
        QStringList({"",
            "Tipo de IVA: GENERAL: Los Porcentajes de IVA o RE no coinciden con las demas líneas en el "
            "Albarán: A000001 Producto: Linea 20000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas")), QStringList({"0"}));
}

// Three notes: two that may share an invoice and one that differs from them in series, customer,
// withholding type and accounting group. The refusals come first and must leave the tables alone,
// since the last part invoices the same notes.
TEST_F(SalesInvoicingTest, ChecksOfTheNotesListEveryDifferenceAndWriteNothing)
{
    FxNote first;
    first.lines = {line("100", "121")};
    // Written in lower case here and in capitals on the second note, so that the joint invoice at
    // the end shows that the comparison ignores case.
    first.extraSql = QStringLiteral("TipoIRPF = 'pro15', GrupoContable = 'g1'");
    writeNote(first);
    FxNote same = first;
    same.numero = QStringLiteral("A000002");
    same.extraSql = QStringLiteral("TipoIRPF = 'PRO15', GrupoContable = 'G1'");
    writeNote(same);
    FxNote other = first;
    other.numero = QStringLiteral("B000001");
    other.serie = 2;
    other.extraSql = QStringLiteral("FraCliente = 2, TipoIRPF = 'OTRO', GrupoContable = 'G2'");
    writeNote(other);
    const QStringList before = dump();

    // An empty number and one made of blanks both count as no note at all, so the run has nothing
    // to invoice and says so.
    EXPECT_EQ(invoice({QString(), QStringLiteral("  ")}),
        QStringList({"No se han suministrado albaranes para facturar", "", "Proceso Abortado!"}));
    // The checks do not stop at the first difference: one run reports all four, in this order,
    // before it gives up.
    EXPECT_EQ(invoice({QStringLiteral("A000001"), QStringLiteral("B000001")}),
        QStringList({"Todos los albaranes a facturar deben ser de la misma serie",
            "Todos los albaranes a facturar deben ser del mismo cliente",
            "Todos los albaranes a facturar deben tener el mismo tipo de IRPF",
            "Todos los albaranes a facturar deben tener el mismo Grupo Contable (Cabecera)", "", "Proceso Abortado!"}));
    EXPECT_EQ(dump(), before);

    // The withholding type and the accounting group match whatever the case.
    bool committed = false;
    EXPECT_EQ(invoice({QStringLiteral("A000001"), QStringLiteral("A000002")}, {}, &committed), QStringList());
    EXPECT_TRUE(committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumAlbaran FROM FacturasVentasAlba ORDER BY 2")),
        QStringList({"A000001|A000001", "A000001|A000002"}));
    // Both notes are in the one invoice: the net is 200, and 15 % of withholding gives 30. The
    // type was found although the first note spells it in lower case.
    EXPECT_EQ(rows(QStringLiteral("SELECT trim_scale(ImporteNeto), trim_scale(ImporteIRPF) FROM FacturasVentas")),
        QStringList({"200|30"}));
}

// Two checks on dates, tried one after the other on the same notes. The dump is compared once at
// the end, so it covers both refusals.
TEST_F(SalesInvoicingTest, VatSettlementDateAndLaterNoteAreRefused)
{
    FxNote note;
    note.lines = {line("100", "121")};
    writeNote(note);
    FxNote later = note;
    later.numero = QStringLiteral("A000002");
    later.fecha = QDate(2024, 2, 5);
    writeNote(later);
    const QStringList before = dump();

    test::writeCompany(*s_db, {});
    // The same day as the invoice, to test the limit: an invoice dated on the last settled day is
    // refused along with earlier ones.
    const QDate settlement(2024, 1, 31);
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(settlement));
    EXPECT_EQ(invoice({QStringLiteral("A000001")}),
        QStringList({QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible introducir, "
                                    "modificar o borrar facturas con fecha anterior al %1 porque este periodo ya ha "
                                    "sido declarado.")
                         .arg(DateToStr(settlement)),
            "", "Proceso Abortado!"}));
    // Moved back to 30 January, which lets an invoice of the 31st through. The refusal that
    // follows can then come from the notes' dates alone.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(settlement.addDays(-1)));
    // A000002 is dated 5 February, later than the invoice's 31 January. It stands beside a note
    // that could be invoiced, and the two are refused together.
    EXPECT_EQ(invoice({QStringLiteral("A000002"), QStringLiteral("A000001")}),
        QStringList(
            {"No es posible Facturar el Albaran: A000002 porqué su fecha es superior a la fecha de la Factura a "
             "generar",
                "", "Proceso Abortado!"}));
    // Emptied again so that the closed period does not outlast this test.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), QString());
    EXPECT_EQ(dump(), before);
}

// A note can carry the number its invoice should have. The test covers reusing a rolled-back
// invoice's number and filling a gap between numbers, with the refusals that keep numbers and
// dates in the same order.
TEST_F(SalesInvoicingTest, ProposedNumberOfTheFirstNote)
{
    // Writes an invoice already in the books. In this test state 0 stands for rolled back, while 1
    // and 2 are invoices still in force.
    const auto existing = [](const QString &numero, const QDate &fecha, int estado) {
        test::FxSalesInvoice fra;
        fra.numero = numero;
        fra.fecha = fecha;
        test::writeSalesInvoice(*s_db, fra);
        s_db->exec(QStringLiteral("UPDATE FacturasVentas SET Estado = %1 WHERE Numero = '%2'").arg(estado).arg(numero));
    };
    struct Case {
        const char *name;
        QString proposed;
        QStringList incidences;
        QString made; // the invoice's number and date when made
    };
    // The note is of 20 January and the invoice would be of the 31st. A000005, rolled back and
    // dated 20 February, is reused with that date; A000001, of 10 January, is too early for the
    // note. A000003 fits between A000002 of 10 January and A000004 of 15 February. A000009 would
    // follow A000006 of 20 February with an earlier date, so it is refused.
    const Case cases[] = {
        {"rolled back, dated on or after the note: reused with its date", "A000005", {}, "A000005|2024-02-20"},
        {"not rolled back", "A000006",
            {"A000006: No es posible utilizar este número de factura, porqué esta factura ya esiste y no esta "
             "retrocedida.",
                "", "Proceso Abortado!"},
            {}},
        {"rolled back, dated before the note", "A000001",
            {"A000001: No es posible utilizar este número de factura, porqué la fecha del Albaran es superior a la "
             "fecha de la Factura Retrocedida",
                "", "Proceso Abortado!"},
            {}},
        {"new, between numbers whose dates enclose the invoice's", "A000003", {}, "A000003|2024-01-31"},
        {"new, after the last number", "A000009",
            {"A000009: No es posible utilizar este número de factura y de fecha, porqué no se respeta el orden "
             "cronologico.",
                "", "Proceso Abortado!"},
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The counter stands at A000010, past all the numbers used here. Taking a number from it
        // would move it, which is how the last check tells a proposed number from a counted one.
        s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado,"
                                  " Incremento, Activo) VALUES (1, 10, 1, '2024-01-01', 'A000010', 1, 1)"));
        existing(QStringLiteral("A000001"), QDate(2024, 1, 10), 0);
        existing(QStringLiteral("A000002"), QDate(2024, 1, 10), 1);
        existing(QStringLiteral("A000004"), QDate(2024, 2, 15), 1);
        existing(QStringLiteral("A000005"), QDate(2024, 2, 20), 0);
        existing(QStringLiteral("A000006"), QDate(2024, 2, 20), 2);
        FxNote note;
        note.lines = {line("100", "121")};
        note.extraSql = QStringLiteral("NumFactura = '%1'").arg(c.proposed);
        writeNote(note);
        const QStringList before = dump();
        EXPECT_EQ(invoice({note.numero}), c.incidences);
        // An empty `made` marks a refused case: the tables must be as before, and there is no
        // invoice to look for.
        if (c.made.isEmpty()) {
            EXPECT_EQ(dump(), before);
            continue;
        }
        // The total is part of the condition because A000002 and A000004 are in state 1 too; 121
        // picks out the invoice of this run.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, to_char(Fecha, 'YYYY-MM-DD') FROM FacturasVentas"
                                      " WHERE Estado = 1 AND trim_scale(TotalFactura) = '121'")),
            QStringList({c.made}));
        // The counter was not used.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 10")), QStringList({"A000010"}));
    }
}

// One credit note run twice, first refused and then accepted. The first run must leave it
// untouched for the second one to find it still open.
TEST_F(SalesInvoicingTest, CreditInvoicesSeriesAndCounterCustomer)
{
    FxNote credit;
    credit.lines = {line("-100", "-121")};
    credit.formaPago = QStringLiteral("2PLAZOS");
    writeNote(credit);
    const QStringList before = dump();
    // Series 3 is the one the message calls C. The note is of series 1, so naming another series
    // for credit invoices is enough to refuse it. The setting belongs to this one process, and the
    // next call starts without it.
    EXPECT_EQ(invoice({credit.numero}, [](TpuFacturar &p) { p.Registro.SerieAbonos = 3; }),
        QStringList({"Cliente: 1. Las Facturas de Abono se deben realizar en la serie C", "", "Proceso Abortado!"}));
    EXPECT_EQ(dump(), before);

    // The counter customer's credit note is one bill on the invoice's date,
    // whatever its payment method.
    EXPECT_EQ(invoice({credit.numero}, [](TpuFacturar &p) { p.Registro.TPVClienteContado = 1; }), QStringList());
    // The note's method has two instalments, the first at 30 days. The bill is nonetheless a
    // single one, for the whole -121, due on the invoice's date and without a payment method.
    EXPECT_EQ(billRows(), QStringList({"A000001|1|Abono|2|-121|-121|2024-01-31||RCUR|0|"}));
}

// A method with a minimum amount hands a smaller invoice over to its replacement, which may have a
// minimum too. The chain must end even when the methods point at each other.
TEST_F(SalesInvoicingTest, MinimumAmountReplacementStopsAtTheFirstMethodMetTwice)
{
    struct Case {
        const char *method;
        const char *resolved;
    };
    // The invoice of 121 is under the minimum of 1000. MINA leads to MINB and MINB back to MINA,
    // where it stops. MINSELF names itself in lower case and is still recognised as the same
    // method. 30D has no minimum and stays as it is.
    for (const Case &c : {Case {"MINA", "MINA"}, Case {"MINSELF", "MINSELF"}, Case {"30D", "30D"}}) {
        SCOPED_TRACE(c.method);
        SetUp();
        FxNote note;
        note.lines = {line("100", "121")};
        note.formaPago = QLatin1String(c.method);
        writeNote(note);
        EXPECT_EQ(invoice({note.numero}), QStringList());
        EXPECT_EQ(rows(QStringLiteral("SELECT FormaPago FROM FacturasVentas")), QStringList({c.resolved}));
    }
    SetUp();
    // Breaks the circle: MINA gives way to MINB and MINB to 30D, whose minimum is 0, so the chain
    // ends there and the invoice takes 30D.
    s_db->exec(QStringLiteral("UPDATE FormasPago SET SiMinimoCambiarPor = '30D' WHERE Codigo = 'MINB'"));
    FxNote note;
    note.lines = {line("100", "121")};
    note.formaPago = QStringLiteral("MINA");
    writeNote(note);
    EXPECT_EQ(invoice({note.numero}), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT FormaPago FROM FacturasVentas")), QStringList({"30D"}));
}

// Follows the customer's SEPA mandate through several runs: the debit type each bill gets, the
// count of uses, the cancellation of a one-off mandate and the new expiry date.
TEST_F(SalesInvoicingTest, MandatesOfTheBills)
{
    // Replaces the customer's bank account with a mandate not yet used or cancelled. tipoPago is 0
    // for a recurrent mandate and 1 for a one-off; the delete first lets a test call it again.
    const auto account = [](int tipoPago) {
        s_db->exec(QStringLiteral("DELETE FROM ClientesCtaPago; INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo,"
                                  " NumeroCuenta, SEPA_ReferenciaMandato, SEPA_FechaFirmaMandato, SEPA_TipoPago,"
                                  " ContadorUsada, Cancelada) VALUES (1, 1, 'BANCO', 'ES7620770024003102575766',"
                                  " 'MANDATO1', '2023-01-01', %1, 0, 0)")
                       .arg(tipoPago));
    };
    const auto mandate = [] {
        return rows(QStringLiteral("SELECT ContadorUsada, Cancelada, to_char(SEPA_FechaCaducidadMandato, 'YYYY-MM-DD')"
                                   " FROM ClientesCtaPago"));
    };
    FxNote note;
    note.lines = {line("100", "121")};
    // Two instalments make two bills, and so two uses of the mandate in one invoice. Both parts of
    // the test depend on this.
    note.formaPago = QStringLiteral("2PLAZOS");
    note.extraSql = QStringLiteral("CtaPago = 'BANCO'");

    // Recurrent: the first bill ever is the first of the mandate.
    account(0);
    writeNote(note);
    EXPECT_EQ(invoice({note.numero}), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroVto, SEPA_TipoAdeudo, CCC, SEPA_ReferenciaMandato FROM Efectos"
                                  " ORDER BY NumeroVto")),
        QStringList({"1|FRST|ES7620770024003102575766|MANDATO1", "2|RCUR|ES7620770024003102575766|MANDATO1"}));
    // Used twice and not cancelled. The new expiry is 31 January 2027, three years from the
    // invoice's date and not from the signature of 1 January 2023.
    EXPECT_EQ(mandate(), QStringList({"2|0|2027-01-31"}));

    // One-off: cancelled by its first bill, so a second instalment fails.
    SetUp();
    account(1);
    writeNote(note);
    const QStringList before = dump();
    // The first instalment uses up the mandate inside the run, so the second finds it cancelled.
    // The error takes the whole run back, including the use and the cancellation, which is why the
    // same mandate still works for the next invoice.
    EXPECT_EQ(invoice({note.numero}),
        QStringList({"Albarán: A000001 No puede utilizar el Cód. Domiciliación:  BANCO porque esta Cancelado", "",
            "Proceso Abortado!"}));
    EXPECT_EQ(dump(), before);
    // With a single instalment there is one bill, and the one-off mandate is enough for it. The
    // note is written again under its number just to change the method.
    note.formaPago = QStringLiteral("30D");
    writeNote(note);
    EXPECT_EQ(invoice({note.numero}), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT SEPA_TipoAdeudo FROM Efectos")), QStringList({"OOFF"}));
    EXPECT_EQ(mandate(), QStringList({"1|1|2027-01-31"}));
    // This time the cancellation was committed by the invoice before, so a new note is refused for
    // a mandate used up by an earlier run and not by its own.
    FxNote second = note;
    second.numero = QStringLiteral("A000002");
    writeNote(second);
    EXPECT_EQ(invoice({second.numero}),
        QStringList({"Albarán: A000002 No puede utilizar el Cód. Domiciliación:  BANCO porque esta Cancelado", "",
            "Proceso Abortado!"}));
}

// Both ways of numbering: the desk is asked for the invoice's one bill
// under its final number (read on the run's own connection when the desk
// is called), a payment method or total the desk cannot take stops the run
// before the desk is called, and a desk that refuses rolls the invoice and
// both counters back.
TEST_F(SalesInvoicingTest, CashDeskCollection)
{
    // Stands in for the cash desk and writes down what it is asked to collect. It looks the bill
    // up over the run's connection because the invoice is not committed yet, and another
    // connection would not see the row.
    struct RecordingDesk final : TkvCaja {
        RecordingDesk(TfwConnection *connection, QStringList *calls)
            : m_connection(connection)
            , m_calls(calls)
        {
        }
        // Notes bill number, total with two decimals and the bill's document, for example
        // "7|121.00|A000001" for a bill 7. The document is the part that shows whether the final
        // number was in place by the time of the call.
        void CollectInvoice(TcxRegistroCaja &registro) override
        {
            const QString documento = m_connection->ADOConnection()
                                          .scalar(QStringLiteral("SELECT Documento FROM Efectos WHERE Numero = :N"),
                                              {{QStringLiteral("N"), registro.Efecto}})
                                          .toString();
            *m_calls << QString::number(registro.Efecto) + u'|' + registro.TotalCaja.toString(2) + u'|' + documento;
        }
        TfwConnection *m_connection;
        QStringList *m_calls;
    };
    // Not a std::function capturing locals by reference: the desk lives in
    // this test only.
    static QStringList calls;
    // Kept to put the real factory back at the end, since the replacement would otherwise stay in
    // force for the tests that follow.
    const TkvCajaFactory saved = TreasuryServices::Get(&TTreasuryServices::cashDesk);
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "numbered at the commit" : "numbered as made");
        calls.clear();
        TreasuryServices::Replace(
            &TTreasuryServices::cashDesk,
            [](TfwConnection *connection, const TfwContext &) {
                return std::make_unique<RecordingDesk>(connection, &calls);
            },
            "cashDesk");
        // Clears by hand what the first pass left. CAJA1 is deleted because each pass inserts it
        // further down, and the bank of counters goes too so that the numbers begin again at
        // A000001.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA;"
                                  " DELETE FROM FacturasVentasAlba; DELETE FROM Contadores;"
                                  " DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM FormasPago WHERE Codigo = 'CAJA1'"));
        FxNote note;
        note.lines = {line("100", "121")};
        note.formaPago = QStringLiteral("2PLAZOS");
        writeNote(note);
        const QStringList before = dump();
        // Builds the preparation of a run that goes through the desk. `total` is kept as a
        // pointer, which holds because the callers pass string literals.
        const auto throughDesk = [atCommit](const char *total) {
            return [total, atCommit](TpuFacturar &p) {
                p.RegistroCaja.PasarPorCaja = true;
                p.RegistroCaja.TotalCaja = Currency::parse(QLatin1String(total));
                p.NumbersAtCommit = atCommit;
            };
        };
        // Two instalments cannot be collected over the counter. The total agrees with the invoice
        // here, so the method is the one reason for the refusal.
        EXPECT_EQ(invoice({note.numero}, throughDesk("121")),
            QStringList(
                {"La Forma Pago: 2PLAZOS tiene parametros no compatibles para pasar por Caja. Verifique que los "
                 "parametros sean los correctos: Solo 1 plazo, sin aplazamiento, ...",
                    "", "Proceso Abortado!"}));
        EXPECT_EQ(dump(), before);

        // Now a method with one instalment and no days. The UPDATE has no condition because this
        // is the one note in the table.
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET FormaPago = 'CAJA1'; INSERT INTO FormasPago (Empresa,"
                                  " Codigo, NumeroPlazos, TipoEfecto) VALUES (1, 'CAJA1', 1, 'METALICO')"));
        // The method is right and the total is one short of the invoice's 121. The empty list of
        // calls checked next covers both refusals.
        EXPECT_EQ(invoice({note.numero}, throughDesk("120")),
            QStringList({"El total de la factura no quadra con el total de la Caja. Debera facturarla sin pasar por "
                         "Caja y una vez facturada pasarla por Caja. ",
                "", "Proceso Abortado!"}));
        EXPECT_TRUE(calls.isEmpty());

        EXPECT_EQ(invoice({note.numero}, throughDesk("121")), QStringList());
        const QStringList bill = rows(QStringLiteral("SELECT Numero FROM Efectos"));
        // Stops here if there is not exactly one bill, since the next line reads the first.
        ASSERT_EQ(bill.size(), 1);
        // The same expectation holds for both ways of numbering: even when numbers are given at
        // the commit, the desk already sees A000001 and not a provisional number.
        EXPECT_EQ(calls, QStringList({bill[0] + QStringLiteral("|121.00|A000001")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasVentas")), QStringList({"A000001"}));

        // A desk that refuses rolls the invoice back, and its number with it.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA;"
                                  " DELETE FROM FacturasVentasAlba; DELETE FROM Contadores;"
                                  " UPDATE AlbaranesVentasCab SET Estado = 0, NumFactura = NULL"));
        EXPECT_EQ(invoice({note.numero}, throughDesk("121")), QStringList());
        // Contadores is left out of this delete on purpose. The run before moved the counter to
        // A000001, so there is now a known value for the refused run to give back; with no counter
        // row a rollback would be harder to see.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA;"
                                  " DELETE FROM FacturasVentasAlba;"
                                  " UPDATE AlbaranesVentasCab SET Estado = 0, NumFactura = NULL"));
        TreasuryServices::Replace(
            &TTreasuryServices::cashDesk,
            [](TfwConnection *, const TfwContext &) -> std::unique_ptr<TkvCaja> {
                // A desk that fails after the invoice has been built. Its exception has to reach
                // the run, which must then undo all it has written.
                struct RefusingDesk final : TkvCaja {
                    void CollectInvoice(TcxRegistroCaja &) override { throw EfwException(CashTotalMismatchText()); }
                };
                return std::make_unique<RefusingDesk>();
            },
            "cashDesk");
        const QStringList ready = dump();
        // The message stands after the blank, without the closing line about the aborted process:
        // the run was stopped by an exception and not by its own checks.
        EXPECT_EQ(invoice({note.numero}, throughDesk("121")), QStringList({"", CashTotalMismatchText()}));
        EXPECT_EQ(dump(), ready);
        EXPECT_EQ(
            rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 10")), QStringList({"A000001"}));
    }
    TreasuryServices::Replace(&TTreasuryServices::cashDesk, saved, "cashDesk");
}

// Six sessions invoice their own notes at once, three invoices each in one
// run; two of them also take one shared note. The numbers of each series stay
// unbroken, the shared note lands in one invoice and its loser rolls back.
TEST_F(SalesInvoicingTest, SessionsInvoicingAtOnceShareNoNoteNorNumber)
{
    constexpr int kSessions = 6;
    constexpr int kInvoices = 3;
    // The counters of both series exist beforehand, so the sessions compete for the same rows from
    // their first number and none has to create them.
    s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, Incremento, Activo) VALUES"
                              " (1, 10, 1, '2024-01-01', 1, 1), (1, 10, 2, '2024-01-01', 1, 1)"));
    const auto noteOf = [](int session, int item) { return QStringLiteral("S%1-%2").arg(session).arg(item); };
    for (int s = 0; s < kSessions; ++s)
        for (int i = 0; i < kInvoices; ++i) {
            FxNote note;
            note.numero = noteOf(s, i);
            // Even sessions use series 1 and odd ones series 2, three sessions for each. Sessions
            // 0 and 2, which want the shared note, are both of series 1, the note's own.
            note.serie = s % 2 + 1;
            note.lines = {line("100", "121")};
            writeNote(note);
        }
    FxNote shared;
    shared.numero = QStringLiteral("SHARED");
    shared.lines = {line("10", "12.1")};
    writeNote(shared);

    // Sized before the threads start, so each session writes to its own element and nothing is
    // moved in memory. The flags are int because the elements of a vector of bool share bytes, and
    // writing them from several threads would be a data race.
    std::vector<QStringList> incidences(kSessions);
    std::vector<int> committed(kSessions, -1);
    // Holds all the sessions until the last one is ready, so that their runs really overlap.
    std::latch start(kSessions);
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        // The references stay valid because the threads are joined before the test leaves this
        // scope. The session number is copied, as the loop changes it.
        sessions.emplace_back([s, &noteOf, &incidences, &committed, &start] {
            // An exception that leaves a thread's function ends the whole program, so it is turned
            // into an incidence and shows up as a failed expectation instead.
            try {
                TpuFacturar process(TfwContext {.Company = CurrentCompany, .User = CurrentUserId});
                process.ShowIncidencesAtEnd = false;
                process.FechaFactura = QDate(2024, 1, 31);
                int item = 0;
                // Asked for the next invoice until it sets done. `item` counts the invoices handed
                // over, and each call replaces the list of notes of the process.
                process.OnNextItem = [s, &item, &noteOf](TfwProcessUnit *sender, bool &done) {
                    done = item == kInvoices;
                    if (done)
                        return;
                    QStringList notes {noteOf(s, item)};
                    // The shared note goes into the last of the three invoices. The session that
                    // loses it has then already made two, and the test can check that they are
                    // rolled back as well.
                    if (item == kInvoices - 1 && (s == 0 || s == 2))
                        notes << QStringLiteral("SHARED");
                    static_cast<TpuFacturar *>(sender)->Albaranes = notes;
                    ++item;
                };
                start.arrive_and_wait();
                committed[s] = process.Execute(false) ? 1 : 0;
                for (int i = 0; i < process.Incidences()->Count(); ++i)
                    incidences[s] << process.Incidences()->Items(i)->Text;
            } catch (const std::exception &e) {
                incidences[s] << QString::fromUtf8(e.what());
            }
        });
    }
    // The results are read after this point without any lock, which is allowed because join waits
    // for the threads' writes.
    for (std::thread &t : sessions)
        t.join();

    int losers = 0;
    for (int s = 0; s < kSessions; ++s) {
        SCOPED_TRACE(s);
        if (committed[s] == 1) {
            EXPECT_EQ(incidences[s], QStringList());
            continue;
        }
        ++losers;
        EXPECT_TRUE(s == 0 || s == 2);
        // An assertion, because the next lines read the elements by position.
        ASSERT_EQ(incidences[s].size(), 3) << incidences[s].join(u'\n').toStdString();
        EXPECT_TRUE(incidences[s][0].startsWith(QStringLiteral("Albarán: SHARED "))) << incidences[s][0].toStdString();
        EXPECT_EQ(incidences[s].mid(1), QStringList({"", "Proceso Abortado!"}));
        // None of the loser's own three notes may be left as invoiced: the run is one unit, and
        // the two invoices finished before the clash go back with the last.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab WHERE left(Numero, 3) = 'S%1-'"
                                      " AND Estado = 2")
                           .arg(s)),
            QStringList({"0"}));
    }
    EXPECT_EQ(losers, 1);
    // The unbroken list of numbers of a series: the letter follows from the series, 1 for A and 2
    // for B, and the number is padded to six digits, so numbers(1, 6) runs from A000001 to
    // A000006.
    const auto numbers = [](int serie, int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("%1%2").arg(QChar(u'A' + serie - 1)).arg(i, 6, 10, QChar(u'0'));
        return out;
    };
    // Series 1 has three sessions, but one loses the shared note, so two times three invoices
    // remain. They must be A000001 to A000006 without a gap, although the loser took part in the
    // numbering too. Series 2 keeps all nine.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasVentas WHERE Serie = 1 ORDER BY Numero")),
        numbers(1, 2 * kInvoices));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasVentas WHERE Serie = 2 ORDER BY Numero")),
        numbers(2, 3 * kInvoices));
    // The link row and the number on the note must name the same invoice. The count that follows
    // has no such condition, so it would also find a second link to another invoice.
    const QStringList sharedLinks
        = rows(QStringLiteral("SELECT a.Numero FROM FacturasVentasAlba a JOIN AlbaranesVentasCab c"
                              " ON c.Empresa = a.Empresa AND c.Numero = a.NumAlbaran AND c.NumFactura = a.Numero"
                              " WHERE a.NumAlbaran = 'SHARED'"));
    EXPECT_EQ(sharedLinks.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FacturasVentasAlba WHERE NumAlbaran = 'SHARED'")),
        QStringList({"1"}));
}

// Notes to declare to Intrastat: the header's codes, then each line's; a
// line with a product and no commodity code is only a warning.
TEST_F(SalesInvoicingTest, IntrastatChecksOfTheNotes)
{
    struct Case {
        const char *name;
        QString headerSql;
        QString lineSql;
        QStringList incidences;
        bool committed;
    };
    // A complete set of header codes, for the cases that are about the lines. With the header in
    // order, what is reported comes from the line.
    const QString codes = QStringLiteral(
        "IntrastatDeclarar = 1, IncotermsCodigo = 'EXW', IntrastatNaturaleza = '11', IntrastatModoTransporte = '3'");
    const QString prefix = QStringLiteral("Nº de Línea: 10000 - Producto: Linea 10000. ");
    // The line without a commodity code has no country of origin either, yet it brings one warning
    // and the invoice is made. Once the code is filled in, the same gap in the country is an error
    // and stops the run. The last case shows that none of this is asked when the note is not to be
    // declared.
    const Case cases[] = {
        {"header without codes", QStringLiteral("IntrastatDeclarar = 1"), {},
            {"Incoterms (Intrastat): No puede quedarse sin rellenar.", "", "Proceso Abortado!"}, false},
        {"line with product and no commodity code", codes, {},
            {prefix + QStringLiteral("No se ha rellenado el campo Intrastat Código NC")}, true},
        {"line without country of origin", codes, QStringLiteral("IntrastatCodigoNC = '84713000'"),
            {prefix + QStringLiteral("Intrastat - País Origen: No puede quedarse sin rellenar."), "",
                "Proceso Abortado!"},
            false},
        {"complete line", codes,
            QStringLiteral("IntrastatCodigoNC = '84713000', IntrastatPaisOrigen = 'ES', IntrastatRegimenEstadistico"
                           " = 1, IntrastatMasaNeta = 2, IntrastatImporteFacturado = 100"),
            {}, true},
        {"not to declare", QStringLiteral("IntrastatDeclarar = 0"), {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FxNote note;
        note.lines = {line("100", "121")};
        note.extraSql = c.headerSql;
        note.lineSql = c.lineSql;
        writeNote(note);
        const QStringList before = dump();
        bool committed = false;
        EXPECT_EQ(invoice({note.numero}, {}, &committed), c.incidences);
        EXPECT_EQ(committed, c.committed);
        // The cases with a warning do commit, so the tables are compared for the refused ones
        // alone.
        if (!c.committed) {
            EXPECT_EQ(dump(), before);
        }
    }
}

// The counterpart of the test on mandate use, for the mandate's dates: a gap that is tolerated
// with a warning and an expiry that is not.
TEST_F(SalesInvoicingTest, MandateWithoutSignatureDateOrExpired)
{
    // Both dates are pasted as SQL, so a caller passes NULL bare and a date with its own quotes.
    const auto account = [](const char *firma, const char *caducidad) {
        s_db->exec(QStringLiteral("DELETE FROM ClientesCtaPago; INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo,"
                                  " NumeroCuenta, SEPA_ReferenciaMandato, SEPA_FechaFirmaMandato,"
                                  " SEPA_FechaCaducidadMandato, SEPA_TipoPago, ContadorUsada, Cancelada)"
                                  " VALUES (1, 1, 'BANCO', 'ES7620770024003102575766', 'MANDATO1', %1, %2, 0, 0, 0)")
                       .arg(QLatin1String(firma), QLatin1String(caducidad)));
    };
    FxNote note;
    note.lines = {line("100", "121")};
    note.extraSql = QStringLiteral("CtaPago = 'BANCO'");
    writeNote(note);

    // Only a warning; without a signature date the expiry is not moved.
    account("NULL", "NULL");
    bool committed = false;
    EXPECT_EQ(invoice({note.numero}, {}, &committed),
        QStringList(
            {"Albarán: A000001 En el Cód. Domiciliación:  BANCO no hay la fecha de la firma del mandato SEPA"}));
    EXPECT_TRUE(committed);
    // The use is counted even so, but the expiry stays empty, where a signed mandate gets a date
    // three years ahead.
    EXPECT_EQ(rows(QStringLiteral("SELECT ContadorUsada, COALESCE(to_char(SEPA_FechaCaducidadMandato, 'YYYY'), '')"
                                  " FROM ClientesCtaPago")),
        QStringList({"1|"}));

    // A mandate that expires on the invoice's date is refused.
    SetUp();
    writeNote(note);
    // The expiry is the invoice's own date, to test the limit: the mandate must last beyond that
    // day.
    account("'2023-01-01'", "'2024-01-31'");
    const QStringList before = dump();
    EXPECT_EQ(invoice({note.numero}),
        QStringList({"Albarán: A000001 El Cód. Domiciliación:  BANCO esta caducado", "", "Proceso Abortado!"}));
    EXPECT_EQ(dump(), before);
}

// What the callers read after each invoice, the customer data of the header
// and its texts.
TEST_F(SalesInvoicingTest, ResultsNameAndTextsOfTheInvoice)
{
    struct Case {
        const char *name;
        QString customerSql; // columns of customer 1
        QString noteSql; // columns of the note
        // Handed to SerieFmtDoc[1] and SerieFmtDoc[2] below, the formats of series A and B. An
        // empty text means that the series has none.
        std::array<const char *, 4> formats; // SerieFmtDoc of series 1 and 2, as the company gives them
        int serie;
        QString expected; // Numero|TipoEFactura|EMail|Idioma|Formato|Nombre|Serie
    };
    // The document format is looked for in this order: the customer's own, that of the series,
    // that of series A, and finally Estandard. Blanks round the customer's texts are cut, and a
    // second e-mail made of blanks gives way to the first. The delivery name is kept when the
    // goods go to the invoiced customer; with VenCliente at 2 the invoice shows Cliente de
    // Pruebas.
    const Case cases[] = {
        {"customer's own format and address of the delivery",
            QStringLiteral("eFacturaTipo = 0, EMail1 = ' uno@x.es ', EMail2 = '  ', Idioma = ' CAT ', "
                           "FormatoDocumentos = ' FMT1 '"),
            QStringLiteral("VenNombre = 'Tienda Centro'"), {"FA", "", "", ""}, 1,
            "A000001||uno@x.es|CAT|FMT1|Tienda Centro|1"},
        {"PDF, second e-mail, format of the series",
            QStringLiteral("eFacturaTipo = 1, EMail1 = 'uno@x.es',"
                           " EMail2 = ' dos@x.es '"),
            QStringLiteral("VenCliente = 2, VenNombre = 'Tienda Centro'"), {"FA", "FB", "", ""}, 2,
            "B000001|PDF|dos@x.es||FB|Cliente de Pruebas|2"},
        {"Facturae, series without format takes series A's", QStringLiteral("eFacturaTipo = 2"), {}, {"FA", "", "", ""},
            2, "B000001|Factura-e 3.2|||FA|Cliente de Pruebas|2"},
        {"no format at all", {}, {}, {"", "", "", ""}, 1, "A000001||||Estandard|Cliente de Pruebas|1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.customerSql.isEmpty())
            s_db->exec(QStringLiteral("UPDATE Clientes SET %1 WHERE Codigo = 1").arg(c.customerSql));
        FxNote note;
        note.serie = c.serie;
        // Four lines because the descriptions are what matters here: one with a line break, one
        // equal to it once the break is a blank, one too short, and one with blanks round it. They
        // leave "Tornillo largo; Tuerca" in the invoice.
        note.lines = {line("100", "121"), line("10", "12.1"), line("10", "12.1"), line("5", "6.05")};
        writeNote(note);
        if (!c.noteSql.isEmpty())
            s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET %1").arg(c.noteSql));
        // Line breaks become blanks, a repeated or short text is left out.
        s_db->exec(QStringLiteral(
            "UPDATE AlbaranesVentasLin SET Descripcion = CASE Linea WHEN 10000 THEN 'Tornillo' || chr(10) || 'largo'"
            " WHEN 20000 THEN 'Tornillo largo' WHEN 30000 THEN 'abc' ELSE ' Tuerca ' END"));
        // Built here and not through invoice(), which keeps the process to itself: the test reads
        // the results from the process's own fields after the run.
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.Albaranes = {note.numero};
        process.FechaFactura = QDate(2024, 1, 31);
        process.Observaciones = QStringLiteral("Según pedido");
        process.Registro.SerieFmtDoc[1] = QLatin1String(c.formats[0]);
        process.Registro.SerieFmtDoc[2] = QLatin1String(c.formats[1]);
        // The fields compared next are the results of a finished invoice, so there is no point in
        // going on without one.
        ASSERT_TRUE(process.Execute(true));
        EXPECT_EQ(QStringList({process.NumFactura, process.TipoEFactura, process.EMail, process.Idioma, process.Formato,
                                  process.Nombre, QString::number(process.Serie)})
                      .join(u'|'),
            c.expected);
        EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, Observaciones, DescripcionOperacion FROM FacturasVentas")),
            QStringList({process.Nombre + QStringLiteral("|Según pedido|Tornillo largo; Tuerca")}));
    }
}

TEST_F(SalesInvoicingTest, ProjectOfTheNotes)
{
    // Emptied here because SetUp leaves this table alone. The last certification is 4, so the next
    // invoice should be number 5. The fiscal code is made of blanks to show that such a code does
    // not replace the customer's.
    s_db->exec(QStringLiteral(
        "DELETE FROM Proyectos; INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente,"
        " MetodoFacturacion, UltimaCertificacion, TextoFactura, eFacturaCAComprador, eFacturaCAFiscal,"
        " eFacturaCAReceptor) VALUES (1, 'OBRA', 'Obra', 1, 1, 4, 'Certificación de obra', 'COMP1', '  ', 'REC1')"));
    // The customer's codes to fall back on. The result mixes both sources: COMP1 and REC1 from the
    // project, CLI2 from the customer.
    s_db->exec(QStringLiteral("UPDATE Clientes SET eFacturaCAComprador = 'CLI1', eFacturaCAFiscal = 'CLI2'"));
    FxNote note;
    note.lines = {line("100", "121")};
    note.extraSql = QStringLiteral("Proyecto = 'OBRA', ProyectoIncluirEnCertificacion = 1");
    writeNote(note);
    bool committed = false;
    EXPECT_EQ(invoice({note.numero}, {}, &committed), QStringList());
    EXPECT_TRUE(committed);
    // The project's codes replace the customer's unless blank; its
    // certification number goes up and is the invoice's.
    EXPECT_EQ(rows(QStringLiteral("SELECT Proyecto, MetodoFacturacion, CertificacionNum, CertificacionTexto,"
                                  " eFacturaCAComprador, eFacturaCAFiscal, eFacturaCAReceptor FROM FacturasVentas")),
        QStringList({"OBRA|1|5|Certificación de obra|COMP1|CLI2|REC1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimaCertificacion FROM Proyectos")), QStringList({"5"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Proyecto FROM Efectos")), QStringList({"OBRA"}));

    // With the company's option off the project is not looked at.
    SetUp();
    writeNote(note);
    // The note still names the project. The invoice must carry neither the project nor a
    // certification number, and the project's own number stays at the 5 of the first part, which
    // SetUp did not touch.
    EXPECT_EQ(invoice({note.numero}, [](TpuFacturar &p) { p.Registro.FacturacionAgrupaAlbaranesPorProyecto = false; }),
        QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(Proyecto, ''), CertificacionNum FROM FacturasVentas")),
        QStringList({"|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimaCertificacion FROM Proyectos")), QStringList({"5"}));

    // A rolled-back invoice reused with another project is refused.
    SetUp();
    // Dated 25 January, after the note of the 20th, and set to state 0, so it passes the checks on
    // reusing a number. The project is then the one thing that stands in the way.
    test::FxSalesInvoice kept;
    kept.numero = QStringLiteral("A000005");
    kept.fecha = QDate(2024, 1, 25);
    test::writeSalesInvoice(*s_db, kept);
    s_db->exec(QStringLiteral("UPDATE FacturasVentas SET Estado = 0, Proyecto = 'OTRA'"));
    note.extraSql += QStringLiteral(", NumFactura = 'A000005'");
    writeNote(note);
    const QStringList before = dump();
    EXPECT_EQ(invoice({note.numero}),
        QStringList({"Proyecto: OBRANo puede haber albaranes con diferentes proyectos en una misma Factura. Puede "
                     "desaactivar esta opción en los Parametros de la Empresa",
            "", "Proceso Abortado!"}));
    EXPECT_EQ(dump(), before);
}

// Only the first note's acceptance is looked at.
TEST_F(SalesInvoicingTest, OnlyTheFirstNoteMustBeAccepted)
{
    FxNote first;
    first.lines = {line("100", "121")};
    writeNote(first);
    FxNote second = first;
    second.numero = QStringLiteral("A000002");
    writeNote(second);
    // Done after writeNote, which marks the notes it writes as accepted, and limited to the second
    // note. The order in the list matters too: the same note in first place would be refused.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 0 WHERE Numero = 'A000002'"));
    bool committed = false;
    EXPECT_EQ(invoice({first.numero, second.numero}, {}, &committed), QStringList());
    EXPECT_TRUE(committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT NumAlbaran FROM FacturasVentasAlba ORDER BY 1")),
        QStringList({"A000001", "A000002"}));
}

// A run numbered at its commit: while it runs its invoices carry provisional
// numbers, a credit invoice deducted by a later invoice of the same run
// included; committed, every row names the final numbers, given in the order
// the invoices were made; rolled back, it leaves nothing, the counter as it
// was.
TEST_F(SalesInvoicingTest, RunNumberedAtItsCommit)
{
    // Makes one invoice per note in a single run. `made` collects the numbers as the run gives
    // them out, still provisional, and they are translated when it has ended; `last` is the number
    // the process holds after its commit.
    const auto run = [](const QStringList &notes, QStringList *made, QString *last) {
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.FechaFactura = QDate(2024, 1, 31);
        process.NumbersAtCommit = true;
        qsizetype next = 0;
        // The captures by reference hold because the process lives no longer than this call. The
        // position moves on as each note is handed over, so the list is used once and in order.
        process.OnNextItem = [&](TfwProcessUnit *, bool &done) {
            done = next == notes.size();
            if (!done)
                process.Albaranes = {notes.at(next++)};
        };
        process.OnItemProcessed = [&](TfwProcessUnit *) { *made << process.NumFactura; };
        const bool committed = process.Execute(false);
        *last = process.NumFactura;
        // Can only be done after Execute, because the final numbers do not exist before the
        // commit. The list is changed in place and keeps the order in which the invoices were
        // made.
        for (QString &numero : *made)
            numero = process.FinalNumber(numero);
        return committed;
    };
    const auto note = [](const char *numero, const char *method, const QString &importe, const QString &conIVA) {
        FxNote n;
        n.numero = QString::fromLatin1(numero);
        n.formaPago = QString::fromLatin1(method);
        n.lines = {line(importe, conIVA)};
        writeNote(n);
    };
    // The order is what the test is about. N1 is a credit note and leaves an open credit bill; N2,
    // whose method deducts such bills, finds it within the same run, before N1 has its final
    // number; N3 has no part in it.
    note("N1", "30D", "-20", "-24.2");
    note("N2", "DESC", "100", "121");
    note("N3", "30D", "10", "12.1");

    QStringList made;
    QString last;
    ASSERT_TRUE(run({"N1", "N2", "N3"}, &made, &last));
    EXPECT_EQ(made, QStringList({"A000001", "A000002", "A000003"}));
    EXPECT_EQ(last, QStringLiteral("A000003"));
    // N2 keeps its total of 121 and names A000001 as the credited invoice, for -24.2. That
    // reference was written while both invoices still had provisional numbers.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, trim_scale(TotalFactura), COALESCE(FacturaAbonada, ''),"
                                  " trim_scale(ImporteAbonado) FROM FacturasVentas ORDER BY Numero")),
        QStringList({"A000001|-24.2||0", "A000002|121|A000001|-24.2", "A000003|12.1||0"}));
    // The number also stands inside the comment "Abonado en Factura: A000002", so the final
    // numbering has to reach numbers within a text as well as whole columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento, Factura, TipoEfecto, Cancelado, COALESCE(CanceladoEnFactura, ''),"
                                  " COALESCE(Comentario, '') FROM Efectos ORDER BY Documento, NumeroVto")),
        QStringList({"A000001|A000001|Abono|1|A000002|Abonado en Factura: A000002", "A000002|A000002|RECIBO|0||",
            "A000003|A000003|RECIBO|0||"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT c.Numero, c.NumFactura, a.Numero FROM AlbaranesVentasCab c"
                                  " JOIN FacturasVentasAlba a ON a.NumAlbaran = c.Numero ORDER BY 1")),
        QStringList({"N1|A000001|A000001", "N2|A000002|A000002", "N3|A000003|A000003"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM FacturasVentasIVA ORDER BY 1")),
        QStringList({"A000001", "A000002", "A000003"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 10 AND Serie = 1")),
        QStringList({"A000003"}));
    // Looks for '~', the mark of a provisional number, in every row of the dump. It catches a
    // column that the queries above do not name.
    for (const QString &row : dump())
        EXPECT_FALSE(row.contains(u'~')) << row.toStdString();
    // The run's changes of the notes' customer summary wait for its commit.
    EXPECT_EQ(customerSummaryDifferences(), QStringList());
    // Customer 1, state 2: -20, 100 and 10 add up to 90 over three lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente || ' ' || Estado || ' ' || trim_scale(Importe) || ' ' || NumMovi"
                                  " FROM VistaAlbaranesVentasClientes ORDER BY 1")),
        QStringList({"1 2 90 3"}));

    // An error in the last invoice: the run leaves nothing and takes no number.
    note("N4", "30D", "10", "12.1");
    // Without a payment method, so its invoice fails after that of N4 has been built.
    note("N5", "", "10", "12.1");
    const QStringList before = dump();
    // The summary is not part of dump(), so it is kept apart to show that the failed run left it
    // unchanged.
    const QStringList summaryBefore
        = rows(QStringLiteral("SELECT v::text FROM VistaAlbaranesVentasClientes v ORDER BY 1"));
    // The run adds to the list and does not empty it.
    made.clear();
    EXPECT_FALSE(run({"N4", "N5"}, &made, &last));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT v::text FROM VistaAlbaranesVentasClientes v ORDER BY 1")), summaryBefore);
    EXPECT_EQ(customerSummaryDifferences(), QStringList());

    // The next run of the same session defers again and commits.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET FormaPago = '30D' WHERE Numero = 'N5'"));
    EXPECT_TRUE(run({"N4", "N5"}, &made, &last));
    EXPECT_EQ(customerSummaryDifferences(), QStringList());
    // The notes N4 and N5 bring 10 each: 90 becomes 110 and three lines become five. An amount
    // left over from the failed run would show here as a higher figure.
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente || ' ' || Estado || ' ' || trim_scale(Importe) || ' ' || NumMovi"
                                  " FROM VistaAlbaranesVentasClientes ORDER BY 1")),
        QStringList({"1 2 110 5"}));
}

// Posting at once, inside the invoicing's transaction.
class SalesInvoicingPostingTest : public test::LedgerTest<SalesInvoicingPostingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_invoicing_posting")); }
    // Sets up what an entry needs besides the invoice: the output VAT account of the type, the
    // sales account for the groups NAC and MERC, the chart and an open year. A note of another
    // group has no sales account, which is how the tests get a posting refused.
    void SetUp() override
    {
        test::LedgerTest<SalesInvoicingPostingTest>::SetUp();
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA;"
            " DELETE FROM LDGFacturasCab; DELETE FROM LDGCuentas; DELETE FROM LDGEjercicios; DELETE FROM Efectos;"
            " DELETE FROM TiposIVA; DELETE FROM GruposContablesCtas; DELETE FROM FormasPago; DELETE FROM Contadores;"
            " DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba; DELETE FROM FacturasVentas;"
            " DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido) VALUES (1, 'GENERAL', 21, 5.2,"
            " '47700001');"
            " INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, CtaVentas)"
            " VALUES (1, 'NAC', 'MERC', '70000001');"
            " INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, TipoEfecto) VALUES"
            " (1, '30D', 1, 30, 'RECIBO')"));
        test::writeCompany(*s_db, {});
        // Comes after the company is written, so that the settings in memory are those of this
        // test. TearDown clears them again.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // The accounts the entry uses, with their upper levels.
        s_db->exec(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT 1, left(c, n), c"
                                  " FROM unnest(ARRAY['43000001', '47700001', '70000001']) c,"
                                  " unnest(ARRAY[1, 2, 3, 4, 8]) n ON CONFLICT DO NOTHING"));
        // The year of the invoices of 31 January 2024. With the counter at 0 the first entry of
        // the year is number 1.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::FxMasterCustomer customer;
        customer.account = QStringLiteral("43000001");
        customer.nif = QStringLiteral("12345678Z");
        test::writeCustomer(*s_db, customer);
    }
    void TearDown() override
    {
        // Holds a value only if the test replaced the service, so the other tests leave it alone.
        if (m_savedVat)
            TreasuryServices::Replace(&TTreasuryServices::cashBasisVat, *m_savedVat, "cashBasisVat");
        ClearCompanySettings();
        test::LedgerTest<SalesInvoicingPostingTest>::TearDown();
    }
    // This year's ledger and a desk C1 that posts, with its cash method and
    // account and the CAJA payment method of counter sales.
    void prepareTillDesk()
    {
        // Sales at the desk are dated today, so they need the current year open. The counter
        // starts at 3, and the first entry expected is therefore number 4.
        test::writeFiscalYear(*s_db, {.year = QDate::currentDate().year(), .entryCounter = 3});
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("AutoContabilizarFacturasVentas=1")}});
        // Repeated because the line above has just written the company again, now with automatic
        // posting.
        ReloadCompanySettings(m_conn.get());
        s_db->exec(QStringLiteral("DELETE FROM Cajas; DELETE FROM CajasFormasPago"));
        test::writeCashDesk(*s_db, {});
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), 0);
        // The invoices are not under the cash-basis scheme: the desk's entry
        // has no VAT lines of its own.
        struct NoCashBasisVat final : TCashBasisVatRegistrar {
            Currency Register(TdcEfectos &) override { return {}; }
            Currency RegisterUnpaid(TdcEfectos &) override { return {}; }
            void Unregister(TdcEfectos &) override { }
        };
        const TCashBasisVatRegistrarMaker saved = TreasuryServices::Replace(
            &TTreasuryServices::cashBasisVat,
            [](TfwConnection &, const TfwContext &) { return std::make_unique<NoCashBasisVat>(); }, "cashBasisVat");
        if (!m_savedVat)
            m_savedVat = saved;
        // This CAJA has one instalment at 0 days, so the sale makes the single bill a desk can
        // collect. The desk's account 57000001 is added with its upper levels, as its entry is
        // posted there.
        s_db->exec(QStringLiteral("DELETE FROM CajasMovimientos; DELETE FROM CajasMovimientosDocumentos;"
                                  " DELETE FROM CajasMovimientosFormasPago;"
                                  " INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos,"
                                  " TipoEfecto) VALUES (1, 'CAJA', 1, 0, 0, 'METALICO');"
                                  " INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT 1, left('57000001', n),"
                                  " 'Caja' FROM unnest(ARRAY[1, 2, 3, 4, 8]) n ON CONFLICT DO NOTHING"));
    }
    // A counter sale of note `note` (12.10) through desk C1, `paid` in
    // cash: the invoice's number, or "-", then the run's incidences.
    // `atCommit`: its numbers taken as it commits, as a till's are.
    static QStringList sellAtDesk(const QString &note, const char *paid, bool atCommit = true)
    {
        // writeNote gives the note 30D; a counter sale needs the method without days.
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET FormaPago = 'CAJA' WHERE Numero = '%1'").arg(note));
        TcxRegistroCaja registro;
        registro.PasarPorCaja = true;
        registro.Caja = QStringLiteral("C1");
        registro.CuentaCaja = QStringLiteral("57000001");
        registro.Contabilizar = true;
        // The total is fixed at the note's 12.10, and the amount paid is given apart. A caller
        // passing "10" therefore gets past the comparison of invoice and desk totals and is
        // refused by the desk itself.
        registro.TotalCaja = Currency::parse(QStringLiteral("12.1"));
        registro.FormasPago << TcxFormaPago {
            .FormaPago = QStringLiteral("EFECTIVO"), .Importe = Currency::parse(QLatin1String(paid)), .Tipo = 0};
        const sales::TSalesNoteInvoicingRun run = kvFacturarVentas::NoteInvoicingRun(SessionContext(),
            {.NumAlbaran = note, .Fecha = QDate::currentDate(), .Registro = registro, .Contabilizar = true});
        // The run hands out its process as a more general type, and the cast reaches the setting
        // of the invoicing one. It has to be made before Execute.
        static_cast<TpuFacturar &>(*run.Process).NumbersAtCommit = atCommit;
        run.Process->ShowIncidencesAtEnd = false;
        // The number is read after Execute has finished, when it is final. A failed sale gives "-"
        // in its place, so the incidences start at the second element in both cases.
        QStringList out {run.Process->Execute(true) ? run.NumFactura() : QStringLiteral("-")};
        for (int i = 0; i < run.Process->Incidences()->Count(); ++i)
            out << run.Process->Incidences()->Items(i)->Text;
        return out;
    }
    std::optional<TCashBasisVatRegistrarMaker> m_savedVat;
    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }
    // The group decides whether the invoice can be posted: NAC with the lines' MERC has a sales
    // account, EXP has none. The line is the builder's own, 12.10 with VAT.
    static void writeNote(const QString &grupo, const QString &numero = QStringLiteral("A000001"))
    {
        test::FxSalesHeader h;
        h.numero = numero;
        test::writeSalesDocument(*s_db, h, {test::FxSalesLine {}});
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 1, FormaPago = '30D', Moneda = 'EUR',"
                                  " VenNombre = 'Cliente de Pruebas', NIF = '12345678Z', TipoNIF = 1,"
                                  " GrupoContable = '%1' WHERE Numero = '%2';"
                                  " UPDATE AlbaranesVentasLin SET GrupoContable = 'MERC', CantAFacturar = 1"
                                  " WHERE Numero = '%2'")
                       .arg(grupo, numero));
    }
    // The company's option is on in both cases and the argument is the request of the run. A call
    // with false thus shows that the option alone does not post.
    static QStringList run(bool contabilizar)
    {
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.Albaranes = {QStringLiteral("A000001")};
        process.FechaFactura = QDate(2024, 1, 31);
        process.Registro.AutoContabilizarFacturasVentas = true;
        process.Contabilizar = contabilizar;
        // The result is left aside: the tests look at the incidences and at the rows instead.
        process.Execute(true);
        QStringList texts;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            texts << process.Incidences()->Items(i)->Text;
        return texts;
    }
    // The ledger's entries are part of this dump, as a refused posting has to take them back too.
    // The counters of the year are not, and the tests that depend on them read LDGEjercicios
    // separately.
    static QStringList dump()
    {
        QStringList all;
        for (const char *table : {"FacturasVentas", "FacturasVentasIVA", "FacturasVentasAlba", "Efectos",
                 "AlbaranesVentasCab", "Contadores", "LDGAsientosCab", "LDGAsientosLin", "LDGFacturasCab"})
            all << rows(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table)));
        return all;
    }
};

// Three runs of the same note: not posted, posted and refused. State 1 is an invoice just made and
// state 3 a posted one.
TEST_F(SalesInvoicingPostingTest, PostsTheNewInvoiceWhenAskedAndRollsBackWithIt)
{
    writeNote(QStringLiteral("NAC"));
    EXPECT_EQ(run(false), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM FacturasVentas")), QStringList({"1"}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(), 0);

    // Removes the first invoice and its counter so that the second run starts like the first. The
    // note is written again below because it was left as invoiced.
    s_db->exec(QStringLiteral("DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA; DELETE FROM Efectos;"
                              " DELETE FROM FacturasVentasAlba; DELETE FROM Contadores"));
    writeNote(QStringLiteral("NAC"));
    EXPECT_EQ(run(true), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM FacturasVentas")), QStringList({"3"}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(), 1);
    // The entry must balance: the customer's 12.10 on the debit side against 10 of sales and 2.10
    // of VAT on the credit side.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT trim_scale(SUM(CASE WHEN Signo = 'D' THEN Importe ELSE 0 END)),"
                            " trim_scale(SUM(CASE WHEN Signo = 'H' THEN Importe ELSE 0 END)) FROM LDGAsientosLin")),
        QStringList({"12.1|12.1"}));

    // A refused posting takes the invoice, its bills and its number back.
    s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA;"
                              " DELETE FROM LDGFacturasCab; DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA;"
                              " DELETE FROM Efectos; DELETE FROM FacturasVentasAlba; DELETE FROM Contadores"));
    writeNote(QStringLiteral("EXP"));
    const QStringList before = dump();
    // The error comes from the posting, when the invoice is already built, and stops the run at
    // once. The dump must equal the earlier one, invoice, bills and counter included.
    EXPECT_EQ(run(true), QStringList({"", "Grupo de Cuentas no definidas: EXP.MERC"}));
    EXPECT_EQ(dump(), before);
}

// Sales through a desk that posts, for a company posting its invoices as
// made: each run numbers its invoice at the commit, then posts the desk's
// collection, so the invoice's entry and the desk's follow each other in
// the year's numbers and every row names the final invoice and movement
// numbers; a desk refusing after the numbers were taken leaves nothing and
// takes no number.
TEST_F(SalesInvoicingPostingTest, SalesThroughAPostingDeskNumberedAtTheirCommit)
{
    prepareTillDesk();
    const auto sell = [](const QString &note, const char *paid) { return sellAtDesk(note, paid); };
    // One list with all that should name the final numbers: invoices, bills, desk movements,
    // entries and counters. The order by the first column is added to each query, so the result
    // does not depend on how the rows are stored.
    const auto sold = [] {
        QStringList all;
        for (const char *sql :
            {"SELECT Numero, Estado, AsientoNumero FROM FacturasVentas", "SELECT Documento, Factura FROM Efectos",
                "SELECT Numero, Documento, AsientoNumero FROM CajasMovimientos",
                "SELECT Numero, Documento FROM CajasMovimientosDocumentos",
                "SELECT Numero, Origen, OrigenDocumento FROM LDGAsientosCab",
                "SELECT DISTINCT Numero, Documento FROM LDGAsientosLin",
                "SELECT ContadorAsientos FROM LDGEjercicios WHERE ContadorAsientos > 0",
                "SELECT Codigo || ' ' || UltimoUsado FROM Contadores"})
            all << rows(QLatin1String(sql) + QStringLiteral(" ORDER BY 1"));
        return all;
    };

    writeNote(QStringLiteral("NAC"), QStringLiteral("N1"));
    writeNote(QStringLiteral("NAC"), QStringLiteral("N2"));
    EXPECT_EQ(sell(QStringLiteral("N1"), "12.1"), QStringList({"A000001"}));
    EXPECT_EQ(sell(QStringLiteral("N2"), "12.1"), QStringList({"A000002"}));
    // From a counter of 3, the first sale takes entry 4 for its invoice and 5 for the desk, and
    // the second takes 6 and 7. Origin 1 goes with an invoice number and origin 8 with a movement
    // number. The last three values are the counters, which stand exactly at the last numbers
    // used.
    EXPECT_EQ(sold(),
        QStringList({"A000001|3|4", "A000002|3|6", "A000001|A000001", "A000002|A000002", "000000001|A000001|5",
            "000000002|A000002|7", "000000001|A000001", "000000002|A000002", "4|1|A000001", "5|8|000000001",
            "6|1|A000002", "7|8|000000002", "4|A000001", "5|A000001", "6|A000002", "7|A000002", "7", "10 A000002",
            "48 000000002"}));

    writeNote(QStringLiteral("NAC"), QStringLiteral("N3"));
    const QStringList before = sold();
    // The payment of 10 does not cover the 12.10. The desk refuses when the invoice already has
    // its number, so this is the late failure that must give the numbers back.
    EXPECT_EQ(sell(QStringLiteral("N3"), "10"), QStringList({"-", "", CashTotalMismatchText()}));
    EXPECT_EQ(sold(), before);
}

// A sale through a desk and a registration of that desk entered by hand at
// once. The registration takes the desk, then the ledger's next entry
// number: the sale must not be holding the ledger's numbers while it waits
// for the desk, or PostgreSQL ends one of the two as a deadlock. Here the
// registration (another session) holds the desk until the sale waits, then
// takes an entry number and gives it back; the sale then goes on whole.
TEST_F(SalesInvoicingPostingTest, ASaleWaitsForItsDeskBeforeTakingTheLedgersNumbers)
{
    prepareTillDesk();
    // The desk is prepared once, before the loop, so the entries of the first case are still there
    // in the second and its list repeats them.
    const struct {
        const char *name;
        bool atCommit;
        const char *note;
        const char *invoice;
        QStringList entries;
    } cases[] = {
        {"numbered as it commits", true, "N1", "A000001", {"4|1|A000001", "5|8|000000001"}},
        {"numbered as it is made", false, "N2", "A000002",
            {"4|1|A000001", "5|8|000000001", "6|1|A000002", "7|8|000000002"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeNote(QStringLiteral("NAC"), QString::fromLatin1(c.note));

        // Taken in this thread and passed on, so that the other thread opens its connections with
        // the same values without using this session.
        const TfwSessionValues values = Session().Snapshot();
        const int year = QDate::currentDate().year();
        // The flags the two threads steer each other by. registrationEnded is set on failure as
        // well, so that the sale does not wait the full minute for a desk that will not be held.
        std::atomic<bool> deskHeld {false};
        std::atomic<bool> saleWaited {false};
        std::atomic<bool> saleDone {false};
        std::atomic<bool> registrationEnded {false};
        QString registrationError;
        std::thread registration([&values, year, &deskHeld, &saleWaited, &saleDone, &registrationEnded,
                                     &registrationError] {
            try {
                TfwConnection connection(values);
                connection.Open();
                TfwTransaction transaction(connection);
                // The lock is taken before the flag is raised, so the sale cannot start with the
                // desk still free.
                LockCashDesk(connection, values.CurrentCompany, QStringLiteral("C1"));
                deskHeld = true;
                // Watched from a session of its own: inside the transaction
                // the server's view of the sessions would not change.
                TfwConnection watcher(values);
                watcher.Open();
                // Waits until a session is seen waiting for a lock. It also ends when the sale has
                // finished without waiting, or after 60 seconds, so that a failure shows up as an
                // expectation and not as a test that hangs.
                for (QDeadlineTimer deadline(60000); !saleWaited && !saleDone && !deadline.hasExpired();) {
                    // Any session of this database that waits for a lock counts. The registration
                    // holds the desk and waits for nothing itself at this point, so the one
                    // expected here is the sale.
                    QSqlQuery waiting = watcher.ADOConnection().exec(
                        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                       " AND datname = current_database()"));
                    saleWaited = waiting.next() && waiting.value(0).toInt() > 0;
                    if (!saleWaited)
                        QThread::msleep(5);
                }
                std::unique_ptr<TdcLDGEjercicios> years(TfwDataComponent::Create<TdcLDGEjercicios>(nullptr, QString(),
                    &connection, TfwContext {.Company = values.CurrentCompany, .User = values.CurrentUserId}));
                years->SelectByPKOrRaise(QVariantList {year});
                // The step that would end in a deadlock: the registration holds the desk and now
                // wants the ledger's numbers. If the sale had taken these before waiting for the
                // desk, each would be waiting for the other.
                years->NextEntryNumber();
                // Rolled back: the number goes back and the sale's are unbroken.
            } catch (const std::exception &e) {
                registrationError = QString::fromUtf8(e.what());
            }
            registrationEnded = true;
        });
        // Leaves when the desk is held, when the registration has failed early, or after a minute.
        for (QDeadlineTimer deadline(60000); !deskHeld && !registrationEnded && !deadline.hasExpired();)
            QThread::msleep(5);
        const QStringList sold = sellAtDesk(QString::fromLatin1(c.note), "12.1", c.atCommit);
        // Releases the watching loop in case the sale went through without waiting.
        saleDone = true;
        // Must come before registrationError is read, as that text is an ordinary variable written
        // by the other thread.
        registration.join();
        EXPECT_EQ(registrationError, QString());
        EXPECT_TRUE(saleWaited) << "the sale did not wait for its desk";
        EXPECT_EQ(sold, QStringList({QString::fromLatin1(c.invoice)}));
        // The numbers stay unbroken although the registration took one in between: its transaction
        // ends without a commit, so that number is free again when the sale goes on.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Numero, Origen, OrigenDocumento FROM LDGAsientosCab ORDER BY 1")), c.entries);
    }
}

// A posted run numbered at its commit: each invoice's number and its
// entry's, its bills' document and register number come out final, taken in
// the order made after the numbers already given; a run refused at its last
// invoice takes none.
TEST_F(SalesInvoicingPostingTest, PostedRunNumberedAtItsCommit)
{
    // Numbers were already given in this year: entries up to 7 and invoice register numbers up to
    // 4. The run must go on from there, with 8 and 9 for the entries and 5 and 6 for the register.
    test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 7});
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorFrasVenta = 4"));
    // All the invoices belong to one run, so they are committed or rolled back together. Posting
    // is asked for and the numbering left for the commit, the combination this test is about.
    const auto invoice = [](const QStringList &notes) {
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.FechaFactura = QDate(2024, 1, 31);
        process.Registro.AutoContabilizarFacturasVentas = true;
        process.Contabilizar = true;
        process.NumbersAtCommit = true;
        qsizetype next = 0;
        process.OnNextItem = [&](TfwProcessUnit *, bool &done) {
            done = next == notes.size();
            if (!done)
                process.Albaranes = {notes.at(next++)};
        };
        return process.Execute(false);
    };
    const QString counters = QStringLiteral("SELECT ContadorAsientos, ContadorFrasVenta FROM LDGEjercicios");

    writeNote(QStringLiteral("NAC"), QStringLiteral("N1"));
    writeNote(QStringLiteral("NAC"), QStringLiteral("N2"));
    ASSERT_TRUE(invoice({QStringLiteral("N1"), QStringLiteral("N2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, AsientoEjercicio, AsientoNumero FROM FacturasVentas"
                                  " ORDER BY 1")),
        QStringList({"A000001|3|2024|8", "A000002|3|2024|9"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, OrigenDocumento FROM LDGAsientosCab ORDER BY 1")),
        QStringList({"8|A000001", "9|A000002"}));
    // Ties three numberings together: entry 8 goes with A000001 and register number 5, entry 9
    // with A000002 and 6. The queries on the register and on the bills check the same pairs from
    // their own side.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero, Documento, FacturaNumero FROM LDGAsientosLin"
                                  " WHERE FacturaLibro = 2 ORDER BY 1")),
        QStringList({"8|A000001|5", "9|A000002|6"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Documento, Asiento FROM LDGFacturasCab ORDER BY 1")),
        QStringList({"5|A000001|8", "6|A000002|9"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento, Factura, FraContableEjercicio, FraContableLibro,"
                                  " FraContableNumero FROM Efectos ORDER BY 1")),
        QStringList({"A000001|A000001|2024|1|5", "A000002|A000002|2024|1|6"}));
    EXPECT_EQ(rows(counters), QStringList({"9|6"}));
    // Besides '~', no field may start with a minus sign. The amounts of these notes are positive,
    // so a negative field would be a number that did not get its final value.
    for (const QString &row : dump())
        EXPECT_FALSE(row.contains(u'~') || row.contains(QLatin1String(",-"))) << row.toStdString();

    // Refused at its last invoice: nothing of the run stays, no number taken.
    writeNote(QStringLiteral("NAC"), QStringLiteral("N3"));
    // Its group has no sales account, so the run fails at the posting of its last invoice, after
    // N3 has been built and posted.
    writeNote(QStringLiteral("EXP"), QStringLiteral("N4"));
    const QStringList before = dump();
    EXPECT_FALSE(invoice({QStringLiteral("N3"), QStringLiteral("N4")}));
    EXPECT_EQ(dump(), before);
    // dump() does not read the year's counters, so they are compared here: still 9 and 6, as the
    // first run left them.
    EXPECT_EQ(rows(counters), QStringList({"9|6"}));
}

// Rolling back an invoice posted at once deletes its journal entry too.
TEST_F(SalesInvoicingPostingTest, RollingBackAPostedInvoiceDeletesItsEntry)
{
    writeNote(QStringLiteral("NAC"));
    ASSERT_EQ(run(true), QStringList());
    // Makes sure that there is a posted invoice with an entry number; without one the deletion
    // checked below would prove nothing.
    ASSERT_EQ(rows(QStringLiteral("SELECT Estado, AsientoNumero <> 0 FROM FacturasVentas")), QStringList({"3|true"}));

    kvFacturarVentas::TpuRetrocesoFacturacion process(1);
    process.ShowIncidencesAtEnd = false;
    bool handed = false;
    // Hands over one invoice: the first call finds `handed` false and gives the number, the second
    // reports that there are no more.
    process.OnNextItem = [&handed, &process](TfwProcessUnit *, bool &done) {
        done = handed;
        process.NumFactura = QStringLiteral("A000001");
        handed = true;
    };
    ASSERT_TRUE(process.Execute(false));
    QStringList texts;
    for (int i = 0; i < process.Incidences()->Count(); ++i)
        texts << process.Incidences()->Items(i)->Text;
    // These are reports of what was done, not errors: the run has committed and still leaves two
    // texts, the entry first and then the invoice.
    EXPECT_EQ(texts,
        QStringList(
            {"A000001  El Asiento Contable de la factura ha sido Borrado", "A000001 La Factura ha sido Borrada."}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosLin")).toInt(), 0);
    // The note goes back to state 1 without an invoice number, so it no longer counts as invoiced.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Estado, COALESCE(NumFactura, '') FROM AlbaranesVentasCab")), QStringList({"1|"}));
}

} // namespace
} // namespace talvo
