#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// A company that invoices and posts its delivery notes, as PostgreSQL
// statements, and the checks every invoicing run over it must pass whatever
// ran it (sessions at once, a run killed half-way, the benchmark). Shared by
// the end-to-end tests and bench_invoicing.
namespace talvo::endtoend {

// Company 1 with `customers` customers (accounts 4300nnnn), the chart their
// invoices post to, the fiscal year 2024, the VAT types GENERAL (21 %) and
// REDUCIDO (10 %) with their output-VAT accounts, the account groups
// NAC.MERC and NAC.SERV, the payment method "2PLAZOS" (two receipts) and the
// invoice counter of series 1.
inline QStringList InvoicingCompanySql(int customers)
{
    const QString n = QString::number(customers);
    return {
        QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales) VALUES (1, 'Empresa', 'B00000000', 2)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FacturarA, CuentaContable, TipoNIF, NIF,"
                       " TTelefono3, AplicarIPV, Estatus, Bloqueado, FormaPago, GrupoContable, Actualizado)"
                       " SELECT 1, g, 'Cliente ' || g, g, '4300' || lpad(g::text, 4, '0'), 1, '12345678Z', 6, 0, 0,"
                       " 0, '2PLAZOS', 'NAC', LOCALTIMESTAMP(3) FROM generate_series(1, %1) g")
            .arg(n),
        // Every account the entries reach, with its upper levels.
        QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT DISTINCT 1, left(a.c, l),"
                       " 'Cuenta ' || left(a.c, l) FROM (SELECT '4300' || lpad(g::text, 4, '0') AS c"
                       " FROM generate_series(1, %1) g UNION ALL SELECT unnest(ARRAY['47700001', '47700002',"
                       " '70000001', '70500001'])) a, unnest(ARRAY[1, 2, 3, 4, 8]) l ON CONFLICT DO NOTHING")
            .arg(n),
        QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                       " ContadorAsientos) VALUES (1, 2024, 0, '2024-01-01', '2024-12-31', 0)"),
        QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido) VALUES"
                       " (1, 'GENERAL', 21, 0, '47700001'), (1, 'REDUCIDO', 10, 0, '47700002')"),
        QStringLiteral("INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto,"
                       " CtaVentas) VALUES (1, 'NAC', 'MERC', '70000001'), (1, 'NAC', 'SERV', '70500001')"),
        QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto)"
                       " VALUES (1, '2PLAZOS', 2, 30, 30, 'RECIBO')"),
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, Incremento, Activo)"
                       " VALUES (1, 10, 1, '2024-01-01', 1, 1)"),
    };
}

// The number of the `index`-th note (1-based) of a batch `prefix`.
inline QString NoteNumber(const QString &prefix, int index)
{
    return prefix + QStringLiteral("%1").arg(index, 6, 10, QLatin1Char('0'));
}

// `count` accepted delivery notes of series 1 numbered NoteNumber(prefix,
// 1..count), dated May 2024, of the customers in turn (`customers` of
// them), each with `lines` lines of products P0001.. from warehouse A1 (the
// last line a service at 10 %, the others goods at 21 %), in business group
// `group` (a group without accounts makes the posting refuse the note).
struct FxNoteBatch {
    QString prefix = QStringLiteral("N");
    int count = 1;
    int lines = 5;
    int customers = 1;
    QString group = QStringLiteral("NAC");
};
inline QStringList DeliveryNotesSql(const FxNoteBatch &b)
{
    const QString count = QString::number(b.count);
    const QString number = QStringLiteral("'%1' || lpad(g::text, 6, '0')").arg(b.prefix);
    const QString lines = QString::number(b.lines);
    return {
        QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, FraCliente,"
                       " Almacen, RegimenIVA, MonedaDecimales, Cotizacion, PreciosConIVAIncluido, Conforme, FormaPago,"
                       " Moneda, VenNombre, NIF, TipoNIF, GrupoContable, FechaCreado, FechaActualizado)"
                       " SELECT 1, %1, 1, timestamp '2024-05-01', 1, g % %2 + 1, g % %2 + 1, 'A1', 0, 2, 1, 0, 1,"
                       " '2PLAZOS', 'EUR', 'Cliente ' || (g % %2 + 1), '12345678Z', 1, '%3', LOCALTIMESTAMP(3),"
                       " LOCALTIMESTAMP(3) FROM generate_series(1, %4) g")
            .arg(number, QString::number(b.customers), b.group, count),
        QStringLiteral(
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, Unidades,"
            " Cantidad, CantAFacturar, PrecioVenta, TipoIVA, IVA, RE, Importe, ImporteConIVA, ImporteSuplidos,"
            " ImporteCoste, ImporteRecargo, CantPorEnvase, DimVariantes, GrupoContable)"
            " SELECT 1, %1, l, 'P' || lpad(l::text, 4, '0'), 'Producto ' || l, 'A1', l, l, l, 12.5,"
            " CASE WHEN l = %2 THEN 'REDUCIDO' ELSE 'GENERAL' END, CASE WHEN l = %2 THEN 10 ELSE 21 END, 0,"
            " l * 12.5, l * 12.5 * CASE WHEN l = %2 THEN 1.1 ELSE 1.21 END, 0, l * 6, 0, 1, 0,"
            " CASE WHEN l = %2 THEN 'SERV' ELSE 'MERC' END FROM generate_series(1, %3) g, generate_series(1, %2) l")
            .arg(number, lines, count),
    };
}

// The account balances summary (LDGSubcuentasSaldos) as the GROUP BY of
// the journal's lines, in the summary's columns.
inline QString JournalBalancesSql()
{
    return QStringLiteral("SELECT L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes,"
                          " SUM(L.Debe) AS Debe, SUM(L.Haber) AS Haber, COUNT(*) AS Apuntes FROM LDGAsientosLin L"
                          " JOIN LDGAsientosCab C ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio"
                          " AND C.Numero = L.Numero GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro,"
                          " L.Proyecto, C.Mes");
}

namespace detail {
inline QStringList firstColumn(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("consulta fallida: ") + q.lastError().text() + QStringLiteral(" en ") + sql};
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Fault texts, each led by what it breaks.
struct Faults {
    QStringList texts;
    void add(const QString &what, const QStringList &rows)
    {
        for (const QString &r : rows)
            texts << what + QStringLiteral(": ") + r;
    }
};
} // namespace detail

// The stock rows of every product and warehouse that differ from the sum
// of their movements (entries less exits), each "Producto/Almacen stock
// frente a suma"; empty when all agree.
inline QStringList StockFaults(QSqlDatabase db)
{
    return detail::firstColumn(db,
        QStringLiteral("SELECT coalesce(p.Producto, m.Producto) || '/' || coalesce(p.Almacen, m.Almacen) || ' '"
                       " || coalesce(p.StockActual, 0) || ' frente a ' || coalesce(m.s, 0) FROM ProductosStocks p"
                       " FULL JOIN (SELECT Empresa, Producto, Almacen, SUM(CASE Tipo WHEN 0 THEN Unidades ELSE"
                       " -Unidades END) AS s FROM Movimientos GROUP BY Empresa, Producto, Almacen) m"
                       " ON m.Empresa = p.Empresa AND m.Producto = p.Producto AND m.Almacen = p.Almacen"
                       " WHERE coalesce(p.StockActual, 0) <> coalesce(m.s, 0)"));
}

// Everything that breaks the invariants of invoicing in series 1 of company
// 1 ("A" numbers), one text per fault; empty when all hold (invoices of
// other series, posted with their bills and register before, may be there;
// their entries count in the journal's numbering and balances):
// - the numbers are unique and run A000001.. without a gap, the counter at
//   the last one;
// - every invoice is posted with one entry of its own, balanced, whose
//   output-VAT lines match the invoice's VAT rows, and whose issued-invoice
//   register rows hold the same bases and rates;
// - the balance summary is the GROUP BY of the journal, and the delivery
//   notes' customer summary that of the notes;
// - stock per product and warehouse is the sum of its movements;
// - the portfolio holds exactly the invoices' bills, adding up to each total;
// - a note is invoiced (state 2, linked) exactly when its invoice exists.
inline QStringList InvoicingFaults(QSqlDatabase db)
{
    using detail::firstColumn;
    detail::Faults faults;
    faults.add(QStringLiteral("numeración"),
        firstColumn(db,
            QStringLiteral("SELECT coalesce(f.Numero, '-') || ' en el puesto ' || s.n FROM (SELECT Numero, row_number()"
                           " OVER (ORDER BY Numero) AS n FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1) f"
                           " FULL JOIN (SELECT n FROM generate_series(1, (SELECT count(*) FROM FacturasVentas"
                           " WHERE Empresa = 1 AND Serie = 1)) n) s ON s.n = f.n"
                           " WHERE f.Numero IS DISTINCT FROM 'A' || lpad(s.n::text, 6, '0')")));
    faults.add(QStringLiteral("contador"),
        firstColumn(db,
            QStringLiteral(
                "SELECT coalesce(c.UltimoUsado, '-') || ' frente a ' || coalesce(m.n, '-') FROM Contadores c,"
                " (SELECT max(Numero) AS n FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1) m"
                " WHERE c.Empresa = 1 AND c.Codigo = 10 AND c.Serie = 1"
                " AND c.UltimoUsado IS DISTINCT FROM m.n AND NOT (m.n IS NULL AND"
                " coalesce(c.UltimoUsado, 'A000000') = 'A000000')")));
    faults.add(QStringLiteral("asiento"),
        firstColumn(db,
            QStringLiteral(
                "SELECT f.Numero || ' estado ' || f.Estado || ' asiento ' || coalesce(f.AsientoNumero, 0)"
                " || ' apuntes ' || count(l.Linea) || ' debe ' || coalesce(sum(l.Debe), 0) || ' haber '"
                " || coalesce(sum(l.Haber), 0) FROM FacturasVentas f LEFT JOIN LDGAsientosLin l"
                " ON l.Empresa = f.Empresa AND l.Ejercicio = f.AsientoEjercicio AND l.Numero = f.AsientoNumero"
                " WHERE f.Empresa = 1 AND f.Serie = 1 GROUP BY f.Numero, f.Estado, f.AsientoNumero HAVING f.Estado <> 3"
                " OR count(l.Linea) < 3 OR sum(l.Debe) <> sum(l.Haber)")));
    faults.add(QStringLiteral("asiento compartido o suelto"),
        firstColumn(db,
            QStringLiteral("SELECT c.Numero || ' de ' || count(f.Numero) || ' facturas' FROM LDGAsientosCab c"
                           " LEFT JOIN FacturasVentas f ON f.Empresa = c.Empresa AND f.AsientoEjercicio = c.Ejercicio"
                           " AND f.AsientoNumero = c.Numero WHERE c.Empresa = 1 GROUP BY c.Numero"
                           " HAVING count(f.Numero) <> 1")));
    // Entries and issued-invoice records numbered without a gap up to
    // their fiscal year's counter.
    faults.add(QStringLiteral("numeración del diario"),
        firstColumn(db,
            QStringLiteral(
                "SELECT x.Que || ' ' || x.lo || '..' || x.hi || ' (' || x.n || ') contador ' || coalesce(x.c, 0)"
                " FROM (SELECT 'asientos' AS Que, min(a.Numero) AS lo, max(a.Numero) AS hi, count(*) AS n,"
                " max(y.ContadorAsientos) AS c FROM LDGAsientosCab a JOIN LDGEjercicios y ON y.Empresa = a.Empresa"
                " AND y.Ejercicio = a.Ejercicio WHERE a.Empresa = 1 GROUP BY a.Ejercicio"
                " UNION ALL SELECT 'registros', min(r.Numero), max(r.Numero), count(*), max(y.ContadorFrasVenta)"
                " FROM LDGFacturasCab r JOIN LDGEjercicios y ON y.Empresa = r.Empresa AND y.Ejercicio = r.Ejercicio"
                " WHERE r.Empresa = 1 AND r.Libro = 1 GROUP BY r.Ejercicio) x"
                " WHERE x.lo < 1 OR x.hi - x.lo + 1 <> x.n OR x.hi IS DISTINCT FROM x.c")));
    // Each posted invoice's entry, VAT record and bills name one another.
    faults.add(QStringLiteral("enlaces del asiento"),
        firstColumn(db,
            QStringLiteral(
                "SELECT f.Numero || ' registros ' || count(c.Numero) FROM FacturasVentas f LEFT JOIN LDGFacturasCab c"
                " ON c.Empresa = f.Empresa AND c.Libro = 1 AND c.Documento = f.Numero AND c.Ejercicio ="
                " f.AsientoEjercicio AND c.Asiento = f.AsientoNumero WHERE f.Empresa = 1 AND f.Estado = 3"
                " GROUP BY f.Numero HAVING count(c.Numero) <> 1"
                " UNION ALL SELECT f.Numero || ' origen ' || coalesce(a.OrigenDocumento, '-') FROM FacturasVentas f"
                " JOIN LDGAsientosCab a ON a.Empresa = f.Empresa AND a.Ejercicio = f.AsientoEjercicio"
                " AND a.Numero = f.AsientoNumero WHERE f.Empresa = 1 AND a.OrigenDocumento IS DISTINCT FROM f.Numero"
                " UNION ALL SELECT f.Numero || ' apunte ' || l.Linea || ' documento ' || coalesce(l.Documento, '-')"
                " || ' registro ' || coalesce(l.FacturaNumero, 0) FROM FacturasVentas f JOIN LDGAsientosLin l"
                " ON l.Empresa = f.Empresa AND l.Ejercicio = f.AsientoEjercicio AND l.Numero = f.AsientoNumero"
                " LEFT JOIN LDGFacturasCab c ON c.Empresa = f.Empresa AND c.Ejercicio = f.AsientoEjercicio"
                " AND c.Libro = 1 AND c.Documento = f.Numero WHERE f.Empresa = 1 AND (l.Documento IS DISTINCT"
                " FROM f.Numero OR (l.FacturaLibro = 2 AND l.FacturaNumero IS DISTINCT FROM c.Numero))"
                " UNION ALL SELECT f.Numero || ' sin apunte del registro' FROM FacturasVentas f WHERE f.Empresa = 1"
                " AND f.Estado = 3 AND NOT EXISTS (SELECT 1 FROM LDGAsientosLin l JOIN LDGFacturasCab c"
                " ON c.Empresa = l.Empresa AND c.Ejercicio = l.Ejercicio AND c.Libro = 1 AND c.Numero ="
                " l.FacturaNumero WHERE l.Empresa = f.Empresa AND l.Ejercicio = f.AsientoEjercicio"
                " AND l.Numero = f.AsientoNumero AND l.FacturaLibro = 2 AND c.Documento = f.Numero)"
                " UNION ALL SELECT e.Factura || ' efecto ' || e.Numero || ' registro ' ||"
                " coalesce(e.FraContableNumero, 0) FROM Efectos e JOIN FacturasVentas f ON f.Empresa = e.Empresa"
                " AND f.Numero = e.Factura LEFT JOIN LDGFacturasCab c ON c.Empresa = f.Empresa AND c.Libro = 1"
                " AND c.Documento = f.Numero WHERE e.Empresa = 1 AND e.Cartera = 0 AND f.Estado = 3"
                " AND (e.FraContableEjercicio IS DISTINCT FROM c.Ejercicio OR e.FraContableLibro IS DISTINCT FROM 1"
                " OR e.FraContableNumero IS DISTINCT FROM c.Numero)")));
    // The entry's lines on each type's output-VAT account against the
    // invoice's VAT rows.
    faults.add(QStringLiteral("IVA del asiento"),
        firstColumn(db,
            QStringLiteral(
                "WITH e AS (SELECT f.Numero, t.Nombre, sum(l.Haber - l.Debe) AS cuota FROM FacturasVentas f"
                " JOIN LDGAsientosLin l ON l.Empresa = f.Empresa AND l.Ejercicio = f.AsientoEjercicio"
                " AND l.Numero = f.AsientoNumero JOIN TiposIVA t ON t.Empresa = l.Empresa"
                " AND t.CtaRepercutido = l.Cuenta WHERE f.Empresa = 1 AND f.Serie = 1 GROUP BY f.Numero, t.Nombre),"
                " i AS (SELECT Numero, Tipo, sum(CuotaIVA) AS cuota FROM FacturasVentasIVA WHERE Empresa = 1"
                " AND Numero IN (SELECT Numero FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1)"
                " GROUP BY Numero, Tipo)"
                " SELECT coalesce(e.Numero, i.Numero) || ' ' || coalesce(e.Nombre, i.Tipo) || ' asiento '"
                " || coalesce(e.cuota, 0) || ' factura ' || coalesce(i.cuota, 0) FROM e FULL JOIN i"
                " ON i.Numero = e.Numero AND i.Tipo = e.Nombre WHERE coalesce(e.cuota, 0) <> coalesce(i.cuota, 0)")));
    faults.add(QStringLiteral("libro de IVA"),
        firstColumn(db,
            QStringLiteral(
                "WITH b AS (SELECT c.Documento AS Numero, i.Base, i.PorcIVA, i.CuotaIVA FROM LDGFacturasCab c"
                " JOIN LDGFacturasIVA i ON i.Empresa = c.Empresa AND i.Ejercicio = c.Ejercicio AND i.Libro"
                " = c.Libro AND i.Numero = c.Numero WHERE c.Empresa = 1 AND c.Libro = 1 AND c.Documento NOT IN"
                " (SELECT Numero FROM FacturasVentas WHERE Empresa = 1 AND Serie <> 1)),"
                " f AS (SELECT Numero, Base, PorcIVA, CuotaIVA FROM FacturasVentasIVA WHERE Empresa = 1"
                " AND Numero IN (SELECT Numero FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1))"
                " SELECT 'falta ' || x::text FROM (SELECT * FROM f EXCEPT ALL SELECT * FROM b) x"
                " UNION ALL SELECT 'sobra ' || y::text FROM (SELECT * FROM b EXCEPT ALL SELECT * FROM f) y")));
    faults.add(QStringLiteral("saldos"),
        firstColumn(db,
            QStringLiteral("WITH j AS (") + JournalBalancesSql()
                + QStringLiteral(") SELECT 'falta ' || x::text FROM (SELECT * FROM j EXCEPT ALL SELECT * FROM"
                                 " LDGSubcuentasSaldos) x UNION ALL SELECT 'sobra ' || y::text FROM (SELECT * FROM"
                                 " LDGSubcuentasSaldos EXCEPT ALL SELECT * FROM j) y")));
    faults.add(QStringLiteral("resumen de albaranes por cliente"),
        firstColumn(db,
            QStringLiteral("WITH g AS (SELECT l.Empresa, COALESCE(c.VenCliente, 0) AS VenCliente, c.Estado,"
                           " SUM(COALESCE(l.Importe, 0)) AS Importe, COUNT(*) AS NumMovi FROM AlbaranesVentasLin l"
                           " JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
                           " GROUP BY 1, 2, 3)"
                           " SELECT 'falta ' || x::text FROM (SELECT * FROM g EXCEPT ALL SELECT * FROM"
                           " VistaAlbaranesVentasClientes) x UNION ALL SELECT 'sobra ' || y::text FROM (SELECT * FROM"
                           " VistaAlbaranesVentasClientes EXCEPT ALL SELECT * FROM g) y")));
    faults.add(QStringLiteral("stock"), StockFaults(db));
    faults.add(QStringLiteral("cartera"),
        firstColumn(db,
            QStringLiteral("SELECT coalesce(f.Numero, e.Factura) || ' efectos ' || coalesce(e.n, 0) || ' por '"
                           " || coalesce(e.total, 0) || ' de ' || coalesce(f.TotalFactura, 0) FROM (SELECT Numero,"
                           " TotalFactura FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1) f FULL JOIN (SELECT "
                           "Factura, count(*)"
                           " AS n, sum(ImporteInicial) AS total FROM Efectos WHERE Empresa = 1 AND Cartera = 0"
                           " AND Factura NOT IN (SELECT Numero FROM FacturasVentas WHERE Empresa = 1 AND Serie <> 1)"
                           " GROUP BY Factura) e ON e.Factura = f.Numero WHERE coalesce(e.n, 0) <> 2"
                           " OR e.total <> f.TotalFactura")));
    faults.add(QStringLiteral("albarán"),
        firstColumn(db,
            QStringLiteral("SELECT c.Numero || ' estado ' || c.Estado || ' factura ' || coalesce(c.NumFactura, '-')"
                           " FROM AlbaranesVentasCab c LEFT JOIN FacturasVentasAlba a ON a.Empresa = c.Empresa"
                           " AND a.NumAlbaran = c.Numero LEFT JOIN FacturasVentas f ON f.Empresa = a.Empresa"
                           " AND f.Numero = a.Numero WHERE c.Empresa = 1 AND ((c.Estado = 2) <> (f.Numero IS NOT NULL)"
                           " OR f.Numero IS DISTINCT FROM c.NumFactura)")));
    return faults.texts;
}

} // namespace talvo::endtoend
