#include "manufacturing/kvPR580D.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "masterdata/dmProductos.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "reports/ReportEngine.h"

namespace talvo::manufacturing {

namespace {

const QString kPR580DProductos = QStringLiteral("Productos");
const QString kPR580DAlmacen = QStringLiteral("Almacen");
const QString kPR580DFecha = QStringLiteral("FechaCalculo");
const QString kPR580DSalidas = QStringLiteral("SalidasPrevistas");

// The eleven columns every member of the union yields, in order.
const QStringList kPR580DMemberColumns {QStringLiteral("Producto"), QStringLiteral("Fecha"),
    QStringLiteral("UnidadesPdtServir"), QStringLiteral("UnidadesPdtRecibir"), QStringLiteral("CantPlanificada"),
    QStringLiteral("CantPrevSalirProduccion"), QStringLiteral("CantPrevEntrarProduccion"),
    QStringLiteral("StockActual"), QStringLiteral("CantPrevistaSalidas"), QStringLiteral("PdteOrdenesAprovision"),
    QStringLiteral("TramitadoOrdenesAprovision")};

// The quantity columns of the detail as the balance reads them.
const char *const kPR580DFigures[]
    = {"StockActual", "UnidadesPdtServir", "UnidadesPdtRecibir", "CantPlanificada", "CantPrevistasSalirProduccion",
        "CantPrevistasEntrarProduccion", "CantPrevistaSalidas", "PdteOrdenesAprovision", "TramitadoOrdenesAprovision"};

// A member's select list: its product and date, its own value in its column
// and a typed NULL in every other one, so the union's columns keep their
// types whichever member comes first.
QString pr580DMember(const QString &product, const QString &date, const QString &column, const QString &value)
{
    QStringList items {QStringLiteral("Producto = ") + product,
        QStringLiteral("Fecha = ") + (date.isEmpty() ? QStringLiteral("CONVERT(datetime, NULL)") : date)};
    for (int i = 2; i < kPR580DMemberColumns.size(); ++i) {
        const QString &name = kPR580DMemberColumns.at(i);
        items << name + QStringLiteral(" = ")
                + (name == column ? value : QStringLiteral("CONVERT(decimal(19, 4), NULL)"));
    }
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", "));
}

} // namespace

QList<TForecastRow> ForecastRows(double weekly, const QDate &until, const QDate &today)
{
    QList<TForecastRow> rows;
    if (weekly == 0 || !until.isValid() || !today.isValid())
        return rows;
    const qint64 n = today.daysTo(until) + 1;
    if (n <= 0)
        return rows;
    const double rate = (double(n) / 7 * weekly) / double(n);
    // Weekdays counted from Sunday (1) to Saturday (7).
    const int weekday = today.dayOfWeek() % 7 + 1;
    QDate start = today.addDays(-1);
    QDate end = today.addDays(8 - weekday);
    do {
        rows << TForecastRow {end, double(start.daysTo(end)) * rate};
        start = end;
        end = end.addDays(7);
    } while (end < until);
    if (start.daysTo(until) > 0)
        rows << TForecastRow {until, double(start.daysTo(until)) * rate};
    return rows;
}

QString ForecastSql(const QString &product, const QList<TForecastRow> &rows)
{
    QString sql;
    for (const TForecastRow &row : rows)
        sql += QStringLiteral(" UNION ALL ")
            + pr580DMember(sql::quotedString(product), SqlDateTimeLiteral(row.Fecha),
                QStringLiteral("CantPrevistaSalidas"), QString::number(row.Cantidad, 'g', 15).replace(u',', u'.'));
    return sql;
}

TqrPendientePlanificarDetalle::TqrPendientePlanificarDetalle(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPlanningReport(owner)
    , m_connection(OpenReportConnection(connection))
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPR580DProductos, m_connection, context);
    GetSources().Add(Productos);
    GetKeyCols().Add(kPR580DProductos, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kPR580DProductos, QStringLiteral("Codigo"));
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Detalle por Dia");

    // Callers set the options; a saved view never does.
    TfwInputField *almacen = Options()->Add(QStringLiteral("Almacen"), kPR580DAlmacen, TfwInputField::vtTextButton);
    almacen->SetValue(QString());
    const QString group = QStringLiteral("Prevision");
    const QString groupCaption = QStringLiteral("Calcular Previsión Necesidades");
    TfwInputField *fecha
        = Options()->Add(QStringLiteral("Hasta Fecha"), kPR580DFecha, TfwInputField::vtDate, group, groupCaption);
    TfwInputField *salidas = Options()->Add(
        QStringLiteral("Media Salidas (por Semana)"), kPR580DSalidas, TfwInputField::vtFloat, group, groupCaption);
    salidas->SetValue(0.0);
    for (TfwInputField *f : {almacen, fecha, salidas})
        f->SetRestoreValue(false);

    ExpressionColumns()->AddExpression(
        QStringLiteral("Fecha"), QStringLiteral("Detalle.Fecha"), QStringLiteral("Fecha"), FilterFieldType::DateTime);
    const struct {
        const char *name;
        const char *caption;
    } figures[] = {
        {"StockActual", "Stock Actual"},
        {"UnidadesPdtServir", "Pdte. Servir"},
        {"UnidadesPdtRecibir", "Pdte. Recibir"},
        {"CantPlanificada", "Planificado"},
        {"CantPrevistasSalirProduccion", "Prev. Salir Producción"},
        {"CantPrevistasEntrarProduccion", "Prev. Entrar Producción"},
        {"CantPrevistaSalidas", "Salidas Previstas"},
        {"PdteOrdenesAprovision", "Pdte. Ordenes Aprovision."},
        {"TramitadoOrdenesAprovision", "Aceptd. Ordenes Aprovision."},
    };
    for (const auto &f : figures)
        ExpressionColumns()->AddExpression(QLatin1String(f.name), QStringLiteral("Detalle.") + QLatin1String(f.name),
            QString::fromUtf8(f.caption), FilterFieldType::BCD);
    for (const char *name : kPR580DFigures)
        SelectColumns()->AddExpression(QStringLiteral("v") + QLatin1String(name),
            QStringLiteral("Detalle.") + QLatin1String(name), QString(), FilterFieldType::BCD);
    SelectColumns()->AddExpression(QStringLiteral("vCodigo"), QStringLiteral("Productos.Codigo"));
    // Undated rows (the stock) first within a product.
    SelectColumns()->AddExpression(QStringLiteral("OrdenFecha"),
        QStringLiteral("CASE WHEN Detalle.Fecha IS NULL THEN 0 ELSE 1 END"), QString(), FilterFieldType::Integer);

    reports::TfwQueryReportCol *saldo = CalculatedColumns()->Add(QStringLiteral("_Saldo"));
    saldo->Title()->SetCaption(QStringLiteral("Stock Virtual"));
    saldo->ContentsType = reports::TLineContentsType::ctCurrency;
    saldo->Alignment = reports::TTextAlignment::taRightJustify;
    saldo->Title()->Alignment = reports::TTextAlignment::taRightJustify;
    saldo->Format = QStringLiteral("#,##0.##;; ");
    saldo->RedStyle = 1;
    saldo->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            column.SetValueAsCurrency(m_balance);
    };

    DesignColumns()->Add(QStringLiteral("Codigo"), kPR580DProductos);
    DesignColumns()->Add(QStringLiteral("Fecha"))->Title()->SetCaption(QStringLiteral("Fecha"));
    for (const auto &f : figures) {
        reports::TfwQueryReportCol *c = DesignColumns()->Add(QLatin1String(f.name));
        c->Title()->SetCaption(QString::fromUtf8(f.caption));
        c->Alignment = reports::TTextAlignment::taRightJustify;
    }
    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_Saldo"));
    shown->Title()->SetCaption(QStringLiteral("Stock Virtual"));
    Filters()->Add(kPR580DProductos, QStringLiteral("Codigo"));
    buildCommands();
}

QString TqrPendientePlanificarDetalle::productText() const
{
    const TfwQueryFilter *f = Filters()->Find(kPR580DProductos, QStringLiteral("Codigo"));
    return f ? f->Expression.trimmed() : QString();
}

QString TqrPendientePlanificarDetalle::ExactProduct()
{
    const QString text = productText();
    if (text.isEmpty())
        return {};
    // One code is what the parser turns into an equality with that very text.
    const QString column = QStringLiteral("Detalle.Producto");
    TfwFieldFilterParser &parser = Parser();
    if (!parser.Parse(text, column, FilterFieldType::String))
        return {};
    return parser.SQLText() == column + QStringLiteral(" = ") + sql::quotedString(text) ? text : QString();
}

QString TqrPendientePlanificarDetalle::detailSql()
{
    const QString n = QString::number(Company());
    const QString text = productText();
    const auto product = [this, &text](const QString &column) {
        return text.isEmpty()
            ? QString()
            : QStringLiteral(" AND (") + ParseCondition(text, column, FilterFieldType::String) + QStringLiteral(")");
    };
    const QString tipo = IncluirSimuladas ? QString() : QStringLiteral(" AND OrdenesProduccionCab.Tipo = 0");
    QStringList members;
    members << pr580DMember(QStringLiteral("DocumentosVentasLin.Producto"),
                   QStringLiteral("DocumentosVentasLin.FechaEntrega"), QStringLiteral("UnidadesPdtServir"),
                   QStringLiteral("DocumentosVentasLin.Unidades"))
            + QStringLiteral(" FROM DocumentosVentasCab LEFT JOIN DocumentosVentasLin"
                             " ON DocumentosVentasLin.Empresa = DocumentosVentasCab.Empresa"
                             " AND DocumentosVentasLin.TipoDoc = DocumentosVentasCab.TipoDoc"
                             " AND DocumentosVentasLin.Numero = DocumentosVentasCab.Numero"
                             " WHERE DocumentosVentasCab.Empresa = ")
            + n + QStringLiteral(" AND DocumentosVentasCab.TipoDoc = 2 AND DocumentosVentasCab.Estado = 0")
            + product(QStringLiteral("DocumentosVentasLin.Producto"))
            + DateCondition(kPR580DFecha, QStringLiteral("DocumentosVentasLin.FechaEntrega"))
            + WarehouseCondition(QStringLiteral("DocumentosVentasLin.Almacen"));
    members << pr580DMember(QStringLiteral("DocumentosComprasLin.Producto"),
                   QStringLiteral("DocumentosComprasLin.FechaEntrega"), QStringLiteral("UnidadesPdtRecibir"),
                   QStringLiteral("DocumentosComprasLin.Unidades"))
            + QStringLiteral(" FROM DocumentosComprasCab LEFT JOIN DocumentosComprasLin"
                             " ON DocumentosComprasLin.Empresa = DocumentosComprasCab.Empresa"
                             " AND DocumentosComprasLin.TipoDoc = DocumentosComprasCab.TipoDoc"
                             " AND DocumentosComprasLin.Numero = DocumentosComprasCab.Numero"
                             " WHERE DocumentosComprasCab.Empresa = ")
            + n + QStringLiteral(" AND DocumentosComprasCab.TipoDoc = 2 AND DocumentosComprasCab.Estado < 2")
            + product(QStringLiteral("DocumentosComprasLin.Producto"))
            + DateCondition(kPR580DFecha, QStringLiteral("DocumentosComprasLin.FechaEntrega"))
            + WarehouseCondition(QStringLiteral("DocumentosComprasLin.Almacen"));
    members << pr580DMember(QStringLiteral("CodConjunto"), QStringLiteral("Fecha"), QStringLiteral("CantPlanificada"),
                   QStringLiteral("Cantidad"))
            + QStringLiteral(" FROM OrdenesProduccionCab WHERE OrdenesProduccionCab.Empresa = ") + n
            + QStringLiteral(" AND OrdenesProduccionCab.Estado = 0") + tipo + product(QStringLiteral("CodConjunto"))
            + DateCondition(kPR580DFecha, QStringLiteral("Fecha"))
            + WarehouseCondition(QStringLiteral("AlmacenProduccion"));
    members << pr580DMember(QStringLiteral("TablaTemporal.Producto"), QStringLiteral("TablaTemporal.Fecha"),
                   QStringLiteral("CantPrevSalirProduccion"),
                   QStringLiteral("TablaTemporal.CantNecesaria - TablaTemporal.CantConsumida"))
            + QStringLiteral(" FROM (SELECT OrdenesProduccionCon.Producto, OrdenesProduccionCab.Fecha,"
                             " CantNecesaria = SUM(ISNULL(OrdenesProduccionCon.CantNecesaria, 0)),"
                             " CantConsumida = SUM(ISNULL(OrdenesProduccionCon.CantConsumida, 0))"
                             " FROM OrdenesProduccionCab LEFT JOIN OrdenesProduccionCon"
                             " ON OrdenesProduccionCon.Empresa = OrdenesProduccionCab.Empresa"
                             " AND OrdenesProduccionCon.Numero = OrdenesProduccionCab.Numero"
                             " WHERE OrdenesProduccionCab.Empresa = ")
            + n + QStringLiteral(" AND OrdenesProduccionCab.Estado = 1") + tipo
            + product(QStringLiteral("OrdenesProduccionCon.Producto"))
            + DateCondition(kPR580DFecha, QStringLiteral("OrdenesProduccionCab.Fecha"))
            + WarehouseCondition(QStringLiteral("OrdenesProduccionCon.Almacen"))
            + QStringLiteral(" GROUP BY OrdenesProduccionCon.Producto, OrdenesProduccionCab.Fecha) TablaTemporal"
                             " WHERE TablaTemporal.CantConsumida < TablaTemporal.CantNecesaria");
    const QString produced = QStringLiteral(
        "(ISNULL(VistaOrdenesProduccionEnt.CantProducida, 0) + ISNULL(VistaOrdenesProduccionEnt.CantRechazo, 0))");
    members << pr580DMember(QStringLiteral("OrdenesProduccionCab.CodConjunto"),
                   QStringLiteral("OrdenesProduccionCab.FechaFinalizacionPrevista"),
                   QStringLiteral("CantPrevEntrarProduccion"),
                   QStringLiteral("CASE WHEN %1 < OrdenesProduccionCab.Cantidad THEN OrdenesProduccionCab.Cantidad - %1"
                                  " ELSE 0 END")
                       .arg(produced))
            + QStringLiteral(" FROM OrdenesProduccionCab LEFT JOIN VistaOrdenesProduccionEnt WITH(NOEXPAND)"
                             " ON VistaOrdenesProduccionEnt.Empresa = OrdenesProduccionCab.Empresa"
                             " AND VistaOrdenesProduccionEnt.Numero = OrdenesProduccionCab.Numero"
                             " WHERE OrdenesProduccionCab.Empresa = ")
            + n + QStringLiteral(" AND OrdenesProduccionCab.Estado = 1") + tipo
            + product(QStringLiteral("OrdenesProduccionCab.CodConjunto"))
            + DateCondition(kPR580DFecha, QStringLiteral("OrdenesProduccionCab.FechaFinalizacionPrevista"))
            + WarehouseCondition(QStringLiteral("OrdenesProduccionCab.AlmacenProduccion"));
    for (const auto &[estado, column] :
        {std::pair {0, "PdteOrdenesAprovision"}, std::pair {1, "TramitadoOrdenesAprovision"}})
        members << pr580DMember(QStringLiteral("OrdenesAprovisionamiento.CodProducto"),
                       QStringLiteral("OrdenesAprovisionamiento.FechaEntrega"), QLatin1String(column),
                       QStringLiteral("OrdenesAprovisionamiento.Cantidad"))
                + QStringLiteral(" FROM OrdenesAprovisionamiento WHERE OrdenesAprovisionamiento.Empresa = ") + n
                + QStringLiteral(" AND OrdenesAprovisionamiento.Estado = %1").arg(estado)
                + product(QStringLiteral("OrdenesAprovisionamiento.CodProducto"))
                + DateCondition(kPR580DFecha, QStringLiteral("OrdenesAprovisionamiento.FechaEntrega"))
                + WarehouseCondition(QStringLiteral("OrdenesAprovisionamiento.Almacen"));
    members << pr580DMember(QStringLiteral("VistaProductosStocks.Producto"), QString(), QStringLiteral("StockActual"),
                   QStringLiteral("SUM(CASE WHEN VistaProductosStocks.Tipo = 0 THEN VistaProductosStocks.Unidades"
                                  " ELSE 0 END) - SUM(CASE WHEN VistaProductosStocks.Tipo = 1"
                                  " THEN VistaProductosStocks.Unidades ELSE 0 END)"))
            + QStringLiteral(" FROM VistaProductosStocks WITH(NOEXPAND) WHERE VistaProductosStocks.Empresa = ") + n
            + product(QStringLiteral("VistaProductosStocks.Producto"))
            + WarehouseCondition(QStringLiteral("VistaProductosStocks.Almacen"))
            + QStringLiteral(" GROUP BY VistaProductosStocks.Producto");

    QString forecast;
    if (const QString code = ExactProduct(); !code.isEmpty()) {
        const TfwInputField *w = Options()->FindField(kPR580DSalidas);
        forecast = ForecastSql(code,
            ForecastRows(w ? w->GetValue().toDouble() : 0, OptionDate(kPR580DFecha),
                Today.isValid() ? Today : QDate::currentDate()));
    }
    return QStringLiteral("SELECT SQ.Producto, SQ.Fecha,"
                          " StockActual = ISNULL(SUM(SQ.StockActual), 0),"
                          " UnidadesPdtServir = ISNULL(SUM(SQ.UnidadesPdtServir), 0),"
                          " UnidadesPdtRecibir = ISNULL(SUM(SQ.UnidadesPdtRecibir), 0),"
                          " CantPlanificada = ISNULL(SUM(SQ.CantPlanificada), 0),"
                          " CantPrevistasSalirProduccion = ISNULL(SUM(SQ.CantPrevSalirProduccion), 0),"
                          " CantPrevistasEntrarProduccion = ISNULL(SUM(SQ.CantPrevEntrarProduccion), 0),"
                          " CantPrevistaSalidas = SUM(ISNULL(SQ.CantPrevistaSalidas, 0)),"
                          " PdteOrdenesAprovision = SUM(ISNULL(SQ.PdteOrdenesAprovision, 0)),"
                          " TramitadoOrdenesAprovision = SUM(ISNULL(SQ.TramitadoOrdenesAprovision, 0))"
                          " FROM (")
        + members.join(QStringLiteral(" UNION ALL ")) + forecast
        + QStringLiteral(") SQ GROUP BY SQ.Producto, SQ.Fecha");
}

void TqrPendientePlanificarDetalle::DoSetupQuery(TfwQueryMaker *maker)
{
    ExpandWarehouse(kPR580DAlmacen);
    maker->SetConnection(m_connection);
    TfwQueryJoin *join = maker->Joins().Add(
        kPR580DProductos, QStringLiteral("Codigo"), QStringLiteral("Detalle"), QStringLiteral("Producto"), jtRight);
    join->SubQuery = detailSql();
    // The balance is the stock at the end of each day only in this order.
    maker->Order().Clear();
    maker->Order().Add(kPR580DProductos, QStringLiteral("Codigo"));
    maker->Order().Add(QString(), QStringLiteral("OrdenFecha"));
    maker->Order().Add(QStringLiteral("Detalle"), QStringLiteral("Fecha"));
}

void TqrPendientePlanificarDetalle::DoBeforeGenerate(reports::TLineReport *report)
{
    CurrentProduct.clear();
    m_balanceProduct = QStringLiteral("\x01");
    m_balance = Currency();
    SetRed(report, QStringLiteral("StockActual"), 1);
    SetRed(report, QStringLiteral("PdteOrdenesAprovision"), 2);
}

void TqrPendientePlanificarDetalle::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    const auto value = [this](const char *name) {
        const TfwQueryCol *c = SelectColumns()->Find(QString(), QStringLiteral("v") + QLatin1String(name));
        const dataset::Field *f = c ? c->Field() : nullptr;
        return f && !f->IsNull() ? f->AsCurrency() : Currency();
    };
    const TfwQueryCol *code = SelectColumns()->Find(QString(), QStringLiteral("vCodigo"));
    const QString product = code && code->Field() ? code->Field()->AsString() : QString();
    if (product != m_balanceProduct) {
        m_balanceProduct = product;
        m_balance = Currency();
    }
    // What the supply orders already processed is shown but never counted.
    m_balance = m_balance + value("StockActual") - value("UnidadesPdtServir") + value("UnidadesPdtRecibir")
        + value("PdteOrdenesAprovision") + value("CantPlanificada") - value("CantPrevistasSalirProduccion")
        + value("CantPrevistasEntrarProduccion") - value("CantPrevistaSalidas");
}

QVariant TqrPendientePlanificarDetalle::shortage() const
{
    Currency saldo;
    if (LineValue(QStringLiteral("_Saldo"), saldo) && saldo.raw() < 0)
        return QVariant::fromValue(Currency() - saldo);
    return {};
}

void TqrPendientePlanificarDetalle::buildCommands()
{
    const auto date = [this] { return OptionDate(kPR580DFecha); };
    AddCommand(QStringLiteral("Crear Pedido Compra"), [this] { CreatePurchaseOrder(CurrentProduct, shortage()); });
    AddSeparator();
    AddCommand(
        QStringLiteral("Crear Orden Aprovisionamiento"), [this] { CreateSupplyOrder(CurrentProduct, shortage()); });
    AddCommand(QStringLiteral("Ver Ordenes Aprovisionamiento"),
        [this, date] { OpenDetail(TPlanningDetail::OrdenesAprovisionamiento, date()); });
    AddSeparator();
    AddCommand(QStringLiteral("Planificar / Crear OP"), [this] { CreateProductionOrder(CurrentProduct, shortage()); });
    AddCommand(QStringLiteral("Planificaciones"), [this, date] {
        // Here the planned orders are filtered by their date.
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR581DD");
        const QString head = QStringLiteral("OrdenesProduccionCab");
        w.FieldFilters << QStringList {head, QStringLiteral("CodConjunto"), CurrentProduct};
        w.FieldFilters << QStringList {head, QStringLiteral("Estado"), QStringLiteral("Planificada")};
        if (const QString d = PlanningDateFilterText(date()); !d.isEmpty())
            w.FieldFilters << QStringList {head, QStringLiteral("Fecha"), d};
        if (!CurrentWarehouse.isEmpty())
            w.FieldFilters << QStringList {head, QStringLiteral("AlmacenProduccion"), CurrentWarehouse};
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(QStringLiteral("Previsto Salir para Producción"),
        [this, date] { OpenDetail(TPlanningDetail::PrevistoSalir, date()); });
    AddCommand(QStringLiteral("Previsto Entrar de Producción"),
        [this, date] { OpenDetail(TPlanningDetail::PrevistoEntrar, date()); });
    AddSeparator();
    AddCommand(
        QStringLiteral("Pendiente Recibir"), [this, date] { OpenDetail(TPlanningDetail::PendienteRecibir, date()); });
    AddCommand(
        QStringLiteral("Pendiente Servir"), [this, date] { OpenDetail(TPlanningDetail::PendienteServir, date()); });
    AddSeparator();
    AddCommand(QStringLiteral("Stock Actual"), [this, date] { OpenDetail(TPlanningDetail::StockActual, date()); });
    AddCommand(QStringLiteral("Ficha Producto"), [this, date] { OpenDetail(TPlanningDetail::FichaProducto, date()); });
}

void TqrPendientePlanificarDetalle::DrillDownColumn(const QString &fieldName)
{
    const QDate date = OptionDate(kPR580DFecha);
    const auto is
        = [&fieldName](const char *name) { return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("UnidadesPdtServir"))
        OpenDetail(TPlanningDetail::PendienteServir, date);
    else if (is("UnidadesPdtRecibir"))
        OpenDetail(TPlanningDetail::PendienteRecibir, date);
    else if (is("StockActual"))
        OpenDetail(TPlanningDetail::StockActual, date);
    else if (is("CantPlanificada"))
        RunCommand(QStringLiteral("Planificaciones"));
    else if (is("CantPrevistasEntrarProduccion"))
        OpenDetail(TPlanningDetail::PrevistoEntrar, date);
    else if (is("CantPrevistasSalirProduccion"))
        OpenDetail(TPlanningDetail::PrevistoSalir, date);
    else if (is("PdteOrdenesAprovision") || is("TramitadoOrdenesAprovision"))
        OpenDetail(TPlanningDetail::OrdenesAprovisionamiento, date);
    else if (const int kind = ProductKind(CurrentProduct); kind == 1)
        RunCommand(QStringLiteral("Crear Orden Aprovisionamiento"));
    else if (kind == 0)
        RunCommand(QStringLiteral("Crear Pedido Compra"));
}

} // namespace talvo::manufacturing
