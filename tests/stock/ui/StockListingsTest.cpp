// The stock listings: created by class name with the keys and preset filters
// their openers pass, run to the screen on a fixture's rows.
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QSqlQuery>

#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"

#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "stock/StockReports.h"
#include "stock/ui/StockLinesReports.h"
#include "tests/stock/ui/StockWindowTest.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using reports::TfwModuleLinesReport;
using test::settle;

// One filter set on a listing before it is shown. It holds bare pointers, so the texts have to
// outlive the run; string literals do.
struct Preset {
    const char *table;
    const char *field;
    const char *expression;
};

// The exported file is not handed to a desktop program.
class QuietDesktop final : public TfwDesktop {
public:
    // Reports success without opening anything, so the export carries on as if the file had been
    // shown.
    bool OpenUrl(const QUrl &) override { return true; }
};

// The stock rows are written once and shared, so the tests only read them; SetUp clears just the
// stored module settings. Each listing goes through run(), which exports it to text and returns
// the lines to compare. A quiet desktop takes the place of the real one while a test runs.
class StockListingsTest : public test::StockWindowTest<StockListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenStockDatabase(QStringLiteral("stock_ui_listings"));
        // The script is cut at each semicolon and run piece by piece, so no value in it may
        // contain one. The ProductosStocks row may already exist when its INSERT runs, hence ON
        // CONFLICT DO NOTHING and the UPDATE that sets Ubicacion either way. Each transfer line
        // adds an exit and an entry, so Movimientos ends with 5 + 2 * 2 = 9 rows.
        for (const QString &statement :
            QStringLiteral(
                "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Documento, Producto, Almacen,"
                " NumeroSerie, Atributo1, Unidades) VALUES"
                " (1, '2024-01-01', 0, 4, 'C1', 'P1', 'A1', 'L1', 'ROJO', 10),"
                " (1, '2024-02-01', 1, 5, 'V1', 'P1', 'A1', 'L1', 'ROJO', 3),"
                " (1, '2024-02-15', 0, 1, '1000001', 'P1', 'A2', '', 'AZUL', 2),"
                " (1, '2024-01-10', 0, 4, 'C2', 'P2', 'A1', '', '', 7),"
                " (2, '2024-01-10', 0, 4, 'C9', 'P1', 'A1', '', '', 99);"
                "INSERT INTO ProductosStocks (Empresa, Producto, Almacen, Ubicacion) VALUES"
                " (1, 'P1', 'A1', 'E-1') ON CONFLICT DO NOTHING;"
                "UPDATE ProductosStocks SET Ubicacion = 'E-1' WHERE Empresa = 1 AND Producto = 'P1' AND Almacen = 'A1';"
                "INSERT INTO TraspasosProductosCab (Empresa, Numero, Fecha, AlmacenOrigen, AlmacenDestino) VALUES"
                " (1, 1000001, '2024-03-01', 'A1', 'A2'), (1, 1000002, '2024-03-05', 'A2', 'A1');"
                "INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, Descripcion, AlmacenOrigen,"
                " AlmacenDestino, NumeroSerie, Unidades, Cantidad) VALUES"
                " (1, 1000001, 1, 'P1', 'Tornillo', 'A1', 'A2', 'L1', 1, 1),"
                " (1, 1000002, 1, 'P2', 'Tuerca', 'A2', 'A1', '', 4, 4);")
                .split(u';', Qt::SkipEmptyParts))
            s_db->exec(statement);
        for (const auto &[code, name] : {std::pair {"P1", "Tornillo"}, std::pair {"P2", "Tuerca"}}) {
            test::FxProduct product;
            product.code = QLatin1String(code);
            product.name = QLatin1String(name);
            test::writeProduct(*s_db, product);
        }
    }
    void SetUp() override
    {
        test::StockWindowTest<StockListingsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM _Modules; DELETE FROM _ModulesUser"));
        reports::InstallReportEngineWindows();
        // SetDesktop hands back the desktop it replaces, which is kept so that TearDown can
        // restore it.
        m_previousDesktop = SetDesktop(&m_desktop);
    }
    void TearDown() override
    {
        // m_desktop is a member of the fixture and dies with it, so the previous desktop has to be
        // back in place before then.
        SetDesktop(m_previousDesktop);
        test::StockWindowTest<StockListingsTest>::TearDown();
    }

    // Creates the window by class name, gives it the key and presets, shows
    // it and runs it to the screen; its detail lines as "|"-joined values.
    QStringList run(const QString &className, const QVariant &key, const QList<Preset> &presets,
        const std::function<void(TfwModuleLinesReport *)> &before = nullptr)
    {
        // Each case starts without the values a previous window kept.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        auto *f = static_cast<TfwModuleLinesReport *>(CreateModule(className));
        // Points the defaults at a file name that the fixture does not create, in the test's own
        // directory, so that no saved defaults alter the listing.
        f->Views()->DefaultsFile = QDir(m_dir.path()).filePath(QStringLiteral("none.xml"));
        f->Link()->KeyValue = key;
        for (const Preset &p : presets)
            f->FieldFilters()->Add(QLatin1String(p.table), QLatin1String(p.field), QString::fromUtf8(p.expression));
        // Runs after the key and filters are set but before the window is shown, so a test can set
        // properties of the concrete class in time for the report.
        if (before)
            before(f);
        f->ShowModule();
        settle();
        // The export to a ".txt" file writes the listing's lines as
        // tab-separated text.
        const QString file = QDir(m_dir.path()).filePath(className + QStringLiteral(".txt"));
        // Removes the export of an earlier run of the same class. Otherwise a listing that wrote
        // nothing would pass the open check with old lines.
        QFile::remove(file);
        // The file name is queued first because StartReport asks for it while it runs.
        boxes.answer(TfwScriptedMessages::file(file));
        f->StartReport(2);
        settle();
        QStringList out;
        QFile text(file);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << className.toStdString() << " wrote no file";
        // The export is in windows-1252, so accented headings such as "Almacén" would not match if
        // the bytes were read as UTF-8.
        QStringDecoder decode("windows-1252");
        // Blank lines are dropped, so expected lists hold only lines with text. Tabs become "|",
        // and a tab at the end of a line gives the closing "|" in the expected rows.
        for (const QString &line : QString(decode(text.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.split(u'\t').join(u'|');
        f->Free();
        settle();
        return out;
    }

    QuietDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
};

// Checks that a key and preset filters narrow the same listing. The title and column lines are
// compared as well, so a case without the right heading fails too.
TEST_F(StockListingsTest, ProductHistoryByKeyOrPresetFilters)
{
    const QString title = QStringLiteral("Histórico Producto");
    const QString columns = QStringLiteral("Fecha|Origen|Documento|Tipo|Producto|Almacén|Lote|Unidades|");
    struct Case {
        const char *name;
        QVariant key;
        QList<Preset> presets;
        QStringList rows;
    };
    // A transfer appears once per movement: for P2 the exit from A2 and the entry into A1 are
    // separate rows. Origin is filtered by its displayed name, "Traspaso", not by the number
    // stored in the table. Several presets apply together, so P1, Traspaso and A1 leave a single
    // row.
    const QList<Case> cases {
        {"product key", QStringLiteral("P2"), {},
            {"10-01-2024|Compra|C2|Entrada|P2|A1||7|", "05-03-2024|Traspaso|1000002|Salida|P2|A2||4|",
                "05-03-2024|Traspaso|1000002|Entrada|P2|A1||4|"}},
        {"[product, warehouse] key", QVariantList {QStringLiteral("P1"), QStringLiteral("A2")}, {},
            {"15-02-2024|Regulariz|1000001|Entrada|P1|A2||2|", "01-03-2024|Traspaso|1000001|Entrada|P1|A2|L1|1|"}},
        {"explorer row of one origin", QVariant(),
            {{"Movimientos", "Producto", "P1"}, {"Movimientos", "Origen", "Traspaso"},
                {"Movimientos", "Almacen", "A1"}},
            {"01-03-2024|Traspaso|1000001|Salida|P1|A1|L1|1|"}},
        {"batch and attribute", QVariant(),
            {{"Movimientos", "Producto", "P1"}, {"Movimientos", "NumeroSerie", "L1"},
                {"Movimientos", "Atributo1", "ROJO"}},
            {"01-01-2024|Compra|C1|Entrada|P1|A1|L1|10|", "01-02-2024|Venta|V1|Salida|P1|A1|L1|3|"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QStringLiteral("TkvPR002H"), c.key, c.presets), QStringList({title, columns}) + c.rows) << c.name;
}

// Sets product, warehouse and period once through properties and once through the key, and expects
// the same listing from both.
TEST_F(StockListingsTest, StockDetailOfAProductWarehouseAndPeriod)
{
    // Exits count as negative, so the total is 10 - 3 = 7 over 2 rows. The transfer of 2024-03-01
    // also takes P1 out of A1 but lies one day after the period ends.
    const QStringList detail {"Detalle Stock Producto", "Almacén|Fecha|Origen|Documento|Lote|Fecha Caducidad|Stock|",
        "A1|01-01-2024|Compra|C1|L1||10|", "A1|01-02-2024|Venta|V1|L1||-3|", "TOTALES (2)||||||7|"};
    EXPECT_EQ(run(QStringLiteral("TkvPR002S"), QVariant(), {},
                  [](TfwModuleLinesReport *f) {
                      auto *w = static_cast<TkvPR002S *>(f);
                      w->Producto = QStringLiteral("P1");
                      w->Almacen = QStringLiteral("A1");
                      w->Periodo = QStringLiteral("01/01/2024..29/02/2024");
                  }),
        detail);
    EXPECT_EQ(
        run(QStringLiteral("TkvPR002S"),
            QVariantList {QStringLiteral("P1"), QStringLiteral("A1"), QStringLiteral("01/01/2024..29/02/2024")}, {}),
        detail);
}

// The listing joins each line with its header, so a filter on either table has to narrow the same
// rows. P2 occurs only in the second transfer, and A1 is the origin only of the first.
TEST_F(StockListingsTest, TransfersListedWithTheirHeadersAndFilteredOnEither)
{
    const QStringList head {
        "Listado Traspasos", "Número|Fecha|Producto|Descripción|Almacén Origen|Almacén Destino|Lote|Unidades|"};
    const QString first = QStringLiteral("A000001|01-03-2024|P1|Tornillo|A1|A2|L1|1|");
    const QString second = QStringLiteral("A000002|05-03-2024|P2|Tuerca|A2|A1||4|");
    struct Case {
        const char *name;
        QList<Preset> presets;
        QStringList rows;
    };
    const QList<Case> cases {
        {"all", {}, {first, second}},
        {"line product", {{"TraspasosProductosLin", "Producto", "P2"}}, {second}},
        {"header warehouse", {{"TraspasosProductosCab", "AlmacenOrigen", "A1"}}, {first}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QStringLiteral("TkvPR336"), QVariant(), c.presets), head + c.rows) << c.name;
}

TEST_F(StockListingsTest, PhysicalInventoryOfAWarehouseAndItsDrillDown)
{
    const QStringList head {"Inventario Físico", "Almacén|Producto|Descripción|Ubicación|Stock|Stock Físico|"};
    struct Case {
        const char *className;
        QVariant key;
        QString almacen; // through SetAlmacen
        QList<Preset> presets;
        QStringList rows;
    };
    // Stock is the sum of the movements: P1 in A1 is 10 - 3 - 1 = 6, P2 in A1 is 7 + 4 = 11, P1 in
    // A2 is 2 + 1 = 3, and P2 in A2 is 0 - 4 = -4, which is listed although negative. The last
    // case passes text with a quote and a semicolon as the warehouse code; it matches no
    // warehouse, so only the headings remain.
    const QList<Case> cases {
        {"TkvPR374", QVariant(), QString(), {},
            {"A1|P1|Tornillo|E-1|6||", "A1|P2|Tuerca||11||", "A2|P1|Tornillo||3||", "A2|P2|Tuerca||-4||"}},
        {"TkvPR374", QStringLiteral("A2"), QString(), {}, {"A2|P1|Tornillo||3||", "A2|P2|Tuerca||-4||"}},
        {"TkvPR374DrillDown", QVariant(), QStringLiteral("A1"), {{"Productos", "Codigo", "P2"}},
            {"A1|P2|Tuerca||11||"}},
        {"TkvPR374DrillDown", QVariant(), QStringLiteral("x'; DELETE FROM Movimientos; --"), {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QLatin1String(c.className), c.key, c.presets,
                      [&](TfwModuleLinesReport *f) {
                          // SetAlmacen is called only when the case names a warehouse, so the
                          // other cases keep what their key gives. The cast requires
                          // TkvPR374DrillDown to be a kind of TkvPR374.
                          if (!c.almacen.isEmpty())
                              static_cast<TkvPR374 *>(f)->SetAlmacen(c.almacen);
                      }),
            head + c.rows)
            << c.className << " " << c.almacen.toStdString();
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimientos")) && q.next());
    // The 5 movements inserted by the fixture and the 4 made by its two transfer lines are still
    // there after the listings have run.
    EXPECT_EQ(q.value(0).toInt(), 9);
}

} // namespace
} // namespace talvo
