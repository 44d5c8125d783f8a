/*
 * Builds three line reports on sales orders and quotes: a listing of document lines with amounts
 * and margins, a distribution sheet with one column per customer, and a comparison of
 * delivery-note dates with a date on the order. The constructors declare sources, columns, filters
 * and options, and DoSetupQuery then adds the joins and the document-kind filter to the query. In
 * the two listings with "Solo Totales", DoBeforeGenerate applies that option to the run. The
 * distribution sheet also needs its rows before it can lay out its columns, so DoAfterOpenQuery
 * creates them from the opened result and FilterRecord then folds several rows into each printed
 * line.
 */
#include "customers/OrderListings.h"

#include <algorithm>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/spProductos.h"

namespace talvo::customers {

namespace {

// The table names are also written out inside the SQL texts further down (the Sum expressions, the
// DATEDIFF and the query for the aliases), so a change here has to be repeated there.
const QString olHeaders = QStringLiteral("DocumentosVentasCab");
const QString olLines = QStringLiteral("DocumentosVentasLin");
const QString olCustomers = QStringLiteral("Clientes");
const QString olProducts = QStringLiteral("Productos");
const QString olProjects = QStringLiteral("Proyectos");
const QString olNotes = QStringLiteral("AlbaranesVentasCab");
const QString olSoloTotales = QStringLiteral("SoloTotales");
const QString olMagnitud = QStringLiteral("Magnitud");
const QString olUnits = QStringLiteral("Unidades");
// The calculated columns of the distribution sheet. DoAfterOpenQuery also looks for the first of
// them in the design, to see whether it is totalled.
const QString olTotal = QStringLiteral("_TotalUnidades");
const QString olStock = QStringLiteral("_Stock Actual");
const QString olShortage = QStringLiteral("_Faltas");
// The key that ties together the expression column, its design column and the engine column looked
// up in DoBeforeGenerate; the three have to use the same text.
const QString olDays = QStringLiteral("Direfencia");

using OlLevel = reports::TLineSummaryLevel;

// The result field of a selected column; null when not selected.
const dataset::Field *olField(const TfwQueryCols &cols, const QString &table, const QString &field)
{
    const TfwQueryCol *c = cols.Find(table, field);
    return c ? c->Field() : nullptr;
}

// Its value in the current row; 0 when empty or not selected.
Currency olCurrency(const TfwQueryCols &cols, const QString &table, const QString &field)
{
    const dataset::Field *f = olField(cols, table, field);
    return f ? f->AsCurrency() : Currency();
}

// The same as a double, for quantities, rates and weights. An empty or unselected column gives 0,
// so whatever is multiplied by it becomes 0 as well.
double olFloat(const TfwQueryCols &cols, const QString &table, const QString &field)
{
    const dataset::Field *f = olField(cols, table, field);
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Adds the option switched off. SetSoloTotales uses the field it finds without testing it, so the
// constructor has to call this before anyone sets the option.
void olSoloTotalesOption(reports::TfwQueryLineReport &report)
{
    report.Options()->Add(QStringLiteral("Solo Totales"), olSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

// A drill-down key as its parts.
QVariantList olKeyParts(const QVariant &key)
{
    return KeyValues(key);
}

} // namespace

// ---------------------------------------------------------------------------

namespace kvVE220 {

// Declares the listing and ends with SetDocumentKind, which needs Cabecera to exist and makes
// orders the initial kind.
TqrDocumentosVentas::TqrDocumentosVentas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, olHeaders, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(this, olLines, connection, context);
    Lineas->Caption = QStringLiteral("Lineas");
    Clientes = TfwDataComponent::Create<TdcClientes>(this, olCustomers, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, olProducts, connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, olProjects, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Clientes, Productos, Proyectos})
        GetSources().Add(source);
    // The order matters: DoDrillDown takes the parts of the key by position, the number at 1 and
    // the line at 2.
    for (const char *f : {"TipoDoc", "Numero", "Linea"}) {
        GetKeyCols().Add(olLines, QLatin1String(f));
        DrillDownColumns()->Add(olLines, QLatin1String(f));
    }
    // CurrentAmounts reads these columns whether or not the design shows them. Since an unselected
    // column counts as 0, dropping one would change the figures without raising an error.
    for (const char *f :
        {"Importe", "Cantidad", "PrecioCosteDL", "ImporteCoste", "ImporteEnviado", "ImporteSuplidos", "ImporteRecargo"})
        SelectColumns()->Add(olLines, QLatin1String(f));
    SelectColumns()->Add(olHeaders, QStringLiteral("Cotizacion"));
    for (const char *f : {"PesoBruto", "PesoNeto", "Volumen"})
        SelectColumns()->Add(olProducts, QLatin1String(f));

    // The reference points into the local settings object. It is used only while the constructor
    // runs; the handlers installed below capture just the report and a function pointer.
    const TCompanySettings companySettings = CompanySettings(*Maker());
    const TkvRegistroEmpresa &company = *companySettings;
    // Adds a money column whose value is worked out for detail lines only; at the other levels the
    // handler leaves the cell unset.
    const auto money = [this, &company](const char *name, const char *caption, Currency (*value)(const Amounts &)) {
        products::AddListingColumn(*this,
            {.name = name, .caption = caption, .type = reports::TLineContentsType::ctBCD, .format = company.FmtMoneda})
            ->OnCalcValue
            = [this, value](reports::TLineReportCol &column, OlLevel level) {
                  if (level == OlLevel::slNone)
                      column.SetValueAsCurrency(value(CurrentAmounts()));
              };
    };
    const auto measure = [this](const char *name, const char *caption, double (*value)(const Amounts &)) {
        products::AddListingColumn(
            *this, {.name = name, .caption = caption, .type = reports::TLineContentsType::ctFloat})
            ->OnCalcValue
            = [this, value](reports::TLineReportCol &column, OlLevel level) {
                  if (level == OlLevel::slNone)
                      column.SetValueAsFloat(value(CurrentAmounts()));
              };
    };
    money("_SumaImportes", "Suma Importes", [](const Amounts &a) { return a.sumaImportes; });
    money("_ImporteDL", "Importe (DL)", [](const Amounts &a) { return a.importeDL; });
    money("_BenefBrutoDL", "Benef. Bruto (DL)", [](const Amounts &a) { return a.benefBrutoDL; });
    products::AddListingColumn(*this,
        {.name = "_Margen",
            .caption = "% Margen",
            .type = reports::TLineContentsType::ctBCD,
            .format = company.FmtMargen})
        ->OnCalcValue
        = [this](reports::TLineReportCol &column, OlLevel level) {
              // A margin cannot be added up, so the bands compute it again from summed cost and
              // sale. Taking the margin on the sale, lines of 100 costing 50 (50 %) and of 300
              // costing 270 (10 %) sum to 400 costing 320, which is 20 %, neither the 60 of adding
              // nor the 30 of averaging.
              const int kind = CompanySettings(*Maker())->TipoCalculoMArgen;
              if (level == OlLevel::slNone) {
                  const Amounts a = CurrentAmounts();
                  column.SetValueAsCurrency(MarginPercent(kind, a.coste, a.importeDL));
              } else {
                  column.SetValueAsCurrency(MarginPercent(kind, m_costSums.At(level), m_saleSums.At(level)));
              }
          };
    measure("_PesoBruto", "Peso Bruto", [](const Amounts &a) { return a.pesoBruto; });
    measure("_PesoNeto", "Peso Neto", [](const Amounts &a) { return a.pesoNeto; });
    measure("_Volumen", "Volumen", [](const Amounts &a) { return a.volumen; });

    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), olHeaders);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "Importe"})
        DesignColumns()->Add(QLatin1String(f), olLines);
    reports::AddDesignColumn(*this, QStringLiteral("_ImporteDL"), QStringLiteral("Importe (DL)"))->Total = true;
    reports::AddDesignColumn(*this, QStringLiteral("_BenefBrutoDL"), QStringLiteral("Benef. Bruto (DL)"))->Total = true;
    // Totalled so that the bands ask for it: there it comes from the level's sums.
    reports::AddDesignColumn(*this, QStringLiteral("_Margen"), QStringLiteral("% Margen"))->Total = true;

    for (const char *f : {"VenCliente", "Fecha", "Numero", "Estado", "Proyecto"})
        Filters()->Add(olHeaders, QLatin1String(f));
    Filters()->Add(olLines, QStringLiteral("Producto"));
    olSoloTotalesOption(*this);
    SetDocumentKind(sales::sdkOrder);
}

// The kind set here steers the query filter, the title and the window opened by the drill-down, so
// it has to be set before the query is set up. Every kind other than a quote gets the title for
// orders. The title list is replaced whole, so repeated calls do not pile up titles.
void TqrDocumentosVentas::SetDocumentKind(int kind)
{
    m_kind = kind;
    Cabecera->SetTipoDoc(kind);
    DesignTitle = QStringList {
        kind == sales::sdkQuote ? QStringLiteral("Lista de Presupuestos") : QStringLiteral("Lista de Pedidos")};
}

bool TqrDocumentosVentas::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), olSoloTotales);
}

void TqrDocumentosVentas::SetSoloTotales(bool value)
{
    Options()->FindField(olSoloTotales)->SetValue(value);
}

// Works out the figures of the row the query stands on. The columns and AccumulateTotals both go
// through here, which keeps the detail lines and the sums behind the margin in agreement.
TqrDocumentosVentas::Amounts TqrDocumentosVentas::CurrentAmounts() const
{
    const TfwQueryCols &cols = *SelectColumns();
    const Currency importe = olCurrency(cols, olLines, QStringLiteral("Importe"));
    const double cantidad = olFloat(cols, olLines, QStringLiteral("Cantidad"));
    Amounts a;
    // This sum is not multiplied by Cotizacion, while the local amount below converts Importe
    // alone. With Importe 100, the other three amounts 5, 2 and 3, and Cotizacion 1.2, the sum is
    // 110 and the local amount 120.
    a.sumaImportes = importe + olCurrency(cols, olLines, QStringLiteral("ImporteEnviado"))
        + olCurrency(cols, olLines, QStringLiteral("ImporteRecargo"))
        + olCurrency(cols, olLines, QStringLiteral("ImporteSuplidos"));
    a.importeDL = importe.mulRoundEven(olFloat(cols, olHeaders, QStringLiteral("Cotizacion")));
    // The cost here is the unit cost times the quantity: with a local amount of 120, PrecioCosteDL
    // 30 and Cantidad 3, the profit is 120 - 90 = 30.
    a.benefBrutoDL = a.importeDL - olCurrency(cols, olLines, QStringLiteral("PrecioCosteDL")).mulRoundEven(cantidad);
    // Taken as stored on the line. It feeds the margin only; the gross profit above does not use
    // it.
    a.coste = olCurrency(cols, olLines, QStringLiteral("ImporteCoste"));
    a.pesoBruto = cantidad * olFloat(cols, olProducts, QStringLiteral("PesoBruto"));
    a.pesoNeto = cantidad * olFloat(cols, olProducts, QStringLiteral("PesoNeto"));
    a.volumen = cantidad * olFloat(cols, olProducts, QStringLiteral("Volumen"));
    return a;
}

// The joins start at the header and are left joins, so a document without lines still gives a row,
// with its line figures at 0. Header and lines are matched on kind and number together, and the
// kind filter sits on the header, where it does not undo the left joins.
void TqrDocumentosVentas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(olHeaders, QStringLiteral("TipoDoc;Numero"), olLines, QStringLiteral("TipoDoc;Numero"), jtLeft);
    maker->Joins().Add(olHeaders, QStringLiteral("VenCliente"), olCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(olLines, QStringLiteral("Producto"), olProducts, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(olHeaders, QStringLiteral("Proyecto"), olProjects, QStringLiteral("Codigo"), jtLeft);
    maker->Filters().Add(olHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(m_kind);
}

void TqrDocumentosVentas::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    SetTotalsOnly(SoloTotales());
    // The sums outlive a run, so without clearing them a second generation would start from the
    // totals of the first.
    m_costSums.Clear();
    m_saleSums.Clear();
}

void TqrDocumentosVentas::AccumulateTotals()
{
    const Amounts a = CurrentAmounts();
    m_costSums.Add(a.coste);
    m_saleSums.Add(a.importeDL);
}

// Both sums have to be reset together; otherwise the margin of a group would set its own sales
// against costs carried over from the one before.
void TqrDocumentosVentas::ResetTotals(reports::TLineSummaryLevel level)
{
    m_costSums.Reset(level);
    m_saleSums.Reset(level);
}

void TqrDocumentosVentas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariantList parts = olKeyParts(key);
    // A total line has no complete key, and without a document number there is nothing to open.
    if (parts.size() < 3 || parts.at(1).toString().isEmpty())
        return;
    // The window depends on the kind of the listing, and the kind is also the first part of the
    // key handed over. A document without lines passes 0 as its line.
    OpenModuleWindow(m_kind == sales::sdkQuote ? QStringLiteral("TkvVE102") : QStringLiteral("TkvVE202"),
        QVariantList {m_kind, parts.at(1).toString(), parts.at(2).toInt()});
}

} // namespace kvVE220

// ---------------------------------------------------------------------------

namespace kvVE260 {

// Declares the fixed part of the sheet: warehouse, product, total, stock and shortage. The
// customer columns depend on the data and are added in DoAfterOpenQuery.
TqrPrepararPedidos::TqrPrepararPedidos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_connection(connection)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, olProducts, connection, context);
    Cabecera = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, olHeaders, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(this, olLines, connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    Clientes = TfwDataComponent::Create<TdcClientes>(this, olCustomers, connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Productos, Cabecera, Lineas, Clientes})
        GetSources().Add(source);
    m_stock = new TkvGetStock(this, connection);
    // FilterRecord does more than reject rows here: it gathers the rows of each line and fills the
    // figures, so the sheet depends on its being called.
    UseFilterRecord = true;

    TfwInputField *magnitud = Options()->Add(QStringLiteral("Mostrar"), olMagnitud, TfwInputField::vtList);
    // The position of each text is the value of the option, and QuantityExpression switches on it.
    // Reordering or inserting items requires the same change there.
    magnitud->GetItems() << QStringLiteral("Unidades a Enviar") << QStringLiteral("Unidades a Enviar 1er Viaje")
                         << QStringLiteral("Unidades a Enviar 2do Viaje") << QStringLiteral("Cantidad a Enviar")
                         << QStringLiteral("Unidades Pedidas") << QStringLiteral("Cantidad Pedida");

    DesignTitle << QStringLiteral("Lista Reparto");
    DesignColumns()->Add(QStringLiteral("Almacen"), olLines);
    DesignColumns()->Add(QStringLiteral("Codigo"), olProducts);
    DesignColumns()->Add(QStringLiteral("Nombre"), olProducts);
    const QString format = CompanySettings(*Maker())->FmtCantidad;
    // Adds a calculated column and its design column with the same caption, width and alignment.
    // The value comes from the members that FilterRecord filled for the current line, not from a
    // field of the query.
    const auto figure
        = [this, &format](const QString &name, const char *caption, Currency (*value)(const TqrPrepararPedidos &)) {
              reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
              c->Title()->SetCaption(QString::fromUtf8(caption));
              c->Width = 50;
              c->ContentsType = reports::TLineContentsType::ctCurrency;
              c->Format = format;
              c->Alignment = reports::TTextAlignment::taRightJustify;
              c->OnCalcValue = [this, value](reports::TLineReportCol &column, OlLevel level) {
                  if (level == OlLevel::slNone)
                      column.SetValueAsCurrency(value(*this));
              };
              reports::TfwQueryReportCol *shown = reports::AddDesignColumn(*this, name, c->Title()->GetCaption());
              shown->Width = c->Width;
              shown->Alignment = c->Alignment;
          };
    figure(olTotal, "Total", [](const TqrPrepararPedidos &r) { return r.m_total; });
    figure(olStock, "Stock Actual", [](const TqrPrepararPedidos &r) { return r.m_currentStock; });
    // Total less stock, not cut off at zero: 12 units wanted with 5 in stock show 7, and 5 wanted
    // with 12 in stock show -7.
    figure(olShortage, "Faltas", [](const TqrPrepararPedidos &r) { return r.m_total - r.m_currentStock; });

    GetOrder().Add(olLines, QStringLiteral("Almacen"));
    GetOrder().Add(olProducts, QStringLiteral("Codigo"));
    for (const char *f : {"Fecha", "Numero", "VenCliente", "Estado", "Ruta"})
        Filters()->Add(olHeaders, QLatin1String(f));
    Filters()->Add(olLines, QStringLiteral("Almacen"));
    Filters()->Add(olLines, QStringLiteral("Producto"));
}

// Destroying m_viewOrder needs TfwQueryOrder as a complete type, which it is here.
TqrPrepararPedidos::~TqrPrepararPedidos() = default;

// DoSetupQuery reads the kind, so a change counts from the next time the query is set up.
void TqrPrepararPedidos::SetDocumentKind(int kind)
{
    m_kind = kind;
    Cabecera->SetTipoDoc(kind);
}

void TqrPrepararPedidos::SetMagnitud(int item)
{
    Options()->FindField(olMagnitud)->SetValue(item);
}

// Turns the position chosen in "Mostrar" into the SQL sum to print. Position 5 and any value
// outside the list give the ordered quantity.
QString TqrPrepararPedidos::QuantityExpression(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("Sum(DocumentosVentasLin.UnidadesAEnviar)");
    // With 10 units to send and 4 of them on the second trip this gives 6. Without the ISNULL, a
    // group with no second-trip units would give NULL instead of 10.
    case 1:
        // A line kept whole for the first trip has no second-trip units (NULL).
        return QStringLiteral(
            "Sum(DocumentosVentasLin.UnidadesAEnviar) - ISNULL(Sum(DocumentosVentasLin.UnidadesAEnviar2Viaje), 0)");
    case 2:
        return QStringLiteral("Sum(DocumentosVentasLin.UnidadesAEnviar2Viaje)");
    case 3:
        return QStringLiteral("Sum(DocumentosVentasLin.CantAEnviar)");
    case 4:
        return QStringLiteral("Sum(DocumentosVentasLin.Unidades)");
    default:
        return QStringLiteral("Sum(DocumentosVentasLin.Cantidad)");
    }
}

// Reshapes the query into one row per warehouse, product and customer, or finer when the view
// groups, shows or sorts by more columns. The steps build on each other: the order decides which
// columns are selected, and the selected columns decide the grouping.
void TqrPrepararPedidos::DoSetupQuery(TfwQueryMaker *maker)
{
    const TfwInputField *magnitud = Options()->FindField(olMagnitud);
    // Marking the sum as an aggregate keeps it out of the grouping built at the end. If the option
    // is missing, the first quantity of the list is used.
    maker->Cols()
        .AddExpression(
            olUnits, QuantityExpression(magnitud ? magnitud->GetValue().toInt() : 0), olUnits, FilterFieldType::BCD)
        ->Aggregate
        = true;
    // The view may already have selected a column, so it is added only when absent.
    const auto select = [maker](const QString &table, const QString &field) {
        if (!maker->Cols().Find(table, field))
            maker->Cols().Add(table, field);
    };
    // FilterRecord needs these three fields whatever the view shows; if one is missing it gathers
    // nothing.
    select(olHeaders, QStringLiteral("VenCliente"));
    select(olLines, QStringLiteral("Almacen"));
    select(olProducts, QStringLiteral("Codigo"));

    maker->Joins().Add(olHeaders, QStringLiteral("TipoDoc;Numero"), olLines, QStringLiteral("TipoDoc;Numero"), jtLeft);
    maker->Joins().Add(olHeaders, QStringLiteral("VenCliente"), olCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(olLines, QStringLiteral("Producto"), olProducts, QStringLiteral("Codigo"), jtLeft);
    maker->Filters().Add(olHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(m_kind);

    // A line gathers the consecutive rows of its groups, warehouse and
    // product, whatever the view's own order: the view's groups first, then
    // warehouse and product, then the view's order.
    m_viewOrder->Assign(maker->Order());
    maker->Order().Clear();
    // A view grouped by Ruta and sorted by Fecha gives the order Ruta, Almacen, Codigo, Fecha. If
    // Fecha came first, a product ordered on two days could be split into two printed lines.
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            maker->Order().Add(g->TableName, g->FieldName);
    maker->Order().Add(olLines, QStringLiteral("Almacen"));
    maker->Order().Add(olProducts, QStringLiteral("Codigo"));
    maker->Order().AddCopiesOf(*m_viewOrder);
    // Sorted columns are selected, so they are grouped too.
    for (const auto &o : maker->Order())
        if (!o->TableName.isEmpty())
            select(o->TableName, o->FieldName);

    const auto groupBy = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    maker->Group().Clear();
    groupBy(olLines, QStringLiteral("Almacen"));
    groupBy(olProducts, QStringLiteral("Codigo"));
    for (const auto &g : *GroupBy())
        groupBy(g->TableName, g->FieldName);
    // SQL accepts a plain column next to a sum only if it is grouped, so this has to run after the
    // last column has been selected. It also brings in the second set of view groups, which were
    // selected through the order. A finer grouping, by date for instance, only yields more rows,
    // which FilterRecord adds together again.
    for (const auto &c : maker->Cols())
        if (!c->Aggregate && c->ColType() == qcField)
            groupBy(c->TableName, c->FieldName);
}

// Prepares the customer columns once the rows are known. It has to finish before the first
// FilterRecord, which relies on the slots and the sizes of the lists set here.
void TqrPrepararPedidos::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // The rewritten order was needed only to open the query. Putting the saved one back keeps the
    // maker from holding on to sort columns that the view did not ask for.
    maker->Order().Assign(*m_viewOrder);
    bool totalled = false;
    // The customer columns follow the "Total" column: they are totalled if it is, and not when the
    // design has left it out.
    for (int i = 0; i < DesignColumns()->Count(); ++i)
        if (DesignColumns()->GetItem(i)->FieldName.compare(olTotal, Qt::CaseInsensitive) == 0)
            totalled = DesignColumns()->GetItem(i)->Total;
    // Cleared before the early returns below, so that an empty result does not keep the customers
    // of the previous run.
    FixedColumns()->clear();
    m_customers.clear();
    m_slotOfCustomer.clear();
    m_amounts.clear();
    m_hasRows.clear();
    dataset::DataSet *rows = maker->QueryData();
    const dataset::Field *customer = olField(maker->Cols(), olHeaders, QStringLiteral("VenCliente"));
    if (!rows || !customer || rows->IsEmpty())
        return;
    QList<int> codes;
    for (rows->First(); !rows->Eof(); rows->Next())
        // A row without customer still counts in its line's total.
        if (!customer->IsNull())
            codes << customer->AsInteger();
    // The pass above leaves the cursor at the end. It is rewound before the next return as well,
    // because rows without any customer still have to be printed.
    rows->First();
    // Sorting brings equal codes together so that unique can drop the repeats: 7, 3, 7 becomes 3,
    // 7.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // An empty list would produce "Codigo in ()", which is not valid SQL.
    if (codes.isEmpty())
        return;
    QStringList list;
    for (int code : codes)
        list << QString::number(code);

    TfwQuery aliases;
    aliases.SetDBConnection(m_connection);
    aliases.SQL() << QStringLiteral("SELECT Codigo, Alias") << QStringLiteral("FROM") << QStringLiteral("    Clientes")
                  << QStringLiteral("WHERE") << QStringLiteral("    (")
                  << QStringLiteral("    Empresa = ") + QString::number(maker->CompanyNumber) + QStringLiteral(" AND")
                  << QStringLiteral("    Codigo in (") + list.join(u',') + u')' << QStringLiteral("    )")
                  << QStringLiteral("ORDER BY") << QStringLiteral("    Alias");
    aliases.Prepare();
    aliases.Open();
    // The query sorts by alias, so slots 0, 1, 2 and so on run from left to right in alias order.
    // Customers past MaxCustomers, or not found in the table, get no slot; their units count in
    // the total only.
    for (; !aliases.Eof() && m_customers.size() < MaxCustomers; aliases.Next()) {
        const int code = aliases.FieldByName(QStringLiteral("Codigo"))->AsInteger();
        const QString alias = aliases.FieldByName(QStringLiteral("Alias"))->AsString();
        m_slotOfCustomer.insert(code, int(m_customers.size()));
        m_customers.append({.codigo = code,
            .caption = (alias.isEmpty() ? QStringLiteral("Alias?") : alias) + u' ' + QString::number(code)});
    }
    aliases.Close();
    // Both lists run parallel to m_customers and are indexed by slot, so the three must keep the
    // same length.
    m_amounts.resize(m_customers.size());
    m_hasRows.resize(m_customers.size());

    const QString format = CompanySettings(*Maker())->FmtCantidad;
    for (int slot = 0; slot < m_customers.size(); ++slot) {
        reports::TfwQueryReportCol *c = FixedColumns()->Add(QString::number(m_customers.at(slot).codigo));
        c->Title()->SetCaption(m_customers.at(slot).caption);
        c->Width = 40;
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Format = format;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Total = totalled;
        // A customer without rows in the line shows nothing.
        c->OnCalcValue = [this, slot](reports::TLineReportCol &column, OlLevel level) {
            // The size test covers a column that is asked for its value after the lists have been
            // emptied. Rows that add up to 0 show 0, unlike a customer with no rows at all.
            if (level == OlLevel::slNone && slot < m_hasRows.size() && m_hasRows.at(slot))
                column.SetValueAsCurrency(m_amounts.at(slot));
        };
    }
}

// Reads on from the current row to the end of its line, adding each customer's units to that
// customer's slot. It moves the query's cursor, so one call can use up several rows.
void TqrPrepararPedidos::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    // Clears what the previous line left behind but keeps the sizes, since the customer columns
    // still refer to these slots.
    std::fill(m_amounts.begin(), m_amounts.end(), Currency());
    std::fill(m_hasRows.begin(), m_hasRows.end(), false);
    m_total = Currency();
    m_currentStock = Currency();
    dataset::DataSet *rows = Maker()->QueryData();
    const TfwQueryCols &cols = Maker()->Cols();
    const dataset::Field *warehouse = olField(cols, olLines, QStringLiteral("Almacen"));
    const dataset::Field *product = olField(cols, olProducts, QStringLiteral("Codigo"));
    const dataset::Field *customer = olField(cols, olHeaders, QStringLiteral("VenCliente"));
    const dataset::Field *units = olField(cols, QString(), olUnits);
    if (!rows || !warehouse || !product || !customer || !units)
        return;
    // The view's groups bound the line as well: their bands must not gather
    // rows of another group.
    QList<const dataset::Field *> groups;
    // A group column that is not in the result is skipped and does not separate lines.
    for (TfwQueryCols *list : {GroupBy(), GroupBy2()})
        for (const auto &g : *list)
            if (const dataset::Field *f = olField(cols, g->TableName, g->FieldName))
                groups << f;
    const auto groupValues = [&groups] {
        QStringList values;
        for (const dataset::Field *f : groups)
            values << f->AsString();
        return values;
    };

    // Copied as text before the cursor moves, because the fields show the values of whichever row
    // is current.
    const QString lineWarehouse = warehouse->AsString();
    const QString lineProduct = product->AsString();
    const QStringList lineGroups = groupValues();
    bool anyQuantity = false;
    // Given rows for product P1 with 5 units for one customer and 2 for another, then a row for
    // P2, the total becomes 7 and the slots hold 5 and 2. The loop stops on the P2 row and steps
    // back to the last P1 row, so that the caller's own advance lands on P2. The first row always
    // matches itself, so each call takes in at least one row.
    while (!rows->Eof()) {
        if (warehouse->AsString() != lineWarehouse || product->AsString() != lineProduct
            || groupValues() != lineGroups) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        const Currency amount = units->AsCurrency();
        m_total += amount;
        // Looks at each row rather than at the sum: +5 and -5 total 0, yet the line is kept.
        anyQuantity = anyQuantity || amount.raw() != 0;
        if (!customer->IsNull()) {
            // Without a slot the units remain in the total, so the customer columns may add up to
            // less than it.
            if (const int slot = m_slotOfCustomer.value(customer->AsInteger(), -1); slot >= 0) {
                m_amounts[slot] += amount;
                m_hasRows[slot] = true;
            }
        }
        rows->Next();
    }
    reject = !anyQuantity;
    // The stock is looked up once per printed line and not at all for rejected ones. It uses the
    // product and warehouse saved above, because the cursor may already be past the last row.
    if (!reject)
        m_currentStock = m_stock->Execute(Maker()->CompanyNumber, lineProduct, lineWarehouse);
}

} // namespace kvVE260

// ---------------------------------------------------------------------------

namespace kvVE295 {

// Lists delivery notes with the order they came from. The number of the note alone serves as the
// key and as the drill-down target.
TqrAnalisis::TqrAnalisis(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Pedidos = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, olHeaders, connection, context);
    Pedidos->SetTipoDoc(sales::sdkOrder);
    Albaranes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, olNotes, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, olCustomers, connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Pedidos, Albaranes, Clientes})
        GetSources().Add(source);
    GetKeyCols().Add(olNotes, QStringLiteral("Numero"));
    DrillDownColumns()->Add(olNotes, QStringLiteral("Numero"));
    // Counts days from the order's LibreFecha1 to the note's Fecha: the 10th and the 13th of one
    // month give 3, the 10th and the 8th give -2. The text names both tables, so it relies on the
    // join made in DoSetupQuery.
    ExpressionColumns()->AddExpression(olDays,
        QStringLiteral("DATEDIFF ( day, DocumentosVentasCab.LibreFecha1, AlbaranesVentasCab.Fecha) "),
        QStringLiteral("Días de Diferencia"), FilterFieldType::Integer);

    DesignTitle << QStringLiteral("Analisis Plazos Entrega");
    for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), olNotes);
    for (const char *f : {"Numero", "LibreFecha1"})
        DesignColumns()->Add(QLatin1String(f), olHeaders);
    reports::TfwQueryReportCol *days = DesignColumns()->Add(olDays);
    days->Title()->SetCaption(QStringLiteral("Días de Diferencia"));
    days->Alignment = reports::TTextAlignment::taRightJustify;
    GetOrder().Add(olNotes, QStringLiteral("Fecha"));
    GetOrder().Add(olNotes, QStringLiteral("Numero"));
    for (const char *f : {"Fecha", "Numero", "VenCliente"})
        Filters()->Add(olNotes, QLatin1String(f));
    Filters()->Add(olHeaders, QStringLiteral("LibreFecha1"));
    olSoloTotalesOption(*this);
}

bool TqrAnalisis::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), olSoloTotales);
}

void TqrAnalisis::SetSoloTotales(bool value)
{
    Options()->FindField(olSoloTotales)->SetValue(value);
}

void TqrAnalisis::DoSetupQuery(TfwQueryMaker *maker)
{
    // From the delivery notes; the company and the kind are the order's, so
    // a note that comes from no order is left out.
    maker->Joins().Add(olNotes, QStringLiteral("NumPedido"), olHeaders, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(olNotes, QStringLiteral("VenCliente"), olCustomers, QStringLiteral("Codigo"), jtLeft);
    // The join matches on the number alone, so it can also bring in a document of another kind
    // with that number; this filter keeps only the order. For a note without a match TipoDoc is
    // NULL, which fails the comparison.
    maker->Filters().Add(olHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(sales::sdkOrder);
}

// Runs the base step first, then gives the day-difference column a handler of its own. If the
// design leaves that column out, the loop finds nothing to change.
void TqrAnalisis::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    SetTotalsOnly(SoloTotales());
    // An order without free date gives no difference: the cell stays empty
    // rather than showing 0, which a same-day delivery shows.
    for (int i = 0; i < engine->ColumnsCount(); ++i) {
        reports::TLineReportCol &c = engine->Columns(i);
        // The name is compared without regard to case, and a column that already has a handler
        // keeps it.
        if (c.Name.compare(olDays, Qt::CaseInsensitive) != 0 || c.OnCalcValue)
            continue;
        c.OnCalcValue = [](reports::TLineReportCol &column, OlLevel level) {
            const dataset::Field *f = column.Field();
            // Only detail lines get a value, so the bands show no sum of days from this handler.
            if (level == OlLevel::slNone && f && !f->IsNull())
                column.SetValueAsInteger(f->AsInteger());
        };
    }
}

void TqrAnalisis::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A key without parts, as on a total line, gives an empty text here, and no window is opened.
    const QString numero = olKeyParts(key).value(0).toString();
    if (!numero.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), numero);
}

} // namespace kvVE295

} // namespace talvo::customers
