/*
 * Sets up products with variants and products made of other products, and reads the resulting
 * tables back as text for tests to compare. The two fixtures clear the product data and then load
 * a fixed set in one batch of SQL; the smaller writers add or change single rows on top of it.
 * Statements with parameters go through one helper, the writes included, whose returned rows are
 * then dropped. The readers sort their rows, so expected lists do not depend on insertion order.
 */
#include "tests/support/VariantKitBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <initializer_list>

#include <gtest/gtest.h>

#include "tests/support/ProductBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// The initializer list lets a caller mix numbers and texts, bound in the order of the question
// marks. Passing "-" here for all callers gives the readers one common row format.
QStringList variantRowsWith(TestDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, QVariantList(values), QStringLiteral("-"));
}

} // namespace

// The clearing comes first because the batch inserts fixed keys that a second run would otherwise
// meet again. Variant prices are deleted for all companies, warehouses only for company 1.
void writeVariantFixture(TestDatabase &db)
{
    clearProducts(db);
    clearVariantTemplates(db);
    // Type 0 movements add and the others subtract, so VAR ends with S/Blue 5 + 2 = 7 over two
    // warehouses, M/Red 4 - 1 = 3 and S/Red 3 - 3 = 0; M/Blue has no movement at all. Viejo is the
    // inactive warehouse and NOVAR the product without variants. The last UPDATE has no filter and
    // must follow the inserts to reach the new products.
    db.exec(QStringLiteral(
        "DELETE FROM ProductosVariantesPrecios; DELETE FROM Almacenes WHERE Empresa = 1;"
        " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
        " INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES (1, 'Central', 'Central', 1),"
        " (1, 'Norte', 'Norte', 1), (1, 'Viejo', 'Viejo', 0);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, TVTarifaVenta, Atributo1, Atributo2, DimVariantes)"
        " VALUES (1, 'VAR', 'Camiseta', 'GENERAL', 50, 'Talla', 'Color', 2);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA) VALUES (1, 'NOVAR', 'Liso', 'GENERAL');"
        " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'VAR', 1, 'S'),"
        " (1, 'VAR', 1, 'M'), (1, 'VAR', 2, 'Red'), (1, 'VAR', 2, 'Blue');"
        " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Atributo1, Atributo2)"
        " VALUES (1, '2026-01-05', 0, 0, 'VAR', 'Central', 5, 'S', 'Blue'),"
        " (1, '2026-01-05', 0, 0, 'VAR', 'Norte', 2, 'S', 'Blue'),"
        " (1, '2026-01-06', 0, 0, 'VAR', 'Central', 4, 'M', 'Red'),"
        " (1, '2026-01-07', 1, 5, 'VAR', 'Central', 1, 'M', 'Red'),"
        " (1, '2026-01-08', 0, 0, 'VAR', 'Central', 3, 'S', 'Red'),"
        " (1, '2026-01-09', 1, 5, 'VAR', 'Central', 3, 'S', 'Red');"
        " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
        " VALUES (1, 34, 0, '2000-01-01', '122', 1, 1);"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
}

// The price is text cast by the database, so it arrives exactly, and text that is not a number
// fails. The key is stored as given, without a check that the product has such a variant.
void writeVariantPrice(TestDatabase &db, const QString &product, const QString &key, const QString &price)
{
    variantRowsWith(db,
        QStringLiteral("INSERT INTO ProductosVariantesPrecios (Empresa, CodProducto, ClaveVariante, PrecioVenta)"
                       " VALUES (1, ?, ?, CAST(? AS NUMERIC))"),
        {product, key, price});
}

// The COALESCE sits inside the concatenation because joining a NULL would make the whole text NULL
// and lose the key; a variant without a price reads as its key followed by "=-".
QStringList variantPriceRows(TestDatabase &db, const QString &product)
{
    return variantRowsWith(db,
        QStringLiteral("SELECT ClaveVariante || '=' || COALESCE(PrecioVenta::text, '-'), Referencia, CodBarras"
                       " FROM ProductosVariantesPrecios WHERE Empresa = 1 AND CodProducto = ? ORDER BY ClaveVariante"),
        {product});
}

// Sorted by axis and then by value: the fixture's VAR gives "1:M", "1:S", "2:Blue", "2:Red",
// although S and Red were inserted first.
QStringList variantValueRows(TestDatabase &db, const QString &product)
{
    return variantRowsWith(db,
        QStringLiteral("SELECT NumVariante || ':' || Atributo FROM ProductosVariantes WHERE Empresa = 1"
                       " AND CodProducto = ? ORDER BY NumVariante, Atributo"),
        {product});
}

// An unknown product gives an empty string, as value(0) falls back to a default on an empty list.
QString variantProductRow(TestDatabase &db, const QString &product)
{
    return variantRowsWith(db,
        QStringLiteral("SELECT Atributo1, Atributo2, Atributo3, DimVariantes, PlantillaVariantes FROM Productos"
                       " WHERE Empresa = 1 AND Codigo = ?"),
        {product})
        .value(0);
}

// Sums over all warehouses. A combination whose movements cancel out still has a row with 0, while
// one that never moved has none. The cast to float8 drops trailing decimals, so 7.0000 reads 7.
QStringList variantStockByGroup(TestDatabase &db, const QString &product)
{
    return variantRowsWith(db,
        QStringLiteral("SELECT Atributo1 || '/' || Atributo2 || '/' || Atributo3 || '=' ||"
                       " SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END)::float8 FROM Movimientos"
                       " WHERE Empresa = 1 AND Producto = ? GROUP BY Atributo1, Atributo2, Atributo3 ORDER BY 1"),
        {product});
}

// The code doubles as the description. Missing second or third names come out of value() empty and
// are stored as NULL, so a list of one name makes a template with one axis.
void writeVariantTemplate(TestDatabase &db, const QString &code, const QStringList &names, const QStringList &values)
{
    variantRowsWith(db,
        QStringLiteral("INSERT INTO ProductosVariantesPlantillas (Codigo, Descripcion, Variante1Definicion,"
                       " Variante2Definicion, Variante3Definicion, FechaCreado, OperadorCreado, FechaModificado,"
                       " OperadorModificado) VALUES (?, ?, ?, NULLIF(?, ''), NULLIF(?, ''), now(), 1, now(), 1)"),
        {code, code, names.value(0), names.value(1), names.value(2)});
    // Each value is "axis:value", so "1:S" becomes axis 1 with S. Only the first colon separates:
    // "2:A:B" gives axis 2 with "A:B". Text without a colon would be stored as axis 0 with an
    // empty value.
    for (const QString &value : values)
        variantRowsWith(db,
            QStringLiteral("INSERT INTO ProductosVariantesPlantillasAtributos (CodPlantilla, NumVariante, Atributo)"
                           " VALUES (?, ?, ?)"),
            {code, value.section(u':', 0, 0).toInt(), value.section(u':', 1)});
}

void clearVariantTemplates(TestDatabase &db)
{
    // The attribute rows go before the templates they refer to by code.
    db.exec(
        QStringLiteral("DELETE FROM ProductosVariantesPlantillasAtributos; DELETE FROM ProductosVariantesPlantillas"));
}

int variantTemplateCount(TestDatabase &db)
{
    return variantRowsWith(db, QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillas"), {})
        .value(0)
        .toInt();
}

// KIT holds 2 A and 1 B, and its standard cost agrees: 2 x 2.5 + 1 x 1 = 6. K2 nests 3 KIT, so it
// comes to 6 A and 3 B. EMPTY has no lines, OLD has status 1, and company 2 repeats the codes A
// and KIT without kit lines, which shows up queries that forget the company.
void writeKitFixture(TestDatabase &db)
{
    clearProducts(db);
    db.exec(QStringLiteral(
        "DELETE FROM ProductosConjuntos;"
        " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
        " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, TCCosteEstandard, UltimoCoste, Estatus) VALUES"
        " (1, 'A', 'Tablero', 'GENERAL', 2.5, 3, 0), (1, 'B', 'Tornillo', 'GENERAL', 1, 0, 0),"
        " (1, 'KIT', 'Mesa', 'GENERAL', 6, 7, 0), (1, 'K2', 'Comedor', 'GENERAL', 0, 0, 0),"
        " (1, 'OLD', 'Antiguo', 'GENERAL', 0, 0, 1), (1, 'EMPTY', 'Vacio', 'GENERAL', 0, 0, 0),"
        " (2, 'A', 'Tablero', NULL, 2.5, 0, 0), (2, 'KIT', 'Mesa', NULL, 0, 0, 0);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, AccesoRestringido) VALUES"
        " (1, 'KIT', 10000, 'A', 2, 0), (1, 'KIT', 20000, 'B', 1, 1), (1, 'K2', 10000, 'KIT', 3, 0),"
        " (1, 'OLD', 10000, 'A', 1, 0);"
        " UPDATE Productos SET GrupoContable = 'MERC'"));
}

// The fixture's KIT reads "10000=A x 2" and "20000=B x 1". A NULL element or quantity shows as
// empty or 0 instead of turning the whole row NULL.
QStringList kitLineRows(TestDatabase &db, const QString &kit, int company)
{
    return variantRowsWith(db,
        QStringLiteral("SELECT Linea || '=' || COALESCE(Elemento, '') || ' x ' || COALESCE(Cantidad, 0)::float8"
                       " FROM ProductosConjuntos"
                       " WHERE Empresa = ? AND Conjunto = ? ORDER BY Linea"),
        {company, kit});
}

// Adds a line without replacing one of the same number, and leaves the costs stored on the kit's
// product as they were.
void writeKitLine(
    TestDatabase &db, const QString &kit, int line, const QString &element, const QString &quantity, int company)
{
    variantRowsWith(db,
        QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad)"
                       " VALUES (?, ?, ?, ?, CAST(? AS NUMERIC))"),
        {company, kit, line, element, quantity});
}

// Removes the composition only; the product row stays, so the kit becomes like the fixture's
// EMPTY.
void deleteKitLines(TestDatabase &db, const QString &kit, int company)
{
    variantRowsWith(
        db, QStringLiteral("DELETE FROM ProductosConjuntos WHERE Empresa = ? AND Conjunto = ?"), {company, kit});
}

// Returns the stored figure of company 1 and computes nothing from the lines.
QString kitStandardCost(TestDatabase &db, const QString &kit)
{
    return variantRowsWith(
        db, QStringLiteral("SELECT TCCosteEstandard FROM Productos WHERE Empresa = 1 AND Codigo = ?"), {kit})
        .value(0);
}

// Filters by code alone, so after writeKitFixture a change to A or KIT reaches both companies.
void setProductStatus(TestDatabase &db, const QString &code, int estatus)
{
    variantRowsWith(db, QStringLiteral("UPDATE Productos SET Estatus = ? WHERE Codigo = ?"), {estatus, code});
}

} // namespace talvo::test
