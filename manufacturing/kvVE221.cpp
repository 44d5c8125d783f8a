/*
 * Builds a report with one line per product and warehouse, comparing the summed sales lines with
 * stock figures. The constructor sets up sources, query columns and calculated columns, and
 * DoSetupQuery narrows the query to one document type. FilterRecord then does the main work: from
 * the current row it reads the stock, adds up the following rows of the same group and leaves the
 * results in members. The column callbacks only read those members, so they must run after
 * FilterRecord for their line and before it is called for the next.
 */
#include "manufacturing/kvVE221.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "manufacturing/SalesNeedsQuery.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::manufacturing::kvVE221 {

namespace {

// These names serve both to name the data components and to address tables in columns and filters.
// The Sum expressions in the constructor spell out DocumentosVentasLin themselves, so a change
// here must be made there too.
const QString nsProducts = QStringLiteral("Productos");
const QString nsStocks = QStringLiteral("ProductosStocks");
const QString nsLines = QStringLiteral("DocumentosVentasLin");
const QString nsHeaders = QStringLiteral("DocumentosVentasCab");
const QString nsCustomers = QStringLiteral("Clientes");

const dataset::Field *nsField(TfwQueryMaker *maker, const QString &table, const QString &field)
{
    return SalesNeedsField(*maker, table, field);
}

} // namespace

TqrNecesidadesSegunPedidos::TqrNecesidadesSegunPedidos(
    TfwConnection *connection, const TfwContext &context, int kind, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, nsProducts, connection, context);
    Cabecera = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, nsHeaders, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Lineas = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(this, nsLines, connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    ProductosStocks = TfwDataComponent::Create<TdcProductosStocks>(this, nsStocks, connection, context);
    ProductosStocks->SetProductionPending(true);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, nsCustomers, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Productos, ProductosStocks, Lineas, Cabecera, Clientes})
        GetSources().Add(source);
    // Has to follow the creation of Cabecera, which SetKind uses.
    SetKind(kind);
    // Turns on the FilterRecord step, on which the grouping and all the calculated figures depend.
    UseFilterRecord = true;

    for (const char *f : {"Producto", "Descripcion", "Almacen"})
        SelectColumns()->Add(nsLines, QLatin1String(f));
    // Both sums are marked as aggregates, unlike the plain columns above. As Descripcion is one of
    // those, a product with two descriptions in one warehouse can come back as two rows, which
    // FilterRecord then merges.
    SelectColumns()
        ->AddExpression(QStringLiteral("Cantidad"), QStringLiteral("Sum(DocumentosVentasLin.Cantidad)"),
            QStringLiteral("Cantidad"), FilterFieldType::BCD)
        ->Aggregate
        = true;
    SelectColumns()
        ->AddExpression(QStringLiteral("Unidades"), QStringLiteral("Sum(DocumentosVentasLin.Unidades)"),
            QStringLiteral("Unidades"), FilterFieldType::BCD)
        ->Aggregate
        = true;

    const QString format = CompanySettings(*Productos)->FmtCantidad;
    // Ties a column to the member that holds its value. The titles contain accented letters, hence
    // the fromUtf8 when they are set.
    struct Figure {
        const char *name, *title;
        int width;
        Currency TqrNecesidadesSegunPedidos::*value;
    };
    // A null member pointer marks the one figure that is computed in the callback instead of read
    // from a member.
    static Currency TqrNecesidadesSegunPedidos::*const faltas = nullptr;
    const Figure figures[] {{"_TotalUnidades", "Unidades Pdtes.", 50, &TqrNecesidadesSegunPedidos::m_units},
        {"_TotalCantidad", "Cantidad Pdte.", 50, &TqrNecesidadesSegunPedidos::m_quantity},
        {"_StockActual", "Stock Actual", 50, &TqrNecesidadesSegunPedidos::m_stock}, {"_Faltas", "Faltas", 50, faltas},
        {"_PdteProducir", "Total Prevt. Entrada de Producción", 80, &TqrNecesidadesSegunPedidos::m_pendingIn},
        {"_PdteProducirSalida", "Total Prevt. Salida a Producción", 80, &TqrNecesidadesSegunPedidos::m_pendingOut},
        {"_TotalPdtServir", "Total Pdte. Servir", 80, &TqrNecesidadesSegunPedidos::m_toServe},
        {"_TotalPdtRecibir", "Total Pdte. Recibir", 80, &TqrNecesidadesSegunPedidos::m_toReceive}};
    DesignTitle << (kind == 1 ? QStringLiteral("Calculo Necesidad Presupuesto")
                              : QStringLiteral("Calculo Necesidades Pedidos"));
    for (const char *f : {"Producto", "Descripcion", "Almacen"})
        DesignColumns()->Add(QLatin1String(f), nsLines);
    // Each figure is added twice under the same name: as a calculated column that supplies the
    // value, and as a design column that shows it. The names must match for the second to find the
    // first.
    for (const Figure &fig : figures) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(fig.name));
        c->Title()->SetCaption(QString::fromUtf8(fig.title));
        c->Width = fig.width;
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Format = format;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        // Copied so that the callback can capture it by value; the figures array is gone once the
        // constructor returns, while the callback runs later.
        const auto value = fig.value;
        c->OnCalcValue = [this, value](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // The members hold the figures of a single group, not running totals, so summary
            // levels are left without a value.
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            // Without a member the value is the shortage, which never goes below zero: 12 units
            // against a stock of 5 give 7, and 3 against 5 give 0. Pending production and
            // purchases do not enter into it.
            if (value)
                column.SetValueAsCurrency(this->*value);
            else
                column.SetValueAsCurrency(m_units > m_stock ? m_units - m_stock : Currency());
        };
        reports::TfwQueryReportCol *shown = DesignColumns()->Add(QLatin1String(fig.name));
        shown->Width = fig.width;
        shown->Format = format;
        shown->Alignment = reports::TTextAlignment::taRightJustify;
        shown->Title()->SetCaption(c->Title()->GetCaption());
    }
}

TqrNecesidadesSegunPedidos::~TqrNecesidadesSegunPedidos() = default;

// Keeps the header component and the query filter on the same document type. DoSetupQuery reads
// m_kind, so a change counts from the next query set up.
void TqrNecesidadesSegunPedidos::SetKind(int kind)
{
    m_kind = kind;
    Cabecera->SetTipoDoc(kind);
}

// The shared sales needs setup comes first, and the two header filters are then added to it, so
// lines of documents of another type or another Estado stay out of the sums.
void TqrNecesidadesSegunPedidos::DoSetupQuery(TfwQueryMaker *maker)
{
    SetupSalesNeedsQuery(*maker, *this, false);
    maker->Filters().Add(nsHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(m_kind);
    maker->Filters().Add(nsHeaders, QStringLiteral("Estado"))->Expression = QStringLiteral("0");
}

void TqrNecesidadesSegunPedidos::DoBeforeGenerate(reports::TLineReport *)
{
    m_units = Currency();
    m_quantity = Currency();
}

// One call uses up a whole group of rows, not just the current one, and leaves the query on the
// last row of that group.
void TqrNecesidadesSegunPedidos::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    TfwQueryMaker *maker = Maker();
    dataset::DataSet *rows = maker->QueryData();
    const dataset::Field *product = nsField(maker, nsLines, QStringLiteral("Producto"));
    const dataset::Field *warehouse = nsField(maker, nsLines, QStringLiteral("Almacen"));
    const dataset::Field *units = nsField(maker, QString(), QStringLiteral("Unidades"));
    const dataset::Field *quantity = nsField(maker, QString(), QStringLiteral("Cantidad"));
    // Without rows or the two key fields nothing can be grouped: the row is kept and the members
    // stay as they were.
    if (!rows || !product || !warehouse)
        return;
    // Copies are needed because the field pointers follow the cursor and would show the next row's
    // values once the loop moves on.
    const QString lineProduct = product->AsString();
    const QString lineWarehouse = warehouse->AsString();
    // Cleared before the lookup, so a product with no stock record in this warehouse shows zeros
    // and not the previous line's figures.
    m_stock = m_pendingIn = m_pendingOut = m_toServe = m_toReceive = Currency();
    if (ProductosStocks->SelectByPK(QVariantList {lineProduct, lineWarehouse})) {
        m_stock = SalesNeedsValue(ProductosStocks->StockActual);
        m_pendingIn = SalesNeedsValue(ProductosStocks->CALPdteEntradaProduccion);
        m_pendingOut = SalesNeedsValue(ProductosStocks->CALPdteSalidaProduccion);
        m_toServe = SalesNeedsValue(ProductosStocks->StockPdtServir);
        m_toReceive = SalesNeedsValue(ProductosStocks->StockPdtRecibir);
    }
    m_units = Currency();
    m_quantity = Currency();
    // Only neighbouring rows are merged, so the query must deliver each group together. With rows
    // A1 5, a1 3 and B2 4 in one warehouse, the first call adds 8, meets B2 and steps back to a1,
    // so that the report's own advance lands on B2. At the end of the data there is no step back.
    while (!rows->Eof()) {
        // The product is compared without regard to case, the warehouse exactly. The first row
        // always matches, being the source of both values, so the loop takes at least that one.
        if (warehouse->AsString() != lineWarehouse
            || product->AsString().compare(lineProduct, Qt::CaseInsensitive) != 0) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        m_units += SalesNeedsValue(units);
        m_quantity += SalesNeedsValue(quantity);
        rows->Next();
    }
    // Decided on the totals, not row by row: lines of 5 and -5 cancel out and the group is
    // dropped, but if either total is not zero it stays.
    reject = m_units == Currency() && m_quantity == Currency();
}

} // namespace talvo::manufacturing::kvVE221
