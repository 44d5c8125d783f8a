/*
 * Fills the base-tariff tables, the product table and the product counter, and reads them back as
 * text rows. Reads and most writes go through tarbaseRows, where a write simply ignores the
 * returned list. Products and their counter are tied to company 1, while brands and articles are
 * keyed by Marca without a company.
 */
#include "tests/support/TarbaseBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Values fill the placeholders in list order; the default empty list serves statements that have
// none.
QStringList tarbaseRows(TestDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

// None of these deletes has a WHERE, so the products, supplier prices and tariffs of every company
// go.
void clearTarbase(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM TarbaseLin; DELETE FROM TarbaseCab; DELETE FROM Productos;"
                           " DELETE FROM ProductosProveedores; DELETE FROM ProductosTarifas"));
}

void writeTarbaseBrand(TestDatabase &db, const FxTarbaseBrand &b)
{
    // The margin arrives as text and the server casts it. Empty optional texts are stored as NULL,
    // but the supplier number is bound as it is, even when 0.
    tarbaseRows(db,
        QStringLiteral("INSERT INTO TarbaseCab (Marca, Nombre, Proveedor, Margen, SiglasCodigo, Modulo, Formato,"
                       " TipoIVA, Categoria, GrupoContable, FechaCreado, FechaModificado, Operador)"
                       " VALUES (?, 'Marca', ?, CAST(? AS double precision), ?, ?, ?, ?, ?, ?, now(), now(), 1)"),
        {b.marca, b.proveedor, b.margen, TextOrNull(b.siglas), TextOrNull(b.modulo), TextOrNull(b.formato),
            TextOrNull(b.tipoIVA), TextOrNull(b.categoria), TextOrNull(b.grupoContable)});
}

void writeTarbaseArticle(TestDatabase &db, const FxTarbaseArticle &a)
{
    // Both dates are fixed in the past, so a row stamped again later can be told from an untouched
    // one. PVP_IVA_Incluido is not set here, although tarbaseArticles reads it.
    tarbaseRows(db,
        QStringLiteral("INSERT INTO TarbaseLin (Marca, Referencia, Descripcion, Tarifa, PVP, EAN, PorcIVA, Notas,"
                       " FechaCreado, FechaModificado) VALUES (?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), ?,"
                       " CAST(? AS numeric), ?, '2020-01-01', '2020-01-01')"),
        {a.marca, a.referencia, a.descripcion, a.tarifa, a.pvp, TextOrNull(a.ean), a.porcIVA, TextOrNull(a.notas)});
}

void writeCatalogueProduct(
    TestDatabase &db, const QString &code, const QString &reference, int supplier, const QString &barcode)
{
    // Four values are bound; the rest is the same for every product, so catalogueProducts shows
    // the name "Producto" and a standard cost of 1 until something changes them.
    tarbaseRows(db,
        QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, Referencia, PreveedorHabitual, CodBarras,"
                       " TipoIVA, GrupoContable, TCCosteEstandard, TVBaseCalculo, TVTarifaVenta)"
                       " VALUES (1, ?, 'Producto', ?, ?, ?, 'GENERAL', 'MERC', 1, 0, 2)"),
        {code, reference, supplier, TextOrNull(barcode)});
}

QStringList tarbaseArticles(TestDatabase &db, const QString &marca)
{
    return tarbaseRows(db,
        QStringLiteral("SELECT Referencia, Descripcion, Tarifa, PVP, PVP_IVA_Incluido, COALESCE(EAN, ''),"
                       " COALESCE(Notas, '') FROM TarbaseLin WHERE Marca = ? ORDER BY Referencia"),
        {marca});
}

QString tarbaseBrandField(TestDatabase &db, const QString &marca, const QString &column)
{
    static const QStringList columns {QStringLiteral("Formato"), QStringLiteral("TipoIVA"), QStringLiteral("Categoria"),
        QStringLiteral("GrupoContable"), QStringLiteral("FechaUltimaCarga")};
    // The column name becomes part of the SQL text, so it must match one of the names above
    // exactly, case included: "formato" gives an empty text. An unknown brand and a NULL column
    // give an empty text as well.
    if (!columns.contains(column))
        return QString();
    return tarbaseRows(db,
        QStringLiteral("SELECT COALESCE(CAST(%1 AS text), '') FROM TarbaseCab WHERE Marca = ?").arg(column), {marca})
        .value(0);
}

QStringList catalogueProducts(TestDatabase &db)
{
    return tarbaseRows(db,
        QStringLiteral("SELECT Codigo, Nombre, COALESCE(Referencia, ''), COALESCE(PreveedorHabitual, 0),"
                       " TCCosteEstandard, COALESCE(CodBarras, '') FROM Productos WHERE Empresa = 1 ORDER BY Codigo"));
}

void writeProductCounter(TestDatabase &db, const QString &lastUsed)
{
    // Removes code 2 in every series and from every start date, leaving the row below as the
    // company's one product counter.
    tarbaseRows(db, QStringLiteral("DELETE FROM Contadores WHERE Empresa = 1 AND Codigo = 2"));
    tarbaseRows(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (1, 2, 0, '2000-01-01', ?, 1, 1)"),
        {lastUsed});
}

} // namespace talvo::test
