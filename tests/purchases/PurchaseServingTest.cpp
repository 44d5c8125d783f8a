// Serving purchase documents on PostgreSQL: a quote becomes an order with
// only its accepted lines, and an order's received quantities become a
// delivery note while the order keeps what is pending.
#include <QSqlQuery>

#include <latch>
#include <thread>
#include <vector>

#include "framework/data/fwSession.h"
#include "purchases/kvPV190.h"
#include "purchases/kvPV290.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/StockMirror.h"

namespace talvo {
namespace {

using kvPV190::TpuServirPresupuesto;
using kvPV290::TpuServirPedido;
using testsupport::QueryRows;

// This changes the published settings, not the company's row in the database, and the change
// outlasts the test that made it. SetUp() therefore switches the history off each time, and a test
// that needs it on must ask for it itself.
void keepOrderHistory(bool on)
{
    PublishCompanySettings([=](TkvRegistroEmpresa &record) {
        record.PedidosComprasGuardarHistorico = on;
        record.Decimales = 2;
    });
}

// One document line: its number, product, pending and accepted/received
// units (in units of measure equal to base units), price, expiry date.
struct FxLine {
    int linea;
    QString producto;
    // The figures are kept as text because they go into the SQL as they are, without quotes, so
    // each has to be a valid number there.
    QString unidades;
    // On a quote this is the accepted quantity, on an order the one received now. writeDocument()
    // stores it as units, as quantity and as quantity to invoice.
    QString recibidas;
    QString precio = QStringLiteral("10");
    QString caducidad = {}; // 'YYYY-MM-DD'; empty: none
};

// Each test writes its documents with plain SQL through writeDocument(), runs one of the two
// serving processes and compares the tables with expected rows. A process takes the number of the
// document to serve and gives back the number of the one it made, which stays empty when it
// refuses.
class PurchaseServingTest : public test::DataDatabaseTest<PurchaseServingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_serving")); }
    void SetUp() override
    {
        test::DataDatabaseTest<PurchaseServingTest>::SetUp();
        // A test before this one may have left the history on.
        keepOrderHistory(false);
        // Only the headers are named for the documents and the notes. The tests count on the lines
        // going with them, since they write the same numbers and lines again.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("Contadores"), QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
        writeWarehouse(*s_db, {});
        writeSupplier(*s_db, {.code = 7, .name = QStringLiteral("Suministros Norte")});
        writeProduct(*s_db, {.code = QStringLiteral("P001")});
        writeProduct(*s_db, {.code = QStringLiteral("P002")});
        writeProduct(*s_db, {.code = QStringLiteral("P003")});
        writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
    }

    // Kind 1 is a quote and kind 2 an order. The header is open, approved and from supplier 7, so
    // a test for a refusal has to spoil it afterwards. A non-empty `extra` becomes the document's
    // reference.
    static void writeDocument(
        int kind, const QString &numero, const QList<FxLine> &lines, const QString &extra = {}, int company = 1)
    {
        // Each arg() fills the lowest marker still left, so the calls must follow the numbers: %1
        // is the optional column, %4 its value and %5 the company. The texts are not escaped, so
        // they must not hold an apostrophe or a percent sign followed by a digit.
        s_db->exec(QStringLiteral(
            "INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Serie, Fecha, Estado,"
            " Conforme, ComProveedor, ComNombre, Almacen, Centro, Cotizacion, MonedaDecimales, FrarProveedor,"
            " FormaPago, GrupoContable%1)"
            " VALUES (%5, %2, '%3', 1, '2026-03-01', 0, 1, 7, 'Suministros Norte', 'Central',"
            " 'Central', 1, 2, 7, 'CONTADO', 'NAC'%4)")
                       .arg(extra.isEmpty() ? QString() : QStringLiteral(", NReferencia"))
                       .arg(kind)
                       .arg(numero)
                       .arg(extra.isEmpty() ? QString() : QStringLiteral(", '") + extra + QStringLiteral("'"))
                       .arg(company));
        // The arg() with five texts fills %4 to %8 in one go and the company comes last as %9. A
        // line of 10 with 4 received gets 10 in both ordered figures, 4 in the three figures of
        // this receipt, and 0 in the totals received so far.
        for (const FxLine &l : lines)
            s_db->exec(QStringLiteral("INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto,"
                                      " Almacen, TipoIVA, IVA, GrupoContable, Unidades, Cantidad, UnidadesRecibidas,"
                                      " CantRecibida, CantAFacturar, Envases, EnvasesRecibidos, TotUnidadesRecibidas,"
                                      " TotCantRecibida, PrecioCompra, FechaCaducidad) VALUES (%9, %1, '%2', %3, '%4',"
                                      " 'Central', 'GENERAL', 21, 'MERC', %5, %5, %6, %6, %6, 0, 0, 0, 0, %7, %8)")
                           .arg(kind)
                           .arg(numero)
                           .arg(l.linea)
                           .arg(l.producto, l.unidades, l.recibidas, l.precio,
                               l.caducidad.isEmpty() ? QStringLiteral("NULL")
                                                     : QStringLiteral("'") + l.caducidad + QStringLiteral("'"))
                           .arg(company));
    }

    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }

    // The errors and warnings of a run, each "kind text".
    static QStringList incidences(const TfwProcessUnit &process)
    {
        // The number in front is the value of the incidence's kind, so the expected texts below
        // begin with 1 or 2 and change if those values do. Other kinds are left out, so a plain
        // notice does not upset a check for the first incidence.
        QStringList out;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            if (process.Incidences()->Items(i)->Kind == ikError || process.Incidences()->Items(i)->Kind == ikWarning)
                out << QString::number(process.Incidences()->Items(i)->Kind) + QStringLiteral(" ")
                        + process.Incidences()->Items(i)->Text;
        return out;
    }

    // The default date is the one the expiry checks are built around: in ReceiptRefusals a line
    // expiring on 10 March is refused and one expiring on the 11th passes.
    static bool receive(TpuServirPedido &process, const QString &order, const QDate &date = QDate(2026, 3, 10))
    {
        process.OrderNumber = order;
        process.DeliveryDate = date;
        process.SupplierNote = QStringLiteral("ALB-77");
        return process.Execute(true);
    }
};

// The quote's accepted lines become the order's, renumbered; the quote is
// kept as history pointing at the order, or goes.
TEST_F(PurchaseServingTest, QuoteIntoOrder)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "deleted");
        // The second round writes Q-1 again, so the first round's quote and order have to go.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("Contadores")});
        // One line accepted in full, one not at all and one in part, 6 of 8.
        writeDocument(1, QStringLiteral("Q-1"),
            {{10000, QStringLiteral("P001"), QStringLiteral("5"), QStringLiteral("5")},
                {20000, QStringLiteral("P002"), QStringLiteral("3"), QStringLiteral("0")},
                {30000, QStringLiteral("P003"), QStringLiteral("8"), QStringLiteral("6")}});
        TpuServirPresupuesto process(nullptr, TfwContext {.Company = 1});
        process.ShowIncidencesAtEnd = false;
        process.QuoteNumber = QStringLiteral("Q-1");
        process.OrderDate = QDate(2026, 3, 5);
        process.KeepQuote = keep;
        QStringList statuses;
        process.OnStatus = [&statuses](const QString &text) { statuses << text; };
        // An ASSERT, because the checks that follow compare with the order number the run gives
        // back.
        ASSERT_TRUE(process.Execute(true)) << incidences(process).join(u'\n').toStdString();
        ASSERT_FALSE(process.OrderNumber.isEmpty());
        EXPECT_EQ(statuses, QStringList {QStringLiteral("Creando Pedido: ") + process.OrderNumber});
        EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Unidades, Cantidad, UnidadesRecibidas, CantRecibida,"
                                      " CantAFacturar, Importe FROM DocumentosComprasLin WHERE TipoDoc = 2"
                                      " ORDER BY Linea")),
            (QStringList {QStringLiteral("10000|P001|5|5|5|5|5|50"), QStringLiteral("20000|P003|6|6|6|6|6|60")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Fecha::date, Estado, NReferencia FROM DocumentosComprasCab"
                                      " WHERE TipoDoc = 2")),
            QStringList {process.OrderNumber + QStringLiteral("|2026-03-05|0|De Presup.: Q-1")});
        // The kept quote is closed with state 2, has the order's number in NumAlbaran and still
        // holds its three lines, the one not accepted included.
        if (keep)
            EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumAlbaran, (SELECT COUNT(*) FROM DocumentosComprasLin"
                                          " WHERE TipoDoc = 1) FROM DocumentosComprasCab WHERE TipoDoc = 1")),
                QStringList {QStringLiteral("2|") + process.OrderNumber + QStringLiteral("|3")});
        else
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasCab WHERE TipoDoc = 1")),
                QStringList {QStringLiteral("0")});
    }
}

TEST_F(PurchaseServingTest, QuoteRefusalsWriteNothing)
{
    writeDocument(1, QStringLiteral("Q-EMPTY"), {});
    // The line is accepted and the quote has content, so the missing approval set below is the
    // only thing left to refuse it for.
    writeDocument(1, QStringLiteral("Q-REF"),
        {{10000, QStringLiteral("P001"), QStringLiteral("1"), QStringLiteral("1")}}, QStringLiteral("Su ref"));
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasCab SET Conforme = 0 WHERE Numero = 'Q-REF'"));
    struct Case {
        const char *quote;
        const char *incidence;
    };
    const Case cases[] = {{"Q-NONE", "1 Q-NONE: Número de Presupuesto Inexistente"},
        {"Q-REF", "2 Q-REF: Presupuesto no Conforme"}, {"Q-EMPTY", "2 Q-EMPTY Presupuesto sin Líneas"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quote);
        TpuServirPresupuesto process(nullptr, TfwContext {.Company = 1});
        process.ShowIncidencesAtEnd = false;
        process.QuoteNumber = QString::fromUtf8(c.quote);
        // The result is not checked here; a refusal shows in the empty order number and in the
        // first incidence.
        process.Execute(true);
        EXPECT_TRUE(process.OrderNumber.isEmpty());
        ASSERT_FALSE(incidences(process).isEmpty());
        EXPECT_EQ(incidences(process).first(), QString::fromUtf8(c.incidence));
        // The two are the quotes written above. Orders share this table, so one created by mistake
        // would make it three.
        EXPECT_EQ(s_db->rowCount(QStringLiteral("DocumentosComprasCab")), 2);
    }
}

// A partial receipt leaves the rest pending and proposed; receiving more
// than ordered closes the line without a pending figure.
TEST_F(PurchaseServingTest, ReceiptQuantities)
{
    // The three lines cover a receipt in part (4 of 10), one above the order (12 of 10) and none
    // at all (0 of 5).
    writeDocument(2, QStringLiteral("O-1"),
        {{10000, QStringLiteral("P001"), QStringLiteral("10"), QStringLiteral("4")},
            {20000, QStringLiteral("P002"), QStringLiteral("10"), QStringLiteral("12")},
            {30000, QStringLiteral("P003"), QStringLiteral("5"), QStringLiteral("0")}});
    TpuServirPedido process(nullptr, TfwContext {.Company = 1});
    process.ShowIncidencesAtEnd = false;
    QStringList statuses;
    process.OnStatus = [&statuses](const QString &text) { statuses << text; };
    ASSERT_TRUE(receive(process, QStringLiteral("O-1"))) << incidences(process).join(u'\n').toStdString();
    ASSERT_FALSE(process.DeliveryNote.isEmpty());
    // The run is expected to announce one step and no more, whatever the number of lines.
    EXPECT_EQ(statuses, QStringList {QStringLiteral("Creando Albaran: ") + process.DeliveryNote});
    EXPECT_EQ(process.SupplierName, QStringLiteral("Suministros Norte"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Fecha::date, ProvAlbaran, NumPedido, ComProveedor, Almacen"
                                  " FROM AlbaranesComprasCab")),
        QStringList {process.DeliveryNote + QStringLiteral("|2026-03-10|ALB-77|O-1|7|Central")});
    // Of P001 10 - 4 = 6 stay pending. For P002 the pending figures are null, shown as '-', and
    // not -2. P003 was not received and gets no line. Each line names the order line it came from,
    // and the amounts follow the received units: 4 x 10 = 40 and 12 x 10 = 120.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Unidades, Cantidad, CantAFacturar,"
                                  " COALESCE(UnidadesPdtes::text, '-'), COALESCE(CantPdte::text, '-'),"
                                  " PedidoCompraNumero, PedidoCompraLinea, Importe FROM AlbaranesComprasLin"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|4|4|4|6.0000|6.0000|O-1|10000|40"),
            QStringLiteral("20000|P002|12|12|12|-|-|O-1|20000|120")}));
    // Without the history setting the fully received line goes.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Unidades, Cantidad, UnidadesRecibidas, CantRecibida,"
                                  " TotUnidadesRecibidas, TotCantRecibida FROM DocumentosComprasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|6|6|6|6|4|4"), QStringLiteral("30000|5|5|5|5|0|0")}));
    // Two lines are still pending, so the order stays open with state 0, though it already carries
    // the number of the note.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumAlbaran FROM DocumentosComprasCab")),
        QStringList {QStringLiteral("0|") + process.DeliveryNote});
    // The note's lines entered stock.
    const QString entries = QStringLiteral(
        "SELECT l.Empresa, 4 AS Origen, l.Numero AS Documento, l.Linea AS DocumentoLin,"
        " NULL::timestamp AS FechaActualizado, c.Fecha, 0 AS Tipo, l.Producto, l.Almacen, '' AS Atributo1,"
        " '' AS Atributo2, '' AS Atributo3, '' AS UnidadMedida, '' AS NumeroSerie,"
        " NULL::timestamp AS FechaCaducidad, l.Unidades, l.Cantidad, l.ImporteDL AS Importe,"
        " NULL::text AS Proyecto FROM AlbaranesComprasLin l JOIN AlbaranesComprasCab c ON"
        " c.Empresa = l.Empresa AND c.Numero = l.Numero");
    // The query above words the movements expected from the note's lines, with 4 as their origin.
    // An empty list means that the movements of that origin agree with them.
    EXPECT_EQ(test::StockMirrorDifferences(s_db->connection(), QStringLiteral("4"), entries), QStringList {});
    // What is still to come follows the order's remaining lines: 6 of P001 and the untouched 5 of
    // P003. The line received in excess no longer counts.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Unidades FROM VistaProductosPdtRecibir ORDER BY Producto")),
        (QStringList {QStringLiteral("P001|6"), QStringLiteral("P003|5")}));
}

// Receiving the whole order: it goes without the history setting and stays
// in "Histórico" with it.
TEST_F(PurchaseServingTest, WholeOrderByHistorySetting)
{
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "history" : "no history");
        keepOrderHistory(history);
        // O-2 is written anew in each round, and the queries below have no filter by number, so
        // documents of the round before would show up in them.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("AlbaranesComprasCab")});
        writeDocument(
            2, QStringLiteral("O-2"), {{10000, QStringLiteral("P001"), QStringLiteral("3"), QStringLiteral("3")}});
        TpuServirPedido process(nullptr, TfwContext {.Company = 1});
        process.ShowIncidencesAtEnd = false;
        ASSERT_TRUE(receive(process, QStringLiteral("O-2"))) << incidences(process).join(u'\n').toStdString();
        // Without history the header itself is gone, so the query gives no row at all and the
        // expected list is empty, not a row with a zero. With history the order is closed with
        // state 2 and keeps its one line.
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumAlbaran, (SELECT COUNT(*) FROM DocumentosComprasLin)"
                                      " FROM DocumentosComprasCab")),
            history ? QStringList {QStringLiteral("2|") + process.DeliveryNote + QStringLiteral("|1")}
                    : QStringList {});
    }
}

// An order of company 2 received while company 1 is open follows company
// 2's own history setting, and the open company stays what it was.
TEST_F(PurchaseServingTest, AnotherCompanysOrderByItsOwnHistorySetting)
{
    // The two companies get opposite settings on purpose. If the run followed company 1's, the
    // order would be deleted and the check of its state below would find no row.
    keepOrderHistory(false);
    writeCompany(*s_db, {.id = 2, .parameters = {QStringLiteral("PedidosComprasGuardarHistorico=1")}});
    // Company 2's row was just written straight to the database, so settings read earlier must not
    // be used for the run.
    ForgetCompanySettings();
    // Master data belongs to a company, so what SetUp() wrote for company 1 is of no use to this
    // order.
    writeWarehouse(*s_db, {.company = 2});
    writeSupplier(*s_db, {.company = 2, .code = 7, .name = QStringLiteral("Suministros Norte")});
    writeProduct(*s_db, {.company = 2, .code = QStringLiteral("P001")});
    writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}}, 2);
    writeDocument(
        2, QStringLiteral("O-2"), {{10000, QStringLiteral("P001"), QStringLiteral("3"), QStringLiteral("3")}}, {}, 2);
    // Taken before the run, which works for company 2, and compared again at the end.
    const int open = CurrentCompany;
    TpuServirPedido process(nullptr, TfwContext {.Company = 2});
    process.ShowIncidencesAtEnd = false;
    ASSERT_TRUE(receive(process, QStringLiteral("O-2"))) << incidences(process).join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Numero FROM AlbaranesComprasCab")),
        QStringList {QStringLiteral("2|") + process.DeliveryNote});
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Estado, NumAlbaran FROM DocumentosComprasCab")),
        QStringList {QStringLiteral("2|2|") + process.DeliveryNote});
    EXPECT_EQ(int(CurrentCompany), open);
}

TEST_F(PurchaseServingTest, ReceiptRefusals)
{
    writeDocument(
        2, QStringLiteral("O-NOTHING"), {{10000, QStringLiteral("P001"), QStringLiteral("3"), QStringLiteral("0")}});
    writeDocument(2, QStringLiteral("O-EMPTY"), {});
    // The second line expires on the very day of the note, the edge of the rule. The first has no
    // expiry date and nothing wrong with it, so this also shows that one bad line stops the whole
    // receipt.
    writeDocument(2, QStringLiteral("O-EXPIRY"),
        {{10000, QStringLiteral("P001"), QStringLiteral("3"), QStringLiteral("3")},
            {20000, QStringLiteral("P002"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("10"),
                QStringLiteral("2026-03-10")}});
    struct Case {
        const char *order;
        const char *incidence;
    };
    // The first three orders fail on the order itself and the last one on a line, so its text
    // names the product and not the order.
    const Case cases[]
        = {{"O-NONE", "1 O-NONE: Número de Pedido Inexistente"}, {"O-EMPTY", "2 O-EMPTY Pedido sin Lineas"},
            {"O-NOTHING", "2 O-NOTHING No hay lineas Pendientes con Cantidad Recibida"},
            {"O-EXPIRY",
                "1 Producto : P002 - Fecha Caducidad, El valor de este campo no puede ser inferior o igual al campo "
                "Fecha"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        TpuServirPedido process(nullptr, TfwContext {.Company = 1});
        process.ShowIncidencesAtEnd = false;
        receive(process, QString::fromUtf8(c.order));
        EXPECT_TRUE(process.DeliveryNote.isEmpty());
        ASSERT_FALSE(incidences(process).isEmpty());
        EXPECT_EQ(incidences(process).first(), QString::fromUtf8(c.incidence));
        // Nothing written, the order untouched.
        EXPECT_EQ(s_db->rowCount(QStringLiteral("AlbaranesComprasCab")), 0);
        // The two lines of O-EXPIRY have 3 each proposed as received. The sum is checked after
        // every case, so it must still be 6 once that order has been tried.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT SUM(CantRecibida)::text FROM DocumentosComprasLin WHERE Numero = 'O-EXPIRY'")),
            QStringList {QStringLiteral("6.0000")});
    }
    // An expiry date after the note's date passes.
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasLin SET FechaCaducidad = '2026-03-11' WHERE Linea = 20000"));
    TpuServirPedido process(nullptr, TfwContext {.Company = 1});
    process.ShowIncidencesAtEnd = false;
    EXPECT_TRUE(receive(process, QStringLiteral("O-EXPIRY"))) << incidences(process).join(u'\n').toStdString();
}

// Two sessions receiving the same order at once make one delivery note: the
// second waits for the first and then finds nothing left to receive.
TEST_F(PurchaseServingTest, TwoSessionsReceiveOnce)
{
    writeDocument(
        2, QStringLiteral("O-3"), {{10000, QStringLiteral("P001"), QStringLiteral("3"), QStringLiteral("3")}});
    constexpr int kSessions = 2;
    // -1 stands for a thread that never got a result. If one commits and the other throws, the sum
    // is 1 - 1 = 0 and the check below fails, while a refusal gives 1 + 0 = 1. The elements are
    // int because each thread writes its own one, and those of a vector<bool> could share memory.
    std::vector<int> committed(kSessions, -1);
    std::vector<QStringList> texts(kSessions);
    // Holds each thread until both have built their process, so that the two receipts start as
    // close together as possible.
    std::latch start(kSessions);
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        // The index is taken by value, since the loop goes on changing it while the threads run.
        // Each thread has a process of its own and shares only the result lists, where it writes
        // at its own index.
        sessions.emplace_back([s, &committed, &texts, &start] {
            // An exception leaving a thread's function would end the whole test program. Caught
            // here, it becomes a text that is printed when the check fails.
            try {
                TpuServirPedido process(nullptr, TfwContext {.Company = 1});
                process.ShowIncidencesAtEnd = false;
                start.arrive_and_wait();
                committed[s] = receive(process, QStringLiteral("O-3")) ? 1 : 0;
                texts[s] = incidences(process);
            } catch (const std::exception &e) {
                texts[s] << QString::fromUtf8(e.what());
            }
        });
    }
    // The results may be read only after both joins, and a thread that is destroyed without being
    // joined ends the program.
    for (std::thread &t : sessions)
        t.join();
    EXPECT_EQ(committed[0] + committed[1], 1)
        << texts[0].join(u'\n').toStdString() << texts[1].join(u'\n').toStdString();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("AlbaranesComprasCab")), 1);
    // The order's 3 units were received once; a second receipt would have made it 6.
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(Unidades)::text FROM AlbaranesComprasLin")),
        QStringList {QStringLiteral("3.0000")});
}

} // namespace
} // namespace talvo
