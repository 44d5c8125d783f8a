// Posting sales invoices on PostgreSQL: the exact lines and VAT register of
// each kind of invoice, every entry balanced, the refusals that write
// nothing, the bills' links, the interchange files, and the posting accounts
// kept as module-wide values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "accounting/LedgerExport.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "sales/kvAsientoVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using kvAsientoVentas::TAsientoParametros;
using kvAsientoVentas::TModoExportacion;
using kvAsientoVentas::TpuAsiento;

// Drives TpuAsiento over a real database: a test writes one invoice from a builder's defaults
// (base 100, VAT 21, total 121) with a few fields changed, posts it, and reads the ledger tables
// back as text rows joined by bars. The accounts expected in those rows come from the master data
// that SetUp inserts or from the posting parameters. The table-driven tests call SetUp again for
// each case, so a case starts from emptied tables and can reuse the same invoice number. Posting
// options are set on the TpuAsiento object after it is built and before PostInvoice.
const TfwContext kCompany1 {.Company = 1};

class SalesInvoicePostingTest : public test::LedgerTest<SalesInvoicePostingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sa_posting")); }

    // Runs before each test and again inside the loops over cases, so it has to work on tables
    // that already hold rows. The company is written before its settings are reloaded, and the
    // master rows go in only after the old ones are deleted.
    void SetUp() override
    {
        test::LedgerTest<SalesInvoicePostingTest>::SetUp();
        // Clears what a previous case posted as well as the master rows inserted again below. A
        // table left out would let old rows into the checks that read without a filter, such as
        // entryCount, or make the inserts meet rows that are already there.
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA; "
            "DELETE FROM LDGFacturasCab; DELETE FROM LDGCuentas; DELETE FROM LDGEjercicios; DELETE FROM Efectos; "
            "DELETE FROM Clientes; DELETE FROM TiposIVA; DELETE FROM TiposIRPF; DELETE FROM GruposContablesCtas; "
            "DELETE FROM FormasPago; DELETE FROM Centros; DELETE FROM FacturasVentasIVA; "
            "DELETE FROM FacturasVentasAlba; DELETE FROM FacturasVentas; DELETE FROM AlbaranesVentasLin; "
            "DELETE FROM AlbaranesVentasCab; DELETE FROM _ModulesUser WHERE ID = 'TkvVE413'"));
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::FxMasterCustomer customer;
        customer.name = QStringLiteral("Cliente de Pruebas");
        customer.account = QStringLiteral("43000001");
        test::writeCustomer(*s_db, customer);
        // Each row serves a particular case. GENERAL and REDUCIDO share account 47700001, so their
        // VAT adds up in one line, while GENERAL keeps its surcharge on 47700002. UE.MERC exists
        // without a sales account, which must be refused differently from a group that has no row
        // at all. PROF has a withholding account other than the default one, and TIENDA leads to
        // the ledger centre CC-TIENDA.
        s_db->exec(QStringLiteral(
            "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido, CtaRepercutidoRE) VALUES "
            "(1, 'GENERAL', 21, 5.2, '47700001', '47700002'), (1, 'REDUCIDO', 10, 1.4, '47700001', NULL), "
            "(1, 'SUPER', 4, 0.5, '47700004', '47700005'); "
            "INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, CtaVentas, "
            "CtaExistencias, CtaCostes) VALUES (1, 'NAC', 'MERC', '70000001', '30000001', '60000001'), "
            "(1, 'NAC', 'SERV', '70500001', '30000002', '60000002'), (1, 'UE', 'MERC', NULL, NULL, NULL); "
            "INSERT INTO FormasPago (Empresa, Codigo, Descripcion, NumeroPlazos, Contrapartida) VALUES "
            "(1, 'CONTADO', 'Contado', 0, '57000001'); "
            "INSERT INTO TiposIRPF (Empresa, Codigo, PorcIRPF, CtaVentas) VALUES (1, 'PROF', 15, '47300001'); "
            "INSERT INTO Centros (Empresa, Codigo, CentroContable) VALUES (1, 'TIENDA', 'CC-TIENDA'); "
            "DELETE FROM LDGCentros; INSERT INTO LDGCentros (Empresa, Codigo) VALUES (1, 'CC-TIENDA')"));
    }
    void TearDown() override
    {
        // The settings loaded by SetUp are dropped before the base class tears down, so that they
        // do not stay behind for whatever runs next in the process.
        ClearCompanySettings();
        test::LedgerTest<SalesInvoicePostingTest>::TearDown();
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // "account|sign|amount|centre" of the entry's lines, in line order.
    static QStringList entryLines(int number)
    {
        // The account of a line may stand in CuentaError instead of Cuenta; coalesce takes
        // whichever is filled, so the expected text names the account in both situations. A
        // missing centre reads as an empty last field, hence the closing bar in most expected
        // lines.
        return rows(QStringLiteral("SELECT coalesce(Cuenta, CuentaError), Signo, to_char(Importe, 'FM9999990.00'), "
                                   "coalesce(Centro, '') FROM LDGAsientosLin WHERE Empresa = 1 AND Ejercicio = 2024 "
                                   "AND Numero = %1 ORDER BY Linea")
                        .arg(number));
    }
    // Debits (D) less credits (H) of one entry, "0.00" when it balances. Amounts keep their sign,
    // so a credit note with -121 on the debit side and -21 and -100 on the credit side gives -121
    // + 121 = 0. For an entry without lines the sums are null and the query does not yield 0.00.
    static QString balance(int number)
    {
        return rows(QStringLiteral("SELECT to_char(SUM(CASE WHEN Signo = 'D' THEN Importe ELSE 0 END) - "
                                   "SUM(CASE WHEN Signo = 'H' THEN Importe ELSE 0 END), 'FM9999990.00') "
                                   "FROM LDGAsientosLin WHERE Empresa = 1 AND Ejercicio = 2024 AND Numero = %1")
                        .arg(number))
            .value(0);
    }
    // "account|series|rectifying|total" of the issued-invoice register of the
    // document, then "base|VAT %|VAT|RE %|RE" of each of its rates.
    static QStringList vatRegister(const QString &document)
    {
        // The header row comes first and the rates follow in register order, so a test compares
        // the whole register as one list. A document that was not registered gives an empty list,
        // which is what the case of entry series B expects.
        QStringList out = rows(QStringLiteral("SELECT Cuenta, Serie, coalesce(Naturaleza, 0), "
                                              "to_char(ImporteFactura, 'FM9999990.00') FROM LDGFacturasCab "
                                              "WHERE Empresa = 1 AND Libro = 1 AND Documento = '%1'")
                                   .arg(document));
        out += rows(QStringLiteral("SELECT to_char(i.Base, 'FM9999990.00'), to_char(i.PorcIVA, 'FM990.00'), "
                                   "to_char(i.CuotaIVA, 'FM9999990.00'), to_char(i.PorcRE, 'FM990.00'), "
                                   "to_char(i.CuotaRE, 'FM9999990.00') FROM LDGFacturasIVA i JOIN LDGFacturasCab c "
                                   "ON c.Empresa = i.Empresa AND c.Ejercicio = i.Ejercicio AND c.Libro = i.Libro "
                                   "AND c.Numero = i.Numero WHERE c.Documento = '%1' ORDER BY i.Lin")
                        .arg(document));
        return out;
    }
    // Gives "state|entry year|entry number", with nulls read as 0: "3|2024|1" is an invoice posted
    // to entry 1 of 2024, and "3|0|0" one marked as posted without any entry. An unknown invoice
    // number gives an empty string.
    static QString invoiceState(const QString &numero)
    {
        return rows(QStringLiteral("SELECT Estado, coalesce(AsientoEjercicio, 0), coalesce(AsientoNumero, 0) "
                                   "FROM FacturasVentas WHERE Empresa = 1 AND Numero = '%1'")
                        .arg(numero))
            .value(0);
    }
    // Counts entries of every company and year, so a refusal that left an entry under the wrong
    // key would still show.
    static int entryCount() { return value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(); }
};

// Every kind of invoice gives its exact lines and VAT register, and every
// entry balances; the invoice ends posted and linked to its draft entry.
TEST_F(SalesInvoicePostingTest, EntriesOfEachKindOfInvoice)
{
    const struct Case {
        const char *name;
        // Changes the builder's default invoice before it is written. It may be left empty, as may
        // the posting function below, which sets options on the posting object; the loop tests
        // both before calling them.
        std::function<void(test::FxPostingInvoice &)> invoice;
        std::function<void(TpuAsiento &)> posting;
        QStringList lines;
        QStringList vat; // the register and its rates; empty: none
    } cases[] = {
        {"normal, two rates of one account summed, two notes",
            [](test::FxPostingInvoice &f) {
                // The totals cover both rates and both notes: 100 + 50 = 150 net, 21 + 5 = 26 VAT,
                // 176 in all. The builder does not work them out from the lines, so a case that
                // changes a rate or a note has to keep them in step by hand or the entry will not
                // balance.
                f.importeNeto = QStringLiteral("150");
                f.importeIVA = QStringLiteral("26");
                f.totalFactura = QStringLiteral("176");
                // The empty first element stands for the default rate, 100 at 21%; the second adds
                // 50 at 10%. Both types credit 47700001, giving one line of 26 in the entry,
                // whereas the register keeps a row for each rate.
                f.vat = {{},
                    {.tipo = QStringLiteral("REDUCIDO"),
                        .base = QStringLiteral("50"),
                        .porcIVA = QStringLiteral("10"),
                        .cuotaIVA = QStringLiteral("5")}};
                // The default note sells 100 in group MERC and the second one 50 in SERV, so the
                // sales split over 70000001 and 70500001.
                f.notes = {{},
                    {.numero = QStringLiteral("AL0002"),
                        .lines = {{.grupo = QStringLiteral("SERV"), .importe = QStringLiteral("50")}}}};
            },
            {}, {"43000001|D|176.00|", "47700001|H|26.00|", "70000001|H|100.00|", "70500001|H|50.00|"},
            {"43000001|A|0|176.00", "100.00|21.00|21.00|0.00|0.00", "50.00|10.00|5.00|0.00|0.00"}},
        {"cash basis with surcharge",
            [](test::FxPostingInvoice &f) {
                // Regime 7 moves the output VAT from 47700001 to 47701001, and the surcharge goes
                // into the same line: 21 + 5.2 = 26.2. The register still shows the two amounts
                // apart.
                f.regimenIVA = 7;
                f.importeIVA = QStringLiteral("26.2");
                f.totalFactura = QStringLiteral("126.2");
                f.vat = {{.porcRE = QStringLiteral("5.2"), .cuotaRE = QStringLiteral("5.2")}};
            },
            {}, {"43000001|D|126.20|", "47701001|H|26.20|", "70000001|H|100.00|"},
            {"43000001|A|0|126.20", "100.00|21.00|21.00|5.20|5.20"}},
        {"surcharge to its own account",
            [](test::FxPostingInvoice &f) {
                // Same amounts as the cash-basis case but under the default regime: GENERAL's
                // surcharge account now gets its own line, 21 on 47700001 and 5.2 on 47700002.
                f.importeIVA = QStringLiteral("26.2");
                f.totalFactura = QStringLiteral("126.2");
                f.vat = {{.porcRE = QStringLiteral("5.2"), .cuotaRE = QStringLiteral("5.2")}};
            },
            {}, {"43000001|D|126.20|", "47700001|H|21.00|", "47700002|H|5.20|", "70000001|H|100.00|"},
            {"43000001|A|0|126.20", "100.00|21.00|21.00|5.20|5.20"}},
        {"credit-note series",
            [](test::FxPostingInvoice &f) {
                // This series equals the SerieAbonos set on the posting object below, and that
                // match is what the case turns on: the register row carries series C and the
                // rectifying mark 1 instead of A and 0. The entry keeps the sides of a normal
                // invoice with negative amounts rather than swapping debit and credit.
                f.serie = 3;
                f.numero = QStringLiteral("C000001");
                f.importeNeto = QStringLiteral("-100");
                f.importeIVA = QStringLiteral("-21");
                f.totalFactura = QStringLiteral("-121");
                f.vat = {{.base = QStringLiteral("-100"), .cuotaIVA = QStringLiteral("-21")}};
                f.notes = {{.lines = {{.importe = QStringLiteral("-100"), .cantidad = QStringLiteral("-1")}}}};
            },
            [](TpuAsiento &p) { p.Ajustes.SerieAbonos = 3; },
            {"43000001|D|-121.00|", "47700001|H|-21.00|", "70000001|H|-100.00|"},
            {"43000001|C|1|-121.00", "-100.00|21.00|-21.00|0.00|0.00"}},
        {"entry series B: the VAT still credited, no register", {},
            [](TpuAsiento &p) { p.SerieAsiento = QStringLiteral("B"); },
            {"43000001|D|121.00|", "47700001|H|21.00|", "70000001|H|100.00|"}, {}},
        {"prices with VAT 0.01 below the lines",
            [](test::FxPostingInvoice &f) {
                // The note line stays at 100 while the invoice's net is 99.99. The sales line has
                // to take the missing cent, since 99.99 + 21 = 120.99 is what the customer line
                // debits; crediting the 100 of the note would leave the entry 0.01 out.
                f.preciosConIVA = true;
                f.importeNeto = QStringLiteral("99.99");
                f.totalFactura = QStringLiteral("120.99");
                f.vat = {{.base = QStringLiteral("99.99")}};
            },
            {}, {"43000001|D|120.99|", "47700001|H|21.00|", "70000001|H|99.99|"},
            {"43000001|A|0|120.99", "99.99|21.00|21.00|0.00|0.00"}},
        {"cost of sales and stock",
            [](test::FxPostingInvoice &f) {
                // The unit cost has three decimals and is multiplied before rounding to cents: 2 x
                // 20.125 = 40.25. Rounding the unit first would give 40.26 or 40.24. The stock
                // lines appear because ContabilizarExistencias is turned on for this case.
                f.notes = {{.lines = {{.cantidad = QStringLiteral("2"), .coste = QStringLiteral("20.125")}}}};
            },
            [](TpuAsiento &p) { p.Parametros.ContabilizarExistencias = true; },
            {"43000001|D|121.00|", "47700001|H|21.00|", "70000001|H|100.00|", "60000001|D|40.25|", "30000001|H|40.25|"},
            {"43000001|A|0|121.00", "100.00|21.00|21.00|0.00|0.00"}},
        {"paid on the spot", [](test::FxPostingInvoice &f) { f.importeCobrado = QStringLiteral("121"); }, {},
            {"43000001|D|121.00|", "47700001|H|21.00|", "70000001|H|100.00|", "43000001|H|121.00|",
                "57000001|D|121.00|"},
            {"43000001|A|0|121.00", "100.00|21.00|21.00|0.00|0.00"}},
        {"withholding, outlays and a prompt-payment discount",
            [](test::FxPostingInvoice &f) {
                // The total is 121 - 15 withheld + 10 of outlays - 2 of discount = 114. The debits
                // 114 + 15 + 2 and the credits 10 + 21 + 100 both come to 131. No withholding type
                // is named, so the 15 goes to the default account 47300002.
                f.importeIRPF = QStringLiteral("15");
                f.porcIRPF = QStringLiteral("15");
                f.importeSuplidos = QStringLiteral("10");
                f.importeFinan = QStringLiteral("2");
                f.totalFactura = QStringLiteral("114");
            },
            {},
            {"43000001|D|114.00|", "47300002|D|15.00|", "43800001|H|10.00|", "66530001|D|2.00|", "47700001|H|21.00|",
                "70000001|H|100.00|"},
            {"43000001|A|0|114.00", "100.00|21.00|21.00|0.00|0.00"}},
        {"withholding type and a financing charge",
            [](test::FxPostingInvoice &f) {
                // Naming a type sends the withholding to that type's own account, 47300001, in
                // place of the default.
                f.tipoIRPF = QStringLiteral("PROF");
                f.importeIRPF = QStringLiteral("15");
                // The sign of this amount chooses account and side: a positive one is a discount
                // debited to 66530001, a negative one a charge credited to 76900001 as a positive
                // 2.00. The total is therefore 121 - 15 + 2 = 108.
                f.importeFinan = QStringLiteral("-2");
                f.totalFactura = QStringLiteral("108");
            },
            {},
            {"43000001|D|108.00|", "47300001|D|15.00|", "76900001|H|2.00|", "47700001|H|21.00|", "70000001|H|100.00|"},
            {"43000001|A|0|108.00", "100.00|21.00|21.00|0.00|0.00"}},
        {"special tax split off the sales line",
            [](test::FxPostingInvoice &f) { f.notes = {{.lines = {{.recargo = QStringLiteral("5")}}}}; },
            [](TpuAsiento &p) { p.Parametros.CuentaImpuestoEspecial = QStringLiteral("63000001"); },
            {"43000001|D|121.00|", "47700001|H|21.00|", "63000001|H|5.00|", "70000001|H|95.00|"},
            {"43000001|A|0|121.00", "100.00|21.00|21.00|0.00|0.00"}},
        {"analytic centre of the note",
            [](test::FxPostingInvoice &f) {
                f.importeFinan = QStringLiteral("-2");
                f.totalFactura = QStringLiteral("123");
                // The note's centre is translated through Centros to CC-TIENDA. Only the sales and
                // financing lines carry it; the customer and VAT lines keep an empty centre even
                // with analytic accounting on.
                f.notes = {{.centro = QStringLiteral("TIENDA")}};
            },
            [](TpuAsiento &p) { p.Ajustes.ContableAnaliticaActivada = true; },
            {"43000001|D|123.00|", "76900001|H|2.00|CC-TIENDA", "47700001|H|21.00|", "70000001|H|100.00|CC-TIENDA"},
            {"43000001|A|0|123.00", "100.00|21.00|21.00|0.00|0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each case because most of them write the same invoice number and the checks
        // below expect a single entry in the ledger.
        SetUp();
        test::FxPostingInvoice invoice;
        if (c.invoice)
            c.invoice(invoice);
        test::writePostingInvoice(*s_db, invoice);
        // Built anew for each case, so that options set by one case do not reach the next. It is
        // created after SetUp because the constructor loads the posting parameters from the
        // database.
        TpuAsiento posting(nullptr, *m_conn, kCompany1);
        if (c.posting)
            c.posting(posting);
        posting.PostInvoice(invoice.numero);

        EXPECT_EQ(posting.Empresa, 1);
        EXPECT_EQ(posting.Ejercicio, 2024);
        // The number is used to look up the entry in the checks that follow, so the case stops
        // here if none was assigned.
        ASSERT_GT(posting.NumeroAsiento, 0);
        EXPECT_EQ(posting.FechaEntrada, invoice.fecha);
        EXPECT_EQ(posting.NombreFactura, invoice.nombre);
        EXPECT_EQ(entryLines(posting.NumeroAsiento), c.lines);
        EXPECT_EQ(balance(posting.NumeroAsiento), QStringLiteral("0.00"));
        EXPECT_EQ(vatRegister(invoice.numero), c.vat);
        EXPECT_EQ(invoiceState(invoice.numero), QStringLiteral("3|2024|%1").arg(posting.NumeroAsiento));
        // Read without a filter, so the one expected row also proves that no second entry was
        // written. The final 0 is the state of a draft, against the 1 of a checked entry.
        EXPECT_EQ(rows(QStringLiteral("SELECT Origen, OrigenDocumento, Estado FROM LDGAsientosCab")),
            QStringList {QStringLiteral("1|%1|0").arg(invoice.numero)});
    }
}

// With Comprobar the entry is checked into the journal in the same call.
TEST_F(SalesInvoicePostingTest, CheckedPostingGoesToTheJournal)
{
    // Adds the VAT and sales accounts together with their upper levels, for the entry to be
    // checked against an existing chart; the other tests leave their entries as drafts and do
    // without them.
    for (const char *code : {"47", "477", "4770", "47700001", "7", "70", "700", "7000", "70000001"})
        test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta"));
    test::FxPostingInvoice invoice;
    test::writePostingInvoice(*s_db, invoice);
    TpuAsiento posting(nullptr, *m_conn, kCompany1);
    // Has to be set before PostInvoice, which posts and checks in one call; the entry then ends in
    // state 1, while the invoice gets the same state 3 and link as with a draft.
    posting.Comprobar = true;
    posting.PostInvoice(invoice.numero);
    EXPECT_EQ(rows(QStringLiteral("SELECT Origen, OrigenDocumento, Estado FROM LDGAsientosCab")),
        QStringList {QStringLiteral("1|A000001|1")});
    EXPECT_EQ(invoiceState(invoice.numero), QStringLiteral("3|2024|%1").arg(posting.NumeroAsiento));
}

// A refusal raises its exact text and writes nothing.
TEST_F(SalesInvoicePostingTest, RefusalsWriteNothing)
{
    const struct Case {
        const char *name;
        std::function<void(test::FxPostingInvoice &)> invoice;
        // Number to post when it differs from that of the invoice written. Only the "no such
        // invoice" case uses it: A000001 is in the table and A000009 is asked for.
        QString numero;
        QString message;
    } cases[] = {
        {"missing account group", [](test::FxPostingInvoice &f) { f.notes = {{.grupo = QStringLiteral("EXP")}}; }, {},
            QStringLiteral("Grupo de Cuentas no definidas: EXP.MERC")},
        {"group without sales account", [](test::FxPostingInvoice &f) { f.notes = {{.grupo = QStringLiteral("UE")}}; },
            {}, QStringLiteral("Cuenta de Ventas no definida para el Grupo de Cuentas: UE.MERC")},
        {"already posted", [](test::FxPostingInvoice &f) { f.estado = 3; }, {},
            QStringLiteral("A000001 Esta factura ya esta asentada")},
        {"no such invoice", {}, QStringLiteral("A000009"), QStringLiteral("A000009 Número de factura inexistente")},
        {"no such customer", [](test::FxPostingInvoice &f) { f.cliente = 5; }, {},
            QStringLiteral("5 Código de Cliente inexistente")},
        {"no such VAT type", [](test::FxPostingInvoice &f) { f.vat = {{.tipo = QStringLiteral("RARO")}}; }, {},
            QStringLiteral("RARO Tipo IVA Inexistente")},
        {"no such withholding type",
            [](test::FxPostingInvoice &f) {
                f.tipoIRPF = QStringLiteral("OTRO");
                f.importeIRPF = QStringLiteral("15");
            },
            {}, QStringLiteral("OTRO Tipo IRPF Inexistente")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::FxPostingInvoice invoice;
        if (c.invoice)
            c.invoice(invoice);
        test::writePostingInvoice(*s_db, invoice);
        TpuAsiento posting(nullptr, *m_conn, kCompany1);
        // RaisedText runs the call and hands back the text of the exception, so the message is
        // compared whole, including the number or code that the refusal puts in it.
        EXPECT_EQ(
            test::RaisedText([&] { posting.PostInvoice(c.numero.isEmpty() ? invoice.numero : c.numero); }), c.message);
        EXPECT_EQ(entryCount(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab")).toInt(), 0);
        // The invoice must keep the state it was written with and gain no link: the already posted
        // case expects "3|0|0", not a return to an open state.
        EXPECT_EQ(invoiceState(invoice.numero), QStringLiteral("%1|0|0").arg(invoice.estado));
    }
}

// A customer without ledger account stops the posting, and a group with
// nothing to post needs no accounts.
TEST_F(SalesInvoicePostingTest, CustomerAccountAndEmptyGroups)
{
    test::FxPostingInvoice invoice;
    // The first line is the default sale of 100. The second belongs to group NADA, which has no
    // row in GruposContablesCtas, yet its amount is 0, so the posting must pass over it instead of
    // refusing it as it does EXP.
    invoice.notes = {{.lines = {{}, {.grupo = QStringLiteral("NADA"), .importe = QStringLiteral("0")}}}};
    test::writePostingInvoice(*s_db, invoice);
    // A single space rather than null: an account made only of blanks has to count as not defined.
    s_db->exec(QStringLiteral("UPDATE Clientes SET CuentaContable = ' '"));
    TpuAsiento posting(nullptr, *m_conn, kCompany1);
    EXPECT_EQ(test::RaisedText([&] { posting.PostInvoice(invoice.numero); }),
        QStringLiteral("No ha definido la cuenta Contable de Cliente: 1"));
    EXPECT_EQ(entryCount(), 0);

    s_db->exec(QStringLiteral("UPDATE Clientes SET CuentaContable = '43000001'"));
    // Posts again with the object that has just been refused. The three expected lines show that
    // nothing of the failed attempt remains in the entry it builds.
    posting.PostInvoice(invoice.numero);
    EXPECT_EQ(entryLines(posting.NumeroAsiento),
        (QStringList {"43000001|D|121.00|", "47700001|H|21.00|", "70000001|H|100.00|"}));
}

// The invoice's bills go with the customer line: each gets the VAT-book
// record of the entry.
TEST_F(SalesInvoicePostingTest, BillsGetTheVatBookRecord)
{
    test::FxPostingInvoice invoice;
    test::writePostingInvoice(*s_db, invoice);
    // Two bills of 60.5 make up the invoice's 121, due on 10 May and 10 June 2024.
    for (int n : {1, 2})
        test::writeBill(*s_db,
            {.number = n,
                .document = invoice.numero,
                .invoice = invoice.numero,
                .amount = QStringLiteral("60.5"),
                .dueDate = QDate(2024, 4 + n, 10)});
    // Belongs to another invoice and serves as the control: it must not be attached to the
    // customer line, and its register link has to stay at 0|0|0.
    test::writeBill(*s_db, {.number = 3, .document = QStringLiteral("OTRA"), .invoice = QStringLiteral("OTRA")});
    TpuAsiento posting(nullptr, *m_conn, kCompany1);
    posting.PostInvoice(invoice.numero);

    const TLineaAsiento &customerLine = *posting.Asiento().GetLinea(0);
    ASSERT_TRUE(customerLine.HasEfectos());
    EXPECT_EQ(customerLine.Efectos()->Count(), 2);
    // Taken from the register as "year|book|number" instead of being written out, so the test does
    // not depend on the number assigned. The query below joins the bill's three link columns in
    // the same form.
    const QString record = rows(QStringLiteral("SELECT Ejercicio, Libro, Numero FROM LDGFacturasCab")).value(0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, concat(FraContableEjercicio, '|', FraContableLibro, '|', "
                                  "FraContableNumero) FROM Efectos ORDER BY Numero")),
        (QStringList {QStringLiteral("1|") + record, QStringLiteral("2|") + record, QStringLiteral("3|0|0|0")}));
}

// The payment kind and flags of each bill as the entry carries them.
TEST_F(SalesInvoicePostingTest, BillEntriesOfTheCustomerLine)
{
    test::FxPostingInvoice invoice;
    test::writePostingInvoice(*s_db, invoice);
    // The last column is the payment kind expected in the entry. The code is matched as text, not
    // as a number: "04" gives 4 but "4" gives 0. The bill with code X1, which also has the IBAN,
    // gives 2.
    const struct {
        QString tipo;
        QString iban;
        int cancelled;
        int kind;
    } bills[] = {
        {QStringLiteral("04"), QString(), 0, 4},
        {QStringLiteral("X1"), QStringLiteral("ES7620770024003102575766"), 1, 2},
        {QStringLiteral("4"), QString(), 0, 0},
    };
    int n = 0;
    for (const auto &b : bills) {
        ++n;
        // Number and due date grow together, so the bills come in the order of the table whichever
        // of the two they are sorted by. They are written without an account, which lets the check
        // on the list's account show that it falls back on the customer's.
        test::writeBill(*s_db,
            {.number = n,
                .invoice = invoice.numero,
                .account = QString(),
                .dueDate = QDate(2024, 4, n),
                .billType = b.tipo,
                .cancelled = b.cancelled});
        // An empty IBAN has to be stored as an unquoted NULL, so the quotes are added only when
        // there is a value. The bill number fills both places marked %2.
        s_db->exec(QStringLiteral("UPDATE Efectos SET CCC = %1, Comentario = 'V%2' WHERE Numero = %2")
                       .arg(b.iban.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + b.iban + QLatin1Char('\''))
                       .arg(n));
    }
    TpuAsiento posting(nullptr, *m_conn, kCompany1);
    // Series B writes no VAT register and the file mode no entry, so the bills are examined on the
    // entry held in memory. They must hang from the customer line all the same.
    posting.SerieAsiento = QStringLiteral("B");
    posting.ModoExportacion = TModoExportacion::FicheroLDG;
    QTemporaryDir folder;
    posting.CarpetaExportacion = folder.path();
    posting.PostInvoice(invoice.numero);
    const TAsientoEfectos &list = *posting.Asiento().GetLinea(0)->Efectos();
    EXPECT_EQ(list.Cartera, QLatin1Char('C'));
    EXPECT_EQ(list.Documento, invoice.numero);
    EXPECT_EQ(list.Cuenta, QStringLiteral("43000001")); // the bills have none
    // The loop indexes three items, so a shorter list has to stop the test here.
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetItem(i)->Numero, i + 1);
        EXPECT_EQ(list.GetItem(i)->TipoEfecto, bills[i].kind);
        EXPECT_EQ(list.GetItem(i)->ConCCC, bills[i].iban.isEmpty() ? 0 : 1);
        EXPECT_EQ(list.GetItem(i)->Cancelado, bills[i].cancelled == 1);
        EXPECT_EQ(list.GetItem(i)->Comentario, QStringLiteral("V%1").arg(i + 1));
    }
}

// The interchange modes append to the files the ledger's writers make,
// write no entry and leave the invoice posted.
TEST_F(SalesInvoicePostingTest, InterchangeModesAppendTheWritersRecords)
{
    for (const TModoExportacion mode : {TModoExportacion::FicheroLDG, TModoExportacion::FicheroA3}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        QTemporaryDir folder;
        QTemporaryDir expectedFolder;
        // One object posts both invoices, which is how the second record comes to be appended to
        // the file of the first.
        TpuAsiento posting(nullptr, *m_conn, kCompany1);
        posting.ModoExportacion = mode;
        posting.CarpetaExportacion = folder.path();
        for (const char *numero : {"A000001", "A000002"}) {
            test::FxPostingInvoice invoice;
            invoice.numero = QString::fromLatin1(numero);
            // Gives each invoice a note number of its own; with the default one, the second
            // invoice would bring the same note as the first.
            invoice.notes = {{.numero = QStringLiteral("AL-") + invoice.numero}};
            test::writePostingInvoice(*s_db, invoice);
            posting.PostInvoice(invoice.numero);
            // Marked as posted but with no year or number, because these modes create no ledger
            // entry to link to.
            EXPECT_EQ(invoiceState(invoice.numero), QStringLiteral("3|0|0"));
            // Calls the ledger's own writer on the entry just built, in a separate folder, to get
            // the file to compare with. It has to run inside the loop, before the next PostInvoice
            // replaces the entry that Asiento() returns.
            const QString expected = mode == TModoExportacion::FicheroLDG
                ? ExportarAsientoLDG(&posting.Asiento(), expectedFolder.path())
                : ExportarAsientoA3(
                    &posting.Asiento(), expectedFolder.path(), QString(), 0, {.Empresa = 1, .SubcuentasLong = 8});
            EXPECT_EQ(QFileInfo(posting.FicheroExportacion).fileName(), QFileInfo(expected).fileName());
        }
        QFile written(posting.FicheroExportacion);
        QFile expected(QDir(expectedFolder.path()).filePath(QFileInfo(posting.FicheroExportacion).fileName()));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // Without this check, two empty files would pass as equal.
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, expected.readAll());
        EXPECT_EQ(entryCount(), 0);
    }
}

// The posting accounts are module-wide values with their defaults; a new
// posting object reads what was saved.
TEST_F(SalesInvoicePostingTest, PostingParametersRoundTrip)
{
    TAsientoParametros loaded;
    // A value that is no default, so that the comparison below fails if loading leaves the fields
    // untouched when nothing has been saved.
    loaded.CuentaPPago = QStringLiteral("x");
    kvAsientoVentas::LoadPostingParameters(m_conn.get(), loaded);
    EXPECT_EQ(loaded, TAsientoParametros {});
    EXPECT_EQ(loaded.CuentaPPago, QStringLiteral("66530001"));
    EXPECT_EQ(loaded.CuentaFinan, QStringLiteral("76900001"));
    EXPECT_EQ(loaded.CuentaIRPF, QStringLiteral("47300002"));
    EXPECT_EQ(loaded.CuentaSuplidos, QStringLiteral("43800001"));
    EXPECT_TRUE(loaded.CuentaImpuestoEspecial.isEmpty());
    EXPECT_FALSE(loaded.ContabilizarExistencias);

    // Every field differs from its default, so one that is not saved or not read back shows up in
    // the comparison.
    const TAsientoParametros saved {.CuentaPPago = QStringLiteral("66500001"),
        .CuentaFinan = QStringLiteral("76900009"),
        .CuentaIRPF = QStringLiteral("47310000"),
        .CuentaSuplidos = QStringLiteral("44000001"),
        .CuentaImpuestoEspecial = QStringLiteral("63000001"),
        .ContabilizarExistencias = true};
    kvAsientoVentas::SavePostingParameters(m_conn.get(), saved);
    // Created after the save, since the parameters are read on construction.
    TpuAsiento posting(nullptr, *m_conn, kCompany1);
    EXPECT_EQ(posting.Parametros, saved);
}

} // namespace
} // namespace talvo
