#include "tests/support/ProductionBuilders.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace talvo::test {

// ---- kits, orders and their lines

namespace {

QVariant productionText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void runProductionInsert(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

} // namespace

void writeProductionProduct(TestDatabase &db, const FxProductionProduct &product)
{
    runProductionInsert(db,
        QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                       " AccesoRestringido, DimVariantes) VALUES (?, ?, ?, ?, 'UD', ?, ?)"),
        {product.company, product.code, QString(QStringLiteral("Nombre ") + product.code),
            QString(QStringLiteral("TIPO ") + product.code), product.restricted ? 1 : 0, product.variantDimensions});
}

void writeKitLine(TestDatabase &db, const FxKitLine &line)
{
    runProductionInsert(db,
        QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                       " AccesoRestringido, Imprimir, UnidadMedida, MinutosParaProceso, NoIncluirEnCoste)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
        {line.company, line.kit, line.line, line.element, line.quantity, line.explode, line.restricted ? 1 : 0,
            line.print, productionText(line.unit)});
}

void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order)
{
    runProductionInsert(db,
        QStringLiteral(
            "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha, FechaFinalizacionPrevista,"
            " CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades, Cantidad, Estado,"
            " TipoTareaMarcaje, Lote, Bloqueada, AccesoRestringido)"
            " VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), ?, 'P', ?, 0, 0)"),
        {order.company, order.numero, order.kind, order.date.startOfDay(), order.date.startOfDay(),
            productionText(order.kit),
            productionText(order.kit.isEmpty() ? QString() : QString(QStringLiteral("Conjunto ") + order.kit)),
            order.warehouse, order.quantity, order.quantity, order.state, productionText(order.lot)});
}

void writeOrderComponent(TestDatabase &db, const QString &numero, const FxOrderComponent &component, int company)
{
    runProductionInsert(db,
        QStringLiteral("INSERT INTO OrdenesProduccionCabComponentes (Empresa, Numero, LineaComponente, Producto,"
                       " Descripcion, UnidadMedida, Cantidad, AccesoRestringido, Imprimir, Explosionar,"
                       " MinutosParaProceso, NoIncluirEnCoste) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {company, numero, component.line, component.product, productionText(component.description),
            productionText(component.unit), component.quantity, component.restricted ? 1 : 0, component.print,
            component.explode, component.minutes});
}

void writeMachinePlanLine(TestDatabase &db, int plan, const QString &numero, int company)
{
    runProductionInsert(db,
        QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasCab (Empresa, Numero) VALUES (?, ?)"
                       " ON CONFLICT DO NOTHING"),
        {company, plan});
    runProductionInsert(db,
        QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasLin (Empresa, Numero, Linea, TipoLinea, Codigo)"
                       " VALUES (?, ?, (SELECT COALESCE(MAX(Linea), 0) + 1 FROM ProduccionPlanificacionMaquinasLin"
                       " WHERE Empresa = ? AND Numero = ?), 1, ?)"),
        {company, plan, company, plan, numero});
}

} // namespace talvo::test
