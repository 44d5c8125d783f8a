/*
 * Supplies the window bases the rental area builds on, and the popup menus of its fields. A
 * derived window creates its components in mfOnCreate and passes them to the matching SetUp method
 * before anything is loaded or searched. Keys travel through Link(): a card opens its finder on
 * the current key and selects the record that comes back, while a finder returns a key or opens a
 * card. In the detail grid the master record decides which rows are shown. Guard flags in the card
 * and the detail grid keep their own changes from starting the same work again.
 */
#include "rental/ui/RentalWindows.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalCardRules.h"

namespace talvo::rental {

namespace {

const QString kLookupMode = QStringLiteral("LOOKUP");
// The key column of the cards, the finders and the single-key detail grids, so a table used with
// them must have a column of this name.
const QString kCodigo = QStringLiteral("Codigo");

} // namespace

QMenu *SetFieldPopup(TfwModuleForm &form, dataset::Field *field, const QString &caption, std::function<void()> run)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return nullptr;
    auto *menu = new QMenu(&form);
    QAction *action = menu->addAction(caption);
    // Qt does not support exceptions leaving a slot, so whatever `run` throws is caught and
    // reported here. The form is the connection's context: once it is destroyed, the action no
    // longer calls `run`.
    QObject::connect(action, &QAction::triggered, &form, [run = std::move(run)] {
        try {
            run();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
    menu->setDefaultAction(action);
    annex->PopupMenu = menu;
    return menu;
}

void SetRentalProductPopup(TfwModuleForm &form, dataset::Field *product, dataset::Field *warehouse)
{
    // The field is captured, not its text, so the code is read at the click and belongs to the
    // line that is current then.
    QMenu *menu = SetFieldPopup(form, product, QStringLiteral("Ficha"),
        [product] { OpenModuleWindow(QStringLiteral("TkvAL011"), product->AsString()); });
    if (!menu)
        return;
    QAction *movements = menu->addAction(QStringLiteral("Movimientos"));
    QObject::connect(movements, &QAction::triggered, &form, [product, warehouse] {
        try {
            if (!IsModuleClassRegistered(QStringLiteral("TkvAL014Directo")))
                return;
            TfwModuleForm *w = nullptr;
            {
                // The inner block ends the hourglass before the window is shown, so the wait
                // cursor covers only the preparation.
                TfwHourglass hourglass;
                w = CreateModule(QStringLiteral("TkvAL014Directo"));
                // The presets go in before the window is shown. From a line with product P7 in
                // warehouse 01 it opens with Producto P7 and Almacen 01.
                if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
                    presets->Add(QStringLiteral("ALMovimientos"), QStringLiteral("Producto"), product->AsString());
                    presets->Add(QStringLiteral("ALMovimientos"), QStringLiteral("Almacen"), warehouse->AsString());
                }
            }
            w->ShowModule();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
}

// ---- the card

TkvALCard::TkvALCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvALCard::SetUpCard(
    TfwDataComponent *main, TfwDataComponent *check, dataset::Field *codigo, const QString &finderClass)
{
    m_main = main;
    m_check = check;
    m_finderClass = finderClass;
    RememberRecord = true;
    KeyFieldNames = kCodigo;
    DataSets()->Add(m_main->DataSet());
    SetMainDataSet(m_main->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    if (TfwFieldAnnex *annex = FieldAnnexOf(codigo)) {
        // With its edit module cleared, the field's button is left to Find, which looks up modally
        // and keeps the answer in this card.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    codigo->OnChange = [this](dataset::Field &field) { CodeChange(field.AsString()); };
}

QMenu *TkvALCard::AddNewMenu(const QString &caption)
{
    QMenu *menu = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(caption, menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { m_main->OpenAndAppend(); });
    return menu;
}

void TkvALCard::LoadData()
{
    TfwMFData::LoadData();
    // A key passed through the link wins; without one the card goes back to the last key it held.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // QList::value gives an invalid QVariant for an empty list, so having no key at all is not an
    // out-of-range access.
    m_main->SelectByPK(KeyValues(key).value(0));
}

void TkvALCard::CodeChange(const QString &code)
{
    // Moving to the typed record can change Codigo again and call this method a second time; the
    // flag ends that inner call at once.
    if (m_moving)
        return;
    // The rollback clears the flag on every way out, an exception included; otherwise later typed
    // codes would be ignored.
    const QScopedValueRollback<bool> moving(m_moving, true);
    bool warned = false;
    // The callback writes to a local variable by reference, so it may only be called before
    // FollowTypedCode returns.
    FollowTypedCode(*m_main, *m_check, code, [&warned](const QString &text) {
        warned = true;
        ShowWarning(text);
    });
    // The focus is set after the move has ended and the warning has been shown, so neither can
    // take it away again.
    if (warned)
        FocusActiveEditor(this);
}

void TkvALCard::Find()
{
    TfwModuleForm *find = CreateModule(m_finderClass);
    // Read before the finder opens. A closed or empty card passes an invalid QVariant, which means
    // there is no current record.
    const QVariant key = m_main->Active() && !m_main->IsEmpty() ? m_main->GetPKValues() : QVariant();
    // The first step prepares the link before the finder is shown, the second reads it after
    // closing. Both use locals by reference, which works because the call is modal.
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(kLookupMode);
            find->Link()->KeyValue = key;
        },
        [&](int modalResult) {
            // The card holds one record: the one returned is selected.
            if (modalResult == mrOk)
                m_main->SelectByPK(KeyValues(find->Link()->ResultValue).value(0));
        });
    // Runs after a cancelled search as well, so the user is back in the editor either way.
    FocusActiveEditor(this);
}

void TkvALCard::NavigateRecord(int direction)
{
    if (!m_main->Navigate(direction))
        WarningBeep();
}

void TkvALCard::ReloadCardData()
{
    m_main->Refresh();
}

// ---- the finder

TkvALFind::TkvALFind(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvALFind::SetUpFind(TfwDataComponent *table, const QString &cardClass, const QStringList &columns)
{
    m_table = table;
    m_cardClass = cardClass;
    m_columns = columns;
    AutoSearch = true;
    RunMaker()->Sources().Add(m_table);
    DesignMaker()->Sources().Add(m_table);
    // AcceptRow reads the chosen row from the key columns, so Codigo is needed here even when the
    // view leaves it out.
    RunMaker()->KeyCols().Add(m_table->TableName(), kCodigo);
    AddSelectMenu();
}

// The derived window chooses the columns, but the filters and the order are fixed, so its table
// must also have a Descripcion column.
void TkvALFind::DefineStandardView()
{
    const QString table = m_table->TableName();
    for (const QString &column : m_columns)
        DesignMaker()->Cols().Add(table, column);
    for (const char *f : {"Codigo", "Descripcion"})
        DesignMaker()->Filters().Add(table, QLatin1String(f));
    DesignMaker()->Order().Add(table, QStringLiteral("Descripcion"));
}

void TkvALFind::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    const QString table = m_table->TableName();
    // The typed words reach the statement only as literals.
    const QString condition = SimpleSearchCondition(
        {{table + QStringLiteral(".Codigo"), false}, {table + QStringLiteral(".Descripcion"), false}}, GetSearchText(),
        true);
    // Fixed filters could hide a record that a field already refers to, so they are left out when
    // a key was passed in.
    const bool keyed = HasLinkKey();
    BuildStandardQuery(table, kCodigo, condition, [this, keyed] {
        if (!keyed)
            AddFixedFilters();
    });
}

void TkvALFind::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // Here the mode alone decides, which is why TkvALCard::Find sets it before the finder is
    // shown.
    if (Link()->Mode() == kLookupMode) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(m_cardClass);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

// ---- the small table

TkvALTableGrid::TkvALTableGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Connection() in this class only returns the pointer, which is null until this method has run, so
// a derived window calls this one first when it creates its table.
TfwConnection *TkvALTableGrid::OwnConnection()
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    return m_connection;
}

void TkvALTableGrid::SetUpTable(
    TfwDataComponent *table, const QString &caption, const QString &columns, const QString &order)
{
    m_table = table;
    m_order = order;
    SetModuleCaption(caption);
    SetDefaultColumns(columns);
    // One data set is registered, made the main one and shown in the grid, so moving and editing
    // act on the same rows.
    DataSets()->Add(m_table->DataSet());
    SetMainDataSet(m_table->DataSet());
    SetGridDataSet(m_table->DataSet());
}

void TkvALTableGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_table->SelectAll(m_order);
}

// ---- the detail rows

TkvALDetailGrid::TkvALDetailGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TfwConnection *TkvALDetailGrid::Connection()
{
    // The master is set only in SetUpDetail. A call before that opens the window's own connection;
    // a call after it answers with the master's.
    if (m_master)
        return m_master->Connection();
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    return m_connection;
}

void TkvALDetailGrid::SetUpDetail(TfwDataComponent *given, TfwDataComponent *own, TfwDataComponent *detail,
    const QString &masterField, const QString &order)
{
    SetUpDetail(given, own, detail, QStringList {kCodigo}, QStringList {masterField}, order);
}

void TkvALDetailGrid::SetUpDetail(TfwDataComponent *given, TfwDataComponent *own, TfwDataComponent *detail,
    const QStringList &masterKeys, const QStringList &detailFields, const QString &order)
{
    // The given master takes precedence, and `own` may then be null, as SetUpDetailOf passes it.
    m_master = given ? given : own;
    if (given)
        SetSharedMaster(true);
    m_detail = detail;
    m_masterKeys = masterKeys;
    m_detailFields = detailFields;
    m_order = order;
    // Set before the master data set is attached, so a change of master signalled from then on
    // already finds its handler.
    m_detail->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_holdReselection)
            SelectRows();
    };
    m_detail->SetMasterDataSet(m_master->DataSet());
    // A new row takes the master's key in its first key fields.
    m_detail->SetMasterFields(masterKeys.join(QLatin1Char(';')));
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_detail->DataSet();
    const auto repost = [this](dataset::DataSet &) { repostMaster(); };
    // BeforePost has its own handler below. For a new row the order is: re-post the master,
    // insert, post the master if it is still being edited, run BeforeDetailPost, post the row,
    // re-post the master.
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete, E::AfterPost, E::AfterDelete})
        rows->setEvent(event, repost);
    rows->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        PostMaster();
        if (BeforeDetailPost)
            BeforeDetailPost();
    });
    DataSets()->Add(m_master->DataSet());
    DataSets()->Add(m_detail->DataSet());
    SetMainDataSet(m_master->DataSet());
    SetGridDataSet(m_detail->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
}

void TkvALDetailGrid::repostMaster()
{
    // A closed master is left alone, and so is an open one with no record. An empty master passes
    // only while its first record is being entered, since that record must exist before rows can
    // hang from it.
    if (!m_master->Active() || (!m_master->IsEditing() && m_master->IsEmpty()))
        return;
    if (RepostMasterWhen && !RepostMasterWhen())
        return;
    // Re-posting can signal a change of master; selecting the rows again at that point would
    // disturb the row being inserted, edited or deleted.
    const QScopedValueRollback<bool> hold(m_holdReselection, true);
    m_detail->RepostMaster();
}

void TkvALDetailGrid::PostMaster()
{
    dataset::DataSet *ds = m_master->DataSet();
    // A master that is only being browsed has nothing pending, so there is nothing to post.
    if (!dataset::DataSet::isEditState(ds->State()))
        return;
    // This runs inside the detail's BeforePost, where a new selection would drop the row about to
    // be posted.
    const QScopedValueRollback<bool> hold(m_holdReselection, true);
    ds->Post();
}

void TkvALDetailGrid::SelectRows()
{
    const bool found = m_master->Active() && !m_master->IsEmpty();
    QVariantList fields;
    QVariantList values;
    QVariantList operators;
    // The two lists are paired by position, so each detail field needs a master key at the same
    // index: keys A;B with fields X;Y select the rows where X = A and Y = B.
    for (int i = 0; i < m_detailFields.size(); ++i) {
        fields << m_detailFields.at(i);
        // Without a master record the values are invalid QVariants, but the selection still runs,
        // so the previous master's rows are not kept.
        values << (found ? m_master->DataSet()->FieldByName(m_masterKeys.at(i))->Value() : QVariant());
        operators << QStringLiteral("=");
    }
    if (fields.size() == 1)
        m_detail->SelectWhere(fields.first(), 0, m_order, values.first(), operators.first());
    else
        m_detail->SelectWhere(fields, 0, m_order, values, operators);
}

void TkvALDetailGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared master stands on the record its own window chose, so only a master of this window's
    // own is selected by the link key.
    if (!SharedMaster()) {
        const QVariantList key = KeyValues(Link()->KeyValue);
        // A key of several values goes on as a list, a single one as the plain value: (5, 2) stays
        // a list, (5) becomes 5, and an empty key an invalid QVariant.
        m_master->SelectByPK(key.size() > 1 ? QVariant(key) : key.value(0));
    }
    // A shared master may already be on its record with no change to come, so the rows are
    // selected here without waiting for OnMasterChange.
    if (m_master->Active())
        SelectRows();
}

void TkvALDetailGrid::NavigateRecord(int direction)
{
    // It is the master that moves, not the grid's row; the rows follow through OnMasterChange.
    if (!m_master->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::rental
