/*
 * Lists the components that production orders in Estado 1 need and works out, product by product,
 * the stock that will be left and the shortage against the minimum stock. The constructor sets up
 * options, columns and commands; Execute checks the dates, writes simulated orders when asked,
 * runs the base report and removes them again. DoSetupQuery joins one summed subquery per figure
 * to Productos, and its text depends on whether simulated orders exist at that moment.
 * FilterRecord then turns each record into m_figures, which the calculated columns read, so it has
 * to run before them on every line. The commands work later on CurrentProduct and the values in
 * the preview, not on m_figures.
 */
#include "manufacturing/kvPR583.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/fwBDScript.h"

namespace talvo::manufacturing {

namespace {

const QString kPR583Productos = QStringLiteral("Productos");
const QString kPR583NumeroOP = QStringLiteral("NumeroOP");
const QString kPR583Fecha = QStringLiteral("FechaCalculo");
const QString kPR583Incluir = QStringLiteral("IncluirPlanificados");
const QString kPR583Almacen = QStringLiteral("Almacen");
const QString kPR583SoloFaltas = QStringLiteral("SoloFaltas");
const QString kPR583FechaEntrega = QStringLiteral("FechaEntregaPC");

// The figures the per-line hook reads, as "v" + name, and their columns.
const struct {
    // FilterRecord looks the column up by this name with the "v" in front. The two CANT_PDTE sums
    // carry different names here because #OP and #Acabado both return a column called that.
    const char *name;
    // The names with # are the join aliases set in DoSetupQuery, not temporary tables; an alias or
    // column renamed there has to be renamed here and in the AddFigures list too.
    const char *expression;
} kPR583Values[] = {
    {"UltimoCoste", "Productos.UltimoCoste"},
    {"CosteNeto", "Productos.CosteNeto"},
    {"STOCK_ACTUAL", "#Stock.STOCK_ACTUAL"},
    {"StockMinimo", "#StockMinimo.StockMinimo"},
    {"CANT_NECESARIA", "#OP.CANT_NECESARIA"},
    {"CANT_CONSUMIDA", "#OP.CANT_CONSUMIDA"},
    {"OP_CANT_PDTE", "#OP.CANT_PDTE"},
    {"PdteRecibir", "#PedidosCompras.PdteRecibir"},
    {"PdteServir", "#PedidosVentas.PdteServir"},
    {"CANT_PRODUCIDA", "#Acabado.CANT_PRODUCIDA"},
    {"CANT_A_PRODUCIR", "#Acabado.CANT_A_PRODUCIR"},
    {"ACABADO_CANT_PDTE", "#Acabado.CANT_PDTE"},
    {"CantPlanificada", "#Planificaciones.CantPlanificada"},
};

} // namespace

// The connection is opened in the initializer list because the data components and the simulation
// built in the body all take m_connection.
TqrNecesidadesProduccionComponentes::TqrNecesidadesProduccionComponentes(
    TfwConnection *connection, const TfwContext &context, const TSimulationUser &user, QObject *owner)
    : TqrPlanningReport(owner)
    , m_connection(OpenReportConnection(connection))
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR583Productos, m_connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), m_connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), m_connection, context);
    for (TfwDataComponent *c : std::initializer_list<TfwDataComponent *> {Productos, Proveedores, ProductosCategorias})
        GetSources().Add(c);
    GetKeyCols().Add(kPR583Productos, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kPR583Productos, QStringLiteral("Codigo"));
    // FilterRecord does more than drop lines: it fills m_figures. The calculated columns depend on
    // this hook even when "Solo Faltas" is off and nothing is rejected.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Necesidades de Componentes para Producción ");
    Simulacion = new TPlanificacionesSimularOP(this, m_connection, context, user);

    // Stays hidden until SetOrderMode(true). The number narrows the query only in that mode,
    // because numeroOP() returns an empty text otherwise.
    TfwInputField *numero = Options()->Add(QStringLiteral("Nº OP"), kPR583NumeroOP, TfwInputField::vtText);
    numero->SetValue(QString());
    numero->SetRestoreValue(false);
    numero->SetVisible(false);
    TfwInputField *fecha = Options()->Add(QStringLiteral("Hasta Fecha"), kPR583Fecha, TfwInputField::vtDate);
    Options()->Add(QStringLiteral("Incluir OP Planificadas"), kPR583Incluir, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(QStringLiteral("Almacen"), kPR583Almacen, TfwInputField::vtTextButton)->SetValue(QString());
    Options()->Add(QStringLiteral("Solo Faltas"), kPR583SoloFaltas, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(QStringLiteral("Hasta Fecha Entrega"), kPR583FechaEntrega, TfwInputField::vtDate,
        QStringLiteral("Compras"), QStringLiteral("Pedidos Compras"));
    // A new calculation date overwrites the delivery date, which keeps the pair valid for the
    // check in Execute. The user can still move the delivery date earlier afterwards; moving it
    // later than the calculation date stops the run.
    fecha->OnChange = [this](TfwInputField &field) {
        if (TfwInputField *delivery = Options()->FindField(kPR583FechaEntrega))
            delivery->SetValue(field.GetValue());
    };

    AddFigures({
        {"STOCK_ACTUAL", "#Stock.STOCK_ACTUAL", "Stock Actual"},
        {"StockMinimo", "#StockMinimo.StockMinimo", "Stock Mínimo"},
        {"PdteRecibir", "#PedidosCompras.PdteRecibir", "Pdte. Recibir"},
        {"PdteServir", "#PedidosVentas.PdteServir", "Pdte. Servir"},
        {"CantPlanificada", "#Planificaciones.CantPlanificada", "Planificado"},
        {"CANT_NECESARIA", "#OP.CANT_NECESARIA", "Cant. Necesaria"},
        {"CANT_CONSUMIDA", "#OP.CANT_CONSUMIDA", "Cant. Consumida"},
        {"CANT_PRODUCIDA", "#Acabado.CANT_PRODUCIDA", "Cant. Producida"},
        {"CANT_A_PRODUCIR", "#Acabado.CANT_A_PRODUCIR", "Cant. a Producir"},
    });
    // Selected apart from the figures of the design, so that FilterRecord finds its inputs
    // whichever columns the user chooses to show. BCD matches the AsCurrency reading there.
    for (const auto &v : kPR583Values)
        SelectColumns()->AddExpression(
            QStringLiteral("v") + QLatin1String(v.name), QLatin1String(v.expression), QString(), FilterFieldType::BCD);
    SelectColumns()->AddExpression(QStringLiteral("vCodigo"), QStringLiteral("Productos.Codigo"));

    addComputed(QStringLiteral("_PdteSalirProduccion"), QStringLiteral("Prev. Salir Producción"), false,
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(m_figures.PdteSalir); });
    addComputed(QStringLiteral("_PdteEntrarProduccion"), QStringLiteral("Prev. Entrar Producción"), false,
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(m_figures.PdteEntrar); });
    addComputed(
        QStringLiteral("_StockVirtual"), QStringLiteral("Stock Virtual"), false,
        [this](reports::TLineReportCol &c) { c.SetValueAsCurrency(m_figures.StockVirtual); }, 1);
    // A line without shortage gets no value at all instead of a zero. LineQuantity allows for this
    // and answers zero when it cannot read the column.
    addComputed(
        QStringLiteral("_Faltas"), QStringLiteral("Faltas"), false,
        [this](reports::TLineReportCol &c) {
            if (m_figures.Shortage)
                c.SetValueAsCurrency(m_figures.Faltas);
        },
        2);
    // Values only the missing units: 8 short at a last cost of 2.5 gives 20. Like "_Faltas", it
    // stays unset without a shortage.
    addComputed(QStringLiteral("_CosteFaltasUC"), QStringLiteral("Coste Faltas a Últ. Coste"), true,
        [this](reports::TLineReportCol &c) {
            if (m_figures.Shortage)
                c.SetValueAsFloat(m_figures.UltimoCoste * m_figures.Faltas.toDouble());
        });
    addComputed(QStringLiteral("_CosteFaltasCN"), QStringLiteral("Coste Faltas a Coste Neto"), true,
        [this](reports::TLineReportCol &c) {
            if (m_figures.Shortage)
                c.SetValueAsFloat(m_figures.CosteNeto * m_figures.Faltas.toDouble());
        });
    // Values the whole need, not what is still to be consumed, and is set with or without a
    // shortage: 10 needed and 4 already consumed at a cost of 2 gives 20, not 12.
    addComputed(QStringLiteral("_CosteNecesidadUC"), QStringLiteral("Coste Necesidades a Últ. Coste"), true,
        [this](
            reports::TLineReportCol &c) { c.SetValueAsFloat(m_figures.UltimoCoste * m_figures.Necesaria.toDouble()); });
    addComputed(QStringLiteral("_CosteNecesidadCN"), QStringLiteral("Coste Necesidades a Coste Neto"), true,
        [this](
            reports::TLineReportCol &c) { c.SetValueAsFloat(m_figures.CosteNeto * m_figures.Necesaria.toDouble()); });

    DesignColumns()->Add(QStringLiteral("Codigo"), kPR583Productos);
    DesignColumns()->Add(QStringLiteral("Nombre"), kPR583Productos);
    for (const char *name : {"STOCK_ACTUAL", "StockMinimo", "CANT_NECESARIA", "CANT_CONSUMIDA", "PdteRecibir",
             "PdteServir", "CantPlanificada", "_PdteSalirProduccion", "_PdteEntrarProduccion", "_StockVirtual",
             "_Faltas", "_CosteFaltasUC", "_CosteNecesidadUC"})
        AddShownFigure(QLatin1String(name));
    Filters()->Add(kPR583Productos, QStringLiteral("Codigo"));
    Filters()->Add(kPR583Productos, QStringLiteral("Categoria"));
    // The captions registered here are the names DrillDownColumn uses to run a command.
    buildCommands();
}

// Adds a right-aligned column whose value comes from a callback. `money` selects the float type
// with two fixed decimals; otherwise the column is a quantity of type currency. `red` is passed on
// as the column's RedStyle.
void TqrNecesidadesProduccionComponentes::addComputed(const QString &name, const QString &caption, bool money,
    std::function<void(reports::TLineReportCol &)> value, quint8 red)
{
    reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
    c->Title()->SetCaption(caption);
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    c->ContentsType = money ? reports::TLineContentsType::ctFloat : reports::TLineContentsType::ctCurrency;
    c->Format = money ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.##;; ");
    c->RedStyle = red;
    // The callback runs for detail lines only. m_figures holds a single line, so calling it at a
    // summary level would print the figures of whichever line was computed last as if they were a
    // total.
    c->OnCalcValue = [value = std::move(value)](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            value(column);
    };
}

// Swaps the order number for the date and planned-orders options. Hiding does not clear an option:
// Execute and numeroOP() test m_orderMode themselves so that a hidden planned-orders flag or
// number has no effect. The lookups are not checked for null, so these three options must exist,
// as they do once the constructor has run.
void TqrNecesidadesProduccionComponentes::SetOrderMode(bool on)
{
    m_orderMode = on;
    Options()->FindField(kPR583NumeroOP)->SetVisible(on);
    Options()->FindField(kPR583Fecha)->SetVisible(!on);
    Options()->FindField(kPR583Incluir)->SetVisible(!on);
}

void TqrNecesidadesProduccionComponentes::SetNumeroOP(const QString &numero)
{
    SetOptionText(kPR583NumeroOP, numero);
}

// A name that matches no option is ignored without an error, so a misspelt name from a caller goes
// unnoticed.
void TqrNecesidadesProduccionComponentes::SetOptionText(const QString &name, const QString &text)
{
    TfwInputField *f = Options()->FindField(name);
    if (!f)
        return;
    f->SetValue(text);
    f->SetRestoreValue(false);
}

// Empty means "no order filter" to DoSetupQuery. Trimming makes a number of blanks count as empty
// too.
QString TqrNecesidadesProduccionComponentes::numeroOP() const
{
    return m_orderMode ? OptionText(kPR583NumeroOP).trimmed() : QString();
}

// Everything that can refuse the run comes before the first simulated order is written, so an
// early exception leaves nothing to remove.
void TqrNecesidadesProduccionComponentes::Execute()
{
    ExpandWarehouse(kPR583Almacen);
    Simulacion->CheckSimulated();
    const QDate calculo = OptionDate(kPR583Fecha);
    const QDate entrega = OptionDate(kPR583FechaEntrega);
    // Compared only when both dates are set, and equal dates pass. With a calculation date of 31
    // March, a delivery date of 31 March runs and 1 April stops.
    if (calculo.isValid() && entrega.isValid() && entrega > calculo)
        throw EStop(QStringLiteral("La Fecha de Entrega no puede ser superior a la Fecha del Calculo de Necesidades"));
    // An order number and simulated orders exclude each other: in order mode the planned-orders
    // option is ignored even if it was left on.
    const bool include = !m_orderMode && OptionOn(kPR583Incluir);
    if (!include) {
        TqrPlanningReport::Execute();
        return;
    }
    // The simulated orders go on every way out of the run: left behind they
    // would count in every stock screen.
    const auto removeSimulated = [this] {
        // The status text is cleared by a destructor, so it does not stay on screen when the
        // deletion throws.
        reports::ShowQueryReportStatus(QStringLiteral("Borando OP Simuladas"));
        struct StatusOff {
            ~StatusOff() { reports::ShowQueryReportStatus(QString()); }
        } off;
        Simulacion->DeleteSimulated();
    };
    // Creation is inside the try as well as the report: if it fails halfway, the orders already
    // written are still removed.
    try {
        {
            // Built before Begin(), so End() also runs if Begin(), SetPhase() or the creation
            // throws. The inner block closes this progress before the base report starts. Progress
            // may be null, and then nothing is reported.
            struct ProgressEnd {
                TfwScriptProgress *progress;
                ~ProgressEnd()
                {
                    if (progress)
                        progress->End();
                }
            } end {Progress};
            if (Progress) {
                Progress->Begin();
                Progress->SetPhase(QStringLiteral("Generando OP Simuladas de Planificaciones"));
            }
            Simulacion->Progress = Progress;
            // The simulation gets the date and warehouse of this run; without a date option set,
            // it receives an invalid QDate.
            Simulacion->Fecha = calculo;
            Simulacion->AlmacenFilter = CurrentWarehouse;
            Simulacion->CreateSimulated();
        }
        TqrPlanningReport::Execute();
    } catch (...) {
        // The first failure is the one the user reads.
        try {
            // An exception from the clean-up is swallowed here, and the `throw` below rethrows the
            // original one because the inner handler has already ended.
            removeSimulated();
        } catch (...) {
        }
        throw;
    }
    // After a successful report nothing hides a failed clean-up: its exception reaches the caller.
    removeSimulated();
}

// Each figure is summed per product inside its own subquery and only then joined. Joining the
// detail tables directly would multiply their rows against each other and inflate the sums. A
// product absent from a subquery yields NULL, which FilterRecord reads as zero.
void TqrNecesidadesProduccionComponentes::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    const QString n = QString::number(Company());
    const auto derived = [maker](const QString &alias, const QString &rightField, const QString &sql) {
        TfwQueryJoin *join = maker->Joins().Add(kPR583Productos, QStringLiteral("Codigo"), alias, rightField, jtLeft);
        join->SubQuery = sql;
    };
    // Narrows the component need only. Stock, purchases, sales, finished and planned quantities
    // still cover all orders, so a single order is judged against the whole situation of the
    // product.
    QString orderCondition;
    if (const QString numero = numeroOP(); !numero.isEmpty())
        orderCondition = QStringLiteral(" AND (")
            + ParseCondition(numero, QStringLiteral("OPCC.Numero"), FilterFieldType::String) + QStringLiteral(")");
    // Pending consumption is summed per order first: an order that took more
    // than it needed does not offset another order's need.
    derived(QStringLiteral("#OP"), QStringLiteral("Producto"),
        QStringLiteral("SELECT OPC.Producto, CANT_CONSUMIDA = SUM(OPC.CantConsumida),"
                       " CANT_NECESARIA = SUM(OPC.CantNecesaria),"
                       " CANT_PDTE = SUM(CASE WHEN OPC.CantConsumida < OPC.CantNecesaria"
                       " THEN OPC.CantNecesaria - OPC.CantConsumida ELSE 0 END)"
                       " FROM (SELECT OPCL.Numero, OPCL.Producto,"
                       " CantConsumida = SUM(ISNULL(OPCL.CantConsumida, 0)),"
                       " CantNecesaria = SUM(ISNULL(OPCL.CantNecesaria, 0))"
                       " FROM OrdenesProduccionCab OPCC LEFT JOIN OrdenesProduccionCon OPCL"
                       " ON OPCL.Empresa = OPCC.Empresa AND OPCL.Numero = OPCC.Numero"
                       " WHERE OPCC.Empresa = ")
            + n + QStringLiteral(" AND OPCC.Estado = 1") + orderCondition
            + DateCondition(kPR583Fecha, QStringLiteral("OPCC.Fecha"))
            + WarehouseCondition(QStringLiteral("OPCC.AlmacenProduccion"))
            + QStringLiteral(" GROUP BY OPCL.Numero, OPCL.Producto) OPC GROUP BY OPC.Producto"));
    // Net stock is the Tipo 0 units less the Tipo 1 units: 30 and 12 give 18. NOEXPAND makes SQL
    // Server read the indexed view itself instead of its base tables.
    derived(QStringLiteral("#Stock"), QStringLiteral("Producto"),
        QStringLiteral("SELECT Producto, STOCK_ACTUAL = SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END)"
                       " - SUM(CASE WHEN Tipo = 1 THEN Unidades ELSE 0 END)"
                       " FROM VistaProductosStocks WITH(NOEXPAND) WHERE Empresa = ")
            + n + WarehouseCondition(QStringLiteral("Almacen")) + QStringLiteral(" GROUP BY Producto"));
    // The condition on Almacenes.Activo also discards rows with no matching warehouse, so the left
    // join acts as an inner one. Products whose minimum adds up to zero or less drop out and count
    // as zero later.
    derived(QStringLiteral("#StockMinimo"), QStringLiteral("Producto"),
        QStringLiteral("SELECT ProductosStocks.Producto, StockMinimo = SUM(ProductosStocks.StockMinimo)"
                       " FROM ProductosStocks LEFT JOIN Almacenes ON Almacenes.Empresa = ProductosStocks.Empresa"
                       " AND Almacenes.Codigo = ProductosStocks.Almacen WHERE ProductosStocks.Empresa = ")
            + n + QStringLiteral(" AND Almacenes.Activo = 1")
            + WarehouseCondition(QStringLiteral("ProductosStocks.Almacen"))
            + QStringLiteral(" GROUP BY ProductosStocks.Producto HAVING SUM(ProductosStocks.StockMinimo) > 0"));
    // Rejected units count as produced, since the order will not make them again: 90 good and 10
    // rejected out of 100 leave nothing pending.
    const QString produced = QStringLiteral("(ISNULL(OPCF.CantProducida, 0) + ISNULL(OPCF.CantRechazo, 0))");
    // Pending output is cut at zero order by order, so 110 made of 100 does not reduce what
    // another order still owes. The sums rely on the view giving at most one row per order; more
    // would add Cantidad repeatedly. arg() fills both %1 before the conditions are appended, so a
    // percent sign in those is left alone.
    derived(QStringLiteral("#Acabado"), QStringLiteral("CodConjunto"),
        QStringLiteral("SELECT OPCE.CodConjunto, CANT_PRODUCIDA = SUM(ISNULL(OPCF.CantProducida, 0))"
                       " + SUM(ISNULL(OPCF.CantRechazo, 0)), CANT_A_PRODUCIR = SUM(OPCE.Cantidad),"
                       " CANT_PDTE = SUM(CASE WHEN %1 < OPCE.Cantidad THEN OPCE.Cantidad - %1 ELSE 0 END)"
                       " FROM OrdenesProduccionCab OPCE LEFT JOIN VistaOrdenesProduccionEnt OPCF WITH(NOEXPAND)"
                       " ON OPCF.Empresa = OPCE.Empresa AND OPCF.Numero = OPCE.Numero WHERE OPCE.Empresa = ")
                .arg(produced)
            + n + QStringLiteral(" AND OPCE.Estado = 1")
            + DateCondition(kPR583Fecha, QStringLiteral("OPCE.FechaFinalizacionPrevista"))
            + WarehouseCondition(QStringLiteral("OPCE.AlmacenProduccion"))
            + QStringLiteral(" GROUP BY OPCE.CodConjunto"));
    derived(QStringLiteral("#PedidosCompras"), QStringLiteral("Producto"),
        QStringLiteral("SELECT DocumentosComprasLin.Producto, PdteRecibir = SUM(DocumentosComprasLin.Unidades)"
                       " FROM DocumentosComprasLin INNER JOIN DocumentosComprasCab"
                       " ON DocumentosComprasCab.Empresa = DocumentosComprasLin.Empresa"
                       " AND DocumentosComprasCab.TipoDoc = DocumentosComprasLin.TipoDoc"
                       " AND DocumentosComprasCab.Numero = DocumentosComprasLin.Numero"
                       " WHERE DocumentosComprasLin.Empresa = ")
            + n + QStringLiteral(" AND DocumentosComprasCab.TipoDoc = 2 AND DocumentosComprasCab.Estado < 2")
            + WarehouseCondition(QStringLiteral("DocumentosComprasLin.Almacen"))
            + DateCondition(kPR583FechaEntrega, QStringLiteral("DocumentosComprasLin.FechaEntrega"))
            + QStringLiteral(" GROUP BY DocumentosComprasLin.Producto"));
    // Bounded by the same delivery date as the purchase orders, not by the calculation date, so
    // expected entries and exits cover the same period.
    derived(QStringLiteral("#PedidosVentas"), QStringLiteral("Producto"),
        QStringLiteral("SELECT DocumentosVentasLin.Producto, PdteServir = SUM(DocumentosVentasLin.Unidades)"
                       " FROM DocumentosVentasLin INNER JOIN DocumentosVentasCab"
                       " ON DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa"
                       " AND DocumentosVentasCab.TipoDoc = DocumentosVentasLin.TipoDoc"
                       " AND DocumentosVentasCab.Numero = DocumentosVentasLin.Numero"
                       " WHERE DocumentosVentasLin.Empresa = ")
            + n + QStringLiteral(" AND DocumentosVentasCab.TipoDoc = 2 AND DocumentosVentasCab.Estado = 0")
            + WarehouseCondition(QStringLiteral("DocumentosVentasLin.Almacen"))
            + DateCondition(kPR583FechaEntrega, QStringLiteral("DocumentosVentasLin.FechaEntrega"))
            + QStringLiteral(" GROUP BY DocumentosVentasLin.Producto"));
    // While this run's simulated copies exist, the planned orders they copy
    // count through their copies only.
    const QString copied = Simulacion->Count() > 0
        ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM OrdenesProduccionCab Copia WHERE Copia.Empresa = ") + n
            + QStringLiteral(" AND Copia.Tipo = 1 AND Copia.Documento = OrdenesProduccionCab.Numero)")
        : QString();
    // Takes Estado 0 while #OP and #Acabado take Estado 1, so no order adds to the virtual stock
    // both as planned and as launched. For example, planned order 1001 is left out when a Tipo 1
    // order has 1001 as its Documento. This is why the query must be built after CreateSimulated
    // and before DeleteSimulated.
    derived(QStringLiteral("#Planificaciones"), QStringLiteral("CodConjunto"),
        QStringLiteral("SELECT CodConjunto, CantPlanificada = SUM(Cantidad) FROM OrdenesProduccionCab"
                       " WHERE OrdenesProduccionCab.Empresa = ")
            + n + QStringLiteral(" AND OrdenesProduccionCab.Estado = 0") + copied
            + WarehouseCondition(QStringLiteral("AlmacenProduccion"))
            + DateCondition(kPR583Fecha, QStringLiteral("FechaFinalizacionPrevista"))
            + QStringLiteral(" GROUP BY CodConjunto"));
    // Left joins, so a product with no category or usual supplier still appears.
    maker->Joins().Add(kPR583Productos, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kPR583Productos, QStringLiteral("PreveedorHabitual"), QStringLiteral("Proveedores"),
        QStringLiteral("Codigo"), jtLeft);
    // The sums in #OP are made of ISNULL values, so they are null only when the product has no row
    // there. The filter therefore keeps exactly the products some selected order uses, including
    // those already consumed in full.
    TfwQueryFilter *listed = maker->Filters().Add(QString(), QString());
    listed->Raw = true;
    listed->Expression = numeroOP().isEmpty()
        ? QStringLiteral("(#OP.CANT_NECESARIA IS NOT NULL OR #OP.CANT_CONSUMIDA IS NOT NULL)")
        : QStringLiteral("(#OP.CANT_NECESARIA IS NOT NULL)");
}

// Forgetting the product keeps a command from acting on a line of the previous run.
void TqrNecesidadesProduccionComponentes::DoBeforeGenerate(reports::TLineReport *report)
{
    CurrentProduct.clear();
    SetRed(report, QStringLiteral("STOCK_ACTUAL"), 1);
}

// Computes the line's figures first and decides about rejection last, so m_figures is complete for
// every line that is kept.
void TqrNecesidadesProduccionComponentes::FilterRecord(const QVariant &, bool &reject)
{
    // A column that is not selected, a missing field and a NULL from a left join all read as zero,
    // so the sums below need no special cases.
    const auto value = [this](const char *name) {
        const TfwQueryCol *c = SelectColumns()->Find(QString(), QStringLiteral("v") + QLatin1String(name));
        const dataset::Field *f = c ? c->Field() : nullptr;
        return f && !f->IsNull() ? f->AsCurrency() : Currency();
    };
    const Currency zero;
    TLineFigures &l = m_figures;
    // Starts from empty figures so that nothing of the previous record survives.
    l = TLineFigures {};
    // The query has already cut this at zero per order. Order A needing 10 with 12 consumed and
    // order B needing 10 with 4 consumed leave 6 to go out, not the 4 that the totals would
    // suggest.
    l.PdteSalir = std::max(value("OP_CANT_PDTE"), zero);
    l.PdteEntrar = std::max(value("ACABADO_CANT_PDTE"), zero);
    // For example, 20 to receive + 50 in stock - 60 to go out + 10 to come in + 5 planned - 40 to
    // serve = -15.
    l.StockVirtual = value("PdteRecibir") + value("STOCK_ACTUAL") - l.PdteSalir + l.PdteEntrar
        + value("CantPlanificada") - value("PdteServir");
    // The minimum stock is part of the demand: -15 with a minimum of 5 gives -20, a shortage of
    // 20. A balance of exactly zero is no shortage.
    const Currency balance = l.StockVirtual - value("StockMinimo");
    l.Shortage = balance < zero;
    l.Faltas = l.Shortage ? zero - balance : zero;
    l.UltimoCoste = value("UltimoCoste").toDouble();
    l.CosteNeto = value("CosteNeto").toDouble();
    l.Necesaria = value("CANT_NECESARIA");
    reject = OptionOn(kPR583SoloFaltas) && !l.Shortage;
}

// The quantity to propose for the selected line. It is read back from the preview because
// m_figures belongs to the last line computed, and because "Crear Pedido Compra" changes the
// preview values.
QVariant TqrNecesidadesProduccionComponentes::LineQuantity() const
{
    Currency v;
    // When this column is shown it decides alone: an unreadable value means zero, without falling
    // back to the virtual stock.
    if (ShowsColumn(QStringLiteral("_Faltas"))) {
        if (!LineValue(QStringLiteral("_Faltas"), v))
            return QVariant::fromValue(Currency());
        return QVariant::fromValue(v);
    }
    // The fallback knows nothing of the minimum stock. With a virtual stock of -15 and a minimum
    // of 5 it proposes 15, where "_Faltas" would give 20.
    if (ShowsColumn(QStringLiteral("_StockVirtual")) && LineValue(QStringLiteral("_StockVirtual"), v) && v < Currency())
        return QVariant::fromValue(Currency() - v);
    return QVariant::fromValue(Currency());
}

// The lambdas read CurrentProduct and the options when the command runs, not when it is added, so
// they follow the selected line. The captions serve as keys for DrillDownColumn, so a change to
// one must be made there too.
void TqrNecesidadesProduccionComponentes::buildCommands()
{
    const auto date = [this] { return OptionDate(kPR583Fecha); };
    AddCommand(QStringLiteral("Detalle por Dia"), [this] {
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR580D");
        w.FieldFilters << QStringList {kPR583Productos, QStringLiteral("Codigo"), CurrentProduct};
        if (const QDate d = OptionDate(kPR583Fecha); d.isValid())
            w.Settings << qMakePair(QStringLiteral("FechaCalculo"), QVariant(d));
        w.Settings << qMakePair(QStringLiteral("IncluirSimuladas"), QVariant(OptionOn(kPR583Incluir)));
        w.Settings << qMakePair(QStringLiteral("Almacen"), QVariant(OptionText(kPR583Almacen)));
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(QStringLiteral("Crear Pedido Compra"), [this] {
        // If no order results, the line keeps its figures.
        if (!CreatePurchaseOrder(CurrentProduct, LineQuantity(), OptionText(kPR583NumeroOP).trimmed()))
            return;
        // The line shows as covered, in the preview only.
        SetLineValue(QStringLiteral("_Faltas"), Currency());
        // Only a negative virtual stock is raised to zero: -15 becomes 0, while 3 stays 3 even if
        // it was below the minimum.
        Currency v;
        if (LineValue(QStringLiteral("_StockVirtual"), v) && v < Currency())
            SetLineValue(QStringLiteral("_StockVirtual"), Currency());
    });
    AddCommand(
        QStringLiteral("Pendiente Recibir"), [this, date] { OpenDetail(TPlanningDetail::PendienteRecibir, date()); });
    AddSeparator();
    // Unlike the purchase command, this leaves the figures of the line as they are; the planned
    // quantity shows after the next run.
    AddCommand(QStringLiteral("Planificar"), [this] { CreateProductionOrder(CurrentProduct, LineQuantity()); });
    AddCommand(
        QStringLiteral("Planificaciones"), [this, date] { OpenDetail(TPlanningDetail::Planificaciones, date()); });
    AddSeparator();
    AddCommand(QStringLiteral("Previsto Salir para Producción"),
        [this, date] { OpenDetail(TPlanningDetail::PrevistoSalir, date()); });
    AddCommand(QStringLiteral("Previsto Entrar de Producción"),
        [this, date] { OpenDetail(TPlanningDetail::PrevistoEntrar, date()); });
    AddSeparator();
    AddCommand(
        QStringLiteral("Pendiente Servir"), [this, date] { OpenDetail(TPlanningDetail::PendienteServir, date()); });
    AddSeparator();
    AddCommand(QStringLiteral("Movimientos Periodo"), [this] {
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR586DD");
        w.FieldFilters << QStringList {kPR583Productos, QStringLiteral("Codigo"), CurrentProduct};
        // Uses CurrentWarehouse, the value the simulation filters by, and passes no date to the
        // window.
        w.FieldFilters << QStringList {QStringLiteral("ProductosStocks"), QStringLiteral("Almacen"), CurrentWarehouse};
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(QStringLiteral("Stock Actual"), [this, date] { OpenDetail(TPlanningDetail::StockActual, date()); });
    AddCommand(QStringLiteral("Ficha Producto"), [this, date] { OpenDetail(TPlanningDetail::FichaProducto, date()); });
}

// Maps the column to the command that explains its figure, ignoring case. Any column not named
// here opens the product record.
void TqrNecesidadesProduccionComponentes::DrillDownColumn(const QString &fieldName)
{
    const auto is
        = [&fieldName](const char *name) { return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const char *command = "Ficha Producto";
    if (is("PdteServir"))
        command = "Pendiente Servir";
    else if (is("PdteRecibir"))
        command = "Pendiente Recibir";
    else if (is("STOCK_ACTUAL"))
        command = "Stock Actual";
    else if (is("_StockVirtual"))
        command = "Detalle por Dia";
    else if (is("CantPlanificada"))
        command = "Planificaciones";
    else if (is("_PdteEntrarProduccion"))
        command = "Previsto Entrar de Producción";
    else if (is("_PdteSalirProduccion"))
        command = "Previsto Salir para Producción";
    else if (is("_Faltas")) {
        // A negative kind ends the drill-down without running anything. Kind 1 is planned for
        // production, and every other kind goes to a purchase order.
        const int kind = ProductKind(CurrentProduct);
        if (kind < 0)
            return;
        command = kind == 1 ? "Planificar" : "Crear Pedido Compra";
    }
    // Some captions hold accented letters, as in "Producción"; reading the literal as Latin-1
    // would give a name that matches no command.
    RunCommand(QString::fromUtf8(command));
}

} // namespace talvo::manufacturing
