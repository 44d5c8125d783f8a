// Random runs of invoicing, roll-back and re-invoicing over a few delivery
// notes of two series (seeded, so every run is the same): after each step the
// notes, invoices, links and bills still agree with each other, a refused run
// changes nothing, and a note whose invoice was kept as "Retrocedida" gets the
// same number and date back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <QHash>
#include <QSqlQuery>

#include "framework/data/fwSession.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using kvFacturarVentas::TpuFacturar;
using kvFacturarVentas::TpuRetrocesoFacturacion;
using testsupport::QueryRows;

// Checks invoicing and roll-back together by comparing what the process does with what the rows
// before each step predict. For each seed the test writes fresh notes, then repeatedly picks at
// random to invoice a group or roll an invoice back, works out from the database whether that must
// succeed, runs it and checks the result. After each step expectConsistent() looks for rows that
// contradict each other. The random draws form one stream per seed, so a draw added, removed or
// moved changes everything that follows it.
constexpr int kNotesPerSeries = 6;
// Steps per seed; with the three seeds below that makes 108.
constexpr int kSteps = 36;
// One bill, two bills, two bills deducting a pending credit bill (the most
// used, so that credit bills get deducted).
const QStringList kMethods {
    QStringLiteral("30D"), QStringLiteral("2PLAZOS"), QStringLiteral("DESC2"), QStringLiteral("DESC2")};

// Result of either kind of run. After a roll-back numero stays empty.
struct Outcome {
    bool committed = false;
    QStringList incidences;
    QString numero; // the invoice made
};

class SalesInvoiceSequencesTest : public test::DataConnectionTest<SalesInvoiceSequencesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_invoice_sequences")); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesInvoiceSequencesTest>::SetUp();
        // Called by the framework and again by the test for every seed, so it has to clear
        // whatever the previous seed left. It then sets up VAT at 21 and 10 per cent, three
        // payment methods, of which DESC2 alone deducts credit bills, and one active counter for
        // each of the two series.
        s_db->exec(QStringLiteral(
            "DELETE FROM FacturasVentas; DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba;"
            " DELETE FROM FacturasVentasComi; DELETE FROM Efectos; DELETE FROM AlbaranesVentasLin;"
            " DELETE FROM AlbaranesVentasCab; DELETE FROM Contadores; DELETE FROM FormasPago;"
            " DELETE FROM TiposIVA; DELETE FROM ClientesCtaPago; DELETE FROM CajasMovimientosDocumentos;"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 0), (1, 'REDUCIDO', 10, 0);"
            " INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto,"
            " DescuentaAbonos) VALUES (1, '30D', 1, 30, 0, 'RECIBO', 0), (1, '2PLAZOS', 2, 30, 30, 'RECIBO', 0),"
            " (1, 'DESC2', 2, 0, 30, 'RECIBO', 1);"
            " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, Incremento, Activo) VALUES"
            " (1, 10, 1, '2024-01-01', 1, 1), (1, 10, 2, '2024-01-01', 1, 1)"));
        // The default company has no parameters added, so these tests set no settlement date that
        // could refuse an invoice.
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::FxMasterCustomer customer;
        customer.account = QStringLiteral("43000001");
        customer.nif = QStringLiteral("12345678Z");
        test::writeCustomer(*s_db, customer);
    }
    void TearDown() override
    {
        // The company settings outlive the fixture object, so they are dropped here before the
        // base class ends the test.
        ClearCompanySettings();
        test::DataConnectionTest<SalesInvoiceSequencesTest>::TearDown();
    }

    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }
    // A missing row gives an empty string, the same as an empty value. The state comparisons below
    // rely on it: no row never equals "0" or "2".
    static QString value(const QString &sql)
    {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QString() : r.first();
    }

    // Notes of each series: sales of one or two VAT types and credit notes
    // (negative lines), each with a payment method picked by the seed.
    static QStringList writeNotes(std::mt19937 &random)
    {
        // Collects the twelve note numbers, six for each series, for the test to choose from.
        QStringList all;
        for (int serie = 1; serie <= 2; ++serie)
            for (int i = 1; i <= kNotesPerSeries; ++i) {
                test::FxSalesHeader h;
                // The series comes first in the number, as in N2-4. The test filters on "N2-" to
                // get the notes of one series.
                h.numero = QStringLiteral("N%1-%2").arg(serie).arg(i);
                h.serie = serie;
                h.fecha = QDate(2024, 1, 5);
                QList<test::FxSalesLine> lines;
                // 0 is a sale with one VAT type, 1 a sale with two, and 2 a credit note.
                const int kind = int(random() % 3);
                // Takes the net and gross amounts as given instead of computing them, so each pair
                // has to agree with its rate. The price equals the net amount.
                const auto lineOf = [](const char *importe, const char *conIVA, const char *tipo, const char *iva) {
                    test::FxSalesLine l;
                    l.importe = QLatin1String(importe);
                    l.importeConIVA = QLatin1String(conIVA);
                    l.precio = l.importe;
                    l.tipoIVA = QLatin1String(tipo);
                    l.iva = QLatin1String(iva);
                    return l;
                };
                if (kind == 2) {
                    // -40 at 21 per cent gives -48.4. These notes are the source of the credit
                    // bills that DESC2 can deduct later.
                    lines << lineOf("-40", "-48.4", "GENERAL", "21");
                } else {
                    // 100 becomes 121 with 21 per cent VAT. The second line adds 30, which becomes
                    // 33 at 10 per cent, so a note of kind 1 totals 154.
                    lines << lineOf("100", "121", "GENERAL", "21");
                    if (kind == 1)
                        lines << lineOf("30", "33", "REDUCIDO", "10");
                }
                // Lines are numbered from 1 once it is known how many there are.
                for (int l = 0; l < lines.size(); ++l)
                    lines[l].linea = l + 1;
                test::writeSalesDocument(*s_db, h, lines);
                // Sets the approval, payment method, currency and tax data directly on the header.
                // The tax number is the one SetUp() gave the customer. The method is drawn after
                // the kind, and DESC2 fills two of the four places, so about half the notes get
                // it.
                s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 1, FormaPago = '%1',"
                                          " Moneda = 'EUR', VenNombre = 'Cliente de Pruebas', NIF = '12345678Z',"
                                          " TipoNIF = 1 WHERE Numero = '%2'")
                               .arg(kMethods.at(int(random() % kMethods.size())), h.numero));
                all << h.numero;
            }
        return all;
    }

    // Invoices the notes in the order given, which matters because the test expects the first one
    // to decide the number.
    static Outcome invoice(const QStringList &notes, const QDate &fecha)
    {
        TpuFacturar process(SessionContext());
        process.ShowIncidencesAtEnd = false;
        process.Albaranes = notes;
        process.FechaFactura = fecha;
        Outcome run;
        run.committed = process.Execute(true);
        // Read after the run, when the process has settled which number the invoice gets.
        run.numero = process.NumFactura;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            run.incidences << process.Incidences()->Items(i)->Text;
        return run;
    }

    // Rolls back a single invoice with a new process object, so that nothing carries over from an
    // earlier step.
    static Outcome rollBack(const QString &numero)
    {
        TpuRetrocesoFacturacion process(1);
        process.ShowIncidencesAtEnd = false;
        bool handed = false;
        // The first call finds handed still false and supplies the number; the second reports the
        // end. Without the flag the process would be given the same invoice over and over.
        process.OnNextItem = [&handed, &process, numero](TfwProcessUnit *, bool &done) {
            done = handed;
            process.NumFactura = numero;
            handed = true;
        };
        Outcome run;
        run.committed = process.Execute(false);
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            run.incidences << process.Incidences()->Items(i)->Text;
        return run;
    }

    // Casting a whole row to text catches a change in any column without naming them, and sorting
    // by that text makes two dumps comparable. The counters are included, so a refused run must
    // not use up a number either.
    static QStringList dump()
    {
        QStringList all;
        for (const char *table : {"FacturasVentas", "FacturasVentasIVA", "FacturasVentasAlba", "FacturasVentasComi",
                 "Efectos", "AlbaranesVentasCab", "Contadores"})
            all << rows(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table)));
        return all;
    }

    // What must hold between every two steps; each row listed breaks it.
    static void expectConsistent()
    {
        // A note is invoiced exactly when one invoice in force links it, and
        // that is the invoice it names.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT c.Numero, c.Estado, COALESCE(c.NumFactura, ''), COUNT(f.Numero),"
                                " string_agg(f.Numero, ',') FROM AlbaranesVentasCab c LEFT JOIN FacturasVentasAlba a"
                                " ON a.Empresa = c.Empresa AND a.NumAlbaran = c.Numero LEFT JOIN FacturasVentas f"
                                " ON f.Empresa = a.Empresa AND f.Numero = a.Numero AND f.Estado > 0"
                                " GROUP BY c.Numero, c.Estado, c.NumFactura"
                                " HAVING (c.Estado = 2) <> (COUNT(f.Numero) = 1)"
                                " OR (c.Estado = 2 AND MAX(f.Numero) <> c.NumFactura) OR c.Estado NOT IN (0, 1, 2)")),
            QStringList());
        // The bills of an invoice in force share its total plus the credit it
        // deducted (negative); one that was rolled back or deleted has none,
        // nor VAT rows.
        EXPECT_EQ(rows(QStringLiteral(
                      "SELECT f.Numero, trim_scale(f.TotalFactura), trim_scale(f.ImporteAbonado),"
                      " trim_scale(SUM(e.ImporteInicial)) FROM FacturasVentas f LEFT JOIN Efectos e"
                      " ON e.Empresa = f.Empresa AND e.Cartera = 0 AND e.Factura = f.Numero WHERE f.Estado > 0"
                      " GROUP BY f.Numero, f.TotalFactura, f.ImporteAbonado"
                      " HAVING COALESCE(SUM(e.ImporteInicial), 0) <> f.TotalFactura + f.ImporteAbonado"
                      " OR COUNT(e.Numero) = 0")),
            QStringList());
        // Looks for leftovers: bills and VAT rows whose invoice is missing or has state 0. The
        // prefix in each row tells which of the two kinds was found when the check fails.
        EXPECT_EQ(rows(QStringLiteral("SELECT 'bill ' || e.Factura FROM Efectos e WHERE NOT EXISTS (SELECT 1"
                                      " FROM FacturasVentas f WHERE f.Empresa = e.Empresa AND f.Numero = e.Factura"
                                      " AND f.Estado > 0) UNION ALL SELECT 'vat ' || i.Numero FROM FacturasVentasIVA i"
                                      " WHERE NOT EXISTS (SELECT 1 FROM FacturasVentas f WHERE f.Empresa = i.Empresa"
                                      " AND f.Numero = i.Numero AND f.Estado > 0)")),
            QStringList());
        // A credit bill that is cancelled was deducted by an invoice in force.
        EXPECT_EQ(rows(QStringLiteral("SELECT e.Factura FROM Efectos e WHERE e.Situacion = 2 AND e.Cancelado = 1"
                                      " AND NOT EXISTS (SELECT 1 FROM FacturasVentas f WHERE f.Empresa = e.Empresa"
                                      " AND f.Numero = e.CanceladoEnFactura AND f.Estado > 0"
                                      " AND f.FacturaAbonada = e.Factura)")),
            QStringList());
    }
};

// Each step invoices one to three notes of a series (in any state, in any
// order) or rolls one invoice back (rolled back ones included). What the
// step must do is worked out from the rows before it.
TEST_F(SalesInvoiceSequencesTest, RandomInvoicingAndRollBackKeepNotesInvoicesAndBillsInStep)
{
    // Count how often each interesting path was taken. They add up over all seeds and are checked
    // at the end.
    int reused = 0;
    int kept = 0;
    int refused = 0;
    int deducted = 0;
    for (const unsigned seed : {11u, 29u, 2024u}) {
        SCOPED_TRACE(seed);
        // Starts each seed from empty notes and invoices and unused counters; otherwise the second
        // seed would write the same note numbers on top of the first one's.
        SetUp();
        std::mt19937 random(seed);
        const QStringList notes = writeNotes(random);
        // Later than the notes, which are dated 5 January.
        QDate fecha(2024, 2, 1);
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE(step);
            // The date advances with every step, roll-backs included, so the first run is on 2
            // February. New invoices therefore come in date order, and a reused invoice has an
            // earlier date than the run, which makes a wrongly renewed date visible.
            fecha = fecha.addDays(1);
            // Taken before anything is run; a refused step must leave exactly this.
            const QStringList before = dump();
            // Includes invoices in state 0, so that a roll-back can also hit one already rolled
            // back.
            const QStringList invoices = rows(QStringLiteral("SELECT Numero FROM FacturasVentas ORDER BY 1"));
            // With no invoice there is nothing to roll back, so the step invoices without making a
            // draw. Otherwise the values 0 to 54 out of 100 choose invoicing.
            if (invoices.isEmpty() || random() % 100 < 55) {
                const int serie = int(random() % 2) + 1;
                // Mostly notes still to invoice, now and then any.
                QStringList group = notes.filter(QStringLiteral("N%1-").arg(serie));
                // Three times in four the choice is limited to open notes. The fourth time, or
                // when none is open, the whole series stays in play, which brings in notes already
                // invoiced and with them refusals.
                if (random() % 4 != 0) {
                    const QStringList open
                        = rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab WHERE Serie = %1"
                                              " AND Estado <> 2 ORDER BY 1")
                                   .arg(serie));
                    if (!open.isEmpty())
                        group = open;
                }
                std::shuffle(group.begin(), group.end(), random);
                // Takes one to three notes, or fewer if the group is smaller. The group is not
                // empty, so first() below has a note to return.
                group = group.mid(0, int(random() % 3) + 1);
                // The prediction takes the number from this note alone; the numbers named by the
                // others in the group are not looked at.
                const QString first = group.first();
                // One note already in state 2 is enough for the whole group to be refused.
                bool invoicedAlready = false;
                for (const QString &n : std::as_const(group))
                    invoicedAlready = invoicedAlready
                        || value(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Numero = '%1'").arg(n))
                            == QStringLiteral("2");
                // Filled for an invoiced note, and also for an open one whose invoice was kept at
                // its roll-back.
                const QString proposed = value(
                    QStringLiteral("SELECT COALESCE(NumFactura, '') FROM AlbaranesVentasCab WHERE Numero = '%1'")
                        .arg(first));
                // State and date together, such as "0|2024-02-07", read now because the run
                // changes the state. Empty if the note names no invoice or the invoice is not
                // there.
                const QString proposedState = proposed.isEmpty()
                    ? QString()
                    : value(QStringLiteral("SELECT Estado || '|' || to_char(Fecha, 'YYYY-MM-DD') FROM FacturasVentas"
                                           " WHERE Numero = '%1'")
                                .arg(proposed));
                // State 0 means that the invoice was rolled back and kept, so its number is free
                // to be used again.
                const bool reuse = proposedState.startsWith(QStringLiteral("0|"));
                // Can be true for an open note. If two notes shared a kept invoice and one of them
                // has since been invoiced again under that number, the other still names it but
                // can no longer have it.
                const bool numberTaken = !proposed.isEmpty() && !reuse;
                const Outcome run = invoice(group, fecha);
                if (invoicedAlready || numberTaken) {
                    EXPECT_FALSE(run.committed) << group.join(u',').toStdString();
                    // The abort message comes last, after the reasons. On an empty list value()
                    // returns an empty string, so the check fails instead of reading out of range.
                    EXPECT_EQ(run.incidences.value(run.incidences.size() - 1), QStringLiteral("Proceso Abortado!"));
                    // The text is checked only when the number is the sole reason; with an
                    // invoiced note in the group as well, the test does not say which error is
                    // reported.
                    if (numberTaken && !invoicedAlready) {
                        EXPECT_TRUE(run.incidences.contains(proposed
                            + QStringLiteral(": No es posible utilizar este número de factura, porqué esta factura "
                                             "ya esiste y no esta retrocedida.")))
                            << run.incidences.join(u'\n').toStdString();
                    }
                    EXPECT_EQ(dump(), before);
                    ++refused;
                } else {
                    // A fatal check, because the checks below read the invoice that this run
                    // should have made.
                    ASSERT_TRUE(run.committed) << group.join(u',').toStdString() << "\n"
                                               << run.incidences.join(u'\n').toStdString();
                    if (reuse) {
                        // The kept number and its date, not the run's.
                        EXPECT_EQ(run.numero, proposed);
                        // mid(2) cuts the "0|" off the earlier state, so "0|2024-02-07" must have
                        // become "1|2024-02-07": in force again, with the old date.
                        EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || to_char(Fecha, 'YYYY-MM-DD')"
                                                       " FROM FacturasVentas WHERE Numero = '%1'")
                                            .arg(proposed)),
                            QStringLiteral("1|") + proposedState.mid(2));
                        ++reused;
                    } else {
                        // Compared with the invoices before the step. A number given back by a
                        // deletion may return, since its row was no longer there.
                        EXPECT_FALSE(invoices.contains(run.numero)) << run.numero.toStdString();
                        EXPECT_EQ(value(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD') FROM FacturasVentas"
                                                       " WHERE Numero = '%1'")
                                            .arg(run.numero)),
                            fecha.toString(Qt::ISODate));
                    }
                    // The database compares and returns a boolean, which reads as "true" in text
                    // form. A nonzero amount means that a pending credit bill was deducted.
                    if (value(QStringLiteral("SELECT ImporteAbonado <> 0 FROM FacturasVentas WHERE Numero = '%1'")
                                  .arg(run.numero))
                        == QStringLiteral("true"))
                        ++deducted;
                    // Every note of the group, not just the first, must now be invoiced under the
                    // number of the run.
                    for (const QString &n : std::as_const(group))
                        EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || NumFactura FROM AlbaranesVentasCab"
                                                       " WHERE Numero = '%1'")
                                            .arg(n)),
                            QStringLiteral("2|") + run.numero);
                }
            } else {
                // The list cannot be empty here, because an empty one always leads to the
                // invoicing branch.
                const QString numero = invoices.at(int(random() % invoices.size()));
                // Read before the run, since a deleted invoice takes its links with it and its
                // notes could not be found afterwards.
                const QStringList linked = rows(QStringLiteral("SELECT NumAlbaran FROM FacturasVentasAlba"
                                                               " WHERE Numero = '%1' ORDER BY 1")
                                                    .arg(numero));
                const bool rolledBack
                    = value(QStringLiteral("SELECT Estado FROM FacturasVentas WHERE Numero = '%1'").arg(numero))
                    == QStringLiteral("0");
                // True when a credit bill of this very invoice has been used by another one.
                // Rolling it back would take away a credit that the other invoice already counts.
                const bool creditDeducted
                    = value(QStringLiteral("SELECT COUNT(*) FROM Efectos WHERE Factura = '%1' AND Situacion = 2"
                                           " AND Cancelado = 1")
                                .arg(numero))
                    != QStringLiteral("0");
                const Outcome run = rollBack(numero);
                // The two reasons do not meet: expectConsistent() has confirmed that an invoice in
                // state 0 has no bills, cancelled or not.
                if (rolledBack || creditDeducted) {
                    EXPECT_FALSE(run.committed);
                    EXPECT_TRUE(run.incidences.contains(numero
                        + (rolledBack ? QStringLiteral(" Esta Factura ya estaba Retrocedida.")
                                      : QStringLiteral(" Factura Abono cancelada por otra factura"))))
                        << run.incidences.join(u'\n').toStdString();
                    EXPECT_EQ(dump(), before);
                    ++refused;
                } else {
                    ASSERT_TRUE(run.committed) << numero.toStdString() << "\n"
                                               << run.incidences.join(u'\n').toStdString();
                    // Whether the invoice is deleted or kept is read from the result and not
                    // predicted. Both are accepted here, and the checks that follow adapt to the
                    // one that happened.
                    const bool deleted
                        = value(QStringLiteral("SELECT COUNT(*) FROM FacturasVentas WHERE Numero = '%1'").arg(numero))
                        == QStringLiteral("0");
                    // An invoice that still exists must be in state 0; this is what makes its
                    // number reusable in a later step.
                    if (!deleted) {
                        EXPECT_EQ(
                            value(QStringLiteral("SELECT Estado FROM FacturasVentas WHERE Numero = '%1'").arg(numero)),
                            QStringLiteral("0"));
                        ++kept;
                    }
                    // Its notes are open again, naming the kept number only.
                    for (const QString &n : linked)
                        EXPECT_EQ(value(QStringLiteral("SELECT Estado || '|' || COALESCE(NumFactura, '')"
                                                       " FROM AlbaranesVentasCab WHERE Numero = '%1'")
                                            .arg(n)),
                            QStringLiteral("1|") + (deleted ? QString() : numero));
                }
            }
            // Runs after refused steps too, and its findings are plain failures, so the sequence
            // goes on and later breaks are reported as well.
            expectConsistent();
            // An ASSERT in this body already returns by itself. This stops the loop after a fatal
            // failure raised inside a function called from here.
            if (HasFatalFailure())
                return;
        }
    }
    // The seeds are chosen so that every path is taken.
    EXPECT_GT(reused, 0);
    // A zero in any of these means that the path was not tried at all and the test proved less
    // than it seems. That can happen after a change to the seeds, the steps, the number of notes
    // or the draws, and calls for other seeds.
    EXPECT_GT(kept, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(deducted, 0);
}

} // namespace
} // namespace talvo
