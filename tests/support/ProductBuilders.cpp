/*
 * Fills the product tables and their neighbours with known rows and reads them back as texts or
 * counts that tests can compare. Fixed scripts of several statements go through
 * TestDatabase::exec, while statements with values are bound through productRowsWith, on which
 * productValueWith and productCountWith build. The larger fixtures delete the old rows of the
 * tables they fill before inserting; the small writers just add or update. Several readers and
 * updates select by product code alone, so a code present in two companies touches both.
 */
#include "tests/support/ProductBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <initializer_list>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Runs `sql` with its positional values and gives its rows, one text a row:
// the cells as text joined by "|". A failure fails the test and gives no rows.
QStringList productRowsWith(TestDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, QVariantList(values));
}

// The first cell of the first row; empty when there is none.
QString productValueWith(TestDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    // value(0) gives an empty string for an empty list, where at(0) would assert. Rows arrive with
    // their cells already joined, so the result is a single cell just when the select has one
    // column.
    return productRowsWith(db, sql, values).value(0);
}

// Reads the count back from its text. COUNT(*) yields a row even over an empty table, so a text
// that isn't a number means the query failed; the test then fails with the SQL shown and the
// result is 0.
int productCountWith(TestDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    bool ok = false;
    const int count = productValueWith(db, sql, values).toInt(&ok);
    EXPECT_TRUE(ok) << sql.toStdString();
    return count;
}

} // namespace

// Empties these eight tables for every company. Kits, supplier prices and quantity prices aren't
// among them, so the fixtures that need those empty delete them on their own.
void clearProducts(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM ProductosVariantes;"
                           " DELETE FROM ProductosStocks; DELETE FROM Movimientos; DELETE FROM Contadores;"
                           " DELETE FROM TiposIVA; DELETE FROM UsuariosGruposEmpresa"));
}

// P1 is the full product: alias, barcode, cost, three tariffs and two variants that share number 1
// and differ by attribute. P2 is the plain one, P3 has Trazabilidad 1 and a movement of 4 units,
// P4 has AccesoRestringido 1. EXISTE belongs to company 2, so its code is taken there but free in
// company 1.
void writeProductCardFixture(TestDatabase &db)
{
    // Must come before the script, which inserts into tables that clearProducts empties.
    clearProducts(db);
    db.exec(QStringLiteral(
        "INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, Alias, CodBarras, TipoIVA, GrupoContable, Trazabilidad,"
        " AccesoRestringido, TCCosteEstandard) VALUES"
        " (1, 'P1', 'Tornillo', 'TORN', '8412300000017', 'GENERAL', 'MERC', 0, 0, 2.5),"
        " (1, 'P2', 'Tuerca', NULL, NULL, 'GENERAL', 'MERC', 0, 0, 0),"
        " (1, 'P3', 'Arandela', NULL, NULL, 'GENERAL', 'MERC', 1, 0, 0),"
        " (1, 'P4', 'Secreto', NULL, NULL, 'GENERAL', 'MERC', 0, 1, 0),"
        " (2, 'EXISTE', 'Otro', NULL, NULL, NULL, 'MERC', 0, 0, 0);"
        " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'P1', 'T1', 10),"
        " (1, 'P1', 'T2', 11), (1, 'P1', 'T3', 12);"
        " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'P1', 1, 'AZUL'),"
        " (1, 'P1', 1, 'ROJO');"
        " INSERT INTO Movimientos (Empresa, Fecha, Producto, Almacen, Unidades) VALUES"
        " (1, '2026-01-05', 'P3', 'Central', 4);"
        " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES"
        " (1, 2, 0, '2000-01-01', '00007', 1, 1), (1, 34, 0, '2000-01-01', '41', 1, 1);"
        " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 3)"));
}

// Names three columns only, so the rest take the database's defaults; useful where VAT type, group
// or cost must not be preset.
void writeBareProduct(TestDatabase &db, int company, const QString &code, const QString &name)
{
    productRowsWith(
        db, QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (?, ?, ?)"), {company, code, name});
}

// The price is a text cast in SQL, so a decimal such as "10.005" reaches the column without
// passing through a double. Neither the product nor the tariff itself is created.
void writeProductTariff(
    TestDatabase &db, const QString &product, const QString &tarifa, const QString &precio, int company)
{
    productRowsWith(db,
        QStringLiteral("INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta)"
                       " VALUES (?, ?, ?, CAST(? AS NUMERIC))"),
        {company, product, tarifa, precio});
}

void writeKit(TestDatabase &db, int company, const QString &kit, const QString &cost, const QString &element,
    const QString &quantity)
{
    productRowsWith(db,
        QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard)"
                       " VALUES (?, ?, 'Kit', 'GENERAL', 'MERC', CAST(? AS NUMERIC))"),
        {company, kit, cost});
    productRowsWith(db,
        QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad)"
                       " VALUES (?, ?, 10000, ?, CAST(? AS NUMERIC))"),
        {company, kit, element, quantity});
}

// There is no company filter: the id goes to the product of that code in every company.
void setProductECommerceId(TestDatabase &db, const QString &code, int id)
{
    productRowsWith(db, QStringLiteral("UPDATE Productos SET eCommerceId = ? WHERE Codigo = ?"), {id, code});
}

QStringList productCodes(TestDatabase &db, int company)
{
    return productRowsWith(
        db, QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = ? ORDER BY Codigo"), {company});
}

// An empty code lists the whole company, any other code gives at most that product's row or rows.
// The bar is added in SQL, so after the card fixture company 1 with "P2" gives "P2|Tuerca". A NULL
// name would make the whole text NULL.
QStringList productCodeNames(TestDatabase &db, int company, const QString &code)
{
    if (code.isEmpty())
        return productRowsWith(db,
            QStringLiteral("SELECT Codigo || '|' || Nombre FROM Productos WHERE Empresa = ? ORDER BY Codigo"),
            {company});
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo || '|' || Nombre FROM Productos WHERE Empresa = ? AND Codigo = ?"),
        {company, code});
}

QStringList productCodesNamed(TestDatabase &db, const QString &name)
{
    return productRowsWith(db, QStringLiteral("SELECT Codigo FROM Productos WHERE Nombre = ? ORDER BY Codigo"), {name});
}

// Searches by name across companies, for a test that knows what it called a product but not the
// code it was given. The three columns come back joined into one text a product.
QStringList productSupplyNamed(TestDatabase &db, const QString &name)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo, Referencia, PreveedorHabitual FROM Productos WHERE Nombre = ? ORDER BY Codigo"),
        {name});
}

// "-" marks a NULL barcode, which tells it from an empty one. The cost is cast to text by the
// database, so it shows the scale the column keeps.
QStringList productSummaries(TestDatabase &db, const QString &code)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Nombre, Alias, COALESCE(CodBarras, '-'), TCCosteEstandard::text FROM Productos"
                       " WHERE Codigo = ?"),
        {code});
}

// One query a code keeps the output in the order of `codes` instead of table order. A code without
// a product adds nothing, so the list can be shorter than the request.
QStringList productAliases(TestDatabase &db, const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << productRowsWith(
            db, QStringLiteral("SELECT Codigo || '|' || Alias FROM Productos WHERE Codigo = ?"), {code});
    return out;
}

// Follows the order of `codes` too: {"B", "A"} puts B's cost first. A missing code leaves no gap
// or empty entry between the commas.
QString standardCosts(TestDatabase &db, const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << productRowsWith(db,
            QStringLiteral("SELECT Codigo || '=' || TCCosteEstandard::text FROM Productos WHERE Codigo = ?"), {code});
    return out.join(u',');
}

int productCount(TestDatabase &db, int company)
{
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = ?"), {company});
}

// Counts the code over all companies, so the same code in companies 1 and 2 gives 2, where
// productCount looks at a single company.
int productCodeCount(TestDatabase &db, const QString &code)
{
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Codigo = ?"), {code});
}

QString productBarcode(TestDatabase &db, const QString &code)
{
    return productValueWith(db, QStringLiteral("SELECT CodBarras FROM Productos WHERE Codigo = ?"), {code});
}

QString productSalePrice(TestDatabase &db, const QString &code)
{
    return productValueWith(db, QStringLiteral("SELECT TVTarifaVenta::text FROM Productos WHERE Codigo = ?"), {code});
}

QString productTraceability(TestDatabase &db, const QString &code)
{
    return productValueWith(db, QStringLiteral("SELECT Trazabilidad FROM Productos WHERE Codigo = ?"), {code});
}

// string_agg folds the tariffs into one text in tariff order, as "T1=...,T2=...". It skips NULLs,
// so a tariff without a price drops out of the text although tariffCount still counts it.
QString productTariffs(TestDatabase &db, const QString &product)
{
    return productValueWith(db,
        QStringLiteral("SELECT string_agg(Tarifa || '=' || PrecioVenta::text, ',' ORDER BY Tarifa)"
                       " FROM ProductosTarifas WHERE Producto = ?"),
        {product});
}

int tariffCount(TestDatabase &db, const QString &product)
{
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM ProductosTarifas WHERE Producto = ?"), {product});
}

int companyTariffCount(TestDatabase &db, int company)
{
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM ProductosTarifas WHERE Empresa = ?"), {company});
}

// Sorted by attribute and not by variant number: P1 of the card fixture gives "AZUL,ROJO". A
// repeated attribute appears as often as it is stored.
QString variantAttributes(TestDatabase &db, const QString &product)
{
    return productValueWith(db,
        QStringLiteral("SELECT string_agg(Atributo, ',' ORDER BY Atributo) FROM ProductosVariantes"
                       " WHERE CodProducto = ?"),
        {product});
}

// No function here inserts into ProductosStocks. The fixtures delete from it and write
// Movimientos, so the rows found come from outside these builders.
QStringList stockWarehouses(TestDatabase &db, const QString &product)
{
    return productRowsWith(
        db, QStringLiteral("SELECT Almacen FROM ProductosStocks WHERE Producto = ? ORDER BY Almacen"), {product});
}

// Gives every counter of the company as "code=last used". After the price tools fixture company 1
// reads "34=6".
QString counterStates(TestDatabase &db, int company)
{
    return productValueWith(db,
        QStringLiteral("SELECT string_agg(Codigo || '=' || UltimoUsado, ',' ORDER BY Codigo) FROM Contadores"
                       " WHERE Empresa = ?"),
        {company});
}

// Looks the counter up by code alone; it gives one row's value, so it suits data where a single
// company has that counter.
QString counterLastUsed(TestDatabase &db, int code)
{
    return productValueWith(db, QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = ?"), {code});
}

// One product in one warehouse with three movements on successive days: Tipo 0 with 10 units, Tipo
// 1 with 4, and Tipo 0 with 1 unit and an Importe of 0. It doesn't call clearProducts, so tariffs,
// counters and VAT types stay as they were.
void writeExplorerWindowFixture(TestDatabase &db)
{
    db.exec(QString::fromLatin1(
        "DELETE FROM _ModulesUser; DELETE FROM Productos; DELETE FROM Movimientos; DELETE FROM ProductosStocks;"
        " INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'P1', 'Tornillo');"
        " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Importe) VALUES"
        " (1, '2026-03-01', 0, 4, 'P1', 'A1', 10, 20), (1, '2026-03-02', 1, 5, 'P1', 'A1', 4, 12),"
        " (1, '2026-03-03', 0, 6, 'P1', 'A1', 1, 0)"));
}

// "acero" occurs in the names of P1, P3 and P4 and, in capitals, in the alias of P2. P3 differs by
// Estatus 1, P4 by AccesoRestringido 1 and P6 by its company, so a search can be checked against
// each filter. P5 carries a double quote and an apostrophe (doubled for SQL) to exercise quoting.
// P1 has movements in two warehouses, plus 50 units in company 2 that must not mix with company 1.
void writeFindWindowFixture(TestDatabase &db)
{
    db.exec(QString::fromUtf8(
        "DELETE FROM Productos; DELETE FROM Movimientos; DELETE FROM TiposIVA; DELETE FROM ProductosStocks;"
        " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, Alias, CodBarras, Referencia, Estatus, AccesoRestringido,"
        " TipoIVA, TVTarifaVenta) VALUES"
        " (1, 'P1', 'Tornillo largo de acero', NULL, NULL, NULL, 0, 0, 'GENERAL', 100),"
        " (1, 'P2', 'Tuerca', 'ACERO FINO', NULL, NULL, 0, 0, 'GENERAL', 10.123),"
        " (1, 'P3', 'Tornillo viejo de acero', NULL, NULL, NULL, 1, 0, 'GENERAL', 0),"
        " (1, 'P4', 'Tornillo secreto de acero', NULL, NULL, NULL, 0, 1, 'GENERAL', 0),"
        " (1, 'P5', 'Llave 1/2\" O''Brien', NULL, '8412345678905', 'REF-9', 0, 0, NULL, 5),"
        " (2, 'P6', 'Tornillo de otra empresa', NULL, NULL, NULL, 0, 0, NULL, 0);"
        " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades) VALUES"
        " (1, '2026-01-05', 0, 0, 'P1', 'Central', 10), (1, '2026-01-06', 1, 5, 'P1', 'Central', 3),"
        " (1, '2026-01-07', 0, 0, 'P1', 'Norte', 5), (2, '2026-01-07', 0, 0, 'P1', 'Central', 50)"));
}

// Each product has one movement, of a different Tipo and Origen and in a different month of 2020,
// so a result shows which of the two it came from. Lines are deleted before their headers.
void writeStatisticsWindowFixture(TestDatabase &db)
{
    db.exec(QStringLiteral(
        "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM Movimientos;"
        " DELETE FROM Productos; DELETE FROM ProductosStocks;"
        " INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'COMPRADO', 'Comprado'),"
        " (1, 'VENDIDO', 'Vendido');"
        " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades) VALUES"
        " (1, '2020-02-03', 0, 4, 'COMPRADO', 'Central', 5), (1, '2020-04-05', 1, 5, 'VENDIDO', 'Central', 2)"));
}

// Empties Productos alone; tariffs, variants, movements and the rest stay unless the database
// removes them. clearProducts is the wider reset.
void deleteAllProducts(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM Productos"));
}

int productCountAllCompanies(TestDatabase &db)
{
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM Productos"), {});
}

// A has two tariffs, three related price tables and two suppliers, one at its own cost of 10 and
// one at 2.5. Its quantity price from 10 units is 0, an edge case beside the 10 from 1 unit. K is
// a kit of one A whose stored cost of 5 differs from A's 10, so a recalculation shows. C is the
// one product with a barcode.
void writePriceToolsFixture(TestDatabase &db)
{
    // Clears products, tariffs, VAT types and counters that the script inserts again; the script
    // itself empties the four tables clearProducts leaves alone.
    clearProducts(db);
    db.exec(QStringLiteral(
        "DELETE FROM ProductosDtosVenta; DELETE FROM ProductosConjuntos; DELETE FROM ProductosProveedores;"
        " DELETE FROM Tarifas;"
        " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras, TipoIVA, GrupoContable, TCCosteEstandard,"
        " TVTarifaVenta) VALUES (1, 'A', 'Uno', NULL, 'GENERAL', 'MERC', 10, 20),"
        " (1, 'B', 'Dos', NULL, 'GENERAL', 'MERC', 4, 8), (1, 'K', 'Kit', NULL, 'GENERAL', 'MERC', 5, 9),"
        " (1, 'C', 'Con', '8412300000017', 'GENERAL', 'MERC', 1, 2);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES (1, 'K', 10000, 'A', 1);"
        " INSERT INTO Tarifas (Empresa, Codigo, Descripcion) VALUES (1, 'MAYOR', 'Mayorista'), (1, 'PVP', 'Publico');"
        " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'A', 'PVP', 10),"
        " (1, 'A', 'MAYOR', 5), (1, 'B', 'MAYOR', 7);"
        " INSERT INTO ProductosDtosVenta (Empresa, Producto, CantMinima, PrecioVenta) VALUES (1, 'A', 1, 10),"
        " (1, 'A', 10, 0), (1, 'B', 5, 3);"
        " INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, TCCosteEstandard) VALUES"
        " (1, 'A', 7, 10), (1, 'A', 8, 2.5);"
        " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES"
        " (1, 34, 0, '2000-01-01', '6', 1, 1)"));
}

// Each text is "code=cost/price/barcode". Just the barcode is guarded against NULL, so a NULL cost
// or price would blank the whole text. The price tools fixture gives A, B, C, K in that order,
// with "-" as the barcode of all but C.
QStringList productPriceRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo || '=' || TCCosteEstandard || '/' || TVTarifaVenta || '/'"
                       " || COALESCE(CodBarras, '-') FROM Productos WHERE Empresa = 1 ORDER BY Codigo"),
        {});
}

// Covers every company. After the price tools fixture the rows are A from 1, A from 10 and B from
// 5, in that order.
QStringList quantityPriceRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Producto || '/' || CantMinima || '=' || PrecioVenta FROM ProductosDtosVenta"
                       " ORDER BY Producto, CantMinima"),
        {});
}

// Sorted by product, then tariff, so the price tools fixture reads A/MAYOR, A/PVP, B/MAYOR
// although it inserts PVP first.
QStringList specialTariffRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Producto || '/' || Tarifa || '=' || PrecioVenta FROM ProductosTarifas"
                       " ORDER BY Producto, Tarifa"),
        {});
}

QStringList supplierCostRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Producto || '/' || Proveedor || '=' || TCCosteEstandard FROM ProductosProveedores"
                       " ORDER BY Producto, Proveedor"),
        {});
}

// Sets the inputs of a price calculation and leaves TVTarifaVenta out of the statement. Cost and
// margin are texts cast to NUMERIC, base and rounding go in as plain integers. Applies to the code
// in every company.
void setProductPricing(
    TestDatabase &db, const QString &code, const QString &cost, int base, const QString &margin, int rounding)
{
    productRowsWith(db,
        QStringLiteral("UPDATE Productos SET TCCosteEstandard = CAST(? AS NUMERIC), TVBaseCalculo = ?,"
                       " TVMargen = CAST(? AS NUMERIC), TVRedondeo = ? WHERE Codigo = ?"),
        {cost, base, margin, rounding, code});
}

// Empties the five product side tables for all companies. An empty `category` leaves the category
// table empty; "X" adds one for company 1, which categoryRows then reads as "X|MERC".
void writeProductTablesFixture(TestDatabase &db, const QString &category)
{
    db.exec(
        QStringLiteral("DELETE FROM ProductosCategorias; DELETE FROM ProductosTemporadas;"
                       " DELETE FROM ProductosUnidadesMed; DELETE FROM ProductosNotas; DELETE FROM ProductosTipos"));
    if (!category.isEmpty())
        productRowsWith(db,
            QStringLiteral("INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion, GrupoContable)"
                           " VALUES (1, ?, 'Categoria', 'MERC')"),
            {category});
}

// COALESCE keeps a category without accounting group visible as "X|-"; otherwise the NULL would
// swallow the code as well.
QStringList categoryRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo || '|' || COALESCE(GrupoContable, '-') FROM ProductosCategorias"
                       " WHERE Empresa = 1 ORDER BY Codigo"),
        {});
}

QStringList seasonRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo || '|' || Descripcion || '|' || DiaMesInicio || '|' || DiaMesFin"
                       " FROM ProductosTemporadas WHERE Empresa = 1 ORDER BY Codigo"),
        {});
}

QStringList productTypeRows(TestDatabase &db)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Codigo || '|' || COALESCE(Descripcion, '-') FROM ProductosTipos WHERE Empresa = 1"
                       " ORDER BY Codigo"),
        {});
}

// The code doubles as the description, so "T" reads back from productTypeRows as "T|T".
void writeProductType(TestDatabase &db, const QString &code)
{
    productRowsWith(
        db, QStringLiteral("INSERT INTO ProductosTipos (Empresa, Codigo, Descripcion) VALUES (1, ?, ?)"), {code, code});
}

// "-" stands for a NULL EAN only; an empty EAN reads as "unit=" with nothing after it.
QStringList unitBarcodeRows(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT UnidadMedida || '=' || COALESCE(EAN, '-') FROM ProductosUnidadesMed"
                       " WHERE Producto = ? ORDER BY UnidadMedida"),
        {product});
}

// Tells a missing row from blank notes. The first query gives an empty text for both cases, so the
// second counts the rows: no row gives "-", a row with NULL or empty notes gives "".
QString productNotes(TestDatabase &db, const QString &product)
{
    const QString notes = productValueWith(
        db, QStringLiteral("SELECT COALESCE(Notas, '') FROM ProductosNotas WHERE Producto = ?"), {product});
    return productCountWith(db, QStringLiteral("SELECT COUNT(*) FROM ProductosNotas WHERE Producto = ?"), {product})
        ? notes
        : QStringLiteral("-");
}

void clearCustomerPrices(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM ClientesPrecios"));
}

// Three companies each have a product and a movement, and company 3 has a VAT rate of 10 instead
// of 21. R1 has one letter between 12 and 34 in its own reference, R3 and R4 only in their
// suppliers' ones. R4 has two such suppliers, so a plain join would list it twice. R2, R5 and R6
// lack that letter, which lets a pattern search be checked for false hits. R7 holds an apostrophe.
void writeProductQueryFixture(TestDatabase &db)
{
    clearProducts(db);
    db.exec(
        QStringLiteral("DELETE FROM ProductosProveedores;"
                       " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21), (2, 'GENERAL', 21),"
                       " (3, 'GENERAL', 10);"
                       " INSERT INTO Productos (Empresa, Codigo, Nombre, Referencia, TipoIVA, GrupoContable, Estatus,"
                       " AccesoRestringido, TVTarifaVenta) VALUES"
                       " (1, 'S1', 'Uno', NULL, 'GENERAL', 'MERC', 0, 0, 10.005),"
                       " (2, 'S2', 'Dos', NULL, 'GENERAL', 'MERC', 0, 0, 20),"
                       " (3, 'S3', 'Tres', NULL, 'GENERAL', 'MERC', 0, 0, 30),"
                       " (1, 'R1', 'Ref 1', '12A34', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R2', 'Ref 2', '1234X', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R3', 'Ref 3', 'X', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R4', 'Ref 4', '99', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R5', 'Ref 5', '1234', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R6', 'Ref 6', '12345', 'GENERAL', 'MERC', 0, 0, 1),"
                       " (1, 'R7', 'Ref 7', 'A''B', 'GENERAL', 'MERC', 0, 0, 1);"
                       " INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, Referencia) VALUES"
                       " (1, 'R3', 1, '12B34'), (1, 'R4', 1, '12C34'), (1, 'R4', 2, '12D34');"
                       " INSERT INTO Movimientos (Empresa, Fecha, Producto, Almacen, Unidades) VALUES"
                       " (1, '2026-01-05', 'S1', 'Central', 4), (2, '2026-01-05', 'S2', 'Central', 7),"
                       " (3, '2026-01-05', 'S3', 'Central', 2);"
                       " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 2)"));
}

// Product links go before the allergens they refer to. A non-empty `allergen` is then added to the
// master table alone, linked to no product.
void clearProductDetails(TestDatabase &db, const QString &allergen)
{
    db.exec(QStringLiteral("DELETE FROM ProductosFasesFabricacion; DELETE FROM ProductosFasesFabricacionInstrucciones;"
                           " DELETE FROM ProductosAlergenos; DELETE FROM Alergenos;"
                           " DELETE FROM ProductosClasificacionFitosanitarios; DELETE FROM ProductosProveedores;"
                           " DELETE FROM ProductosDtosVenta"));
    if (!allergen.isEmpty())
        productRowsWith(db, QStringLiteral("INSERT INTO Alergenos (Nombre) VALUES (?)"), {allergen});
}

QStringList phaseRows(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Orden, Codigo, Nombre, TipoProductos FROM ProductosFasesFabricacion"
                       " WHERE Empresa = 1 AND Producto = ? ORDER BY Orden"),
        {product});
}

// Names the phases table only and any company; phaseInstructionRows can show what became of the
// instructions.
void deletePhases(TestDatabase &db, const QString &product)
{
    productRowsWith(db, QStringLiteral("DELETE FROM ProductosFasesFabricacion WHERE Producto = ?"), {product});
}

QStringList phaseInstructionRows(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Fase, Linea, Descripcion FROM ProductosFasesFabricacionInstrucciones"
                       " WHERE Empresa = 1 AND Producto = ? ORDER BY Fase, Linea"),
        {product});
}

QStringList productAllergenRows(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Alergeno FROM ProductosAlergenos WHERE Empresa = 1 AND Producto = ? ORDER BY Alergeno"),
        {product});
}

// The time of day is dropped, and a supplier without a date reads as "7|-".
QStringList supplierPriceDates(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT Proveedor, COALESCE(to_char(FechaActualizacion, 'YYYY-MM-DD'), '-')"
                       " FROM ProductosProveedores WHERE Empresa = 1 AND Producto = ? ORDER BY Proveedor"),
        {product});
}

// Cost is fixed at 1 and FechaActualizacion isn't set, so supplierPriceDates shows what the row
// got without the caller giving a date.
void writeSupplierPrice(TestDatabase &db, const QString &product, int supplier)
{
    productRowsWith(db,
        QStringLiteral("INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, TCCosteEstandard)"
                       " VALUES (1, ?, ?, 1)"),
        {product, supplier});
}

// The counterpart of quantityPriceRows for one product of company 1, without the product prefix: A
// of the price tools fixture gives two rows, from 1 and from 10.
QStringList productQuantityPrices(TestDatabase &db, const QString &product)
{
    return productRowsWith(db,
        QStringLiteral("SELECT CantMinima || '=' || PrecioVenta FROM ProductosDtosVenta"
                       " WHERE Empresa = 1 AND Producto = ? ORDER BY CantMinima"),
        {product});
}

} // namespace talvo::test
