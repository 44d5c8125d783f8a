#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The check every line table with movement triggers runs: the movements of
// some origins must be exactly the mirror of the committed lines.
namespace talvo::test {

// The columns a mirror query gives, in this order, one row per expected
// movement.
inline QString StockMirrorColumns()
{
    return QStringLiteral("Empresa, Origen, Documento, DocumentoLin, FechaActualizado, Fecha, Tipo, Producto,"
                          " Almacen, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie, FechaCaducidad,"
                          " Unidades, Cantidad, Importe, Proyecto");
}

// The rows that differ between `Movimientos` of `origins` (a list such as
// "0, 1") and `expectedSql` (PostgreSQL, the columns above; text columns
// blank rather than null), each "missing: ..." or "extra: ...". Empty when
// they agree, rows counted with their repeats.
inline QStringList StockMirrorDifferences(QSqlDatabase db, const QString &origins, const QString &expectedSql)
{
    const QString actual = QStringLiteral("SELECT ") + StockMirrorColumns()
        + QStringLiteral(" FROM Movimientos WHERE Origen IN (") + origins + QStringLiteral(")");
    const QString expected = QStringLiteral("SELECT ") + StockMirrorColumns() + QStringLiteral(" FROM (") + expectedSql
        + QStringLiteral(") e");
    QStringList out;
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT 'missing: ' || d::text FROM (") + expected
        + QStringLiteral(" EXCEPT ALL ") + actual + QStringLiteral(") d UNION ALL SELECT 'extra: ' || d::text FROM (")
        + actual + QStringLiteral(" EXCEPT ALL ") + expected + QStringLiteral(") d ORDER BY 1");
    if (!q.exec(sql))
        return {QStringLiteral("query failed: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The stock rows whose StockActual differs from the stock of the stock
// summary (entries minus exits of its groups), each "Empresa/Producto/Almacen
// stored summary". Empty when every row agrees.
inline QStringList StockRowDifferences(QSqlDatabase db)
{
    QSqlQuery q(db);
    const QString sql
        = QStringLiteral("SELECT p.Empresa || '/' || p.Producto || '/' || p.Almacen || ' ' || p.StockActual || ' '"
                         " || COALESCE(v.s, 0) FROM ProductosStocks p LEFT JOIN (SELECT Empresa, Producto, Almacen,"
                         " SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) AS s FROM VistaProductosStocks"
                         " GROUP BY Empresa, Producto, Almacen) v ON v.Empresa = p.Empresa AND v.Producto = p.Producto"
                         " AND v.Almacen = p.Almacen WHERE p.StockActual <> COALESCE(v.s, 0) ORDER BY 1");
    if (!q.exec(sql))
        return {QStringLiteral("query failed: ") + q.lastError().text()};
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace talvo::test
