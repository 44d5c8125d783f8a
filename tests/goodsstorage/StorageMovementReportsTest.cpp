// The reports over the storage ledger: the drill-down from a movement to its
// document, then on PostgreSQL the journal's running balances, the
// inventory at the end of a day and its negative lots, the pending and
// processed lists, the refused warehouse text and the statement a row of
// the inventory opens.
#include <QRegularExpression>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/MFSMovementReports.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "treasury/kvCA625.h"

namespace talvo::goodsstorage {
namespace {

TEST(StorageMovementDrill, OriginOpensItsDocument)
{
    const struct {
        QVariant values;
        const char *className; // empty: nothing opens
        QVariant key;
    } cases[] = {
        {QVariantList {0, QStringLiteral("E1")}, "TkvMF030", QVariantList {0, QStringLiteral("E1")}},
        {QVariantList {1, QStringLiteral("S1")}, "TkvMF040", QVariantList {1, QStringLiteral("S1")}},
        {QVariantList {2, QStringLiteral("OP1")}, "TkvMF050", QVariantList {QStringLiteral("OP1")}},
        {QVariantList {3, QStringLiteral("OP2")}, "TkvMF050", QVariantList {QStringLiteral("OP2")}},
        {QVariantList {4, QStringLiteral("X")}, "", {}},
        {QVariantList {QVariant(), QStringLiteral("X")}, "", {}},
        {QVariantList {0}, "", {}},
        {QStringLiteral("E1"), "", {}},
    };
    for (const auto &c : cases) {
        const TMFSMovementTarget t = MFSMovementTarget(c.values);
        EXPECT_EQ(t.className, QLatin1String(c.className)) << c.values.toList().value(0).toString().toStdString();
        EXPECT_EQ(t.key, c.key) << c.className;
    }
}

class StorageMovementReportsTest : public test::DataConnectionTest<StorageMovementReportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_storage_reports"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .name = QStringLiteral("Cereza")});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // A document of one line; `kind` 0 entry, 1 exit.
    static void move(int kind, const char *number, const char *date, const char *units, const char *lot = "L1",
        const char *product = "AB", const char *warehouse = "A1", const char *process = "")
    {
        const test::FxStorageDocument d {.kind = kind,
            .number = QLatin1String(number),
            .date = QLatin1String(date),
            .process = QLatin1String(process)};
        test::writeStorageDocument(*s_db, d);
        test::writeStorageLine(*s_db, d,
            {.product = QLatin1String(product),
                .warehouse = QLatin1String(warehouse),
                .lot = QLatin1String(lot),
                .units = QLatin1String(units),
                .quantity = QString::number(QByteArray(units).toInt() * 10)});
    }
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
    static void setOption(reports::TfwQueryLineReport &report, const char *name, const QVariant &value)
    {
        report.Options()->FindField(QLatin1String(name))->SetValue(value);
    }
    static QStringList detailRows(const QStringList &rows)
    {
        QStringList out;
        for (const QString &r : rows)
            if (!r.startsWith(QStringLiteral("B:")))
                out << r;
        return out;
    }
};

// Entries 10 and 3 around an exit of 4: the balances 10, 6 and 9 with each
// movement in its own column; grouped by product, a group's total is its
// net while its lines keep the balance from the start of the report.
TEST_F(StorageMovementReportsTest, JournalRunningBalances)
{
    move(0, "E1", "2026-03-01", "10");
    move(1, "S1", "2026-03-02", "4");
    move(0, "E2", "2026-03-03", "3");
    kvMF071::TqrConsultaMovimientos report(SessionContext());
    report.GetOrder().Add(QStringLiteral("MFSMovimientos"), QStringLiteral("Fecha"));
    const QStringList columns {QStringLiteral("MFSMovimientos.Documento"), QStringLiteral("_UnidadesEntradas"),
        QStringLiteral("_UnidadesSalidas"), QStringLiteral("_UnidadesAcumuladas"), QStringLiteral("_CantidadEntradas"),
        QStringLiteral("_CantidadSalidas"), QStringLiteral("_CantidadAcumuladas")};
    const QStringList rows = detailRows(screen(report, columns));
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.mid(0, 3),
        (QStringList {
            QStringLiteral("E1|10||10|100||100"), QStringLiteral("S1||4|6||40|60"), QStringLiteral("E2|3||9|30||90")}));

    move(0, "E3", "2026-03-04", "5", "L9", "CD");
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("MFSMovimientos"), QStringLiteral("Producto"));
    report.GetOrder().Add(QStringLiteral("MFSMovimientos"), QStringLiteral("Fecha"));
    report.GroupBy()->Add(QStringLiteral("MFSMovimientos"), QStringLiteral("Producto"));
    const QStringList grouped = screen(report,
        {QStringLiteral("MFSMovimientos.Documento"), QStringLiteral("_UnidadesEntradas"),
            QStringLiteral("_UnidadesAcumuladas+")});
    QStringList lines, totals;
    for (const QString &r : grouped)
        (r.startsWith(QStringLiteral("B:")) ? totals : lines) << r;
    EXPECT_EQ(lines,
        (QStringList {
            QStringLiteral("E1|10|10"), QStringLiteral("S1||6"), QStringLiteral("E2|3|9"), QStringLiteral("E3|5|14")}));
    // Each product's total, then the report's.
    EXPECT_EQ(totals.filter(QRegularExpression(QStringLiteral("\\|\\d+$")))
                  .replaceInStrings(QRegularExpression(QStringLiteral("^.*\\|")), QString()),
        (QStringList {QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("14")}))
        << grouped.join(u'\n').toStdString();
}

// A movement on the last evening of the day counts, one at the next
// midnight does not; a lot netting to 0 is never listed; a lot of -2 only
// with "Mostrar Sin Stock"; "Solo En Producción" counts the inputs of open
// orders, negative.
TEST_F(StorageMovementReportsTest, InventoryAtTheEndOfADay)
{
    move(0, "E1", "2026-03-31 18:00", "5");
    move(0, "E2", "2026-04-01 00:00", "7");
    move(0, "E3", "2026-03-01", "5", "L0");
    move(1, "S3", "2026-03-02", "5", "L0");
    move(0, "E4", "2026-03-01", "3", "L2");
    move(1, "S4", "2026-03-02", "5", "L2");
    const test::FxStorageOrder order {.number = QStringLiteral("OP1"), .date = QStringLiteral("2026-03-05")};
    test::writeStorageOrder(*s_db, order);
    test::writeStorageOrderInput(*s_db, order, {.lot = QStringLiteral("L1"), .units = QStringLiteral("2")});
    const QStringList columns {QStringLiteral("MFSProductos.Codigo"), QStringLiteral("Cliente"),
        QStringLiteral("Partida"), QStringLiteral("Unidades")};
    kvMF072::TqrIventario report(SessionContext());
    report.GetOrder().Add(QString(), QStringLiteral("Partida"));

    setOption(report, "FechaCalculo", QDate(2026, 3, 31));
    EXPECT_EQ(screen(report, columns), QStringList {QStringLiteral("AB|7|L1|3")});
    setOption(report, "FechaCalculo", QVariant());
    EXPECT_EQ(screen(report, columns), QStringList {QStringLiteral("AB|7|L1|10")});
    setOption(report, "MostrarSinStock", true);
    EXPECT_EQ(screen(report, columns), (QStringList {QStringLiteral("AB|7|L1|10"), QStringLiteral("AB|7|L2|-2")}));
    setOption(report, "MostrarSinStock", false);
    setOption(report, "EnProduccion", 1);
    EXPECT_EQ(screen(report, columns), QStringList {QStringLiteral("AB|7|L1|-2")});
}

// A lot's last production entry is its "Fecha Proceso" whatever the
// warehouse or whether it has a package; goods never processed show none.
TEST_F(StorageMovementReportsTest, InventoryDateOfLastProcess)
{
    move(0, "E1", "2026-03-01", "4", "L1");
    move(0, "E2", "2026-03-01", "4", "R1");
    // The result stored in another warehouse.
    const test::FxStorageOrder order {.number = QStringLiteral("OP1"),
        .date = QStringLiteral("2026-03-05"),
        .resultLot = QStringLiteral("R1"),
        .state = 2};
    test::writeStorageOrder(*s_db, order);
    test::writeStorageOrderResult(*s_db, order, {.warehouse = QStringLiteral("B2"), .units = QStringLiteral("1")});
    // A result without a package has its date too.
    const test::FxStorageOrder loose {.number = QStringLiteral("OP2"),
        .date = QStringLiteral("2026-03-06"),
        .resultLot = QStringLiteral("R3"),
        .state = 2};
    test::writeStorageOrder(*s_db, loose);
    test::writeStorageOrderResult(*s_db, loose, {.package = {}, .units = QStringLiteral("2")});
    kvMF072::TqrIventario report(SessionContext());
    report.GetOrder().Add(QString(), QStringLiteral("Partida"));
    report.GetOrder().Add(QString(), QStringLiteral("Unidades"));
    const QStringList rows
        = screen(report, {QStringLiteral("Partida"), QStringLiteral("Unidades"), QStringLiteral("FechaProceso")});
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("L1|4|"), QStringLiteral("R1|1|05-03-2026"), QStringLiteral("R1|4|05-03-2026"),
            QStringLiteral("R3|2|06-03-2026")}));
}

// Pending: entries and results with a process still to do; processed:
// results with none; each stock row of the item beside every qualifying
// movement, goods without a package too.
TEST_F(StorageMovementReportsTest, PendingAndProcessedLists)
{
    move(0, "E1", "2026-03-01", "6", "L1", "AB", "A1", "LAVADO");
    move(0, "E2", "2026-03-01", "2", "L1", "AB", "A2");
    move(0, "E3", "2026-03-01", "5", "L0");
    move(1, "S3", "2026-03-02", "5", "L0");
    const test::FxStorageOrder order {.number = QStringLiteral("OP1"),
        .date = QStringLiteral("2026-03-05"),
        .resultLot = QStringLiteral("R1"),
        .state = 2};
    test::writeStorageOrder(*s_db, order);
    test::writeStorageOrderResult(*s_db, order, {.units = QStringLiteral("3")});
    test::writeStorageOrderResult(
        *s_db, order, {.line = 2, .units = QStringLiteral("1"), .process = QStringLiteral("SECADO")});
    // Goods without a package are matched to their stock as well.
    const test::FxStorageDocument loose {.number = QStringLiteral("E4")};
    test::writeStorageDocument(*s_db, loose);
    test::writeStorageLine(*s_db, loose, {.lot = QStringLiteral("L5"), .package = {}, .units = QStringLiteral("3")});
    const test::FxStorageOrder looseOrder {.number = QStringLiteral("OP2"),
        .date = QStringLiteral("2026-03-06"),
        .resultLot = QStringLiteral("R2"),
        .state = 2};
    test::writeStorageOrder(*s_db, looseOrder);
    test::writeStorageOrderResult(*s_db, looseOrder, {.package = {}, .units = QStringLiteral("2")});
    const QStringList columns {QStringLiteral("MFSMovimientos.Partida"), QStringLiteral("MFSMovimientos.Origen"),
        QStringLiteral("MFSMovimientos.Documento"), QStringLiteral("StockUnidades")};

    kvMF073::TqrIventario pending(SessionContext());
    for (const char *f : {"Partida", "Documento"})
        pending.GetOrder().Add(QStringLiteral("MFSMovimientos"), QLatin1String(f));
    pending.GetOrder().Add(QString(), QStringLiteral("StockUnidades"));
    EXPECT_EQ(screen(pending, columns),
        (QStringList {QStringLiteral("L1|0|E1|2"), QStringLiteral("L1|0|E1|6"), QStringLiteral("L1|0|E2|2"),
            QStringLiteral("L1|0|E2|6"), QStringLiteral("L5|0|E4|3"), QStringLiteral("R1|3|OP1|4")}));

    kvMF074::TqrIventario processed(SessionContext());
    processed.GetOrder().Add(QStringLiteral("MFSMovimientos"), QStringLiteral("Documento"));
    EXPECT_EQ(screen(processed, columns), (QStringList {QStringLiteral("R1|3|OP1|4"), QStringLiteral("R2|3|OP2|2")}));
}

// A warehouse text the parser refuses stops the inventory with the
// parser's message; a good one filters the stock and the last process.
TEST_F(StorageMovementReportsTest, WarehouseFilterText)
{
    move(0, "E1", "2026-03-01", "4", "L1", "AB", "A1");
    move(0, "E2", "2026-03-01", "2", "L2", "AB", "B'1");
    kvMF072::TqrIventario report(SessionContext());
    setOption(report, "Almacen", QStringLiteral("A<B"));
    try {
        screen(report, {QStringLiteral("Partida")});
        ADD_FAILURE() << "the inventory ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Expresiones de filtro incorrectamente terminadas"));
    }
    setOption(report, "Almacen", QStringLiteral("B'1"));
    EXPECT_EQ(
        screen(report, {QStringLiteral("Partida"), QStringLiteral("Unidades")}), QStringList {QStringLiteral("L2|2")});
}

// A row of the inventory opens the statement modally on its customer,
// product, lot and package, and on the goods in production when the
// inventory shows only those; a band opens nothing.
TEST_F(StorageMovementReportsTest, InventoryRowOpensTheStatement)
{
    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
              QStringList filters;
              for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(key))
                  filters << f.table + u'.' + f.field + u'=' + f.expression;
              opened << className + (modal ? QStringLiteral(" modal ") : QStringLiteral(" ")) + filters.join(u' ');
              return QVariant();
          });
    kvMF072::TqrIventario report(SessionContext());
    const QVariantList row {QStringLiteral("AB"), 7, QStringLiteral("L1"), QStringLiteral("CAJA")};
    report.DoDrillDown(nullptr, nullptr, row);
    setOption(report, "EnProduccion", 1);
    report.DoDrillDown(nullptr, nullptr, row.mid(0, 3));
    kvMF071::TqrConsultaMovimientos journal(SessionContext());
    journal.DoDrillDown(nullptr, nullptr, QVariantList {1, QStringLiteral("S1")});
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened,
        (QStringList {
            QStringLiteral("TkvMF071S modal MFSMovimientos.Cliente=7 MFSMovimientos.Producto=AB "
                           "MFSMovimientos.Partida=L1 MFSMovimientos.Envase=CAJA MFSMovimientos.EnProduccion="),
            QStringLiteral("TkvMF071S modal MFSMovimientos.Cliente=7 MFSMovimientos.Producto=AB "
                           "MFSMovimientos.Partida=L1 MFSMovimientos.Envase= MFSMovimientos.EnProduccion=1"),
            QStringLiteral("TkvMF040 ")}));
}

} // namespace
} // namespace talvo::goodsstorage
