#include "manufacturing/kvPR580.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/core/FormatDateTime.h"
#include "reports/ReportEngine.h"

namespace talvo::manufacturing {

namespace {

const QString kPR580Productos = QStringLiteral("Productos");
const QString kPR580Fecha = QStringLiteral("FechaCalculo");
const QString kPR580Almacen = QStringLiteral("Almacen");

// Every term of the figures counts 0 when its sub-query has no row.
const QString kPR580Virtual = QStringLiteral(
    "ISNULL(#Stock.STOCK_ACTUAL, 0) - ISNULL(Pedidos.UnidadesPedidos, 0)"
    " + ISNULL(#OP.StockPrevistoEntradaDeProduccion, 0) - ISNULL(#OPC.StockPrevistoConsumoDeProduccion, 0)"
    " + ISNULL(Planificadas.CantPlanificada, 0)");
const QString kPR580Balance
    = QStringLiteral("(ISNULL(#Stock.STOCK_ACTUAL, 0) + ISNULL(#OP.StockPrevistoEntradaDeProduccion, 0)"
                     " + ISNULL(Planificadas.CantPlanificada, 0) - ISNULL(Pedidos.UnidadesPedidos, 0)"
                     " - ISNULL(#ProductosStocks.StockMinimo, 0) - ISNULL(#OPC.StockPrevistoConsumoDeProduccion, 0))");

QString pr580KitCondition(int company, const QString &productColumn)
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM ProductosConjuntos WHERE ProductosConjuntos.Empresa = %1"
                          " AND ProductosConjuntos.Conjunto = %2)")
        .arg(company)
        .arg(productColumn);
}

} // namespace

TqrPendientePlanificar::TqrPendientePlanificar(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPlanningReport(owner)
    , m_connection(OpenReportConnection(connection))
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR580Productos, m_connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), m_connection, context);
    GetSources().Add(Productos);
    GetSources().Add(ProductosCategorias);
    GetKeyCols().Add(kPR580Productos, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kPR580Productos, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Planificación Producción");

    Options()->Add(QStringLiteral("Hasta Fecha"), kPR580Fecha, TfwInputField::vtDate);
    Options()->Add(QStringLiteral("Almacen"), kPR580Almacen, TfwInputField::vtTextButton)->SetValue(QString());

    AddFigures({
        {"STOCK_ACTUAL", "#Stock.STOCK_ACTUAL", "Stock Actual"},
        {"StockMinimo", "#ProductosStocks.StockMinimo", "Stock Mínimo"},
        {"UnidadesPedidos", "Pedidos.UnidadesPedidos", "Pdte. Servir"},
        {"CantPlanificada", "Planificadas.CantPlanificada", "Planificado"},
        {"StockPrevistoEntradaDeProduccion", "#OP.StockPrevistoEntradaDeProduccion", "Prev. Entrar Producción"},
        {"StockPrevistoConsumoDeProduccion", "#OPC.StockPrevistoConsumoDeProduccion", "Prev. Salir Producción"},
    });
    ExpressionColumns()->AddExpression(
        QStringLiteral("STOCK_VIRTUAL"), kPR580Virtual, QStringLiteral("Stock Virtual"), FilterFieldType::BCD);
    ExpressionColumns()->AddExpression(QStringLiteral("Faltas"),
        QStringLiteral("CASE WHEN %1 < 0 THEN %1 * -1 ELSE 0 END").arg(kPR580Balance),
        QStringLiteral("Pdte. Planificar"), FilterFieldType::BCD);

    DesignColumns()->Add(QStringLiteral("Codigo"), kPR580Productos);
    DesignColumns()->Add(QStringLiteral("Nombre"), kPR580Productos);
    for (const char *name : {"STOCK_ACTUAL", "StockMinimo", "UnidadesPedidos", "CantPlanificada",
             "StockPrevistoEntradaDeProduccion", "StockPrevistoConsumoDeProduccion", "STOCK_VIRTUAL", "Faltas"})
        AddShownFigure(QLatin1String(name));
    Filters()->Add(kPR580Productos, QStringLiteral("Codigo"));
    Filters()->Add(kPR580Productos, QStringLiteral("Categoria"));
    buildCommands();
}

void TqrPendientePlanificar::buildCommands()
{
    AddCommand(
        QStringLiteral("Calcular Necesidades Componentes"),
        [this] {
            TPlanningWindow w;
            w.ClassName = QStringLiteral("TkvPR583");
            w.FieldFilters << QStringList {kPR580Productos, QStringLiteral("Codigo"), QString()};
            if (const QDate d = OptionDate(kPR580Fecha); d.isValid()) {
                w.Settings << qMakePair(QStringLiteral("SetFechaCalculo"), QVariant(DateToStr(d)));
                w.Settings << qMakePair(QStringLiteral("SetFechaEntregaPC"), QVariant(DateToStr(d)));
            }
            w.Settings << qMakePair(QStringLiteral("SetAlmacen"), QVariant(OptionText(kPR580Almacen)));
            OpenPlanningWindow(w);
        },
        true);
    AddSeparator();
    AddCommand(QStringLiteral("Detalle por Dia"), [this] {
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR580D");
        w.FieldFilters << QStringList {kPR580Productos, QStringLiteral("Codigo"), CurrentProduct};
        if (const QDate d = OptionDate(kPR580Fecha); d.isValid())
            w.Settings << qMakePair(kPR580Fecha, QVariant(d));
        w.Settings << qMakePair(kPR580Almacen, QVariant(OptionText(kPR580Almacen)));
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(QStringLiteral("Planificar / Crear OP"),
        [this] { CreateProductionOrder(CurrentProduct, QVariant::fromValue(QuantityToPlan())); });
    AddCommand(QStringLiteral("Planificaciones"),
        [this] { OpenDetail(TPlanningDetail::Planificaciones, OptionDate(kPR580Fecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Pendiente Servir"),
        [this] { OpenDetail(TPlanningDetail::PendienteServir, OptionDate(kPR580Fecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Previsto Entrar de Producción"),
        [this] { OpenDetail(TPlanningDetail::PrevistoEntrar, OptionDate(kPR580Fecha)); });
    AddCommand(QStringLiteral("Previsto Salir para Producción"),
        [this] { OpenDetail(TPlanningDetail::PrevistoSalir, OptionDate(kPR580Fecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Movimientos Periodo"), [this] {
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR586DD");
        w.FieldFilters << QStringList {kPR580Productos, QStringLiteral("Codigo"), CurrentProduct};
        w.FieldFilters << QStringList {
            QStringLiteral("ProductosStocks"), QStringLiteral("Almacen"), OptionText(kPR580Almacen)};
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(
        QStringLiteral("Stock Actual"), [this] { OpenDetail(TPlanningDetail::StockActual, OptionDate(kPR580Fecha)); });
    AddCommand(QStringLiteral("Ficha Producto"),
        [this] { OpenDetail(TPlanningDetail::FichaProducto, OptionDate(kPR580Fecha)); });
}

Currency TqrPendientePlanificar::QuantityToPlan() const
{
    Currency value;
    if (ShowsColumn(QStringLiteral("Faltas")))
        return LineValue(QStringLiteral("Faltas"), value) ? value : Currency();
    if (ShowsColumn(QStringLiteral("STOCK_VIRTUAL")) && LineValue(QStringLiteral("STOCK_VIRTUAL"), value)
        && value.raw() < 0)
        return Currency() - value;
    return Currency();
}

void TqrPendientePlanificar::DoSetupQuery(TfwQueryMaker *maker)
{
    ExpandWarehouse(kPR580Almacen);
    maker->SetConnection(m_connection);
    const int company = Company();
    const QString n = QString::number(company);
    maker->Joins().Add(kPR580Productos, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);

    const auto derived = [maker](const QString &alias, const QString &leftField, const QString &rightField,
                             const QString &sql, bool noExpand = false) {
        TfwQueryJoin *join = maker->Joins().Add(kPR580Productos, leftField, alias, rightField, jtLeft);
        join->SubQuery = sql;
        join->NoExpand = noExpand;
    };
    derived(QStringLiteral("#ProductosStocks"), QStringLiteral("Codigo"), QStringLiteral("Producto"),
        QStringLiteral("SELECT ProductosStocks.Producto, StockMinimo = SUM(ProductosStocks.StockMinimo)"
                       " FROM ProductosStocks LEFT JOIN Almacenes ON Almacenes.Empresa = ProductosStocks.Empresa"
                       " AND ProductosStocks.Almacen = Almacenes.Codigo"
                       " WHERE ProductosStocks.Empresa = ")
            + n + QStringLiteral(" AND Almacenes.Activo = 1")
            + WarehouseCondition(QStringLiteral("ProductosStocks.Almacen"))
            + pr580KitCondition(company, QStringLiteral("ProductosStocks.Producto"))
            + QStringLiteral(" GROUP BY ProductosStocks.Producto HAVING SUM(ProductosStocks.StockMinimo) > 0"));
    derived(QStringLiteral("#Stock"), QStringLiteral("Codigo"), QStringLiteral("Producto"),
        QStringLiteral("SELECT Producto, STOCK_ACTUAL = SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END)"
                       " - SUM(CASE WHEN Tipo = 1 THEN Unidades ELSE 0 END)"
                       " FROM VistaProductosStocks WITH(NOEXPAND) WHERE Empresa = ")
            + n + WarehouseCondition(QStringLiteral("Almacen")) + QStringLiteral(" GROUP BY Producto"));
    derived(QStringLiteral("#OP"), QStringLiteral("Codigo"), QStringLiteral("CodConjunto"),
        QStringLiteral(
            "SELECT OrdenesProduccionCab.CodConjunto, StockPrevistoEntradaDeProduccion = SUM(CASE WHEN"
            " ISNULL(VistaOrdenesProduccionEnt.CantProducida, 0) + ISNULL(VistaOrdenesProduccionEnt.CantRechazo, 0)"
            " < OrdenesProduccionCab.Cantidad THEN OrdenesProduccionCab.Cantidad"
            " - (ISNULL(VistaOrdenesProduccionEnt.CantProducida, 0) + ISNULL(VistaOrdenesProduccionEnt.CantRechazo, 0))"
            " ELSE 0 END)"
            " FROM VistaOrdenesProduccionEnt WITH(NOEXPAND) INNER JOIN OrdenesProduccionCab"
            " ON OrdenesProduccionCab.Empresa = VistaOrdenesProduccionEnt.Empresa"
            " AND OrdenesProduccionCab.Numero = VistaOrdenesProduccionEnt.Numero"
            " WHERE OrdenesProduccionCab.Empresa = ")
            + n + QStringLiteral(" AND OrdenesProduccionCab.Estado = 1 AND OrdenesProduccionCab.Tipo = 0")
            + WarehouseCondition(QStringLiteral("OrdenesProduccionCab.AlmacenProduccion"))
            + DateCondition(kPR580Fecha, QStringLiteral("OrdenesProduccionCab.FechaFinalizacionPrevista"))
            + QStringLiteral(" GROUP BY OrdenesProduccionCab.CodConjunto"));
    derived(QStringLiteral("#OPC"), QStringLiteral("Codigo"), QStringLiteral("Producto"),
        QStringLiteral("SELECT OrdenesProduccionCon.Producto, StockPrevistoConsumoDeProduccion = SUM(CASE WHEN"
                       " ISNULL(OrdenesProduccionCon.CantConsumida, 0) < ISNULL(OrdenesProduccionCon.CantNecesaria, 0)"
                       " THEN ISNULL(OrdenesProduccionCon.CantNecesaria, 0)"
                       " - ISNULL(OrdenesProduccionCon.CantConsumida, 0) ELSE 0 END)"
                       " FROM OrdenesProduccionCon INNER JOIN OrdenesProduccionCab"
                       " ON OrdenesProduccionCab.Empresa = OrdenesProduccionCon.Empresa"
                       " AND OrdenesProduccionCab.Numero = OrdenesProduccionCon.Numero"
                       " WHERE OrdenesProduccionCab.Empresa = ")
            + n + QStringLiteral(" AND OrdenesProduccionCab.Estado = 1 AND OrdenesProduccionCab.Tipo = 0")
            + WarehouseCondition(QStringLiteral("OrdenesProduccionCon.Almacen"))
            + DateCondition(kPR580Fecha, QStringLiteral("OrdenesProduccionCab.Fecha"))
            + QStringLiteral(" GROUP BY OrdenesProduccionCon.Producto"));
    derived(QStringLiteral("Planificadas"), QStringLiteral("Codigo"), QStringLiteral("CodConjunto"),
        QStringLiteral("SELECT CodConjunto, CantPlanificada = SUM(Cantidad) FROM OrdenesProduccionCab"
                       " WHERE Empresa = ")
            + n + QStringLiteral(" AND Estado = 0 AND Tipo = 0")
            + WarehouseCondition(QStringLiteral("AlmacenProduccion"))
            + DateCondition(kPR580Fecha, QStringLiteral("FechaFinalizacionPrevista"))
            + QStringLiteral(" GROUP BY CodConjunto"));
    derived(QStringLiteral("Pedidos"), QStringLiteral("Codigo"), QStringLiteral("Producto"),
        QStringLiteral("SELECT DocumentosVentasLin.Producto, UnidadesPedidos = SUM(DocumentosVentasLin.Unidades)"
                       " FROM DocumentosVentasCab LEFT JOIN DocumentosVentasLin"
                       " ON DocumentosVentasLin.Empresa = DocumentosVentasCab.Empresa"
                       " AND DocumentosVentasLin.TipoDoc = DocumentosVentasCab.TipoDoc"
                       " AND DocumentosVentasLin.Numero = DocumentosVentasCab.Numero"
                       " WHERE DocumentosVentasLin.Empresa = ")
            + n + QStringLiteral(" AND DocumentosVentasCab.TipoDoc = 2 AND DocumentosVentasCab.Estado = 0")
            + pr580KitCondition(company, QStringLiteral("DocumentosVentasLin.Producto"))
            + DateCondition(kPR580Fecha, QStringLiteral("DocumentosVentasLin.FechaEntrega"))
            + WarehouseCondition(QStringLiteral("DocumentosVentasLin.Almacen"))
            + QStringLiteral(" GROUP BY DocumentosVentasLin.Producto"));

    TfwQueryFilter *present = maker->Filters().Add(QString(), QString());
    present->Raw = true;
    present->Expression = QStringLiteral(
        "(Planificadas.CantPlanificada IS NOT NULL OR Pedidos.UnidadesPedidos IS NOT NULL"
        " OR (#ProductosStocks.StockMinimo IS NOT NULL AND #ProductosStocks.StockMinimo <> 0)"
        " OR #OP.StockPrevistoEntradaDeProduccion IS NOT NULL OR #OPC.StockPrevistoConsumoDeProduccion IS NOT NULL)");
    TfwQueryFilter *kit = maker->Filters().Add(QString(), QString());
    kit->Raw = true;
    kit->Expression = QStringLiteral("EXISTS (SELECT 1 FROM ProductosConjuntos WHERE ProductosConjuntos.Empresa = ") + n
        + QStringLiteral(" AND ProductosConjuntos.Conjunto = Productos.Codigo)");
}

void TqrPendientePlanificar::DoBeforeGenerate(reports::TLineReport *report)
{
    CurrentProduct.clear();
    SetRed(report, QStringLiteral("STOCK_ACTUAL"), 1);
    SetRed(report, QStringLiteral("STOCK_VIRTUAL"), 1);
    SetRed(report, QStringLiteral("Faltas"), 2);
}

void TqrPendientePlanificar::DrillDownColumn(const QString &fieldName)
{
    const QDate date = OptionDate(kPR580Fecha);
    const auto is
        = [&fieldName](const char *name) { return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("UnidadesPedidos"))
        OpenDetail(TPlanningDetail::PendienteServir, date);
    else if (is("STOCK_ACTUAL"))
        OpenDetail(TPlanningDetail::StockActual, date);
    else if (is("STOCK_VIRTUAL"))
        RunCommand(QStringLiteral("Detalle por Dia"));
    else if (is("CantPlanificada"))
        OpenDetail(TPlanningDetail::Planificaciones, date);
    else if (is("Faltas"))
        RunCommand(QStringLiteral("Planificar / Crear OP"));
    else if (is("StockPrevistoEntradaDeProduccion"))
        OpenDetail(TPlanningDetail::PrevistoEntrar, date);
    else if (is("StockPrevistoConsumoDeProduccion"))
        OpenDetail(TPlanningDetail::PrevistoSalir, date);
    else
        OpenDetail(TPlanningDetail::FichaProducto, date);
}

} // namespace talvo::manufacturing
