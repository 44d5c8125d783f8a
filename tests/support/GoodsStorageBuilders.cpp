/*
 * Writes rows of stored customer goods through parameterized SQL and reads them back as ordered
 * text, so that a test can set up a case and compare what the database holds afterwards. The
 * writers fill headers, lines, orders and periods; they never insert into MFSMovimientos or
 * VistaMFSProductosStocks, which are only cleared, read and checked here. The two difference
 * checks work out what those tables should contain from the source rows and compare. A line counts
 * as an expected movement only when its header exists too, because date and customer come from the
 * header.
 */
#include "tests/support/GoodsStorageBuilders.h"

#include <QRegularExpression>
#include <QVariant>
#include <gtest/gtest.h>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SummaryCheck.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Runs the write through the row-query helper and drops whatever rows come back, so callers cannot
// tell from here how many rows were touched.
void storageWrite(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db, sql, values);
}

void storageWrite(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    storageWrite(db.connection(), sql, values);
}

// The movements every stored line stands for, as the readers of the ledger
// expect them (the columns of kMirrorColumns).
const char *const kExpectedMovements
    = "SELECT l.Empresa, l.Tipo AS Origen, l.Tipo, l.Numero AS Documento, l.Linea AS DocumentoLin, c.Fecha,"
      " c.Cliente, c.Nombre, c.SuReferencia, l.Producto, l.Almacen, NULLIF(l.Partida, '') AS Partida,"
      " NULLIF(l.Envase, '') AS Envase, COALESCE(l.Unidades, 0) AS Unidades, COALESCE(l.Cantidad, 0) AS Cantidad,"
      " CASE WHEN l.Tipo = 1 THEN c.Proceso END AS Proceso, CASE WHEN l.Tipo = 0 THEN c.Proceso END"
      " AS ProcesoSiguiente, 0 AS EnProduccion"
      " FROM MFSEntradasSalidasLin l JOIN MFSEntradasSalidasCab c ON c.Empresa = l.Empresa AND c.Tipo = l.Tipo"
      " AND c.Numero = l.Numero WHERE COALESCE(l.Producto, '') <> '' AND COALESCE(l.Almacen, '') <> ''"
      " UNION ALL SELECT l.Empresa, 2, 1, l.Numero, l.Linea, c.Fecha, c.Cliente, c.Nombre, c.SuReferencia,"
      " l.Producto, l.Almacen, NULLIF(l.Partida, ''), NULLIF(l.Envase, ''), COALESCE(l.Unidades, 0),"
      " COALESCE(l.Cantidad, 0), c.Proceso, NULL, CASE WHEN c.Estado < 2 THEN 1 ELSE 0 END"
      " FROM MFSOrdenesProduccionLin l JOIN MFSOrdenesProduccionCab c ON c.Empresa = l.Empresa"
      " AND c.Numero = l.Numero WHERE COALESCE(l.Producto, '') <> '' AND COALESCE(l.Almacen, '') <> ''"
      " UNION ALL SELECT r.Empresa, 3, 0, r.Numero, r.Linea, c.Fecha, c.Cliente, c.Nombre, c.SuReferencia,"
      " r.Producto, r.Almacen, NULLIF(c.Partida, ''), NULLIF(r.Envase, ''), COALESCE(r.Unidades, 0),"
      " COALESCE(r.Cantidad, 0), c.Proceso, r.Proceso, 0"
      " FROM MFSOrdenesProduccionResultado r JOIN MFSOrdenesProduccionCab c ON c.Empresa = r.Empresa"
      " AND c.Numero = r.Numero WHERE COALESCE(r.Producto, '') <> '' AND COALESCE(r.Almacen, '') <> ''";

// Columns compared between the ledger and kExpectedMovements. Only the first SELECT there names
// them by alias; the UNION branches match by position, so a new column must be added to every
// branch at the same place. Origen 0 and 1 are entries and exits, 2 is an order input booked as
// Tipo 1, and 3 is an order result booked as Tipo 0. Inputs carry EnProduccion 1 while the order's
// Estado is below 2.
const char *const kMirrorColumns
    = "Empresa, Origen, Tipo, Documento, DocumentoLin, Fecha, Cliente, Nombre, SuReferencia, Producto, Almacen,"
      " Partida, Envase, Unidades, Cantidad, Proceso, ProcesoSiguiente, EnProduccion";

// Inserts one line into any of the three line tables. They share every column but the key and one
// other, so the caller passes the key columns and their values, in the same order. Table and
// column names are spliced into the SQL text and must be plain identifiers; the values are bound.
void writeLineRow(TestDatabase &db, const QString &table, const QString &keyColumns, const QVariantList &key,
    const FxStorageLine &l, bool withLot)
{
    // Partida and Proceso take the same position in the column list, so this choice and the value
    // chosen below must follow the same flag.
    const QString lotColumn = withLot ? QStringLiteral(", Partida") : QStringLiteral(", Proceso");
    QVariantList values = key;
    // Must keep the order of the column list. An empty product or warehouse becomes NULL, which
    // leaves the line out of the expected movements.
    values << l.line << TextOrNull(l.product) << TextOrNull(l.warehouse)
           << (withLot ? TextOrNull(l.lot) : TextOrNull(l.process)) << TextOrNull(l.package) << l.units << l.quantity;
    // One placeholder for each key value, before the seven fixed ones. An entry line has the key
    // Empresa, Tipo, Numero, so it gets 3 + 7 = 10; an order line has Empresa, Numero and gets 2 +
    // 7 = 9.
    QString marks;
    for (int i = 0; i < key.size(); ++i)
        marks += QStringLiteral("?, ");
    // Units and quantity are bound as text, so the statement casts them to numeric, which keeps
    // decimals such as 0.10 exact.
    storageWrite(db,
        QStringLiteral("INSERT INTO %1 (%2, Linea, Producto, Almacen%3, Envase, Unidades, Cantidad) VALUES"
                       " (%4?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric))")
            .arg(table, keyColumns, lotColumn, marks),
        values);
}

} // namespace

// Contadores, Centros and AnalisisMuestrasCab are not in the list, so rows written there by the
// functions below outlast this call.
void clearGoodsStorage(TestDatabase &db)
{
    db.clearTables({QStringLiteral("MFSEntradasSalidasLin"), QStringLiteral("MFSEntradasSalidasCab"),
        QStringLiteral("MFSOrdenesProduccionLin"), QStringLiteral("MFSOrdenesProduccionResultado"),
        QStringLiteral("MFSOrdenesProduccionHoras"), QStringLiteral("MFSOrdenesProduccionProductosAFacturar"),
        QStringLiteral("MFSOrdenesProduccionCab"), QStringLiteral("MFSMovimientos"),
        QStringLiteral("VistaMFSProductosStocks"), QStringLiteral("MFSProductos"), QStringLiteral("MFSProcesos"),
        QStringLiteral("MFSTarifasPermanencia"), QStringLiteral("MFSHistoricoPermanencia")});
}

void writeStorageProduct(TestDatabase &db, const FxStorageProduct &p)
{
    writeStorageProduct(db.connection(), p);
}

// FechaAlta takes the database clock and so changes from run to run; storageProductRows leaves it
// out to keep its text comparable.
void writeStorageProduct(QSqlDatabase db, const FxStorageProduct &p)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSProductos (Empresa, Codigo, Nombre, Atributo, Estatus, Comentario, FechaAlta)"
                       " VALUES (?, ?, ?, ?, ?, ?, now())"),
        {p.company, p.code, p.name, TextOrNull(p.attribute), p.status, TextOrNull(p.comment)});
}

// The price is text cast to double precision in the statement. Operador is fixed at 1 and both
// dates are the time of writing.
void writeStorageTariff(TestDatabase &db, const FxStorageTariff &t)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSTarifasPermanencia (Empresa, Atributo, Precio, Carencia, FechaCreado,"
                       " FechaModificado, Operador) VALUES (?, ?, CAST(? AS double precision), ?, now(), now(), 1)"),
        {t.company, t.attribute, t.price, t.grace});
}

// Series 1, centre 'C1' and state 0 are fixed; use setStorageDocumentState afterwards for another
// state.
void writeStorageDocument(TestDatabase &db, const FxStorageDocument &d)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSEntradasSalidasCab (Empresa, Tipo, Numero, Serie, Fecha, Centro, Estado,"
                       " Cliente, Nombre, SuReferencia, Proceso, ProcesoDescripcion, FechaCreado, FechaActualizado)"
                       " VALUES (?, ?, ?, 1, CAST(? AS timestamp), 'C1', 0, ?, ?, ?, ?, ?, now(), now())"),
        {d.company, d.kind, d.number, d.date, d.customer, d.customerName, TextOrNull(d.reference),
            TextOrNull(d.process), TextOrNull(d.processName)});
}

// Takes only the key from the document: its other fields are not written here, and the header row
// needs its own writeStorageDocument call.
void writeStorageLine(TestDatabase &db, const FxStorageDocument &d, const FxStorageLine &l)
{
    writeLineRow(db, QStringLiteral("MFSEntradasSalidasLin"), QStringLiteral("Empresa, Tipo, Numero"),
        {d.company, d.kind, d.number}, l, true);
}

// The result lot is stored in the header's Partida, which is where the expected movements of every
// result line take their lot from. Nombre and SuReferencia are not set here;
// setStorageOrderColumns can fill such columns later.
void writeStorageOrder(TestDatabase &db, const FxStorageOrder &o)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSOrdenesProduccionCab (Empresa, Numero, Serie, Fecha, Cliente, Proceso,"
                       " Centro, Estado, Partida, FechaCreado, FechaActualizado) VALUES (?, ?, 1,"
                       " CAST(? AS timestamp), ?, ?, 'C1', ?, ?, now(), now())"),
        {o.company, o.number, o.date, o.customer, TextOrNull(o.process), o.state, TextOrNull(o.resultLot)});
}

// An input is goods leaving stock for the order, so it is expected in the ledger as an outgoing
// movement, with the order's process in Proceso.
void writeStorageOrderInput(TestDatabase &db, const FxStorageOrder &o, const FxStorageLine &l)
{
    writeLineRow(db, QStringLiteral("MFSOrdenesProduccionLin"), QStringLiteral("Empresa, Numero"),
        {o.company, o.number}, l, true);
}

// Passing false writes the line's process in place of its lot; the expected movement shows that
// process as ProcesoSiguiente.
void writeStorageOrderResult(TestDatabase &db, const FxStorageOrder &o, const FxStorageLine &l)
{
    writeLineRow(db, QStringLiteral("MFSOrdenesProduccionResultado"), QStringLiteral("Empresa, Numero"),
        {o.company, o.number}, l, false);
}

// The key values go in placeholder order, company first and then the number for the added
// condition.
void setStorageOrderColumns(TestDatabase &db, const QString &number, const QVariantMap &columns, int company)
{
    updateRowColumns(db.connection(), QStringLiteral("MFSOrdenesProduccionCab"), columns,
        QStringLiteral(" AND Numero = ?"), {company, number});
}

// An empty expiry is bound as NULL, and casting NULL to timestamp gives NULL, so the same
// statement serves both cases.
void writeStorageInvoiceProduct(TestDatabase &db, const FxStorageOrder &o, const FxStorageInvoiceProduct &p)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSOrdenesProduccionProductosAFacturar (Empresa, Numero, Linea, Producto,"
                       " Descripcion, NumeroSerie, FechaCaducidad, Cantidad) VALUES (?, ?, ?, ?, ?, ?,"
                       " CAST(? AS timestamp), CAST(? AS numeric))"),
        {o.company, o.number, p.line, TextOrNull(p.product), TextOrNull(p.description), TextOrNull(p.lot),
            TextOrNull(p.expiry), p.quantity});
}

// Writes only the detail row. The header has an Horas column of its own, which
// setStorageOrderFigures sets.
void writeStorageHours(TestDatabase &db, const FxStorageOrder &o, const FxStorageHours &h)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSOrdenesProduccionHoras (Empresa, Numero, Fecha, HoraInicio, TotalHoras,"
                       " NumeroOperarios) VALUES (?, ?, CAST(? AS timestamp), ?, CAST(? AS double precision),"
                       " CAST(? AS double precision))"),
        {o.company, o.number, h.date, h.from, h.hours, h.workers});
}

void writeStoragePeriod(TestDatabase &db, const FxStoragePeriod &p)
{
    writeStoragePeriod(db.connection(), p);
}

// Nothing is worked out here: days and amount are stored as given. The defaults agree with each
// other (4 days x 10 x 0.01 = 0.4), so a test that changes one of them has to change the amount
// itself. DiasCarencia is fixed at 0.
void writeStoragePeriod(QSqlDatabase db, const FxStoragePeriod &p)
{
    // emptyNote wins over deliveryNote. It binds an empty but non-null string, so the column holds
    // '' and not the NULL that TextOrNull would give.
    storageWrite(db,
        QStringLiteral("INSERT INTO MFSHistoricoPermanencia (Empresa, Cliente, Almacen, Producto, Partida, Envase,"
                       " DesdeFecha, HastaFecha, Dias, Unidades, Cantidad, Precio, Importe, Albaran, DiasCarencia,"
                       " FechaCreado, Actualizado, Operador) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS timestamp),"
                       " CAST(? AS timestamp), CAST(? AS double precision), CAST(? AS numeric), CAST(? AS numeric),"
                       " CAST(? AS double precision), CAST(? AS numeric), ?, 0, now(), now(), 1)"),
        {p.company, p.customer, p.warehouse, p.product, p.lot, p.package, p.from, p.to, p.days, p.units, p.quantity,
            p.price, p.amount, p.emptyNote ? QVariant(QString(QLatin1String(""))) : TextOrNull(p.deliveryNote)});
}

QStringList storagePeriodNotes(TestDatabase &db)
{
    return storagePeriodNotes(db.connection());
}

// A NULL note reads as "-" and an empty one as nothing, which keeps the two cases of emptyNote
// apart. Almacen and Envase take part in the order although they are not shown.
QStringList storagePeriodNotes(QSqlDatabase db)
{
    return testsupport::QueryRows(db,
        QStringLiteral("SELECT Cliente, Producto, Partida, to_char(DesdeFecha, 'YYYY-MM-DD'), COALESCE(Albaran, '-')"
                       " FROM MFSHistoricoPermanencia ORDER BY Cliente, Almacen, Producto, Partida, Envase,"
                       " DesdeFecha"));
}

// NULL and '' read the same here for attribute and comment. There is no company filter, so rows of
// all companies come out together.
QStringList storageProductRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Nombre, COALESCE(Atributo, ''), Estatus, COALESCE(Comentario, '')"
                       " FROM MFSProductos ORDER BY Codigo"));
}

QStringList storageToleranceRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, ToleranciaMin, ToleranciaMax FROM MFSProcesos ORDER BY Codigo"));
}

QStringList storageTariffRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Atributo, Precio, Carencia FROM MFSTarifasPermanencia ORDER BY Atributo"));
}

// The default line of entry E1 reads "0/0/E1/1 AB A1 L1 CAJA 10.00". Lot and package need COALESCE
// because joining a NULL with || would turn the whole text into NULL.
QStringList storageMovements(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Origen || '/' || Tipo || '/' || Documento || '/' || DocumentoLin || ' ' || Producto"
                       " || ' ' || Almacen || ' ' || COALESCE(Partida, '-') || ' ' || COALESCE(Envase, '-') || ' '"
                       " || Unidades::numeric(19,2) FROM MFSMovimientos ORDER BY Origen, Documento, DocumentoLin"));
}

// Tipo 0 adds and any other subtracts: 10 units in and 4 out give "6.00". Only company 1 is
// summed, and goods without a lot never match, since Partida = ? is not true for NULL.
QString storageLotStock(TestDatabase &db, int customer, const QString &product, const QString &lot)
{
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COALESCE(SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END), 0)::numeric(19,2)"
                       " FROM VistaMFSProductosStocks WHERE Empresa = 1 AND Cliente = ? AND Producto = ?"
                       " AND Partida = ?"),
        {customer, product, lot});
    // An aggregate without GROUP BY yields one row even when nothing matches, so an unknown lot
    // gives "0.00"; empty text means the query returned no row.
    return rows.value(0);
}

// Uses no company filter, so every line in the tables is checked, including those left by earlier
// steps of a test.
QStringList storageMirrorDifferences(QSqlDatabase db)
{
    const QString columns = QString::fromLatin1(kMirrorColumns);
    // The ledger is wrapped in an aliased subquery because a table is expected in this place; it
    // narrows the comparison to the shared columns.
    return SummaryDifferences(db, QStringLiteral("(SELECT %1 FROM MFSMovimientos) m").arg(columns),
        QStringLiteral("SELECT %1 FROM (%2) e").arg(columns, QString::fromLatin1(kExpectedMovements)));
}

// A group exists only while it has at least one movement, so a summary row left behind with a
// count of zero is a difference. GROUP BY puts NULL lots or packages into one group.
QStringList storageSummaryDifferences(QSqlDatabase db)
{
    return SummaryDifferences(db, QStringLiteral("VistaMFSProductosStocks"),
        QStringLiteral("SELECT Empresa, Almacen, Cliente, Producto, Envase, Partida, EnProduccion, Tipo,"
                       " SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi"
                       " FROM MFSMovimientos GROUP BY Empresa, Almacen, Cliente, Producto, Envase, Partida,"
                       " EnProduccion, Tipo"));
}

// Deletes before inserting so that a test can set the same counter repeatedly. An empty lastUsed
// is stored as NULL. The row is active, steps by 1 and starts in 2000, ahead of the default
// document dates.
void writeStorageCounter(TestDatabase &db, int code, int series, const QString &lastUsed)
{
    storageWrite(
        db, QStringLiteral("DELETE FROM Contadores WHERE Empresa = 1 AND Codigo = ? AND Serie = ?"), {code, series});
    storageWrite(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (1, ?, ?, CAST('2000-01-01' AS timestamp), ?, 1, 1)"),
        {code, series, TextOrNull(lastUsed)});
}

// The code also serves as the description. Documents, orders and samples written here name centre
// 'C1', so that is the code to use when they must find their centre.
void writeStorageCentre(TestDatabase &db, const QString &code, const QString &warehouse, int series)
{
    storageWrite(db, QStringLiteral("DELETE FROM Centros WHERE Empresa = 1 AND Codigo = ?"), {code});
    storageWrite(db,
        QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, ?, ?, ?, ?)"),
        {code, code, warehouse, series});
}

// Sees company 1 only; a header written with another company does not show up.
QStringList storageDocumentRows(TestDatabase &db, int kind)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Serie, COALESCE(Centro, ''), Estado, Cliente, COALESCE(Nombre, '')"
                       " FROM MFSEntradasSalidasCab WHERE Empresa = 1 AND Tipo = ? ORDER BY Numero"),
        {kind});
}

// The casts fix two decimals whatever scale is stored: the default line reads
// "1|AB|A1|L1|CAJA|10.00|100.00".
QStringList storageDocumentLineRows(TestDatabase &db, int kind, const QString &number)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, COALESCE(Producto, ''), COALESCE(Almacen, ''), COALESCE(Partida, ''),"
                       " COALESCE(Envase, ''), CAST(Unidades AS numeric(19,2)), CAST(Cantidad AS numeric(19,2))"
                       " FROM MFSEntradasSalidasLin WHERE Empresa = 1 AND Tipo = ? AND Numero = ? ORDER BY Linea"),
        {kind, number});
}

// An unknown number matches no row and changes nothing. The expected movements of entries and
// exits do not depend on this state, unlike those of order inputs.
void setStorageDocumentState(TestDatabase &db, int kind, const QString &number, int state)
{
    storageWrite(db,
        QStringLiteral("UPDATE MFSEntradasSalidasCab SET Estado = ? WHERE Empresa = 1 AND Tipo = ? AND Numero = ?"),
        {state, kind, number});
}

// Rows from writeStoragePeriod show 0 in DiasCarencia, as it fixes that value.
QStringList storagePeriodRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Cliente, Almacen, Producto, Partida, Envase, to_char(DesdeFecha, 'YYYY-MM-DD'),"
                       " to_char(HastaFecha, 'YYYY-MM-DD'), Dias, DiasCarencia, Precio, Importe,"
                       " COALESCE(Comentario, '') FROM MFSHistoricoPermanencia"
                       " ORDER BY Cliente, Producto, Partida, Envase, DesdeFecha"));
}

// Makes each inserted period raise an error, to test how callers cope with a failed write. Updates
// and deletes still pass. It stops writeStoragePeriod as well, so write the periods a test needs
// first.
void refuseStoragePeriods(TestDatabase &db)
{
    // The function has to exist before the trigger can name it.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_storage_period_refusal() RETURNS trigger AS $$ BEGIN"
                           " RAISE EXCEPTION 'fallo de prueba'; END $$ LANGUAGE plpgsql"));
    // Dropping first allows repeated calls, since CREATE TRIGGER fails when the table already has
    // a trigger of that name.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_storage_period_refusal ON MFSHistoricoPermanencia;"
                           " CREATE TRIGGER fx_storage_period_refusal BEFORE INSERT ON MFSHistoricoPermanencia"
                           " FOR EACH ROW EXECUTE FUNCTION fx_storage_period_refusal()"));
}

// Harmless when no refusal is in place. The function stays behind and is replaced by the next
// refusal. Emptying the table does not remove the trigger, so a test that refuses periods must
// also lift it.
void liftStoragePeriodRefusal(TestDatabase &db)
{
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_storage_period_refusal ON MFSHistoricoPermanencia"));
}

// Needed as a separate step because writeLineRow does not fill Descripcion. The line must already
// exist; an empty description stores NULL.
void setStorageLineDescription(TestDatabase &db, const FxStorageDocument &d, int line, const QString &description)
{
    storageWrite(db,
        QStringLiteral("UPDATE MFSEntradasSalidasLin SET Descripcion = ? WHERE Empresa = ? AND Tipo = ? AND Numero = ?"
                       " AND Linea = ?"),
        {TextOrNull(description), d.company, d.kind, d.number, line});
}

// The value for a missing header is -1 because 0 is a real state, the one writeStorageDocument
// gives.
int storageDocumentState(TestDatabase &db, int kind, const QString &number)
{
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Estado FROM MFSEntradasSalidasCab WHERE Empresa = 1 AND Tipo = ? AND Numero = ?"),
        {kind, number});
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

void writeStorageSample(TestDatabase &db, int number, int origin, const QString &document)
{
    storageWrite(db,
        QStringLiteral("INSERT INTO AnalisisMuestrasCab (Empresa, Numero, Fecha, Estado, Centro, OPOrigen, OPNumero,"
                       " FechaCreado, FechaModificado, CreadoPorUsuario, ModificadoPorUsuario)"
                       " VALUES (1, ?, now(), 0, 'C1', ?, ?, now(), now(), 1, 1)"),
        {number, origin, TextOrNull(document)});
}

// Gives "" both for a sample without a document and for a sample that does not exist.
QString storageSampleDocument(TestDatabase &db, int number)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COALESCE(OPNumero, '') FROM AnalisisMuestrasCab WHERE Empresa = 1 AND Numero = ?"),
        {number})
        .value(0);
}

} // namespace talvo::test
