// The product explorer's figures on a database: the stock lines and the
// shortage, the lines left out for a batch or a variant, the movements by
// origin with the warning for an origin without a line, the stops; how a
// line is drawn and which window opens behind it.
#include <QDateTime>

#include <gtest/gtest.h>

#include "products/ProductExplorer.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// P1 in A1: 10 in (purchase, batch L1), 2 in and 2 out of variant ROJO;
// minimum 4; 12 to serve (5 of them ROJO), 3 to receive. P1 in A2: 5 in of
// origin 6 (no line), minimum 1, launched production 6 still to come in and
// 17 still to go out. P2 has 1 in of batch L1. Company 2 must not count.
const char *const kExplorerFixture
    = "DELETE FROM Productos; DELETE FROM Movimientos; DELETE FROM ProductosStocks;"
      " DELETE FROM VistaProductosPdtServir; DELETE FROM VistaProductosPdtRecibir;"
      " DELETE FROM VistaProductosOPLanzadasEntrada; DELETE FROM VistaProductosOPLanzadasConsumo;"
      " INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'P1', 'Tornillo'), (1, 'P2', 'Tuerca'),"
      " (2, 'P1', 'Otro');"
      " INSERT INTO ProductosStocks (Empresa, Producto, Almacen, StockMinimo) VALUES (1, 'P1', 'A1', 4),"
      " (1, 'P1', 'A2', 1), (2, 'P1', 'A1', 50);"
      " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Atributo1, NumeroSerie, Unidades,"
      " Importe) VALUES (1, '2026-03-01', 0, 4, 'P1', 'A1', '', 'L1', 10, 25.5),"
      " (1, '2026-03-02', 0, 1, 'P1', 'A1', 'ROJO', '', 2, 0),"
      " (1, '2026-03-04 10:30', 1, 5, 'P1', 'A1', 'ROJO', '', 2, 30),"
      " (1, '2026-03-06', 0, 6, 'P1', 'A2', '', '', 5, 7),"
      " (1, '2026-02-01', 0, 0, 'P2', 'A1', '', 'L1', 1, 0),"
      " (2, '2026-03-01', 0, 0, 'P1', 'A1', '', 'L1', 100, 100);"
      " INSERT INTO VistaProductosPdtServir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, Unidades,"
      " Lineas) VALUES (1, 'A1', 'P1', '', '', '', 7, 2), (1, 'A1', 'P1', 'ROJO', '', '', 5, 1),"
      " (2, 'A1', 'P1', '', '', '', 90, 9);"
      " INSERT INTO VistaProductosPdtRecibir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3,"
      " Unidades, Lineas) VALUES (1, 'A1', 'P1', '', '', '', 3, 1);"
      " INSERT INTO VistaProductosOPLanzadasEntrada (Empresa, Producto, Almacen, CantNecesaria, CantProducida,"
      " CantRechazo, NumMovi) VALUES (1, 'P1', 'A2', 10, 4, 0, 1);"
      " INSERT INTO VistaProductosOPLanzadasConsumo (Empresa, Producto, Almacen, CantNecesaria, CantConsumida,"
      " NumMovi) VALUES (1, 'P1', 'A2', 20, 3, 1)";

// The fixture's rows are the basis of every figure in these tests; a change to one of its units or
// amounts moves the stock, shortage and movement lines expected below.
class ProductExplorerTest : public test::DataConnectionTest<ProductExplorerTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_explorer")); }
    void SetUp() override
    {
        test::DataConnectionTest<ProductExplorerTest>::SetUp();
        s_db->exec(QString::fromLatin1(kExplorerFixture));
    }
};

// "code:records:units:amount" of every line with something in it.
QStringList explorerFilledLines(const TProductExploration &e)
{
    QStringList out;
    // A line counts as filled when its records, units or amount differ from zero. Leaving out the
    // others keeps the expected lists short, while explorerCodes checks that the empty lines are
    // there too.
    for (const TProductExplorerRow &r : e.Rows)
        if (r.Registros != 0 || r.Unidades != Currency() || r.Importe != Currency())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.Codigo)
                       .arg(r.Registros)
                       .arg(r.Unidades.toString(2), r.Importe.toString(2));
    return out;
}

// Codes are returned in the order of the rows, so a comparison with them also checks the order on
// screen.
QList<int> explorerCodes(const TProductExploration &e)
{
    QList<int> out;
    for (const TProductExplorerRow &r : e.Rows)
        out << r.Codigo;
    return out;
}

// Values are read as UTF-8 and passed on untrimmed. The second and third variant attributes stay
// empty; tests that need them build the filter themselves.
TProductExplorerFilter explorerFilter(
    const char *producto, const char *almacen = "", const char *lote = "", const char *atributo1 = "")
{
    TProductExplorerFilter f;
    f.Producto = QString::fromUtf8(producto);
    f.Almacen = QString::fromUtf8(almacen);
    f.Lote = QString::fromUtf8(lote);
    f.Atributo1 = QString::fromUtf8(atributo1);
    return f;
}

// Builds a row by hand for the drawing rules, which need no database. The date is left unset.
TProductExplorerRow explorerRow(
    int codigo, const char *tipo, qint64 registros = 0, Currency unidades = Currency(), Currency importe = Currency())
{
    TProductExplorerRow r;
    r.Codigo = codigo;
    r.Tipo = QString::fromUtf8(tipo);
    r.Registros = registros;
    r.Unidades = unidades;
    r.Importe = importe;
    return r;
}

const QList<int> kMovementLines {99, 100, 101, 102, 108, 103, 104, 105};

TEST_F(ProductExplorerTest, ExplorationsGiveTheirLinesAndFigures)
{
    const QList<int> allLines = QList<int> {10, 11, 12, 13, 14, 15, 16, 17, 0} + kMovementLines;
    const struct {
        const char *name;
        TProductExplorerFilter filter;
        const char *prepare; // SQL run first, or null
        QList<int> codes;
        QStringList filled;
        QStringList warnings;
    } cases[] = {
        {"stock 10, minimum 4, to serve 12, to receive 3", explorerFilter("P1", "A1"), nullptr, allLines,
            {"11:0:10.00:0.00", "12:0:4.00:0.00", "13:3:12.00:0.00", "14:1:3.00:0.00", "17:0:-3.00:0.00",
                "99:3:10.00:-4.50", "101:1:2.00:0.00", "104:1:10.00:25.50", "105:1:-2.00:-30.00"},
            {}},
        {"to receive 10 leaves no shortage", explorerFilter("P1", "A1"),
            "UPDATE VistaProductosPdtRecibir SET Unidades = 10", allLines,
            {"11:0:10.00:0.00", "12:0:4.00:0.00", "13:3:12.00:0.00", "14:1:10.00:0.00", "99:3:10.00:-4.50",
                "101:1:2.00:0.00", "104:1:10.00:25.50", "105:1:-2.00:-30.00"},
            {}},
        {"production counts in and out; origin 6 has no line", explorerFilter("P1", "A2"), nullptr, allLines,
            {"11:0:5.00:0.00", "12:0:1.00:0.00", "15:0:6.00:0.00", "16:0:17.00:0.00", "17:0:-7.00:0.00",
                "99:1:5.00:7.00"},
            {"No se ha definido el Origen: 106"}},
        {"every warehouse", explorerFilter("P1"), nullptr, allLines,
            {"11:0:15.00:0.00", "12:0:5.00:0.00", "13:3:12.00:0.00", "14:1:3.00:0.00", "15:0:6.00:0.00",
                "16:0:17.00:0.00", "17:0:-10.00:0.00", "99:4:15.00:2.50", "101:1:2.00:0.00", "104:1:10.00:25.50",
                "105:1:-2.00:-30.00"},
            {"No se ha definido el Origen: 106"}},
        {"a variant: no minimum or production lines", explorerFilter("P1", "A1", "", "rojo"), nullptr,
            QList<int> {10, 11, 13, 14, 17, 0} + kMovementLines,
            {"13:1:5.00:0.00", "17:0:-5.00:0.00", "99:2:0.00:-30.00", "101:1:2.00:0.00", "105:1:-2.00:-30.00"}, {}},
        {"a batch only: movements of every product", explorerFilter("", "", "L1"), nullptr, kMovementLines,
            {"99:2:11.00:25.50", "100:1:1.00:0.00", "104:1:10.00:25.50"}, {}},
        {"a product and a batch: its stock, no pending", explorerFilter("P1", "", "L1"), nullptr,
            QList<int> {10, 11, 0} + kMovementLines, {"11:0:10.00:0.00", "99:1:10.00:25.50", "104:1:10.00:25.50"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is loaded again for every case because a prepare statement changes the
        // pending units, and the next case would otherwise start from them.
        s_db->exec(QString::fromLatin1(kExplorerFixture));
        if (c.prepare)
            s_db->exec(QString::fromLatin1(c.prepare));
        TProductExplorer explorer(nullptr, m_conn.get());
        // The warehouse filter narrows every figure: without it the stock of P1 is 10 + 5 = 15 and
        // the shortage is 15 + 3 + 6 - 5 - 12 - 17 = -10.
        const TProductExploration e = explorer.Explore(1, c.filter);
        EXPECT_EQ(e.Stop, QString());
        // Codes and filled lines are checked apart, so a line that should be absent is told from
        // one that is present with zeros.
        EXPECT_EQ(explorerCodes(e), c.codes);
        EXPECT_EQ(explorerFilledLines(e), c.filled);
        EXPECT_EQ(e.Warnings, c.warnings);
        // A search by batch alone can cover several products, here P1 with 10 units and P2 with 1,
        // so the name is checked only when a product was given.
        if (!c.filter.Producto.isEmpty()) {
            EXPECT_EQ(e.Nombre, QStringLiteral("Tornillo"));
        }
    }
}

// The captions are compared with their leading blanks: one for a heading, five for a line under
// it. ProductExplorerLookTest uses the same captions, so keep both in step.
TEST_F(ProductExplorerTest, LinesCarryTheirCaptionsAndTheLatestDate)
{
    TProductExplorer explorer(nullptr, m_conn.get());
    const TProductExploration e = explorer.Explore(1, explorerFilter("P1", "A1"));
    QStringList captions;
    for (const TProductExplorerRow &r : e.Rows)
        captions << r.Tipo;
    EXPECT_EQ(captions,
        (QStringList {" STOCK", "     Actual", "     Minímo", "     Pendt. Servir", "     Pendt. Recibir",
            "     Prev. Entrar de Producción", "     Prev. Salir para Producción", "     Faltas", " ", " MOVIMIENTOS",
            "     Entradas / Salidas", "     Regularizaciones", "     Traspasos", "     Taller", "     Producción",
            "     Compras", "     Ventas"}));
    // Row looks a line up by its code and may give null, so this stops the test before the first
    // dereference.
    ASSERT_NE(e.Row(99), nullptr);
    // The total line carries the latest date of all its movements, time included: the sale of 4
    // March at 10:30, not the purchase of the 1st. A movement stored without a time reads as
    // midnight.
    EXPECT_EQ(e.Row(99)->Fecha, QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    EXPECT_EQ(e.Row(104)->Fecha, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_FALSE(e.Row(102)->Fecha.isValid()) << "no transfers";
}

// A product or a batch is required; a warehouse and a variant alone do not start a search. The
// last row is the counterpart: with a known product and a batch the exploration goes through and
// the stop text is empty.
TEST_F(ProductExplorerTest, StopsWithoutProductAndBatchOrForAnUnknownProduct)
{
    const struct {
        TProductExplorerFilter filter;
        const char *stop;
    } cases[] = {
        {{}, "Debe rellenar el Código del Producto o el Número de Lote"},
        {explorerFilter("", "A1", "", "ROJO"), "Debe rellenar el Código del Producto o el Número de Lote"},
        {explorerFilter("NOEXISTE"), "No existe este Producto"},
        {explorerFilter("P1", "", "L1"), ""},
    };
    TProductExplorer explorer(nullptr, m_conn.get());
    for (const auto &c : cases) {
        const TProductExploration e = explorer.Explore(1, c.filter);
        EXPECT_EQ(e.Stop, QString::fromUtf8(c.stop)) << c.filter.Producto.toStdString();
        // A stopped exploration must hand back no lines at all, not a list of zeros.
        if (*c.stop) {
            EXPECT_TRUE(e.Rows.isEmpty());
        }
    }
    // P2 exists in company 1 only, so the same code asked for in company 2 has to stop.
    EXPECT_EQ(explorer.Explore(2, explorerFilter("P2")).Stop, QStringLiteral("No existe este Producto"))
        << "another company's products are not this one's";
}

TEST(ProductExplorerFilterTest, TrimsEveryValueAndTellsAVariant)
{
    // The values are given by position: product, warehouse, batch, then the three attributes. The
    // fourth holds only blanks and becomes empty, so the variant is recognised by the second
    // attribute alone.
    const TProductExplorerFilter f = TProductExplorerFilter {" P1 ", "A1 ", " L1", "  ", " AZUL ", ""}.Trimmed();
    EXPECT_EQ(QStringList({f.Producto, f.Almacen, f.Lote, f.Atributo1, f.Atributo2, f.Atributo3}),
        (QStringList {"P1", "A1", "L1", "", "AZUL", ""}));
    EXPECT_TRUE(f.HasVariant());
    // A product by itself is no variant, which is what keeps the minimum and production lines in
    // its exploration.
    EXPECT_FALSE(explorerFilter("P1").HasVariant());
}

TEST(ProductExplorerLookTest, HeadingsPlainEmptyGreyNegativeStockRed)
{
    const struct {
        TProductExplorerRow row;
        TProductExplorerLook look;
    } cases[] = {
        {explorerRow(10, " STOCK", 0, Currency(), Currency()), TProductExplorerLook::Heading},
        {explorerRow(0, " ", 0, Currency(), Currency()), TProductExplorerLook::Heading},
        {explorerRow(99, " MOVIMIENTOS", 3, Currency::fromInt(-2), Currency()), TProductExplorerLook::Heading},
        {explorerRow(12, "     Minímo", 0, Currency(), Currency()), TProductExplorerLook::Empty},
        {explorerRow(17, "     Faltas", 0, Currency::fromInt(-3), Currency()), TProductExplorerLook::Negative},
        {explorerRow(11, "     Actual", 0, Currency::fromRaw(-1), Currency()), TProductExplorerLook::Negative},
        {explorerRow(105, "     Ventas", 1, Currency::fromInt(-2), Currency()), TProductExplorerLook::Normal},
        {explorerRow(104, "     Compras", 0, Currency(), Currency::fromInt(5)), TProductExplorerLook::Normal},
        {explorerRow(11, "     Actual", 0, Currency::fromInt(4), Currency()), TProductExplorerLook::Normal},
    };
    // The raw value -1 in the table is the smallest negative amount, so no rounding or tolerance
    // may hide it. The purchase row with only an amount shows that units of zero do not make a
    // line empty.
    for (const auto &c : cases)
        EXPECT_EQ(ProductExplorerLook(c.row), c.look) << c.row.Codigo;
}

// Stock and movement lines open the same window with the product as key. A movement line other
// than the total puts its origin first among the filters, and the batch, warehouse and attributes
// follow only when they have a value. Headings, the blank line and the shortage open nothing.
TEST(ProductExplorerDetailTest, EachLineOpensItsWindowWithItsFilters)
{
    using F = TProductExplorerFieldFilter;
    // The product has blanks around it while the expected keys say P1, so ProductExplorerDetail
    // has to trim the filter itself. The second attribute is empty and must not produce a filter.
    const TProductExplorerFilter all {" P1 ", "A1", "L1", "ROJO", "", "XL"};
    // With the product alone, the pending lines still get a key of two parts, the warehouse being
    // an empty text: P1 and "".
    const TProductExplorerFilter bare = explorerFilter("P1");
    const QString mov = QStringLiteral("Movimientos");
    const QString cab = QStringLiteral("OrdenesProduccionCab");
    const struct {
        int codigo;
        // A reference, not a copy: both filters are locals of this test and outlive the table.
        const TProductExplorerFilter &filter;
        const char *className; // empty: nothing opens
        QVariant key;
        QList<F> filters;
    } cases[] = {
        {11, all, "TkvPR002H", "P1",
            {{mov, "NumeroSerie", "L1"}, {mov, "Almacen", "A1"}, {mov, "Atributo1", "ROJO"}, {mov, "Atributo3", "XL"}}},
        {99, bare, "TkvPR002H", "P1", {}},
        {100, bare, "TkvPR002H", "P1", {{mov, "Origen", "Ent/Sal"}}},
        {103, bare, "TkvPR002H", "P1", {{mov, "Origen", "Producción"}}},
        {108, all, "TkvPR002H", "P1",
            {{mov, "Origen", "OT"}, {mov, "NumeroSerie", "L1"}, {mov, "Almacen", "A1"}, {mov, "Atributo1", "ROJO"},
                {mov, "Atributo3", "XL"}}},
        {12, all, "TkvPR032", "P1", {}},
        {13, all, "TkvPR002P", QVariantList {"P1", "A1"},
            {{"DocumentosVentasLin", "Atributo1", "ROJO"}, {"DocumentosVentasLin", "Atributo3", "XL"}}},
        {14, bare, "TkvPR002R", QVariantList {"P1", ""}, {}},
        {15, all, "TkvPR581DD", QVariant(),
            {{cab, "CodConjunto", "P1"}, {cab, "AlmacenProduccion", "A1"}, {cab, "Estado", "Lanzada"}}},
        {16, all, "TkvPR582DD", QVariant(),
            {{"OrdenesProduccionCon", "Producto", "P1"}, {"OrdenesProduccionCon", "Almacen", "A1"},
                {cab, "Estado", "Lanzada"}}},
        {10, all, "", QVariant(), {}},
        {17, all, "", QVariant(), {}},
        {0, all, "", QVariant(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codigo);
        const std::optional<TProductExplorerDetail> d = ProductExplorerDetail(c.codigo, c.filter);
        // An empty class name in the table means the line has no window, so there is no key or
        // filter to compare.
        if (!*c.className) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ClassName, QString::fromLatin1(c.className));
        EXPECT_EQ(d->Key, c.key);
        // The lists are compared in order, so the order in which filters are added is part of the
        // result.
        EXPECT_EQ(d->Filters, c.filters);
    }
}

} // namespace
} // namespace talvo
