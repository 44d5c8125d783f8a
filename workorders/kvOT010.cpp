/*
 * Builds the query and the calculated columns of a listing of documents and their lines. The
 * constructor declares the tables, key, columns, option and filters; DoSetupQuery then joins the
 * tables and adds the derived table PC, whose text repeats the header filters. The cost, profit
 * and margin columns and the level sums take their figures from CurrentCost and CurrentImporte, so
 * cells and totals rest on the same values. m_clase decides both which documents are read and how
 * a line is costed, so SetClass has to run before the query is set up.
 */
#include "workorders/kvOT010.h"

#include "customers/SalesAnalysis.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "hr/dmPersonal.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/WorkOrderFind.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

// LoadedProductsCostSubQuery spells OTOrdenCab in its text but qualifies the filter conditions
// with this name, so the two have to name the same table.
const QString kHeaders = WorkOrderHeaderTable();
const QString kLines = QStringLiteral("OTOrdenLin");
const QString kCustomers = QStringLiteral("Clientes");
const QString kFiles = QStringLiteral("OTExpedientes");
const QString kEmployees = QStringLiteral("RHEmpleados");
// Alias of the derived table: the join, the selected column and CurrentCost all use it.
// kLoadedCost likewise has to equal the column name written in the subquery's SELECT.
const QString kLoaded = QStringLiteral("PC");
const QString kLoadedCost = QStringLiteral("ImporteCosteProductos");
const QString kSoloTotales = QStringLiteral("SoloTotales");

using L = reports::TLineSummaryLevel;

// The header filters the derived table repeats, in this order.
struct THeaderFilter {
    const char *field;
    FilterFieldType type;
};
// Used twice: to narrow the derived table and to offer the starting filters. An entry has to be a
// header column, since both uses qualify it with kHeaders.
constexpr THeaderFilter kHeaderFilters[] = {
    {"Numero", FilterFieldType::String},
    {"Fecha", FilterFieldType::DateTime},
    {"Expediente", FilterFieldType::String},
    {"VenCliente", FilterFieldType::Integer},
};

reports::TfwQueryReportCol *addColumn(
    reports::TfwQueryLineReport &report, const char *name, const char *caption, const QString &format)
{
    return products::AddListingColumn(
        report, {.name = name, .caption = caption, .type = reports::TLineContentsType::ctBCD, .format = format});
}

} // namespace

QString LoadedProductsCostSubQuery(int company, int clase, const TfwQueryFilters &filters)
{
    // Gives one row per Numero and Linea: two products costing 10 and 15 in the same line give 25.
    // A line without products gets no row.
    QString text
        = QStringLiteral("SELECT OTOrdenLinProductos.Numero, OTOrdenLinProductos.Linea, "
                         "ImporteCosteProductos=SUM(OTOrdenLinProductos.ImporteCoste) \r\n"
                         "FROM OTOrdenLinProductos\r\n"
                         "LEFT JOIN OTOrdenCab ON \r\n"
                         " (OTOrdenCab.Empresa = OTOrdenLinProductos.Empresa AND OTOrdenCab.Clase = "
                         "OTOrdenLinProductos.Clase) AND (OTOrdenCab.Numero = OTOrdenLinProductos.Numero)\r\n");
    // The WHERE tests header columns, so a product row without its header drops out in spite of
    // the LEFT JOIN. Clase is fixed here because PC is joined by Numero and Linea only; otherwise
    // equal numbers of two classes would be summed together.
    text += QStringLiteral("WHERE OTOrdenCab.Empresa = ") + QString::number(company) + QStringLiteral(" AND ")
        + QStringLiteral("OTOrdenCab.Clase = ") + QString::number(clase) + QStringLiteral("\r\n");
    TfwFieldFilterParser parser;
    for (const THeaderFilter &h : kHeaderFilters) {
        const TfwQueryFilter *f = filters.Find(kHeaders, QLatin1String(h.field));
        // A filter left out here makes the derived table larger, not the listing: rows of PC that
        // match no listed line aren't joined.
        if (!f || f->Raw)
            continue;
        const QString condition
            = customers::SalesFilterCondition(parser, f->Expression, kHeaders + u'.' + QLatin1String(h.field), h.type);
        if (!condition.isEmpty())
            text += condition + QStringLiteral("\r\n");
    }
    text += QStringLiteral("GROUP BY OTOrdenLinProductos.Numero, OTOrdenLinProductos.Linea\r\n");
    return text;
}

Currency WorkOrderLineCost(int clase, int tipoLinea, Currency importeCoste, Currency loadedCost)
{
    // For example, a product line with importeCoste 30 and loadedCost 12 costs 12 in a work order
    // and 30 in another class.
    if (clase == otcOrden && tipoLinea != otlOperacion)
        return loadedCost;
    return importeCoste;
}

namespace kvOT010 {

TqrOTOrden::TqrOTOrden(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Listado Ordenes de Trabajo");
    Cabecera = TfwDataComponent::Create<TdcOTOrdenCab>(this, kHeaders, connection, context);
    Lineas = TfwDataComponent::Create<TdcOTOrdenLin>(this, kLines, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    Expedientes = TfwDataComponent::Create<TdcOTExpedientes>(this, kFiles, connection, context);
    Operarios = TfwDataComponent::Create<hr::TdcRHEmpleados>(this, kEmployees, connection, context);
    Operarios->Caption = QStringLiteral("Operarios");
    if (dataset::Field *alias = Operarios->DataSet()->FindField(QStringLiteral("Alias")))
        alias->setDisplayLabel(QStringLiteral("Nombre Operario"));
    // The line's stored cost is not the listing's cost: "Importe Coste" is.
    if (dataset::Field *cost = Lineas->DataSet()->FindField(QStringLiteral("ImporteCoste")))
        cost->setVisible(false);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Clientes, Expedientes, Operarios})
        GetSources().Add(source);
    // The order matters: DoDrillDown takes the second key value to be Numero.
    for (const char *f : {"Clase", "Numero"})
        GetKeyCols().Add(kHeaders, QLatin1String(f));

    // What the computed columns read on every row, shown or not.
    SelectColumns()->Add(kLoaded, kLoadedCost);
    // A column missing from SelectColumns reads as 0 instead of failing, so removing one here
    // would quietly change cost and margin.
    for (const char *f : {"ImporteCoste", "Importe", "TipoLinea"})
        SelectColumns()->Add(kLines, QLatin1String(f));

    // Dropping the time gives operations begun at 9:00 and at 16:30 on one day the same value.
    ExpressionColumns()->AddExpression(QStringLiteral("FechaInicioOperacionSinHora"),
        QStringLiteral("CONVERT(date, OTOrdenLin.FechaInicioOperacion)"),
        QStringLiteral("Fecha Inicio Operación (sin Hora)"), FilterFieldType::Date, QStringLiteral("dddd dd-mm-yyyy"));

    const QString money = CompanySettings(*Maker())->FmtMoneda;
    // Cost and gross profit are a line's own; their totals are the
    // report's column sums.
    addColumn(*this, "_ImporteCoste", "Importe Coste", money)->OnCalcValue
        = [this](reports::TLineReportCol &c, L level) {
              if (level == L::slNone)
                  c.SetValueAsCurrency(CurrentCost());
          };
    addColumn(*this, "_BenefBruto", "Benef. Bruto", money)->OnCalcValue = [this](reports::TLineReportCol &c, L level) {
        if (level == L::slNone)
            c.SetValueAsCurrency(CurrentImporte() - CurrentCost());
    };
    // A total line's margin comes from its level's sums, never from the
    // lines' percentages.
    addColumn(*this, "_Margen", "% Margen", CompanySettings(*Maker())->FmtMargen)->OnCalcValue
        = [this](reports::TLineReportCol &c, L level) {
              // Two lines with costs 50 and 10 and an Importe of 100 each get a total margin
              // worked out from 60 and 200.
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              if (level == L::slNone)
                  c.SetValueAsCurrency(MarginPercent(kind, CurrentCost(), CurrentImporte()));
              else
                  c.SetValueAsCurrency(MarginPercent(kind, m_costSums.At(level), m_saleSums.At(level)));
          };

    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);

    // The view a user starts from.
    for (const char *f : {"Numero", "Fecha", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kHeaders);
    for (const char *f : {"TipoLinea", "Codigo", "Descripcion", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kLines)->Total = QLatin1String(f) == QLatin1String("Importe");
    // The names are those given to addColumn above; renaming a column means changing both places.
    for (const auto &[name, caption] : {std::pair {"_ImporteCoste", "Importe Coste"},
             std::pair {"_BenefBruto", "Benef. Bruto"}, std::pair {"_Margen", "% Margen"}})
        reports::AddDesignColumn(*this, QLatin1String(name), QString::fromUtf8(caption))->Total = true;
    for (const THeaderFilter &h : kHeaderFilters)
        Filters()->Add(kHeaders, QLatin1String(h.field));
    Filters()->Add(kHeaders, QStringLiteral("Estado"));
    // Has to follow the creation of Cabecera, which SetClass passes the class on to.
    SetClass(otcOrden);
}

void TqrOTOrden::SetClass(int clase)
{
    m_clase = clase;
    Cabecera->SetClass(clase);
}

bool TqrOTOrden::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), kSoloTotales);
}

void TqrOTOrden::SetSoloTotales(bool value)
{
    Options()->FindField(kSoloTotales)->SetValue(value);
}

Currency TqrOTOrden::selected(const QString &table, const QString &field) const
{
    // Zero covers a column not selected, one without a field and a null value. Null is what a line
    // with nothing loaded gives, as the left join finds no row for it in PC.
    const TfwQueryCol *c = SelectColumns()->Find(table, field);
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

Currency TqrOTOrden::CurrentCost() const
{
    // A document without lines still yields a row, with TipoLinea null and read as 0. Its cost is
    // 0 whichever branch WorkOrderLineCost takes, since both costs are null too.
    const TfwQueryCol *type = SelectColumns()->Find(kLines, QStringLiteral("TipoLinea"));
    const int tipoLinea = type && type->Field() && !type->Field()->IsNull() ? type->Field()->AsInteger() : 0;
    return WorkOrderLineCost(
        m_clase, tipoLinea, selected(kLines, QStringLiteral("ImporteCoste")), selected(kLoaded, kLoadedCost));
}

Currency TqrOTOrden::CurrentImporte() const
{
    return selected(kLines, QStringLiteral("Importe"));
}

void TqrOTOrden::DoSetupQuery(TfwQueryMaker *maker)
{
    // The joins are left joins, so a document stays listed when it has no lines, customer, file or
    // operator.
    maker->Joins().Add(kHeaders, QStringLiteral("Clase;Numero"), kLines, QStringLiteral("Clase;Numero"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("VenCliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kHeaders, QStringLiteral("Expediente"), kFiles, QStringLiteral("ID"), jtLeft);
    maker->Joins().Add(kLines, QStringLiteral("Operario"), kEmployees, QStringLiteral("Codigo"), jtLeft);
    maker->Filters().Add(kHeaders, QStringLiteral("Clase"))->Expression = QString::number(m_clase);
    TfwQueryJoin *loaded
        = maker->Joins().Add(kLines, QStringLiteral("Numero;Linea"), kLoaded, QStringLiteral("Numero;Linea"), jtLeft);
    // The Clase filter added above isn't among kHeaderFilters, so the class is passed separately.
    loaded->SubQuery = LoadedProductsCostSubQuery(maker->CompanyNumber, m_clase, maker->Filters());
}

void TqrOTOrden::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // The option is read at each generation, so a change between runs takes effect. Clearing the
    // sums keeps one run's figures out of the next.
    SetTotalsOnly(SoloTotales());
    m_costSums.Clear();
    m_saleSums.Clear();
}

void TqrOTOrden::AccumulateTotals()
{
    // Both sums take the same row and are reset at the same level; otherwise a total margin would
    // compare different sets of lines.
    m_costSums.Add(CurrentCost());
    m_saleSums.Add(CurrentImporte());
}

void TqrOTOrden::ResetTotals(L level)
{
    m_costSums.Reset(level);
    m_saleSums.Reset(level);
}

void TqrOTOrden::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A total or a row without a document number has nothing to open. Otherwise the card gets the
    // whole key, class included, not just Numero.
    const QVariantList parts = KeyValues(key);
    if (parts.size() < 2 || parts.at(1).toString().isEmpty())
        return;
    OpenModuleWindow(WorkOrderCardClass(m_clase), key);
}

} // namespace kvOT010

} // namespace talvo::workorders
