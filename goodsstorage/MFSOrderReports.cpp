/*
 * Builds the printed output of storage production orders: the order form, its result labels, an
 * order listing, a productivity analysis and a comparison of two periods per category. Each
 * constructor opens a connection of its own and registers sources, keys and options or columns;
 * the report framework then calls the overrides. The page reports position their components in
 * PrepareRecord. In the two analyses DoSetupQuery prepares the data, FilterRecord loads the
 * current row's figures, and AccumulateTotals and ResetTotals maintain m_sums, from which the
 * productivity columns work out their total lines.
 */
#include "goodsstorage/MFSOrderReports.h"

#include <QDateTime>
#include <QScopeGuard>

#include "documents/DocumentReports.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/MFSDocumentPrints.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/spMFS.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::goodsstorage {

namespace {

// These names serve as source names and as table names in the joins. Some SQL further down spells
// the same tables out as literals, so a change here has to be made there too.
const QString kOrderCab = QStringLiteral("MFSOrdenesProduccionCab");
const QString kOrderLin = QStringLiteral("MFSOrdenesProduccionLin");
const QString kOrderCustomers = QStringLiteral("Clientes");
const QString kOrderProducts = QStringLiteral("Productos");
const QString kOrderStorageProducts = QStringLiteral("MFSProductos");
const QString kOrderCodigo = QStringLiteral("Codigo");
const QString kOrderNumero = QStringLiteral("Numero");
const QString kOrderTotalsOnly = QStringLiteral("SoloTotales");
// Aliases of the grouped subqueries joined in the productivity analysis. Its expression columns
// use these constants, while DoSetupQuery also writes the aliases as plain text; the two must
// agree.
const QString kOrderResultTable = QStringLiteral("#RESULTADO");
const QString kOrderHoursTable = QStringLiteral("#HORAS");

// The connection is a child of the report passed as `owner`, so it lives as long as the components
// that use it.
TfwConnection *orderReportConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

template<class Dc>
Dc *addOrderSource(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context,
    const QString &name, const QString &caption = QString())
{
    auto *dc = TfwDataComponent::Create<Dc>(&report, name, connection, context);
    if (!caption.isEmpty())
        dc->Caption = caption;
    report.GetSources().Add(dc);
    return dc;
}

void addOrderTotalsOnlyOption(reports::TfwQueryLineReport &report)
{
    report.Options()->Add(QStringLiteral("Solo Totales"), kOrderTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
}

void applyOrderTotalsOnly(reports::TfwQueryLineReport &report)
{
    const TfwInputField *f = report.Options()->FindField(kOrderTotalsOnly);
    report.SetTotalsOnly(f && f->GetValue().toBool());
}

QString orderOptionText(const reports::TfwQueryLineReport &report, const QString &name)
{
    return report.Options()->ValueOf(name).toString().trimmed();
}

// `value` is called for total lines as well as detail lines, so each callback has to test the
// level. The column is returned so that a caller can style it further, as the comparison does with
// its differences.
reports::TfwQueryReportCol *addOrderNumberColumn(reports::TfwQueryLineReport &report, const QString &name,
    const QString &caption, const QString &format,
    std::function<void(reports::TLineReportCol &, reports::TLineSummaryLevel)> value)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(name);
    c->Title()->SetCaption(caption);
    c->ContentsType = reports::TLineContentsType::ctFloat;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = format;
    c->OnCalcValue = std::move(value);
    return c;
}

// A drill-down that comes with a band is ignored. Otherwise the first key value is the order's
// Numero, because the constructors put that column alone in DrillDownColumns; a blank number opens
// nothing.
void openOrderOfRow(reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    if (const QString numero = FirstKeyValue(key).toString().trimmed(); !numero.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvMF050"), numero);
}

bool isOrderDetail(reports::TLineSummaryLevel level)
{
    return level == reports::TLineSummaryLevel::slNone;
}

} // namespace

// Grouping by Numero gives at most one row per order, so the join cannot multiply orders. Joined
// row by row, an order with 3 results and 2 work periods would come out as 6 rows and its net
// weight would count six times in the totals. The company is filtered in here because the join
// matches on Numero alone.
QString MFSOrderResultSubquery(int company)
{
    return QStringLiteral("SELECT Numero, Cantidad = Sum(Cantidad) FROM MFSOrdenesProduccionResultado WHERE Empresa = ")
        + QString::number(company) + QStringLiteral(" GROUP BY Numero");
}

// TotalHoras adds up the periods' own hours, the divisor of the machine productivity; the
// person-hours come from the header's Horas instead. Periods of 3 and 5 hours give 8.
QString MFSOrderHoursSubquery(int company)
{
    return QStringLiteral("SELECT Numero, TotalOperarios = Sum(NumeroOperarios), TotalHoras = Sum(TotalHoras)"
                          " FROM MFSOrdenesProduccionHoras WHERE Empresa = ")
        + QString::number(company) + QStringLiteral(" GROUP BY Numero");
}

// A zero divisor gives 0 instead of infinity or NaN: 1200 kg over 48 hours is 25, over 0 hours it
// is 0.
double MFSRatio(double a, double b)
{
    return b == 0 ? 0.0 : a / b;
}

// ---- order print

namespace kvMF050I {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Orden Producción MFS");
    SetAllowDesign(true);
    m_connection = orderReportConnection(this);
    TfwConnection *c = m_connection;
    Cabecera = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
        this, QStringLiteral("dcMFSOrdenesProduccionCab"), c, context);
    Lineas = TfwDataComponent::Create<TdcMFSOrdenesProduccionLin>(
        this, QStringLiteral("dcMFSOrdenesProduccionLin"), c, context);
    Resultado = TfwDataComponent::Create<TdcMFSOrdenesProduccionResultado>(
        this, QStringLiteral("dcMFSOrdenesProduccionResultado"), c, context);
    ProductosAFacturar = TfwDataComponent::Create<TdcMFSOrdenesProduccionProductosAFacturar>(
        this, QStringLiteral("dcMFSOrdenesProduccionProductosAFacturar"), c, context);
    MFSProductos = TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("dcMFSProductos"), c, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), c, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), c, context);
    // The header table has two components: this one supplies the records to print, while Cabecera
    // is positioned, and possibly posted, record by record in PrepareRecord.
    auto *source = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(this, kOrderCab, c, context);
    GetSources().Add(source, kOrderCab);
    GetKeyCols().Add(kOrderCab, kOrderNumero);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             Cabecera, Lineas, Resultado, ProductosAFacturar, MFSProductos, Productos, Clientes})
        DataSets().Add(dc->DataSet());
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);

    // The storage product follows the input line the format prints.
    dataset::DataSet *lines = Lineas->DataSet();
    // setEvent replaces the handler, so one installed earlier is kept and called first; otherwise
    // its work on scrolling would be lost. The lookup needs a current line, hence the test for an
    // open, non-empty set.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        if (Lineas->Active() && !Lineas->IsEmpty())
            MFSProductos->SelectByPK(Lineas->Producto->AsString());
    });
}

TqrReport::~TqrReport() = default;

// LabelCopies has the last word on the count, and its result is written back so that the option
// and the print run agree. If the option is absent, 1 is asked for.
void TqrReport::DoReadOptions()
{
    TfwInputField *option = Options().FindField(QStringLiteral("Copias"));
    const int copies = documents::LabelCopies(option ? option->GetValue().toInt() : 1);
    if (option)
        option->SetValue(copies);
    SetCopies(quint8(copies));
}

// The components stay on the record between copies, so only copy 1 loads them. The header has to
// be selected first, because the detail rows, the customer and the process are looked up from its
// fields.
void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*Cabecera, keys, skip))
        return;
    const QString numero = Cabecera->Numero->AsString();
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {Lineas, Resultado, ProductosAFacturar})
        dc->SelectWhere(kOrderNumero, 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    Clientes->SelectByPK(Cabecera->Cliente->AsInteger());
    Productos->SelectByPK(Cabecera->Proceso->AsString());
    // Printing an order being edited makes it printed.
    if (Cabecera->Estado->AsInteger() == 0) {
        // The test on 0 protects later states: an order already at 2 stays at 2 when it is printed
        // again.
        Cabecera->Edit();
        Cabecera->Estado->setAsInteger(1);
        Cabecera->Post();
    }
}

} // namespace kvMF050I

// ---- result labels

TqrOrdenesProduccionEtiquetas::TqrOrdenesProduccionEtiquetas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLabelPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Resultado MFS");
    SetAllowDesign(true);
    m_connection = orderReportConnection(this);
    TfwConnection *c = m_connection;
    auto *source = TfwDataComponent::Create<TdcMFSOrdenesProduccionResultado>(
        this, QStringLiteral("MFSOrdenesProduccionResultado"), c, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    // Separate from the source above and shared by DoAfterCollectRecords and PrepareRecord. Both
    // reposition it, so neither may rely on where the other left it.
    m_lines = TfwDataComponent::Create<TdcMFSOrdenesProduccionResultado>(
        this, QStringLiteral("dcMFSOrdenesProduccionResultado"), c, context);
    m_header = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
        this, QStringLiteral("dcMFSOrdenesProduccionCab"), c, context);
    m_products = TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("dcMFSProductos"), c, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), c, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_lines, m_header, m_products, m_customers})
        DataSets().Add(dc->DataSet());
}

void TqrOrdenesProduccionEtiquetas::DoDefineVariables(dataset::MemTable &vars)
{
    vars.addFieldDef(QStringLiteral("CodigoBarras"), dataset::FieldType::String, 255);
}

TqrOrdenesProduccionEtiquetas::~TqrOrdenesProduccionEtiquetas() = default;

// Adjusts the collected records before printing: a result without a description is deselected, the
// others take their description and a label count derived from Unidades. A record whose row cannot
// be found keeps the settings it had.
void TqrOrdenesProduccionEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        if (!m_lines->SelectByPK(record->Keys) || m_lines->IsEmpty())
            continue;
        if (m_lines->Descripcion->AsString().isEmpty()) {
            record->SetSelected(false);
            continue;
        }
        record->Description = m_lines->Descripcion->AsString();
        record->SetCopies(documents::LineLabelCount(m_lines->Unidades->AsCurrency()));
    }
}

// The lookups form a chain: the result row gives the order, and the order gives the customer. The
// bar code combines the header's customer and Partida with the row's product, so it is built last,
// into the field that DoDefineVariables declared.
void TqrOrdenesProduccionEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    m_header->SelectByPK(m_lines->Numero->AsString());
    m_customers->SelectByPK(m_header->Cliente->AsInteger());
    m_products->SelectByPK(m_lines->Producto->AsString());
    documents::NewReportVarsRow(*VarsDataSet());
    VarsDataSet()
        ->FieldByName(QStringLiteral("CodigoBarras"))
        ->setValue(MFSLabelBarCode(
            m_header->Cliente->AsInteger(), m_lines->Producto->AsString(), m_header->Partida->AsString()));
}

// ---- order listing

namespace kvMF055 {

TqrMFSOrdenesProduccion::TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *connection = orderReportConnection(this);
    addOrderSource<TdcMFSOrdenesProduccionCab>(*this, connection, context, kOrderCab, QStringLiteral("Cabecera"));
    addOrderSource<TdcMFSOrdenesProduccionLin>(*this, connection, context, kOrderLin, QStringLiteral("Lineas"));
    addOrderSource<TdcClientes>(*this, connection, context, kOrderCustomers);
    addOrderSource<TdcMFSProductos>(*this, connection, context, kOrderStorageProducts);
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(kOrderCab, kOrderNumero);
    addOrderTotalsOnlyOption(*this);
    for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "Proceso", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kOrderCab);
}

// Left joins keep an order that has no lines or whose customer or product is not found. The
// storage product hangs from the line, not from the order, so its join depends on the first one.
// An order with 3 lines can give three rows.
void TqrMFSOrdenesProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kOrderCab, kOrderNumero, kOrderLin, kOrderNumero, jtLeft);
    maker->Joins().Add(kOrderCab, QStringLiteral("Cliente"), kOrderCustomers, kOrderCodigo, jtLeft);
    maker->Joins().Add(kOrderLin, QStringLiteral("Producto"), kOrderStorageProducts, kOrderCodigo, jtLeft);
}

void TqrMFSOrdenesProduccion::DoBeforeGenerate(reports::TLineReport *)
{
    applyOrderTotalsOnly(*this);
}

void TqrMFSOrdenesProduccion::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    openOrderOfRow(band, key);
}

} // namespace kvMF055

// ---- productivity analysis

namespace kvMF056 {

namespace {
// Names of query columns that DoSetupQuery adds for the code's own use. The calculated columns
// read them back by name from the current row, so they do not depend on which columns the design
// shows.
const QString kRowPesoNeto = QStringLiteral("_RowPesoNeto");
const QString kRowHoras = QStringLiteral("_RowHoras");
const QString kRowInicio = QStringLiteral("_RowFechaInicio");
const QString kRowFin = QStringLiteral("_RowFechaFin");
const QString kRowNumero = QStringLiteral("_RowNumero");
const QString kRowCantidad = QStringLiteral("_RowCantidadResultado");
const QString kRowTotalHoras = QStringLiteral("_RowTotalHoras");
} // namespace

TqrMFSOrdenesProduccion::TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
{
    m_connection = orderReportConnection(this);
    addOrderSource<TdcMFSOrdenesProduccionCab>(*this, m_connection, context, kOrderCab);
    addOrderSource<TdcClientes>(*this, m_connection, context, kOrderCustomers);
    addOrderSource<TdcProductos>(*this, m_connection, context, kOrderProducts);
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(kOrderCab, kOrderNumero);
    // Needed although no row is ever rejected: FilterRecord serves as the hook that loads the
    // row's attributes, on which the share columns depend.
    UseFilterRecord = true;
    m_attributes = new TkvProduccionResultadoAtributos(this, context, m_connection);
    ExpressionColumns()->AddExpression(QStringLiteral("CantidadResultado"),
        kOrderResultTable + QStringLiteral(".Cantidad"), QStringLiteral("Total Cant. Resultado"),
        FilterFieldType::Float);
    ExpressionColumns()->AddExpression(QStringLiteral("TotalOperarios"),
        kOrderHoursTable + QStringLiteral(".TotalOperarios"), QStringLiteral("Total Operarios"),
        FilterFieldType::Float);
    ExpressionColumns()->AddExpression(QStringLiteral("TotalHoras"), kOrderHoursTable + QStringLiteral(".TotalHoras"),
        QStringLiteral("Total Horas"), FilterFieldType::Float);
    addOrderTotalsOnlyOption(*this);
    addColumns();
    for (const char *f : {"Numero", "Fecha", "Cliente", "Proceso", "PesoNeto", "Horas"})
        DesignColumns()->Add(QLatin1String(f), kOrderCab);
    DesignColumns()->Add(QStringLiteral("_Productividad"));
}

TqrMFSOrdenesProduccion::~TqrMFSOrdenesProduccion() = default;

// Runs once m_connection is set, since the number format and the attribute list are read through
// it. The callbacks are called long after this method has returned, so they hold `this` and
// copies, not references to locals.
void TqrMFSOrdenesProduccion::addColumns()
{
    const QString format = CompanySettings(*m_connection, m_company)->FmtFlotante;
    // On a total line the group's sums are divided, unless the column
    // averages its lines.
    const auto ratio = [this](int numerator, int denominator, const QString &rowDenominator) {
        // The indexes count only on total lines; a detail line always divides the row's net
        // weight. Dividing sums weights each order by its hours: 1000 kg in 10 h and 100 kg in 5 h
        // give 1100 / 15 = 73.33, whereas the mean of 100 and 20 would be 60.
        return [this, numerator, denominator, rowDenominator](
                   reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (isOrderDetail(level))
                column.SetValueAsFloat(MFSRatio(rowNumber(kRowPesoNeto), rowNumber(rowDenominator)));
            else if (column.Summary != reports::TLineSummaryOperation::soAverage)
                column.SetValueAsFloat(MFSRatio(m_sums.Value(level, numerator), m_sums.Value(level, denominator)));
        };
    };
    addOrderNumberColumn(*this, QStringLiteral("_Productividad"), QStringLiteral("Productividad (kg/h/p)"), format,
        ratio(kSumPesoNeto, kSumHoras, kRowHoras));
    addOrderNumberColumn(*this, QStringLiteral("_ProductividadMaquina"), QStringLiteral("Productividad Máquina"),
        format, ratio(kSumPesoNeto, kSumTotalHoras, kRowTotalHoras));
    addOrderNumberColumn(*this, QStringLiteral("_DiasProduccion"), QStringLiteral("Dias en Producción"), format,
        [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (!isOrderDetail(level))
                return;
            dataset::DataSet *rows = Maker()->QueryData();
            const dataset::Field *inicio = rows ? rows->FindField(kRowInicio) : nullptr;
            const dataset::Field *fin = rows ? rows->FindField(kRowFin) : nullptr;
            // A missing or null date gives 0 days. The division by the milliseconds of a day keeps
            // fractions: from 08:00 one day to 20:00 the next is 129,600,000 ms, or 1.5 days.
            if (!inicio || !fin || inicio->IsNull() || fin->IsNull())
                column.SetValueAsFloat(0);
            else
                column.SetValueAsFloat(double(inicio->AsDateTime().msecsTo(fin->AsDateTime())) / 86400000.0);
        });
    // One share column per attribute of the company.
    QObject owner;
    auto *attributes = TfwDataComponent::Create<TdcProductosAtributos2>(
        &owner, QString(), m_connection, TfwContext {.Company = m_company});
    if (attributes->SelectAll(kOrderCodigo)) {
        for (attributes->First(); !attributes->Eof(); attributes->Next()) {
            // Copied into the callback because this data set goes with the local owner at the end
            // of the method. The share columns are fixed here, so an attribute created later
            // appears only in a newly constructed report.
            const QString code = attributes->Codigo->AsString();
            addOrderNumberColumn(*this, QStringLiteral("_") + code, QStringLiteral("% ") + code,
                QStringLiteral("##0.00;; "),
                [this, code](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
                    if (isOrderDetail(level))
                        column.SetValueAsFloat(m_attributes->GetPercentage(code));
                });
        }
    }
}

// Reads the current row of the running query. No data, an absent column and a null all count as 0,
// so an order without results or work periods, whose joined sums are null, needs no special case
// in the callers.
double TqrMFSOrdenesProduccion::rowNumber(const QString &field) const
{
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *f = rows ? rows->FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

void TqrMFSOrdenesProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kOrderCab, QStringLiteral("Cliente"), kOrderCustomers, kOrderCodigo, jtLeft);
    maker->Joins().Add(kOrderCab, QStringLiteral("Proceso"), kOrderProducts, kOrderCodigo, jtLeft);
    maker->Joins().Add(kOrderCab, kOrderNumero, kOrderResultTable, kOrderNumero, jtLeft)->SubQuery
        = MFSOrderResultSubquery(m_company);
    maker->Joins().Add(kOrderCab, kOrderNumero, kOrderHoursTable, kOrderNumero, jtLeft)->SubQuery
        = MFSOrderHoursSubquery(m_company);
    // The same limit as in the Sql of the category comparison, so both reports draw on orders in
    // the same states.
    maker->Filters().Add(kOrderCab, QStringLiteral("Estado"))->Expression = QStringLiteral(">=2");
    const struct {
        const QString &name;
        const char *expression;
        FilterFieldType type;
    } read[] = {
        {kRowPesoNeto, "MFSOrdenesProduccionCab.PesoNeto", FilterFieldType::Float},
        {kRowHoras, "MFSOrdenesProduccionCab.Horas", FilterFieldType::Float},
        {kRowInicio, "MFSOrdenesProduccionCab.FechaInicio", FilterFieldType::DateTime},
        {kRowFin, "MFSOrdenesProduccionCab.FechaFin", FilterFieldType::DateTime},
        {kRowNumero, "MFSOrdenesProduccionCab.Numero", FilterFieldType::String},
        {kRowCantidad, "#RESULTADO.Cantidad", FilterFieldType::Float},
        {kRowTotalHoras, "#HORAS.TotalHoras", FilterFieldType::Float},
    };
    for (const auto &r : read)
        maker->Cols().AddExpression(r.name, QLatin1String(r.expression), r.name, r.type);
}

void TqrMFSOrdenesProduccion::DoBeforeGenerate(reports::TLineReport *)
{
    applyOrderTotalsOnly(*this);
    // Without this a second run of the same report object would start from the totals of the
    // first.
    m_sums.ResetAll();
}

// Opens the attributes for the row's order and its total result quantity. The share columns then
// only ask for a percentage by code, so this has to happen before they are calculated for the row.
void TqrMFSOrdenesProduccion::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    dataset::DataSet *rows = Maker()->QueryData();
    const dataset::Field *numero = rows ? rows->FindField(kRowNumero) : nullptr;
    m_attributes->Open(numero ? numero->AsString() : QString(), Currency::fromDouble(rowNumber(kRowCantidad)));
}

// The position in this list is the index the columns ask for, so the order has to match
// kSumTotalHoras, kSumHoras and kSumPesoNeto.
void TqrMFSOrdenesProduccion::AccumulateTotals()
{
    m_sums.Add({rowNumber(kRowTotalHoras), rowNumber(kRowHoras), rowNumber(kRowPesoNeto)});
}

void TqrMFSOrdenesProduccion::ResetTotals(reports::TLineSummaryLevel level)
{
    if (!isOrderDetail(level))
        m_sums.Reset(level);
}

void TqrMFSOrdenesProduccion::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    openOrderOfRow(band, key);
}

} // namespace kvMF056

// ---- comparison per category

namespace kvMF058 {

TAcumulados::TAcumulados(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

// One row per category with the net weight and person-hours of its orders. An order gets its
// category from the product named in Proceso, hence the join; the length test also drops orders
// without one, because the length of a null is never greater than 1. The WHERE always has its
// fixed conditions, so a user filter can simply be appended with AND, and a blank one adds
// nothing.
QString TAcumulados::Sql(
    int empresa, const QString &proceso, const QString &fecha, const QString &cliente, const QString &comentario)
{
    QStringList lines {
        QStringLiteral("SELECT Productos.Categoria, PesoNeto=Sum(MFSOrdenesProduccionCab.PesoNeto),"
                       " HorasPersona=Sum(MFSOrdenesProduccionCab.Horas)"),
        QStringLiteral("FROM MFSOrdenesProduccionCab"),
        QStringLiteral("     LEFT JOIN Productos ON (MFSOrdenesProduccionCab.Empresa = Productos.Empresa) AND"
                       " (MFSOrdenesProduccionCab.Proceso = Productos.Codigo)"),
        QStringLiteral("WHERE (MFSOrdenesProduccionCab.Empresa = ") + QString::number(empresa)
            + QStringLiteral(") AND (MFSOrdenesProduccionCab.Estado >= 2) AND (Len(Productos.Categoria) > 1)"),
    };
    const struct {
        const char *column;
        const QString &text;
        FilterFieldType type;
    } filters[] = {
        {"Proceso", proceso, FilterFieldType::String},
        {"Cliente", cliente, FilterFieldType::Integer},
        {"Fecha", fecha, FilterFieldType::DateTime},
        {"Comentario", comentario, FilterFieldType::String},
    };
    for (const auto &f : filters) {
        if (f.text.trimmed().isEmpty())
            continue;
        // The text is a filter expression, which the parser turns into SQL for the column's type.
        // The parentheses stop a filter that yields an OR from loosening the rest: X AND (A OR B)
        // is not X AND A OR B.
        TfwFieldFilterParser parser;
        parser.SetUseFieldNameAsIs(true);
        if (parser.Parse(f.text, QStringLiteral("MFSOrdenesProduccionCab.") + QLatin1String(f.column), f.type,
                QString(), false, true))
            lines << QStringLiteral("AND (") + parser.SQLText() + QStringLiteral(")");
    }
    lines << QStringLiteral("GROUP BY Productos.Categoria") << QStringLiteral("ORDER BY Productos.Categoria");
    return lines.join(u' ');
}

// Leaves the query open, because LocateCategory searches its rows for each category of the report.
// The figures are cleared so that none of the previous run's remain before the first lookup.
void TAcumulados::Execute(
    int empresa, const QString &proceso, const QString &fecha, const QString &cliente, const QString &comentario)
{
    m_query->Close();
    m_query->SetSQLText(Sql(empresa, proceso, fecha, cliente, comentario));
    m_query->Open();
    m_pesoNeto = 0;
    m_horasPersona = 0;
}

// Searches from the first row each time, so categories can be asked for in any order. Zeroing
// comes first: a category without orders in the period must end with 0, not with the figures of
// the one before. Case is ignored in the match.
void TAcumulados::LocateCategory(const QString &categoria)
{
    m_pesoNeto = 0;
    m_horasPersona = 0;
    if (!m_query->Active())
        return;
    const dataset::Field *cat = m_query->FieldByName(QStringLiteral("Categoria"));
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        if (cat->AsString().compare(categoria, Qt::CaseInsensitive) == 0) {
            m_pesoNeto = m_query->FieldByName(QStringLiteral("PesoNeto"))->AsFloat();
            m_horasPersona = m_query->FieldByName(QStringLiteral("HorasPersona"))->AsFloat();
            return;
        }
    }
}

TqrMFSOrdenesProduccion::TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
{
    m_connection = orderReportConnection(this);
    addOrderSource<TdcProductosCategorias>(*this, m_connection, context, QStringLiteral("ProductosCategorias"));
    GetKeyCols().Add(QStringLiteral("ProductosCategorias"), kOrderCodigo);
    UseFilterRecord = true;
    // Both accumulators must exist before addColumns runs, because its productivity callbacks copy
    // the pointers m_a and m_b at that moment.
    m_a = new TAcumulados(this, m_connection);
    m_b = new TAcumulados(this, m_connection);
    addOrderTotalsOnlyOption(*this);
    for (const auto &[caption, name] : {std::pair {"Periodo A", "PeriodoA"}, std::pair {"Periodo B", "PeriodoB"}})
        Options()
            ->Add(QLatin1String(caption), QLatin1String(name), TfwInputField::vtText)
            ->SetFilterKind(TfwInputField::fkDateFilter);
    Options()
        ->Add(QStringLiteral("Cliente"), QStringLiteral("Cliente"), TfwInputField::vtText)
        ->SetEditModule(QStringLiteral("TkvVE010"));
    Options()
        ->Add(QStringLiteral("Proceso"), QStringLiteral("Proceso"), TfwInputField::vtText)
        ->SetEditModule(QStringLiteral("TkvPR010"));
    Options()->Add(QStringLiteral("Comentario"), QStringLiteral("Comentario"), TfwInputField::vtText);
    addColumns();
    for (const char *f : {"Codigo", "Descripcion"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("ProductosCategorias"));
    for (const char *f : {"_PesoNetoA", "_PesoNetoB", "_ProductividadA", "_ProductividadB", "_ProductividadC"})
        DesignColumns()->Add(QLatin1String(f));
}

TqrMFSOrdenesProduccion::~TqrMFSOrdenesProduccion() = default;

void TqrMFSOrdenesProduccion::addColumns()
{
    const QString format = CompanySettings(*m_connection, m_company)->FmtFlotante;
    // A period's figure on detail lines; the difference A - B likewise.
    const auto figure = [this](std::function<double()> value) {
        return [value = std::move(value)](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (isOrderDetail(level))
                column.SetValueAsFloat(value());
        };
    };
    const auto red = [](reports::TfwQueryReportCol *c) { c->RedStyle = 1; };
    addOrderNumberColumn(*this, QStringLiteral("_HorasPersonaA"), QStringLiteral("Horas Persona A"), format,
        figure([this] { return m_a->HorasPersona(); }));
    addOrderNumberColumn(*this, QStringLiteral("_HorasPersonaB"), QStringLiteral("Horas Persona B"), format,
        figure([this] { return m_b->HorasPersona(); }));
    red(addOrderNumberColumn(*this, QStringLiteral("_HorasPersonaC"), QStringLiteral("Dif. Horas Persona"), format,
        figure([this] { return m_a->HorasPersona() - m_b->HorasPersona(); })));
    addOrderNumberColumn(*this, QStringLiteral("_PesoNetoA"), QStringLiteral("Peso Neto A"), format,
        figure([this] { return m_a->PesoNeto(); }));
    addOrderNumberColumn(*this, QStringLiteral("_PesoNetoB"), QStringLiteral("Peso Neto B"), format,
        figure([this] { return m_b->PesoNeto(); }));
    red(addOrderNumberColumn(*this, QStringLiteral("_PesoNetoC"), QStringLiteral("Dif. Peso Neto"), format,
        figure([this] { return m_a->PesoNeto() - m_b->PesoNeto(); })));
    // A total line divides the level's sums; without hours it shows nothing.
    const auto productivity = [this](TAcumulados *period, int peso, int horas) {
        // Categories with 600 kg in 20 h and 300 kg in 40 h total 900 / 60 = 15, not 18.75, the
        // mean of 30 and 7.5. A total without hours is blank here, while the difference column
        // below takes MFSRatio's 0.
        return [this, period, peso, horas](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (isOrderDetail(level))
                column.SetValueAsFloat(period->Productivity());
            else if (m_sums.Value(level, horas) != 0)
                column.SetValueAsFloat(m_sums.Value(level, peso) / m_sums.Value(level, horas));
            else
                column.ClearValue();
        };
    };
    addOrderNumberColumn(*this, QStringLiteral("_ProductividadA"), QStringLiteral("Productividad A (kg/h/p)"), format,
        productivity(m_a, kSumPesoA, kSumHorasA));
    addOrderNumberColumn(*this, QStringLiteral("_ProductividadB"), QStringLiteral("Productividad B (kg/h/p)"), format,
        productivity(m_b, kSumPesoB, kSumHorasB));
    // On a total line each period's productivity is worked out before subtracting, because the
    // difference cannot be derived from summed differences. With A at 900 / 60 and B at 500 / 50
    // it is 15 - 10 = 5; a period without hours counts as 0.
    red(addOrderNumberColumn(*this, QStringLiteral("_ProductividadC"), QStringLiteral("Dif. Productividad (kg/h/p)"),
        format, [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (isOrderDetail(level))
                column.SetValueAsFloat(m_a->Productivity() - m_b->Productivity());
            else
                column.SetValueAsFloat(MFSRatio(m_sums.Value(level, kSumPesoA), m_sums.Value(level, kSumHorasA))
                    - MFSRatio(m_sums.Value(level, kSumPesoB), m_sums.Value(level, kSumHorasB)));
        }));
}

// The report's own query only lists the categories; the figures come from the two accumulators.
// They run with the same process, customer and comment and differ only in the period, so that A -
// B compares like with like.
void TqrMFSOrdenesProduccion::DoSetupQuery(TfwQueryMaker *maker)
{
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    // A category code of 7 characters is listed, one of 6 is not. The accumulators group shorter
    // codes too, but those rows are never looked up.
    f->Expression = QStringLiteral("LEN(Codigo) > 6");
    const QString proceso = orderOptionText(*this, QStringLiteral("Proceso"));
    const QString cliente = orderOptionText(*this, QStringLiteral("Cliente"));
    const QString comentario = orderOptionText(*this, QStringLiteral("Comentario"));
    m_a->Execute(m_company, proceso, orderOptionText(*this, QStringLiteral("PeriodoA")), cliente, comentario);
    m_b->Execute(m_company, proceso, orderOptionText(*this, QStringLiteral("PeriodoB")), cliente, comentario);
}

void TqrMFSOrdenesProduccion::DoBeforeGenerate(reports::TLineReport *)
{
    applyOrderTotalsOnly(*this);
    m_sums.ResetAll();
}

// The first key is the category's Codigo. Both accumulators are positioned before the test, since
// the columns and the sums read both. A category is dropped only when both periods are empty; with
// figures in A alone it stays and B shows 0.
void TqrMFSOrdenesProduccion::FilterRecord(const QVariant &keyValues, bool &reject)
{
    const QString categoria = FirstKeyValue(keyValues).toString();
    m_a->LocateCategory(categoria);
    m_b->LocateCategory(categoria);
    reject = m_a->IsEmpty() && m_b->IsEmpty();
}

// The order has to match kSumHorasA, kSumPesoA, kSumHorasB and kSumPesoB. The values are those
// FilterRecord located for the current category.
void TqrMFSOrdenesProduccion::AccumulateTotals()
{
    m_sums.Add({m_a->HorasPersona(), m_a->PesoNeto(), m_b->HorasPersona(), m_b->PesoNeto()});
}

// Only the level given is reset, so closing an inner group leaves the sums of the outer ones
// running; slNone stands for detail lines and has no sums to clear.
void TqrMFSOrdenesProduccion::ResetTotals(reports::TLineSummaryLevel level)
{
    if (!isOrderDetail(level))
        m_sums.Reset(level);
}

} // namespace kvMF058

} // namespace talvo::goodsstorage
