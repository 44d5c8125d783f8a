#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "tests/endtoend/InvoicingDay.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/StockMirror.h"

// The checks every run of counter sales of company 1 must pass, however
// many tills sold at once: one text per fault, empty when all hold.
namespace talvo::endtoend {

// - the invoices of each series are numbered from 1 without a gap (a
//   letter and six digits), the series' invoice counter at the last;
// - every delivery note is invoiced (state 2) into an invoice of its own;
// - every invoice has one cash-desk movement whose payments add up to it;
// - the notes' stock movements mirror their lines, and stock per product
//   and warehouse is the sum of its movements.
inline QStringList CounterSaleFaults(QSqlDatabase db)
{
    using detail::firstColumn;
    detail::Faults faults;
    faults.add(QStringLiteral("numeración"),
        firstColumn(db,
            QStringLiteral("SELECT f.Serie || ' ' || f.Numero || ' en el puesto ' || f.n FROM (SELECT Serie, Numero,"
                           " row_number() OVER w AS n, left(first_value(Numero) OVER w, 1) AS letra"
                           " FROM FacturasVentas WHERE Empresa = 1 WINDOW w AS (PARTITION BY Serie ORDER BY Numero)) f"
                           " WHERE f.Numero <> f.letra || lpad(f.n::text, 6, '0')")));
    faults.add(QStringLiteral("contador"),
        firstColumn(db,
            QStringLiteral("SELECT m.Serie || ' ' || coalesce(c.UltimoUsado, '-') || ' frente a ' || m.n FROM"
                           " (SELECT Serie, max(Numero) AS n FROM FacturasVentas WHERE Empresa = 1 GROUP BY Serie) m"
                           " LEFT JOIN Contadores c ON c.Empresa = 1 AND c.Codigo = 10 AND c.Serie = m.Serie"
                           " AND c.Activo = 1 WHERE c.UltimoUsado IS DISTINCT FROM m.n")));
    faults.add(QStringLiteral("albarán"),
        firstColumn(db,
            QStringLiteral("SELECT c.Numero || ' estado ' || c.Estado || ' factura ' || coalesce(c.NumFactura, '-')"
                           " || ' de ' || count(a.NumAlbaran) || ' albaranes' FROM AlbaranesVentasCab c"
                           " LEFT JOIN FacturasVentas f ON f.Empresa = c.Empresa AND f.Numero = c.NumFactura"
                           " LEFT JOIN FacturasVentasAlba a ON a.Empresa = f.Empresa AND a.Numero = f.Numero"
                           " WHERE c.Empresa = 1 GROUP BY c.Numero, c.Estado, c.NumFactura, f.Numero"
                           " HAVING c.Estado <> 2 OR f.Numero IS NULL OR count(a.NumAlbaran) <> 1")));
    faults.add(QStringLiteral("factura sin albarán"),
        firstColumn(db,
            QStringLiteral("SELECT f.Numero FROM FacturasVentas f WHERE f.Empresa = 1 AND NOT EXISTS (SELECT 1"
                           " FROM AlbaranesVentasCab c WHERE c.Empresa = f.Empresa AND c.NumFactura = f.Numero)")));
    faults.add(QStringLiteral("caja"),
        firstColumn(db,
            QStringLiteral("SELECT f.Numero || ' movimientos ' || count(DISTINCT m.Numero) || ' por '"
                           " || coalesce(sum(p.Importe), 0) || ' de ' || f.TotalFactura FROM FacturasVentas f"
                           " LEFT JOIN CajasMovimientos m ON m.Empresa = f.Empresa AND m.Documento = f.Numero"
                           " LEFT JOIN CajasMovimientosFormasPago p ON p.Empresa = m.Empresa AND p.Numero = m.Numero"
                           " WHERE f.Empresa = 1 GROUP BY f.Numero, f.TotalFactura"
                           " HAVING count(DISTINCT m.Numero) <> 1 OR coalesce(sum(p.Importe), 0) <> f.TotalFactura")));
    faults.add(QStringLiteral("movimientos de albaranes"),
        test::StockMirrorDifferences(db, QStringLiteral("5"), test::DeliveryNoteMovementMirror()));
    faults.add(QStringLiteral("stock"), StockFaults(db));
    return faults.texts;
}

} // namespace talvo::endtoend
