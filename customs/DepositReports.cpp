/*
 * Builds two warehouse-deposit reports on the query-report engine. Each constructor declares the
 * data sources, columns and options; DoSetupQuery later supplies the joins and filters, and
 * DoBeforeGenerate applies the totals-only choice. The movements report computes one extra column
 * from an amount and a rate it selects itself, while the inventory report joins the products to a
 * grouped subquery written by DepositInventorySql. Options are found again by name when the query
 * is set up, so the names used in both places have to agree.
 */
#include "customs/DepositReports.h"

#include "customs/CustomsReportParts.h"
#include "customs/dmDepositoAlmacen.h"
#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customs {

namespace {

const QString kCab = QStringLiteral("DepositoAlmacenCab");
const QString kLin = QStringLiteral("DepositoAlmacenLin");
const QString kClientes = QStringLiteral("Clientes");
const QString kProductos = QStringLiteral("Productos");
const QString kCategorias = QStringLiteral("ProductosCategorias");
const QString kProveedores = QStringLiteral("Proveedores");
// Name of the grouped subquery in the inventory report. The raw stock filter spells it out as
// literal text, so a change here has to be made there too.
const QString kInventario = QStringLiteral("Inventario");
const QString kCodigo = QStringLiteral("Codigo");
const QString kSoloTotales = QStringLiteral("SoloTotales");
const QString kAlmacen = QStringLiteral("Almacen");
const QString kPeriodo = QStringLiteral("PeriodoActual");
const QString kSituacion = QStringLiteral("Situacion");
const QString kMostrarSinStock = QStringLiteral("MostrarSinStock");

// Callers test the result for null and then treat the option as unset.
const TfwInputField *option(const reports::TfwQueryLineReport &report, const QString &name)
{
    return report.Options()->FindField(name);
}

// " AND (condition)" for a typed filter; nothing for a blank text.
QString parsedCondition(const QString &text, const QString &field, FilterFieldType type, const QString &items = {})
{
    if (text.trimmed().isEmpty())
        return QString();
    TfwFieldFilterParser parser;
    // The field names passed in are already qualified by table, such as DepositoAlmacenLin.Fecha,
    // and have to reach the SQL unchanged.
    parser.SetUseFieldNameAsIs(true);
    // A refused text ends the run here, so a mistyped filter does not turn into a report without
    // that filter.
    if (!parser.Parse(text.trimmed(), field, type, items))
        RaiseStop(parser.ErrorText());
    // A text can parse and still give no SQL, and an empty pair of brackets would break the
    // statement. The brackets also keep an OR in the typed filter from loosening the conditions
    // before it.
    return parser.SQLText().trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + parser.SQLText() + u')';
}

} // namespace

Currency DepositAmountInLocalCurrency(Currency importe, double cotizacion)
{
    // A tie is rounded to the even neighbour, so long columns of converted amounts do not drift
    // upwards. An amount of 200 at a rate of 1.5 gives 300.
    return importe.mulRoundEven(cotizacion);
}

// ---- movements -----------------------------------------------------------

TqrDepositoAlmacen::TqrDepositoAlmacen(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Movimientos de Depositos");
    TReportSources sources {*this, context};
    sources.add<TdcDepositoAlmacenCab>(kCab, QStringLiteral("Cabecera"));
    sources.add<TdcDepositoAlmacenLin>(kLin, QStringLiteral("Lineas"));
    sources.add<TdcClientes>(kClientes);
    sources.add<TdcProductos>(kProductos);
    sources.add<TdcProveedores>(kProveedores);
    // Number and line together identify a movement, so the pair serves both as row key and as
    // drill-down key.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"Numero", "Linea"})
            cols->Add(kLin, QLatin1String(f));
    // What the amount in the company's currency reads, whatever the view shows.
    SelectColumns()->Add(kLin, QStringLiteral("Importe"));
    SelectColumns()->Add(kCab, QStringLiteral("Cotizacion"));

    reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QStringLiteral("_ImporteDL"));
    c->Title()->SetCaption(QStringLiteral("Importe (DL)"));
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = CompanySettings(*Maker())->FmtMoneda;
    // Runs for each detail row. On a summary level it leaves the column untouched, since a rate
    // belongs to a single row; the design column is marked as totalled instead.
    c->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const TfwQueryCol *importe = SelectColumns()->Find(kLin, QStringLiteral("Importe"));
        const TfwQueryCol *cotizacion = SelectColumns()->Find(kCab, QStringLiteral("Cotizacion"));
        const Currency amount = importe && importe->Field() ? importe->Field()->AsCurrency() : Currency();
        // A missing column, a missing field or a null rate counts as 0, so an amount of 500
        // without a rate shows 0 and not an unconverted 500.
        const double rate
            = cotizacion && cotizacion->Field() && !cotizacion->Field()->IsNull() ? cotizacion->Field()->AsFloat() : 0;
        column.SetValueAsCurrency(DepositAmountInLocalCurrency(amount, rate));
    };
    reports::AddDesignColumn(*this, QStringLiteral("_ImporteDL"), QStringLiteral("Importe (DL)"))->Total = true;

    // Fecha exists in both the header and the lines, so each design column is added together with
    // its source.
    for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kCab);
    for (const char *f : {"TipoMov", "Fecha", "Producto", "Descripcion", "Partida", "Unidades", "Importe"})
        DesignColumns()->Add(QLatin1String(f), kLin);
    AddTotalsOnlyOption(*this);
}

// The left joins keep a header that has no lines, and a line whose product or consignee is not
// found.
void TqrDepositoAlmacen::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kCab, QStringLiteral("Numero"), kLin, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(kCab, QStringLiteral("VenCliente"), kClientes, kCodigo, jtLeft);
    maker->Joins().Add(kLin, QStringLiteral("Producto"), kProductos, kCodigo, jtLeft);
    maker->Joins().Add(kLin, QStringLiteral("Destinatario"), kProveedores, kCodigo, jtLeft);
}

void TqrDepositoAlmacen::DoBeforeGenerate(reports::TLineReport *)
{
    ApplyTotalsOnly(*this);
}

void TqrDepositoAlmacen::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    // The drill-down key carries number and line, but the card is opened by the deposit number
    // alone; a blank number opens nothing.
    const QVariant numero = documents::SingleKey(key);
    if (!numero.toString().trimmed().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR601"), numero);
}

// ---- inventory -----------------------------------------------------------

QString DepositInventorySql(int company, const QString &periodo, int situacion, const QString &almacen)
{
    // The company condition comes first because each later piece starts with " AND ". With company
    // 3 and nothing else chosen, the whole condition is "DepositoAlmacenLin.Empresa = 3".
    QString where = QStringLiteral(" DepositoAlmacenLin.Empresa = ") + QString::number(company);
    where += parsedCondition(periodo, QStringLiteral("DepositoAlmacenLin.Fecha"), FilterFieldType::DateTime);
    if (situacion > 0)
        where += parsedCondition(
            QString::number(situacion), QStringLiteral("DepositoAlmacenLin.Situacion"), FilterFieldType::SmallInt);
    where += parsedCondition(almacen, QStringLiteral("DepositoAlmacenLin.Almacen"), FilterFieldType::String);
    // Each non-summed column selected has to appear in the GROUP BY as well. An entry of 10 and an
    // exit of -4 for the same customer, product, lot and expiry date give one row with 6 units.
    // The left join keeps lines without a header, under a null customer.
    return QStringLiteral("SELECT DepositoAlmacenLin.Empresa, DepositoAlmacenCab.VenCliente,"
                          " DepositoAlmacenLin.Producto, DepositoAlmacenLin.Partida,"
                          " DepositoAlmacenLin.FechaCaducidad, Unidades = SUM(DepositoAlmacenLin.Unidades),"
                          " Cantidad = SUM(DepositoAlmacenLin.Cantidad),"
                          " CantidadDUA = SUM(DepositoAlmacenLin.CantidadDUA),"
                          " Importe = SUM(DepositoAlmacenLin.Importe)"
                          " FROM DepositoAlmacenLin LEFT JOIN DepositoAlmacenCab"
                          " ON DepositoAlmacenLin.Empresa = DepositoAlmacenCab.Empresa"
                          " AND DepositoAlmacenLin.Numero = DepositoAlmacenCab.Numero"
                          " WHERE")
        + where
        + QStringLiteral(" GROUP BY DepositoAlmacenLin.Empresa, DepositoAlmacenCab.VenCliente,"
                         " DepositoAlmacenLin.Producto, DepositoAlmacenLin.Partida,"
                         " DepositoAlmacenLin.FechaCaducidad");
}

namespace kvPR652 {

// The company is kept because the subquery is written by hand and needs its number when the query
// is set up.
TqrIventario::TqrIventario(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
{
    DesignTitle << QStringLiteral("Inventario Depositos");
    TReportSources sources {*this, context};
    sources.add<TdcProductos>(kProductos);
    sources.add<TdcProductosCategorias>(kCategorias);
    sources.add<TdcClientes>(kClientes);
    GetKeyCols().Add(kProductos, kCodigo);
    // Each name here must be a column that the subquery returns, since it becomes an expression
    // such as Inventario.Unidades.
    const struct {
        const char *name;
        FilterFieldType type;
        const char *title;
    } columns[] = {
        {"VenCliente", FilterFieldType::Integer, "Cliente"},
        {"Partida", FilterFieldType::String, "Partida"},
        {"FechaCaducidad", FilterFieldType::Date, "Fecha Caducidad"},
        {"Unidades", FilterFieldType::BCD, "Unidades"},
        {"Cantidad", FilterFieldType::BCD, "Cantidad"},
        {"CantidadDUA", FilterFieldType::BCD, "Cantidad DUA"},
        {"Importe", FilterFieldType::BCD, "Importe"},
    };
    for (const auto &c : columns)
        ExpressionColumns()->AddExpression(
            QLatin1String(c.name), kInventario + u'.' + QLatin1String(c.name), QString::fromUtf8(c.title), c.type);

    TfwInputField *almacen = Options()->Add(QStringLiteral("Almacen"), kAlmacen, TfwInputField::vtText);
    almacen->SetLookupClass(QStringLiteral("TluAlmacenes"));
    TfwInputField *periodo = Options()->Add(QStringLiteral("Periodo"), kPeriodo, TfwInputField::vtText);
    ListPeriodNames(periodo->GetItems());
    TfwInputField *situacion = Options()->Add(QStringLiteral("Situación"), kSituacion, TfwInputField::vtList);
    situacion->GetItems() = DepositSituationTexts();
    // Position 0 is preset, and the subquery reads 0 as no condition on the situation.
    situacion->SetValue(0);
    Options()->Add(QStringLiteral("Mostrar Sin Stock"), kMostrarSinStock, TfwInputField::vtBoolean)->SetValue(false);
    AddTotalsOnlyOption(*this);

    for (const char *f : {"Codigo", "Descripcion"})
        DesignColumns()->Add(QLatin1String(f), kProductos);
    for (const char *f : {"VenCliente", "Partida", "Unidades", "Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrIventario::DoSetupQuery(TfwQueryMaker *maker)
{
    // A missing option reads as empty text, which adds no condition.
    const auto text = [this](const QString &name) {
        const TfwInputField *f = option(*this, name);
        return f ? f->GetValue().toString() : QString();
    };
    const TfwInputField *situacion = option(*this, kSituacion);
    // The right join keeps every lot, even one whose product is not on file, and leaves out
    // products that have no deposit lines.
    TfwQueryJoin *inventory = maker->Joins().Add(
        kProductos, QStringLiteral("Empresa;Codigo"), kInventario, QStringLiteral("Empresa;Producto"), jtRight);
    // The text is built at each setup, so it follows the option values of that moment.
    inventory->SubQuery
        = DepositInventorySql(m_company, text(kPeriodo), situacion ? situacion->GetValue().toInt() : 0, text(kAlmacen));
    maker->Joins().Add(kProductos, QStringLiteral("Categoria"), kCategorias, kCodigo, jtLeft);
    maker->Joins().Add(
        kInventario, QStringLiteral("Empresa;VenCliente"), kClientes, QStringLiteral("Empresa;Codigo"), jtLeft);
    const TfwInputField *all = option(*this, kMostrarSinStock);
    // A missing option counts as unticked. By default a lot with 10 in and 10 out sums to 0 and is
    // left out, as is a negative sum.
    if (!(all && all->GetValue().toBool())) {
        TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = QStringLiteral("Inventario.Unidades > 0");
    }
}

void TqrIventario::DoBeforeGenerate(reports::TLineReport *)
{
    ApplyTotalsOnly(*this);
}

} // namespace kvPR652

} // namespace talvo::customs
