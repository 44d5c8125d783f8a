/*
 * Inserts one active manual lot cost through a prepared statement, without replacing a row already
 * there.
 */
#include "tests/support/DeliveryNoteListingBuilders.h"

#include <QSqlQuery>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeManualLotCost(TestDatabase &db, const FxManualLotCost &c)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ProductosLotesCostesManuales (Empresa, Producto, Lote, FechaCaducidad, Coste,"
                             " Activo) VALUES (?, ?, ?, ?, ?::double precision, 1)"));
    q.addBindValue(c.company);
    q.addBindValue(c.producto);
    q.addBindValue(c.lote);
    // Binds a date with time: the first moment of the expiry day, in local time.
    q.addBindValue(c.caducidad.startOfDay());
    q.addBindValue(c.coste);
    testsupport::RunQuery(q);
}

} // namespace talvo::test
