/*
 * Fills the loyalty-card tables with fixture rows and reads them back as "|"-joined text. The
 * write functions are plain INSERTs with no delete before them, so clearLoyalty is what makes room
 * for writing the same keys again. A card has to be written before its movements, because a
 * movement takes its customer from the card's row. SQL errors in run and select fail the test
 * without stopping it.
 */
#include "tests/support/LoyaltyBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void run(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

// Gives one string per row, its cells joined with "|". A failed query gives an empty list, the
// same as no rows, but also fails the test.
QStringList select(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QStringList out;
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
        return out;
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

void writeCardType(TestDatabase &db, const FxCardType &type)
{
    run(db,
        QStringLiteral("INSERT INTO TarjetasTipos (Empresa, Codigo, Descripcion, Tipo, ATR, CodCliente, CodAplicacion,"
                       " NumeroSerie) VALUES (?, ?, ?, 0, ?, ?, ?, ?)"),
        {type.company, type.code, type.description, type.atr, type.codCliente, type.codAplicacion,
            type.serialRequired ? 1 : 0});
}

// The quantity travels as text and is cast in the database, so "12.50" arrives without passing
// through a floating-point number.
void writeCardOperation(TestDatabase &db, const FxCardOperation &operation)
{
    run(db,
        QStringLiteral("INSERT INTO TarjetasOperaciones (Empresa, TipoTarjeta, Codigo, Descripcion, Estatus, Unidad,"
                       " Cantidad) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS numeric))"),
        {operation.company, operation.type, operation.code, operation.description, operation.status, operation.unit,
            operation.quantity});
}

void writeCard(TestDatabase &db, const FxCard &card)
{
    run(db,
        QStringLiteral("INSERT INTO Tarjetas (Empresa, TipoTarjeta, Numero, Estatus, Bloqueada, NumeroSerie,"
                       " CodigoCliente) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {card.company, card.type, card.number, card.status, card.blocked ? 1 : 0,
            card.serial == 0 ? QVariant() : QVariant(card.serial), card.customer});
}

// The SELECT from Tarjetas supplies CodigoCliente. If the card does not exist it yields no row, so
// nothing is inserted and no error is raised. The card's key is therefore bound twice: first as
// the new row's values, then for the WHERE.
void writeCardMovement(TestDatabase &db, const FxCardMovement &movement)
{
    run(db,
        QStringLiteral("INSERT INTO TarjetasMovimientos (Empresa, TipoTarjeta, Numero, Fecha, CodigoCliente,"
                       " CodOperacion, TipoMovimiento, Unidad, Cantidad, Origen, Documento)"
                       " SELECT ?, ?, ?, CAST(? AS timestamp), CodigoCliente, ?, ?, ?, CAST(? AS numeric), 1, 'T1'"
                       " FROM Tarjetas WHERE Empresa = ? AND TipoTarjeta = ? AND Numero = ?"),
        {movement.company, movement.type, movement.number, movement.at, movement.operation, movement.kind,
            movement.unit, movement.quantity, movement.company, movement.type, movement.number});
}

// Rows go before the rows they name: movements, then cards and operations, then types. The whole
// _Audit table is emptied as well, so comments read later were logged after this call.
void clearLoyalty(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM TarjetasMovimientos; DELETE FROM Tarjetas; DELETE FROM TarjetasOperaciones;"
                           " DELETE FROM TarjetasTipos; DELETE FROM _Audit"));
}

// Filters by type alone, so cards of every company with that type are listed.
QStringList cardRows(TestDatabase &db, const QString &type)
{
    return select(db,
        QStringLiteral("SELECT Numero, CodigoCliente, Estatus, coalesce(Comentario, '') FROM Tarjetas"
                       " WHERE TipoTarjeta = ? ORDER BY Numero"),
        {type});
}

QString cardTypePins(TestDatabase &db, const QString &type)
{
    // A type with neither PIN gives "|", whereas value(0) of an empty list gives an empty string
    // when the type does not exist.
    return select(db,
        QStringLiteral("SELECT coalesce(PIN_Nueva, ''), coalesce(PIN, '') FROM TarjetasTipos WHERE Codigo = ?"), {type})
        .value(0);
}

QStringList loyaltyAuditComments(TestDatabase &db)
{
    // A NULL comment comes back as an empty string, so the list has one item per audit row of
    // these tables.
    return select(db,
        QStringLiteral("SELECT coalesce(Comment, '') FROM _Audit WHERE TableName IN ('TarjetasTipos', 'Tarjetas',"
                       " 'TarjetasOperaciones', 'TarjetasMovimientos')"),
        {});
}

int cardMovementCount(TestDatabase &db, const QString &type, const QString &number)
{
    return select(db, QStringLiteral("SELECT count(*) FROM TarjetasMovimientos WHERE TipoTarjeta = ? AND Numero = ?"),
        {type, number})
        .value(0)
        .toInt();
}

} // namespace talvo::test
