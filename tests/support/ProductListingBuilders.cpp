/*
 * Fills the test database with small, fixed sets of products, so that a test of a listing, a label
 * or the purchase history knows every figure it should find. The fixtures first empty the tables
 * they use, then insert their rows as literal SQL with several statements per call; most then fill
 * the blank amounts as the product card would. Since they all begin by clearing the products, two
 * fixtures cannot be combined: the later one replaces the products of the earlier. The two setters
 * at the end change single products of company 1 through bound values, so they are called after a
 * fixture has written those products.
 */
#include "tests/support/ProductListingBuilders.h"

#include "tests/support/ProductBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Goes beyond clearProducts to the kit lines, allergens, translations and units of measure, which
// would otherwise carry over between listing fixtures. The VAT type GENERAL has to come after
// clearProducts, which empties the VAT types; the fixtures name it in TipoIVA and do not write it
// themselves.
void clearListingRows(TestDatabase &db)
{
    clearProducts(db);
    db.exec(QStringLiteral("DELETE FROM ProductosConjuntos; DELETE FROM ProductosAlergenos;"
                           " DELETE FROM ProductosTraducciones; DELETE FROM ProductosUnidadesMed;"
                           " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21)"));
}

// The card writes zero discounts, surcharges and special tax.
void writtenAsTheCardDoes(TestDatabase &db)
{
    // COALESCE replaces NULLs and keeps amounts already given: an IPV of 0.1 stays 0.1, a missing
    // TCDto1 becomes 0. There is no WHERE, so it reaches the products present at that moment and
    // has to follow the inserts.
    db.exec(QStringLiteral("UPDATE Productos SET TCDto1 = COALESCE(TCDto1, 0), TCDto2 = COALESCE(TCDto2, 0),"
                           " TCRecargo1 = COALESCE(TCRecargo1, 0), TCRecargo2 = COALESCE(TCRecargo2, 0),"
                           " IPV = COALESCE(IPV, 0), TCCosteEstandard = COALESCE(TCCosteEstandard, 0)"));
}

} // namespace

void writeKitCostFixture(TestDatabase &db, bool restricted)
{
    clearListingRows(db);
    // By standard cost K1 adds up to 2 x 1 + 1 x 2 = 4, its stored cost, while K2 adds up to 0.5 +
    // 1.5 = 2 against a stored 1.5. Changing one component's cost therefore changes whether its
    // kit counts as differing.
    db.exec(QStringLiteral(
        "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, TCCosteEstandard, UltimoCoste, TVTarifaVenta,"
        " IPV, Estatus) VALUES"
        " (1, 'C1', 'Tablero', 'GENERAL', 1, 1.2, 2, 0.1, 0), (1, 'C2', 'Pata', 'GENERAL', 2, 0, 3, 0, 0),"
        " (1, 'C3', 'Tornillo', 'GENERAL', 0.5, 0.6, 1, 0, 0), (1, 'C4', 'Cola', 'GENERAL', 1.5, 1.5, 2.5, 0, 0),"
        " (1, 'K1', 'Mesa', 'GENERAL', 4, 0, 8, 0, 0), (1, 'K2', 'Silla', 'GENERAL', 1.5, 1.5, 3, 0, 0);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, AccesoRestringido) VALUES"
        " (1, 'K1', 10000, 'C1', 2, 0), (1, 'K1', 20000, 'C2', 1, 0),"
        " (1, 'K2', 10000, 'C3', 1, 0), (1, 'K2', 20000, 'C4', 1, 0);"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
    writtenAsTheCardDoes(db);
    // Restriction is set at three separate places: on a kit line whose product C4 stays open, on a
    // component C3 whose line stays open, and on the kit K1 itself. A test can so tell which of
    // the three a listing looks at.
    if (restricted)
        db.exec(QStringLiteral(
            "UPDATE ProductosConjuntos SET AccesoRestringido = 1 WHERE Conjunto = 'K2' AND Elemento = 'C4';"
            " UPDATE Productos SET AccesoRestringido = 1 WHERE Codigo IN ('C3', 'K1')"));
}

void writeKitAllergenFixture(TestDatabase &db)
{
    clearListingRows(db);
    // KA reaches CG through KB, two levels down, and M is both KA's own and CG's, so a merged list
    // for KA holds G and M with M once. In the cycle X, Y, Z a walk that does not remember the
    // kits it has visited never ends.
    db.exec(QStringLiteral(
        "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA) VALUES"
        " (1, 'KA', 'Menu', 'GENERAL'), (1, 'KB', 'Bocadillo', 'GENERAL'), (1, 'CG', 'Pan', 'GENERAL'),"
        " (1, 'X', 'Equis', 'GENERAL'), (1, 'Y', 'Griega', 'GENERAL'), (1, 'Z', 'Zeta', 'GENERAL'),"
        " (1, 'KN', 'Agua', 'GENERAL'), (1, 'CN', 'Botella', 'GENERAL'), (1, 'SOLO', 'Queso', 'GENERAL');"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES"
        " (1, 'KA', 10000, 'KB', 1), (1, 'KB', 10000, 'CG', 2),"
        " (1, 'X', 10000, 'Y', 1), (1, 'Y', 10000, 'Z', 1), (1, 'Z', 10000, 'X', 1), (1, 'KN', 10000, 'CN', 1);"
        " INSERT INTO ProductosAlergenos (Empresa, Producto, Alergeno) VALUES"
        " (1, 'KA', 'M'), (1, 'CG', 'M'), (1, 'CG', 'G'), (1, 'X', 'AX'), (1, 'Y', 'AY'), (1, 'Z', 'AZ'),"
        " (1, 'SOLO', 'Leche');"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
    writtenAsTheCardDoes(db);
}

void writeTariffListingFixture(TestDatabase &db)
{
    clearListingRows(db);
    // KL names its VAT type in lower case while the type is stored as LOTE, so finding its 0 %
    // takes a match that ignores case. CERO's unit holds 0 units, so a price cannot be divided by
    // it.
    db.exec(QStringLiteral(
        "INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'LOTE', 0);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, TVTarifaVenta, TCCosteEstandard,"
        " UnidadMedidaBase, UnidadMedidaVenta) VALUES"
        " (1, 'OTRA', 'Otra', 'GENERAL', 5, 1, NULL, NULL), (1, 'PROPIA', 'Propia', 'GENERAL', 20, 1, NULL, NULL),"
        " (1, 'DOS', 'Dos', 'GENERAL', 50, 1, 'UD', NULL), (1, 'CERO', 'Cero', 'GENERAL', 30, 1, NULL, NULL),"
        " (1, 'KL', 'Lote', 'lote', 110, 1, NULL, NULL);"
        " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES"
        " (1, 'DOS', 'UD', 1), (1, 'DOS', 'CAJA', 12), (1, 'CERO', 'NADA', 0);"
        " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, Unidad, PrecioVenta, Dto) VALUES"
        " (1, 'OTRA', 'MAYOR', NULL, 4, 0), (1, 'DOS', 'PVP', 'UD', 100, 10), (1, 'DOS', 'PVP', 'CAJA', 100, 10),"
        " (1, 'CERO', 'PVP', 'NADA', 30, 0);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES"
        " (1, 'KL', 10000, 'DOS', 1);"
        " INSERT INTO ProductosTraducciones (Empresa, Codigo, Idioma, Nombre) VALUES"
        " (1, 'PROPIA', 'Ingles', 'Own');"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
    writtenAsTheCardDoes(db);
}

void writeLabelFixture(TestDatabase &db)
{
    clearListingRows(db);
    // The 7 units are written as a stock movement, and the stock row only names the warehouse. ON
    // CONFLICT lets that insert pass when the row is already there.
    db.exec(QStringLiteral(
        "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, PreveedorHabitual) VALUES"
        " (1, 'P', 'Harina', 'GENERAL', 5), (1, 'Q', 'Sal', 'GENERAL', 0), (1, 'R', 'Azucar', 'GENERAL', 0);"
        " INSERT INTO ProductosAlergenos (Empresa, Producto, Alergeno) VALUES (1, 'P', 'Leche'), (1, 'P', 'Gluten');"
        " INSERT INTO Movimientos (Empresa, Fecha, Producto, Almacen, Unidades) VALUES (1, '2026-01-05', 'P', 'ALM', "
        "7);"
        " INSERT INTO ProductosStocks (Empresa, Producto, Almacen) VALUES (1, 'P', 'ALM') ON CONFLICT DO NOTHING;"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
    writtenAsTheCardDoes(db);
}

void writePurchaseHistoryFixture(TestDatabase &db)
{
    // Calls clearProducts directly: these products name no VAT type, and their blank amounts are
    // left as the table's defaults give them.
    clearProducts(db);
    // Note lines are deleted before their headers. The rate of 1.5 makes any conversion of A1's
    // 100 visible, while rate 1 leaves A2's 20 and 40 unchanged.
    db.exec(
        QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab;"
                       " INSERT INTO Productos (Empresa, Codigo, Nombre, AccesoRestringido, GrupoContable) VALUES"
                       " (1, 'P', 'Harina', 0, 'MERC'), (1, 'S', 'Secreto', 1, 'MERC');"
                       " INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, ComProveedor, Cotizacion) VALUES"
                       " (1, 'A1', '2026-02-01', 5, 1.5), (1, 'A2', '2026-02-02', 5, 1);"
                       " INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Cantidad, Importe) VALUES"
                       " (1, 'A1', 10000, 'P', 1, 100), (1, 'A2', 10000, 'P', 1, 20), (1, 'A2', 20000, 'S', 1, 40)"));
}

void setProductRestricted(TestDatabase &db, const QString &product, bool restricted)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE Productos SET AccesoRestringido = ? WHERE Empresa = 1 AND Codigo = ?"),
        {restricted ? 1 : 0, product});
}

// Deleting first makes the list the product's whole set: an empty list leaves it without
// allergens. Entries are inserted one by one as given, with no removal of duplicates.
void setProductAllergens(TestDatabase &db, const QString &product, const QStringList &allergens)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM ProductosAlergenos WHERE Empresa = 1 AND Producto = ?"), {product});
    for (const QString &a : allergens)
        testsupport::QueryRowsWith(db.connection(),
            QStringLiteral("INSERT INTO ProductosAlergenos (Empresa, Producto, Alergeno) VALUES (1, ?, ?)"),
            {product, a});
}

} // namespace talvo::test
