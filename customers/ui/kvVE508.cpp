/*
 * Lets the user pick, from the products a customer has consumed, those to hand back to the caller.
 * DoShow() turns the link's key into preset filters and a list of products to be greyed;
 * BuildQuery() then joins a statistics subquery to customers, products and categories. Accept()
 * returns the selected codes through the link, and the menu actions open other windows for the
 * current product. The customer filter kept by the last query is used again by ShowHistory().
 */
#include "customers/ui/kvVE508.h"

#include <QPainter>
#include <QVariantMap>

#include "customers/ConsumedProducts.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::customers {

namespace {

// Name under which the statistics subquery is joined. Columns, sort order and joins refer to it,
// so they all have to use this same text.
const QString veEstad = QStringLiteral("#ESTAD_A");
const QString vePeriodo = QStringLiteral("Periodo");

} // namespace

void TkvVE508::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Productos Consumidos por el Cliente"));
    TfwConnection *connection = SessionConnection;
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, SessionContext());
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, SessionContext());
    m_notes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kSalesNotes, connection, SessionContext());
    m_lines
        = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kSalesNoteLines, connection, SessionContext());
    m_categories = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, SessionContext());
    // Both makers need the same sources, because BuildQuery() copies the columns and filters of
    // the design maker into the run maker.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()}) {
        maker->Sources().Add(m_customers);
        maker->Sources().Add(m_products);
        maker->Sources().Add(m_categories);
    }
    // The product code identifies a result row; currentKey() reads it back from here.
    RunMaker()->KeyCols().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));

    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    const struct {
        const char *name;
        const char *label;
        FilterFieldType type;
        QString format;
    } statistics[] = {
        {"CAL_CANTIDAD", "Cantidad Acumulada", FilterFieldType::BCD, company.FmtCantidad},
        {"CAL_CANTIDAD_FACTURADA", "Cantidad Facturada Acumulada", FilterFieldType::BCD, company.FmtCantidad},
        {"CAL_UNIDADES", "Unidades Acumuladas", FilterFieldType::BCD, company.FmtCantidad},
        {"CAL_IMPORTE_NETO_DL", "Importe Acumulado", FilterFieldType::BCD, company.FmtMoneda},
        {"FechaUltVenta", "Fecha Últ. Venta", FilterFieldType::DateTime, QString()},
    };
    // The subquery delivers finished totals, so each column just reads one: CAL_CANTIDAD becomes
    // the expression #ESTAD_A.CAL_CANTIDAD. The formats come from the active company, except for
    // the date, which has none.
    for (const auto &s : statistics) {
        const QString name = QLatin1String(s.name);
        TfwQueryCol *col = DesignMaker()->CalculatedCols().AddExpression(
            name, veEstad + u'.' + name, QString::fromUtf8(s.label), s.type, s.format);
        // Lets DefineStandardView() name these columns by the subquery's name, like those of a
        // real table.
        col->TableName = veEstad;
    }
    ListPeriodNames(Options().Add(QStringLiteral("Periodo"), vePeriodo, TfwInputField::vtText)->GetItems());
    // The period is the user's even though a customer always comes preset.
    KeepUserValues = true;
    SetMultiSelect(true);
    ShowBottomBar(true);

    QMenu *menu = AddMenu(QStringLiteral("Producto"), QStringLiteral("ProductoItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddAction(QStringLiteral("Explorar"), menu, 0, -1, QStringLiteral("ExplorarItem"), QStringLiteral("Ctrl+E"),
        [this](QAction *) { Explore(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Stocks"), menu, 0, -1, QStringLiteral("StocksItem"), QStringLiteral("Ctrl+S"),
        [this](QAction *) { ShowStocks(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Histórico"), menu, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { ShowHistory(); });
    QMenu *accept = AddMenu(QStringLiteral("Conforme"), QStringLiteral("ConformeItem"));
    AddAction(QStringLiteral("Conforme"), accept, 0, -1, QStringLiteral("ConformeAction"), QString(),
        [this](QAction *) { Accept(); });

    TfwDBGrid *grid = Grid();
    // The grid leaves the text to drawCell(), which needs to choose the pen before it is painted.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
}

// The accumulated quantity leads the sort order, and name and code settle ties, so products with
// equal quantities keep a fixed order. The customer filter is added here without a value.
void TkvVE508::DefineStandardView()
{
    TfwQueryMaker *design = DesignMaker();
    design->Cols().Add(veEstad, QStringLiteral("CAL_CANTIDAD"));
    design->Cols().Add(QStringLiteral("Productos"), QStringLiteral("Nombre"));
    design->Cols().Add(veEstad, QStringLiteral("CAL_IMPORTE_NETO_DL"));
    design->Cols().Add(veEstad, QStringLiteral("FechaUltVenta"));
    design->Cols().Add(QStringLiteral("ProductosCategorias"), QStringLiteral("Descripcion"));
    design->Cols().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    design->Filters().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    design->Order().Add(veEstad, QStringLiteral("CAL_CANTIDAD"), true);
    design->Order().Add(QStringLiteral("Productos"), QStringLiteral("Nombre"));
    design->Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
}

// Accepts the link's key in two forms: a map, with preset filters under "Filter" and product codes
// under "Key", or the codes alone as text. An invalid or null key leaves both the filters and the
// codes as they were.
void TkvVE508::DoShow()
{
    const QVariant input = Link()->KeyValue;
    QString codes;
    if (input.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = input.toMap();
        const QVariantMap filters = map.value(QStringLiteral("Filter")).toMap();
        for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
            // "Clientes.Codigo" gives the table Clientes and the field Codigo; everything after
            // the first dot belongs to the field.
            const QString table = it.key().section(u'.', 0, 0);
            const QString field = it.key().section(u'.', 1);
            GetPresetFilters()->Add(table, field, it.value().toString());
        }
        codes = map.value(QStringLiteral("Key")).toString();
    } else if (input.isValid() && !input.isNull()) {
        codes = input.toString();
    }
    // The list is added to, not replaced, so a code repeated in the input or left from an earlier
    // call is kept once.
    for (const QString &code : DocumentProductCodes(codes))
        if (!m_documentProducts.contains(code))
            m_documentProducts << code;
    std::sort(m_documentProducts.begin(), m_documentProducts.end());
    // The codes are no key to search.
    Link()->KeyValue = QVariant();
    // Runs last, so that the base finds the presets in place and the key already emptied.
    TfwModuleFind::DoShow();
}

void TkvVE508::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // A link key takes the place of the user's filters. In simple mode without a key, neither is
    // applied.
    if (HasLinkKey())
        AddLinkKeyFilter(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    else if (!SimpleMode())
        CopyDesignFilters();
    // Applies whichever branch ran above, so a link key does not get round the restriction.
    if (!State().UserRights().restrictedAreaAccess)
        AddRestrictedProductsFilter(run);
    CopyDesignColumns();

    // Read back from the run maker, so this has to follow the filter steps above. Both texts also
    // go into the subquery's conditions, which limits the totals themselves and not just the rows
    // shown.
    const QString products
        = SalesReportFilterText(run->Filters(), QStringLiteral("Productos"), QStringLiteral("Codigo"));
    m_customerFilter = SalesReportFilterText(run->Filters(), QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    const TfwInputField *period = Options().FindField(vePeriodo);
    const QString conditions = ConsumedProductsConditions(
        m_parser, period ? period->GetAsString().trimmed() : QString(), products, m_customerFilter);
    m_statistics = SalesStatisticsText(ConsumedProductsSpec(), int(CurrentCompany), conditions, false, QString());

    // The statistics rows drive the result: the right join keeps them without a matching customer,
    // and the left joins keep them without a product or category. The existing joins are cleared
    // first, so this chain is the only one.
    run->Joins().Clear();
    TfwQueryJoin *join = run->Joins().Add(
        QStringLiteral("Clientes"), QStringLiteral("Codigo"), veEstad, QStringLiteral("VenCliente"), jtRight);
    join->SubQuery = m_statistics;
    run->Joins().Add(
        veEstad, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    run->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    // The maker's own company filter gives way to explicit ones on both tables. For company 3 the
    // expression is 3|NULO.
    run->CompanyFilter = false;
    const QString company = QString::number(int(CurrentCompany)) + QStringLiteral("|NULO");
    run->Filters().Add(QStringLiteral("Clientes"), QStringLiteral("Empresa"))->Expression = company;
    run->Filters().Add(QStringLiteral("Productos"), QStringLiteral("Empresa"))->Expression = company;
    // Statistics of products that no longer exist stay out.
    TfwQueryFilter *existing = run->Filters().Add(QString(), QString());
    // Raw text stands as a condition of its own, hence the empty table and field. The left join
    // leaves Productos.Codigo null where no product matches, and that is what this tests.
    existing->Raw = true;
    existing->Expression = QStringLiteral("Productos.Codigo IS NOT NULL");
    run->PrepareQuery(true);
    run->Open();
}

// Reads the row the run query stands on, so callers first make sure that the result is open.
QString TkvVE508::currentKey() const
{
    return RunMaker()->KeyCols().FieldValues().toString();
}

// Chooses the answer by the number of selected rows; a closed result counts as none. With no row
// both texts are empty, with one the current row's key is passed, and with three the keys text
// carries the codes and the single key stays empty.
void TkvVE508::Accept()
{
    TfwBookmarkList *selected = Grid()->SelectedRows();
    const int count = ResultOpen() && selected ? selected->Count() : 0;
    QString keys;
    // The editor adds the lines in the order the user picked the products.
    if (count > 1)
        GetSelectedKeysInSelectionOrder(keys);
    const TConsumedProductsAnswer answer = ConsumedProductsAnswer(count, count == 1 ? currentKey() : QString(), keys);
    Link()->SetResultKind(answer.kind);
    Link()->ResultValue = answer.value;
    CloseWithResult(mrOk);
}

void TkvVE508::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR002"));
    card->Link()->KeyValue = currentKey();
    card->ShowModule();
}

void TkvVE508::Explore()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwHourglass hourglass;
    auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvPR011")));
    if (!explorer)
        return;
    // Invoked by name, because only the base type of the window is known here. The product has to
    // be set before Explore() below, which would otherwise run without it.
    QMetaObject::invokeMethod(explorer, "SetProducto", Q_ARG(QString, currentKey()));
    explorer->ShowModule();
    explorer->Explore();
}

void TkvVE508::ShowStocks()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *stocks = nullptr;
    {
        // The inner scope ends the hourglass before the modal window opens, so the busy cursor
        // does not stay on while the user works there.
        TfwHourglass hourglass;
        stocks = CreateModule(QStringLiteral("TkvPR032"));
    }
    stocks->Link()->SetMode(QStringLiteral("LOOKUP"));
    stocks->Link()->KeyValue = currentKey();
    ShowModuleModalOwned(stocks);
}

// Works without a result row too: the product is then left empty and the history is narrowed by
// customer and period alone. The customer is the filter of the last query, whereas the period is
// read from the option as it stands now.
void TkvVE508::ShowHistory()
{
    TSalesHistoryKey key;
    key.Cliente = m_customerFilter;
    key.Producto = ResultOpen() && ResultRowCount() > 0 ? currentKey() : QString();
    const TfwInputField *period = Options().FindField(vePeriodo);
    key.Periodo = period ? period->GetAsString().trimmed() : QString();
    TfwModuleForm *history = CreateModule(QStringLiteral("TkvVE002H"));
    // TkvVE002H decodes this value in BeforeShowModule() and turns it into preset filters, so it
    // has to be set before the window is shown.
    history->Link()->KeyValue = key.ToVariant();
    ShowModuleModalOwned(history);
}

void TkvVE508::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // Greys the products whose codes came in through DoShow(). Codes are compared as text, so
    // "007" in the list would not match a key of "7".
    if (ResultOpen() && ResultRowCount() > 0 && m_documentProducts.contains(currentKey()))
        painter.setPen(QColor(Qt::gray));
    grid.DrawCellText(painter, rect, column);
}

} // namespace talvo::customers
