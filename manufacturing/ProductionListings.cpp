/*
 * Lists production order lines across orders, one listing for consumption and one for output with
 * rejection percentages. A shared base registers the tables, filters and row key, joins the
 * statement, hides restricted rows and opens the order card on drill-down; each listing adds its
 * line component, its columns and its own condition for hidden lines. The output listing also
 * keeps running sums for each summary level, cleared before a run, increased by each line and
 * reset level by level, from which the total bands work out their percentages.
 */
#include "manufacturing/ProductionListings.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

namespace {

// These names serve both to create the components and to refer to their tables in joins, filters
// and columns, so the two uses have to stay equal.
const QString kPlHeaders = QStringLiteral("OrdenesProduccionCab");
const QString kPlConsumption = QStringLiteral("OrdenesProduccionCon");
const QString kPlOutput = QStringLiteral("OrdenesProduccionEnt");
const QString kPlProducts = QStringLiteral("Productos");
const QString kPlSoloTotales = QStringLiteral("SoloTotales");

} // namespace

Currency ProductionRejectPercent(Currency rejected, Currency base)
{
    // Tested before the base, so 0 rejected of 0 gives 0 and not 100. Otherwise 3 of 40 gives 7.5
    // and 1 of 3 gives 33.3333.
    if (rejected.raw() == 0)
        return Currency();
    if (base.raw() == 0)
        return Currency::fromInt(100);
    return Currency::fromDouble(RoundFloat(4, rejected.toDouble() * 100.0 / base.toDouble()));
}

QString ProductionUnflaggedCondition(const QString &table, const QString &field)
{
    // The NULL test is needed because in SQL NULL <> 1 is not true, and rows whose flag was never
    // set would drop out.
    return QStringLiteral("(%1.%2 IS NULL OR %1.%2 <> 1)").arg(table, field);
}

void AddProductionListingCondition(TfwQueryMaker *maker, const QString &condition)
{
    // The filter names no table or field; the condition goes in as SQL text, which the callers
    // here build from fixed table and field names.
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

void OpenProductionOrderCard(const QVariant &numero)
{
    if (numero.isValid() && !numero.isNull() && !numero.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR550"), numero.toString(), false);
}

Currency ProductionQueryValue(const reports::TfwQueryLineReport &report, const QString &table, const QString &field)
{
    const TfwQueryCols &cols = report.Maker()->Cols();
    // The table's own column is looked up first; a column without a table, such as an expression,
    // is used only when that finds nothing.
    const TfwQueryCol *col = table.isEmpty() ? nullptr : cols.Find(table, field);
    if (!col)
        col = cols.Find(QString(), field);
    const dataset::Field *f = col ? col->Field() : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// ---- the base of both listings

TqrProductionLinesListing::TqrProductionLinesListing(
    const TfwContext &context, const TProductionRights &rights, const QString &linesTable, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_context(context)
    , m_linesTable(linesTable)
    , m_rights(rights)
{
}

// Called from the derived constructors once their line component exists, since the base
// constructor has none to register. Cabecera and Productos are null until then.
void TqrProductionLinesListing::AddSources(TfwConnection *connection, TfwDataComponent *lines)
{
    Cabecera = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, kPlHeaders, connection, m_context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kPlProducts, connection, m_context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cabecera, lines, Productos})
        GetSources().Add(source);
    // The drill-down takes the first key value as the order number, so Numero must stay ahead of
    // Linea.
    for (const char *f : {"Numero", "Linea"}) {
        GetKeyCols().Add(m_linesTable, QLatin1String(f));
        DrillDownColumns()->Add(m_linesTable, QLatin1String(f));
    }
    for (const char *f : {"Fecha", "Numero", "CodConjunto", "Estado"})
        Filters()->Add(kPlHeaders, QLatin1String(f));
    Filters()->Add(m_linesTable, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo Totales"), kPlSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrProductionLinesListing::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kPlSoloTotales);
    return option && option->GetValue().toBool();
}

void TqrProductionLinesListing::SetSoloTotales(bool value)
{
    Options()->FindField(kPlSoloTotales)->SetValue(value);
}

void TqrProductionLinesListing::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins, so a line whose product is not found is still listed.
    maker->Joins().Add(kPlHeaders, QStringLiteral("Numero"), m_linesTable, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(m_linesTable, QStringLiteral("Producto"), kPlProducts, QStringLiteral("Codigo"), jtLeft);
    if (!m_rights.AccesoAreasRestingidas) {
        // Restricted orders stay out with all their lines.
        AddProductionListingCondition(
            maker, ProductionUnflaggedCondition(kPlHeaders, QStringLiteral("AccesoRestringido")));
        AddRestrictedLineConditions(maker);
    }
    // An order already present in the statement is kept; order number and line are only the
    // default.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(m_linesTable, QStringLiteral("Numero"));
        maker->Order().Add(m_linesTable, QStringLiteral("Linea"));
    }
}

void TqrProductionLinesListing::DoBeforeGenerate(reports::TLineReport *)
{
    // The option is read at each generation, so a change made after construction takes effect on
    // the next run.
    SetTotalsOnly(SoloTotales());
}

void TqrProductionLinesListing::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    OpenProductionOrderCard(FirstKeyValue(key));
}

// ---- consumption lines

namespace kvPR514 {

TqrOrdenesProduccion::TqrOrdenesProduccion(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionLinesListing(context, rights, kPlConsumption, owner)
{
    DesignTitle << QStringLiteral("Listado Consumos de O.P.");
    // Has to come before AddSources, which registers this component between the header and the
    // products.
    Lineas = TfwDataComponent::Create<TdcOrdenesProduccionCon>(this, kPlConsumption, connection, context);
    AddSources(connection, Lineas);
    for (const char *f : {"Numero", "Fecha", "CodConjunto"})
        DesignColumns()->Add(QLatin1String(f), kPlHeaders);
    for (const char *f : {"Producto", "Descripcion", "NumeroSerie", "CantNecesaria", "CantConsumida", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kPlConsumption);
}

void TqrOrdenesProduccion::AddRestrictedLineConditions(TfwQueryMaker *maker)
{
    // Consumption lines carry a restriction flag of their own, so a line can be hidden although
    // its order is visible.
    AddProductionListingCondition(
        maker, ProductionUnflaggedCondition(kPlConsumption, QStringLiteral("AccesoRestringido")));
}

} // namespace kvPR514

// ---- output lines

namespace kvPR518 {

TqrOrdenesProduccion::TqrOrdenesProduccion(
    TfwConnection *connection, const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TqrProductionLinesListing(context, rights, kPlOutput, owner)
{
    DesignTitle << QStringLiteral("Listado Resultados de O.P.");
    Lineas = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(this, kPlOutput, connection, context);
    // Must precede the percentage columns below, because it creates the Cabecera from which their
    // format is read. Without the selected columns that follow, ProductionQueryValue would find
    // nothing and return 0, and so would the percentages.
    AddSources(connection, Lineas);
    // What the percentages read, whatever the view shows.
    for (const char *f : {"CantidadRechazo", "Cantidad", "CantidadNecesaria"})
        SelectColumns()->Add(kPlOutput, QLatin1String(f));

    const QString format = CompanySettings(*Cabecera)->FmtMargen;
    const struct {
        const char *name;
        const char *caption;
        bool ofProduced;
    } percents[] = {
        {"_PorcRechazo", "% Rechazo (según Cant. Producida)", true},
        {"_PorcRechazo2", "% Rechazo (según Cant. a Producir)", false},
    };
    for (const auto &p : percents) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(p.name));
        c->Title()->SetCaption(QString::fromUtf8(p.caption));
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Format = format;
        // Copied to a local because the handler runs after this constructor has returned, when the
        // percents array that p refers to no longer exists.
        const bool ofProduced = p.ofProduced;
        c->OnCalcValue = [this, ofProduced](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // A detail line uses its own values, a total band the sums of its level. Percentages
            // are thus never added up: 1 rejected of 10 and 1 of 90 show 10 and 1.1111, and their
            // total shows 2 of 100, that is 2.
            const Sums s = level == reports::TLineSummaryLevel::slNone ? lineValues() : m_sums[size_t(level)];
            column.SetValueAsCurrency(ProductionRejectPercent(s.rechazo, ofProduced ? s.cantidad : s.necesaria));
        };
    }

    for (const char *f : {"Numero", "Fecha", "CodConjunto"})
        DesignColumns()->Add(QLatin1String(f), kPlHeaders);
    for (const char *f : {"Producto", "Descripcion", "CantidadNecesaria", "Cantidad", "CantidadRechazo"})
        DesignColumns()->Add(QLatin1String(f), kPlOutput);
    // Totalled, so that the total bands show their own percentages.
    for (const auto &p : percents) {
        reports::TfwQueryReportCol *c = DesignColumns()->Add(QLatin1String(p.name), QString());
        c->Title()->SetCaption(QString::fromUtf8(p.caption));
        c->Total = true;
    }
}

TqrOrdenesProduccion::Sums TqrOrdenesProduccion::lineValues() const
{
    // Reads the row the report's statement is on; a NULL quantity counts as 0.
    return {.rechazo = ProductionQueryValue(*this, kPlOutput, QStringLiteral("CantidadRechazo")),
        .cantidad = ProductionQueryValue(*this, kPlOutput, QStringLiteral("Cantidad")),
        .necesaria = ProductionQueryValue(*this, kPlOutput, QStringLiteral("CantidadNecesaria"))};
}

void TqrOrdenesProduccion::AddRestrictedLineConditions(TfwQueryMaker *maker)
{
    // For output lines the flag that hides a line is PdteVerificar, not AccesoRestringido.
    AddProductionListingCondition(maker, ProductionUnflaggedCondition(kPlOutput, QStringLiteral("PdteVerificar")));
}

void TqrOrdenesProduccion::DoBeforeGenerate(reports::TLineReport *engine)
{
    TqrProductionLinesListing::DoBeforeGenerate(engine);
    // Without this, generating the same report again would start from the sums left by the
    // previous run.
    m_sums.fill(Sums {});
}

void TqrOrdenesProduccion::AccumulateTotals()
{
    const Sums line = lineValues();
    // Every line goes into all levels at once. ResetTotals later clears only the level it is
    // given, so an inner group restarts at zero while the outer ones go on adding.
    for (Sums &s : m_sums) {
        s.rechazo += line.rechazo;
        s.cantidad += line.cantidad;
        s.necesaria += line.necesaria;
    }
}

void TqrOrdenesProduccion::ResetTotals(reports::TLineSummaryLevel level)
{
    // slNone stands for the detail line and has no sums to clear. Other levels index the array
    // unchecked, so their values must stay below its size of 6.
    if (level != reports::TLineSummaryLevel::slNone)
        m_sums[size_t(level)] = Sums {};
}

} // namespace kvPR518

} // namespace talvo::manufacturing
