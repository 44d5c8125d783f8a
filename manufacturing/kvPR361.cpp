/*
 * Builds a production list from sales order lines, one printed line per product and warehouse,
 * with the stock, the shortage and the two trips beside it. DoSetupQuery adds the summed columns,
 * then DoAfterOpenQuery scans the opened rows once to collect the products that are cut from
 * another one. During generation FilterRecord gathers the adjacent rows of a product into m_line,
 * folding cut products into their source. The calculated columns hold no data of their own: they
 * ask figure(), which reads m_line, so FilterRecord has to run before they are evaluated.
 */
#include "manufacturing/kvPR361.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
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
#include "stock/spProductos.h"

namespace talvo::manufacturing::kvPR361 {

namespace {

const QString lpProducts = QStringLiteral("Productos");
const QString lpLines = QStringLiteral("DocumentosVentasLin");
const QString lpHeaders = QStringLiteral("DocumentosVentasCab");
const QString lpCamara = QStringLiteral("AlmacenCamara");

// An empty table name addresses an expression column, such as the sums added in DoSetupQuery. The
// callers check the result for null, because a column may not be part of the query.
const dataset::Field *lpField(TfwQueryMaker *maker, const QString &table, const QString &field)
{
    return SalesNeedsField(*maker, table, field);
}

// A missing field reads as empty text, so a query without that column behaves like a row with no
// value in it.
QString lpText(const dataset::Field *f)
{
    return f ? f->AsString().trimmed() : QString();
}

// The figures of a row: units, quantity, first and second trip.
struct LpRow {
    // These point at the query's live fields, not at copies. Looked up once before a loop, they
    // give the figures of whatever record the query stands on when AddTo is called.
    const dataset::Field *Unidades, *Cantidad, *Viaje1, *Viaje2;
    void AddTo(Currency &u, Currency &c, Currency &v1, Currency &v2) const
    {
        u += SalesNeedsValue(Unidades);
        c += SalesNeedsValue(Cantidad);
        v1 += SalesNeedsValue(Viaje1);
        v2 += SalesNeedsValue(Viaje2);
    }
};

LpRow lpRow(TfwQueryMaker *maker)
{
    const auto calc = [maker](const char *name) { return lpField(maker, QString(), QLatin1String(name)); };
    return {calc("Unidades"), calc("Cantidad"), calc("UnidadesAEnviar1Viaje"), calc("UnidadesAEnviar2Viaje")};
}

} // namespace

// The helpers and data components get this report as their owner, which is why the destructor has
// nothing to delete. The sources, options and columns set up here are what the later overrides
// look up by name.
TqrNecesidadesSegunPedidos::TqrNecesidadesSegunPedidos(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_connection(connection)
    , m_stock(new TkvGetStock(this, connection))
    , m_units(new TspGetUnidadesPorMedida(this, connection))
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, lpProducts, connection, context);
    Cabecera = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(this, lpHeaders, connection, context);
    Cabecera->Caption = QStringLiteral("Cabecera");
    Cabecera->SetTipoDoc(2);
    Lineas = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(this, lpLines, connection, context);
    Lineas->Caption = QStringLiteral("Líneas");
    ProductosStocks
        = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Productos, Cabecera, Lineas, ProductosStocks, Clientes})
        GetSources().Add(source);
    UseFilterRecord = true;
    Options()->Add(QStringLiteral("Almacen Camara"), lpCamara, TfwInputField::vtText);

    const QString format = CompanySettings(*Productos)->FmtCantidad;
    // The first text of each pair is the key that figure() compares with, so a column added here
    // needs its own branch there. Without one it would fall through to the last return and show
    // the second trip.
    const std::pair<const char *, const char *> columns[] {{"_TotalUnidades", "Total Unidades"},
        {"_TotalCantidad", "Total Cantidad"}, {"_TotalUnidadMedida", "Total Por Unidad Medida Compra"},
        {"_StockActual", "Stock Actual"}, {"_StockActualCamara", "Stock Actual (Camara)"}, {"_Faltas", "Faltas"},
        {"_FaltasCamara", "Faltas (Camara)"}, {"_TotalFaltasUnidadMedida", "Total Faltas Por Unidad Medida Compra"},
        {"_TotalFaltasUnidadMedidaCamara", "Total Faltas Por Unidad Medida (Camara)"},
        {"_TotalCortados", "Total Cortados"}, {"_UnidadesAEnviar1Viaje", "Enviar 1er Viaje (Und)"},
        {"_UnidadesAEnviar2Viaje", "Enviar 2do Viaje (Und)"}};
    DesignTitle << QStringLiteral("Lista Producción");
    DesignColumns()->Add(QStringLiteral("Almacen"), lpLines);
    DesignColumns()->Add(QStringLiteral("Codigo"), lpProducts);
    DesignColumns()->Add(QStringLiteral("Nombre"), lpProducts);
    for (const auto &[field, title] : columns) {
        const QString name = QLatin1String(field);
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(name);
        c->Title()->SetCaption(QString::fromUtf8(title));
        c->Width = 50;
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Format = format;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        // Values are set for detail lines and not for summary levels. When figure() reports empty,
        // the column is left unset, which differs from showing a zero. The name is captured by
        // value because the loop variable is gone when the report runs.
        c->OnCalcValue = [this, name](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            bool empty = false;
            const Currency v = figure(name, empty);
            if (!empty)
                column.SetValueAsCurrency(v);
        };
        // Each calculated column also goes into the default design, under the same name and title,
        // so that it appears without the user choosing it.
        reports::TfwQueryReportCol *shown = DesignColumns()->Add(name);
        shown->Width = 50;
        shown->Format = format;
        shown->Alignment = reports::TTextAlignment::taRightJustify;
        shown->Title()->SetCaption(c->Title()->GetCaption());
    }
}

TqrNecesidadesSegunPedidos::~TqrNecesidadesSegunPedidos() = default;

// Turns a column name into its figure for the current line. The caller must pass empty as false,
// since it is set to true here but never back to false.
Currency TqrNecesidadesSegunPedidos::figure(const QString &name, bool &empty) const
{
    const Line &l = m_line;
    // Converts units into purchase measures: 120 units at 24 per measure give 5. A factor of 0
    // means that none is known, so the result is flagged empty and the division avoided.
    const auto perUnit = [&l, &empty](Currency value) {
        if (l.UnidadesPorMedida == 0) {
            empty = true;
            return Currency();
        }
        return Currency::fromDouble(value.toDouble() / l.UnidadesPorMedida);
    };
    if (name == QStringLiteral("_TotalUnidades"))
        return l.Unidades;
    if (name == QStringLiteral("_TotalCantidad"))
        return l.Cantidad;
    if (name == QStringLiteral("_TotalUnidadMedida"))
        return perUnit(l.Unidades);
    if (name == QStringLiteral("_StockActual"))
        return l.Stock;
    if (name == QStringLiteral("_StockActualCamara"))
        return l.StockCamara;
    // The shortage is not cut off at zero: 100 units asked for against a stock of 130 give -30,
    // which is a surplus.
    if (name == QStringLiteral("_Faltas"))
        return l.Unidades - l.Stock;
    if (name == QStringLiteral("_FaltasCamara"))
        return l.Unidades - l.StockCamara;
    if (name == QStringLiteral("_TotalFaltasUnidadMedida"))
        return perUnit(l.Unidades - l.Stock);
    if (name == QStringLiteral("_TotalFaltasUnidadMedidaCamara"))
        return perUnit(l.Unidades - l.StockCamara);
    if (name == QStringLiteral("_TotalCortados"))
        return l.Cortados;
    if (name == QStringLiteral("_UnidadesAEnviar1Viaje"))
        return l.Viaje1;
    return l.Viaje2;
}

void TqrNecesidadesSegunPedidos::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    // A column of that name may already be in the query, so it is searched for first and not added
    // twice. It is marked as an aggregate because its SQL is a sum over the group.
    const auto expression = [maker](const char *name, const char *sql) {
        if (!maker->Cols().Find(QString(), QLatin1String(name)))
            maker->Cols()
                .AddExpression(QLatin1String(name), QLatin1String(sql), QLatin1String(name), FilterFieldType::BCD)
                ->Aggregate
                = true;
    };
    expression("Cantidad", "Sum(DocumentosVentasLin.Cantidad)");
    expression("Unidades", "Sum(DocumentosVentasLin.Unidades)");
    // A product with nothing on the second trip sends everything on the first.
    expression("UnidadesAEnviar1Viaje",
        "ISNULL(Sum(DocumentosVentasLin.UnidadesAEnviar), 0) - ISNULL(Sum(DocumentosVentasLin.UnidadesAEnviar2Viaje), "
        "0)");
    expression("UnidadesAEnviar2Viaje", "Sum(DocumentosVentasLin.UnidadesAEnviar2Viaje)");
    // FilterRecord and DoAfterOpenQuery read these two fields, so they must be in the query even
    // if the design does not show them.
    for (const char *f : {"UnidadMedidaCompra", "EnlazarCon"})
        if (!maker->Cols().Find(lpProducts, QLatin1String(f)))
            maker->Cols().Add(lpProducts, QLatin1String(f));
    SetupSalesNeedsQuery(*maker, *this, true);
    maker->Filters().Add(lpHeaders, QStringLiteral("TipoDoc"))->Expression = QStringLiteral("2");
}

// Works in two passes. The first sums the rows of each cut product per source and warehouse; the
// second notes which of those sources also have rows of their own. FilterRecord uses that note to
// decide where the cut figures are printed.
void TqrNecesidadesSegunPedidos::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    m_cut.clear();
    dataset::DataSet *rows = maker->QueryData();
    const dataset::Field *code = lpField(maker, lpProducts, QStringLiteral("Codigo"));
    const dataset::Field *warehouse = lpField(maker, lpLines, QStringLiteral("Almacen"));
    const dataset::Field *source = lpField(maker, lpProducts, QStringLiteral("EnlazarCon"));
    // Without these columns nothing can be linked, so the list stays empty and FilterRecord treats
    // each product on its own.
    if (!rows || !code || !warehouse || !source)
        return;
    const LpRow row = lpRow(maker);
    // Returns the entry for this source, product and warehouse, creating it on first sight. The
    // reference points into the list and a later append may move it, so it must be used before the
    // next call.
    const auto find = [this](const QString &from, const QString &product, const QString &wh) -> TProductoCortado & {
        for (TProductoCortado &c : m_cut)
            if (c.Origen == from && c.Producto == product && c.Almacen == wh)
                return c;
        m_cut.append(TProductoCortado {.Origen = from, .Producto = product, .Almacen = wh});
        return m_cut.last();
    };
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString from = lpText(source);
        if (from.isEmpty())
            continue;
        TProductoCortado &c = find(from, lpText(code), warehouse->AsString());
        row.AddTo(c.Unidades, c.Cantidad, c.Viaje1, c.Viaje2);
    }
    // This needs the finished list, because a source's row may come before or after the rows of
    // the products cut from it.
    if (!m_cut.isEmpty())
        for (rows->First(); !rows->Eof(); rows->Next())
            if (lpText(source).isEmpty())
                for (TProductoCortado &c : m_cut)
                    if (c.Origen == lpText(code) && c.Almacen == warehouse->AsString())
                        c.OrigenPresente = true;
    // Both passes leave the query at its end, so it is put back on the first row for the report to
    // read.
    rows->First();
}

void TqrNecesidadesSegunPedidos::DoBeforeGenerate(reports::TLineReport *)
{
    m_line = Line {};
}

// Called on the first row of a product and warehouse, it consumes the whole group and leaves the
// sums in m_line. Rows of one group therefore have to be adjacent; otherwise they would print as
// separate lines.
void TqrNecesidadesSegunPedidos::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    TfwQueryMaker *maker = Maker();
    dataset::DataSet *rows = maker->QueryData();
    const dataset::Field *code = lpField(maker, lpProducts, QStringLiteral("Codigo"));
    const dataset::Field *warehouse = lpField(maker, lpLines, QStringLiteral("Almacen"));
    const dataset::Field *source = lpField(maker, lpProducts, QStringLiteral("EnlazarCon"));
    const dataset::Field *purchaseUnit = lpField(maker, lpProducts, QStringLiteral("UnidadMedidaCompra"));
    if (!rows || !code || !warehouse)
        return;
    const LpRow row = lpRow(maker);
    const QString product = lpText(code);
    const QString wh = warehouse->AsString();
    const int company = maker->CompanyNumber;
    m_line = Line {};
    m_line.Stock = m_stock->Execute(company, product, wh);
    const TfwInputField *camara = Options()->FindField(lpCamara);
    const QString camaraText = camara ? camara->GetValue().toString().trimmed() : QString();
    // With no cold-room warehouse given, StockCamara stays 0, so an order for 80 units shows a
    // shortage of 80 there.
    if (!camaraText.isEmpty())
        m_line.StockCamara = m_stock->Execute(company, product, camaraText);
    const QString unit = lpText(purchaseUnit);
    if (!unit.isEmpty())
        m_line.UnidadesPorMedida = m_units->Execute(company, product, unit);

    bool include = true;
    if (!m_cut.isEmpty()) {
        const QString from = lpText(source);
        if (!from.isEmpty()) {
            for (const TProductoCortado &c : m_cut)
                if (c.Origen == from && c.Producto == product && c.Almacen == wh) {
                    // A cut product is dropped when its source has a line of its own here, as its
                    // figures are printed there. With no such line it stays, showing its own units
                    // as cut.
                    include = !c.OrigenPresente;
                    if (include)
                        m_line.Cortados = c.Unidades;
                }
        } else {
            // The last entry cut from this product here.
            for (auto it = m_cut.crbegin(); it != m_cut.crend(); ++it)
                if (it->Origen == product && it->Almacen == wh) {
                    m_line.Cortados = it->Unidades;
                    // The units start from the cut ones and the loop below adds the source's own
                    // rows: 30 cut and 100 of its own make 130, with Cortados staying at 30.
                    m_line.Unidades = m_line.Cortados;
                    m_line.Viaje1 += it->Viaje1;
                    m_line.Viaje2 += it->Viaje2;
                    break;
                }
        }
    }
    while (!rows->Eof()) {
        if (warehouse->AsString() != wh || lpText(code) != product) {
            // The row that ended the group belongs to the next one. Stepping back lets the
            // report's own advance land on it; without this the first row of each following group
            // would be lost.
            rows->Prior();
            break;
        }
        if (include)
            row.AddTo(m_line.Unidades, m_line.Cantidad, m_line.Viaje1, m_line.Viaje2);
        rows->Next();
    }
    // An excluded cut product was still walked to its end above, so rejecting it skips the whole
    // group. A line with neither units nor quantity is rejected too.
    reject = !include || (m_line.Unidades == Currency() && m_line.Cantidad == Currency());
}

} // namespace talvo::manufacturing::kvPR361
