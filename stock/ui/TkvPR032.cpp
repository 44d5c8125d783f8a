/*
 * Shows a product's stock in three views, by warehouse, by batch and by variant, under one tabbed
 * window. The tabbed window loads the product, opens a page class per tab and receives the
 * warehouse picked in that page. The warehouse page works on data components, reusing a product
 * component passed as master or creating its own, and reselects its stock rows whenever the
 * product changes. The other two pages just supply grouped statements to the shared stock list
 * class. Some columns of the warehouse page also open a line report for the product and warehouse
 * of the row.
 */
#include "stock/ui/TkvPR032.h"

#include <QTabBar>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "shell/core/CompanyOpening.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/dmMovimientos.h"

namespace talvo {

namespace {

// Entries minus exits of the stock summary, per group.
QString stockSummarySql(const QString &groups)
{
    // The same group list goes into SELECT, GROUP BY and ORDER BY, so it must be plain column
    // names without aliases. Groups whose entries and exits cancel out are dropped: 5 in and 5 out
    // leave no row, while 5 in and 7 out show -2.
    return QStringLiteral("SELECT ") + groups
        + QStringLiteral(", SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) AS Stock FROM VistaProductosStocks"
                         " WITH (NOEXPAND) WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO GROUP BY ")
        + groups + QStringLiteral(" HAVING SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) <> 0 ORDER BY ")
        + groups;
}

// The line report behind each column's button of the stocks per warehouse.
struct StockColumnReport {
    const char *field;
    const char *report;
};
// Both the ellipsis buttons and the opening of reports look columns up here through
// ColumnReportClass, so an entry added to this table gives a column both.
constexpr StockColumnReport kStockColumnReports[] = {
    {"StockActual", "TkvPR002S"},
    {"CosteMedio", "TkvPR002H"},
    {"StockPdtServir", "TkvPR002P"},
    {"StockPdtRecibir", "TkvPR002R"},
};

} // namespace

// ---- TkvPR032E

TkvPR032E::TkvPR032E(QWidget *owner, bool embedded, QObject *master)
    : TkvStockPickWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

void TkvPR032E::mfOnCreate()
{
    TkvStockPickWindow::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // A product component passed as master is shared: its owner chooses the record, and LoadData
    // leaves its selection alone. Otherwise this window creates one on its own connection and
    // positions it from the key.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("dcProductos"), m_connection, SessionContext());
    }
    m_stocks = TfwDataComponent::Create<TdcProductosStocks>(
        this, QStringLiteral("dcProductosStocks"), m_connection, SessionContext());
    m_stocks->CosteMedio->setVisible(false);
    m_stocks->CALValorExistencias->setVisible(false);
    // A row added here belongs to the company shown, which may not be the
    // current one.
    m_stocks->OnNewRecord = [this](TfwDataComponent &dc) { dc.GetCompanyField()->setValue(Company()); };
    // Both handlers are in place before the master data set is attached on the next line, so a
    // change of product from then on reselects the stock rows.
    m_stocks->OnMasterChange = [this](TfwDataComponent &) { selectStocks(); };
    m_stocks->SetMasterDataSet(m_products->DataSet());
    DataSets()->Add(m_products->DataSet());
    DataSets()->Add(m_stocks->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetGridDataSet(m_stocks->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Almacen;StockActual;Ubicacion;StockMinimo;StockPdtServir;StockPdtRecibir"));
    Grid()->OnEditButtonClick = [this] {
        if (TColumn *column = Grid()->SelectedColumn())
            OpenColumnReport(column->FieldName());
    };
    // Columns the user adds later get their buttons too.
    Grid()->OnLayoutChanged = [this, save = Grid()->OnLayoutChanged] {
        markReportColumns();
        if (save)
            save();
    };
}

// Runs after the base class has loaded the user's data, so that the buttons go on the columns
// present by then.
void TkvPR032E::LoadUserData()
{
    TkvStockPickWindow::LoadUserData();
    markReportColumns();
}

void TkvPR032E::markReportColumns()
{
    TDBGridColumns &columns = Grid()->Columns();
    for (int i = 0; i < columns.count(); ++i)
        if (!ColumnReportClass(columns.item(i)->FieldName()).isEmpty())
            columns.item(i)->setButtonStyle(TColumn::cbsEllipsis);
}

void TkvPR032E::LoadData()
{
    TkvStockPickWindow::LoadData();
    // The key is read just when the product component is this window's own. [3, "A1"] asks for
    // company 3, while "A1" alone asks for the current company.
    if (!SharedMaster()) {
        QString product;
        ReadStockListKey(Link()->KeyValue, m_company, product);
        // Another company's stock only for a group that may open it, as
        // the company chooser decides.
        if (m_company != int(CurrentCompany)
            && !IsCompanyAllowed(*m_connection, CurrentUserRights().groupName, m_company)) {
            ShowError(CompanyNotAllowedText());
            // After the message the load goes on with an empty product code, so the refused
            // product is not the one selected.
            product.clear();
        }
        m_products->SelectByPKInCompany(m_company, product);
    }
    selectStocks();
}

// The product row's own company comes first. Without a row, or with a null company, a shared
// master means the current company and an own component means the one read from the key: [3, "A1"]
// with no such product still gives 3.
int TkvPR032E::Company() const
{
    TfwSmallintField *company = m_products->GetCompanyField();
    if (m_products->Active() && !m_products->IsEmpty() && company && !company->IsNull())
        return company->AsInteger();
    return SharedMaster() ? int(CurrentCompany) : m_company;
}

// Selects the stock rows of the product shown, ordered by warehouse. It runs after a load and on
// each change of master; without a product row it passes a null code, so that no earlier product's
// code is used.
void TkvPR032E::selectStocks()
{
    const bool found = m_products->Active() && !m_products->IsEmpty();
    m_stocks->SelectWhere(Company(), QStringLiteral("Producto"), 0, QStringLiteral("Almacen"),
        found ? m_products->Codigo->Value() : QVariant(), QStringLiteral("="));
}

void TkvPR032E::NavigateRecord(int direction)
{
    // Products move in the current company's key order: another company's
    // product stays where it is.
    if (Company() != int(CurrentCompany) || !m_products->Navigate(direction))
        WarningBeep();
}

// Returns an empty string for a column without a report, which callers use as the test. The field
// name is matched without regard to case.
QString TkvPR032E::ColumnReportClass(const QString &fieldName)
{
    for (const StockColumnReport &r : kStockColumnReports)
        if (fieldName.compare(QLatin1String(r.field), Qt::CaseInsensitive) == 0)
            return QLatin1String(r.report);
    return QString();
}

void TkvPR032E::OpenColumnReport(const QString &fieldName)
{
    const QString report = ColumnReportClass(fieldName);
    // The report needs both a product and a warehouse, so a missing row on either side means
    // nothing opens.
    if (report.isEmpty() || !m_products->Active() || m_products->IsEmpty() || RowWarehouse().isEmpty())
        return;
    TfwHourglass hourglass;
    // The order [product, warehouse] is the one TkvPR002H and TkvPR002S read their key in.
    OpenModuleWindow(report, QVariantList {m_products->Codigo->AsString(), RowWarehouse()}, false);
}

// ---- TkvPR032L

TkvPR032L::TkvPR032L(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

QString TkvPR032L::RowsSql() const
{
    // Batches are split by expiry too: the same batch with two expiry dates in one warehouse gives
    // two rows.
    return stockSummarySql(QStringLiteral("Almacen, NumeroSerie, FechaCaducidad"));
}

QString TkvPR032L::RowsColumns() const
{
    return QStringLiteral("Almacen;NumeroSerie;FechaCaducidad;Stock");
}

// ---- TkvPR032V

TkvPR032V::TkvPR032V(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

QString TkvPR032V::RowsSql() const
{
    // One row per warehouse and combination of the three attributes; batches are added together.
    return stockSummarySql(QStringLiteral("Almacen, Atributo1, Atributo2, Atributo3"));
}

QString TkvPR032V::RowsColumns() const
{
    return QStringLiteral("Almacen;Atributo1;Atributo2;Atributo3;Stock");
}

// ---- TkvPR032

TkvPR032::TkvPR032(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormTabs(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

void TkvPR032::mfOnCreate()
{
    TfwModuleFormTabs::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, SessionContext());
    // The pages look for a TdcProductos in their link's master before they turn to a key.
    SetDockMaster(m_products);
    // The order of the tabs must match the pages array in TabChanged, which is indexed by tab
    // position.
    TabSet()->addTab(QStringLiteral("Almacenes"));
    TabSet()->addTab(QStringLiteral("Lotes"));
    TabSet()->addTab(QStringLiteral("Variantes"));
}

void TkvPR032::LoadData()
{
    QVariant key = Link()->KeyValue;
    // For a list the product is the first part, unlike the [company, product] key of the pages. An
    // empty list gives an empty code.
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList)
        key = key.toList().value(0);
    m_products->SelectByPK(key.toString());
    SetMainDataSet(m_products->DataSet());
    if (!m_products->DataSet()->IsEmpty())
        SetModuleCaption(QStringLiteral("Stocks - ") + m_products->Nombre->AsString());
    // The first tab is chosen after the product is selected, so a page opened by this step finds
    // the product in place.
    SetTabIndex(0);
}

void TkvPR032::TabChanged(int index)
{
    static const char *const pages[] = {"TkvPR032E", "TkvPR032L", "TkvPR032V"};
    // QTabBar reports -1 when no tab is current, and the array has just three entries.
    if (index < 0 || index > 2)
        return;
    ShowPage(QString::fromLatin1(pages[index]));
    // The handler is set after each ShowPage, on whichever page is then current. With it set, a
    // pick in the page comes here instead of closing the page itself.
    if (TkvStockPickWindow *page = RowsPage())
        page->OnPickWarehouse = [this](const QString &warehouse) { pickWarehouse(warehouse); };
}

// Null when there is no page or when it is not a stock list, so callers must test it.
TkvStockPickWindow *TkvPR032::RowsPage() const
{
    return qobject_cast<TkvStockPickWindow *>(Page());
}

// Just a window opened as a lookup returns the warehouse and closes. In other modes the pick is
// ignored and the window stays open.
void TkvPR032::pickWarehouse(const QString &warehouse)
{
    if (Link()->Mode() != QLatin1String("LOOKUP"))
        return;
    Link()->ResultValue = warehouse;
    CloseWithResult(mrOk);
}

} // namespace talvo
