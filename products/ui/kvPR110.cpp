/*
 * Shows kits in three grids: the component lines of a product, a search over products that have
 * lines, and the kits in which a product is used. The first and third follow a master product,
 * either shared with the window that opened them or selected by the link key, and reload their
 * rows when that product changes. The finder builds its query from a key, a simple text or the
 * designed filters. Its row commands all start from rowCode, which is empty when there is no row.
 */
#include "products/ui/kvPR110.h"

#include <QActionGroup>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/KitEditing.h"
#include "products/ProductCardRules.h"
#include "products/ui/ProductSubForm.h"
#include "products/ui/kvPR011.h"

namespace talvo {

namespace {

const QString kPR110Products = QStringLiteral("Productos");
const QString kPR110Lines = QStringLiteral("ProductosConjuntos");

// Reuses the opener's product when the link carries one, and marks it as shared so that LoadData
// does not select another record in it. Moving to another record then moves the opener too.
// Otherwise the form gets its own product component on the given connection.
TdcProductos *masterProduct(TfwModuleDBForm &form, TfwConnection *connection)
{
    if (auto *given = qobject_cast<TdcProductos *>(form.Link()->Master.data())) {
        form.SetSharedMaster(true);
        return given;
    }
    return TfwDataComponent::Create<TdcProductos>(&form, QStringLiteral("Productos"), connection, SessionContext());
}

} // namespace

// ---- the component list

TkvPR102::TkvPR102(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR102::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_products = masterProduct(*this, m_connection);
    m_lines = TfwDataComponent::Create<TdcProductosConjuntos>(
        this, QStringLiteral("Lineas"), m_connection, SessionContext());
    m_lines->CalcComponentData = true;
    // The handler is set before the master is attached, so a change reported during the attachment
    // is not missed.
    m_lines->OnMasterChange = [this](TfwDataComponent &) { LoadLines(); };
    m_lines->SetMasterDataSet(m_products->DataSet());
    DataSets()->Add(m_products->DataSet());
    DataSets()->Add(m_lines->DataSet());
    // The product is the main record, which the caption and the record moves follow, while the
    // grid shows its lines.
    SetMainDataSet(m_products->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetModuleCaption(QStringLiteral("Lista de Componentes"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Elemento;CALNombreProducto;Cantidad"));
    SetEditMode(1);
    SetGridMode(1);
}

// A shared product already stands on the right record; selecting by key here would move the
// opener's data. The lines are loaded explicitly in either case.
void TkvPR102::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_products->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    LoadLines();
}

// When the lines may not be shown, the bar explains it; when they may, the empty text removes an
// explanation left by the previous product.
void TkvPR102::LoadLines()
{
    ShowMessageBar(SelectVisibleKitLines(*m_lines, *m_products) ? QString() : RestrictedProductText());
}

void TkvPR102::NavigateRecord(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

// ---- the kit finder

TkvPR110::TkvPR110(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

// Run and design makers receive the same sources, since the filters and columns designed in one
// are copied to the other by BuildQuery.
void TkvPR110::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Conjuntos"));
    m_products = TfwDataComponent::Create<TdcProductos>(this, kPR110Products, SessionConnection, SessionContext());
    m_products->Caption = QStringLiteral("Conjuntos");
    m_products->Codigo->setDisplayLabel(QStringLiteral("Código"));
    m_lines = TfwDataComponent::Create<TdcProductosConjuntos>(this, kPR110Lines, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {RunMaker(), DesignMaker()}) {
        maker->Sources().Add(m_products);
        maker->Sources().Add(m_lines);
    }
    // rowCode and AcceptRow read the row's key from these columns, so they must hold the product
    // key whatever columns the user displays.
    RunMaker()->KeyCols().AssignKeyFields(m_products);
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), QStringLiteral("Estatus"), TfwInputField::vtList);
    // The position in the list is the value: 0 is active only, 1 is all. BuildQuery tests for 0.
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    status->SetValue(0);
    QMenu *menu = AddMenu(QStringLiteral("Conjunto"), QStringLiteral("ConjuntoItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { OpenOnRow(QStringLiteral("TkvPR002")); });
    AddAction(QStringLiteral("Explorar"), menu, 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { Explore(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Stocks"), menu, 0, -1, QStringLiteral("StocksItem"), QStringLiteral("Ctrl+S"),
        [this](QAction *) { ShowStocks(); });
    AddSelectMenu();
}

// The same three fields serve as columns and as filters, and the rows are ordered by code.
void TkvPR110::DefineStandardView()
{
    for (const char *f : {"Codigo", "Nombre", "Categoria"}) {
        DesignMaker()->Cols().Add(kPR110Products, QString::fromLatin1(f));
        DesignMaker()->Filters().Add(kPR110Products, QString::fromLatin1(f));
    }
    DesignMaker()->Order().Add(kPR110Products, QStringLiteral("Codigo"));
}

// Chooses one source of conditions: a link key first, then the simple search text, then the
// designed filters. The status condition is added to whichever was used.
void TkvPR110::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (HasLinkKey()) {
        const QString key = TProductSubForm::ProductKey(LinkKey()).toString();
        // An empty key leaves without opening the query, so there is no result rather than a list
        // of all kits.
        if (key.isEmpty())
            return;
        run->Filters().Add(kPR110Products, QStringLiteral("Codigo"))->Expression = key;
    } else if (SimpleMode()) {
        AddSimpleSearchFilter(KitFinderSearchCondition(GetSearchText()));
    } else {
        CopyDesignFilters();
    }
    const TfwInputField *status = Options().FindField(QStringLiteral("Estatus"));
    // A missing option counts as active only, the same as its initial value.
    if (!status || status->GetValue().toInt() == 0)
        run->Filters().Add(kPR110Products, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    CopyDesignColumns();
    // Only products with lines, once each however many lines they have.
    run->Joins().Clear();
    // The inner join drops products without lines, but on its own it would return a product with 3
    // lines three times. Other joins are cleared first so that this is the only one.
    run->Joins().Add(kPR110Products, QStringLiteral("Codigo"), kPR110Lines, QStringLiteral("Conjunto"), jtInner);
    run->PrepareQuery(true);
    run->Open();
}

// Gives the empty text when the result is closed or has no rows. The row commands test for that
// instead of checking the result themselves.
QString TkvPR110::rowCode() const
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return QString();
    return TProductSubForm::ProductKey(RunMaker()->KeyCols().FieldValues()).toString();
}

// In a lookup or a modal loop the row is the answer, returned as the key values and not as the
// text of the code. Outside these the kit card is opened, while the menu's "Ficha" opens TkvPR002.
void TkvPR110::AcceptRow()
{
    const QString code = rowCode();
    if (code.isEmpty())
        return;
    if (Link()->Mode() == QLatin1String("LOOKUP") || ModalLoop()) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
        return;
    }
    OpenOnRow(QStringLiteral("TkvPR101"));
}

void TkvPR110::OpenOnRow(const QString &className)
{
    const QString code = rowCode();
    if (code.isEmpty())
        return;
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = code;
    w->ShowModule();
}

void TkvPR110::Explore()
{
    const QString code = rowCode();
    if (code.isEmpty())
        return;
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR011"));
    // The product has to be set before the window is shown and the exploration starts. The casts
    // leave both steps out if the created form is of another class.
    if (auto *explorer = qobject_cast<TkvPR011 *>(w))
        explorer->SetProducto(code);
    w->ShowModule();
    // The exploration runs at once, without waiting for the user.
    if (auto *explorer = qobject_cast<TfwModuleNavigateForm *>(w))
        explorer->Explore();
}

// Shown modally in LOOKUP mode, so the finder keeps its row until the stocks are closed.
void TkvPR110::ShowStocks()
{
    const QString code = rowCode();
    if (code.isEmpty())
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR032"));
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    w->Link()->KeyValue = code;
    ShowModuleModalOwned(w);
}

// ---- where used

TkvPR002X::TkvPR002X(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Sets up the product, the usage query and the status menu. The query starts closed and is opened
// by ReloadTree once a product is known.
void TkvPR002X::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_products = masterProduct(*this, m_connection);
    m_tree = new TKitUsageQuery(this, m_connection);
    m_tree->Close();
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetGridDataSet(m_tree->DataSet());
    SetModuleCaption(QStringLiteral("Usado en Conjuntos"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Nivel;Conjunto;Nombre;Cant"));
    SetEditMode(1);
    SetGridMode(1);
    QMenu *view = AddMenu(QStringLiteral("Ver"), QStringLiteral("VerItem"));
    auto *group = new QActionGroup(this);
    m_activeAction = AddAction(QStringLiteral("Solo Activos"), view, 0, -1, QStringLiteral("SoloActivosItem"),
        QString(), [this](QAction *) { SetStatusFilter(KitUsageStatus::Active); });
    m_discontinuedAction = AddAction(QStringLiteral("Solo Bajas"), view, 1, -1, QStringLiteral("SoloBajasItem"),
        QString(), [this](QAction *) { SetStatusFilter(KitUsageStatus::Discontinued); });
    for (QAction *a : {m_activeAction, m_discontinuedAction}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    m_activeAction->setChecked(true);
    // A null field means the record as a whole changed, for example by moving to another product;
    // edits of a single field do not reload. The connection comes after the two actions are
    // created because ReloadTree uses them.
    connect(MainSource(), &dataset::DataSource::dataChange, this, [this](dataset::Field *field) {
        if (!field)
            ReloadTree();
    });
}

void TkvPR002X::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_products->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    ReloadTree();
}

void TkvPR002X::SetStatusFilter(KitUsageStatus status)
{
    m_status = status;
    ReloadTree();
}

// Makes the menu checks agree with m_status, then reads the usage for the current product. With no
// product the query is closed, so no rows of an earlier product remain.
void TkvPR002X::ReloadTree()
{
    m_activeAction->setChecked(m_status == KitUsageStatus::Active);
    m_discontinuedAction->setChecked(m_status == KitUsageStatus::Discontinued);
    if (!m_products->Active() || m_products->IsEmpty()) {
        m_tree->Close();
        return;
    }
    dataset::DataSet *rows
        = m_tree->Open(m_products->GetCompanyField()->AsInteger(), m_products->Codigo->AsString(), m_status);
    // The attribute captions are copied from the product's data set, so both show the same names.
    // This is repeated after each opening because it works on the fields of the result just
    // opened.
    for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"}) {
        const QString field = QString::fromLatin1(name);
        rows->FieldByName(field)->setDisplayLabel(m_products->DataSet()->FieldByName(field)->DisplayLabel());
    }
}

// Opens the card of the kit in the row, not of the product being examined. That product is passed
// as the card's master, and open edits are saved before it appears.
void TkvPR002X::SelectRow()
{
    dataset::DataSet *rows = m_tree->DataSet();
    if (!rows->Active() || rows->IsEmpty())
        return;
    SaveChanges();
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR101"), m_products);
    card->Link()->KeyValue = rows->FieldByName(QStringLiteral("Conjunto"))->AsString();
    card->ShowModule();
}

void TkvPR002X::NavigateRecord(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

} // namespace talvo
