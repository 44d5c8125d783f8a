/*
 * Runs the storage-product windows on data components built in mfOnCreate; where LoadData is
 * overridden, it does the selecting. The card and the search work as a pair: Find shows the search
 * modally and takes the key that RowChosen left in the link, while a search opened on its own
 * opens the card instead. The pickers are also shown modally but hand the lot back in a member.
 * The tolerance window lists its rows under a product that belongs either to its opener or to
 * itself. The components work on connections opened by ownConnection, except where that opener's
 * product brings its own.
 */
#include "goodsstorage/ui/kvMF002.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::goodsstorage {

namespace {

const QString kLookup = QStringLiteral("LOOKUP");

TfwConnection *ownConnection(QObject *owner)
{
    // The window passed as owner becomes the owner of the connection, so the callers keep a bare
    // pointer and delete nothing themselves.
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// The hourglass over one step, restored on every path.
template<class Step> void withHourglass(Step step)
{
    // Qt stacks override cursors, so each set needs exactly one restore. The local object's
    // destructor does it when the step returns and also when it throws, which would otherwise
    // leave the hourglass on for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    step();
}

} // namespace

// ---- TkvMF010

TkvMF010::TkvMF010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvMF010::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Productos MFS"));
    TfwConnection *connection = ownConnection(this);
    m_products
        = TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("Productos"), connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_products, QStringLiteral("Productos"));
    design->SetConnection(connection);
    // The defaults go in only when the design has no columns yet. A design that already has some
    // keeps its own columns, filters and order; adding to it unconditionally would repeat entries.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "Atributo", "Estatus"})
            design->Cols().Add(QStringLiteral("Productos"), QLatin1String(f));
        for (const char *f : {"Codigo", "Nombre", "Atributo"})
            design->Filters().Add(QStringLiteral("Productos"), QLatin1String(f));
        design->Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    }
    RunMaker()->SetConnection(connection);
}

void TkvMF010::BuildQuery()
{
    // The design is run for the products component built in mfOnCreate; the rows then come from
    // RunMaker, which is where RowChosen reads the chosen key.
    RunDesign(m_products);
}

void TkvMF010::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    // The key is read before either way out, since both need it: as the link's result for a modal
    // caller, or as the record that a newly opened card starts on.
    const QVariant key = FirstKeyValue(RunMaker()->KeyCols().FieldValues());
    // Lookup mode counts as well as a modal loop, so a search opened to pick a value returns it
    // even if only one of the two holds.
    if (ModalLoop() || Link()->Mode() == kLookup) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvMF002"), key);
}

// ---- TkvMF002

TkvMF002::TkvMF002(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvMF002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Producto MFS"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_connection = ownConnection(this);
    m_products = TfwDataComponent::Create<TdcMFSProductos>(
        this, QStringLiteral("MFSProductos"), m_connection, SessionContext());
    m_card = new TMFSProductCard(*m_products, this);
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    // The current record has to be remembered before the insert starts, because afterwards the
    // fields belong to the new record. CopyPrevious relies on what is kept here.
    m_products->DataSet()->setEvent(
        dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { m_card->RememberPrevious(); });

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewProduct(); });
    m_assign = AddAction(QStringLiteral("Asignar Codigo Automático"), actions, 0, -1,
        QStringLiteral("AsignarCodigoItem"), QString(), [this](QAction *) { AssignAutomaticCode(); });
    AddMenuSeparator(actions);
    m_copy = AddAction(QStringLiteral("Copiar anterior"), actions, 0, -1, QStringLiteral("CopiarAnteriorItem"),
        QStringLiteral("Ctrl+F7"), [this](QAction *) { CopyPrevious(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Archivos Vinculados"), actions, 0, -1, QStringLiteral("ArchivosVinculadosItem"),
        QStringLiteral("Alt+F6"), [this](QAction *) { OpenLinkedFiles(); });

    auto *codePopup = new QMenu(this);
    codePopup->setDefaultAction(
        codePopup->addAction(QStringLiteral("Asignar Automático"), this, [this] { AssignAutomaticCode(); }));
    codePopup->addSeparator();
    codePopup->addAction(QStringLiteral("Contadores..."), this, [] { OpenModuleWindow(QStringLiteral("TkvGN031")); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->Codigo)) {
        // The code field gets its own popup, and its button runs Find. The edit module is cleared
        // so that the field names no other window to open beside that handler.
        annex->PopupMenu = codePopup;
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // Each change of the code goes through the card object, which holds the rule. The window only
    // supplies the callback that shows the warning text and puts the focus back in the active
    // editor.
    m_products->Codigo->OnChange = [this](dataset::Field &field) {
        m_card->FollowTypedCode(field.AsString(), [this](const QString &text) {
            ShowWarning(text);
            FocusActiveEditor(this);
        });
    };
}

void TkvMF002::LoadData()
{
    TfwMFData::LoadData();
    // A key given by the opener wins over the last record shown. KeyValues turns either form into
    // a list, of which the first value is the code; an empty list gives an invalid QVariant, not
    // an index error.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_products->SelectByPK(KeyValues(key).value(0));
}

void TkvMF002::NewProduct()
{
    m_products->OpenAndAppend();
}

void TkvMF002::AssignAutomaticCode()
{
    withHourglass([this] { m_card->AssignAutomaticCode(); });
}

void TkvMF002::CopyPrevious()
{
    m_card->CopyPrevious();
}

void TkvMF002::OpenLinkedFiles()
{
    // Pending edits are posted first, so that the folder is named after the stored code and not
    // after one that could still be cancelled.
    if (m_products->Active() && m_products->IsEditing())
        m_products->Post();
    const QString code = m_products->Active() ? m_products->Codigo->AsString().trimmed() : QString();
    // The trimmed code names the folder: \" A12 \" leads to \"Productos MFS/A12\". A blank code
    // opens nothing, as it would point at the folder shared by the products.
    if (!code.isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("Productos MFS/") + code, WindowAsk());
}

void TkvMF002::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvMF010"));
    ShowModuleModalOwned(
        find,
        [&] {
            // Lookup mode is what makes RowChosen close with the key instead of opening a second
            // card. It is set in the preparation step, together with the code now on the card.
            find->Link()->SetMode(kLookup);
            find->Link()->KeyValue = m_products->Codigo->AsString();
        },
        [&](int modalResult) {
            // Only an accepted search moves the card; after any other result it stays on the
            // record it had.
            if (modalResult == mrOk)
                m_products->SelectByPK(KeyValues(find->Link()->ResultValue).value(0));
        });
    FocusActiveEditor(this);
}

void TkvMF002::GoToKey()
{
    // An empty optional means that no code was given, and the card stays where it is.
    if (const std::optional<QString> code = AskRecordToGoTo(m_products->Codigo->AsString()))
        m_products->SelectByPKOrRaise(*code);
}

void TkvMF002::DataChanged()
{
    TfwMFData::DataChanged();
    ShowMessageBar(m_card->MessageBarText());
    // Both actions follow the state of the record and so are set again at each data change: the
    // automatic code is offered only while inserting, the copy only when the card object allows
    // it.
    if (m_assign)
        m_assign->setEnabled(m_card->Inserting());
    if (m_copy)
        m_copy->setEnabled(m_card->CanCopyPrevious());
}

void TkvMF002::NavigateRecord(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

void TkvMF002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_products->Refresh();
}

// ---- TkvMF011

void TkvMF011::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Productos MFS"));
    SetReport(new TqrMFSProductos(SessionContext(), this));
}

// ---- the pickers

TkvMFStockPicker::TkvMFStockPicker(TMFSStockPicker::Kind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_kind(kind)
{
}

void TkvMFStockPicker::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // The picker is created here without rows. Opening it waits for LoadData, since the opener
    // fills Filter on the finished window object.
    m_picker = new TMFSStockPicker(m_kind, ownConnection(this), this);
    AddOkMenu();
}

void TkvMFStockPicker::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The caption, like the rows, depends on Filter, so it cannot be set in mfOnCreate. The data
    // set is registered only after Open, when Rows is asked for it.
    SetModuleCaption(TMFSStockPicker::Caption(m_kind, Filter));
    m_picker->Open(SessionContext().Company, Filter);
    dataset::DataSet *rows = m_picker->Rows();
    DataSets()->Add(rows);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(TMFSStockPicker::DefaultColumns(m_kind));
    SetEditMode(1);
    SetGridMode(1);
}

void TkvMFStockPicker::SelectRow()
{
    // Pick fills Picked for the opener to read, which is valid only after mrOk. When it returns
    // false the window closes without that result.
    if (m_picker->Pick(Picked))
        CloseWithResult(mrOk);
    else
        CloseModule();
}

TkvMF002F::TkvMF002F(QWidget *owner, bool embedded, QObject *master)
    : TkvMFStockPicker(TMFSStockPicker::Kind::ByProduct, owner, embedded, master)
{
}

TkvMF002C::TkvMF002C(QWidget *owner, bool embedded, QObject *master)
    : TkvMFStockPicker(TMFSStockPicker::Kind::ByCustomer, owner, embedded, master)
{
}

// ---- TkvMF016

TkvMF016::TkvMF016(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFieldList(owner, embedded, master)
{
}

void TkvMF016::mfOnCreate()
{
    TfwModuleFieldList::mfOnCreate();
    // The cast gives null both when there is no master and when the master is another kind of
    // object; in both cases the window builds its own product component.
    m_product = qobject_cast<TdcProductos *>(Link()->Master.data());
    if (m_product) {
        SetSharedMaster(true);
        // The tolerances are put on the product's connection, so both data sets of this window use
        // the same one in either branch.
        m_connection = m_product->Connection();
    } else {
        m_connection = ownConnection(this);
        m_product
            = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, SessionContext());
    }
    m_tolerances
        = TfwDataComponent::Create<TdcMFSProcesos>(this, QStringLiteral("MFSProcesos"), m_connection, SessionContext());
    // The selection is by the product's current code, so moving to another product replaces the
    // rows.
    m_tolerances->OnMasterChange = [this](TfwDataComponent &dc) {
        dc.SelectWhere(QStringLiteral("Codigo"), 0, QString(), m_product->Codigo->AsString(), QStringLiteral("="));
    };
    m_tolerances->SetMasterDataSet(m_product->DataSet());
    // A new tolerance takes its product code from the master; without it the row would not match
    // the selection above.
    m_tolerances->OnNewRecord
        = [this](TfwDataComponent &) { m_tolerances->Codigo->setAsString(m_product->Codigo->AsString()); };
    // The product is posted before a tolerance is inserted, and again before one is posted in case
    // it was edited in between. This keeps a tolerance from being stored ahead of the product it
    // refers to.
    const auto postProduct = [this](dataset::DataSet &) {
        if (m_product->Active() && m_product->IsEditing())
            m_product->Post();
    };
    m_tolerances->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postProduct);
    m_tolerances->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postProduct);
    DataSets()->Add(m_product->DataSet());
    DataSets()->Add(m_tolerances->DataSet());
    SetMainDataSet(m_product->DataSet());
    SetDataSet(m_tolerances->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetModuleCaption(QStringLiteral("MFS"));
}

void TkvMF016::LoadData()
{
    TfwModuleFieldList::LoadData();
    // A shared product is already on the opener's record, and selecting here would move it in that
    // window too. Only an own product is placed by the link's key.
    if (!SharedMaster())
        m_product->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    // Called explicitly so that the tolerances are read even when a shared product did not move
    // and so gave no change to react to.
    m_tolerances->MasterChanged();
}

void TkvMF016::DataChanged()
{
    TfwModuleFieldList::DataChanged();
}

void TkvMF016::NavigateRecord(int direction)
{
    // Navigation moves the product, not the tolerance rows; the beep tells the user that there was
    // no record to move to.
    if (!m_product->Navigate(direction))
        WarningBeep();
}

// ---- TkvMF017

TkvMF017::TkvMF017(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvMF017::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarifas Permanencia Stock"));
    m_tariffs = TfwDataComponent::Create<TdcMFSTarifasPermanencia>(
        this, QStringLiteral("MFSTarifasPermanencia"), ownConnection(this), SessionContext());
    SetDefaultColumns(QStringLiteral("Atributo;Precio;Carencia"));
    DataSets()->Add(m_tariffs->DataSet());
    SetMainDataSet(m_tariffs->DataSet());
    SetGridDataSet(m_tariffs->DataSet());
}

void TkvMF017::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The tariffs are read without a filter, ordered by attribute.
    m_tariffs->SelectAll(QStringLiteral("Atributo"));
}

} // namespace talvo::goodsstorage
