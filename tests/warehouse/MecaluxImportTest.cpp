// What the warehouse system received, closed and shipped, taken into the
// program on the stand-in: a reception splits its order lines by container
// (a lot from the purchase-lot counter for a line without one), is served
// into one purchase delivery note, restores the reduced lines and, for
// another company than the master one, enters the master company's stock by
// a journal linked both ways; an error undoes its reception only and the
// next run takes it once; closings make orders historical; shipments become
// the note's packaging, never twice. The session's company never moves.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <tuple>
#include <utility>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "tests/warehouse/WmsRunFixture.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxMaestros.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::warehouse {
namespace {

using testsupport::QueryRows;

// Both companies get the same warehouse, supplier and products, so the company of the order alone
// decides the path: an order of kBranch must end in a journal in kMaster, an order of kMaster must
// not.
constexpr int kMaster = 30;
constexpr int kBranch = 31;
// Must differ from the Operador 1 that ClosingsMakeOrdersHistorical writes beforehand, or a
// closing that leaves the operator alone would go unnoticed.
constexpr int kUser = 5;

// One container received: quantity, lot and expiry date ('YYYY-MM-DD').
struct FxContainer {
    QString qty;
    // Empty is stored as a null lot, which the import refuses for the whole reception.
    QString lot;
    QString expiry = QStringLiteral("2030-06-30");
};

// One reception line: the order line it belongs to and its containers.
struct FxReceptionLine {
    QString order;
    int linea = 0;
    // May be empty: the reception line is then written with no stock rows under it, a case the
    // import has to skip.
    QList<FxContainer> containers;
};

// One order line: number, product, units, lot (empty: none).
struct FxOrderLine {
    int linea;
    QString producto;
    QString unidades;
    QString lote = {};
};

// Tests write orders into s_db and the warehouse's rows into s_wms, call runOnce, then compare
// tables read back as text and the run's log. Orders, notes, journals and counters start empty in
// each test, while the companies and products are shared by the whole suite.
class MecaluxImportTest : public test::WmsRunFixture<MecaluxImportTest> {
public:
    static constexpr const char *kDatabase = "wh_imports";
    static constexpr const char *kFixture = "";

protected:
    // Written once for the suite and not restored by SetUp, so a test may read these rows but must
    // not change or delete them.
    static void SetUpTestSuite()
    {
        WmsRunFixture::SetUpTestSuite();
        for (const int company : {kMaster, kBranch}) {
            test::writeCompany(*s_db,
                {.id = company,
                    .name
                    = company == kMaster ? QStringLiteral("Central de Compras") : QStringLiteral("Sucursal Norte")});
            test::writeWarehouse(*s_db, {.company = company});
            test::writeSupplier(*s_db, {.company = company, .code = 7, .name = QStringLiteral("Suministros Norte")});
            // P009 is the product that the refusing trigger of the error test looks for; keep it
            // out of orders that should go through there.
            for (const char *code : {"P001", "P002", "P009"})
                test::writeProduct(*s_db, {.company = company, .code = QLatin1String(code)});
            test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}}, company);
        }
    }
    void SetUp() override
    {
        WmsRunFixture::SetUp();
        // Line tables are listed before their header tables. Contadores is emptied as well, so the
        // numbering starts afresh in each test: the fixed note number A000001 in the first test
        // depends on it.
        s_db->clearTables({QStringLiteral("DocumentosComprasLin"), QStringLiteral("DocumentosComprasCab"),
            QStringLiteral("AlbaranesComprasLin"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("DiarioMovProductosLin"), QStringLiteral("DiarioMovProductosCab"),
            QStringLiteral("AlbaranesVentasEmbalajesContenido"), QStringLiteral("AlbaranesVentasEmbalajes"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Contadores"),
            QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks"), QStringLiteral("MecaluxFilasTratadas")});
        // Turns on the three imports under test; the other switches stay as the base SetUp left
        // them.
        m_params.Recepciones = m_params.CierresPedidosCompra = m_params.Expediciones = true;
        m_params.EmpresaMaestros = QString::number(kMaster);
    }
    void TearDown() override
    {
        // A fatal assertion can leave the error test before it drops its trigger, and the trigger
        // would then refuse P009 lines in later tests. IF EXISTS covers the tests that create
        // none. The trigger function may stay, as it is made with CREATE OR REPLACE.
        for (const char *table : {"AlbaranesComprasLin", "DiarioMovProductosLin"})
            s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS wh_refuse_line ON %1").arg(QLatin1String(table)));
        WmsRunFixture::TearDown();
    }

    // One run of the program's objects; the session's company at every
    // message it lists is kept in m_companies.
    void runOnce()
    {
        // The objects are made on this run and declared after it, so they are destroyed before it.
        // Keep that order.
        TmxRun run(m_params);
        run.LogFileName = logFile();
        // Set before Run so that messages listed during the run reach it. The company is read at
        // that moment, which catches a switch that is put back before the run ends.
        run.OnMessagesChanged = [this] { m_companies << int(CurrentCompany); };
        // Company 1 is neither kMaster nor kBranch, so working in either company's data gives no
        // excuse for the session to show 30 or 31.
        TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno"), kUser}, QString());
        // A failure here returns from runOnce only: the calling test goes on and m_messages keeps
        // what it held before.
        ASSERT_TRUE(run.Run());
        m_messages.clear();
        for (const TmxMensajeLista &m : run.Messages())
            m_messages << m.Proceso;
    }
    // Writes an order that is still pending in full: each quantity column, the "to receive" ones
    // included, gets `unidades`, and the received totals are 0. The price 10 is what the journal
    // lines are later expected to carry. An `estado` of 3 makes the order historical.
    static void writeOrder(int company, const QString &numero, const QList<FxOrderLine> &lines, int estado = 0)
    {
        s_db->exec(QStringLiteral("INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Serie, Fecha, Estado,"
                                  " Conforme, ComProveedor, ComNombre, Almacen, Centro, Cotizacion, MonedaDecimales,"
                                  " FrarProveedor, FormaPago, GrupoContable) VALUES (%1, 2, '%2', 1, '2026-03-01', %3,"
                                  " 1, 7, 'Suministros Norte', 'Central', 'Central', 1, 2, 7, 'CONTADO', 'NAC')")
                       .arg(company)
                       .arg(numero)
                       .arg(estado));
        // The company, number and line fill %1 to %3 one by one; the last arg call fills %4 to %6
        // in one pass. %6 stands without quotes in the statement because its value brings its own,
        // or is the bare word NULL for a line without a lot.
        for (const FxOrderLine &l : lines)
            s_db->exec(
                QStringLiteral("INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto,"
                               " Almacen, TipoIVA, IVA, GrupoContable, Unidades, Cantidad, UnidadesRecibidas,"
                               " CantRecibida, CantAFacturar, Envases, EnvasesRecibidos, TotUnidadesRecibidas,"
                               " TotCantRecibida, TotEnvasesRecibidos, PrecioCompra, NumeroSerie) VALUES (%1, 2,"
                               " '%2', %3, '%4', 'Central', 'GENERAL', 21, 'MERC', %5, %5, %5, %5, %5, %5, %5,"
                               " 0, 0, 0, 10, %6)")
                    .arg(company)
                    .arg(numero)
                    .arg(l.linea)
                    .arg(l.producto, l.unidades, l.lote.isEmpty() ? QStringLiteral("NULL") : u'\'' + l.lote + u'\''));
    }

    // The warehouse's closed reception of `lines` in `batch` for `source`.
    static void addReception(const QString &batch, const QString &code, const QString &source,
        const QList<FxReceptionLine> &lines, const QString &status = QStringLiteral("Closed"))
    {
        // The returned id ties the levels together: REF01 is the parent of REF01LINES, and each of
        // those lines is the parent of both its order reference and its received containers.
        const int id = s_wms->addRow(QStringLiteral("REF01"),
            {{QStringLiteral("Batch"), batch}, {QStringLiteral("ReceiptCode"), code},
                {QStringLiteral("Document"), QString(QStringLiteral("ALB-") + code)},
                {QStringLiteral("Source"), source}, {QStringLiteral("Status"), status}});
        for (const FxReceptionLine &l : lines) {
            // "X" is no product of the orders, so a P001 in the delivery note can only come from
            // the order line named below.
            const int line = s_wms->addRow(QStringLiteral("REF01LINES"),
                {{QStringLiteral("IdParent"), id}, {QStringLiteral("LneItemCode"), QStringLiteral("X")}});
            s_wms->addRow(QStringLiteral("REF01LINESPOTENTIALORDERS"),
                {{QStringLiteral("IdParent"), line}, {QStringLiteral("LneRecOrderCode"), l.order},
                    {QStringLiteral("LneRecOrderNumber"), l.linea}});
            // One row per container, hanging from the reception line and not from the reception.
            // An empty lot becomes a null value instead of an empty text.
            for (const FxContainer &c : l.containers)
                s_wms->addRow(QStringLiteral("REF01STOCKRECEIVEDLINES"),
                    {{QStringLiteral("IdParent"), line}, {QStringLiteral("LneStockQty"), c.qty},
                        {QStringLiteral("LneStockUoMCode"), QStringLiteral("UD")},
                        {QStringLiteral("LneStockAttLot"), c.lot.isEmpty() ? QVariant() : QVariant(c.lot)},
                        {QStringLiteral("LneStockAttExpDate"), QDate::fromString(c.expiry, Qt::ISODate)}});
        }
    }

    // Gives one text per row with the columns joined by '|', as in "30|"; tests split it again
    // when they need single columns.
    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }
    // Also serves as a snapshot: taken before and after a run, it shows any change in the lines'
    // number, quantities or lots. COALESCE turns a null lot or text into an empty column, so a row
    // may end in '|'.
    static QStringList orderLines(const QString &numero, int company = kBranch)
    {
        return rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Unidades, CantRecibida, UnidadesRecibidas,"
                                   " COALESCE(NumeroSerie, ''), COALESCE(LibreTexto1, '') FROM DocumentosComprasLin"
                                   " WHERE Empresa = %1 AND TipoDoc = 2 AND Numero = '%2' ORDER BY Linea")
                        .arg(company)
                        .arg(numero));
    }
    static QStringList processedQueue()
    {
        QStringList out;
        for (const QStringList &r : s_wms->rows(QStringLiteral("OUTPUTQUEUE"), {"Batch", "ProcessedDate"}))
            out << r[0] + (r[1] == QStringLiteral("<null>") ? QStringLiteral(" pendiente") : QStringLiteral(" hecho"));
        return out;
    }

    // Grows over all the runs of one test, whereas m_messages holds the last run's list. Both
    // start empty, as gtest makes a new fixture object for each test.
    QList<int> m_companies;
    QStringList m_messages;
};

TEST_F(MecaluxImportTest, AReceptionSplitsServesRestoresAndEntersTheMasterCompany)
{
    // The first line has no lot, so the import must draw one; the second brings L-OLD, which must
    // be kept. The quantities 10 and 5 allow a part reception and a full one in the same run.
    writeOrder(kBranch, QStringLiteral("PC1"),
        {{10000, QStringLiteral("P001"), QStringLiteral("10")},
            {20000, QStringLiteral("P002"), QStringLiteral("5"), QStringLiteral("L-OLD")}});
    // Names the batch and the message type whose rows are to be read; it is also the row whose
    // processed date the test checks at the end.
    s_wms->addOutputQueue(QStringLiteral("B1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 10:00"));
    // Two containers on the first line (part of it), the second line in full.
    addReception(QStringLiteral("B1"), QStringLiteral("R1"), QString::number(kBranch),
        {{QStringLiteral("PC1"), 10000,
             {{QStringLiteral("3"), QStringLiteral("LA"), QStringLiteral("2030-01-31")},
                 {QStringLiteral("2"), QStringLiteral("LB"), QStringLiteral("2030-02-28")}}},
            {QStringLiteral("PC1"), 20000, {{QStringLiteral("5"), QStringLiteral("LC")}}}});
    // Not closed yet: left alone.
    addReception(QStringLiteral("B1"), QStringLiteral("R9"), QString::number(kBranch),
        {{QStringLiteral("PC1"), 10000, {{QStringLiteral("1"), QStringLiteral("LX")}}}}, QStringLiteral("Open"));
    const int companyBefore = CurrentCompany;
    runOnce();
    EXPECT_EQ(int(CurrentCompany), companyBefore);
    for (const int during : std::as_const(m_companies))
        EXPECT_EQ(during, companyBefore);

    // The purchase lot the line had not: from counter 23 of the order's company.
    const QStringList lot
        = rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = %1 AND Codigo = 23").arg(kBranch));
    // Fatal because lot[0] is used in the expectations below. The counter's last number is the lot
    // of both containers, so one number is drawn for the order line and not one per container.
    ASSERT_EQ(lot.size(), 1) << m_messages.join(u'\n').toStdString() << log().toStdString();
    // One delivery note of the split lines: lines +10000 and +20000 above the
    // order's last for the two containers, the received lot in LibreTexto1.
    const QStringList notes = rows(QStringLiteral(
        "SELECT Numero, ProvAlbaran, COALESCE(DestinoEmpresa, 0), COALESCE(DestinoTipoDoc, -1), DestinoNumDoc"
        " FROM AlbaranesComprasCab WHERE Empresa = %1")
                                       .arg(kBranch));
    // Fatal because notes[0] is split next. Two order lines and three containers must still give a
    // single note.
    ASSERT_EQ(notes.size(), 1) << log().toStdString();
    const QStringList note = notes[0].split(u'|');
    EXPECT_EQ(note[1], QStringLiteral("ALB-R1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PedidoCompraLinea, Producto, Cantidad, NumeroSerie, LibreTexto1,"
                                  " FechaCaducidad::date FROM AlbaranesComprasLin WHERE Empresa = %1 ORDER BY Linea")
                       .arg(kBranch)),
        (QStringList {QStringLiteral("30000|P001|3|") + lot[0] + QStringLiteral("|LA|2030-01-31"),
            QStringLiteral("40000|P001|2|") + lot[0] + QStringLiteral("|LB|2030-02-28"),
            QStringLiteral("50000|P002|5|L-OLD|LC|2030-06-30")}));
    // The line received in part is fully pending again with what is left and
    // keeps its lot; the one received in full is gone.
    const QStringList first = orderLines(QStringLiteral("PC1")).filter(QRegularExpression(QStringLiteral("^10000\\|")));
    // 10 ordered less 3 and 2 received leaves 5, and the "to receive" columns are set to 5 again
    // so that the next reception can take the rest. The last column is empty: the received lots LA
    // and LB belong to the split lines only.
    EXPECT_EQ(first, QStringList {QStringLiteral("10000|P001|5|5|5|5|") + lot[0] + QStringLiteral("|")});
    // 5 received of 5 leaves nothing pending, so no remainder line is kept.
    EXPECT_TRUE(orderLines(QStringLiteral("PC1")).filter(QRegularExpression(QStringLiteral("^20000\\|"))).isEmpty());

    // The master company's entry journal, linked both ways.
    const QStringList journals = rows(QStringLiteral(
        "SELECT Numero, CodDiario, Motivo, DocumentoExterno, Estado, OrigenEmpresa, OrigenTipoDoc, OrigenNumDoc"
        " FROM DiarioMovProductosCab WHERE Empresa = %1")
                                          .arg(kMaster));
    ASSERT_EQ(journals.size(), 1) << log().toStdString();
    // Kept because it is checked in three places: on the journal's lines, in the note's link and
    // in the log.
    const QString journal = journals[0].section(u'|', 0, 0);
    // The note's number as the stock documents keep it: the series letter in the millions.
    ASSERT_EQ(note[0], QStringLiteral("A000001"));
    // With A as 1, A000001 becomes 1 * 1000000 + 1 = 1000001. The external document keeps the
    // letter form, while OrigenNumDoc holds the numeric one. The reason names the branch, although
    // the journal belongs to the master company.
    EXPECT_EQ(
        journals[0].section(u'|', 1), QStringLiteral("0|Compra de Sucursal Norte|A000001|0|%1|4|1000001").arg(kBranch));
    // The journal numbers its lines afresh from 10000 in the order of the note's lines.
    // LibreTexto1 holds the journal's own number here, not the received lot as it does on the
    // note.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Tipo, Producto, Cantidad, Precio, NumeroSerie, LibreTexto1"
                                  " FROM DiarioMovProductosLin WHERE Empresa = %1 ORDER BY Linea")
                       .arg(kMaster)),
        (QStringList {QStringLiteral("10000|0|P001|3|10|%1|%2").arg(lot[0], journal),
            QStringLiteral("20000|0|P001|2|10|%1|%2").arg(lot[0], journal),
            QStringLiteral("30000|0|P002|5|10|L-OLD|%1").arg(journal)}));
    // The link from the note to the journal. Type 0 is a real value, which is why the query turns
    // a missing type into -1 and not into 0.
    EXPECT_EQ(note.mid(2), (QStringList {QString::number(kMaster), QStringLiteral("0"), journal}));
    // The batch is finished even though R9 in it is still open.
    EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("B1 hecho")});

    // The log shows the queries with their values.
    EXPECT_TRUE(log().contains(QStringLiteral("Consulta cabecera: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("'PC1'")));
    EXPECT_TRUE(log().contains(QStringLiteral("Albarán '") + note[0]
        + QStringLiteral("' vinculado con el movimiento de almacén '") + journal + QStringLiteral("'.")));
}

// The second order's product is refused while its delivery note is written
// (inside the serving, after the split) or while the master company's
// journal is (after the serving): either way only that reception is undone.
TEST_F(MecaluxImportTest, AnErrorUndoesItsReceptionOnlyAndTheNextRunTakesItOnce)
{
    // SetUp runs once for both passes, so each pass empties the tables itself. Contadores is not
    // among them and numbers go on from the first pass, hence the checks by order number and row
    // count instead of by note number.
    for (const char *refusing : {"AlbaranesComprasLin", "DiarioMovProductosLin"}) {
        SCOPED_TRACE(refusing);
        s_db->clearTables({QStringLiteral("DocumentosComprasLin"), QStringLiteral("DocumentosComprasCab"),
            QStringLiteral("AlbaranesComprasLin"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("DiarioMovProductosLin"), QStringLiteral("DiarioMovProductosCab"),
            QStringLiteral("MecaluxFilasTratadas")});
        s_wms->clear();
        // PC1 holds a product the trigger lets through and PC2 the refused one, so one reception
        // succeeds and one fails within the same batch.
        writeOrder(kBranch, QStringLiteral("PC1"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}});
        writeOrder(kBranch, QStringLiteral("PC2"), {{10000, QStringLiteral("P009"), QStringLiteral("6")}});
        s_wms->addOutputQueue(QStringLiteral("B1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 10:00"));
        addReception(QStringLiteral("B1"), QStringLiteral("R1"), QString::number(kBranch),
            {{QStringLiteral("PC1"), 10000, {{QStringLiteral("4"), QStringLiteral("LA")}}}});
        // Only 2 of the 6 units arrive, so the order has to be split before the note is written.
        // The failure therefore comes when PC2's lines have already changed, and undoing it must
        // bring back the single line of 6.
        addReception(QStringLiteral("B1"), QStringLiteral("R2"), QString::number(kBranch),
            {{QStringLiteral("PC2"), 10000, {{QStringLiteral("2"), QStringLiteral("LB")}}}});
        const QStringList pc2Before = orderLines(QStringLiteral("PC2"));
        // One function serves both tables, as each has a Producto column. RETURN NEW lets the
        // other products in; the raised text is what the log is searched for below.
        s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION wh_refuse_line() RETURNS trigger LANGUAGE plpgsql AS"
                                  " $$ BEGIN IF NEW.Producto = 'P009' THEN RAISE EXCEPTION 'linea rechazada'; END IF;"
                                  " RETURN NEW; END $$"));
        s_db->exec(QStringLiteral("CREATE TRIGGER wh_refuse_line BEFORE INSERT ON %1 FOR EACH ROW"
                                  " EXECUTE FUNCTION wh_refuse_line()")
                       .arg(QLatin1String(refusing)));
        // runOnce also asserts that Run returns true: a failed reception is reported but does not
        // make the run fail.
        runOnce();
        EXPECT_EQ(orderLines(QStringLiteral("PC2")), pc2Before);
        // When the journal table refuses, PC2's note has already been written, so its absence here
        // shows that the serving was undone together with the journal.
        EXPECT_EQ(rows(QStringLiteral("SELECT NumPedido FROM AlbaranesComprasCab ORDER BY NumPedido")),
            QStringList {QStringLiteral("PC1")});
        // The one left is PC1's; a journal header begun for PC2 must not stay behind without its
        // lines.
        EXPECT_EQ(s_db->rowCount(QStringLiteral("DiarioMovProductosCab")), 1);
        // One failed reception keeps the whole batch pending, so the next run reads R1 again along
        // with R2.
        EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("B1 pendiente")});
        // The error is listed, and logged.
        ASSERT_EQ(m_messages.filter(QStringLiteral("Error recepcionando pedidos de compra: ")).size(), 1)
            << m_messages.join(u'\n').toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("linea rechazada")));

        // Has to come before the second run, which would otherwise be refused in the same way.
        s_db->exec(QStringLiteral("DROP TRIGGER wh_refuse_line ON %1").arg(QLatin1String(refusing)));
        runOnce();
        // R1 is met a second time in the pending batch, yet PC1 still has one note: a reception
        // already taken must be recognised and passed over.
        EXPECT_EQ(rows(QStringLiteral("SELECT NumPedido FROM AlbaranesComprasCab ORDER BY NumPedido")),
            (QStringList {QStringLiteral("PC1"), QStringLiteral("PC2")}));
        EXPECT_EQ(s_db->rowCount(QStringLiteral("DiarioMovProductosCab")), 2);
        EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("B1 hecho")});
    }
}

TEST_F(MecaluxImportTest, AReceptionOfTheMasterCompanyMakesNoJournal)
{
    writeOrder(
        kMaster, QStringLiteral("PC1"), {{10000, QStringLiteral("P001"), QStringLiteral("4"), QStringLiteral("L1")}});
    s_wms->addOutputQueue(QStringLiteral("B1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 10:00"));
    addReception(QStringLiteral("B1"), QStringLiteral("R1"), QString::number(kMaster),
        {{QStringLiteral("PC1"), 10000, {{QStringLiteral("4"), QStringLiteral("LA")}}}});
    runOnce();
    // DestinoNumDoc is null for a note without a journal, so the row ends right after the '|'. The
    // stock already enters the master company by the note itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, COALESCE(DestinoNumDoc, '') FROM AlbaranesComprasCab")),
        QStringList {QStringLiteral("30|")})
        << log().toStdString();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("DiarioMovProductosCab")), 0);
}

// Receptions that cannot be taken: each is logged with its reason and
// changes nothing; the batch is done all the same.
TEST_F(MecaluxImportTest, ReceptionsThatCannotBeTakenAreLoggedAndChangeNothing)
{
    // `name` labels a failure, `source` is the company the warehouse reports, and `logged` is the
    // text that must appear in the log.
    struct Case {
        const char *name;
        QString source;
        QList<FxReceptionLine> lines;
        QString logged;
    };
    // PC1 and PH exist in kBranch only. The "other company" case gives a valid order number under
    // kMaster and must be refused as unknown: an order is found by company and number together.
    const QList<Case> cases {
        {"unknown order", QString::number(kBranch),
            {{QStringLiteral("PC7"), 10000, {{QStringLiteral("1"), QStringLiteral("LA")}}}},
            QStringLiteral("No se ha encontrado el pedido de compra 'PC7'. Se omite la operación.")},
        {"historical order", QString::number(kBranch),
            {{QStringLiteral("PH"), 10000, {{QStringLiteral("1"), QStringLiteral("LA")}}}},
            QStringLiteral("El pedido está en estado Histórico. Se omite la operación.")},
        {"other company", QString::number(kMaster),
            {{QStringLiteral("PC1"), 10000, {{QStringLiteral("1"), QStringLiteral("LA")}}}},
            QStringLiteral("No se ha encontrado el pedido de compra 'PC1'. Se omite la operación.")},
        {"container without lot", QString::number(kBranch),
            {{QStringLiteral("PC1"), 10000, {{QStringLiteral("1"), QString()}}}},
            QStringLiteral("Contenedor sin información de lote. Se omite la operación.")},
        {"line without containers", QString::number(kBranch), {{QStringLiteral("PC1"), 10000, {}}},
            QStringLiteral("Línea de recepción sin datos asociados. Se omite la operación.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The notes are not cleared, since no case may create one: the count of 0 below holds for
        // all the cases run so far.
        s_db->clearTables({QStringLiteral("DocumentosComprasLin"), QStringLiteral("DocumentosComprasCab")});
        s_wms->clear();
        // The log is searched with contains, so text left by an earlier case could satisfy a later
        // one.
        QFile::remove(logFile());
        writeOrder(kBranch, QStringLiteral("PC1"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}});
        writeOrder(kBranch, QStringLiteral("PH"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}}, 3);
        const QStringList before = orderLines(QStringLiteral("PC1"));
        s_wms->addOutputQueue(QStringLiteral("B1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 10:00"));
        addReception(QStringLiteral("B1"), QStringLiteral("R1"), c.source, c.lines);
        runOnce();
        EXPECT_TRUE(log().contains(c.logged)) << log().toStdString();
        // Each case reports at most 1 unit against the 4 ordered, so a split that went ahead by
        // mistake would show up as a changed or added line.
        EXPECT_EQ(orderLines(QStringLiteral("PC1")), before);
        EXPECT_EQ(s_db->rowCount(QStringLiteral("AlbaranesComprasCab")), 0);
        // A skipped reception counts as dealt with. This differs from an error, which leaves the
        // batch pending to be tried again.
        EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("B1 hecho")});
    }
}

TEST_F(MecaluxImportTest, ClosingsMakeOrdersHistorical)
{
    writeOrder(kBranch, QStringLiteral("PC1"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}});
    writeOrder(kBranch, QStringLiteral("PH"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}}, 3);
    // Gives both orders an old date and another operator, so that a row the run writes can be told
    // from one it leaves alone.
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasCab SET FechaActualizado = '2026-01-01', Operador = 1"));
    s_wms->addOutputQueue(QStringLiteral("C1"), QStringLiteral("ROF02"), QStringLiteral("2026-12-01 10:00"));
    // One row for each outcome: PC1 is closed, PH is already historical, and the last row lacks
    // its company and must be skipped.
    for (const auto &[order, source] : {std::pair {"PC1", QString::number(kBranch)},
             std::pair {"PH", QString::number(kBranch)}, std::pair {"PC1", QString()}})
        s_wms->addRow(QStringLiteral("ROF02"),
            {{QStringLiteral("Batch"), QStringLiteral("C1")}, {QStringLiteral("RorCode"), QLatin1String(order)},
                {QStringLiteral("Source"), source}, {QStringLiteral("Status"), QStringLiteral("Closed")}});
    runOnce();
    // PC1 moves from 0 to 3 with the session's user and a newer date. PH already had 3 and must
    // keep operator 1 and its old date, so closing it again writes nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, Operador, FechaActualizado > '2026-01-01'"
                                  " FROM DocumentosComprasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("PC1|3|%1|true").arg(kUser), QStringLiteral("PH|3|1|false")}));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Pedido pasado a histórico.")));
    EXPECT_TRUE(text.contains(QStringLiteral("El pedido ya se encuentra en histórico. Se omite la operación.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Faltan datos. Se omite la operación.")));
    EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("C1 hecho")});
}

// gtest treats this as a suite of its own, so the inherited SetUpTestSuite runs for it too. It
// adds a sales note, AV1, against which shipments are matched by note number and line.
class MecaluxShipmentTest : public MecaluxImportTest {
protected:
    void SetUp() override
    {
        // Must come first: it empties the sales tables that the note is then written to.
        MecaluxImportTest::SetUp();
        test::writeSalesDocument(*s_db, {.company = kBranch, .numero = QStringLiteral("AV1")},
            {{.linea = 10000, .producto = QStringLiteral("P001"), .unidades = QStringLiteral("100")},
                {.linea = 20000, .producto = QStringLiteral("P002"), .unidades = QStringLiteral("7")}});
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET CantPorEnvase = CASE Linea WHEN 10000 THEN 12"
                                  " ELSE 0 END WHERE Numero = 'AV1'"));
    }
    // A shipment of the note with its lines, each a line number, a product
    // and its containers (code, quantity).
    static int addShipment(const QString &batch, const QString &note,
        const QList<std::tuple<int, QString, QList<std::pair<QString, QString>>>> &lines,
        const QString &kind = QStringLiteral("Albaran venta"))
    {
        // Three levels joined by IdParent, as for receptions: shipment, line, container detail.
        // CstAtt01 tells sales notes from transfers, and `kind` lets a test send either.
        const int id = s_wms->addRow(QStringLiteral("SOF01"),
            {{QStringLiteral("Batch"), batch}, {QStringLiteral("SorCode"), note},
                {QStringLiteral("Source"), QString::number(kBranch)}, {QStringLiteral("CstAtt01"), kind},
                {QStringLiteral("Status"), QStringLiteral("Closed")}});
        for (const auto &[number, item, containers] : lines) {
            const int line = s_wms->addRow(QStringLiteral("SOF01LINES"),
                {{QStringLiteral("IdParent"), id}, {QStringLiteral("LneNumber"), number},
                    {QStringLiteral("LneItemCode"), item}});
            // A container is known by its code alone, so giving the same code on several lines
            // means one physical package holding several products.
            for (const auto &[code, qty] : containers)
                s_wms->addRow(QStringLiteral("SOF01LINEDETAILS"),
                    {{QStringLiteral("IdParent"), line}, {QStringLiteral("LneDClientContCode"), code},
                        {QStringLiteral("LneDQtyShipped"), qty}});
        }
        return id;
    }
    static QStringList packaging()
    {
        return rows(QStringLiteral("SELECT Numero, Pos, EAN, Nivel, TipoEmbalaje, TipoCodigoEAN FROM"
                                   " AlbaranesVentasEmbalajes ORDER BY Numero, Pos"));
    }
    // Pos is the package's position as in packaging(), and Linea is the line of the note whose
    // goods lie in it.
    static QStringList content()
    {
        return rows(QStringLiteral("SELECT Numero, Pos, Linea, Cantidad FROM AlbaranesVentasEmbalajesContenido"
                                   " ORDER BY Numero, Pos, Linea"));
    }
};

TEST_F(MecaluxShipmentTest, AContainerOnTwoLinesIsOnePackageWithTwoContentRows)
{
    s_wms->addOutputQueue(QStringLiteral("S1"), QStringLiteral("SOF01"), QStringLiteral("2026-12-01 10:00"));
    addShipment(QStringLiteral("S1"), QStringLiteral("AV1"),
        {{10000, QStringLiteral("P001"), {{QStringLiteral("C1"), QStringLiteral("100")}}},
            {20000, QStringLiteral("P002"), {{QStringLiteral("C1"), QStringLiteral("7")}}},
            {30000, QStringLiteral("P003"), {{QStringLiteral("C1"), QStringLiteral("1")}}}});
    // Shipments of transfers are not the notes'.
    addShipment(QStringLiteral("S1"), QStringLiteral("AV1"),
        {{10000, QStringLiteral("P001"), {{QStringLiteral("C9"), QStringLiteral("5")}}}},
        QStringLiteral("Traspaso almacen"));
    runOnce();
    // C9 is missing because its shipment is a transfer, even though it names the same note and a
    // line that exists.
    EXPECT_EQ(packaging(), QStringList {QStringLiteral("AV1|10000|C1|0|0|0")}) << log().toStdString();
    // 100 / 12 to four decimals; no quantity per package: the quantity itself.
    EXPECT_EQ(content(), (QStringList {QStringLiteral("AV1|10000|10000|8.3333"), QStringLiteral("AV1|10000|20000|7")}));
    // The unknown line is skipped by itself; the other two lines of the shipment are still stored.
    EXPECT_TRUE(
        log().contains(QStringLiteral("No se ha encontrado la línea '30000' - 'P003'. Se omite la operación.")));
    EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("S1 hecho")});
}

TEST_F(MecaluxShipmentTest, ALineShippedTwiceInOneContainerAddsToItsRow)
{
    s_wms->addOutputQueue(QStringLiteral("S1"), QStringLiteral("SOF01"), QStringLiteral("2026-12-01 10:00"));
    // 24 / 12 = 2 and 12 / 12 = 1, so the single row for this package and line must reach 3. A
    // second row, or the later value replacing the earlier one, would be wrong.
    addShipment(QStringLiteral("S1"), QStringLiteral("AV1"),
        {{10000, QStringLiteral("P001"), {{QStringLiteral("C1"), QStringLiteral("24")}}},
            {10000, QStringLiteral("P001"), {{QStringLiteral("C1"), QStringLiteral("12")}}}});
    runOnce();
    EXPECT_EQ(content(), QStringList {QStringLiteral("AV1|10000|10000|3")}) << log().toStdString();
}

TEST_F(MecaluxShipmentTest, ARunRepeatedAfterAnErrorAddsNothingTwice)
{
    s_wms->addOutputQueue(QStringLiteral("S1"), QStringLiteral("SOF01"), QStringLiteral("2026-12-01 10:00"));
    addShipment(QStringLiteral("S1"), QStringLiteral("AV1"),
        {{10000, QStringLiteral("P001"), {{QStringLiteral("C1"), QStringLiteral("24")}}}});
    // Nothing shipped on a line: the content refuses it, and the run ends.
    addShipment(QStringLiteral("S1"), QStringLiteral("AV1"),
        {{20000, QStringLiteral("P002"), {{QStringLiteral("C2"), QStringLiteral("0")}}}});
    // Read straight after the refused shipment is added, while its detail is the last one; the id
    // is needed to correct that row later.
    const int refusedDetail = s_wms->lastId(QStringLiteral("SOF01LINEDETAILS"));
    {
        // Spelled out instead of calling runOnce, which expects Run to return true, whereas here
        // it throws. The inner scope ends this run and its objects before the second run begins.
        TmxRun run(m_params);
        run.LogFileName = logFile();
        TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno"), kUser}, QString());
        EXPECT_ANY_THROW(run.Run());
    }
    // 24 / 12 = 2 stays stored although the run ended in an exception: the first shipment was
    // finished on its own before the second one failed.
    EXPECT_EQ(content(), QStringList {QStringLiteral("AV1|10000|10000|2")});
    // C1 alone; no package for C2 may remain without content.
    EXPECT_EQ(packaging().size(), 1);
    EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("S1 pendiente")});
    EXPECT_TRUE(log().contains(QStringLiteral("El valor no puede ser inferior o igual a 0")));

    // The warehouse mends the quantity.
    s_wms->updateRow(QStringLiteral("SOF01LINEDETAILS"), refusedDetail, QStringLiteral("LneDQtyShipped"), 3);
    // The batch was left pending, so this run reads both shipments again, the stored one included.
    runOnce();
    // C1 is still listed once, and C2 takes the next position, 20000, after 10000.
    EXPECT_EQ(packaging(), (QStringList {QStringLiteral("AV1|10000|C1|0|0|0"), QStringLiteral("AV1|20000|C2|0|0|0")}));
    // Each content row names the note line it holds.
    EXPECT_EQ(content(), (QStringList {QStringLiteral("AV1|10000|10000|2"), QStringLiteral("AV1|20000|20000|3")}));
    EXPECT_EQ(processedQueue(), QStringList {QStringLiteral("S1 hecho")});
}

} // namespace
} // namespace talvo::warehouse
