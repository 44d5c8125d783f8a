/*
 * Inserts container-deposit rows with one statement per builder and reads them back as text. Each
 * writer binds its struct's fields by position against the column list, and the helpers turn an
 * empty text or a zero into NULL where the column should be unset. The writers only insert and
 * never replace, so a test that reuses a key calls clearContainers first. The readers put rows in
 * key order, and most of them fold NULL into an empty text or 0, which is why
 * containerColumnIsNull exists to tell the two apart.
 */
#include "tests/support/ContainerBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// An invalid QVariant binds as NULL, and CAST(NULL AS timestamp) stays NULL. Binding the empty
// text itself would make PostgreSQL reject the cast.
QVariant timestampOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Zero stands for "no value", so 12 is bound as 12 but 0 becomes NULL; a stored zero cannot be
// written through this helper.
QVariant intOrNull(int value)
{
    return value ? QVariant(value) : QVariant();
}

} // namespace

void clearContainers(TestDatabase &db)
{
    // Tables holding details come before the ones they refer to: movements, billing lines,
    // inspections and irregularities before GDAContenedores, and GDATarifasLin before GDATarifas.
    db.clearTables({QStringLiteral("GDAMovimientos"), QStringLiteral("GDAFacturacion"),
        QStringLiteral("GDAInspecciones"), QStringLiteral("GDAIrregularidades"), QStringLiteral("GDAContenedores"),
        QStringLiteral("GDAPartidasArencelarias"), QStringLiteral("GDATarifasLin"), QStringLiteral("GDATarifas"),
        QStringLiteral("GDAUbicaciones")});
}

void writeContainer(TestDatabase &db, const FxContainer &c)
{
    // The values follow the placeholders, not the column list: ClienteNombre is the literal
    // 'Cliente' and takes none, so the state comes right after the customer. A new column needs
    // its placeholder and its value at the same position. The tariff is bound as given, so an
    // empty one is not turned into NULL as the plate or the product are.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAContenedores (Empresa, Numero, Matricula, Origen, Cliente, ClienteNombre,"
                       " Estado, Situacion, EstadoDocumentacion, DVD, PartidaArencelaria, PartidaArencelariaNombre,"
                       " Producto, ProductoNombre, Tarifa, Zona, FechaCreado, OperadorCreado, FechaModificado,"
                       " OperadorModificado) VALUES (?, ?, ?, ?, ?, 'Cliente', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " now(), 1, now(), 1)"),
        {c.company, c.number, TextOrNull(c.plate), c.origin, c.customer, c.state, c.situation, c.documentation,
            TextOrNull(c.dvd), TextOrNull(c.heading), TextOrNull(c.headingName), TextOrNull(c.product),
            TextOrNull(c.productName), c.tariff, c.zone});
}

void writeContainerMovement(TestDatabase &db, const FxContainerMovement &m)
{
    // The date travels as text and is cast by the server. An empty one is stored as NULL, which
    // containerMovementRows shows as an empty second field. ProductoNombre is always 'Producto',
    // whatever product code is given.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAMovimientos (Empresa, Numero, Linea, Fecha, Tipo, OrigenDestino, Producto,"
                       " ProductoNombre, Bultos, Unidades, Cantidad, Envase, Almacen, Zona, Ubicacion, Facturado,"
                       " TraspasoVinculado, AlmacenOrigenDestino, FechaCreado, OperadorCreado, FechaModificado,"
                       " OperadorModificado) VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, ?, 'Producto', ?, ?, ?,"
                       " ?, ?, ?, ?, ?, ?, ?, now(), 1, now(), 1)"),
        {m.company, m.number, m.line, timestampOrNull(m.date), m.kind, m.originDestination, m.product, m.packages,
            m.units, m.quantity, m.package, m.warehouse, m.zone, m.location, m.invoiced, intOrNull(m.linkedTransfer),
            TextOrNull(m.otherWarehouse)});
}

void writeContainerInspection(TestDatabase &db, const FxContainerInspection &i)
{
    // The date is bound without timestampOrNull, so it must be a valid timestamp text; an empty
    // one makes the cast fail rather than store NULL.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAInspecciones (Empresa, Numero, Fecha, Facturado, FechaCreado, OperadorCreado,"
                       " FechaModificado, OperadorModificado) VALUES (?, ?, CAST(? AS timestamp), ?, now(), 1,"
                       " now(), 1)"),
        {i.company, i.number, i.date, i.invoiced});
}

void writeContainerIrregularity(TestDatabase &db, const FxContainerIrregularity &i)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAIrregularidades (Empresa, Numero, Fecha, FechaCreado, OperadorCreado,"
                       " FechaModificado, OperadorModificado) VALUES (?, ?, CAST(? AS timestamp), now(), 1,"
                       " now(), 1)"),
        {i.company, i.number, i.date});
}

void writeContainerBilling(TestDatabase &db, const FxContainerBilling &b)
{
    // The amount is a text cast to numeric, so a value such as "12.34" is stored exactly instead
    // of passing through a double as the price does. LineaMovimiento is fixed at 0. Producto,
    // Zona, Bultos, Dias and the deposit dates are not named, so they take the defaults of their
    // columns.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAFacturacion (Empresa, Numero, Linea, LineaMovimiento, Descripcion, Fecha,"
                       " Calculo, Motivo, Precio, Importe, Albaran, FechaCreado, FechaModificado, Operador) VALUES"
                       " (?, ?, ?, 0, 'Linea', CAST(? AS timestamp), ?, ?, ?, CAST(? AS numeric), ?, now(), now(), 1)"),
        {b.company, b.number, b.line, b.date, b.calculation, b.reason, b.price, b.amount, TextOrNull(b.deliveryNote)});
}

void writeTariffHeading(TestDatabase &db, const QString &code, const QString &description, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAPartidasArencelarias (Empresa, Codigo, Descripcion, FechaCreado,"
                       " FechaModificado, Operador) VALUES (?, ?, ?, now(), now(), 1)"),
        {company, code, description});
}

void writeContainerTariff(TestDatabase &db, const QString &code, const QString &name, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDATarifas (Empresa, Codigo, Nombre, FechaCreado, FechaModificado, Operador)"
                       " VALUES (?, ?, ?, now(), now(), 1)"),
        {company, code, name});
}

void writeContainerTariffLine(TestDatabase &db, const QString &tariff, const FxTariffLine &l, int company)
{
    // The line joins its tariff through company and code, so both must equal those given to
    // writeContainerTariff. The three prices are stored side by side in one row, one column for
    // each kind of storage.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDATarifasLin (Empresa, Codigo, Linea, Descripcion, Motivo, Calculo,"
                       " PrecioNormal, PrecioRefrigerado, PrecioTempControlada) VALUES (?, ?, ?, 'Linea', ?, ?, ?,"
                       " ?, ?)"),
        {company, tariff, l.line, l.reason, l.calculation, l.normal, l.refrigerated, l.controlled});
}

void writeContainerLocation(TestDatabase &db, int zone, const QString &code, const QString &name, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO GDAUbicaciones (Empresa, Zona, Codigo, Nombre, FechaCreado, FechaModificado,"
                       " Operador) VALUES (?, ?, ?, ?, now(), now(), 1)"),
        {company, zone, code, name});
}

QString containerRow(TestDatabase &db, int number, int company)
{
    // A default FxContainer reads back as "1|1|2|MSKU1234567|7|Cliente|T1"; the sixth field is the
    // fixed name that writeContainer stores.
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Estado, Situacion, COALESCE(Matricula, ''), Cliente,"
                       " COALESCE(ClienteNombre, ''), Tarifa FROM GDAContenedores WHERE Empresa = ? AND Numero = ?"),
        {company, number});
    // An empty result can only mean that no container matched, since a row that was found carries
    // at least its number.
    return rows.isEmpty() ? QString() : rows.first();
}

QStringList containerNumbers(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero FROM GDAContenedores WHERE Empresa = ? ORDER BY Numero"), {company});
}

QStringList containerMovementRows(TestDatabase &db, int number, int company)
{
    // A NULL TraspasoVinculado reads as 0, the same value that FxContainerMovement uses for
    // "none", so what was written and what is read agree. Fecha is cut to the minute, and the
    // quantities are not rounded here.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, COALESCE(to_char(Fecha, 'YYYY-MM-DD HH24:MI'), ''), Tipo, OrigenDestino,"
                       " Bultos, Unidades, Cantidad, Almacen, COALESCE(TraspasoVinculado, 0) FROM GDAMovimientos"
                       " WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

QStringList containerBillingRows(TestDatabase &db, int number, int company)
{
    // Importe is selected without rounding, so its decimals are those of the stored value;
    // containerBillingDetail is the reader that gives a fixed four.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, Motivo, Calculo, Importe, COALESCE(Albaran, '') FROM GDAFacturacion"
                       " WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

QStringList containerTariffLineRows(TestDatabase &db, const QString &tariff, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Codigo, Linea, COALESCE(Descripcion, ''), Motivo, Calculo FROM GDATarifasLin"
                       " WHERE Empresa = ? AND Codigo = ? ORDER BY Linea"),
        {company, tariff});
}

QStringList containerLocationRows(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Zona, Codigo, COALESCE(Nombre, '') FROM GDAUbicaciones WHERE Empresa = ?"
                       " ORDER BY Zona, Codigo"),
        {company});
}

QStringList tariffHeadingRows(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Codigo, COALESCE(Descripcion, '') FROM GDAPartidasArencelarias WHERE Empresa = ?"
                       " ORDER BY Codigo"),
        {company});
}

bool containerColumnIsNull(TestDatabase &db, const QString &table, const QString &column, const QString &where)
{
    // Table names, column names and conditions cannot be bound as parameters, so they are put into
    // the SQL text, and any value in `where` has to be written out there because the bind list is
    // empty. The three-argument arg() replaces all markers in one pass, so a "%1" inside an
    // argument is not expanded again.
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN 1 ELSE 0 END FROM %2 WHERE %3").arg(column, table, where), {});
    // The result is false both when the column has a value and when no row matches, so a test
    // expecting false should know that the row exists. If several rows match, only the first one
    // returned counts.
    return !rows.isEmpty() && rows.first() == QStringLiteral("1");
}

} // namespace talvo::test
