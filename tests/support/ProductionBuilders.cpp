/*
 * Writes manufacturing test data row by row from plain structs whose defaults describe an ordinary
 * case, so a test states just the fields it cares about. Nearly every builder passes its SQL and a
 * list of values through one helper that binds them; quantities and dates given as text are cast
 * in the SQL, and optional texts become NULL when empty. The builders share no state but the
 * database and do not clear it first, apart from the one that deletes the orders. An order's
 * header comes before the rows that hang from it, and the builders that update an order or one of
 * its lines change nothing unless that row was written before with the same company and numbers.
 */
#include "tests/support/ProductionBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Values fill the ? marks by position, so a new column means changing the column list, the marks
// and the value list together. A value the SQL uses twice has to stand twice in the list.
void productionRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

// A text, or null when empty.
QVariant productionText(const QString &text)
{
    // The variant is null but typed as a string, which the SQL driver binds as NULL. This matters
    // most for dates, because an empty string cannot be cast to a timestamp.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

void writeProductionKit(TestDatabase &db, const FxProductionKit &kit)
{
    // The same statement serves the kit and its components. A product already there is skipped and
    // keeps its name and other fields, so kits can share components and a fuller product can be
    // written beforehand.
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

// The one date serves as both the order's date and its planned finish, and the one quantity as
// both Unidades and Cantidad. Date and quantity are bound without the empty-to-NULL step, so they
// must hold a valid text. FechaCreado is the current time and differs from run to run. The kit is
// just named here; its definition comes from the kit builders.
void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order)
{
    const QVariant kit = productionText(order.kit);
    // Without a kit both the code and the description are NULL, instead of a description reading
    // "Conjunto " with nothing after it. The explicit QString turns the concatenation into a real
    // string, since with QStringBuilder it may be an expression object that QVariant does not
    // take.
    const QVariant description = order.kit.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                     : QVariant(QString(QStringLiteral("Conjunto ") + order.kit));
    productionRowsWith(db,
        QStringLiteral(
            "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
            " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades,"
            " Cantidad, Estado, TipoTareaMarcaje, Lote, FechaCreado) VALUES (?, ?, ?, 1, CAST(? AS timestamp),"
            " CAST(? AS timestamp), ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, 'P', ?, now())"),
        {order.company, order.number, order.kind, order.date, order.date, kit, description, order.warehouse,
            order.quantity, order.quantity, order.state, productionText(order.lot)});
}

void clearProductionOrders(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM OrdenesProduccionCab"));
}

// Unlike the product insert of writeProductionKit, this one does not skip a product that exists.
// When a test needs both, this call goes first; the kit builder then leaves its name, type and
// flags alone.
void writeProductionProduct(TestDatabase &db, const FxProductionProduct &product)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                       " AccesoRestringido, DimVariantes) VALUES (?, ?, ?, ?, 'UD', ?, ?)"),
        {product.company, product.code, QString(QStringLiteral("Nombre ") + product.code),
            QString(QStringLiteral("TIPO ") + product.code), product.restricted ? 1 : 0, product.variantDimensions});
}

// Writes the line alone, with the number the caller gives; the kit and the element are not created
// as products. Process minutes and the exclusion from cost are fixed at 0 here.
void writeKitLine(TestDatabase &db, const FxKitLine &line)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                       " AccesoRestringido, Imprimir, UnidadMedida, MinutosParaProceso, NoIncluirEnCoste)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
        {line.company, line.kit, line.line, line.element, line.quantity, line.explode, line.restricted ? 1 : 0,
            line.print, productionText(line.unit)});
}

// Nothing is copied from ProductosConjuntos, so a test can give an order components that differ
// from its kit's. Process minutes can be set here, which writeKitLine does not offer.
void writeOrderComponent(TestDatabase &db, const QString &numero, const FxOrderComponent &component, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OrdenesProduccionCabComponentes (Empresa, Numero, LineaComponente, Producto,"
                       " Descripcion, UnidadMedida, Cantidad, AccesoRestringido, Imprimir, Explosionar,"
                       " MinutosParaProceso, NoIncluirEnCoste) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {company, numero, component.line, component.product, productionText(component.description),
            productionText(component.unit), component.quantity, component.restricted ? 1 : 0, component.print,
            component.explode, component.minutes});
}

void writeMachinePlanLine(TestDatabase &db, int plan, const QString &numero, int company)
{
    // Skipping an existing header lets several orders be added to one plan by repeated calls.
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasCab (Empresa, Numero) VALUES (?, ?)"
                       " ON CONFLICT DO NOTHING"),
        {company, plan});
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasLin (Empresa, Numero, Linea, TipoLinea, Codigo)"
                       " VALUES (?, ?, (SELECT COALESCE(MAX(Linea), 0) + 1 FROM ProduccionPlanificacionMaquinasLin"
                       " WHERE Empresa = ? AND Numero = ?), 1, ?)"),
        {company, plan, company, plan, numero});
}

// The amount is stored as given and not worked out from quantity and price. The description
// follows the naming of writeProductionProduct, so product A reads "Nombre A", and is NULL when no
// product is given.
void writeConsumptionLine(TestDatabase &db, const QString &numero, const FxConsumptionLine &line, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Descripcion,"
                       " TipoProducto, Almacen, CantNecesaria, CantConsumida, CantPorEnvase, Precio, Importe,"
                       " NumeroTraspaso, AccesoRestringido, Imprimir, Explosionar, DimVariantes, Nivel, NumeroSerie)"
                       " VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " 1, 0, CAST(? AS NUMERIC), ?, ?, 1, 0, ?, 1, ?)"),
        {company, numero, line.line, productionText(line.date), productionText(line.product),
            productionText(line.product.isEmpty() ? QString() : QStringLiteral("Nombre ") + line.product),
            productionText(line.type), productionText(line.warehouse), line.needed, line.consumed, line.amount,
            productionText(line.transfer), line.restricted ? 1 : 0, line.variantDimensions,
            productionText(line.batch)});
}

// Needed and produced are each bound twice because one unit of measure holds one unit: a needed
// "10" gives CantidadNecesaria 10 and UnidadesNecesarias 10. Rejected quantities, price and amount
// are 0.
void writeOutputLine(TestDatabase &db, const QString &numero, const FxOutputLine &line, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Almacen, Producto,"
                       " Descripcion, UnidadMedida, CantPorUnidadMedida, CantidadNecesaria, UnidadesNecesarias,"
                       " Cantidad, Unidades, CantidadRechazo, UnidadesRechazo, CantPorEnvase, Precio, Importe,"
                       " PdteVerificar) VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, ?, 'UD', 1, CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), 0, 0, 1, 0, 0, ?)"),
        {company, numero, line.line, productionText(line.date), productionText(line.warehouse),
            productionText(line.product),
            productionText(line.product.isEmpty() ? QString() : QStringLiteral("Nombre ") + line.product), line.needed,
            line.needed, line.produced, line.produced, line.pending ? 1 : 0});
}

// Each call sets all the marks anew. A CASE without ELSE yields NULL, so calling once with
// preparation and again with just process removes the preparation mark. The dates are copied from
// the order's own Fecha, and the reason is stored whether or not the order is blocked.
void writeOrderShopMarks(TestDatabase &db, const QString &numero, const FxOrderShopMarks &marks)
{
    productionRowsWith(db,
        QStringLiteral(
            "UPDATE OrdenesProduccionCab SET"
            " ValidadoFecha = CASE WHEN CAST(? AS integer) = 1 THEN Fecha END, ValidadoPor = CASE WHEN CAST(? AS "
            "integer) = 1 THEN 1 END,"
            " ValidadoProcesoFecha = CASE WHEN CAST(? AS integer) = 1 THEN Fecha END,"
            " ValidadoProcesoPor = CASE WHEN CAST(? AS integer) = 1 THEN 1 END, Bloqueada = ?, MotivoBloqueada = ?,"
            " AccesoRestringido = ? WHERE Empresa = ? AND Numero = ?"),
        {marks.preparation ? 1 : 0, marks.preparation ? 1 : 0, marks.process ? 1 : 0, marks.process ? 1 : 0,
            marks.blocked ? 1 : 0, productionText(marks.reason), marks.restricted ? 1 : 0, marks.company, numero});
}

// Completes a line from writeConsumptionLine, whose default number 10000 it shares. All four
// columns are overwritten, so an empty time clears one set earlier.
void writeProcessingLine(TestDatabase &db, const QString &numero, const FxProcessingLine &line)
{
    productionRowsWith(db,
        QStringLiteral("UPDATE OrdenesProduccionCon SET MinutosParaProceso = ?, CantProceso = CAST(? AS NUMERIC),"
                       " FechaInicioProceso = CAST(? AS timestamp), FechaRealProceso = CAST(? AS timestamp)"
                       " WHERE Empresa = ? AND Numero = ? AND Linea = ?"),
        {line.minutes, line.quantity, productionText(line.due), productionText(line.processed), line.company, numero,
            line.line});
}

// Hours are not derived from the times: a punch from 08:00 to 10:00 with hours left at its default
// stores 0. The start must be a valid time, while an empty end leaves the punch open.
void writeTimePunch(TestDatabase &db, const FxTimePunch &punch)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OTMarcajes (Empresa, Operario, NombreOperario, FechaInicio, FechaFin, TipoTarea,"
                       " Horas, OP) VALUES (?, ?, ?, CAST(? AS timestamp), CAST(? AS timestamp), ?, ?, ?)"),
        {punch.company, punch.operario, punch.name, punch.start, productionText(punch.end), punch.task, punch.hours,
            productionText(punch.order)});
}

// A warehouse that exists is kept as it is, even if inactive, so centres can share one. The
// centre's own insert has no such skip.
void writeWorkCentre(TestDatabase &db, const QString &code, const QString &warehouse, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES (?, ?, ?, 1)"
                       " ON CONFLICT DO NOTHING"),
        {company, warehouse, warehouse});
    productionRowsWith(db,
        QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (?, ?, ?, ?, 1)"),
        {company, code, code, warehouse});
}

// MargenTiempo is stored as a fraction of a day, hence the division by 24: the default 0.25 hours
// becomes about 0.0104, which is 15 minutes. The centre is only named, so writeWorkCentre has to
// supply it where a test reads it.
void writeMachine(TestDatabase &db, const FxMachine &machine)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProduccionMaquinas (Empresa, Codigo, Descripcion, Centro, Estatus, UnidadesHora,"
                       " MargenTiempo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {machine.company, machine.code, machine.name, productionText(machine.centre), machine.status, machine.perHour,
            machine.setUpHours / 24});
}

// The time is converted to days as for machines: 0.5 hours is stored as about 0.0208.
void writePlanOperation(TestDatabase &db, const FxPlanOperation &operation)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProduccionOperaciones (Empresa, Codigo, Descripcion, TiempoPreparacion,"
                       " ResetTiempoAcumulado) VALUES (?, ?, ?, ?, 0)"),
        {operation.company, operation.code, operation.name, operation.hours / 24});
}

void writeIncidenceType(TestDatabase &db, const QString &code, const QString &name, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO ProduccionIncidencias (Empresa, Codigo, Descripcion, Estatus) VALUES (?, ?, ?, 0)"),
        {company, code, name});
}

void writePallet(TestDatabase &db, const QString &numero, const FxPallet &pallet, int company)
{
    productionRowsWith(db,
        QStringLiteral("INSERT INTO OrdenesProduccionPalets (Empresa, Numero, Linea, NumeroOrden, SSCC, Estado, EAN14,"
                       " CantPorPalet, UnidadesPorUnidadMedida, FechaInicioFabricacion, FechaFinFabricacion)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS timestamp),"
                       " CAST(? AS timestamp))"),
        {company, numero, pallet.line, pallet.order, productionText(pallet.sscc), pallet.state,
            productionText(pallet.ean14), pallet.boxes, pallet.unitsPerBox, productionText(pallet.start),
            productionText(pallet.end)});
}

// The batch goes into NumeroSerie. Both columns are written on each call, so passing an empty
// expiry along with a new batch clears the date.
void setOutputLineBatch(
    TestDatabase &db, const QString &numero, int line, const QString &batch, const QString &expiry, int company)
{
    productionRowsWith(db,
        QStringLiteral("UPDATE OrdenesProduccionEnt SET NumeroSerie = ?, FechaCaducidad = CAST(? AS timestamp)"
                       " WHERE Empresa = ? AND Numero = ? AND Linea = ?"),
        {productionText(batch), productionText(expiry), company, numero, line});
}

} // namespace talvo::test
