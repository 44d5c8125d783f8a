/*
 * Builds a stock movement report, one line per product and warehouse, by joining grouped
 * subqueries to the product and stock tables. The constructor declares the options, columns and
 * commands; DoSetupQuery then turns the two period options into date conditions and SQL. The
 * period texts it stores on the way are what DoBeforeConfigure puts into the column titles, so the
 * query has to be set up first. A drill-down stores the product and warehouse of the line, and the
 * commands that open the movements window read that stored pair.
 */
#include "manufacturing/kvPR586.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/MessageError.h"
#include "platform/core/FormatDateTime.h"
#include "reports/ReportEngine.h"
#include "stock/dmMovimientos.h"

namespace talvo::manufacturing {

namespace {

const QString mpProducts = QStringLiteral("Productos");
const QString mpStocks = QStringLiteral("ProductosStocks");
// These two serve as the option names wherever an option is registered, read or set, so the
// constructor, DoSetupQuery and PeriodChanged stay in step.
const QString mpPeriodo = QStringLiteral("Periodo");
const QString mpComparativo = QStringLiteral("PeriodoComparativo");
const QChar mpQuote = u'"';

} // namespace

// Works in two steps: a period name is first resolved against the given day, then the result is
// parsed as a date range. Text that cannot be read as a range may raise MessageError, which
// PeriodChanged catches. For example, 1 January to 31 March 2024 gives 1 January to 31 March 2023.
QString ComparativePeriodText(const QString &text, const QDate &today)
{
    if (text.trimmed().isEmpty())
        return {};
    QDate from, to;
    ParseDateRangeText(ResolvePeriodName(text.trimmed(), today), from, to);
    // The end must be strictly later than the start, so a range of a single day also gives an
    // empty result.
    if (!from.isValid() || !to.isValid() || to <= from)
        return {};
    return DateToStr(from.addYears(-1)) + QStringLiteral("..") + DateToStr(to.addYears(-1));
}

// The query aliases and field names declared here must match the ones DoSetupQuery generates,
// since the columns are plain "alias.field" expressions.
TqrMovimientosPeriodo::TqrMovimientosPeriodo(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPlanningReport(owner)
    , m_connection(connection)
{
    Productos = TfwDataComponent::Create<TdcProductos>(this, mpProducts, connection, context);
    ProductosStocks = TfwDataComponent::Create<TdcProductosStocks>(this, mpStocks, connection, context);
    ProductosCategorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Productos, ProductosStocks, ProductosCategorias, Proveedores})
        GetSources().Add(source);
    // Both lists get the product first and the warehouse second. DoDrillDown reads the key by
    // position, so changing this order would swap the two values there.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()}) {
        cols->Add(mpProducts, QStringLiteral("Codigo"));
        cols->Add(mpStocks, QStringLiteral("Almacen"));
    }
    Parser().SetUseFieldNameAsIs(true);
    Options()->Add(QStringLiteral("Periodo"), mpPeriodo, TfwInputField::vtText);
    Options()->Add(QStringLiteral("Periodo Comparativo"), mpComparativo, TfwInputField::vtText);

    // One row per computed column: the alias of the subquery that supplies it, its field and its
    // default title. The table feeds both the offered expressions and the default design, so a new
    // figure needs a row here and a subquery with the same alias and field in DoSetupQuery.
    const struct {
        const char *alias, *field, *caption;
    } offered[] {{"#STOCKS", "STOCK", "Stock Actual"}, {"#UND_PERIODO", "EntradasPeriodo", "Entradas Periodo"},
        {"#UND_PERIODO", "SalidasPeriodo", "Salidas Periodo"},
        {"#UND_PERIODO_COMPARATIVO", "EntradasPeriodoComparativo", "Entradas (Comparativo)"},
        {"#UND_PERIODO_COMPARATIVO", "SalidasPeriodoComparativo", "Salidas (Comparativo)"},
        {"#UND_PDT_RECIBIR", "PdteRecibir", "Pdt. Recibir"}, {"#UND_PDT_SERVIR", "PdteServir", "Pdt. Servir"},
        {"#ULT_VENTA", "FechaUltimaVenta", "Fecha Última Venta"},
        {"#ULT_COMPRA", "FechaUltimaCompra", "Fecha Última Compra"}};
    for (const auto &o : offered) {
        const QString field = QLatin1String(o.field);
        // The field name decides the type: a name starting with "Fecha" becomes a date and the
        // rest become decimal numbers. The caption goes through fromUtf8 because some titles hold
        // accented letters, while aliases and fields are plain ASCII.
        ExpressionColumns()->AddExpression(field, QLatin1String(o.alias) + u'.' + field, QString::fromUtf8(o.caption),
            field.startsWith(QStringLiteral("Fecha")) ? FilterFieldType::DateTime : FilterFieldType::BCD);
    }
    DesignTitle << QStringLiteral("Movimientos Periodo");
    DesignColumns()->Add(QStringLiteral("Codigo"), mpProducts);
    DesignColumns()->Add(QStringLiteral("Nombre"), mpProducts);
    DesignColumns()->Add(QStringLiteral("Almacen"), mpStocks);
    for (const auto &o : offered)
        DesignColumns()->Add(QLatin1String(o.field));

    // The trailing space is part of the command name, and DoDrillDown runs the command by this
    // exact text. The option is read when the command runs, so it takes the period set at that
    // moment.
    AddCommand(QStringLiteral("Movimientos Periodo "), [this] { openMovements(OptionText(mpPeriodo)); });
    AddCommand(
        QStringLiteral("Movimientos Periodo (Comparativo)"), [this] { openMovements(OptionText(mpComparativo)); });
}

TqrMovimientosPeriodo::~TqrMovimientosPeriodo() = default;

// Overwrites the comparative period only when a new one could be worked out. A blank period, or
// one whose end is not after its start, leaves the earlier value in place.
void TqrMovimientosPeriodo::PeriodChanged()
{
    QString comparative;
    try {
        comparative = ComparativePeriodText(OptionText(mpPeriodo), Today);
    } catch (const MessageError &) {
        // A text that names no range yet (still being typed) leaves the
        // comparative period as it is; the run refuses it.
        return;
    }
    if (!comparative.isEmpty())
        Options()->FindField(mpComparativo)->SetValue(comparative);
}

// Gives the SQL date condition for one period option and, through captionText, the dates shown in
// the column titles. The condition begins with " AND (" because it is appended to a WHERE clause
// that already tests the company. An incorrect range stops the run before captionText is changed.
QString TqrMovimientosPeriodo::resolved(const QString &option, const QString &caption, QString &captionText)
{
    const QString text = OptionText(option).trimmed();
    QDate from, to;
    ParseDateRangeText(ResolvePeriodName(text, Today), from, to);
    if (!text.isEmpty() && (!from.isValid() || !to.isValid() || to <= from))
        throw EStop(mpQuote + caption + QStringLiteral(": Incorrecto") + mpQuote);
    captionText = DateToStr(from) + QStringLiteral(" .. ") + DateToStr(to);
    // With a blank option the returned condition is empty, so the subquery that receives it is not
    // limited by date.
    if (text.isEmpty())
        return {};
    // The range the name stands for on the report's day.
    return QStringLiteral(" AND (")
        + ParseCondition(DateRangeToText(from, to), QStringLiteral("Movimientos.Fecha"), FilterFieldType::DateTime)
        + u')';
}

// The main period is settled first, because everything after it depends on its text. The joins
// follow, then the filter, the key columns and the default order.
void TqrMovimientosPeriodo::DoSetupQuery(TfwQueryMaker *maker)
{
    if (OptionText(mpPeriodo).trimmed().isEmpty()) {
        // Answering No abandons the run. Answering Yes writes the choice into the option itself,
        // so the movements command later opens with the same period.
        if (!AskYes(Ask,
                QStringLiteral("Debe Indicar un ") + QStringLiteral("Periodo") + u'\n'
                    + QStringLiteral("¿Desea poner el trimestre pasado?")))
            throw EAbort();
        Options()->FindField(mpPeriodo)->SetValue(QStringLiteral("Trimestre Pasado"));
    }
    const QString period = resolved(mpPeriodo, QStringLiteral("Periodo"), m_periodText);
    const QString comparative = resolved(mpComparativo, QStringLiteral("Periodo Comparativo"), m_comparativeText);

    maker->SetConnection(m_connection);
    const QString e = QString::number(Company());
    // This join has to bring in the stock table, because the subqueries below are matched on its
    // product and warehouse.
    maker->Joins().Add(mpProducts, QStringLiteral("Codigo"), mpStocks, QStringLiteral("Producto"), jtLeft);
    maker->Joins().Add(mpProducts, QStringLiteral("PreveedorHabitual"), QStringLiteral("Proveedores"),
        QStringLiteral("Codigo"), jtLeft);
    // Left-joins a subquery by product and warehouse. Each select passed in groups by that pair,
    // so it gives at most one row per line and the joins cannot multiply lines. The join does not
    // compare the company, so each select must restrict it itself.
    const auto derived = [&](const char *alias, const QString &select) {
        maker->Joins()
            .Add(mpStocks, QStringLiteral("Producto;Almacen"), QLatin1String(alias), QStringLiteral("Producto;Almacen"),
                jtLeft)
            ->SubQuery
            = select + QStringLiteral("\r\n");
    };
    // Stock is the units of Tipo 0 minus those of Tipo 1: 10 units in and 4 out give 6. NOEXPAND
    // makes SQL Server read the view's own index instead of expanding it into its base tables.
    derived("#STOCKS",
        QStringLiteral("SELECT Producto, Almacen, SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END)"
                       " - SUM(CASE WHEN Tipo = 1 THEN Unidades ELSE 0 END) AS STOCK"
                       " FROM VistaProductosStocks WITH(NOEXPAND) WHERE Empresa = ")
            + e + QStringLiteral(" GROUP BY Producto, Almacen"));
    // Both dates come from the same select, with only the Origen value and the result name
    // changing. A pair without such movements has no row, so its date stays null.
    for (const auto &[alias, origin, name] :
        {std::tuple {"#ULT_VENTA", 5, "FechaUltimaVenta"}, std::tuple {"#ULT_COMPRA", 4, "FechaUltimaCompra"}})
        derived(alias,
            QStringLiteral("SELECT Producto, Almacen, MAX(Fecha) AS ") + QLatin1String(name)
                + QStringLiteral(" FROM Movimientos WHERE Empresa = ") + e + QStringLiteral(" AND Origen = ")
                + QString::number(origin) + QStringLiteral(" GROUP BY Producto, Almacen"));
    // Units are on the order lines, but type and state are on the header, hence the inner join on
    // company, document type and number.
    derived("#UND_PDT_RECIBIR",
        QStringLiteral(
            "SELECT DocumentosComprasLin.Producto, DocumentosComprasLin.Almacen,"
            " SUM(DocumentosComprasLin.Unidades) AS PdteRecibir FROM DocumentosComprasLin"
            " INNER JOIN DocumentosComprasCab ON (DocumentosComprasCab.Empresa = DocumentosComprasLin.Empresa"
            " AND DocumentosComprasCab.TipoDoc = DocumentosComprasLin.TipoDoc AND DocumentosComprasCab.Numero"
            " = DocumentosComprasLin.Numero) WHERE DocumentosComprasCab.Empresa = ")
            + e
            + QStringLiteral(" AND DocumentosComprasCab.TipoDoc = 2 AND DocumentosComprasCab.Estado < 2"
                             " GROUP BY DocumentosComprasLin.Producto, DocumentosComprasLin.Almacen"));
    derived("#UND_PDT_SERVIR",
        QStringLiteral("SELECT DocumentosVentasLin.Producto, DocumentosVentasLin.Almacen,"
                       " SUM(DocumentosVentasLin.Unidades) AS PdteServir FROM DocumentosVentasLin"
                       " INNER JOIN DocumentosVentasCab ON (DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa"
                       " AND DocumentosVentasCab.TipoDoc = DocumentosVentasLin.TipoDoc AND DocumentosVentasCab.Numero"
                       " = DocumentosVentasLin.Numero) WHERE DocumentosVentasCab.Empresa = ")
            + e
            + QStringLiteral(" AND DocumentosVentasCab.TipoDoc = 2 AND DocumentosVentasCab.Estado = 0"
                             " GROUP BY DocumentosVentasLin.Producto, DocumentosVentasLin.Almacen"));
    // The suffix completes the field names: "Entradas" plus "Periodo" gives EntradasPeriodo, the
    // name the constructor's column expects. ELSE 0 keeps both sums filled, so a pair with only
    // entries shows 0 exits rather than null.
    const auto movements = [&](const char *alias, const QString &suffix, const QString &condition) {
        derived(alias,
            QStringLiteral("SELECT Producto, Almacen, SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE 0 END) AS Entradas")
                + suffix + QStringLiteral(", SUM(CASE WHEN Tipo = 1 THEN Unidades ELSE 0 END) AS Salidas") + suffix
                + QStringLiteral(" FROM Movimientos WHERE Empresa = ") + e + condition
                + QStringLiteral(" GROUP BY Producto, Almacen"));
    };
    movements("#UND_PERIODO", QStringLiteral("Periodo"), period);
    movements("#UND_PERIODO_COMPARATIVO", QStringLiteral("PeriodoComparativo"), comparative);
    maker->Joins().Add(mpProducts, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    // Keeps the pairs that have movements in at least one of the two periods. A left join without
    // a match yields nulls, so a product with stock but no movement in either is left out. Testing
    // for null rather than zero keeps pairs whose sums are 0.
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression
        = QStringLiteral("(#UND_PERIODO.EntradasPeriodo IS NOT NULL OR #UND_PERIODO.SalidasPeriodo IS NOT NULL"
                         " OR #UND_PERIODO_COMPARATIVO.EntradasPeriodoComparativo IS NOT NULL"
                         " OR #UND_PERIODO_COMPARATIVO.SalidasPeriodoComparativo IS NOT NULL)");
    // The key columns are needed even when the user's layout leaves them out. Looking first avoids
    // adding one twice.
    for (const auto &[table, field] :
        {std::pair {mpProducts, QStringLiteral("Codigo")}, std::pair {mpStocks, QStringLiteral("Almacen")}})
        if (!maker->Cols().Find(table, field))
            maker->Cols().Add(table, field);
    // The default order applies only when the layout has not set one.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(mpProducts, QStringLiteral("Codigo"));
        maker->Order().Add(mpStocks, QStringLiteral("Almacen"));
    }
}

// Replaces the fixed titles of the four period columns with the dates actually used, so "Entradas
// Periodo" becomes "Entradas" followed by the start and end. Other columns keep their titles.
void TqrMovimientosPeriodo::DoBeforeConfigure()
{
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        const std::pair<const char *, QString> captions[] {
            {"EntradasPeriodo", QStringLiteral("Entradas ") + m_periodText},
            {"SalidasPeriodo", QStringLiteral("Salidas ") + m_periodText},
            {"EntradasPeriodoComparativo", QStringLiteral("Entradas ") + m_comparativeText},
            {"SalidasPeriodoComparativo", QStringLiteral("Salidas ") + m_comparativeText}};
        for (const auto &[field, caption] : captions)
            if (c->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                c->Title()->SetCaption(caption);
    }
}

void TqrMovimientosPeriodo::DoBeforeGenerate(reports::TLineReport *report)
{
    // Forgets the line chosen in the previous run, so a command cannot act on a product that may
    // no longer be listed.
    CurrentProduct.clear();
    CurrentStockWarehouse.clear();
    SetRed(report, QStringLiteral("STOCK"), 1);
}

// Hands over the option's text as it was entered, not the resolved dates, together with the
// product and warehouse of the last drilled line.
void TqrMovimientosPeriodo::openMovements(const QString &period)
{
    TPlanningWindow w;
    w.ClassName = QStringLiteral("TkvPR002S");
    w.Modal = true;
    w.Settings << qMakePair(QStringLiteral("SetProducto"), QVariant(CurrentProduct))
               << qMakePair(QStringLiteral("SetAlmacen"), QVariant(CurrentStockWarehouse))
               << qMakePair(QStringLiteral("SetPeriodo"), QVariant(period));
    OpenPlanningWindow(w);
}

// The selection is updated before the column is examined, because the movement commands run from
// here depend on it. A drill on a band leaves it empty, and a call without a column only records
// the line.
void TqrMovimientosPeriodo::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    CurrentProduct.clear();
    CurrentStockWarehouse.clear();
    if (band)
        return;
    const QVariantList keys = key.toList();
    // A key with fewer values gives empty text here instead of failing.
    CurrentProduct = keys.value(0).toString().trimmed();
    CurrentStockWarehouse = keys.value(1).toString().trimmed();
    if (!column)
        return;
    const QString name = ColumnFieldName(*column);
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    TPlanningWindow w;
    // An empty value adds no filter, so a line without a warehouse opens the orders of the product
    // in any warehouse.
    const auto filter = [&w](const char *table, const char *field, const QString &text) {
        if (!text.isEmpty())
            w.FieldFilters << QStringList {QLatin1String(table), QLatin1String(field), text};
    };
    if (is("PdteServir")) {
        w.ClassName = QStringLiteral("TkvPR002P");
        filter("DocumentosVentasLin", "Producto", CurrentProduct);
        filter("DocumentosVentasCab", "Estado", QStringLiteral("Edición"));
        filter("DocumentosVentasLin", "Almacen", CurrentStockWarehouse);
    } else if (is("PdteRecibir")) {
        w.ClassName = QStringLiteral("TkvPR002R");
        filter("DocumentosComprasLin", "Producto", CurrentProduct);
        filter("DocumentosComprasLin", "Almacen", CurrentStockWarehouse);
    } else if (is("STOCK")) {
        w.ClassName = QStringLiteral("TkvPR030");
        w.Key = QVariantList {CurrentProduct, CurrentStockWarehouse};
        w.Modal = true;
    } else if (is("Codigo") || is("Nombre") || is("StockMinimo")) {
        w.ClassName = QStringLiteral("TkvPR002");
        w.Key = CurrentProduct;
    } else if (is("EntradasPeriodoComparativo") || is("SalidasPeriodoComparativo")) {
        RunCommand(QStringLiteral("Movimientos Periodo (Comparativo)"));
        return;
    } else {
        // Columns not named above, such as the period units and the last sale and purchase dates,
        // open the movements of the main period.
        RunCommand(QStringLiteral("Movimientos Periodo "));
        return;
    }
    OpenPlanningWindow(w);
}

} // namespace talvo::manufacturing
