#include "tests/support/ProductionBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void productionRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

void writeProductionKit(TestDatabase &db, const FxProductionKit &kit)
{
    const QString product
        = QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (?, ?, ?) ON CONFLICT DO NOTHING");
    productionRowsWith(db, product, {kit.company, kit.code, kit.name});
    int line = 0;
    for (const FxKitComponent &component : kit.components) {
        productionRowsWith(db, product, {kit.company, component.element, component.element});
        line += 10000;
        productionRowsWith(db,
            QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad)"
                           " VALUES (?, ?, ?, ?, CAST(? AS NUMERIC))"),
            {kit.company, kit.code, line, component.element, component.quantity});
    }
}

void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
                       " FechaFinalizacionPrevista, CodConjunto, AlmacenProduccion, Cantidad, Estado, TipoTareaMarcaje,"
                       " FechaCreado) VALUES (?, ?, 0, 1, CAST(? AS timestamp), CAST(? AS timestamp), ?, ?,"
                       " CAST(? AS NUMERIC), ?, 'P', now())"),
        {order.company, order.number, order.date, order.date, order.kit, order.warehouse, order.quantity, order.state});
}

void clearProductionOrders(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM OrdenesProduccionCab"));
}

} // namespace talvo::test
