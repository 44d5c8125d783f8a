/*
 * Builds the analyses of production orders: detailed costs (kvPR535), productivity (kvPR536), lead
 * times (kvPR538) and summarised costs (kvPR540), on a base that supplies the order and product
 * components, the totals-only option and the drill-down to the order card. Constructors register
 * columns, keys and filters; DoSetupQuery adds the joins and sub-queries behind them, so names in
 * the two must agree. Where there are totals, AccumulateTotals adds the current row to the sums of
 * each summary level, computed columns read the sums of their own level, and ResetTotals clears
 * one level. The user's rights decide whether flagged orders, lines and unverified output are left
 * out.
 */
#include "manufacturing/ProductionAnalyses.h"

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "manufacturing/ProductionListings.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

namespace {

const QString kPaHeaders = QStringLiteral("OrdenesProduccionCab");
const QString kPaOutput = QStringLiteral("OrdenesProduccionEnt");
const QString kPaProducts = QStringLiteral("Productos");
// This name and the next two are aliases of joined sub-queries, not tables. Columns, keys, joins
// and sort order refer to the sub-queries by them, so they must stay the same in all those places.
const QString kPaAnalysis = QStringLiteral("Analisis");
const QString kPaConsumedProducts = QStringLiteral("ProductosConsumo");
const QString kPaIncidences = QStringLiteral("Incidencias");
const QString kPaSoloTotales = QStringLiteral("SoloTotales");
const QString kPaDetallarLotes = QStringLiteral("DetallarLotes");

bool paIsDetail(reports::TLineSummaryLevel level)
{
    // slNone is a detail line. The other levels serve as indexes into m_sums, so callers test this
    // before they index.
    return level == reports::TLineSummaryLevel::slNone;
}

QString paPendingCondition(const TProductionRights &rights, const QString &table)
{
    // The fragment starts with AND, so it can only follow a condition already present in a WHERE
    // clause. Holders of the right get an empty text and see unverified output too.
    return rights.AccesoAreasRestingidas
        ? QString()
        : QStringLiteral(" AND ") + ProductionUnflaggedCondition(table, QStringLiteral("PdteVerificar"));
}

Currency paValue(const QSqlQuery &q, int column)
{
    // A SUM over no lines, or over NULLs alone, comes back as NULL; it is read as zero so that it
    // can be added.
    const QVariant v = q.value(column);
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

} // namespace

// Returns two kinds of row under one set of columns: Nivel 0, one row per order with its planned
// and output costs, and Nivel 1, one row per consumed product. An order for 10 pieces at 5 that
// consumed 4 of A at 3 and 2 of B at 6 gives a Nivel 0 row with CosteOrdenProduccion 50 and two
// Nivel 1 rows with ConsumoCosteConsumo 12 each.
QString CostAnalysisTableSql(int company, bool detailBatches, const TProductionRights &rights)
{
    const QString empresa = QString::number(company);
    // Headers and output lines are summed in separate sub-selects before they are joined; joining
    // first would repeat the header's amounts for each output line. Output counts when its product
    // is the order's own CodConjunto, and the LEFT JOIN keeps orders that have no output yet.
    const QString orders
        = QStringLiteral(
              "SELECT Orden.Empresa, Orden.Numero AS NumeroOP, 0 AS Nivel, Orden.CodConjunto AS OrdenProducto,"
              " Orden.UniAProducir AS OrdenUniAProducir, Orden.CantAProducir AS OrdenCantAProducir,"
              " Entrada.UniProducidas AS OrdenUniProducidas, Entrada.CantProducida AS OrdenCantProducida,"
              " Entrada.UniRechazo AS OrdenUniRechazo, Entrada.CantRechazo AS OrdenCantRechazo,"
              " Orden.CosteOrdenProduccion, Entrada.CosteEntradaProduccion,"
              " NULL AS ConsumoProducto, NULL AS ConsumoCantNecesaria, NULL AS ConsumoCantConsumida,"
              " NULL AS ConsumoPrecioCoste, NULL AS ConsumoCosteConsumo, NULL AS ConsumoLote,"
              " NULL AS ConsumoFechaCaducidad"
              " FROM (SELECT Empresa, Numero, CodConjunto, SUM(Cantidad) AS CantAProducir,"
              " SUM(Unidades) AS UniAProducir, SUM(Cantidad * Precio) AS CosteOrdenProduccion"
              " FROM OrdenesProduccionCab WHERE Empresa = ")
        + empresa
        + QStringLiteral(" GROUP BY Empresa, Numero, CodConjunto) Orden"
                         " LEFT JOIN (SELECT Empresa, Numero, Producto, SUM(Cantidad) AS CantProducida,"
                         " SUM(Unidades) AS UniProducidas, SUM(CantidadRechazo) AS CantRechazo,"
                         " SUM(UnidadesRechazo) AS UniRechazo, SUM(Cantidad * Precio) AS CosteEntradaProduccion"
                         " FROM OrdenesProduccionEnt WHERE Empresa = ")
        + empresa + paPendingCondition(rights, kPaOutput)
        + QStringLiteral(" GROUP BY Empresa, Numero, Producto) Entrada ON (Orden.Empresa = Entrada.Empresa AND"
                         " Orden.Numero = Entrada.Numero AND Orden.CodConjunto = Entrada.Producto)");
    // These grouping columns go together with the batch columns selected below, and the same flag
    // switches both. Selecting them without grouping by them would make SQL Server refuse the
    // query.
    const QString batches = detailBatches ? QStringLiteral(", OrdenesProduccionCon.NumeroSerie,"
                                                           " OrdenesProduccionCon.FechaCaducidad")
                                          : QString();
    // The price is a plain average over the lines, while the cost is the sum of quantity times
    // price. Lines of 1 at 10 and 9 at 20 show a price of 15 and a cost of 190, so the cost can't
    // be recomputed from the two shown columns.
    const QString consumption
        = QStringLiteral(
              "SELECT OrdenesProduccionCon.Empresa, OrdenesProduccionCon.Numero AS NumeroOP, 1 AS Nivel,"
              " NULL AS OrdenProducto, NULL AS OrdenUniAProducir, NULL AS OrdenCantAProducir,"
              " NULL AS OrdenUniProducidas, NULL AS OrdenCantProducida, NULL AS OrdenUniRechazo,"
              " NULL AS OrdenCantRechazo, NULL AS CosteOrdenProduccion, NULL AS CosteEntradaProduccion,"
              " OrdenesProduccionCon.Producto AS ConsumoProducto,"
              " SUM(OrdenesProduccionCon.CantNecesaria) AS ConsumoCantNecesaria,"
              " SUM(OrdenesProduccionCon.CantConsumida) AS ConsumoCantConsumida,"
              " AVG(OrdenesProduccionCon.Precio) AS ConsumoPrecioCoste,"
              " SUM(OrdenesProduccionCon.CantConsumida * OrdenesProduccionCon.Precio) AS ConsumoCosteConsumo, ")
        + (detailBatches ? QStringLiteral("OrdenesProduccionCon.NumeroSerie AS ConsumoLote,"
                                          " OrdenesProduccionCon.FechaCaducidad AS ConsumoFechaCaducidad")
                         : QStringLiteral("NULL AS ConsumoLote, NULL AS ConsumoFechaCaducidad"))
        + QStringLiteral(" FROM OrdenesProduccionCon LEFT JOIN Productos ON (OrdenesProduccionCon.Empresa ="
                         " Productos.Empresa AND OrdenesProduccionCon.Producto = Productos.Codigo)"
                         " WHERE OrdenesProduccionCon.Empresa = ")
        + empresa
        + (rights.AccesoAreasRestingidas ? QString()
                                         : QStringLiteral(" AND ")
                    + ProductionUnflaggedCondition(
                        QStringLiteral("OrdenesProduccionCon"), QStringLiteral("AccesoRestringido")))
        + QStringLiteral(" GROUP BY OrdenesProduccionCon.Empresa, OrdenesProduccionCon.Numero,"
                         " OrdenesProduccionCon.Producto")
        + batches;
    // UNION matches columns by position, so a column added to one half needs its counterpart, or a
    // NULL, at the same place in the other. Although UNION drops equal rows, none are lost: each
    // half selects all the columns it groups by, and Nivel keeps the halves apart.
    return orders + QStringLiteral(" UNION ") + consumption + u' ';
}

// Returns output rows, by order, product and reject result, together with hours rows, by order and
// section. The columns of the other kind are NULL in each, so quantities and hours meet only when
// they are summed.
QString ProductivityAnalysisTableSql(int company, const TProductionRights &rights)
{
    const QString empresa = QString::number(company);
    const QString pending = paPendingCondition(rights, kPaOutput);
    // SQL Server does not accept a column alias in GROUP BY, so this expression is written out
    // both in the select list and in the grouping. NULL and any value other than 1 fall into the
    // empty text.
    const QString result = QStringLiteral("CASE WHEN ResultadoRechazo = 1 THEN 'Imprevisto' ELSE '' END");
    // The needed quantities come from the output lines, grouped by product alone, while the
    // produced ones are also split by reject result. A product with both results gives two rows,
    // each carrying the product's whole needed quantity.
    const QString output
        = QStringLiteral("SELECT Entrada.Empresa, Entrada.Numero AS NumeroOP, Entrada.Producto AS OrdenProducto,"
                         " Orden.UniAProducir AS OrdenUniAProducir, Orden.CantAProducir AS OrdenCantAProducir,"
                         " Entrada.UniProducidas AS OrdenUniProducidas, Entrada.CantProducida AS OrdenCantProducida,"
                         " Entrada.UniRechazo AS OrdenUniRechazo, Entrada.CantRechazo AS OrdenCantRechazo,"
                         " Entrada.PorcRechazo AS OrdenPorcRechazo, Entrada.ResultadoRechazo AS OrdenResultadoRechazo,"
                         " NULL AS HorasSeccion, NULL AS HorasTotalHoras, NULL AS HorasTotalOperarios,"
                         " NULL AS HorasOperarios"
                         " FROM (SELECT Empresa, Numero, Producto, SUM(CantidadNecesaria) AS CantAProducir,"
                         " SUM(UnidadesNecesarias) AS UniAProducir FROM OrdenesProduccionEnt WHERE Empresa = ")
        + empresa + pending
        + QStringLiteral(" GROUP BY Empresa, Numero, Producto) Orden FULL JOIN (SELECT Empresa, Numero, Producto, ")
        + result
        + QStringLiteral(" AS ResultadoRechazo, SUM(Cantidad) AS CantProducida, SUM(Unidades) AS UniProducidas,"
                         " SUM(CantidadRechazo) AS CantRechazo, SUM(UnidadesRechazo) AS UniRechazo,"
                         " AVG(PorcRechazo) AS PorcRechazo FROM OrdenesProduccionEnt WHERE Empresa = ")
        + empresa + pending + QStringLiteral(" GROUP BY Empresa, Numero, Producto, ") + result
        + QStringLiteral(") Entrada ON (Orden.Empresa = Entrada.Empresa AND Orden.Numero = Entrada.Numero AND"
                         " Orden.Producto = Entrada.Producto)");
    // HorasOperarios multiplies line by line before summing: 2 hours with 3 operators and 4 hours
    // with 1 make 10, whereas the two totals multiplied (6 hours by 4 operators) would make 24.
    // That is why productivity reads this column and not the other two.
    const QString hours
        = QStringLiteral("SELECT Empresa, Numero AS NumeroOP, NULL AS OrdenProducto, NULL AS OrdenUniAProducir,"
                         " NULL AS OrdenCantAProducir, NULL AS OrdenUniProducidas, NULL AS OrdenCantProducida,"
                         " NULL AS OrdenUniRechazo, NULL AS OrdenCantRechazo, NULL AS OrdenPorcRechazo,"
                         " NULL AS OrdenResultadoRechazo, Seccion AS HorasSeccion, SUM(TotalHoras) AS HorasTotalHoras,"
                         " SUM(NumeroOperarios) AS HorasTotalOperarios,"
                         " SUM(TotalHoras * NumeroOperarios) AS HorasOperarios"
                         " FROM OrdenesProduccionHoras WHERE Empresa = ")
        + empresa + QStringLiteral(" GROUP BY Empresa, Numero, Seccion");
    // The halves are matched by position, so their column lists must be changed together.
    return output + QStringLiteral(" UNION ") + hours + u' ';
}

// ---- the base of the analyses

TqrProductionAnalysis::TqrProductionAnalysis(TfwConnection *connection, const TfwContext &context,
    const TProductionRights &rights, bool silentDrillDown, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_context(context)
    , m_rights(rights)
    , m_silentDrillDown(silentDrillDown)
{
    // Must be settled before the components below are created, because they are given this
    // connection. Without one from the caller, the analysis opens a connection of its own.
    m_connection = connection;
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    Cabecera = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, kPaHeaders, m_connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPaProducts, m_connection, context);
    // SoloTotales, SetSoloTotales and DoBeforeGenerate work on this option, so it is added in the
    // base constructor and starts switched off.
    Options()->Add(QStringLiteral("Solo Totales"), kPaSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrProductionAnalysis::SoloTotales() const
{
    // A missing option reads as off.
    const TfwInputField *option = Options()->FindField(kPaSoloTotales);
    return option && option->GetValue().toBool();
}

void TqrProductionAnalysis::SetSoloTotales(bool value)
{
    // Uses the option without a null test, relying on the constructor having added it.
    Options()->FindField(kPaSoloTotales)->SetValue(value);
}

void TqrProductionAnalysis::DoBeforeGenerate(reports::TLineReport *)
{
    // The option is read at each generation, so a change made after construction takes effect on
    // the next run. ClearSums follows so that totals of an earlier run are not added to.
    SetTotalsOnly(SoloTotales());
    ClearSums();
}

QVariant TqrProductionAnalysis::OrderOfKey(const QVariant &key) const
{
    // Fits the reports whose key is the order number alone. A report with a longer key must
    // override this, as kvPR535 does.
    return FirstKeyValue(key);
}

void TqrProductionAnalysis::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant numero = OrderOfKey(key);
    // With the silent flag off, an exception raised while the card opens reaches the caller; with
    // it on, it is swallowed below. The clicked column and band make no difference: any click
    // leads to the order card.
    if (!m_silentDrillDown) {
        OpenProductionOrderCard(numero);
        return;
    }
    try {
        OpenProductionOrderCard(numero);
    } catch (...) {
        // These analyses leave a failed opening unsaid.
    }
}

void TqrProductionAnalysis::AddRestrictedHeaderCondition(TfwQueryMaker *maker) const
{
    // The condition is placed on the order header, so a flagged order disappears with all its
    // rows.
    if (!m_rights.AccesoAreasRestingidas)
        AddProductionListingCondition(
            maker, ProductionUnflaggedCondition(kPaHeaders, QStringLiteral("AccesoRestringido")));
}

TfwQueryCol *TqrProductionAnalysis::AddDerivedColumn(
    const QString &table, const QString &name, const QString &label, FilterFieldType type)
{
    // For table "Analisis" and name "Nivel" the SQL text is "Analisis.Nivel". The table name is
    // also stored on the column, since the design columns and keys refer to it by table and name
    // together.
    TfwQueryCol *c = ExpressionColumns()->AddExpression(name, table + u'.' + name, label, type);
    c->TableName = table;
    return c;
}

reports::TfwQueryReportCol *TqrProductionAnalysis::AddComputedColumn(const QString &name, const QString &title,
    const QString &format, std::function<void(reports::TLineReportCol &, reports::TLineSummaryLevel)> calc)
{
    // `calc` is called with the level being printed and sets the value itself. When it returns
    // without setting one, as several of them do on detail lines or on totals, this code gives the
    // column no value.
    reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = format;
    c->OnCalcValue = std::move(calc);
    return c;
}

// ---- detailed cost analysis

namespace kvPR535 {

TqrAnalisisProduccion::TqrAnalisisProduccion(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionAnalysis(connection, context, rights, true, owner)
{
    // The `true` handed to the base makes a failed opening of the order card silent. kvPR536 and
    // kvPR538 pass the same.
    DesignTitle << QStringLiteral("Analisis Costos Producción");
    GetSources().Add(Cabecera);
    GetSources().Add(Productos, QStringLiteral("Productos a Producir"));
    // The names have to match the column aliases of CostAnalysisTableSql, because AddDerivedColumn
    // turns them directly into SQL. A column renamed there must be renamed here too.
    const struct {
        const char *name;
        const char *label;
        FilterFieldType type;
    } columns[] = {
        {"Nivel", "Nivel", FilterFieldType::Integer},
        {"OrdenProducto", "Cod. Producto a Producir", FilterFieldType::String},
        {"OrdenUniAProducir", "Unid. a Producir", FilterFieldType::BCD},
        {"OrdenCantAProducir", "Cant. a Producir", FilterFieldType::BCD},
        {"OrdenUniProducidas", "Unid. Producidas", FilterFieldType::BCD},
        {"OrdenCantProducida", "Cant. Producida", FilterFieldType::BCD},
        {"OrdenUniRechazo", "Unid. Rechazadas", FilterFieldType::BCD},
        {"OrdenCantRechazo", "Cant. Rechazada", FilterFieldType::BCD},
        {"ConsumoProducto", "Cod. Producto de Consumo", FilterFieldType::String},
        {"ConsumoCantNecesaria", "Cant. Necesaria", FilterFieldType::BCD},
        {"ConsumoCantConsumida", "Cant. Consumida", FilterFieldType::BCD},
        {"ConsumoLote", "Lote Consumido", FilterFieldType::String},
        {"ConsumoFechaCaducidad", "Lote (Fecha Caducidad) Consumido", FilterFieldType::DateTime},
        {"ConsumoPrecioCoste", "Precio Coste", FilterFieldType::BCD},
        {"ConsumoCosteConsumo", "Coste Consumo", FilterFieldType::BCD},
        {"CosteOrdenProduccion", "Coste Previsto", FilterFieldType::BCD},
        {"CosteEntradaProduccion", "Coste Previsto (Entradas)", FilterFieldType::BCD},
    };
    for (const auto &c : columns)
        AddDerivedColumn(kPaAnalysis, QLatin1String(c.name), QString::fromUtf8(c.label), c.type);
    // The consumed product gets its own set of columns beside those of the produced one, with "
    // Consumo" after each label to tell them apart. A field added to this list must also be
    // selected by the ProductosConsumo sub-query in DoSetupQuery.
    TdcProductos &p = *Productos;
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {p.Nombre, p.Categoria, p.Atributo1, p.Atributo2,
             p.Atributo3, p.Atributo4, p.Estatus, p.Referencia, p.Alias, p.LibreClave1, p.LibreClave2}) {
        TfwQueryCol *c
            = AddDerivedColumn(kPaConsumedProducts, f->FieldName(), f->DisplayLabel() + QStringLiteral("  Consumo"),
                f == p.Estatus ? FilterFieldType::Integer : FilterFieldType::String);
        // Lookup list and status texts are carried over from the product fields, as a derived
        // column is created from just a name, a label and a type.
        if (const TfwFieldAnnex *annex = FieldAnnexOf(f))
            c->LookupClass = annex->LookupListClass;
        if (f == p.Estatus)
            c->EnumText = p.Estatus->GetEnumText();
    }
    // What the differences read, whatever the view shows.
    for (const char *f : {"Nivel", "ConsumoCosteConsumo", "CosteOrdenProduccion", "CosteEntradaProduccion"})
        SelectColumns()->AddExpression(QLatin1String(f), kPaAnalysis + u'.' + QLatin1String(f));
    // Nivel comes first and the order number second. OrderOfKey reads the second part, so this
    // order, and that of the drill-down columns below, can't change without changing it.
    for (const char *f : {"Nivel", "NumeroOP"})
        GetKeyCols().Add(kPaAnalysis, QLatin1String(f));
    // A line opens its order: the header's number is the row's NumeroOP.
    DrillDownColumns()->Add(kPaAnalysis, QStringLiteral("Nivel"));
    DrillDownColumns()->Add(kPaHeaders, QStringLiteral("Numero"));

    // Reads the company's settings through Cabecera, which the base constructor has already
    // created.
    const QString format = CompanySettings(*Cabecera)->FmtPrecioCoste;
    // Computed for totals alone, because planned cost and consumption never share a row: the first
    // is on the Nivel 0 row, the second on the Nivel 1 rows. Planned 50 against consumption of 12
    // and 12 gives 26 in the order's total.
    AddComputedColumn(QStringLiteral("_DifernciaCosteOP"), QStringLiteral("Diferencia Coste"), format,
        [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (!paIsDetail(level))
                column.SetValueAsCurrency(m_sums[size_t(level)].coste - m_sums[size_t(level)].consumo);
        });
    // The same difference measured against the cost of what was actually received: 8 pieces at 5
    // against a consumption of 24 gives 16.
    AddComputedColumn(QStringLiteral("_DifernciaCosteOPEntrada"), QStringLiteral("Diferencia Coste (Entrada)"), format,
        [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (!paIsDetail(level))
                column.SetValueAsCurrency(m_sums[size_t(level)].costeEntrada - m_sums[size_t(level)].consumo);
        });

    // Off by default; switched on, the consumption rows are split by batch and expiry date.
    Options()->Add(QStringLiteral("Detallar Lotes"), kPaDetallarLotes, TfwInputField::vtBoolean)->SetValue(false);
    for (const char *f : {"Fecha", "Numero", "CodConjunto", "Estado"})
        Filters()->Add(kPaHeaders, QLatin1String(f));
    DesignColumns()->Add(QStringLiteral("Numero"), kPaHeaders);
    for (const char *f : {"Nivel", "OrdenProducto", "OrdenCantAProducir", "OrdenCantProducida", "ConsumoProducto",
             "ConsumoCantConsumida", "ConsumoCosteConsumo", "CosteOrdenProduccion", "CosteEntradaProduccion"})
        DesignColumns()->Add(QLatin1String(f), kPaAnalysis);
    // Totalled, so that the total bands show the differences.
    for (const char *f : {"_DifernciaCosteOP", "_DifernciaCosteOPEntrada"})
        DesignColumns()->Add(QLatin1String(f), QString())->Total = true;
}

bool TqrAnalisisProduccion::DetallarLotes() const
{
    const TfwInputField *option = Options()->FindField(kPaDetallarLotes);
    return option && option->GetValue().toBool();
}

void TqrAnalisisProduccion::SetDetallarLotes(bool value)
{
    // Takes effect the next time the query is built, since DoSetupQuery reads the option.
    Options()->FindField(kPaDetallarLotes)->SetValue(value);
}

QVariant TqrAnalisisProduccion::OrderOfKey(const QVariant &key) const
{
    // Overrides the base, whose first key part would be Nivel here. A key with fewer than two
    // parts gives an invalid value instead of an index error.
    const QVariantList parts = KeyValues(key);
    return parts.size() >= 2 ? parts.at(1) : QVariant();
}

void TqrAnalisisProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    const int company = maker->CompanyNumber;
    // The join repeats the header for each row of the sub-query: once for the order itself and
    // once for each consumed product. The sub-query is built here because it depends on the
    // company, the batch option and the rights.
    TfwQueryJoin *analysis = maker->Joins().Add(
        kPaHeaders, QStringLiteral("Empresa;Numero"), kPaAnalysis, QStringLiteral("Empresa;NumeroOP"), jtLeft);
    analysis->SubQuery = CostAnalysisTableSql(company, DetallarLotes(), m_rights);
    // OrdenProducto is NULL on consumption rows, so the produced product's columns stay empty
    // there. The ProductosConsumo join below works the other way round and stays empty on the
    // order's own row.
    maker->Joins().Add(
        kPaAnalysis, QStringLiteral("Empresa;OrdenProducto"), kPaProducts, QStringLiteral("Empresa;Codigo"), jtLeft);
    TfwQueryJoin *consumed = maker->Joins().Add(kPaAnalysis, QStringLiteral("Empresa;ConsumoProducto"),
        kPaConsumedProducts, QStringLiteral("Empresa;Codigo"), jtLeft);
    // A second reading of Productos under another alias, needed because one row set shows data of
    // both the produced and the consumed product.
    consumed->SubQuery = QStringLiteral("SELECT Empresa, Codigo, Nombre, Categoria, Atributo1, Atributo2, Atributo3,"
                                        " Atributo4, Estatus, Referencia, Alias, CosteNeto, UltimoCoste, TVTarifaVenta,"
                                        " LibreClave1, LibreClave2, AccesoRestringido FROM Productos WHERE Empresa = ")
        + QString::number(company) + u' ';
    AddRestrictedHeaderCondition(maker);
    // Applied only when the view brings no order of its own. Sorting by Nivel after the number
    // puts each order's own row ahead of its consumption.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPaHeaders, QStringLiteral("Numero"));
        maker->Order().Add(kPaAnalysis, QStringLiteral("Nivel"));
        maker->Order().Add(kPaAnalysis, QStringLiteral("ConsumoProducto"));
    }
}

void TqrAnalisisProduccion::AccumulateTotals()
{
    // Nivel tells which amounts the row carries. The values read here come from the columns the
    // constructor adds to SelectColumns, so they are present even when the view hides them.
    const bool consumption = ProductionQueryValue(*this, QString(), QStringLiteral("Nivel")).raw() != 0;
    const Currency consumo = ProductionQueryValue(*this, QString(), QStringLiteral("ConsumoCosteConsumo"));
    const Currency coste = ProductionQueryValue(*this, QString(), QStringLiteral("CosteOrdenProduccion"));
    const Currency costeEntrada = ProductionQueryValue(*this, QString(), QStringLiteral("CosteEntradaProduccion"));
    // Each level keeps its own running sum, so the row is added to all of them; ResetTotals later
    // clears the levels one at a time.
    for (Sums &s : m_sums) {
        if (consumption) {
            s.consumo += consumo;
        } else {
            s.coste += coste;
            s.costeEntrada += costeEntrada;
        }
    }
}

void TqrAnalisisProduccion::ResetTotals(reports::TLineSummaryLevel level)
{
    // Clears one level and leaves the others running, so starting a new group does not disturb the
    // grand total. The detail level has no sums to clear.
    if (!paIsDetail(level))
        m_sums[size_t(level)] = Sums {};
}

} // namespace kvPR535

// ---- productivity analysis

namespace kvPR536 {

TqrAnalisisProduccion::TqrAnalisisProduccion(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionAnalysis(connection, context, rights, true, owner)
{
    DesignTitle << QStringLiteral("Analisis Productividad");
    GetSources().Add(Cabecera);
    GetSources().Add(Productos);
    // The names repeat the column aliases of ProductivityAnalysisTableSql and must be changed
    // together with them.
    const struct {
        const char *name;
        const char *label;
        FilterFieldType type;
    } columns[] = {
        {"OrdenProducto", "Cod. Producto a Producir", FilterFieldType::String},
        {"OrdenUniAProducir", "Unid. a Producir", FilterFieldType::BCD},
        {"OrdenCantAProducir", "Cant. a Producir", FilterFieldType::BCD},
        {"OrdenUniProducidas", "Unid. Producidas", FilterFieldType::BCD},
        {"OrdenCantProducida", "Cant. Producida", FilterFieldType::BCD},
        {"OrdenUniRechazo", "Unid. Rechazadas", FilterFieldType::BCD},
        {"OrdenCantRechazo", "Cant. Rechazada", FilterFieldType::BCD},
        {"OrdenPorcRechazo", "% Rechazo", FilterFieldType::Float},
        {"OrdenResultadoRechazo", "Resultado Rechazo", FilterFieldType::String},
        {"HorasSeccion", "Horas Sección", FilterFieldType::String},
        {"HorasTotalHoras", "Total Horas", FilterFieldType::Float},
        {"HorasTotalOperarios", "Total Operarios", FilterFieldType::Float},
        {"HorasOperarios", "Horas x Operarios", FilterFieldType::Float},
    };
    for (const auto &c : columns)
        AddDerivedColumn(kPaAnalysis, QLatin1String(c.name), QString::fromUtf8(c.label), c.type);
    // This count belongs to the whole order and is repeated on each of its rows, so adding it up
    // over the rows would count the incidences several times.
    AddDerivedColumn(kPaIncidences, QStringLiteral("TotalIncidencias"), QStringLiteral("Total Incidencias"),
        FilterFieldType::Integer);
    // AccumulateTotals needs OrdenCantProducida and HorasOperarios whatever the view shows;
    // HorasOperarios is not even among the default columns.
    for (const char *f : {"OrdenCantProducida", "HorasTotalHoras", "HorasTotalOperarios", "HorasOperarios"})
        SelectColumns()->AddExpression(QLatin1String(f), kPaAnalysis + u'.' + QLatin1String(f));
    // All rows of an order, output and hours alike, share this key, and it is enough to open the
    // order.
    GetKeyCols().Add(kPaAnalysis, QStringLiteral("NumeroOP"));
    // The header's number is the row's NumeroOP.
    DrillDownColumns()->Add(kPaHeaders, QStringLiteral("Numero"));

    // Quantity produced per hour of one operator: each section's hours count
    // once per operator who worked them.
    AddComputedColumn(QStringLiteral("_Productividad"), QStringLiteral("Productividad (c/h/o) "),
        CompanySettings(*Cabecera)->FmtPrecioCoste,
        [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // A detail row holds either a quantity or hours, never both, so the ratio exists just
            // for totals.
            if (paIsDetail(level))
                return;
            const Sums &s = m_sums[size_t(level)];
            // Without recorded hours the column is left without a value, which also avoids
            // dividing by zero.
            if (s.horasOperarios == 0)
                return;
            // Rounded to four decimals: 120 pieces over 10 operator hours give 12, and 100 pieces
            // over 7 give 14.2857.
            column.SetValueAsCurrency(Currency::fromDouble(RoundFloat(4, s.producida.toDouble() / s.horasOperarios)));
        });

    for (const char *f : {"Fecha", "Numero", "CodConjunto", "Estado"})
        Filters()->Add(kPaHeaders, QLatin1String(f));
    DesignColumns()->Add(QStringLiteral("Numero"), kPaHeaders);
    for (const char *f : {"OrdenProducto", "OrdenCantAProducir", "OrdenCantProducida", "OrdenCantRechazo",
             "HorasSeccion", "HorasTotalHoras", "HorasTotalOperarios"})
        DesignColumns()->Add(QLatin1String(f), kPaAnalysis);
    DesignColumns()->Add(QStringLiteral("_Productividad"), QString())->Total = true;
}

QVariant TqrAnalisisProduccion::OrderOfKey(const QVariant &key) const
{
    return FirstKeyValue(key);
}

void TqrAnalisisProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString empresa = QString::number(maker->CompanyNumber);
    // The incidences are counted per order before the join, so there is at most one row for each
    // header. Joining the incidence lines themselves would multiply the analysis rows and with
    // them the totals.
    TfwQueryJoin *incidences = maker->Joins().Add(
        kPaHeaders, QStringLiteral("Empresa;Numero"), kPaIncidences, QStringLiteral("Empresa;Numero"), jtLeft);
    incidences->SubQuery = QStringLiteral("SELECT Empresa, Numero, COUNT(*) AS TotalIncidencias FROM"
                                          " OrdenesProduccionIncidencias WHERE Empresa = ")
        + empresa + QStringLiteral(" GROUP BY Empresa, Numero ");
    TfwQueryJoin *analysis = maker->Joins().Add(
        kPaHeaders, QStringLiteral("Empresa;Numero"), kPaAnalysis, QStringLiteral("Empresa;NumeroOP"), jtLeft);
    // Brings several rows per order; those of the hours have no OrdenProducto and so find no
    // product in the next join.
    analysis->SubQuery = ProductivityAnalysisTableSql(maker->CompanyNumber, m_rights);
    maker->Joins().Add(
        kPaAnalysis, QStringLiteral("Empresa;OrdenProducto"), kPaProducts, QStringLiteral("Empresa;Codigo"), jtLeft);
    AddRestrictedHeaderCondition(maker);
    if (maker->Order().Count() == 0)
        maker->Order().Add(kPaHeaders, QStringLiteral("Numero"));
}

void TqrAnalisisProduccion::AccumulateTotals()
{
    // Unlike kvPR535, the row's kind is not tested: output rows have no hours and hours rows have
    // no quantity, so both figures can be added on each row.
    const Currency producida = ProductionQueryValue(*this, QString(), QStringLiteral("OrdenCantProducida"));
    const double horasOperarios = ProductionQueryValue(*this, QString(), QStringLiteral("HorasOperarios")).toDouble();
    for (Sums &s : m_sums) {
        s.producida += producida;
        s.horasOperarios += horasOperarios;
    }
}

void TqrAnalisisProduccion::ResetTotals(reports::TLineSummaryLevel level)
{
    // Quantity and hours of a level are cleared together; clearing one without the other would
    // distort the ratio of the next group.
    if (!paIsDetail(level))
        m_sums[size_t(level)] = Sums {};
}

} // namespace kvPR536

// ---- lead-time analysis

namespace kvPR538 {

TqrAnalisisProduccion::TqrAnalisisProduccion(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionAnalysis(connection, context, rights, true, owner)
{
    DesignTitle << QStringLiteral("Analisis Plazos Producción");
    // Created after the base constructor has settled m_connection. Unlike the other analyses, this
    // one reads the output lines as a plain source and has neither sub-queries nor sums.
    Lineas = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(this, kPaOutput, m_connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Productos})
        GetSources().Add(source);
    // DATEDIFF with `day` counts the midnights between the two dates, not spans of 24 hours: a
    // start at 23:00 and an entry at 01:00 the next morning give 1, and both on the same day give
    // 0. If either date is NULL the result is NULL.
    ExpressionColumns()->AddExpression(QStringLiteral("Direfencia"),
        QStringLiteral("DATEDIFF ( day , OrdenesProduccionEnt.FechaInicio, OrdenesProduccionEnt.Fecha ) "),
        QStringLiteral("Días de Diferencia"), FilterFieldType::Integer);
    GetKeyCols().Add(kPaHeaders, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kPaHeaders, QStringLiteral("Numero"));
    for (const char *f : {"Fecha", "Numero", "CodConjunto", "Estado"})
        Filters()->Add(kPaHeaders, QLatin1String(f));
    for (const char *f : {"Numero", "CodConjunto"})
        DesignColumns()->Add(QLatin1String(f), kPaHeaders);
    for (const char *f : {"Producto", "FechaInicio", "Fecha", "Cantidad"})
        DesignColumns()->Add(QLatin1String(f), kPaOutput);
    // Repeats the expression's name exactly as registered above; the two spellings have to match.
    DesignColumns()->Add(QStringLiteral("Direfencia"), QString());
}

void TqrAnalisisProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    // One row for each output line of the order; the LEFT JOIN lets an order without lines through
    // as a single row.
    maker->Joins().Add(kPaHeaders, QStringLiteral("Numero"), kPaOutput, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(kPaOutput, QStringLiteral("Producto"), kPaProducts, QStringLiteral("Codigo"), jtLeft);
    AddRestrictedHeaderCondition(maker);
    // The header condition above filters by the order's own flag; this one looks at the individual
    // output lines, which carry a separate flag.
    if (!m_rights.AccesoAreasRestingidas)
        AddProductionListingCondition(maker, ProductionUnflaggedCondition(kPaOutput, QStringLiteral("PdteVerificar")));
    if (maker->Order().Count() == 0) {
        // Within an order the lines follow their line number, unless the view sets its own order.
        maker->Order().Add(kPaHeaders, QStringLiteral("Numero"));
        maker->Order().Add(kPaOutput, QStringLiteral("Linea"));
    }
}

} // namespace kvPR538

// ---- summarised cost analysis

namespace kvPR540 {

Currency TqrAnalisisCostosResumido::Order::costeUnidad() const
{
    // An order below the closed state gives zero, as its consumption may still grow. The test on
    // `producida` prevents a division by zero. Consumption of 24 for 8 pieces gives 3.
    if (estado < poCerrada || producida.raw() == 0)
        return Currency();
    return Currency::fromDouble(RoundFloat(4, consumo.toDouble() / producida.toDouble()));
}

Currency TqrAnalisisCostosResumido::Order::desvio() const
{
    if (estado < poCerrada || precio.raw() == 0)
        return Currency();
    // Percentage by which the real unit cost departs from the order's price. A cost of 3 against a
    // price of 5 gives -40, and 6 against 5 gives 20. A price of zero is caught above because it
    // is the divisor.
    return Currency::fromDouble(RoundFloat(4, costeUnidad().toDouble() * 100.0 / precio.toDouble() - 100.0));
}

// Without a connection this analysis uses the session's, where the others leave it to the base to
// open one. It also passes `false` for the silent flag, so errors from opening the card reach the
// user's code.
TqrAnalisisCostosResumido::TqrAnalisisCostosResumido(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionAnalysis(connection ? connection : SessionConnection, context, rights, false, owner)
{
    DesignTitle << QStringLiteral("Analisis Costos Producción");
    GetSources().Add(Cabecera);
    GetSources().Add(Productos);
    // readOrder looks up these header columns for each row, so they are selected whatever the view
    // shows.
    for (const char *f : {"Numero", "Estado", "Cantidad", "Precio"})
        SelectColumns()->Add(kPaHeaders, QLatin1String(f));
    GetKeyCols().Add(kPaHeaders, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kPaHeaders, QStringLiteral("Numero"));

    const TCompanySettings settings = CompanySettings(*Cabecera);
    const QString amounts = QStringLiteral("#,##0.00;; ");
    using Calc = std::function<Currency(const Order &)>;
    // Registers a column filled on detail lines alone. `value` is captured by copy because the
    // calculation runs long after this constructor has returned.
    const auto detailOnly = [this](const QString &name, const QString &title, const QString &format, Calc value) {
        AddComputedColumn(
            name, title, format, [this, value](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                // Reads m_order, which AccumulateTotals loads from the current row. The values are
                // right only if that has run for the row before its line is computed.
                if (paIsDetail(level))
                    column.SetValueAsCurrency(value(m_order));
            });
    };
    detailOnly(QStringLiteral("_CantidadAProducir"), QStringLiteral("Cantidad a Producir"), settings->FmtCantidad,
        [](const Order &o) { return o.cantidad; });
    detailOnly(QStringLiteral("_CantidadProducida"), QStringLiteral("Cantidad Producida"), settings->FmtCantidad,
        [](const Order &o) { return o.producida; });
    detailOnly(QStringLiteral("_CantidadRechazada"), QStringLiteral("Cantidad Rechazada"), settings->FmtCantidad,
        [](const Order &o) { return o.rechazada; });
    // Registers a percentage that also works in totals. There it is computed again from the summed
    // quantities and not averaged from the orders' percentages, so an order of 90 pieces weighs
    // nine times as much as one of 10.
    const auto percent = [this](const QString &name, const QString &title, const QString &format, bool ofProduced) {
        AddComputedColumn(
            name, title, format, [this, ofProduced](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                if (paIsDetail(level)) {
                    column.SetValueAsCurrency(
                        ProductionRejectPercent(m_order.rechazada, ofProduced ? m_order.producida : m_order.cantidad));
                    return;
                }
                const Sums &s = m_sums[size_t(level)];
                column.SetValueAsCurrency(ProductionRejectPercent(s.rechazada, ofProduced ? s.producida : s.cantidad));
            });
    };
    percent(
        QStringLiteral("_PorcRechazo"), QStringLiteral("% Rechazo (según Cant. Producida)"), settings->FmtMargen, true);
    percent(QStringLiteral("_PorcRechazo2"), QStringLiteral("% Rechazo (según Cant. a Producir)"), settings->FmtMargen,
        false);
    detailOnly(QStringLiteral("_ImporteConsumoTotal"), QStringLiteral("Importe Consumo Total"), amounts,
        [](const Order &o) { return o.consumo; });
    detailOnly(QStringLiteral("_CosteUnidad"), QStringLiteral("Coste Unidad (Consumo)"),
        QStringLiteral("#,##0.0000;; "), [](const Order &o) { return o.costeUnidad(); });
    detailOnly(QStringLiteral("_PorcDesvioCoste"), QStringLiteral("% Desvio Coste"), settings->FmtMargen,
        [](const Order &o) { return o.desvio(); });

    auto *types = TfwDataComponent::Create<TdcProductosTipos>(nullptr, QString(), m_connection, context);
    // The component has no other owner and is freed when the constructor ends. The columns made in
    // the loop therefore capture strings and no pointer to its fields.
    std::unique_ptr<TdcProductosTipos> typesOwner(types);
    if (types->SelectAll())
        for (types->DataSet()->First(); !types->DataSet()->Eof(); types->DataSet()->Next()) {
            const QString code = types->Codigo->AsString();
            const QString description = types->Descripcion->AsString();
            const QString name = QStringLiteral("_CostePor") + code;
            // Trimmed and put in upper case exactly as readOrder does for its keys: "mp " and "MP"
            // meet under "MP". If one side changed alone, the column would show zero.
            const QString key = code.trimmed().toUpper();
            // One column per product type found now; types added later appear when the report is
            // constructed again. An order that consumed nothing of the type yields zero, the
            // default of value().
            detailOnly(name, QStringLiteral("Coste en ") + (description.isEmpty() ? code : description), amounts,
                [key](const Order &o) { return o.porTipo.value(key); });
            m_typeColumns << name;
        }
    // Collects consumption whose type is NULL or blank, since readOrder turns both into an empty
    // key.
    detailOnly(QStringLiteral("_CostePor"), QStringLiteral("Coste en (Sin Tipo)"), amounts,
        [](const Order &o) { return o.porTipo.value(QString()); });

    for (const char *f : {"Fecha", "Numero", "CodConjunto", "Estado"})
        Filters()->Add(kPaHeaders, QLatin1String(f));
    for (const char *f : {"Numero", "Fecha", "CodConjunto", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kPaHeaders);
    // Of these, just the reject percentage is marked for totals; the others have no value outside
    // detail lines.
    for (const char *f : {"_CantidadAProducir", "_CantidadProducida", "_PorcRechazo", "_ImporteConsumoTotal",
             "_CosteUnidad", "_PorcDesvioCoste"})
        DesignColumns()->Add(QLatin1String(f), QString())->Total = QLatin1String(f) == QLatin1String("_PorcRechazo");
}

void TqrAnalisisCostosResumido::DoSetupQuery(TfwQueryMaker *maker)
{
    // The query stays at one row per order. Output and consumption are not joined here: readOrder
    // fetches them with separate queries for each row.
    maker->Joins().Add(kPaHeaders, QStringLiteral("CodConjunto"), kPaProducts, QStringLiteral("Codigo"), jtLeft);
    AddRestrictedHeaderCondition(maker);
    if (maker->Order().Count() == 0)
        maker->Order().Add(kPaHeaders, QStringLiteral("Numero"));
}

void TqrAnalisisCostosResumido::readOrder()
{
    // Starts from an empty order, so nothing of the previous row remains when a query below finds
    // no lines.
    m_order = Order {};
    const TfwQueryCol *numeroCol = Maker()->Cols().Find(kPaHeaders, QStringLiteral("Numero"));
    const TfwQueryCol *estadoCol = Maker()->Cols().Find(kPaHeaders, QStringLiteral("Estado"));
    // A column missing from the query, or one without a field yet, gives an empty number and state
    // 0, and state 0 keeps unit cost and deviation from being computed if it lies below poCerrada.
    const QString numero = numeroCol && numeroCol->Field() ? numeroCol->Field()->AsString() : QString();
    m_order.estado = estadoCol && estadoCol->Field() ? estadoCol->Field()->AsInteger() : 0;
    m_order.cantidad = ProductionQueryValue(*this, kPaHeaders, QStringLiteral("Cantidad"));
    m_order.precio = ProductionQueryValue(*this, kPaHeaders, QStringLiteral("Precio"));
    const sql::SqlParams params {
        {QStringLiteral("@EMPRESA"), Maker()->CompanyNumber}, {QStringLiteral("@NUMERO"), numero}};
    // Output lines pending verification count only for a holder of the
    // right (the view sums them all).
    QSqlQuery result = m_connection->ADOConnection().exec(m_rights.AccesoAreasRestingidas
            ? QStringLiteral("SELECT CantProducida, CantRechazo FROM VistaOrdenesProduccionEnt WITH(NOEXPAND) "
                             "WHERE Empresa = :@EMPRESA AND Numero = :@NUMERO")
            : QStringLiteral("SELECT Cantidad AS CantProducida, CantidadRechazo AS CantRechazo FROM"
                             " OrdenesProduccionEnt WHERE Empresa = :@EMPRESA AND Numero = :@NUMERO AND ")
                + ProductionUnflaggedCondition(kPaOutput, QStringLiteral("PdteVerificar")),
        params);
    // Adding up in a loop serves both queries: the one on the view, which returns sums, and the
    // one on the table, which returns the individual lines.
    while (result.next()) {
        m_order.producida += paValue(result, 0);
        m_order.rechazada += paValue(result, 1);
    }
    // The restriction stands in the ON clause and not in WHERE, so an order whose lines are all
    // left out still returns one row. Its type and amount are NULL, and paValue reads the amount
    // as zero.
    QSqlQuery consumption = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT OPL.TipoProducto, Importe=Sum(OPL.Importe) FROM OrdenesProduccionCab OPC"
                       " LEFT JOIN OrdenesProduccionCon OPL ON (OPC.Empresa = OPL.Empresa AND OPL.Numero = OPC.Numero")
            + (m_rights.AccesoAreasRestingidas ? QString()
                                               : QStringLiteral(" AND ")
                        + ProductionUnflaggedCondition(QStringLiteral("OPL"), QStringLiteral("AccesoRestringido")))
            + QStringLiteral(") WHERE OPC.Empresa = :@EMPRESA AND OPC.Numero = :@NUMERO GROUP BY OPL.TipoProducto"),
        params);
    while (consumption.next()) {
        const Currency importe = paValue(consumption, 1);
        // The total takes in every type, including a code for which the constructor made no
        // column, so the type columns shown may add up to less than this.
        m_order.consumo += importe;
        // Adds instead of assigning, because codes that differ just in case or surrounding blanks
        // share one key: 10 under "mp" and 5 under "MP" become 15.
        m_order.porTipo[consumption.value(0).toString().trimmed().toUpper()] += importe;
    }
}

void TqrAnalisisCostosResumido::AccumulateTotals()
{
    // Must come first: the sums below and the detail columns both take their figures from the
    // order it loads. This costs two database queries per row.
    readOrder();
    // Quantities alone are summed, as the reject percentages are the one kind of column here that
    // gives a value in totals.
    for (Sums &s : m_sums) {
        s.cantidad += m_order.cantidad;
        s.producida += m_order.producida;
        s.rechazada += m_order.rechazada;
    }
}

void TqrAnalisisCostosResumido::ResetTotals(reports::TLineSummaryLevel level)
{
    // The next group of this level starts from zero quantities, while the remaining levels keep
    // what they have gathered.
    if (!paIsDetail(level))
        m_sums[size_t(level)] = Sums {};
}

} // namespace kvPR540

} // namespace talvo::manufacturing
