// Serving sales documents: a quote into an order (TpuServirPresupuesto) and
// orders into delivery notes or stock transfers (TpuServirPedido). A table of
// serving cases over the settings that change the outcome, the run undone by
// one stock refusal, the skipped orders, the movements and pending summary
// the notes leave, the Intrastat figures of a served line, and two sessions
// serving the same order at once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <latch>
#include <thread>

#include "documents/kvIntrastat.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwServices.h"
#include "sales/SalesServices.h"
#include "sales/kvServirVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StockMirror.h"
#include "tests/support/Unowned.h"

namespace talvo::kvServirVentas {
namespace {

using sales::TestEnvironment;
using testsupport::C;

// The order is dated two days before it is served, so a document dated 2026-05-06 shows that its
// date came from the run and not from the order.
const QDate kOrderDay(2026, 5, 4);
const QDate kServeDay(2026, 5, 6);

// By default a line has 10 units of P001, all of them to send, and a case names just what differs.
// Designated initializers must follow the order of declaration, so moving a member here breaks the
// cases that name several.
struct FxOrderLine {
    int linea = 1;
    QString producto = QStringLiteral("P001");
    const char *cantidad = "10";
    const char *cantAEnviar = "10";
    QString extraSql = {}; // more columns of the line: "Descripcion = 'x'"
};

// The default is an approved order of customer 1 with one full line. Passing an empty list for
// lines gives an order without lines, which is a case of its own. extraSql goes into the SET list
// of an UPDATE, so it has to read "Column = value".
struct FxOrder {
    QString numero = QStringLiteral("P-1");
    int serie = 1;
    int cliente = 1;
    int conforme = 1;
    QString extraSql = {}; // more columns of the header
    QList<FxOrderLine> lines = {FxOrderLine {}};
};

// A test writes its orders with writeOrder, runs them with serve and then compares what the tables
// hold. notes, noteLines and orderLines return each row as text joined by "|", so one string list
// states the whole expected outcome. Company, products and warehouses are shared by the suite,
// while documents and customers are written anew by SetUp.
class SalesServingTest : public test::DataConnectionTest<SalesServingTest> {
protected:
    // Short stock is allowed with a warning.
    static test::FxMasterCompany lenientCompany()
    {
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("AvisaStockNegativo=-1"), QStringLiteral("PermiteSalidaStockNegativo=-1")};
        return company;
    }

    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_serving"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'),"
                           " (1, 'TPV1', 'Tienda')"));
        test::writeCompany(*s_db, lenientCompany());
        for (const char *code : {"P001", "P002"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            // Stock transfers are priced at this cost: 3 units moved give an amount of 12 in the
            // transfer test.
            product.lastCost = QStringLiteral("4");
            test::writeProduct(*s_db, product);
        }
    }

    // Some tests call this again between their cases, so it has to clear the tables itself instead
    // of counting on a fresh database.
    void SetUp() override
    {
        test::DataConnectionTest<SalesServingTest>::SetUp();
        // Contadores is emptied along with the documents, so numbering starts again and each case
        // can expect A000001. The two product flags are set back because the stock test changes
        // them on rows that the whole suite shares.
        s_db->exec(QStringLiteral(
            "DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; DELETE FROM AlbaranesVentasLin;"
            " DELETE FROM AlbaranesVentasCab; DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
            " DELETE FROM Contadores; DELETE FROM Clientes; DELETE FROM DocumentosVentasLinComponentes;"
            " DELETE FROM AlbaranesVentasLinComponentes;"
            " UPDATE Productos SET AvisaFaltaStock = 0, Bloqueado = 0"));
        ReloadCompanySettings(m_conn.get());
        // Customers are deleted and rewritten, which also removes the split percentage that some
        // serving cases store in customer 1.
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, customer);
        }
    }

    // The shared builder writes the document first. An UPDATE then fills the columns set here by
    // SQL, so extraSql can also override what the builder stored.
    void writeOrder(const FxOrder &order)
    {
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = order.numero;
        h.serie = order.serie;
        h.cliente = order.cliente;
        h.fecha = kOrderDay;
        QList<test::FxSalesLine> lines;
        // Units and quantity are given the same figure, and so are the three amounts to send and
        // to invoice. The cases therefore need just two numbers per line, such as 10 ordered and 3
        // to send.
        for (const FxOrderLine &l : order.lines) {
            test::FxSalesLine line = sales::LineOf(l.linea, l.producto);
            line.unidades = QString::fromLatin1(l.cantidad);
            line.cantidad = line.unidades;
            line.unidadesAEnviar = QString::fromLatin1(l.cantAEnviar);
            line.cantAEnviar = line.unidadesAEnviar;
            line.cantAFacturar = line.unidadesAEnviar;
            lines << line;
        }
        test::writeSalesDocument(*s_db, h, lines);
        // The carrier MRW and the name "Cliente n" set here are what the expected notes and
        // results show later. TipoDoc 2 keeps the change to orders, since quotes live in the same
        // table.
        s_db->exec(
            QStringLiteral("UPDATE DocumentosVentasCab SET Conforme = %1, Transportista = 'MRW',"
                           " VenNombre = 'Cliente %2'%3 WHERE TipoDoc = 2 AND Numero = '%4'")
                .arg(order.conforme)
                .arg(order.cliente)
                .arg(order.extraSql.isEmpty() ? QString() : QStringLiteral(", ") + order.extraSql, order.numero));
        // Lines without extra columns are passed over, because an UPDATE with an empty SET list is
        // not valid SQL.
        for (const FxOrderLine &l : order.lines)
            if (!l.extraSql.isEmpty())
                s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET %1 WHERE TipoDoc = 2 AND Numero = '%2'"
                                          " AND Linea = %3")
                               .arg(l.extraSql, order.numero)
                               .arg(l.linea));
    }

    // What a run left behind, copied out of the process object before that object goes out of
    // scope.
    struct Run {
        bool committed = false;
        QStringList incidences;
        QStringList results; // Tipo|NumAlbaran|NombreCliente
    };

    // Serves the given orders as one run, hence in one transaction: if one order is refused, the
    // notes of the others go too. The end-of-run window is switched off and the incidences are
    // returned to the caller instead.
    Run serve(const QStringList &orders, const TServeSettings &settings = {}, const QString &carrier = {})
    {
        TpuServirPedido p(nullptr, TestEnvironment(), settings);
        p.ShowIncidencesAtEnd = false;
        p.DeliveryDate = kServeDay;
        p.Carrier = carrier;
        int next = 0;
        // The process asks here for each next order. The handler either puts the next number into
        // OrderNumber or sets done once the list is used up, so an empty list ends the run at
        // once.
        p.OnNextItem = [&](TfwProcessUnit *, bool &done) {
            done = next >= orders.size();
            if (!done)
                p.OrderNumber = orders.at(next++);
        };
        Run run;
        // With false the run takes its orders from OnNextItem. The tests that serve a single
        // document pass true and set its number beforehand.
        run.committed = p.Execute(false);
        for (int i = 0; i < p.Incidences()->Count(); ++i)
            run.incidences << p.Incidences()->Items(i)->Text;
        // One row for each document made. Tipo is "A" for a delivery note and "T" for a transfer,
        // and for a transfer NombreCliente holds the destination warehouse.
        TfwMemoryDataSet *r = p.Resultado();
        for (r->First(); !r->Eof(); r->Next())
            run.results << r->FieldByName(QStringLiteral("Tipo"))->AsString() + u'|'
                    + r->FieldByName(QStringLiteral("NumAlbaran"))->AsString() + u'|'
                    + r->FieldByName(QStringLiteral("NombreCliente"))->AsString();
        return run;
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // RegimenIVA is read as 0 when it is null, so an ordinary note shows 0 in the third place and
    // one of the exempt series shows 2.
    QStringList notes()
    {
        return rows(QStringLiteral("SELECT Numero, Serie, COALESCE(RegimenIVA, 0), Transportista, NumPedido,"
                                   " to_char(Fecha, 'YYYY-MM-DD') FROM AlbaranesVentasCab ORDER BY Numero"));
    }
    // The fifth value is what was still pending after this note: serving 3 of 10 gives "3|7". A
    // text line has no product, so its third value is empty.
    QStringList noteLines()
    {
        return rows(QStringLiteral("SELECT Numero, Linea, COALESCE(Producto, ''), Cantidad, COALESCE(CantPdte, 0),"
                                   " COALESCE(TipoIVA, ''), Importe FROM AlbaranesVentasLin ORDER BY Numero, Linea"));
    }
    // Linea|Cantidad|CantAEnviar|CantEnviada, or "deleted" without header.
    QStringList orderLines(const QString &numero = QStringLiteral("P-1"))
    {
        // The header row starts with "cab", followed by the state and the last document made from
        // the order, or "-" if it was never served.
        QStringList out = rows(QStringLiteral("SELECT 'cab ' || Estado || ' ' || COALESCE(NumAlbaran, '-') FROM"
                                              " DocumentosVentasCab WHERE TipoDoc = 2 AND Numero = '%1'")
                                   .arg(numero));
        // The lines are still read when the header is gone, so lines left behind without a header
        // would show up after "deleted" and fail the comparison.
        if (out.isEmpty())
            out << QStringLiteral("deleted");
        out << rows(QStringLiteral("SELECT Linea, Cantidad, CantAEnviar, COALESCE(CantEnviada, 0) FROM"
                                   " DocumentosVentasLin WHERE TipoDoc = 2 AND Numero = '%1' ORDER BY Linea")
                        .arg(numero));
        return out;
    }
};

TEST_F(SalesServingTest, ServingCases)
{
    // With refill on, which is the default, the rest is proposed for sending again: 3 of 10 leaves
    // "1|7|7|3". With it off the rest stays pending with nothing to send, "1|7|0|3".
    const TServeSettings refillOff {.PedidosVentasAutoRellenarCantEnviar = false};
    // With history kept, a fully served order stays with state 1 and its line at zero. Under the
    // default settings the served line is deleted, and the header follows once no line remains.
    const TServeSettings history {.PedidosGuardarHistorico = true};
    // Makes series 2 the exempt one: its note is numbered with B, carries regime 2 and has no VAT
    // type on its lines.
    const TServeSettings exempt {.SerieIVAExento = 2};
    // Turns on the division of an order between two notes, by the percentage that the customer has
    // in LibreNumerico1.
    const TServeSettings split {.TPV_RepartoPedidosActivado = true};
    const QString textLine = QStringLiteral("Descripcion = 'Aviso'");
    // orderAfter is the order as orderLines reads it once the run is over. customerSql is a SET
    // list for customer 1, empty where the customer needs no change.
    struct Case {
        const char *name;
        FxOrder order;
        TServeSettings settings;
        QString carrier;
        QString customerSql;
        QStringList notes, noteLines, orderAfter;
    };
    // In the split cases 60 percent goes to the second note: of 10 units, 6 go to L000001 and 4
    // stay in A000001. A single unit is not cut into 0.6 and 0.4 but goes whole into the first
    // note, and no second one is made. The order's quantities stay as they were in both cases.
    // Periodic orders and orders with a project are exceptions to the deletion of served lines.
    const Case cases[] = {
        {"3 of 10, refill on", FxOrder {.lines = {{.cantAEnviar = "3"}}}, {}, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|3|7|GENERAL|30"}, {"cab 0 A000001", "1|7|7|3"}},
        {"3 of 10, refill off", FxOrder {.lines = {{.cantAEnviar = "3"}}}, refillOff, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|3|7|GENERAL|30"}, {"cab 0 A000001", "1|7|0|3"}},
        {"periodic order keeps its pending", FxOrder {.extraSql = "Periodicidad = 'MENSUAL'"}, {}, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"},
            {"cab 0 A000001", "1|10|10|10"}},
        {"history off: the served line and the order go", FxOrder {.lines = {{}, {.linea = 2, .cantAEnviar = "0"}}}, {},
            {}, {}, {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"},
            {"cab 0 A000001", "2|10|10|0"}},
        {"history off: the last line takes the order with it", FxOrder {}, {}, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"}, {"deleted"}},
        {"history off: an order with project keeps its lines", FxOrder {.extraSql = "Proyecto = 'OBRA'"}, {}, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"}, {"cab 0 A000001", "1|0|0|10"}},
        {"history on: nothing pending, the order is history", FxOrder {}, history, {}, {},
            {"A000001|1|0|MRW|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"}, {"cab 1 A000001", "1|0|0|10"}},
        {"the exempt series", FxOrder {.serie = 2}, exempt, {}, {}, {"B000001|2|2|MRW|P-1|2026-05-06"},
            {"B000001|10000|P001|10|0||100"}, {"deleted"}},
        {"a carrier overrides the order's", FxOrder {}, {}, QStringLiteral("SEUR"), {},
            {"A000001|1|0|SEUR|P-1|2026-05-06"}, {"A000001|10000|P001|10|0|GENERAL|100"}, {"deleted"}},
        {"a text line to send goes with no quantity in its place",
            FxOrder {.lines = {{.cantAEnviar = "4"},
                         {.linea = 2, .producto = {}, .cantidad = "0", .cantAEnviar = "1", .extraSql = textLine},
                         {.linea = 3, .producto = QStringLiteral("P002"), .cantAEnviar = "2"}}},
            {}, {}, {}, {"A000001|1|0|MRW|P-1|2026-05-06"},
            {"A000001|10000|P001|4|6|GENERAL|40", "A000001|20000||0|0|GENERAL|0", "A000001|30000|P002|2|8|GENERAL|20"},
            {"cab 0 A000001", "1|6|6|4", "3|8|8|2"}},
        {"split 60 of 10: 4 and 6", FxOrder {}, split, {}, QStringLiteral("LibreNumerico1 = 60"),
            {"A000001|1|0|MRW|P-1|2026-05-06", "L000001|12|0|MRW|P-1|2026-05-06"},
            {"A000001|10000|P001|4|0|GENERAL|40", "L000001|10000|P001|6|0|GENERAL|60"}, {"cab 0 L000001", "1|10|10|0"}},
        {"split 60 of 1: all in the first note", FxOrder {.lines = {{.cantidad = "1", .cantAEnviar = "1"}}}, split, {},
            QStringLiteral("LibreNumerico1 = 60"), {"A000001|1|0|MRW|P-1|2026-05-06"},
            {"A000001|10000|P001|1|0|GENERAL|10"}, {"cab 0 A000001", "1|1|1|0"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Without this the documents and counters of the previous case would remain, and A000001
        // would be taken already.
        SetUp();
        writeOrder(k.order);
        // Has to come after SetUp, which writes the customers anew and would wipe the change.
        if (!k.customerSql.isEmpty())
            s_db->exec(QStringLiteral("UPDATE Clientes SET ") + k.customerSql + QStringLiteral(" WHERE Codigo = 1"));
        const Run run = serve({k.order.numero}, k.settings, k.carrier);
        EXPECT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
        EXPECT_EQ(notes(), k.notes);
        EXPECT_EQ(noteLines(), k.noteLines);
        EXPECT_EQ(orderLines(), k.orderAfter);
    }
}

TEST_F(SalesServingTest, TransferForAPointOfSaleWarehouse)
{
    writeOrder(FxOrder {.extraSql = QStringLiteral("AlmacenDestinoTPV = 'TPV1'"),
        .lines = {{.cantAEnviar = "3"}, {.linea = 2, .producto = QStringLiteral("P002"), .cantAEnviar = "0"}}});
    const Run run = serve({QStringLiteral("P-1")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    EXPECT_EQ(run.results, QStringList {QStringLiteral("T|1000001|TPV1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, DocumentoExterno, to_char(Fecha, 'YYYY-MM-DD')"
                                  " FROM TraspasosProductosCab")),
        QStringList {QStringLiteral("1000001|1|P-1|2026-05-06")});
    // Only the line with something to send; priced at the last cost.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Unidades, Cantidad, Precio, Importe, AlmacenOrigen,"
                                  " AlmacenDestino FROM TraspasosProductosLin")),
        QStringList {QStringLiteral("10000|P001|3|3|4|12|Central|TPV1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(orderLines(),
        (QStringList {QStringLiteral("cab 0 1000001"), QStringLiteral("1|7|7|3"), QStringLiteral("2|10|0|0")}));
    // Builds the stock movements that the transfer should have left and compares them with the
    // stored ones of origin 2. The lateral join doubles each line, with Tipo 1 at the origin
    // warehouse and Tipo 0 at the destination, so the 3 units must show up once at Central and
    // once at TPV1. An empty list means that both sides agree.
    EXPECT_EQ(
        test::StockMirrorDifferences(s_db->connection(), QStringLiteral("2"),
            QStringLiteral("SELECT l.Empresa, 2 AS Origen, l.Numero::text AS Documento, l.Linea AS DocumentoLin,"
                           " NULL::timestamp AS FechaActualizado, c.Fecha, w.Tipo, l.Producto, w.Almacen,"
                           " '' AS Atributo1, '' AS Atributo2, '' AS Atributo3, '' AS UnidadMedida, '' AS NumeroSerie,"
                           " NULL::timestamp AS FechaCaducidad, l.Unidades, l.Cantidad, l.Importe, NULL AS Proyecto"
                           " FROM TraspasosProductosLin l JOIN TraspasosProductosCab c ON c.Empresa = l.Empresa"
                           " AND c.Numero = l.Numero CROSS JOIN LATERAL (VALUES (1, l.AlmacenOrigen),"
                           " (0, l.AlmacenDestino)) w (Tipo, Almacen)")),
        QStringList());
}

TEST_F(SalesServingTest, ResultsOfSeveralOrdersAndTheMovementsTheyLeave)
{
    // P-1 is served in part and stays open, while P-2 is served in full and disappears. The
    // pending summary checked at the end has to reflect both changes.
    writeOrder(FxOrder {.lines = {{.cantAEnviar = "3"}}});
    writeOrder(FxOrder {.numero = QStringLiteral("P-2"), .cliente = 2});
    const Run run = serve({QStringLiteral("P-1"), QStringLiteral("P-2")});
    ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
    // The results come in the order in which the documents were served, each with the customer
    // name of its own order.
    EXPECT_EQ(
        run.results, (QStringList {QStringLiteral("A|A000001|Cliente 1"), QStringLiteral("A|A000002|Cliente 2")}));
    EXPECT_EQ(test::StockMirrorDifferences(s_db->connection(), QStringLiteral("5"), test::DeliveryNoteMovementMirror()),
        QStringList());
    // The pending summary still agrees with the order lines it counts.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT l.Producto, SUM(l.Unidades - COALESCE(l.UnidadesEnviadas, 0)) FROM DocumentosVentasLin l"
                  " JOIN DocumentosVentasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero ="
                  " l.Numero WHERE l.TipoDoc = 2 AND c.Estado = 0 AND l.Unidades - COALESCE(l.UnidadesEnviadas, 0)"
                  " > 0 GROUP BY 1 ORDER BY 1")),
        rows(QStringLiteral("SELECT Producto, Unidades FROM VistaProductosPdtServir ORDER BY 1")));
}

TEST_F(SalesServingTest, StockRefusalRollsTheWholeRunBackAWarningDoesNot)
{
    // Just P002 asks for the shortage warning. P-1 serves P001, so exactly one incidence is
    // expected and it must name P002.
    s_db->exec(QStringLiteral("UPDATE Productos SET AvisaFaltaStock = 1 WHERE Codigo = 'P002'"));
    writeOrder(FxOrder {});
    writeOrder(FxOrder {.numero = QStringLiteral("P-2"), .lines = {{.producto = QStringLiteral("P002")}}});
    // Short of stock but allowed: a warning, and the notes stay.
    const Run warned = serve({QStringLiteral("P-1"), QStringLiteral("P-2")});
    EXPECT_TRUE(warned.committed);
    ASSERT_EQ(warned.incidences.size(), 1) << warned.incidences.join(u'\n').toStdString();
    EXPECT_TRUE(warned.incidences[0].contains(QStringLiteral("P002"))) << warned.incidences[0].toStdString();
    EXPECT_EQ(notes().size(), 2);

    // Clears the orders and notes of the first run and sets AvisaFaltaStock back to 0, so what
    // follows depends on the block alone.
    SetUp();
    // A blocked product is refused whatever the stock.
    s_db->exec(QStringLiteral("UPDATE Productos SET Bloqueado = 1 WHERE Codigo = 'P002'"));
    // The good order comes first on purpose: it has been served by the time P-2 is refused, so the
    // checks below show that finished work is undone as well.
    writeOrder(FxOrder {});
    writeOrder(FxOrder {.numero = QStringLiteral("P-2"), .lines = {{.producto = QStringLiteral("P002")}}});
    const Run refused = serve({QStringLiteral("P-1"), QStringLiteral("P-2")});
    EXPECT_FALSE(refused.committed);
    ASSERT_FALSE(refused.incidences.isEmpty());
    // A run that is undone closes its incidences with this text, after the reason for the refusal.
    EXPECT_EQ(refused.incidences.last(), QStringLiteral("Proceso Abortado!"));
    EXPECT_EQ(notes(), QStringList());
    // P-1 is back as written: no note number, 10 pending, 10 to send and none sent.
    EXPECT_EQ(orderLines(), (QStringList {QStringLiteral("cab 0 -"), QStringLiteral("1|10|10|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Origen = 5")), QStringList {"0"});
    s_db->exec(QStringLiteral("UPDATE Productos SET Bloqueado = 0"));
}

TEST_F(SalesServingTest, OrdersSkippedAndTheMissingOne)
{
    // Three reasons to skip an order: not approved, without lines, and with lines but nothing to
    // send. Each leaves an incidence, yet the run as a whole still commits.
    writeOrder(FxOrder {.numero = QStringLiteral("NC"), .conforme = 0});
    writeOrder(FxOrder {.numero = QStringLiteral("NL"), .lines = {}});
    writeOrder(FxOrder {.numero = QStringLiteral("N0"), .lines = {{.cantAEnviar = "0"}}});
    const Run skipped = serve({QStringLiteral("NC"), QStringLiteral("NL"), QStringLiteral("N0")});
    EXPECT_TRUE(skipped.committed);
    EXPECT_EQ(skipped.incidences,
        (QStringList {QStringLiteral("NC: Pedido no Conforme"), QStringLiteral("NL Pedido sin Lineas"),
            QStringLiteral("N0 No hay lineas Pendientes de Servir")}));
    EXPECT_EQ(notes(), QStringList());
    // A skipped order is not written to. It has no note number, and its quantity to send stays at
    // 0 instead of being refilled.
    EXPECT_EQ(orderLines(QStringLiteral("N0")), (QStringList {QStringLiteral("cab 0 -"), QStringLiteral("1|10|0|0")}));

    // P-1 could be served, but it shares its run with a number that does not exist. Unlike a
    // skipped order, a missing one makes the run fail, so P-1 gets no note either.
    writeOrder(FxOrder {});
    const Run missing = serve({QStringLiteral("P-1"), QStringLiteral("NADA")});
    EXPECT_FALSE(missing.committed);
    EXPECT_EQ(missing.incidences.value(0), QStringLiteral("NADA: Número de Pedido Inexistente"));
    EXPECT_EQ(notes(), QStringList());
}

TEST_F(SalesServingTest, AFullyServedIntraEULineKeepsItsIntrastatAmount)
{
    // An intra-EU order whose line already carries its Intrastat data. All 10 units are sent, so
    // the note has to take over the whole 100 of the invoiced amount.
    writeOrder(FxOrder {.extraSql = QStringLiteral("RegimenIVA = 4"),
        .lines = {{.extraSql = QStringLiteral("IntrastatCodigoNC = '73181595', IntrastatPaisOrigen = 'ES',"
                                              " IntrastatMasaNeta = 10, IntrastatImporteFacturado = 100")}}});
    // The amount of the line is set to the same 100 as the Intrastat amount, so that the two
    // figures agree before serving.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET Importe = 100"));
    ASSERT_TRUE(serve({QStringLiteral("P-1")}).committed);
    const QStringList line = rows(QStringLiteral("SELECT Importe, IntrastatImporteFacturado, IntrastatValorEstadistico,"
                                                 " COALESCE(TipoIVA, '') FROM AlbaranesVentasLin"));
    // Amount, invoiced amount and statistical value are all 100, and the empty last field shows
    // that the line has no VAT type.
    EXPECT_EQ(line, QStringList {QStringLiteral("100|100|100|")});
    // Rebuilds the line for the checker with the order's values, except for the invoiced amount,
    // which is the second field of the row just read. value(0) gives an empty string if no line
    // was made, where at(0) would be out of range.
    const kvIntrastat::TIntrastatLine check {.CodigoNC = QStringLiteral("73181595"),
        .PaisOrigen = QStringLiteral("ES"),
        .RegimenEstadistico = 1,
        .Unidades = C("10"),
        .Cantidad = C("10"),
        .Importe = C("100"),
        .UnidadSuplementaria = C("0"),
        .MasaNeta = C("10"),
        .ImporteFacturado = C(line.value(0).section(u'|', 1, 1).toUtf8().constData())};
    // The checker reports a bad line by throwing, so coming back without an exception is the
    // result wanted.
    EXPECT_NO_THROW(kvIntrastat::CheckIntrastatLine(check));
}

TEST_F(SalesServingTest, TwoSessionsServingOneOrderMakeOneNote)
{
    // 4 of 10 keeps the order alive after the first serving, so a second serving of the same line
    // would show as a further drop in its quantity.
    writeOrder(FxOrder {.lines = {{.cantAEnviar = "4"}}});
    // The second session serves the order between the first one's reading
    // and its first write; the first then finds the line changed.
    TpuServirPedido first(nullptr, TestEnvironment(), TServeSettings {});
    first.ShowIncidencesAtEnd = false;
    first.DeliveryDate = kServeDay;
    first.OrderNumber = QStringLiteral("P-1");
    // Written in the other thread and read in this one. The join below comes between the two, so
    // no further locking is needed.
    bool secondCommitted = false;
    // Called when the first run has read the order and not yet written anything. The second run
    // fits exactly into that gap, which makes the collision happen every time instead of by
    // chance.
    first.OnOrderRead = [&](const QString &numero) {
        // A process object and an environment of its own make this a separate session. It runs
        // from start to finish, including its commit.
        std::thread other([&] {
            TpuServirPedido second(nullptr, TestEnvironment(), TServeSettings {});
            second.ShowIncidencesAtEnd = false;
            second.DeliveryDate = kServeDay;
            second.OrderNumber = numero;
            secondCommitted = second.Execute(true);
        });
        // The first run waits here until the second has finished. If the first already held a lock
        // on the order's rows, the second would wait for it in turn and neither would go on.
        other.join();
    };
    const bool firstCommitted = first.Execute(true);
    EXPECT_TRUE(secondCommitted);
    // The first run finds that its line is no longer as it read it, so it gives up without
    // overwriting the other session's work.
    EXPECT_FALSE(firstCommitted);
    QStringList texts;
    for (int i = 0; i < first.Incidences()->Count(); ++i)
        texts << first.Incidences()->Items(i)->Text;
    EXPECT_TRUE(
        texts.join(u'\n').contains(QStringLiteral("El registro ha sido modificado o borrado por otro usuario.")))
        << texts.join(u'\n').toStdString();
    // One note of 4 units and an order reduced once, from 10 to 6. Had both runs been stored,
    // there would be two notes and 2 units left.
    EXPECT_EQ(notes(), QStringList {QStringLiteral("A000001|1|0|MRW|P-1|2026-05-06")});
    EXPECT_EQ(noteLines(), QStringList {QStringLiteral("A000001|10000|P001|4|6|GENERAL|40")});
    EXPECT_EQ(orderLines(), (QStringList {QStringLiteral("cab 0 A000001"), QStringLiteral("1|6|6|4")}));
    // The number the undone run drew went back with it: the next is unbroken.
    writeOrder(FxOrder {.numero = QStringLiteral("P-2")});
    ASSERT_TRUE(serve({QStringLiteral("P-2")}).committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001"), QStringLiteral("A000002")}));
}

// ---- quote to order

class SalesQuoteServingTest : public SalesServingTest {
protected:
    // Writes a quote, TipoDoc 1, whose comment "Obra" should turn up again in the order made from
    // it. The extraSql of the lines is not applied here, so a test that needs other line columns
    // sets them with its own UPDATE.
    void writeQuote(const QString &numero, int conforme, const QList<FxOrderLine> &lines)
    {
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Quote;
        h.numero = numero;
        h.fecha = kOrderDay;
        QList<test::FxSalesLine> out;
        for (const FxOrderLine &l : lines) {
            test::FxSalesLine line = sales::LineOf(l.linea, l.producto);
            line.unidades = QString::fromLatin1(l.cantidad);
            line.unidadesAEnviar = QString::fromLatin1(l.cantAEnviar);
            line.cantAEnviar = line.unidadesAEnviar;
            line.cantAFacturar = line.unidadesAEnviar;
            out << line;
        }
        test::writeSalesDocument(*s_db, h, out);
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET Conforme = %1, Comentario = 'Obra' WHERE TipoDoc = 1"
                                  " AND Numero = '%2'")
                       .arg(conforme)
                       .arg(numero));
    }

    // Converts one quote in a run of its own. keep decides whether the quote stays as history or
    // is deleted, and made, if given, receives the number of the new order.
    Run convert(const QString &numero, bool keep, QString *made = nullptr)
    {
        TpuServirPresupuesto p(nullptr, TestEnvironment());
        p.ShowIncidencesAtEnd = false;
        p.QuoteNumber = numero;
        p.KeepQuote = keep;
        p.OrderDate = kServeDay;
        Run run;
        run.committed = p.Execute(true);
        for (int i = 0; i < p.Incidences()->Count(); ++i)
            run.incidences << p.Incidences()->Items(i)->Text;
        // Copied whatever the outcome of the run, so the caller has to look at committed before
        // relying on it.
        if (made)
            *made = p.OrderNumber;
        return run;
    }
};

TEST_F(SalesQuoteServingTest, QuoteBecomesAnOrderKeptOrDeleted)
{
    // The order made must be the same either way. What differs is just what remains of the quote.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        SetUp();
        // SetUp does not clear ProductosStocks, so the row is replaced here for each pass. The
        // average cost is negative on purpose: the order line must show it as 6.
        s_db->exec(
            QStringLiteral("DELETE FROM ProductosStocks; INSERT INTO ProductosStocks (Empresa, Producto, Almacen,"
                           " CosteMedio) VALUES (1, 'P001', 'Central', -6)"));
        writeQuote(QStringLiteral("Q-1"), 1,
            {{.cantAEnviar = "4"}, {.linea = 2, .producto = {}, .cantAEnviar = "0", .extraSql = {}}});
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET PrecioCosteManualDL = 2 WHERE Linea = 2"));
        QString made;
        const Run run = convert(QStringLiteral("Q-1"), keep, &made);
        ASSERT_TRUE(run.committed) << run.incidences.join(u'\n').toStdString();
        EXPECT_EQ(made, QStringLiteral("A000001"));
        // The order is open, dated with OrderDate, approved like its quote and linked back to it
        // through PresupuestoOrigen.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, PresupuestoOrigen, Comentario, Conforme,"
                                      " to_char(Fecha, 'YYYY-MM-DD') FROM DocumentosVentasCab WHERE TipoDoc = 2")),
            QStringList {QStringLiteral("A000001|0|Q-1|Obra|1|2026-05-06")});
        // Quantities are the quote's to send; the cost of sale is the
        // average (as a positive figure), a free line keeps its manual one.
        EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Unidades, Cantidad, CantAFacturar, PrecioCosteDL,"
                                      " COALESCE(PrecioCosteManualDL, 0) FROM DocumentosVentasLin WHERE TipoDoc = 2"
                                      " ORDER BY Linea")),
            (QStringList {QStringLiteral("10000|4|4|4|6|0"), QStringLiteral("20000|0|0|0|2|2")}));
        // A kept quote changes to state 1 and names its order in the same column in which the
        // order names the quote, so the link can be followed both ways.
        if (keep) {
            EXPECT_EQ(
                rows(QStringLiteral("SELECT Estado, PresupuestoOrigen FROM DocumentosVentasCab WHERE TipoDoc = 1")),
                QStringList {QStringLiteral("1|A000001")});
            EXPECT_EQ(rows(QStringLiteral("SELECT Linea, CantEnviada, UnidadesEnviadas, ImporteEnviado FROM"
                                          " DocumentosVentasLin WHERE TipoDoc = 1 ORDER BY Linea")),
                (QStringList {QStringLiteral("1|4|4|10"), QStringLiteral("2|0|0|10")}));
        } else {
            // Lines and header are counted apart, so lines left over without their quote would be
            // noticed.
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasLin WHERE TipoDoc = 1")),
                QStringList {QStringLiteral("0")});
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab WHERE TipoDoc = 1")),
                QStringList {QStringLiteral("0")});
        }
    }
}

TEST_F(SalesQuoteServingTest, RefusedQuotes)
{
    // The inner braces stand for one default line, so QN fails on its approval alone. QL is
    // approved but has no lines, and QX is never written.
    writeQuote(QStringLiteral("QN"), 0, {{}});
    writeQuote(QStringLiteral("QL"), 1, {});
    struct Case {
        const char *numero, *text;
        // True where the quote is merely skipped with an incidence, false where the run itself
        // fails because the quote does not exist.
        bool committed;
    };
    for (const Case &k :
        {Case {"QN", "QN: Presupuesto no Conforme", true}, Case {"QL", "QL Presupuesto sin Lineas", true},
            Case {"QX", "QX: Número de Presupuesto Inexistente", false}}) {
        SCOPED_TRACE(k.numero);
        const Run run = convert(QString::fromLatin1(k.numero), true);
        EXPECT_EQ(run.committed, k.committed);
        // The expected texts are UTF-8 because of the accent in "Número"; reading them as Latin-1
        // would split that letter into two characters.
        EXPECT_EQ(run.incidences.value(0), QString::fromUtf8(k.text));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab WHERE TipoDoc = 2")),
        QStringList {QStringLiteral("0")});
}

// ---- the order card's and the quote card's serving

// The controllers hand the serving to the processes above as the document's
// state change: what the run made opens, the run's own incidences are shown
// by the run (not raised), an order or quote gone meanwhile serves nothing.
class SalesServingByControllerTest : public SalesQuoteServingTest {
protected:
    // Puts three doubles in place: the serving processes, the opener of module windows and the
    // window for incidences. The previous ones are kept, because these services are shared by the
    // whole program and TearDown has to put them back.
    void SetUp() override
    {
        SalesQuoteServingTest::SetUp();
        // The real serving processes run here, so the controller is tested together with them.
        // Unowned passes the fixture's member without handing over its ownership.
        m_previousServices = sales::SalesServices::Replace(
            &sales::TSalesServices::documents, {test::Unowned(&m_processes), nullptr, nullptr}, "documents");
        // The window asked for a date is answered with kServeDay and not noted. Any other window
        // is noted as "class|key", with the parts of a list key joined by commas, and gets an
        // empty answer.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            if (className == QLatin1String("TkvVE202c"))
                return QVariant(kServeDay);
            opened << className + u'|'
                    + (key.typeId() == QMetaType::QVariantList ? key.toStringList().join(u',') : key.toString());
            return QVariant();
        });
        // Collects the texts that would have been shown to the user. Incidences without text are
        // left out.
        m_previousWindow = ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &) {
                for (int i = 0; i < incidences.Count(); ++i)
                    if (!incidences.Items(i)->Text.isEmpty())
                        shown << incidences.Items(i)->Text;
            },
            "test");
    }
    // The tables as SetUp leaves them, for the next case.
    void reset()
    {
        // Calls the SetUp of the base class by name. The one of this class would store the doubles
        // as the previous services, and TearDown would then put those back instead of the real
        // ones.
        SalesQuoteServingTest::SetUp();
        opened.clear();
        shown.clear();
    }
    void TearDown() override
    {
        // The doubles hold a pointer to this fixture, so they have to be taken out before it is
        // destroyed.
        ReplaceService(&TfwServices::incidencesWindow, m_previousWindow, "test");
        SetModuleWindowOpener(m_previousOpener);
        sales::SalesServices::Replace(&sales::TSalesServices::documents, m_previousServices, "documents");
        SalesQuoteServingTest::TearDown();
    }
    // Owned by `owner`, which goes before the next case's connection.
    sales::TpcEdicionDocumentosVentas *open(QObject *owner, int kind, const QString &numero)
    {
        // The credit limit warning is switched off so that it cannot interfere with the serving
        // under test.
        sales::TSalesDocumentEnvironment env = TestEnvironment();
        env.Settings.AvisaLimiteCredito = false;
        auto *c = new sales::TpcEdicionDocumentosVentas(owner, m_conn.get(), env);
        c->SetAsk(WindowAsk());
        // The kind is set before the document is opened, and it is also the first part of the key;
        // the number is the second.
        c->Cab->SetTipoDoc(kind);
        c->OpenDocument(QVariantList {kind, numero});
        return c;
    }

    QStringList opened;
    QStringList shown;

private:
    // The installed service points to this member, so it must live until TearDown has replaced it.
    TSalesServeProcesses m_processes;
    sales::TSalesDocumentServices m_previousServices;
    TfwModuleWindowOpener m_previousOpener;
    std::function<void(const TfwIncidenceCollection &, const QString &)> m_previousWindow;
};

TEST_F(SalesServingByControllerTest, AnOrderServedOpensWhatItMadeAndShowsTheRunsIncidences)
{
    // served is the answer of ServeOrder, while opened, shown and notes are what the user and the
    // database see of the same run.
    struct Case {
        const char *name;
        int conforme;
        bool goneMeanwhile;
        bool served;
        QStringList opened;
        QStringList shown;
        QStringList notes;
    };
    // The second case shows that true does not mean that a note exists: the run committed with a
    // warning, made nothing, and so no window opens.
    const Case cases[] = {
        {"committed: the note made opens", 1, false, true, {QStringLiteral("TkvVE302|A000001")}, {},
            {QStringLiteral("A000001")}},
        {"a warning of the run: committed with nothing made", 0, false, true, {},
            {QStringLiteral("P-1: Pedido no Conforme")}, {}},
        {"deleted by another session: the run's error, nothing raised", 1, true, false, {},
            {QStringLiteral("P-1: Número de Pedido Inexistente")}, {}},
    };
    for (const Case &c : cases) {
        reset();
        writeOrder(FxOrder {.conforme = c.conforme});
        QObject owner;
        sales::TpcEdicionDocumentosVentas *controller = open(&owner, sales::sdkOrder, QStringLiteral("P-1"));
        // The controller has the order loaded by now and the rows vanish behind its back, as if
        // another session had deleted them. The run reads the order again and reports that it is
        // missing.
        if (c.goneMeanwhile)
            s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
        EXPECT_EQ(controller->ServeOrder(), c.served) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
        // Just the leading texts are compared, as many as the case lists. Later ones, such as the
        // closing text of an undone run, do not matter here.
        EXPECT_EQ(shown.mid(0, c.shown.size()), c.shown) << c.name;
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab")), c.notes) << c.name;
    }
}

TEST_F(SalesServingByControllerTest, AQuoteConvertedOpensItsOrderOnlyWhenTheRunMadeOne)
{
    // An empty order stands for a conversion that makes nothing. The expected answer of the
    // controller and the expected rows are both derived from it.
    struct Case {
        const char *name;
        int conforme;
        bool goneMeanwhile;
        QString order;
        QStringList shown;
    };
    // A skipped quote counts as not converted here, although its run commits. ServeOrder, in
    // contrast, answers true for a skipped order.
    const Case cases[] = {
        {"committed: the order made", 1, false, QStringLiteral("A000001"), {}},
        {"a warning of the run: no order", 0, false, QString(), {QStringLiteral("Q-1: Presupuesto no Conforme")}},
        {"deleted by another session: the run's error", 1, true, QString(),
            {QStringLiteral("Q-1: Número de Presupuesto Inexistente")}},
    };
    for (const Case &c : cases) {
        reset();
        writeQuote(QStringLiteral("Q-1"), c.conforme, {{}});
        QObject owner;
        sales::TpcEdicionDocumentosVentas *controller = open(&owner, sales::sdkQuote, QStringLiteral("Q-1"));
        // Deleted after the controller has opened the quote, so the failure has to come from the
        // run and not from opening the document.
        if (c.goneMeanwhile)
            s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
        QString made;
        EXPECT_EQ(controller->CreateOrderFromQuote(made, 1), !c.order.isEmpty()) << c.name;
        EXPECT_EQ(made, c.order) << c.name;
        EXPECT_EQ(shown.mid(0, c.shown.size()), c.shown) << c.name;
        // Checked in the table as well, so a number handed back without a stored order, or an
        // order stored without a number, would fail.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosVentasCab WHERE TipoDoc = 2")),
            c.order.isEmpty() ? QStringList() : QStringList {c.order})
            << c.name;
    }
}

} // namespace
} // namespace talvo::kvServirVentas
