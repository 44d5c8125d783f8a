// Rolling sales invoices back: what stops a roll-back (and leaves every
// table as it was), what is given back, and when the number goes back to the
// counter.
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using kvFacturarVentas::TpuRetrocesoFacturacion;

// Runs the roll-back process against a test database and compares the rows it leaves behind. The
// fixture starts every test from two invoices, A000001 and A000002, with the counter on the
// second, so the number a test picks decides between a deleted invoice and a kept one. Most tests
// go through rollBack(), which hands the numbers over by callback and collects the commit result,
// the messages and the processed items; the last one drives the one-invoice wrapper. Refusals are
// judged by snapshot(), which reads the tables listed here, so a table left off the list is not
// watched.
const QStringList kTouchedTables {QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
    QStringLiteral("FacturasVentasComi"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"),
    QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Contadores"), QStringLiteral("ClientesCtaPago"),
    QStringLiteral("Proyectos")};

// What one run left behind, copied out of the process object because that object is gone once
// rollBack() returns.
struct RollBackRun {
    bool committed = false;
    // In the expectations below, kind 1 goes with refusals, 2 with warnings that let the run
    // commit, and 0 with plain results.
    QStringList incidences; // "kind:text"
    QStringList processed; // "number/name" in the order processed
};

class SalesInvoiceRollBackTest : public test::DataConnectionTest<SalesInvoiceRollBackTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_invoice_rollback")); }
    void SetUp() override
    {
        // The base set-up goes first because reset() already writes through the connection.
        // reset() is a separate method so that a test with several cases can start over between
        // them.
        test::DataConnectionTest<SalesInvoiceRollBackTest>::SetUp();
        reset();
    }

    // Two invoices of series 1, each with its note, bill, VAT and commission
    // row; the counter ends on the second.
    void reset()
    {
        // The two extra tables are filled by the arrangements but are not part of the snapshot.
        // They still have to be emptied here: a cash-desk row left by one case would block A000002
        // in the next.
        s_db->clearTables(kTouchedTables
            + QStringList {QStringLiteral("AlbaranesVentasLin"), QStringLiteral("CajasMovimientosDocumentos")});
        // Takes away a settlement date set by an earlier case, which would otherwise close the
        // period for A000002.
        setSettlementDate(QString());
        // This is a global, and the rows that the tests insert by hand belong to company 1.
        CurrentCompany = 1;
        // Number and date match the second invoice, so A000002 is the last of the series and
        // A000001 is an older number.
        test::writeInvoiceCounter(*s_db, 1, QStringLiteral("A000002"), QDate(2024, 3, 10));
        writeNote(QStringLiteral("N1"), QStringLiteral("A000001"));
        writeNote(QStringLiteral("N2"), QStringLiteral("A000002"));
        invoice(QStringLiteral("A000001"), QDate(2024, 3, 5), {QStringLiteral("N1")});
        invoice(QStringLiteral("A000002"), QDate(2024, 3, 10), {QStringLiteral("N2")});
    }

    // Writes the company row with or without a VAT settlement date, given as dd-MM-yyyy text. An
    // empty date leaves the parameter out altogether.
    void setSettlementDate(const QString &date)
    {
        test::FxMasterCompany company;
        if (!date.isEmpty())
            company.parameters << QStringLiteral("LiquidacionIVAHastaFecha=") + date;
        test::writeCompany(*s_db, company);
        // Must follow the write: the reload is what makes the new row count for the process run
        // next.
        ReloadCompanySettings(m_conn.get());
    }

    // Writes a note that is already invoiced (state 2) and names its invoice. A receipt number of
    // 0 is the ordinary case without a receipt on account.
    static void writeNote(const QString &numero, const QString &factura, int reciboACuenta = 0)
    {
        test::FxSalesHeader note;
        note.numero = numero;
        note.estado = 2;
        test::writeSalesDocument(*s_db, note, {test::FxSalesLine {}});
        // The collected amount of 5 and the fixed old time stamp are markers: after a roll-back
        // the amount must be back to 0 while the stamp must still read 2024-01-01 10:00.
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET NumFactura = '%1', ImporteCobrado = 5,"
                                  " ReciboACuenta = %2, FechaActualizado = TIMESTAMP '2024-01-01 10:00'"
                                  " WHERE Numero = '%3'")
                       .arg(factura)
                       .arg(reciboACuenta)
                       .arg(numero));
    }

    // Net 100 plus VAT 21 gives the 121 that billOf() uses as the amount of a bill.
    static test::FxInvoiced invoiceOf(const QString &numero, const QDate &fecha, const QStringList &notes)
    {
        test::FxInvoiced f;
        f.header.numero = numero;
        f.header.fecha = fecha;
        f.header.importeNeto = QStringLiteral("100");
        f.header.importeIVA = QStringLiteral("21");
        f.albaranes = notes;
        return f;
    }
    static void invoice(const QString &numero, const QDate &fecha, const QStringList &notes)
    {
        test::writeInvoiced(*s_db, invoiceOf(numero, fecha, notes));
        // Clears whatever bills the invoice has at this point, so that it ends with exactly the
        // one written next.
        s_db->exec(QStringLiteral("DELETE FROM Efectos WHERE Factura = '%1'").arg(numero));
        // The last digit becomes the bill number: A000001 gets bill 1 and A000002 gets bill 2. The
        // tests number their extra bills from 20 up to stay clear of these.
        writeBill(billOf(numero, numero.right(1).toInt()));
    }
    // A receivable bill of the invoice, numbered `number`.
    static test::FxBill billOf(const QString &factura, int number)
    {
        test::FxBill bill;
        bill.number = number;
        bill.document = factura;
        bill.invoice = factura;
        bill.amount = QStringLiteral("121");
        return bill;
    }
    static void writeBill(const test::FxBill &bill) { test::writeBill(*s_db, bill); }

    // Rolls the numbers back in one run, in the order given.
    RollBackRun rollBack(const QStringList &numbers)
    {
        TpuRetrocesoFacturacion process(1);
        RollBackRun run;
        // Position of the next number to hand over. The callback changes it by reference, so it
        // has to outlive Execute().
        qsizetype next = 0;
        // Asked for an item, it either sets NumFactura or reports the end. With one number, the
        // first call hands it over and moves next to 1, and the second finds 1 >= 1 and sets done.
        // An empty list ends at the first call.
        process.OnNextItem = [&numbers, &next, &process](TfwProcessUnit *, bool &done) {
            done = next >= numbers.size();
            if (!done)
                process.NumFactura = numbers.at(next++);
        };
        // Read at the moment the item is reported, because the process object holds just one
        // current number and name and the next item replaces them.
        process.OnItemProcessed = [&run, &process](TfwProcessUnit *) {
            run.processed << process.NumFacturaProcesada + u'/' + process.Nombre;
        };
        run.committed = process.Execute(false);
        // Collected after the run, in the order the process keeps them, since some tests compare
        // the whole list. Entries without text are dropped.
        for (int i = 0; i < process.Incidences()->Count(); ++i) {
            const TfwIncidenceItem *item = process.Incidences()->Items(i);
            if (!item->Text.isEmpty())
                run.incidences << QString::number(item->Kind) + u':' + item->Text;
        }
        return run;
    }

    // Turns each row into one string, with the columns joined by a bar and NULL written as "null",
    // so that NULL and an empty text compare as different. A failing statement marks the test as
    // failed and yields an empty list. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    static QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList result;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
            result << values.join(u'|');
        }
        return result;
    }
    static QString value(const QString &sql)
    {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }
    // Reads whole rows, so a change in any column shows up. Ordering by the first three columns
    // keeps two snapshots comparable, because an update may otherwise change the order in which
    // the database returns rows. Each table name goes in before its rows to mark where they start.
    static QStringList snapshot()
    {
        QStringList all;
        for (const QString &table : kTouchedTables)
            all << table << rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table));
        return all;
    }
};

// Each refusal is an error of the invoice and the run changes no table.
TEST_F(SalesInvoiceRollBackTest, RefusalsChangeNothing)
{
    // One reason to refuse: how to bring it about on top of reset(), and the exact error text,
    // without the kind.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString expected;
    };
    // Builds an arrangement that adds bill 20 to A000002 next to its ordinary bill 2. The shape is
    // captured by value, since the arrangement runs later, inside the loop, when the argument is
    // long gone.
    const auto bill = [](std::function<void(test::FxBill &)> shape) {
        return [shape] {
            test::FxBill b = billOf(QStringLiteral("A000002"), 20);
            shape(b);
            writeBill(b);
        };
    };
    // Each case breaks one condition on otherwise valid data, so the expected error can only come
    // from that condition. The last one sets the settlement date to 10 March, the very date of
    // A000002, and so tests the limit itself.
    const QList<Case> cases {
        {"unknown number", [] {}, QStringLiteral("A000009 Número de factura inexistente")},
        {"already rolled back", [] { s_db->exec(QStringLiteral("UPDATE FacturasVentas SET Estado = 0")); },
            QStringLiteral("A000002 Esta Factura ya estaba Retrocedida.")},
        {"remitted bill", bill([](test::FxBill &b) { b.remittance = QStringLiteral("R1"); }),
            QStringLiteral("A000002 Factura con Efectos Remesados.")},
        {"cancelled bill", bill([](test::FxBill &b) { b.cancelled = 1; }),
            QStringLiteral("A000002 Factura con Efectos Cancelados.")},
        {"cancelled credit bill", bill([](test::FxBill &b) {
             // The same cancelled flag as in the case before; situation 2 is what leads to the
             // other message.
             b.cancelled = 1;
             b.situation = 2;
         }),
            QStringLiteral("A000002 Factura Abono cancelada por otra factura")},
        {"cash-desk collection",
            [] {
                // The movement refers to the invoice through document type 2 and its number; no
                // bill is touched.
                s_db->exec(
                    QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea,"
                                   " TipoMovimiento, TipoDocumento, Documento) VALUES (1, 1, 1, 0, 2, 'A000002')"));
            },
            QStringLiteral("A000002 No es posible retroceder esta factura porque tiene movimientos de caja")},
        {"dated on the VAT settlement date", [this] { setSettlementDate(QStringLiteral("10-03-2024")); },
            QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible introducir, "
                           "modificar o borrar facturas con fecha anterior al 10-03-2024 porque este periodo ya ha "
                           "sido declarado.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, including its settlement date and cash-desk row.
        reset();
        c.arrange();
        // Taken after the arrangement, so that the rows the case itself wrote do not count as
        // changes made by the run.
        const QStringList before = snapshot();
        // The unknown-number case alone asks for A000009. The settlement message does not begin
        // with an invoice number, so it falls to A000002 like the rest.
        const QString number = QString(c.expected).startsWith(QStringLiteral("A000009")) ? QStringLiteral("A000009")
                                                                                         : QStringLiteral("A000002");
        const RollBackRun run = rollBack({number});
        EXPECT_FALSE(run.committed);
        EXPECT_TRUE(run.incidences.contains(QStringLiteral("1:") + c.expected))
            << run.incidences.join(u'\n').toStdString();
        // A refused run adds this second error after the one that explains the refusal.
        EXPECT_TRUE(run.incidences.contains(QStringLiteral("1:Proceso Abortado!")));
        EXPECT_EQ(snapshot(), before);
    }
}

// A000002 is the number the counter stands on, so the invoice is removed instead of being kept as
// rolled back.
TEST_F(SalesInvoiceRollBackTest, HighestNumberIsDeletedAndGivenBack)
{
    // Marks the invoice as printed, to go with the expected message about destroying printed
    // copies.
    s_db->exec(QStringLiteral("UPDATE FacturasVentas SET FechaPrimeraImpr = Fecha WHERE Numero = 'A000002'"));
    const RollBackRun run = rollBack({QStringLiteral("A000002")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    EXPECT_EQ(run.incidences,
        QStringList {QStringLiteral("0:A000002 La Factura ha sido Borrada. Por favor destruya todas las copias "
                                    "impresas de esta factura.")});
    // The customer name is still reported although the invoice row itself is deleted.
    EXPECT_EQ(run.processed, QStringList {QStringLiteral("A000002/Cliente Uno")});
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE Numero = 'A000002'")), QStringLiteral("0"));
    // The links go with the invoice; the older invoice keeps its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumAlbaran FROM FacturasVentasAlba")),
        QStringList {QStringLiteral("A000001|N1")});
    // The rows of A000001 must survive, which shows that the deletes are limited to the one
    // invoice.
    for (const char *table : {"FacturasVentasIVA", "FacturasVentasComi"})
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM %1 ORDER BY 1").arg(QLatin1String(table))),
            QStringList {QStringLiteral("A000001")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Factura FROM Efectos")), QStringList {QStringLiteral("A000001")});
    // The counter steps back and dates itself as the invoice that is now last.
    EXPECT_EQ(
        value(QStringLiteral("SELECT UltimoUsado || '|' || to_char(FechaUltUsado, 'YYYY-MM-DD') FROM Contadores")),
        QStringLiteral("A000001|2024-03-05"));
    // The note is open again, without the number, its stamps untouched.
    EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || ImporteCobrado || '|' || COALESCE(NumFactura, 'null')"
                                   " || '|' || to_char(FechaActualizado, 'YYYY-MM-DD HH24:MI') FROM AlbaranesVentasCab"
                                   " WHERE Numero = 'N2'")),
        QStringLiteral("1|0.0000|null|2024-01-01 10:00"));
}

// The counter stands on A000002, so removing A000001 would leave a gap. The row stays with state 0
// instead.
TEST_F(SalesInvoiceRollBackTest, OlderNumberIsKeptAsRolledBack)
{
    const RollBackRun run = rollBack({QStringLiteral("A000001")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    EXPECT_EQ(run.incidences, QStringList {QStringLiteral("0:A000001 La Factura ha sido Retrocedida")});
    // State, amounts and tax settings are cleared, while the total of 121, the customer name and
    // the date remain.
    EXPECT_EQ(value(QStringLiteral(
                  "SELECT Estado || '|' || ImporteNeto || '|' || ImporteIVA || '|' || PorcIRPF || '|'"
                  " || ImporteCobradoACuenta || '|' || Comision || '|' || ImporteAbonado || '|' || GrupoIRPF || '|'"
                  " || CalculoIRPF || '|' || COALESCE(TipoIRPF, 'null') || '|' || TotalFactura || '|' || Nombre"
                  " || '|' || to_char(Fecha, 'YYYY-MM-DD') FROM FacturasVentas WHERE Numero = 'A000001'")),
        QStringLiteral("0|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0|0|null|121.0000|Cliente Uno|2024-03-05"));
    // Kept invoices keep their links, so invoicing the note again reuses the number.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasVentasAlba ORDER BY 1")),
        QStringList({QStringLiteral("A000001"), QStringLiteral("A000002")}));
    // Unlike after a deletion, the open note goes on naming its invoice.
    EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || NumFactura FROM AlbaranesVentasCab WHERE Numero = 'N1'")),
        QStringLiteral("1|A000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM FacturasVentasIVA ORDER BY 1")),
        QStringList {QStringLiteral("A000002")});
    // The counter does not move, because A000002 is still the last number in use.
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores")), QStringLiteral("A000002"));

    // State 0 now blocks the same invoice, so a second roll-back fails and cannot give things back
    // twice.
    const RollBackRun again = rollBack({QStringLiteral("A000001")});
    EXPECT_FALSE(again.committed);
    EXPECT_TRUE(again.incidences.contains(QStringLiteral("1:A000001 Esta Factura ya estaba Retrocedida.")));
}

// Highest first: each number is the last of the series when its turn comes.
TEST_F(SalesInvoiceRollBackTest, OneRunGivesBackEveryNumberFromTheTop)
{
    // Deleting A000002 moves the counter to A000001, which is then the last number and is deleted
    // as well. In the opposite order A000001 would meet the counter on A000002 and be kept.
    const RollBackRun run = rollBack({QStringLiteral("A000002"), QStringLiteral("A000001")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas")), QStringLiteral("0"));
    // With no invoice left, the counter goes one below the first number.
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores")), QStringLiteral("A000000"));
}

TEST_F(SalesInvoiceRollBackTest, GivesBackWhatTheInvoiceTook)
{
    // A one-off mandate, a deducted credit bill, a receipt on account, a
    // project certification and a journal entry that no longer exists.
    s_db->exec(QStringLiteral(
        "INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, SEPA_ReferenciaMandato, SEPA_TipoPago, ContadorUsada,"
        " Cancelada) VALUES (1, 1, 'C1', 'MANDATO-1', 1, 3, 1), (1, 1, 'C2', '', 1, 3, 1)"));
    // The last certification equals the one put on the invoice below, and the roll-back is
    // expected to take it from 4 to 3.
    s_db->exec(QStringLiteral("INSERT INTO Proyectos (Empresa, Codigo, UltimaCertificacion) VALUES (1, 'OBRA', 4)"));
    // A credit bill of another invoice, already used up: negative, situation 2 and cancelled.
    test::FxBill credit = billOf(QStringLiteral("R000001"), 30);
    credit.amount = QStringLiteral("-20");
    credit.situation = 2;
    credit.cancelled = 1;
    credit.cancelledOn = QDate(2024, 3, 5);
    writeBill(credit);
    // A valid receipt on account for note N1, recognised by situation 3.
    test::FxBill receipt = billOf(QStringLiteral("N1"), 31);
    receipt.situation = 3;
    receipt.cancelled = 1;
    writeBill(receipt);
    // The same for N3 but without situation 3. The run must warn about it and leave it cancelled,
    // and still commit.
    test::FxBill wrongReceipt = billOf(QStringLiteral("N3"), 32);
    wrongReceipt.cancelled = 1;
    writeBill(wrongReceipt);
    // Ties the bills to A000001 in two ways: bill 30 just through its comment, the receipts 31 and
    // 32 through CanceladoEnFactura.
    s_db->exec(QStringLiteral("UPDATE Efectos SET Comentario = 'Descontado en A000001' WHERE Numero = 30;"
                              " UPDATE Efectos SET CanceladoEnFactura = 'A000001' WHERE Numero IN (31, 32)"));
    const int receiptNumber = 31;
    const int wrongNumber = 32;
    // Writes N1 once more, this time pointing at its receipt; N3 is new. Both notes then go on the
    // rewritten invoice.
    writeNote(QStringLiteral("N1"), QStringLiteral("A000001"), receiptNumber);
    writeNote(QStringLiteral("N3"), QStringLiteral("A000001"), wrongNumber);
    test::FxInvoiced f
        = invoiceOf(QStringLiteral("A000001"), QDate(2024, 3, 5), {QStringLiteral("N1"), QStringLiteral("N3")});
    f.estado = 3;
    // C1 starts with three uses and cancelled. One use is given back and the account is opened
    // again, hence "C1|2|0" below.
    f.ctaPago = QStringLiteral("C1");
    f.facturaAbonada = QStringLiteral("R000001");
    f.proyecto = QStringLiteral("OBRA");
    f.metodoFacturacion = 1;
    f.certificacionNum = 4;
    f.enviadaEDI = true;
    test::writeInvoiced(*s_db, f);
    // Points the invoice at entry 77, for which no journal row is written. The run then asks for
    // the entry to be deleted by hand and sets the number on the invoice to 0.
    s_db->exec(QStringLiteral("UPDATE FacturasVentas SET AsientoEjercicio = 2024, AsientoNumero = 77"
                              " WHERE Numero = 'A000001'"));
    // Gives the bills of the invoice state 1, which produces the printed-bills warning but does
    // not stop the run.
    s_db->exec(QStringLiteral("UPDATE Efectos SET Estado = 1 WHERE Factura = 'A000001'"));

    const RollBackRun run = rollBack({QStringLiteral("A000001")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    // The comparison covers order as well as text, so moving a check inside the process shows up
    // here.
    EXPECT_EQ(run.incidences,
        QStringList({QStringLiteral("2:A000001 AVISO: Esta factura ya ha sido enviada a EDI"),
            QStringLiteral("2:A000001 Efectos Impresos."),
            QStringLiteral("2:El Recibo a Cuenta del Albarán: N3 No es correcto"),
            QStringLiteral("0:A000001 Factura Contabilizada. Debera borrar manualmente el asiento contable de esta "
                           "factura."),
            QStringLiteral("0:A000001 La Factura ha sido Retrocedida")}));
    // Only the account with a mandate counts the use back.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, ContadorUsada, Cancelada FROM ClientesCtaPago ORDER BY 1")),
        QStringList({QStringLiteral("C1|2|0"), QStringLiteral("C2|3|1")}));
    // The credit bill can be deducted again: not cancelled, with no comment and no cancellation
    // date.
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelado || '|' || COALESCE(Comentario, '') || '|'"
                                   " || COALESCE(to_char(FechaCancel, 'YYYY'), 'null') FROM Efectos"
                                   " WHERE Factura = 'R000001'")),
        QStringLiteral("0||null"));
    EXPECT_EQ(value(QStringLiteral("SELECT Cancelado || '|' || COALESCE(CanceladoEnFactura, 'null') FROM Efectos"
                                   " WHERE Numero = %1")
                        .arg(receiptNumber)),
        QStringLiteral("0|null"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT Cancelado FROM Efectos WHERE Numero = %1").arg(wrongNumber)), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaCertificacion FROM Proyectos")), QStringLiteral("3"));
    // A000001 is an older number and so its row is kept, but its ties to project, certification,
    // entry and credited invoice are cut.
    EXPECT_EQ(value(QStringLiteral("SELECT MetodoFacturacion || '|' || CertificacionNum || '|' || AsientoNumero"
                                   " || '|' || COALESCE(Proyecto, 'null') || '|' || COALESCE(FacturaAbonada, 'null')"
                                   " FROM FacturasVentas WHERE Numero = 'A000001'")),
        QStringLiteral("0|0|0|null|null"));
}

// A credit invoice's two bills deducted by two invoices: rolling back the
// second gives back its own bill, the first keeps its deduction.
TEST_F(SalesInvoiceRollBackTest, ReleasesOnlyTheCreditBillItCancelled)
{
    for (const int number : {30, 31}) {
        test::FxBill credit = billOf(QStringLiteral("R000001"), number);
        credit.amount = QStringLiteral("-20");
        credit.situation = 2;
        credit.cancelled = 1;
        credit.cancelledOn = QDate(2024, 3, 5);
        writeBill(credit);
    }
    // Numero - 29 gives the last digit, so bill 30 is deducted by A000001 and bill 31 by A000002.
    // The second statement has no condition, and both invoices name R000001 as the one they
    // credit.
    s_db->exec(QStringLiteral("UPDATE Efectos SET CanceladoEnFactura = 'A00000' || (Numero - 29), Comentario = 'x'"
                              " WHERE Factura = 'R000001';"
                              " UPDATE FacturasVentas SET FacturaAbonada = 'R000001', ImporteAbonado = -20"));
    const RollBackRun run = rollBack({QStringLiteral("A000002")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    // Bill 31 is open and its comment gone, though the column still names A000002. Bill 30 must be
    // unchanged, which fails if bills are released by credit invoice alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cancelado, COALESCE(Comentario, ''), CanceladoEnFactura FROM Efectos"
                                  " WHERE Factura = 'R000001' ORDER BY Numero")),
        QStringList({QStringLiteral("30|1|x|A000001"), QStringLiteral("31|0||A000002")}));
}

// Uses a single wrapper for three calls, so the calls must not disturb one another.
TEST_F(SalesInvoiceRollBackTest, WrapperRollsBackOneInvoicePerCall)
{
    kvFacturarVentas::TpuRetrocederFactura wrapper(1);
    wrapper.ShowIncidences = false;
    EXPECT_TRUE(wrapper.Retroceder(QStringLiteral("A000002")));
    // Succeeds by deletion, because the first call has moved the counter back to A000001.
    EXPECT_TRUE(wrapper.Retroceder(QStringLiteral("A000001")));
    // The row no longer exists, so the number is now unknown.
    EXPECT_FALSE(wrapper.Retroceder(QStringLiteral("A000001")));
    // One error for the unknown number and one for the aborted run; the two successful calls add
    // none.
    EXPECT_EQ(wrapper.Process()->Incidences()->ErrorCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas")), QStringLiteral("0"));
}

} // namespace
} // namespace talvo
