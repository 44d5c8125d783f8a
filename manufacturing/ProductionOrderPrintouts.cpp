/*
 * Prints production orders in two forms: a work sheet with the components to prepare and their
 * available batches, and a result sheet with what was consumed and produced. Each report opens its
 * own connection and holds the orders twice, once as the source that yields the keys and once as
 * the header positioned on the order being printed. DoReadOptions turns the user's options into
 * limits, then PrepareRecord calls PrepareOrder on the first copy of an order to select and filter
 * its lines. AfterScroll handlers keep the data that depends on the current line in step while the
 * lines are walked. The rights given to the constructor decide whether restricted or unverified
 * lines are left out.
 */
#include "manufacturing/ProductionOrderPrintouts.h"

#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "manufacturing/kvPR550C.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "sales/dmDocumentosVentas.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"

namespace talvo::manufacturing {

namespace {

// First part of the sales document key; selectSourceSalesOrder pairs it with the header's
// Documento.
constexpr int kOpSalesOrderType = 2;
const QString kOpCopias = QStringLiteral("Copias");
const QString kOpLevelCaption = QStringLiteral("Hasta Nivel");

void addOrderCopiesOption(TfwInputFields &options)
{
    options.Add(kOpCopias, kOpCopias, TfwInputField::vtInteger)->SetValue(1);
}

// Writes the corrected number back to the option, so the option and the copies printed agree. The
// cast to quint8 loses nothing because ProductionPrintCopies returns 1 to 100.
quint8 readOrderCopies(TfwInputFields &options)
{
    TfwInputField *copies = options.FindField(kOpCopias);
    const int n = ProductionPrintCopies(copies ? copies->GetValue().toInt() : 1);
    if (copies)
        copies->SetValue(n);
    return quint8(n);
}

// The printout's own connection, its caption, the orders as its source and
// the header read for each ("dcOrdenesProduccionCab").
TfwConnection *openOrderPrintout(reports::TfwQueryPageReport &report, const QString &caption, const TfwContext &context,
    TdcOrdenesProduccionCab *&header)
{
    report.ReportCaption = caption;
    report.SetAllowDesign(true);
    auto *connection = new TfwConnection(&report);
    connection->Open();
    // This component is the report's source and supplies its keys. The header created below is a
    // separate one, so positioning it on an order does not move the source.
    auto *source = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        &report, QStringLiteral("OrdenesProduccionCab"), connection, context);
    report.GetSources().Add(source);
    report.GetKeyCols().AssignKeyFields(source);
    header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        &report, QStringLiteral("dcOrdenesProduccionCab"), connection, context);
    return connection;
}

// The sales order an order came from, positioned (none: an empty data set).
void selectSourceSalesOrder(sales::TdcDocumentosVentasCab &salesOrder, const TdcOrdenesProduccionCab &header)
{
    salesOrder.SelectByPK(QVariantList {kOpSalesOrderType, header.Documento->AsString()});
}

// The rows whose flag is not set: a NULL flag is not set, though "<>1"
// alone would leave the row out.
QString unflaggedFilter(const QString &field)
{
    // The outer parentheses matter because callers join this with AND; without them the "or" would
    // let rows past the other conditions.
    return QStringLiteral("(%1<>1 or %1 is null)").arg(field);
}

} // namespace

int ProductionPrintCopies(int copias)
{
    // A number out of range becomes 1 and is not cut to the nearest limit: 0 gives 1, 100 stays
    // 100 and 101 gives 1.
    return copias < 1 || copias > 100 ? 1 : copias;
}

// One line per batch, such as "L1 - 31/12/2030(12,5)" for a stock of 12.5; a batch without a valid
// date gives "L1 - (12,5)". The cut at 255 characters matches the size of the LotesDisponibles
// variable, so a long list can end in the middle of a batch.
QString AvailableBatchesText(const QList<TAvailableBatch> &batches)
{
    QStringList lines;
    for (const TAvailableBatch &b : batches)
        lines << b.lote + QStringLiteral(" - ") + b.caducidad.toString(QStringLiteral("dd/MM/yyyy")) + u'('
                + QString::number(b.stock, 'g', 15).replace(u'.', u',') + u')';
    return lines.join(QStringLiteral("\r\n")).left(255);
}

// ---- the work sheet

namespace kvPR510P {

// Work sheet of an order: its printable component lines down to a chosen level, each with its
// stock, its product and the batches available in its warehouse.
TqrReport::TqrReport(const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TfwQueryPageReport(owner)
    , m_rights(rights)
{
    m_connection = openOrderPrintout(*this, QStringLiteral("Imprimir Orden Producción"), context, m_header);
    m_lines = TfwDataComponent::Create<TdcOrdenesProduccionCon>(
        this, QStringLiteral("dcOrdenesProduccionCon"), m_connection, context);
    m_stocks = TfwDataComponent::Create<TdcProductosStocks>(
        this, QStringLiteral("dcProductosStocks"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_salesOrder = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), m_connection, context);
    m_batches = new TqpLotesDisponibles(this, m_connection, context.Company);
    // The names have to be those given to the components above.
    documents::OfferDataSets(*this,
        {"dcOrdenesProduccionCab", "dcOrdenesProduccionCon", "dcProductosStocks", "dcProductos",
            "dcDocumentosVentasCab"});

    Options()
        .Add(QStringLiteral("Tipo Producto"), QStringLiteral("TipoProducto"), TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluProductosTipos"));
    Options().Add(kOpLevelCaption, QStringLiteral("Nivel"), TfwInputField::vtInteger)->SetValue(1);
    addOrderCopiesOption(Options());

    dataset::DataSet *lines = m_lines->DataSet();
    // The handler already on the lines is kept and called first, so the component's own scroll
    // work still runs. Ours is set last because it uses the stocks, products and batches created
    // above.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        ReadLineBatches();
    });
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    const TfwInputField *level = Options().FindField(QStringLiteral("Nivel"));
    m_level = level ? level->GetValue().toInt() : 1;
    // Text that is not a number also reads as 0 and stops the printout here, whereas a wrong
    // number of copies is silently put right.
    if (m_level < 1)
        throw EStop(kOpLevelCaption + QStringLiteral(": No puede ser inferior a 1"));
    SetCopies(readOrderCopies(Options()));
}

void TqrReport::DoDefineVariables(dataset::MemTable &vars)
{
    // The batch text reaches the layout as a report variable, which setBatches fills for the
    // current line.
    vars.addFieldDef(QStringLiteral("LotesDisponibles"), dataset::FieldType::String, 255);
}

void TqrReport::setBatches(const QString &text)
{
    // Lines can scroll while the variables are not open or not yet defined; the text is then
    // dropped without an error.
    dataset::MemTable *vars = VarsDataSet();
    if (!vars || !vars->Active() || !vars->FindField(QStringLiteral("LotesDisponibles")))
        return;
    // The variables are a single row: the first write appends it and later ones edit it. When the
    // row is already being edited or inserted, the text goes straight in.
    if (vars->State() == dataset::DataSetState::Browse) {
        if (vars->IsEmpty())
            vars->Append();
        else
            vars->Edit();
    }
    vars->FieldByName(QStringLiteral("LotesDisponibles"))->setAsString(text);
}

// Runs on every scroll of the lines and once more at the end of PrepareOrder, bringing stock,
// product and batch text to the current line.
void TqrReport::ReadLineBatches()
{
    dataset::DataSet *lines = m_lines->DataSet();
    // Without a current line the text is blanked, otherwise the batches of the line before would
    // stay on the sheet.
    if (!lines->Active() || lines->IsEmpty()) {
        setBatches(QString());
        return;
    }
    const QString product = m_lines->Producto->AsString();
    const QString warehouse = m_lines->Almacen->AsString();
    // The stock key is product then warehouse, while the batch query below takes warehouse then
    // product.
    m_stocks->SelectByPK(QVariantList {product, warehouse});
    m_products->SelectByPK(product);
    QList<TAvailableBatch> batches;
    // A line without a product skips the query and ends with a blank text. The date passed is
    // today's, not the order's.
    if (!product.isEmpty()) {
        dataset::DataSet *found = m_batches->Open(warehouse, product, QDate::currentDate());
        for (found->First(); !found->Eof(); found->Next())
            batches << TAvailableBatch {found->FieldByName(QStringLiteral("NumeroSerie"))->AsString(),
                found->FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime().date(),
                found->FieldByName(QStringLiteral("Stock"))->AsFloat()};
    }
    setBatches(AvailableBatchesText(batches));
}

// Depends on m_level, so DoReadOptions has to have run before.
void TqrReport::PrepareOrder(const QVariant &keys, bool &skip)
{
    // Cleared before the order is looked up, so a skipped order does not keep the batches of the
    // previous one.
    setBatches(QString());
    if (!documents::SelectItemOrSkip(*m_header, keys, skip))
        return;
    selectSourceSalesOrder(*m_salesOrder, *m_header);
    dataset::DataSet *lines = m_lines->DataSet();
    // The filter of the previous order is taken off before the new lines are selected and put back
    // once its text has been rebuilt.
    lines->setFiltered(false);
    m_lines->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_header->Numero->Value(), QStringLiteral("="));
    // With level 2 and no right the filter reads: Imprimir<>0, Nivel above 0 and up to 2, and
    // AccesoRestringido other than 1 or NULL. Lines of level 0 are never printed.
    QString filter = QStringLiteral("Imprimir<>0 AND (Nivel> 0  AND Nivel<= ") + QString::number(m_level) + u')';
    if (!m_rights.AccesoAreasRestingidas)
        filter += QStringLiteral(" AND ") + unflaggedFilter(QStringLiteral("AccesoRestringido"));
    const TfwInputField *types = Options().FindField(QStringLiteral("TipoProducto"));
    // An empty result from ProductTypeFilterText adds no condition, so no dangling "and" is left
    // in the filter.
    if (const QString typeFilter = ProductTypeFilterText(types ? types->GetValue().toString().trimmed() : QString());
        !typeFilter.isEmpty())
        filter += QStringLiteral(" and ") + typeFilter;
    lines->setFilter(filter);
    lines->setFiltered(true);
    lines->First();
    // Called directly so that the text is right even if First raises no AfterScroll, for example
    // when the filter leaves no lines.
    ReadLineBatches();
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // The data is selected once per order: with 3 copies, PrepareOrder runs at copy 1, and copies
    // 2 and 3 use the data sets as they stand.
    if (currentCopy != 1)
        return;
    PrepareOrder(keys, skip);
}

} // namespace kvPR510P

// ---- the result

namespace kvPR510E {

// Result sheet of an order: the lines with something consumed and the output lines, with an
// optional condition on the category of the consumed products.
TqrReport::TqrReport(const TfwContext &context, const TProductionRights &rights, QObject *owner)
    : TfwQueryPageReport(owner)
    , m_rights(rights)
{
    m_connection = openOrderPrintout(*this, QStringLiteral("Imprimir O.P. (Resultado)"), context, m_header);
    // A plain query and not the lines' data component, because the category condition needs the
    // join with Productos. It takes the name under which the lines are offered to the layout.
    m_lines = new TfwQuery(this);
    m_lines->setName(QStringLiteral("dcOrdenesProduccionCon"));
    m_lines->SetDBConnection(m_connection);
    m_output = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("dcOrdenesProduccionEnt"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_salesOrder = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), m_connection, context);
    documents::OfferDataSets(*this,
        {"dcOrdenesProduccionCab", "dcOrdenesProduccionCon", "dcOrdenesProduccionEnt", "dcDocumentosVentasCab",
            "dcProductos"});

    Options()
        .Add(QStringLiteral("Categoria Consumo"), QStringLiteral("CategoriaConsumo"), TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluProductosCategorias"));
    addOrderCopiesOption(Options());

    const dataset::DataSet::EventHandler previous = m_lines->event(dataset::DataSetEvent::AfterScroll);
    m_lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        // Producto is read only while the query is open and has rows; otherwise the product is
        // looked up with an empty code, which avoids reading a field of a closed query.
        m_products->SelectByPK(m_lines->Active() && !m_lines->IsEmpty()
                ? m_lines->FieldByName(QStringLiteral("Producto"))->Value()
                : QVariant(QString()));
    });
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    SetCopies(readOrderCopies(Options()));
    // Cleared before the early return, so running again with a blank category does not keep the
    // condition of the run before.
    m_categoryCondition.clear();
    const TfwInputField *category = Options().FindField(QStringLiteral("CategoriaConsumo"));
    const QString text = category ? category->GetValue().toString() : QString();
    if (text.trimmed().isEmpty())
        return;
    TfwFieldFilterParser parser;
    // The name is already qualified with its table and has to go into the SQL unchanged, since the
    // statement joins two tables.
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(text, QStringLiteral("Productos.Categoria"), FilterFieldType::String))
        throw EStop(parser.ErrorText());
    // Starts with AND because it is appended to the Where of PrepareOrder. The parentheses keep
    // alternatives inside the category filter from escaping the company and order conditions.
    if (!parser.SQLText().isEmpty())
        m_categoryCondition = QStringLiteral(" AND ( ") + parser.SQLText() + QStringLiteral(" ) ");
}

void TqrReport::PrepareOrder(const QVariant &keys, bool &skip)
{
    if (!documents::SelectItemOrSkip(*m_header, keys, skip))
        return;
    selectSourceSalesOrder(*m_salesOrder, *m_header);
    // The query is closed and unfiltered before its text changes, as it may still hold the lines
    // of the previous order.
    m_lines->Close();
    m_lines->setFiltered(false);
    // The left join keeps lines whose product is not found. Once a category condition is added,
    // such a line has a NULL category, and an ordinary comparison leaves it out.
    m_lines->SetSQLText(
        QStringLiteral("Select * From OrdenesProduccionCon LEFT JOIN Productos ON (OrdenesProduccionCon.Empresa ="
                       " Productos.Empresa AND OrdenesProduccionCon.Producto = Productos.Codigo) Where "
                       " OrdenesProduccionCon.Empresa = :EMPRESA AND OrdenesProduccionCon.Numero = :NUMERO")
        + m_categoryCondition + QStringLiteral(" Order By OrdenesProduccionCon.Linea"));
    // Set after the text, because the parameters belong to the statement just assigned.
    m_lines->ParamByName(QStringLiteral("EMPRESA"))->setValue(m_header->Company());
    m_lines->ParamByName(QStringLiteral("NUMERO"))->setValue(m_header->Numero->AsString());
    m_lines->Open();
    // Lines with nothing consumed are left out here, unlike on the work sheet, which does not look
    // at the consumed quantity.
    QString filter = QStringLiteral("Imprimir<>0 AND CantConsumida<>0");
    if (!m_rights.AccesoAreasRestingidas)
        filter += QStringLiteral(" AND ") + unflaggedFilter(QStringLiteral("AccesoRestringido"));
    m_lines->setFilter(filter);
    m_lines->setFiltered(true);
    m_lines->First();

    dataset::DataSet *output = m_output->DataSet();
    output->setFiltered(false);
    m_output->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_header->Numero->Value(), QStringLiteral("="));
    // With the right the output stays unfiltered, as reset above; without it, lines whose
    // PdteVerificar is 1 are hidden, and those where it is NULL are still printed.
    if (!m_rights.AccesoAreasRestingidas) {
        output->setFilter(unflaggedFilter(QStringLiteral("PdteVerificar")));
        output->setFiltered(true);
        output->First();
    }
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies reuse the lines and output selected for the first one, so the queries run once
    // per order.
    if (currentCopy != 1)
        return;
    PrepareOrder(keys, skip);
}

} // namespace kvPR510E

} // namespace talvo::manufacturing
