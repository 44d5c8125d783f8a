/*
 * Hosts a document's header and lines in one card window and routes opening, finding, navigating
 * and refreshing to the controller's calls. SetUpCard must run before the rest, since it stores
 * the setup and the header, lines and grid that the other methods use without testing most of
 * them. Documents are opened through one private method, which also updates the commands. Loading
 * and first activation may come in either order and meet in firstShownAndLoaded.
 */
#include "documents/ui/DocumentCardWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo::documents {

TDocumentCardWindow::TDocumentCardWindow(int kind, QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
    , m_kind(kind)
{
}

TDocumentCardWindow::~TDocumentCardWindow() = default;

void TDocumentCardWindow::SetUpCard(const TDocumentCardSetup &setup)
{
    // The whole setup is copied because its calls, finder and layout are used long after this
    // method returns.
    m_setup = setup;
    m_header = setup.Document->Header();
    m_lines = setup.Document->Lines();

    SetMainDataSet(m_header->DataSet());
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_lines->DataSet());
    for (dataset::DataSet *ds : setup.DesignDataSets)
        DesignDataSets()->Add(ds);
    SetDockMaster(setup.DockMaster ? setup.DockMaster : m_header);

    RememberRecord = true;
    // On a card with a kind, LoadData opens a remembered list as it stands only when it has at
    // least two values, so the key fields should give kind and then number.
    KeyFieldNames = setup.KeyFields;
    SetModuleCaption(setup.Caption);
    SetCaptionFields(setup.CaptionFields);
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(true);

    // The number's button finds a document instead of its lookup window.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->DataSet()->FindField(QStringLiteral("Numero")))) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    dataset::DataSource *lineSource = setup.LinesSource;
    if (!lineSource) {
        // The window is the parent and deletes the source with itself; a source given in the setup
        // keeps its own owner.
        lineSource = new dataset::DataSource(this);
        lineSource->setDataSet(m_lines->DataSet());
    }
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(m_setup.Layout.Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 360));
}

void TDocumentCardWindow::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // The designed header keeps at least its designed height, and the grid, added with stretch 1,
    // takes the spare room. The grid must exist by now, so SetUpCard has to run earlier or within
    // the base call above.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

bool TDocumentCardWindow::BringsOwnLayout() const
{
    // The card's own layout is used when the store has no form row for this class or the row's
    // content is empty. The row must be selected before its content is read, so the order of the
    // two tests matters.
    TfwDCFormStore *store = LayoutStore();
    return !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TDocumentCardWindow::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TDocumentCardWindow::BuildDefaultLayout() const
{
    return BuildDescribedLayout(m_setup.Layout);
}

QString TDocumentCardWindow::Numero() const
{
    const dataset::Field *numero = m_header->DataSet()->FindField(QStringLiteral("Numero"));
    return numero ? numero->AsString() : QString();
}

void TDocumentCardWindow::open(const QVariant &key)
{
    // Open, Refresh and DeleteConfirmation are called untested and must be set; an empty
    // std::function throws. Only ReopenLines may be left empty.
    m_setup.Calls.Open(key);
    UpdateCommands();
}

void TDocumentCardWindow::OpenNumber(const QVariant &number)
{
    // With kind 2, number 15 becomes the key {2, 15}; with kind 0 the key is 15 alone.
    open(m_kind ? QVariant(QVariantList {m_kind, number}) : number);
}

// ---- commands

QAction *TDocumentCardWindow::AddCommand(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The caption is the key, so a second command with the same caption replaces the first here,
    // and EnableCommand no longer reaches the earlier one.
    m_commands.insert(caption, action);
    return action;
}

void TDocumentCardWindow::EnableCommand(const QString &caption, bool on)
{
    // An unknown caption yields a null action and is ignored, so a card may pass captions that its
    // menus lack.
    if (QAction *action = m_commands.value(caption))
        action->setEnabled(on);
}

void TDocumentCardWindow::EnableCommands(const QMap<QString, bool> &enabled)
{
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it)
        EnableCommand(it.key(), it.value());
}

// ---- find and go-to

void TDocumentCardWindow::Find()
{
    FindWith({});
}

void TDocumentCardWindow::FindWith(const std::function<void(TfwModuleForm *)> &prepare)
{
    SavePendingEdits();
    TfwModuleForm *find = CreateModule(m_setup.Finder);
    QVariant result;
    int answer = 0;
    ShowModuleModalOwned(
        find,
        [&] {
            // The link is set before prepare runs, so the preset filters are applied to a finder
            // already in look-up mode.
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            find->Link()->CallerClass = ClassName();
            if (prepare)
                prepare(find);
        },
        [&](int modalResult) {
            // The answer and the result are copied out here, so nothing after the modal call has
            // to touch the finder.
            answer = modalResult;
            result = find->Link()->ResultValue;
        });
    if (answer != mrOk || !result.isValid() || result.isNull())
        return;
    // A finder may return several values; the first is taken as the number, and OpenNumber adds
    // the kind. An empty list gives an invalid value.
    if (result.typeId() == QMetaType::QVariantList)
        result = result.toList().value(0);
    OpenNumber(result);
}

void TDocumentCardWindow::GoToKey()
{
    // Without an answer nothing opens, but the focus goes back to the editor either way.
    if (const std::optional<QString> typed = AskRecordToGoTo(Numero()))
        OpenNumber(*typed);
    FocusActiveEditor(this);
}

// ---- framework slots

void TDocumentCardWindow::LoadData()
{
    TfwMFData::LoadData();
    // A key from the link wins over the remembered one.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    const bool given = key.isValid() && !key.isNull();
    // A list is a complete key and opens as it is, while a single value is a number that still
    // needs its kind. On a card with a kind, a list of fewer than two values fits neither branch
    // and opens an empty document.
    if (given && key.typeId() == QMetaType::QVariantList && (!m_kind || key.toList().size() >= 2))
        open(key);
    else if (given && key.typeId() != QMetaType::QVariantList)
        OpenNumber(key);
    else
        // No document yet: the header and its lines open empty, ready for a new one.
        OpenNumber(QString());
    m_loaded = true;
    firstShownAndLoaded();
}

void TDocumentCardWindow::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_setup.Calls.Refresh();
    UpdateCommands();
}

void TDocumentCardWindow::NavigateRecord(int direction)
{
    // When the header cannot move, the window beeps and the lines stay as they are. After a move
    // they are selected again if the setup has a call for it.
    if (!m_header->Navigate(direction))
        WarningBeep();
    else if (m_setup.Calls.ReopenLines)
        m_setup.Calls.ReopenLines();
    UpdateCommands();
}

void TDocumentCardWindow::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_setup.Calls.DeleteConfirmation(ds, text);
}

void TDocumentCardWindow::DataChanged()
{
    TfwMFData::DataChanged();
    UpdateCommands();
}

void TDocumentCardWindow::FirstActivate()
{
    TfwMFData::FirstActivate();
    m_activated = true;
    firstShownAndLoaded();
}

// The window may be activated before its document is loaded: the hook waits
// for both, and runs once.
void TDocumentCardWindow::firstShownAndLoaded()
{
    if (!m_activated || !m_loaded || m_firstDone)
        return;
    // Set before the hook runs, so that a nested call, or a later one after the hook has thrown,
    // does not run it again.
    m_firstDone = true;
    FirstShownAndLoaded();
}

// ---- the card interface

void TDocumentCardWindow::ShowMessageBar(const QString &text)
{
    TfwModuleForm::ShowMessageBar(text);
}

void TDocumentCardWindow::ShowInformation(const QString &text)
{
    // The qualifier is needed: the plain name would find this method and call itself without end.
    talvo::ShowInformation(text);
}

void TDocumentCardWindow::SavePendingEdits()
{
    SaveChanges();
}

void TDocumentCardWindow::RefreshData()
{
    TfwModuleDBForm::RefreshData();
}

bool TDocumentCardWindow::HasFocus(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TDocumentCardWindow::FocusField(dataset::Field *field)
{
    // Fields with an editor on the card take the focus directly. A field of the lines has the grid
    // instead, where its column is selected first; any other field leaves the focus alone.
    if (!field || FocusCardField(*this, field))
        return;
    if (m_lines && field->dataSet() == m_lines->DataSet()) {
        m_grid->SetSelectedField(field);
        m_grid->setFocus();
    }
}

void TDocumentCardWindow::ShowStatus(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

QString TDocumentCardWindow::HeaderDeleteText(int lines)
{
    return HeaderDeleteConfirmText(lines);
}

QString TDocumentCardWindow::ReadUserString(const QString &name, const QString &defaultValue)
{
    return ReadString(name, defaultValue);
}

void TDocumentCardWindow::WriteUserString(const QString &name, const QString &value)
{
    WriteString(name, value);
}

} // namespace talvo::documents
