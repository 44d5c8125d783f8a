/*
 * Shows the chart of accounts as a searchable list beside a tree of account groups, and starts the
 * account actions from it. Search rebuilds the filters of one query and reopens it, and the grid
 * shows that query; a clicked tree node or a changed option leads there too. A separate accounts
 * component is positioned on the current row when an action needs the record itself. Editing,
 * deleting and importing end by searching again, so that the list shows the result. mfOnCreate
 * must run first, because the other methods use the connection, query and option nodes it makes.
 */
#include "accounting/ui/kvLDG500.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>

#include "accounting/AccountSearch.h"
#include "accounting/dmLDG.h"
#include "accounting/qmLDG.h"
#include "accounting/ui/kvLDG511.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kChartTable = QStringLiteral("LDGCuentas");
const QString kChartStatus = QStringLiteral("Estatus");
const QString kChartMode = QStringLiteral("Buscar");
const QString kTreeWidth = QStringLiteral("TreeView");
const QString kLastText = QStringLiteral("Texto");
// Wide enough for the program's least usable list width.
constexpr int kTreeDefaultWidth = 200;

} // namespace

// ---- base

TkvLDG500pc::TkvLDG500pc(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
    // The tree of groups on the left of the result grid.
    QWidget *gridHolder = GridPanel()->parentWidget();
    QLayout *layout = gridHolder->layout();
    // The grid panel leaves its layout and goes into a splitter that takes its place, so the tree
    // and the grid share the same area with a movable divider.
    layout->removeWidget(GridPanel());
    m_splitter = new QSplitter(Qt::Horizontal, gridHolder);
    auto *treePanel = new QWidget(m_splitter);
    treePanel->setObjectName(QStringLiteral("TreePlanContable"));
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(treePanel);
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    treeLayout->addWidget(m_tree);
    m_splitter->addWidget(treePanel);
    m_splitter->addWidget(GridPanel());
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kTreeDefaultWidth, 600});
    layout->addWidget(m_splitter);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        item->setExpanded(true);
        guarded([this, item] { TreeNodeClicked(item); });
    });
}

void TkvLDG500pc::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
        InsertRow();
        return;
    case 2:
        DeleteRow();
        return;
    case 4:
        RefreshList();
        return;
    case 7:
    case 8:
    case 9:
    case 10:
        // Codes 7 to 10 become directions 0 to 3, the numbers NavigateRow passes on to
        // NavigateRecord.
        NavigateRow(code - 7);
        return;
    case 1:
    case 5:
        // These two codes stop here and do not reach the base form's handler.
        return;
    default:
        TfwLocateForm::ExecuteCommand(code);
    }
}

void TkvLDG500pc::LoadUserData()
{
    TfwLocateForm::LoadUserData();
    const int width = ReadInteger(kTreeWidth, kTreeDefaultWidth);
    // The grid side never asks for less than 100: with a stored width of 200, a splitter 900 wide
    // gives 200 and 700, and one 250 wide asks for 200 and 100, which QSplitter scales to fit.
    m_splitter->setSizes({width, qMax(100, m_splitter->width() - width)});
}

void TkvLDG500pc::SaveUserData()
{
    TfwLocateForm::SaveUserData();
    WriteInteger(kTreeWidth, m_splitter->sizes().value(0, kTreeDefaultWidth));
    // The base class writes this text, but it is TkvLDG500::ModuleShown that reads it back.
    WriteString(kLastText, SearchEdit()->text());
}

void TkvLDG500pc::ModuleShown()
{
    TfwLocateForm::ModuleShown();
}

// ---- chart of accounts

void TkvLDG500::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Plan Contable"));
    // The accounts, the groups and the query share this one connection, so it is opened before
    // they are made.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("dcCuentas"), m_connection, SessionContext());
    m_groups = new TLDGGruposContables(this, m_connection, int(CurrentCompany));
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_accounts);
    m_maker->Order().Add(kChartTable, QStringLiteral("Cuenta"));
    for (const char *name : {"Cuenta", "Titulo", "Estatus", "Comentario"})
        m_maker->Cols().Add(kChartTable, QLatin1String(name));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("Cuenta;Titulo"));

    TfwDataSheet *sheet = OptionsSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *status = sheet->AddNode(QStringLiteral("Estatus"), kChartStatus, ntList);
    status->Items() = {QStringLiteral("Todas"), QStringLiteral("Solo Activas"), QStringLiteral("Solo Bajas")};
    status->SetValue(0);
    // The handler is attached after the initial value is set, so filling the sheet starts no
    // search.
    status->OnChange = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    TfwDataSheetNode *mode = sheet->AddNode(QStringLiteral("Modo de Búsqueda"), kChartMode, ntList);
    mode->Items() = AccountSearchModeTexts();
    mode->SetValue(0);
    mode->OnChange = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    sheet->EndUpdate();

    QMenu *tools = AddMenu(QStringLiteral("Utilidades"), QStringLiteral("UtilidadesItem"));
    AddAction(QStringLiteral("Exportar"), tools, 0, -1, QStringLiteral("ExportarItem"), QString(),
        [this](QAction *) { ExportAccounts(); });
    AddAction(QStringLiteral("Importar"), tools, 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { ImportAccounts(); });
    QMenu *account = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("CuentaItem"));
    AddAction(QStringLiteral("Extracto"), account, 0, -1, QStringLiteral("ExtractoItem"), QStringLiteral("F3"),
        [this](QAction *) { ShowStatement(); });
    account->addSeparator();
    AddAction(QStringLiteral("Saldos"), account, 0, -1, QStringLiteral("SaldosItem"), QStringLiteral("Ctrl+S"),
        [this](QAction *) { ShowMonthlyBalances(); });
    account->addSeparator();
    AddAction(QStringLiteral("Cartera"), account, 0, -1, QStringLiteral("CarteraItem"), QStringLiteral("F7"),
        [this](QAction *) { ShowBills(); });
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Insertar Nueva"), actions, 0, -1, QStringLiteral("InsertarItem"), QStringLiteral("F6"),
        [this](QAction *) { InsertRow(); });
    actions->addSeparator();
    AddAction(QStringLiteral("Borrar Cuenta"), actions, 0, -1, QStringLiteral("BorrarItem"), QStringLiteral("Ctrl+Del"),
        [this](QAction *) { DeleteRow(); });
}

void TkvLDG500::LoadUserData()
{
    TkvLDG500pc::LoadUserData();
    // A stored number outside the two modes is pulled into range, so 5 becomes 1 and -3 becomes 0.
    OptionsSheet()->FindNode(kChartMode)->SetValue(qBound(0, ReadCommonInteger(kChartMode, 0), 1));
}

void TkvLDG500::SaveOptions()
{
    WriteCommonInteger(kChartMode, OptionsSheet()->FindNode(kChartMode)->AsInteger());
}

void TkvLDG500::ModuleShown()
{
    TkvLDG500pc::ModuleShown();
    BuildTree();
    const QString stored = ReadString(kLastText, QString());
    if (!stored.trimmed().isEmpty())
        SetSearchText(stored);
}

void TkvLDG500::Search(const QString &text)
{
    TfwHourglass hourglass;
    // Closing comes before the blank check, so clearing the search box empties the list instead of
    // leaving old rows or loading the whole chart.
    m_maker->Close();
    if (text.trimmed().isEmpty())
        return;
    m_maker->Filters().Clear();
    const int status = OptionsSheet()->FindNode(kChartStatus)->AsInteger();
    // List position 0 adds no filter; position 1 asks for Estatus 0, the active accounts, and
    // position 2 for Estatus 1, the closed ones.
    if (status == 1 || status == 2)
        m_maker->Filters().Add(kChartTable, QStringLiteral("Estatus"))->Expression = QString::number(status - 1);
    const int mode = OptionsSheet()->FindNode(kChartMode)->AsInteger();
    AddAccountSearchFilters(*m_maker, text, TAccountSearchMode(mode == 1 ? 1 : 0), AccountParameters());
    try {
        m_maker->Prepare();
    } catch (const std::exception &) {
        // A text the filter parser refuses leaves the list closed, without a message.
        return;
    }
    m_maker->Open();
}

void TkvLDG500::BuildTree()
{
    QList<TAccountGroupRow> groups;
    TfwQuery *rows = m_groups->Open();
    for (rows->First(); !rows->Eof(); rows->Next())
        groups.append({rows->Fields().at(0)->AsString().trimmed(), rows->Fields().at(1)->AsString()});
    QTreeWidget *tree = TreeView();
    tree->setUpdatesEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem *> items;
    // Nodes refer to their parent by position, so a parent must come before its children: parents
    // -1, 0, 0 give one root with two children. The items list keeps the order of the nodes to
    // make that lookup work.
    for (const TAccountTreeNode &node : BuildAccountGroupTree(groups)) {
        auto *item = node.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(items[node.parent]);
        item->setText(0, node.caption);
        items << item;
    }
    tree->setUpdatesEnabled(true);
}

void TkvLDG500::TreeNodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString code = AccountTreeNodeCode(item->text(0));
    // Clicking the node whose code is already in the box changes nothing, which avoids repeating
    // the same search.
    if (code != SearchEdit()->text())
        SetSearchText(code);
}

void TkvLDG500::RefreshList()
{
    BuildTree();
    SearchCurrentText();
}

// Returns an empty string when the list is closed or has no rows; DeleteRow and
// ShowMonthlyBalances stop on it.
QString TkvLDG500::CurrentCode() const
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return QString();
    return rows->FieldByName(QStringLiteral("Cuenta"))->AsString().trimmed();
}

// Reruns the search and walks the result for the exact code; if the code is gone or filtered out,
// the cursor goes to the first row. With an empty code the cursor stays where the search left it.
void TkvLDG500::searchAndLocate(const QString &code)
{
    SearchCurrentText();
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || code.isEmpty())
        return;
    // Keeps the grid from following the cursor through the scan.
    rows->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next())
        if (rows->FieldByName(QStringLiteral("Cuenta"))->AsString().trimmed() == code)
            break;
    if (rows->Eof())
        rows->First();
    rows->EnableControls();
}

void TkvLDG500::EditRow()
{
    // The code is taken before the card opens, because the search afterwards reopens the list and
    // loses the current row.
    const QString code = CurrentCode();
    OpenAccountCard(code, true);
    TfwHourglass hourglass;
    searchAndLocate(code);
}

void TkvLDG500::InsertRow()
{
    const QString code = NewAccountBelowIn(CurrentCode());
    if (!code.isEmpty())
        SetSearchText(code);
}

void TkvLDG500::DeleteRow()
{
    TfwHourglass hourglass;
    const QString code = CurrentCode();
    if (code.isEmpty() || !m_accounts->SelectByPK(code))
        return;
    if (!ConfirmYes(QStringLiteral("Borrar la Cuenta: ") + code + u' ' + m_accounts->Titulo->AsString()))
        return;
    if (!m_next)
        m_next = new TLDGBuscarCuentaSiguiente(this, m_connection, int(CurrentCompany));
    QString next;
    m_next->Execute(code, next);
    // An account whose following code begins with its own has accounts below it: 430 followed by
    // 4300001 is refused, 430 followed by 431 is not. RaiseStop has to leave the method here, or
    // Delete would run.
    if (!next.isEmpty() && next.startsWith(code))
        RaiseStop(QStringLiteral("No es posible borrar esta cuenta porque tiene subcuentas"));
    m_accounts->Delete();
    dataset::DataSet *rows = m_maker->QueryData();
    // The list still holds the deleted row, so stepping back from it yields the neighbour to land
    // on after the new search.
    rows->Prior();
    const QString prior = CurrentCode();
    searchAndLocate(prior);
}

QString TkvLDG500::selectCurrentAccount()
{
    const QString code = CurrentCode();
    m_accounts->SelectByPK(code);
    return code;
}

bool TkvLDG500::requireSubaccount(const QString &code)
{
    if (IsValidSubaccountCode(code))
        return true;
    ShowInformation(QStringLiteral("Esta opción solo és valida para las subcuentas"));
    return false;
}

void TkvLDG500::ShowStatement()
{
    const QString code = selectCurrentAccount();
    if (!requireSubaccount(code))
        return;
    TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
    statement->Link()->KeyValue = code;
    statement->ShowModule();
}

void TkvLDG500::ShowBills()
{
    const QString code = selectCurrentAccount();
    if (!requireSubaccount(code))
        return;
    TfwModuleForm *bills = CreateModule(QStringLiteral("TkvLDG511R"), m_accounts);
    bills->Link()->KeyValue = code;
    bills->ShowModule();
}

void TkvLDG500::ShowMonthlyBalances()
{
    const QString code = selectCurrentAccount();
    if (code.isEmpty())
        return;
    // The last fiscal year is looked up on first use and kept while the window lives; -1 means not
    // looked up yet. A year of 2024 opens the balances with 2024 and 2023.
    if (m_balancesYear < 0) {
        if (!m_lastYear)
            m_lastYear = new TLDGBuscarUltimoEjercicioCreado(this, m_connection, int(CurrentCompany));
        m_balancesYear = m_lastYear->Execute();
    }
    OpenMonthlyBalances(code, m_balancesYear, m_balancesYear - 1, u'S');
}

void TkvLDG500::ExportAccounts()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvLDG511E"));
    }
    w->ShowModuleModal();
    w->Free();
}

void TkvLDG500::ImportAccounts()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvLDG511I"));
    }
    ShowModuleModalOwned(w);
    // An import can change groups as well as accounts, so the tree is rebuilt along with the list.
    RefreshList();
}

void RegisterChartOfAccountsWindow()
{
    RegisterModuleClass<TkvLDG500>(QStringLiteral("TkvLDG500"));
}

} // namespace talvo
