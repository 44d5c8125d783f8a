/*
 * Works out how much stock of each product has to be replenished and turns the result into
 * purchase, supply or production orders. DoSetupQuery checks the options, fixes the horizon in
 * m_horizon and joins one large sub-query of stock figures, plus one of past sales when forecasts
 * are on. For each record FilterRecord reads those figures, has ComputeReplenishmentLine do the
 * arithmetic and keeps the outcome in m_line, from which the calculated columns are filled. The
 * commands and drill-downs then act on the lines shown, using the same options the run was made
 * with.
 */
#include "manufacturing/kvPR363.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/kvPV295.h"
#include "reports/ReportEngine.h"
#include "shell/core/Routines.h"

namespace talvo::manufacturing {

namespace {

// These two names are the aliases of the joined sub-queries. The offered columns, the run's own
// columns and the joins all build on them, so they have to stay the same text everywhere.
const QString rpCalculo = QStringLiteral("#CALCULO_STOCK");
const QString rpVentas = QStringLiteral("#VENTAS_SIN_TEMPORADA");
const QString rpProductos = QStringLiteral("Productos");
const QString rpPrevisiones = QStringLiteral("CalcularPrevisiones");
const QString rpPeriodo = QStringLiteral("Periodo");
const QString rpSerie = QStringLiteral("Serie");
const QString rpFecha = QStringLiteral("FechaPrevision");
const QString rpMostrar = QStringLiteral("Mostrar");
// The captions are constants because the error messages and questions quote them, and the user
// must recognise the option meant. The leading blanks of the next one indent it below this one.
const QString rpCaptionPrevisiones = QStringLiteral("Calcular Ventas Previstas");
const QString rpCaptionPeriodo = QStringLiteral("    según Período Histórico");
const QString rpCaptionFecha = QStringLiteral("Calcular nescesidades hasta Fecha");
const QString rpUrgente = QStringLiteral("_StockAReponerUrgente");
const QString rpPrevisto = QStringLiteral("_StockAReponerPrevisto");
const QChar rpQuote = u'"';

// The figures of "#CALCULO_STOCK" the line reads, as the run's own columns.
const char *const rpFigures[] = {"StockActual", "StockMinimo", "PdteRecibir", "PdteServir", "CantNecesaria",
    "CantConsumida", "CantProducida", "CantAProducir", "CantPlanificada", "PdteOrdenesAprovision"};

// The prefix keeps the columns a run needs for its arithmetic apart from the ones a user can
// choose. StockActual may be in the design or not, but RP_StockActual is always selected.
QString rpRunColumn(const QString &field)
{
    return QStringLiteral("RP_") + field;
}

// A missing column and a null both read as zero. A caller that must tell "no row" from a real zero
// passes isNull, as FilterRecord does for the sales of the period.
Currency rpValue(TfwQueryMaker *maker, const QString &name, bool *isNull = nullptr)
{
    const TfwQueryCol *c = maker->Cols().Find(QString(), name);
    const dataset::Field *f = c ? c->Field() : nullptr;
    if (isNull)
        *isNull = !f || f->IsNull();
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Used where a negative difference has no meaning, such as more consumed than was needed.
Currency rpPositive(Currency value)
{
    return value < Currency() ? Currency() : value;
}

// value * num / den to four decimals, half away from zero.
Currency rpScale(Currency value, std::int64_t num, std::int64_t den)
{
    // A zero divisor yields zero instead of failing, so callers get "no figure" for an empty
    // horizon.
    if (den == 0)
        return {};
    // The product of a raw amount and a factor can exceed 64 bits, so it is formed in 128 bits and
    // narrowed after the division.
    const __int128 raw = static_cast<__int128>(value.raw()) * num;
    __int128 q = raw / den;
    const __int128 r = raw % den;
    // Rounds by comparing twice the remainder with the divisor. For 30 / 7 the raw value is
    // 300000, giving 42857 with remainder 1, so it stays 4.2857; 15 / 7 gives 21428 with remainder
    // 4 and goes up to 2.1429. The signs decide in which direction the last step goes.
    if (2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += (raw < 0) != (den < 0) ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

} // namespace

// Gives the last day of the quarter after the current one. For 15 May the quarter is 1, its first
// day 1 April, six months on is 1 October, and one day back is 30 September. In November the same
// steps run over the year's end to 31 March.
QDate NextQuarterEnd(const QDate &today)
{
    const int quarter = (today.month() - 1) / 3; // 0..3
    const QDate firstOfNext = QDate(today.year(), quarter * 3 + 1, 1).addMonths(6);
    return firstOfNext.addDays(-1);
}

// Measures the time the replenishment has to cover and how the history compares with it. Without a
// valid date after today the other members keep their defaults and just the Forecasts flag is set.
TReplenishmentHorizon ReplenishmentHorizon(
    const QDate &today, const QDate &until, const QDate &from, const QDate &to, bool forecasts)
{
    TReplenishmentHorizon h;
    h.Forecasts = forecasts;
    const qint64 ahead = until.isValid() ? today.daysTo(until) : 0;
    if (ahead <= 0)
        return h;
    // Days counts both today and the last day, whereas ahead is the distance between them. From 1
    // to 30 June ahead is 29, Days is 30 and Weeks is 4.2857.
    h.Days = static_cast<int>(ahead + 1);
    h.Weeks = rpScale(Currency::fromInt(h.Days), 1, 7);
    // The ratio is the length of the history over the distance ahead: 89 days of history against
    // 29 ahead give 3.0690. It needs forecasts and a complete period; otherwise no expected sales
    // are worked out.
    if (forecasts && from.isValid() && to.isValid())
        h.Ratio = rpScale(Currency::fromInt(from.daysTo(to)), 1, ahead);
    return h;
}

// Pure arithmetic on the figures of one product, without touching the query or the report. The
// order of the steps matters, as StockDisponible changes halfway: the urgent figure uses it before
// the expected sales are taken off, the planned figure after.
TReplenishmentLine ComputeReplenishmentLine(const TReplenishmentFigures &f, const TReplenishmentHorizon &h)
{
    TReplenishmentLine l;
    // Both differences stop at zero, so an order that consumed more than it needed does not add
    // stock, and one that produced more than planned does not reduce it.
    l.PdteConsumo = rpPositive(f.CantNecesaria - f.CantConsumida);
    l.PdteDeProducir = rpPositive(f.CantAProducir - f.CantProducida);
    l.StockDisponible = f.PdteRecibir + f.StockActual - f.PdteServir - l.PdteConsumo + l.PdteDeProducir
        + f.CantPlanificada + f.PdteOrdenesAprovision;
    // Example: 40 in stock, 20 to receive, 30 to serve, 10 still to consume and 5 still to produce
    // leave 25 available. With a minimum of 50 the urgent need is 25.
    l.StockAReponerUrgente = rpPositive(f.StockMinimo - l.StockDisponible);
    // With no forecast there is nothing more to subtract, so both needs are the same.
    if (!h.Forecasts) {
        l.StockAReponerPrevisto = l.StockAReponerUrgente;
        return l;
    }
    // Scale over the raw ratio is a division by the ratio: 300 sold at a ratio of 3.0690 come to
    // 97.7517 before rounding. A ratio of zero skips the whole block, and the planned need then
    // equals the urgent one.
    if (h.Ratio > Currency()) {
        // The history scaled from its own length to the horizon's.
        l.SalidasPrevistas = RoundCurrency(0, rpScale(f.SalidasPeriodo, Currency::Scale, h.Ratio.raw()));
        // The weekly mean is taken before the sales are stretched to the lead time, because it is
        // divided by the horizon's days. 98 expected in 30 days give 22.8667 a week.
        if (l.SalidasPrevistas > Currency() && h.Days > 0)
            l.MediaSalidasSemanales = rpScale(l.SalidasPrevistas, 7, h.Days);
        // Stretched to the supplier's lead time: whole units.
        if (l.SalidasPrevistas > Currency() && f.PlazoEntrega > h.Days) {
            // With 98 expected over 30 days and a lead time of 40, this gives 130.6667, and the
            // next line drops the fraction by removing the raw remainder, leaving 130. A lead time
            // within the horizon changes nothing.
            const Currency stretched = rpScale(l.SalidasPrevistas, f.PlazoEntrega, h.Days);
            l.SalidasPrevistas = Currency::fromRaw(stretched.raw() - stretched.raw() % Currency::Scale);
        }
        // From here on the available stock already has the expected sales deducted, and this is
        // the value the report shows.
        l.StockDisponible -= l.SalidasPrevistas;
    }
    // Continuing with 25 available and 130 expected, the stock falls to -105, and a minimum of 50
    // makes the planned need 155.
    l.StockAReponerPrevisto = rpPositive(f.StockMinimo - l.StockDisponible);
    return l;
}

// The first argument is the position chosen in the "Mostrar" list, whose items are added in the
// constructor in this order. Reordering them there changes the meaning of the cases here.
bool KeepReplenishmentLine(int mostrar, const TReplenishmentLine &line, bool soldInPeriod)
{
    const bool nothing = line.StockAReponerPrevisto == Currency() && line.StockAReponerUrgente == Currency();
    switch (mostrar) {
    case 0:
        return !nothing;
    case 1:
        // A product that sold in the period stays even when it needs no replenishment, and one
        // that needs some stays even without sales.
        return soldInPeriod || !nothing;
    default:
        return true;
    }
}

// Builds the SQL that yields one row of figures per product. Each figure has its own sub-query,
// already grouped by product, so every join adds at most one row and the outer sums are not
// multiplied. The two callbacks return condition text for the column they are given, so the same
// warehouse and date limits can be applied to differently named columns.
QString TqrStockAReponerBase::StockFiguresText(
    int company, const TColumnCondition &warehouse, const TColumnCondition &until)
{
    const QString e = QString::number(company);
    const TColumnCondition &wh = warehouse;
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    t += QStringLiteral("SELECT Productos.Codigo, SUM(#StockMinimo.StockMinimo) AS StockMinimo,") + crlf;
    t += QStringLiteral("  SUM(#STOCKS.STOCK) AS StockActual, SUM(#UND_PDT_RECIBIR.PdteRecibir) AS PdteRecibir,")
        + crlf;
    t += QStringLiteral("  SUM(#UND_PDT_SERVIR.PdteServir) AS PdteServir, MAX(#ULT_SALIDA.Fecha) AS FechaUltimaSalida,")
        + crlf;
    t += QStringLiteral("  SUM(#PRODUCCION_NECESIDADES.CantNecesaria) AS CantNecesaria,") + crlf;
    t += QStringLiteral("  SUM(#PRODUCCION_CONSUMO.CantConsumida) AS CantConsumida,") + crlf;
    t += QStringLiteral("  SUM(#PRODUCCION_A_PRODUCIR.CantAProducir) AS CantAProducir,") + crlf;
    t += QStringLiteral("  SUM(#PRODUCCION_PRODUCIDO.CantProducida) AS CantProducida,") + crlf;
    t += QStringLiteral("  SUM(#PRODUCCION_PLANIFICADO.CantPlanificada) AS CantPlanificada,") + crlf;
    t += QStringLiteral("  SUM(#ORDENES_APROVISIONAMIENTO_PDTES.PdteOrdenesAprovision) AS PdteOrdenesAprovision")
        + crlf;
    t += QStringLiteral("FROM Productos") + crlf;
    // Each select passed in has to expose the product under the name Codigo, because the join
    // condition is built on it. The left join keeps products that lack the figure, with null in
    // its place.
    const auto join = [&](const QString &alias, const QString &select) {
        t += QStringLiteral("LEFT JOIN (") + select + QStringLiteral(") ") + alias + QStringLiteral(" ON (") + alias
            + QStringLiteral(".Codigo = Productos.Codigo)") + crlf;
    };
    join(QStringLiteral("#StockMinimo"),
        QStringLiteral("SELECT Producto AS Codigo, SUM(StockMinimo) AS StockMinimo FROM ProductosStocks"
                       " WHERE Empresa = ")
            + e + QStringLiteral(" AND StockMinimo > 0") + wh(QStringLiteral("ProductosStocks.Almacen"))
            + QStringLiteral(" GROUP BY Producto"));
    // Stock is the units of Tipo 0 less those of Tipo 1: 100 and 30 leave 70. No date limit is
    // applied, as this and the minimum describe the present state. NOEXPAND makes the server read
    // the view through its own index.
    join(QStringLiteral("#STOCKS"),
        QStringLiteral("SELECT Producto AS Codigo, SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END)"
                       " - SUM(CASE WHEN Tipo = 1 THEN Unidades ELSE 0 END) AS STOCK"
                       " FROM VistaProductosStocks WITH(NOEXPAND) WHERE Empresa = ")
            + e + wh(QStringLiteral("VistaProductosStocks.Almacen")) + QStringLiteral(" GROUP BY Producto"));
    // The date limit is on the delivery date of the line, not on a date of the document, so one
    // order can count in part.
    join(QStringLiteral("#UND_PDT_RECIBIR"),
        QStringLiteral("SELECT DocumentosComprasLin.Producto AS Codigo, SUM(DocumentosComprasLin.Unidades) AS"
                       " PdteRecibir FROM DocumentosComprasLin INNER JOIN DocumentosComprasCab ON"
                       " (DocumentosComprasCab.Empresa = DocumentosComprasLin.Empresa AND DocumentosComprasCab.TipoDoc"
                       " = DocumentosComprasLin.TipoDoc AND DocumentosComprasCab.Numero = DocumentosComprasLin.Numero)"
                       " WHERE DocumentosComprasCab.Empresa = ")
            + e + QStringLiteral(" AND DocumentosComprasCab.TipoDoc = 2 AND DocumentosComprasCab.Estado < 2")
            + until(QStringLiteral("DocumentosComprasLin.FechaEntrega"))
            + wh(QStringLiteral("DocumentosComprasLin.Almacen"))
            + QStringLiteral(" GROUP BY DocumentosComprasLin.Producto"));
    // Mirrors the purchase figure for sales, again by the delivery date and warehouse of each
    // line.
    join(QStringLiteral("#UND_PDT_SERVIR"),
        QStringLiteral("SELECT DocumentosVentasLin.Producto AS Codigo, SUM(DocumentosVentasLin.Unidades) AS"
                       " PdteServir FROM DocumentosVentasLin INNER JOIN DocumentosVentasCab ON"
                       " (DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa AND DocumentosVentasCab.Numero"
                       " = DocumentosVentasLin.Numero AND DocumentosVentasCab.TipoDoc = DocumentosVentasLin.TipoDoc)"
                       " WHERE DocumentosVentasCab.Empresa = ")
            + e + QStringLiteral(" AND DocumentosVentasCab.TipoDoc = 2 AND DocumentosVentasCab.Estado = 0")
            + until(QStringLiteral("DocumentosVentasLin.FechaEntrega"))
            + wh(QStringLiteral("DocumentosVentasLin.Almacen"))
            + QStringLiteral(" GROUP BY DocumentosVentasLin.Producto"));
    join(QStringLiteral("#ULT_SALIDA"),
        QStringLiteral("SELECT Producto AS Codigo, MAX(Fecha) AS Fecha FROM Movimientos WHERE Empresa = ") + e
            + QStringLiteral(" AND Tipo = 1 AND Origen IN (5, 8)") + until(QStringLiteral("Movimientos.Fecha"))
            + wh(QStringLiteral("Movimientos.Almacen")) + QStringLiteral(" GROUP BY Producto"));
    // Production counts normal orders only (Tipo 0): simulated copies come
    // and go while another user computes component needs.
    const QString consumption
        = QStringLiteral(" FROM OrdenesProduccionCab OPCC LEFT JOIN OrdenesProduccionCon OPCL ON (OPCL.Empresa ="
                         " OPCC.Empresa AND OPCL.Numero = OPCC.Numero) WHERE OPCC.Empresa = ")
        + e + QStringLiteral(" AND OPCC.Estado = 1 AND OPCC.Tipo = 0") + until(QStringLiteral("OPCC.Fecha"))
        + wh(QStringLiteral("OPCL.Almacen")) + QStringLiteral(" GROUP BY OPCL.Producto");
    // The needed and the consumed quantities share one FROM and WHERE text, so they cover exactly
    // the same orders. ComputeReplenishmentLine subtracts one from the other, and a condition
    // changed for one of them alone would distort the difference.
    join(QStringLiteral("#PRODUCCION_NECESIDADES"),
        QStringLiteral("SELECT OPCL.Producto AS Codigo, SUM(OPCL.CantNecesaria) AS CantNecesaria") + consumption);
    join(QStringLiteral("#PRODUCCION_CONSUMO"),
        QStringLiteral("SELECT OPCL.Producto AS Codigo, SUM(OPCL.CantConsumida) AS CantConsumida") + consumption);
    // This takes the quantity of the order header and must select the same orders as the produced
    // figure below, since the two are subtracted as well.
    join(QStringLiteral("#PRODUCCION_A_PRODUCIR"),
        QStringLiteral("SELECT OPCE.CodConjunto AS Codigo, SUM(OPCE.Cantidad) AS CantAProducir"
                       " FROM OrdenesProduccionCab OPCE WHERE OPCE.Empresa = ")
            + e + QStringLiteral(" AND OPCE.Estado = 1 AND OPCE.Tipo = 0") + until(QStringLiteral("OPCE.Fecha"))
            + wh(QStringLiteral("OPCE.AlmacenProduccion")) + QStringLiteral(" GROUP BY OPCE.CodConjunto"));
    // Rejected units count as produced: for an order of 100 with 90 good and 5 rejected, 5 are
    // still to come.
    join(QStringLiteral("#PRODUCCION_PRODUCIDO"),
        QStringLiteral("SELECT OPCE.CodConjunto AS Codigo, SUM(OPCF.CantProducida) + SUM(OPCF.CantRechazo) AS"
                       " CantProducida FROM OrdenesProduccionCab OPCE LEFT JOIN VistaOrdenesProduccionEnt OPCF"
                       " WITH(NOEXPAND) ON (OPCF.Empresa = OPCE.Empresa AND OPCF.Numero = OPCE.Numero)"
                       " WHERE OPCE.Empresa = ")
            + e + QStringLiteral(" AND OPCE.Estado = 1 AND OPCE.Tipo = 0") + until(QStringLiteral("OPCE.Fecha"))
            + wh(QStringLiteral("OPCE.AlmacenProduccion")) + QStringLiteral(" GROUP BY OPCE.CodConjunto"));
    // Planned orders are those in Estado 0, while the production figures above take Estado 1, so
    // an order is not counted in both. The date limit is on the expected finishing date here.
    join(QStringLiteral("#PRODUCCION_PLANIFICADO"),
        QStringLiteral("SELECT CodConjunto AS Codigo, SUM(Cantidad) AS CantPlanificada FROM OrdenesProduccionCab"
                       " WHERE Empresa = ")
            + e + QStringLiteral(" AND Estado = 0 AND Tipo = 0")
            + until(QStringLiteral("OrdenesProduccionCab.FechaFinalizacionPrevista"))
            + wh(QStringLiteral("OrdenesProduccionCab.AlmacenProduccion")) + QStringLiteral(" GROUP BY CodConjunto"));
    join(QStringLiteral("#ORDENES_APROVISIONAMIENTO_PDTES"),
        QStringLiteral("SELECT CodProducto AS Codigo, SUM(Cantidad) AS PdteOrdenesAprovision"
                       " FROM OrdenesAprovisionamiento WHERE Empresa = ")
            + e + QStringLiteral(" AND Estado = 0") + until(QStringLiteral("OrdenesAprovisionamiento.FechaEntrega"))
            + wh(QStringLiteral("OrdenesAprovisionamiento.Almacen")) + QStringLiteral(" GROUP BY CodProducto"));
    t += QStringLiteral("WHERE Productos.Empresa = ") + e + QStringLiteral(" GROUP BY Productos.Codigo") + crlf;
    return t;
}

// Sets up the sources, the options, the offered and calculated columns, the default design and the
// commands. The option names defined here are the keys that DoSetupQuery, FilterRecord and the
// commands read back later.
TqrStockAReponerBase::TqrStockAReponerBase(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPlanningReport(owner)
    , m_connection(connection)
    , m_context(context)
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, rpProductos, connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context);
    GetSources().Add(Productos);
    GetSources().Add(ProductosCategorias);
    GetSources().Add(Proveedores);
    GetKeyCols().Add(rpProductos, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(rpProductos, QStringLiteral("Codigo"));
    UseFilterRecord = true;
    // The conditions name "table.column" or an alias's column as written.
    Parser().SetUseFieldNameAsIs(true);

    Options()->Add(rpCaptionPrevisiones, rpPrevisiones, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(rpCaptionPeriodo, rpPeriodo, TfwInputField::vtText);
    TfwInputField *serie = Options()->Add(QStringLiteral("    y Serie"), rpSerie, TfwInputField::vtText);
    // The blank entry put before the letters lets the user choose no series, in which case
    // DoSetupQuery adds no series condition.
    serie->GetItems() << QString();
    FillSeriesLetters(&serie->GetItems());
    Options()->Add(QStringLiteral("Almacen"), QStringLiteral("Almacen"), TfwInputField::vtText);
    Options()->Add(rpCaptionFecha, rpFecha, TfwInputField::vtDate);
    TfwInputField *mostrar = Options()->Add(rpMostrar, rpMostrar, TfwInputField::vtList);
    // The position of each text is the stored value: 0 needs replenishment, 1 moved in the period,
    // 2 everything.
    mostrar->GetItems() << QStringLiteral("Solo con Stock a Reponer")
                        << QStringLiteral("Solo con Movimiento (en el Periodo Previsión)") << QStringLiteral("Todos");
    mostrar->SetValue(0);

    const std::pair<const char *, const char *> offered[] {{"StockActual", "Stock Actual"},
        {"StockMinimo", "Stock Mínimo"}, {"PdteRecibir", "Pdt. Recibir"}, {"PdteServir", "Pdt. Servir"},
        {"FechaUltimaSalida", "Fecha Últ. Salida"}, {"CantNecesaria", "Cant. Necesaria (Producción)"},
        {"CantAProducir", "Cant. a Producir"}, {"CantPlanificada", "Cant. Planificada (Producción)"},
        {"PdteOrdenesAprovision", "Pdte. Ordenes Aprovision."}};
    // These columns show a figure straight from the sub-query under its plain name. One of them is
    // a date and needs its own type; the others are amounts.
    for (const auto &[field, caption] : offered) {
        const QString name = QLatin1String(field);
        ExpressionColumns()->AddExpression(name, rpCalculo + u'.' + name, QString::fromUtf8(caption),
            name == QStringLiteral("FechaUltimaSalida") ? FilterFieldType::DateTime : FilterFieldType::BCD);
    }
    ExpressionColumns()->AddExpression(QStringLiteral("SalidasPeriodo"), rpVentas + QStringLiteral(".SalidasPeriodo"),
        QStringLiteral("Salidas"), FilterFieldType::BCD);

    const std::pair<const char *, const char *> computed[] {{"_SalidasPrevistas", "Ventas Previstas"},
        {"_MediaSalidasSemanales", "Media Ventas (por semana)"}, {"_PdteConsumo", "Pdt. Consumir"},
        {"_PdteDeProducir", "Pdt. de Producir"}, {"_StockDisponible", "Stock Virtual"},
        {"_StockAReponerUrgente", "Stock a Reponer (Urgente)"}, {"_StockAReponerPrevisto", "Stock a Reponer"}};
    for (const auto &[field, caption] : computed) {
        const QString name = QLatin1String(field);
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
        c->Title()->SetCaption(QString::fromUtf8(caption));
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Format = QStringLiteral("#,##0.##;; ");
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        c->RedStyle = 1;
        // Reads m_line, which FilterRecord filled for the current record, and matches it by column
        // name. The name is captured by value because the loop variable does not outlive the
        // constructor. Summary levels are left alone.
        c->OnCalcValue = [this, name](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            const TReplenishmentLine &l = m_line;
            const std::pair<const char *, Currency> values[] {{"_SalidasPrevistas", l.SalidasPrevistas},
                {"_MediaSalidasSemanales", l.MediaSalidasSemanales}, {"_PdteConsumo", l.PdteConsumo},
                {"_PdteDeProducir", l.PdteDeProducir}, {"_StockDisponible", l.StockDisponible},
                {"_StockAReponerUrgente", l.StockAReponerUrgente}, {"_StockAReponerPrevisto", l.StockAReponerPrevisto}};
            for (const auto &[n, v] : values)
                if (name == QLatin1String(n))
                    column.SetValueAsCurrency(v);
        };
    }
    DesignTitle << QStringLiteral("Informe Stock a Reponer");
    // The default design includes the product code and both replenishment columns, which
    // CreateAutomaticOrders demands. A design without them can still be printed, but the automatic
    // orders stop with a message.
    DesignColumns()->Add(QStringLiteral("Codigo"), rpProductos);
    DesignColumns()->Add(QStringLiteral("Nombre"), rpProductos);
    for (const char *f : {"StockActual", "StockMinimo", "PdteRecibir", "PdteServir"})
        DesignColumns()->Add(QLatin1String(f));
    for (const char *f : {"_StockDisponible", "_StockAReponerUrgente", "_StockAReponerPrevisto"})
        DesignColumns()->Add(QLatin1String(f));
    addCommands();
}

TqrStockAReponerBase::~TqrStockAReponerBase() = default;

// Checks and completes the options first, then computes the horizon, then builds the joins and
// columns. A refusal or a wrong period therefore leaves by an exception before the query has been
// touched.
void TqrStockAReponerBase::DoSetupQuery(TfwQueryMaker *maker)
{
    const QDate t = today();
    ExpandWarehouse();
    const bool forecasts = OptionOn(rpPrevisiones);
    const TfwInputField *mostrarField = Options()->FindField(rpMostrar);
    const int mostrar = mostrarField ? mostrarField->GetValue().toInt() : 0;
    // Whether a product moved is known from the past sales, and those are joined just when
    // forecasts are on, so this choice makes no sense without them.
    if (mostrar == 1 && !forecasts)
        throw EStop(QStringLiteral("No es posible escoger la opción ") + rpQuote + rpMostrar
            + QStringLiteral(": Solo con Movimiento") + rpQuote + QStringLiteral(", si no activa la opción ") + rpQuote
            + rpCaptionPrevisiones + rpQuote);
    QDate until = OptionDate(rpFecha);
    // A date before today can't serve as a horizon. The user is offered the end of the next
    // quarter, and declining aborts the run. Today itself passes, giving a horizon with no days
    // ahead.
    if (until.isValid() && until < t) {
        if (!AskYes(Ask,
                rpQuote + rpCaptionFecha + rpQuote + QStringLiteral(" no puede ser inferior a la fecha actual\n")
                    + QStringLiteral("¿Desea caclular hasta final del proximo trimestre?")))
            throw EAbort();
        until = NextQuarterEnd(t);
        // The new date is also stored in the option, because the detail commands read it from
        // there and have to use the same limit as the run.
        Options()->FindField(rpFecha)->SetValue(until);
    }
    QDate from, to;
    // Emptied first so that a run without forecasts does not keep the period of an earlier one in
    // the column title.
    m_historyText.clear();
    if (forecasts) {
        QString period = OptionText(rpPeriodo).trimmed();
        if (period.isEmpty()) {
            if (!AskYes(Ask,
                    QStringLiteral("Debe Indicar un ") + rpCaptionPeriodo + u'\n'
                        + QStringLiteral("¿Desea poner el trimestre pasado?")))
                throw EAbort();
            period = QStringLiteral("Trimestre Pasado");
            // Storing the default matters beyond display: the history conditions further down read
            // the option's text again instead of this variable.
            Options()->FindField(rpPeriodo)->SetValue(period);
        }
        ParseDateRangeText(ResolvePeriodName(period, t), from, to);
        // The history has to end before the horizon does. The check is skipped when no horizon
        // date was given.
        if (until.isValid() && to.isValid() && to >= until)
            throw EStop(rpQuote + rpCaptionPeriodo + rpQuote
                + QStringLiteral(" no puede ser superior al valor de la opción ") + rpQuote + rpCaptionFecha + rpQuote);
        // A period of a single day is refused as well, since its length from first to last day
        // would be 0 and could not be scaled.
        if (!from.isValid() || !to.isValid() || to <= from)
            throw EStop(rpQuote + rpCaptionPeriodo + QStringLiteral(": Incorrecto") + rpQuote);
        m_historyText = DateToStr(from) + QStringLiteral(" .. ") + DateToStr(to);
    }
    // Kept as a member because FilterRecord uses it for each record, and the commands later check
    // whether the run had forecasts.
    m_horizon = ReplenishmentHorizon(t, until, from, to, forecasts);

    maker->SetConnection(m_connection);
    const int company = Company();
    // The supplier is joined for its lead time. As a left join it keeps products without a usual
    // supplier, whose lead time then reads as 0.
    maker->Joins().Add(rpProductos, QStringLiteral("PreveedorHabitual"), QStringLiteral("Proveedores"),
        QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(rpProductos, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    // Each sub-query gets the warehouse condition on its own column.
    const TColumnCondition warehouse = [this](const QString &column) { return WarehouseCondition(column); };
    // The text starts with AND because it is appended to a WHERE clause that already has a
    // condition. Without a horizon date it is empty and no date limit applies.
    const auto untilCondition = [this, &until](const QString &column) -> QString {
        if (!until.isValid())
            return QString();
        return QStringLiteral(" AND ")
            + ParseCondition(PlanningDateFilterText(until), column, FilterFieldType::DateTime);
    };
    maker->Joins().Add(rpProductos, QStringLiteral("Codigo"), rpCalculo, QStringLiteral("Codigo"), jtLeft)->SubQuery
        = StockFiguresText(company, warehouse, untilCondition);
    // The figures are selected whether the design shows them or not, because FilterRecord can't
    // compute the line without them.
    for (const char *f : rpFigures) {
        const QString field = QLatin1String(f);
        maker->Cols().AddExpression(
            rpRunColumn(field), rpCalculo + u'.' + field, rpRunColumn(field), FilterFieldType::BCD);
    }
    maker->Cols().AddExpression(QStringLiteral("RP_PlazoEntrega"), QStringLiteral("Proveedores.PlazoEntrega"),
        QStringLiteral("RP_PlazoEntrega"), FilterFieldType::Integer);
    if (!maker->Cols().Find(rpProductos, QStringLiteral("Codigo")))
        maker->Cols().Add(rpProductos, QStringLiteral("Codigo"));
    // An order chosen by the user is respected; the product code is just the fallback.
    if (maker->Order().Count() == 0)
        maker->Order().Add(rpProductos, QStringLiteral("Codigo"));
    if (forecasts) {
        // One period text is parsed twice, since delivery notes and work orders keep their date in
        // different columns.
        const QString history = ParseCondition(
            OptionText(rpPeriodo), QStringLiteral("AlbaranesVentasCab.Fecha"), FilterFieldType::DateTime);
        const QString workHistory
            = ParseCondition(OptionText(rpPeriodo), QStringLiteral("OTOrdenCab.Fecha"), FilterFieldType::DateTime);
        QString serie, workSerie;
        const QString letter = OptionText(rpSerie).trimmed();
        if (!letter.isEmpty()) {
            TfwFieldFilterParser &p = Parser();
            if (!p.Parse(
                    letter, QStringLiteral("AlbaranesVentasCab.Serie"), FilterFieldType::SmallInt, SeriesEnumText()))
                throw EStop(p.ErrorText());
            // The same parser object serves both conditions, so its SQL has to be taken out before
            // the next Parse replaces it. The parentheses keep an OR inside the series text from
            // escaping the surrounding ANDs.
            serie = QStringLiteral(" AND (") + p.SQLText() + u')';
            if (!p.Parse(letter, QStringLiteral("OTOrdenCab.Serie"), FilterFieldType::SmallInt, SeriesEnumText()))
                throw EStop(p.ErrorText());
            workSerie = QStringLiteral(" AND (") + p.SQLText() + u')';
        }
        const TColumnCondition &wh = warehouse;
        const QString e = QString::number(company);
        const QString crlf = QStringLiteral("\r\n");
        // A product may appear in one of the two sources and not in the other. Without ISNULL, 20
        // units from delivery notes plus a null from work orders would give null instead of 20.
        QString v = QStringLiteral("SELECT Productos.Codigo, ISNULL(SUM(#UND_ALBARANES_VENTAS.Unidades), 0)"
                                   " + ISNULL(SUM(#UND_OT.Unidades), 0) AS SalidasPeriodo FROM Productos")
            + crlf;
        v += QStringLiteral("LEFT JOIN (SELECT AlbaranesVentasLin.Producto AS Codigo, SUM(AlbaranesVentasLin.Unidades)"
                            " AS Unidades FROM AlbaranesVentasLin LEFT JOIN AlbaranesVentasCab ON"
                            " (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa AND AlbaranesVentasCab.Numero ="
                            " AlbaranesVentasLin.Numero) LEFT JOIN Productos ON (Productos.Empresa ="
                            " AlbaranesVentasLin.Empresa AND Productos.Codigo = AlbaranesVentasLin.Producto)"
                            " WHERE AlbaranesVentasCab.Empresa = ")
            + e + QStringLiteral(" AND Productos.Temporada IS NULL AND (") + history + QStringLiteral(") ")
            + wh(QStringLiteral("AlbaranesVentasLin.Almacen")) + serie
            + QStringLiteral(" GROUP BY AlbaranesVentasLin.Producto) #UND_ALBARANES_VENTAS ON"
                             " (#UND_ALBARANES_VENTAS.Codigo = Productos.Codigo)")
            + crlf;
        // The second source of sales is the work order lines, with the same period, warehouse and
        // series limits on their own columns.
        v += QStringLiteral("LEFT JOIN (SELECT OTOrdenLin.Codigo, SUM(OTOrdenLin.Unidades) AS Unidades FROM OTOrdenCab"
                            " LEFT JOIN OTOrdenLin ON (OTOrdenLin.Empresa = OTOrdenCab.Empresa AND OTOrdenLin.Clase ="
                            " OTOrdenCab.Clase AND OTOrdenLin.Numero = OTOrdenCab.Numero) LEFT JOIN Productos ON"
                            " (Productos.Empresa = OTOrdenLin.Empresa AND Productos.Codigo = OTOrdenLin.Codigo)"
                            " WHERE OTOrdenCab.Empresa = ")
            + e
            + QStringLiteral(
                " AND OTOrdenLin.TipoLinea = 1 AND OTOrdenLin.Clase = 2 AND Productos.Temporada IS NULL AND (")
            + workHistory + QStringLiteral(") ") + wh(QStringLiteral("OTOrdenCab.Almacen")) + workSerie
            + QStringLiteral(" GROUP BY OTOrdenLin.Codigo) #UND_OT ON (#UND_OT.Codigo = Productos.Codigo)") + crlf;
        // Products with no sales get no row, so their joined column is null. FilterRecord relies
        // on that null to tell that a product did not sell in the period.
        v += QStringLiteral("WHERE Productos.Empresa = ") + e
            + QStringLiteral(" GROUP BY Productos.Codigo HAVING ISNULL(SUM(#UND_ALBARANES_VENTAS.Unidades), 0)"
                             " + ISNULL(SUM(#UND_OT.Unidades), 0) > 0")
            + crlf;
        // This join and its RP_ column exist just in runs with forecasts, and FilterRecord reads
        // the column under the same condition.
        maker->Joins().Add(rpProductos, QStringLiteral("Codigo"), rpVentas, QStringLiteral("Codigo"), jtLeft)->SubQuery
            = v;
        maker->Cols().AddExpression(QStringLiteral("RP_SalidasPeriodo"), rpVentas + QStringLiteral(".SalidasPeriodo"),
            QStringLiteral("RP_SalidasPeriodo"), FilterFieldType::BCD);
    }
}

void TqrStockAReponerBase::DoPrepareColumns()
{
}

// Collects the record's figures, computes the line and decides whether it is printed. m_line is
// replaced each time, including for rejected records, so it belongs to the last record examined.
void TqrStockAReponerBase::FilterRecord(const QVariant &, bool &reject)
{
    TfwQueryMaker *maker = Maker();
    TReplenishmentFigures f;
    // The pointers follow the order of rpFigures, because the loop pairs them by index. A figure
    // added to one list has to be added to the other at the same position, or values end up in the
    // wrong members.
    Currency *targets[] {&f.StockActual, &f.StockMinimo, &f.PdteRecibir, &f.PdteServir, &f.CantNecesaria,
        &f.CantConsumida, &f.CantProducida, &f.CantAProducir, &f.CantPlanificada, &f.PdteOrdenesAprovision};
    for (std::size_t i = 0; i < std::size(rpFigures); ++i)
        *targets[i] = rpValue(maker, rpRunColumn(QLatin1String(rpFigures[i])));
    const TfwQueryCol *plazo = maker->Cols().Find(QString(), QStringLiteral("RP_PlazoEntrega"));
    // No supplier or no lead time gives 0, which is never longer than the horizon, so the expected
    // sales are not stretched.
    f.PlazoEntrega = plazo && plazo->Field() && !plazo->Field()->IsNull() ? plazo->Field()->AsInteger() : 0;
    // Starts as true so that, in a run without forecasts, no product counts as sold.
    bool noSales = true;
    if (m_horizon.Forecasts)
        f.SalidasPeriodo = rpValue(maker, QStringLiteral("RP_SalidasPeriodo"), &noSales);
    m_line = ComputeReplenishmentLine(f, m_horizon);
    const TfwInputField *mostrar = Options()->FindField(rpMostrar);
    reject = !KeepReplenishmentLine(mostrar ? mostrar->GetValue().toInt() : 0, m_line, !noSales);
}

void TqrStockAReponerBase::DoBeforeGenerate(reports::TLineReport *report)
{
    // The product picked in an earlier result must not stay the target of the commands once new
    // lines are generated.
    CurrentProduct.clear();
    SetRed(report, QStringLiteral("StockActual"), 1);
    SetRed(report, QStringLiteral("_StockDisponible"), 1);
    SetRed(report, QStringLiteral("PdteOrdenesAprovision"), 2);
}

// Puts the period last resolved by DoSetupQuery into the title of the sales column, so the reader
// sees which dates the figure covers.
void TqrStockAReponerBase::DoBeforeConfigure()
{
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName.compare(QStringLiteral("SalidasPeriodo"), Qt::CaseInsensitive) == 0)
            c->Title()->SetCaption(QStringLiteral("Salidas ") + m_historyText);
    }
}

Currency TqrStockAReponerBase::selected(const QString &name) const
{
    Currency v;
    return LineValue(name, v) ? v : Currency();
}

// Supplies the quantity proposed to the order commands. The planned need is preferred when
// forecasts were used and its column is shown, then the urgent one. An invalid value means the
// line has none, whereas a design with neither column gives zero.
QVariant TqrStockAReponerBase::LineQuantity() const
{
    Currency v;
    if (m_horizon.Forecasts && ShowsColumn(rpPrevisto))
        return LineValue(rpPrevisto, v) ? QVariant::fromValue(v) : QVariant();
    if (ShowsColumn(rpUrgente))
        return LineValue(rpUrgente, v) ? QVariant::fromValue(v) : QVariant();
    return QVariant::fromValue(Currency());
}

// Goes through the report lines from the current one to the end and orders the quantity to
// replenish, one purchase order per supplier. Returns the numbers of the orders created, which is
// an empty list when nothing was ordered.
QStringList TqrStockAReponerBase::CreateAutomaticOrders()
{
    const QString missing = QStringLiteral("Debe incluir en el Informe la columna ");
    if (!ShowsColumn(QStringLiteral("Codigo")))
        throw EStop(missing + rpQuote + QStringLiteral("Cód. de Producto") + rpQuote);
    // Uses the same preference as LineQuantity. If neither column is shown this ends up as the
    // urgent one, and the check below stops with a message.
    const QString column = m_horizon.Forecasts && ShowsColumn(rpPrevisto) ? rpPrevisto : rpUrgente;
    if (!ShowsColumn(column))
        throw EStop(missing + rpQuote + QStringLiteral("Stock a Reponer") + rpQuote);
    reports::TLineReport *r = LineReport();
    dataset::Field *codeField = r ? r->FindLineField(QStringLiteral("Productos_Codigo")) : nullptr;
    dataset::Field *qtyField = r ? r->FindLineField(column) : nullptr;
    if (!codeField || !qtyField)
        return {};
    dataset::DataSet *lines = codeField->dataSet();
    // Remembers which order was opened for each supplier in this run. With suppliers 7, 9 and 7 on
    // three lines, two orders are created and the third line joins the first.
    QList<std::pair<int, QString>> created; // supplier, order
    QStringList orders;
    purchases::TkvPV295 appender(this, m_connection, m_context);
    bool all = false;
    for (; !lines->Eof(); lines->Next()) {
        const QString product = codeField->AsString().trimmed();
        const Currency quantity = qtyField->IsNull() ? Currency() : qtyField->AsCurrency();
        if (product.isEmpty() || quantity <= Currency())
            continue;
        if (!all) {
            TfwRuleNotes notes;
            notes.Ask(QStringLiteral("¿Confirma Pedido de esta Línea?"),
                {QStringLiteral("Cancelar"), QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Si a Todo")});
            const int answer = AskNote(Ask, notes.Notes().first());
            // The answer is the position of the button: 0 cancels, 1 is yes, 2 is no and 3 is yes
            // to all. Cancelling stops the walk but keeps the orders already made, which are still
            // returned. After yes to all the question is not asked again.
            if (answer == 0)
                break;
            if (answer == 2)
                continue;
            all = answer == 3;
        }
        if (!Productos->SelectByPK(product)) {
            Tell(Ask, QStringLiteral("El Producto ") + product + QStringLiteral(" no tiene asignado proveedor"));
            continue;
        }
        // The usual supplier goes first and the last one used is the fallback. With neither, the
        // user is told and the walk continues with the next line.
        int supplier = Productos->PreveedorHabitual->AsInteger();
        if (supplier == 0)
            supplier = Productos->ProveedorUltimo->AsInteger();
        if (supplier == 0) {
            Tell(Ask, QStringLiteral("El Producto ") + product + QStringLiteral(" no tiene asignado proveedor"));
            continue;
        }
        purchases::TOrderLineArgs args;
        for (const auto &[s, number] : created)
            if (s == supplier)
                args.OrderNumber = number;
        args.Supplier = supplier;
        args.Serie = -1;
        args.Fecha = today();
        args.FechaEntrega = today();
        args.Centro = UserCentre;
        args.Producto = product;
        args.Quantity = quantity;
        appender.AddOrderLine(args);
        // An empty number here means that no order for this supplier was known, so the one the
        // appender has just opened is recorded for later lines.
        if (args.OrderNumber.isEmpty()) {
            created << std::pair {supplier, appender.NewOrderNumber};
            orders << appender.NewOrderNumber;
        }
        lines->Edit();
        // The ordered quantity is set to zero in the result, so running the command again over the
        // same lines skips this one instead of ordering it twice.
        qtyField->setAsCurrency(Currency());
        lines->Post();
    }
    return orders;
}

// Registers the commands offered on the lines. Their texts are also the keys that DrillDownColumn
// passes to RunCommand, so a renamed command has to be renamed there too.
void TqrStockAReponerBase::addCommands()
{
    // A function and not a value: the quantity is read when the command runs, for the line
    // selected at that moment.
    const auto quantity = [this] { return LineQuantity(); };
    AddCommand(QStringLiteral("Crear Pedido Compra"), [this, quantity] {
        if (CreatePurchaseOrder(CurrentProduct, quantity())) {
            // Once the order is made the line's need is cleared, so the same quantity isn't
            // proposed again. The planned figure is cleared just in runs with forecasts.
            SetLineValue(rpUrgente, Currency());
            if (m_horizon.Forecasts)
                SetLineValue(rpPrevisto, Currency());
        }
    });
    AddCommand(QStringLiteral("Crear Pedido Compra (Automático)"), [this] {
        const QStringList orders = CreateAutomaticOrders();
        TPlanningWindow w;
        w.Modal = true;
        if (orders.isEmpty()) {
            Tell(Ask, QStringLiteral("No se ha creado ningun Pedido"));
            return;
        }
        // A single order is opened directly by its key, while several open a list restricted to
        // the numbers created.
        if (orders.size() == 1) {
            w.ClassName = QStringLiteral("TkvPV202");
            w.Key = QVariantList {2, orders.first()};
        } else {
            w.ClassName = QStringLiteral("TkvPR516Lista");
            w.Settings << qMakePair(QStringLiteral("Pedidos"), QVariant(orders));
        }
        OpenPlanningWindow(w);
    });
    AddSeparator();
    // The detail gets the option's date, which DoSetupQuery has corrected if needed, so it covers
    // the same span as the figure on the line.
    AddCommand(QStringLiteral("Pendiente Recibir"),
        [this] { OpenDetail(TPlanningDetail::PendienteRecibir, OptionDate(rpFecha)); });
    AddCommand(QStringLiteral("Pendiente Servir"),
        [this] { OpenDetail(TPlanningDetail::PendienteServir, OptionDate(rpFecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Ficha Producto"), [this] { OpenDetail(TPlanningDetail::FichaProducto, {}); });
    AddCommand(QStringLiteral("Stocks"), [this] {
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR032");
        w.Key = QVariantList {CurrentProduct};
        w.Modal = true;
        OpenPlanningWindow(w);
    });
    AddSeparator();
    AddCommand(QStringLiteral("Crear Orden Aprovisionamiento"),
        [this, quantity] { CreateSupplyOrder(CurrentProduct, quantity()); });
    AddCommand(QStringLiteral("Ver Ordenes Aprovisionamiento"),
        [this] { OpenDetail(TPlanningDetail::OrdenesAprovisionamiento, OptionDate(rpFecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Planificar Producción"),
        [this, quantity] { CreateProductionOrder(CurrentProduct, quantity()); });
    AddCommand(QStringLiteral("Planificaciones"),
        [this] { OpenDetail(TPlanningDetail::Planificaciones, OptionDate(rpFecha)); });
    AddSeparator();
    AddCommand(QStringLiteral("Previsto Salir para Producción"),
        [this] { OpenDetail(TPlanningDetail::PrevistoSalir, OptionDate(rpFecha)); });
    AddCommand(QStringLiteral("Previsto Entrar de Producción"),
        [this] { OpenDetail(TPlanningDetail::PrevistoEntrar, OptionDate(rpFecha)); });
}

// Leads from a clicked column to the command that explains or settles its figure. Names are
// compared without regard to case, and a column with no command of its own falls to the last
// branch.
void TqrStockAReponerBase::DrillDownColumn(const QString &fieldName)
{
    const auto is
        = [&fieldName](const char *name) { return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("PdteServir"))
        RunCommand(QStringLiteral("Pendiente Servir"));
    else if (is("PdteRecibir"))
        RunCommand(QStringLiteral("Pendiente Recibir"));
    else if (is("StockActual"))
        RunCommand(QStringLiteral("Stocks"));
    else if (is("CantPlanificada"))
        RunCommand(QStringLiteral("Planificaciones"));
    else if (is("_StockAReponerUrgente") || is("_StockAReponerPrevisto")) {
        // A kit leads to a supply order and another product to a purchase order. If the product
        // can't be found, nothing happens.
        if (Productos->SelectByPK(CurrentProduct))
            RunCommand(Productos->IsKit() ? QStringLiteral("Crear Orden Aprovisionamiento")
                                          : QStringLiteral("Crear Pedido Compra"));
    } else if (is("_PdteConsumo"))
        RunCommand(QStringLiteral("Previsto Salir para Producción"));
    else if (is("_PdteDeProducir"))
        RunCommand(QStringLiteral("Previsto Entrar de Producción"));
    else if (is("Codigo") || is("Nombre") || is("StockMinimo"))
        RunCommand(QStringLiteral("Ficha Producto"));
    else if (is("PdteOrdenesAprovision"))
        RunCommand(QStringLiteral("Ver Ordenes Aprovisionamiento"));
    else {
        // Reached for columns such as the expected sales. The window receives the product, the
        // warehouse and the history period as settings, so it opens on the data behind the line.
        TPlanningWindow w;
        w.ClassName = QStringLiteral("TkvPR002S");
        w.Modal = true;
        w.Settings << qMakePair(QStringLiteral("SetProducto"), QVariant(CurrentProduct))
                   << qMakePair(QStringLiteral("SetAlmacen"), QVariant(CurrentWarehouse))
                   << qMakePair(QStringLiteral("SetPeriodo"), QVariant(OptionText(rpPeriodo)));
        OpenPlanningWindow(w);
    }
}

} // namespace talvo::manufacturing
