#include "manufacturing/kvVE221.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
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

const QString nsProducts = QStringLiteral("Productos");
const QString nsStocks = QStringLiteral("ProductosStocks");
const QString nsLines = QStringLiteral("DocumentosVentasLin");
const QString nsHeaders = QStringLiteral("DocumentosVentasCab");
const QString nsCustomers = QStringLiteral("Clientes");

const dataset::Field *nsField(TfwQueryMaker *maker, const QString &table, const QString &field)
{
    const TfwQueryCol *c = maker->Cols().Find(table, field);
    return c ? c->Field() : nullptr;
}

Currency nsValue(const dataset::Field *f)
{
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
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
    SetKind(kind);
    UseFilterRecord = true;

    for (const char *f : {"Producto", "Descripcion", "Almacen"})
        SelectColumns()->Add(nsLines, QLatin1String(f));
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
    struct Figure {
        const char *name, *title;
        int width;
        Currency TqrNecesidadesSegunPedidos::*value;
    };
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
    for (const Figure &fig : figures) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(fig.name));
        c->Title()->SetCaption(QString::fromUtf8(fig.title));
        c->Width = fig.width;
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Format = format;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        const auto value = fig.value;
        c->OnCalcValue = [this, value](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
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

void TqrNecesidadesSegunPedidos::SetKind(int kind)
{
    m_kind = kind;
    Cabecera->SetTipoDoc(kind);
}

void TqrNecesidadesSegunPedidos::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(nsHeaders, QStringLiteral("TipoDoc;Numero"), nsLines, QStringLiteral("TipoDoc;Numero"), jtLeft);
    maker->Joins().Add(nsHeaders, QStringLiteral("VenCliente"), nsCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(nsLines, QStringLiteral("Producto"), nsProducts, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        nsLines, QStringLiteral("Producto;Almacen"), nsStocks, QStringLiteral("Producto;Almacen"), jtLeft);
    maker->Filters().Add(nsHeaders, QStringLiteral("TipoDoc"))->Expression = QString::number(m_kind);
    maker->Filters().Add(nsHeaders, QStringLiteral("Estado"))->Expression = QStringLiteral("0");
    const auto select = [maker](const QString &table, const QString &field) {
        if (!maker->Cols().Find(table, field))
            maker->Cols().Add(table, field);
    };
    select(nsLines, QStringLiteral("Almacen"));
    select(nsProducts, QStringLiteral("Codigo"));
    // The rows of one product and warehouse follow each other within the
    // view's groups; the view's own order comes after.
    TfwQueryOrder viewOrder;
    viewOrder.AddCopiesOf(maker->Order());
    maker->Order().Clear();
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            maker->Order().Add(g->TableName, g->FieldName);
    maker->Order().Add(nsProducts, QStringLiteral("Codigo"));
    maker->Order().Add(nsLines, QStringLiteral("Almacen"));
    maker->Order().AddCopiesOf(viewOrder);
    for (const auto &o : maker->Order())
        if (!o->TableName.isEmpty())
            select(o->TableName, o->FieldName);
    const auto groupBy = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    maker->Group().Clear();
    for (const auto &g : *GroupBy())
        groupBy(g->TableName, g->FieldName);
    for (const auto &c : maker->Cols())
        if (!c->Aggregate && c->ColType() == qcField)
            groupBy(c->TableName, c->FieldName);
    groupBy(nsLines, QStringLiteral("Almacen"));
    groupBy(nsProducts, QStringLiteral("Codigo"));
}

void TqrNecesidadesSegunPedidos::DoBeforeGenerate(reports::TLineReport *)
{
    m_units = Currency();
    m_quantity = Currency();
}

void TqrNecesidadesSegunPedidos::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    TfwQueryMaker *maker = Maker();
    dataset::DataSet *rows = maker->QueryData();
    const dataset::Field *product = nsField(maker, nsLines, QStringLiteral("Producto"));
    const dataset::Field *warehouse = nsField(maker, nsLines, QStringLiteral("Almacen"));
    const dataset::Field *units = nsField(maker, QString(), QStringLiteral("Unidades"));
    const dataset::Field *quantity = nsField(maker, QString(), QStringLiteral("Cantidad"));
    if (!rows || !product || !warehouse)
        return;
    const QString lineProduct = product->AsString();
    const QString lineWarehouse = warehouse->AsString();
    m_stock = m_pendingIn = m_pendingOut = m_toServe = m_toReceive = Currency();
    if (ProductosStocks->SelectByPK(QVariantList {lineProduct, lineWarehouse})) {
        m_stock = nsValue(ProductosStocks->StockActual);
        m_pendingIn = nsValue(ProductosStocks->CALPdteEntradaProduccion);
        m_pendingOut = nsValue(ProductosStocks->CALPdteSalidaProduccion);
        m_toServe = nsValue(ProductosStocks->StockPdtServir);
        m_toReceive = nsValue(ProductosStocks->StockPdtRecibir);
    }
    m_units = Currency();
    m_quantity = Currency();
    while (!rows->Eof()) {
        if (warehouse->AsString() != lineWarehouse
            || product->AsString().compare(lineProduct, Qt::CaseInsensitive) != 0) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        m_units += nsValue(units);
        m_quantity += nsValue(quantity);
        rows->Next();
    }
    reject = m_units == Currency() && m_quantity == Currency();
}

} // namespace talvo::manufacturing::kvVE221
