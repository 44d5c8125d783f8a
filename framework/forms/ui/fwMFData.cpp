/*
 * Builds a data card's window from a layout text, binds its controls to the card's data sets and
 * keeps that layout in a store row. AfterConstruction opens the store, gets the text and hands it
 * to installLayout, which loads a hidden TfwDesignDBForm and moves its design area into a panel of
 * the client area. PrepareShow then offers the data sets, binds the controls and creates the
 * embedded modules, and ModuleShown picks the page and the control that get the focus. The
 * embedded modules are held in m_docked, through which refresh, saving and closing are passed on
 * to them. Redesign works on a separate copy of the design form, stores its text under the same
 * key and closes the card.
 */
#include "framework/forms/ui/fwMFData.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwEditorRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwFormsWindowServices.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwSelectGridModel.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Name and kind are parts two and three of the key that layoutKey builds. Rows stored so far are
// found by these values, so a change here would leave them unfound.
const QString kCardLayoutName = QStringLiteral("Form");
constexpr int kCardLayoutKind = 1;

// An installed runner takes the place of the form's own Design(). Redesign reads Modified() as
// soon as this returns, so a runner has to be done with the editing by then.
void runDesigner(TfwDesignDBForm *form)
{
    const TfwDesignRunner runner = FormsWindowServices::Get(&TfwFormsWindowServices::designRunner);
    if (runner)
        runner(form);
    else
        form->Design();
}

} // namespace

TfwMFData::TfwMFData(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
}

TfwMFData::~TfwMFData() = default;

QList<TfwModuleForm *> TfwMFData::DockModules() const
{
    // The entries are QPointers: a module destroyed meanwhile reads as null and is left out.
    // Callers loop over this new list, not over m_docked itself.
    QList<TfwModuleForm *> out;
    for (const auto &m : m_docked)
        if (m)
            out << m;
    return out;
}

// Compares class names without regard to case and returns the first match in the order the modules
// were docked. Callers must be ready for null, which comes after the warning.
TfwModuleForm *TfwMFData::FindDockModule(const QString &className) const
{
    for (TfwModuleForm *m : DockModules())
        if (m->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return m;
    ShowWarning(className + QStringLiteral(": DockModule no encontrado"));
    return nullptr;
}

// The order is ID, Name, Type. storedLayout and Redesign fill the same three fields when they
// append a row, so that a later SelectByPK with this key finds it.
QVariant TfwMFData::layoutKey() const
{
    return QVariantList {m_cardClass, kCardLayoutName, kCardLayoutKind};
}

// Returns the row's text, or an empty text that makes installLayout build the standard layout.
// With importShipped, a missing row or a row with empty text first tries the import. A row that
// exists but is empty stays as it is when the import brings nothing; an empty row is appended just
// when there was no row and no import.
QString TfwMFData::storedLayout(bool importShipped)
{
    const QVariant key = layoutKey();
    bool found = m_store->SelectByPK(key);
    bool imported = false;
    // The order of the test matters: Object is read here only once the row has been selected.
    if (importShipped && (!found || m_store->Object->AsString().isEmpty())) {
        try {
            TfwModulesXML xml;
            imported
                = xml.ImportModuleDesign(QString(), kCardLayoutKind, StoreConnection(), kCardLayoutName, m_cardClass);
        } catch (const std::exception &) {
            // A missing or unreadable shipped file only means there is no
            // design to import: the card then starts from an empty layout.
            imported = false;
        }
        // `found` still tells how things stood before the import, so the store is loaded and the
        // row selected again.
        if (imported) {
            LoadUserStore();
            found = m_store->SelectByPK(key);
        }
    }
    if (!found && !imported) {
        m_store->Append();
        m_store->ID->setValue(m_cardClass);
        m_store->Name->setValue(kCardLayoutName);
        m_store->Type->setValue(kCardLayoutKind);
        m_store->Object->setValue(QString());
        m_store->Post();
    }
    return found ? m_store->Object->AsString() : QString();
}

// Loads the form's text; a failure (already reported by the load) falls back
// to the built-in empty layout.
void TfwMFData::loadInto(TfwDesignDBForm *form)
{
    try {
        form->LoadDesign();
    } catch (const EAbort &) {
        form->SetEmptyLayout();
        form->LoadDesign();
    } catch (const std::exception &e) {
        // Other failures get their message here, unlike EAbort. In both cases an error in the
        // second LoadDesign, the one of the empty layout, goes on to the caller.
        ShowError(QString::fromUtf8(e.what()), ModuleCaption());
        form->SetEmptyLayout();
        form->LoadDesign();
    }
}

// m_cardClass must be set and m_store created before storedLayout runs, since the key and the
// lookup depend on them. BringsOwnLayout and OwnLayoutText are virtual; called from the
// constructor, they would not reach a derived card's overrides.
void TfwMFData::AfterConstruction()
{
    m_cardClass = ClassName();
    TfwModuleDBForm::AfterConstruction();
    BottomBar()->setVisible(true);
    m_store = TfwDataComponent::Create<TfwDCFormStore>(this, QString(), StoreConnection(), SessionContext());
    installLayout(BringsOwnLayout() ? OwnLayoutText() : storedLayout(true));
}

// The new identity is set first because layoutKey reads it, and it stays: a later Redesign or grid
// model choice works for layoutId, not for the class name.
void TfwMFData::LoadLayoutOf(const QString &layoutId)
{
    m_cardClass = layoutId;
    // installLayout made the design area a child of this panel, so the area and its controls are
    // deleted with it. The pointer is cleared because installLayout can throw before it creates
    // the next panel.
    if (m_designPanel) {
        delete m_designPanel;
        m_designPanel = nullptr;
    }
    delete m_design;
    m_design = nullptr;
    installLayout(storedLayout(false));
}

// Needs m_cardClass set and no former panel or design form left, as it overwrites both pointers
// without deleting. The order is: load the text, take the area's size, move the area into the
// panel, create the grid, then set the actions.
void TfwMFData::installLayout(const QString &text)
{
    m_design = new TfwDesignDBForm(m_cardClass, text, this);
    m_design->hide();
    // A card nobody designed yet shows its fields in the standard layout, so
    // that it is usable on a new installation; nothing is stored until the
    // user designs one.
    if (text.isEmpty())
        m_design->SetLayoutText(BuildDefaultLayout());
    loadInto(m_design);
    m_design->setObjectName(QStringLiteral("U") + m_design->objectName());
    if (!m_design->GetDesignArea())
        throw MessageError(QStringLiteral("%1: Error loading form, the form don't have design area.").arg(m_cardClass));

    // The size is read before the area moves into the panel, where the alignment may change it.
    // SetDefaultBounds later works from these designed measures.
    layout::TPanel *area = m_design->GetDesignArea();
    m_designWidth = area->width();
    m_designHeight = area->height();
    m_designPanel = new QWidget(ClientArea());
    m_designPanel->setObjectName(QStringLiteral("DesignPanel"));
    layout::InstallContainer(m_designPanel);
    if (!ClientArea()->layout())
        new QVBoxLayout(ClientArea());
    ClientArea()->layout()->setContentsMargins(0, 0, 0, 0);
    ClientArea()->layout()->addWidget(m_designPanel);
    area->setParent(m_designPanel);
    area->show();
    layout::AlignControls(m_designPanel);

    // The grid has to exist before its callback can be set and before the user's stored columns
    // are applied to it.
    if (auto *panel = m_design->GetGridPanel()) {
        panel->CreateGrid();
        if (panel->Grid())
            panel->Grid()->OnLayoutChanged = [this] { SaveGridLayout(); };
        RestoreGridLayout();
    }

    // The design actions follow the user's right; the others are enabled for everybody. Actions
    // that were not created are null and skipped.
    const bool mayDesign = HasDesignRight();
    for (QAction *a : {actDesign, actImportDesign, actExportDesign})
        if (a)
            a->setEnabled(mayDesign);
    for (QAction *a : {actZoom, actChangeAudit, actRefresh})
        if (a)
            a->setEnabled(true);
}

// The list is cleared first, so a second call does not add the data sets twice. The flag concerns
// the design data sets alone: the running card passes true, the copy being designed passes false.
void TfwMFData::offerDataSets(TfwDesignDBForm *form, bool flagReadOnly)
{
    form->ClearDataSets();
    for (int i = 0; i < DataSets()->Count(); ++i)
        form->AddDataSet(DataSets()->GetItem(i)->DataSet(), false);
    for (int i = 0; i < DesignDataSets()->Count(); ++i)
        form->AddDataSet(DesignDataSets()->GetItem(i)->DataSet(), flagReadOnly);
}

// The data sets must be offered before BindDataSources, which ties the controls to them. Each dock
// panel has its own try, so one module that fails does not keep the following ones from being
// embedded.
void TfwMFData::PrepareShow()
{
    TfwModuleDBForm::PrepareShow();
    offerDataSets(m_design, true);
    m_design->BindDataSources();
    m_docked.clear();
    for (layout::TfwDockPanel *panel : m_design->DockPanels()) {
        if (panel->Module.isEmpty() || !DockMaster())
            continue;
        try {
            // The opener checks the user's right to the module like any other opening.
            TfwModuleForm *module = CreateModule(panel->Module, DockMaster(), true, TfwOpenOrigin::Program, panel);
            module->HostData = reinterpret_cast<quintptr>(this);
            module->ShowEmbedded(panel);
            m_docked << module;
        } catch (const std::exception &) {
            // A module that cannot be embedded is left out without a message.
        }
    }
}

void TfwMFData::HandleAction(QAction *action)
{
    TfwModuleDBForm::HandleAction(action);
    if (action == actDesign)
        Redesign();
    else if (action == actImportDesign)
        ImportDesign(kCardLayoutName, kCardLayoutKind);
    else if (action == actExportDesign)
        ExportDesign(kCardLayoutName, kCardLayoutKind);
}

// Example: a 600x400 design with 30 above, 20 below and 700x100 of extra room gives a client of
// 700x550. A frame of 8x30 makes that 708x580 outside; a main area of 700x500 cuts it to 700x500,
// and the card itself gets 692x470.
void TfwMFData::SetDefaultBounds()
{
    // The design area gets its own size; what the window puts around it (the
    // bars, a sub-window's frame) comes on top, within the main window's area.
    if (QLayout *l = layout())
        l->activate();
    const int above = m_designPanel->mapTo(this, QPoint(0, 0)).y();
    const int below = std::max(0, height() - above - m_designPanel->height());
    const QSize client(
        std::max(m_designWidth, m_roomBelow.width()), above + m_designHeight + below + m_roomBelow.height());
    QWidget *placed = PlacedWidget();
    const QSize frame = placed && placed != this ? placed->size() - size() : QSize(0, 0);
    QSize outer = client + frame;
    // The limit applies to the outer size, frame included. A card that is itself the placed window
    // is not limited.
    if (QMdiArea *area = MainMdiArea(); area && placed != this)
        outer = outer.boundedTo(area->viewport()->size());
    resize(outer - frame);
    if (placed && placed != this)
        placed->resize(outer);
}

// The card's own data comes first, then the hook for derived cards, then the embedded windows.
void TfwMFData::ReloadData()
{
    TfwModuleDBForm::ReloadData();
    ReloadCardData();
    RefreshLinkedModules();
}

void TfwMFData::RefreshLinkedModules()
{
    for (TfwModuleForm *m : DockModules())
        if (auto *db = qobject_cast<TfwModuleDBForm *>(m))
            db->RefreshData();
}

void TfwMFData::PostPendingEdits()
{
    TfwModuleDBForm::PostPendingEdits();
    SaveEmbeddedChanges();
}

void TfwMFData::SaveEmbeddedChanges()
{
    for (TfwModuleForm *m : DockModules())
        if (auto *db = qobject_cast<TfwModuleDBForm *>(m))
            db->SaveChanges();
}

// The embedded windows are asked first, and the first refusal ends the matter without asking the
// card. An error while asking them is shown and counts as a refusal; one raised by the card's own
// check goes to the caller.
bool TfwMFData::CanClose()
{
    try {
        for (TfwModuleForm *m : DockModules())
            if (!m->CanClose())
                return false;
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()), ModuleCaption());
        return false;
    }
    return TfwModuleDBForm::CanClose();
}

void TfwMFData::SaveGridLayout()
{
    if (auto *panel = m_design ? m_design->GetGridPanel() : nullptr)
        WriteObjectText(QStringLiteral("Grid"), panel->LayoutText());
}

void TfwMFData::RestoreGridLayout()
{
    auto *panel = m_design ? m_design->GetGridPanel() : nullptr;
    if (!panel)
        return;
    // An unreadable stored layout is passed over: the grid keeps its columns.
    panel->ApplyStoredLayout(ReadObjectText(QStringLiteral("Grid"), QString()));
}

void TfwMFData::SelectGridModel()
{
    auto *panel = m_design ? m_design->GetGridPanel() : nullptr;
    if (!panel)
        return;
    TfrmSelectGridModel dialog(this);
    if (dialog.Execute(StoreConnection(), m_cardClass, panel))
        SaveGridLayout();
}

// Climbs from the first control to the nearest page control around it; if there is none, it takes
// the first one found in the panel. With three pages the order is 2, 1, 0. Without pages the loop
// starts at -1 and does nothing.
void TfwMFData::ActivateAllPages()
{
    if (!m_designPanel)
        return;
    layout::TfwPageControl *pages = nullptr;
    for (QWidget *w = layout::FirstControlInTabOrder(m_designPanel); w && w != m_designPanel; w = w->parentWidget()) {
        if ((pages = qobject_cast<layout::TfwPageControl *>(w)))
            break;
    }
    if (!pages)
        pages = m_designPanel->findChild<layout::TfwPageControl *>();
    if (!pages)
        return;
    const auto list = pages->Pages();
    for (auto i = list.size() - 1; i >= 0; --i)
        pages->SetActivePage(list.at(i));
}

void TfwMFData::ModuleShown()
{
    TfwModuleDBForm::ModuleShown();
    // The first control in tab order may lie on a later page. Once the first page is active, the
    // search is repeated within it; a page without controls keeps the earlier result.
    QWidget *first = layout::FirstControlInTabOrder(m_designPanel);
    for (QWidget *w = first; w && w != m_designPanel; w = w->parentWidget()) {
        if (auto *pages = qobject_cast<layout::TfwPageControl *>(w)) {
            if (!pages->Pages().isEmpty()) {
                pages->SetActivePage(pages->Pages().first());
                if (QWidget *onPage = layout::FirstControlInTabOrder(pages->Pages().first()))
                    first = onPage;
            }
            break;
        }
    }
    // Kept for StateChanged, which returns to this control on insert. Being a QPointer, it turns
    // null if the control is deleted.
    m_firstControl = first;
    if (first)
        first->setFocus();
}

void TfwMFData::StateChanged()
{
    TfwModuleDBForm::StateChanged();
    if (!MainDataSet() || !StatusImage())
        return;
    const auto state = MainDataSet()->State();
    if (state == dataset::DataSetState::Insert) {
        // Stand-ins for the insert and edit pictures of the card's resources.
        StatusImage()->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(16, 16));
        // The page is switched before the focus is set, since a control on a hidden page cannot
        // show it. Before ModuleShown has run m_firstControl is null, and neither step happens.
        for (QWidget *w = m_firstControl; w && w != m_designPanel; w = w->parentWidget()) {
            if (auto *pages = qobject_cast<layout::TfwPageControl *>(w)) {
                if (!pages->Pages().isEmpty())
                    pages->SetActivePage(pages->Pages().first());
                break;
            }
        }
        if (m_firstControl)
            m_firstControl->setFocus();
    } else if (state == dataset::DataSetState::Edit) {
        StatusImage()->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    } else {
        StatusImage()->setPixmap(QPixmap());
    }
}

QString TfwMFData::BuildDefaultLayout() const
{
    TfwHourglass hourglass;
    dataset::DataSet *main = MainDataSet();
    if (!main)
        return EmptyCardLayout();
    // The edits are as wide as their columns: a data set not read yet learns
    // the sizes from its table first.
    if (auto *component = qobject_cast<TfwDataComponent *>(main->parent()))
        component->ReadColumnSizes();
    // The labels' font is the one the layout gives them.
    QFont labelFont = font();
    labelFont.setFamily(QStringLiteral("Verdana"));
    labelFont.setPixelSize(11);
    const QFontMetrics labels(labelFont);
    // The metrics are captured by value, so the function does not depend on the local variable.
    return BuildStandardCardLayout(*main, [labels](const QString &text) { return labels.horizontalAdvance(text); });
}

QString TfwMFData::BuildDescribedLayout(const TfwCardLayoutDescription &description) const
{
    TfwHourglass hourglass;
    // An empty name gives the main data set; another name is looked up in the card's data sets,
    // then in the design ones. A name found in neither gives null, which the layout builder
    // receives.
    const auto dataSetOf = [this](const QString &name) -> const dataset::DataSet * {
        dataset::DataSet *ds = name.isEmpty() ? MainDataSet() : DataSets()->FindDataSet(name);
        if (!ds && !name.isEmpty())
            ds = DesignDataSets()->FindDataSet(name);
        // The edits are as wide as their columns: a data set not read yet
        // learns the sizes from its table first.
        if (auto *component = ds ? qobject_cast<TfwDataComponent *>(ds->parent()) : nullptr)
            component->ReadColumnSizes();
        return ds;
    };
    // The labels' font is the one the layout gives them; the edits take the card's.
    QFont labelFont = font();
    labelFont.setFamily(QStringLiteral("Verdana"));
    labelFont.setPixelSize(11);
    QFont titleFont = labelFont;
    titleFont.setBold(true);
    const QFontMetrics labels(labelFont);
    const QFontMetrics titles(titleFont);
    const QFontMetrics texts(font());
    // Never shown: it exists to tell the height of an edit.
    const TfwDBEdit probe;
    TfwCardLayoutMeasures measures;
    measures.LabelWidth = [labels](const QString &text) { return labels.horizontalAdvance(text); };
    measures.TitleWidth = [titles](const QString &text) { return titles.horizontalAdvance(text); };
    measures.TextWidth = [texts](const QString &text) { return texts.horizontalAdvance(text); };
    measures.EditHeight = probe.height();
    measures.LabelHeight = labels.height();
    // With a text margin of 3 this is 12 + 4 = 16 pixels plus two button widths.
    measures.EditRoom = 4 * TfwDBEdit::TextMargin(font()) + 2 * EditorButtonWidth + 4;
    // The header may be as wide as the main window leaves a card.
    if (QMdiArea *area = MainMdiArea())
        measures.MaxWidth = std::max(600, area->viewport()->width() - 40);
    return BuildDescribedCardLayout(ClassName() + QStringLiteral("_Form"), description, dataSetOf, measures);
}

// The designer works on a copy without a parent, owned here, so the card's own controls are
// untouched whatever the user does. Without changes nothing is written and the card stays open.
void TfwMFData::Redesign()
{
    CheckDesignRight();
    std::unique_ptr<TfwDesignDBForm> copy;
    {
        TfwHourglass hourglass;
        const QString text = m_store->SelectByPK(layoutKey()) ? m_store->Object->AsString() : QString();
        copy = std::make_unique<TfwDesignDBForm>(m_cardClass, text);
        copy->setFont(font());
        if (text.isEmpty()) {
            if (ConfirmYes(QStringLiteral("¿Desea crear un formulario estandard?")))
                copy->SetLayoutText(BuildDefaultLayout());
            else
                copy->SetEmptyLayout();
        }
        loadInto(copy.get());
        offerDataSets(copy.get(), false);
        copy->BindDataSources();
    }
    runDesigner(copy.get());
    if (!copy->Modified())
        return;
    // Selected again after the designer, so that Edit works on this card's row. A missing row is
    // appended with its key fields; the text is set for both cases below.
    if (!m_store->SelectByPK(layoutKey())) {
        m_store->Append();
        m_store->ID->setValue(m_cardClass);
        m_store->Name->setValue(kCardLayoutName);
        m_store->Type->setValue(kCardLayoutKind);
    } else {
        m_store->Edit();
    }
    m_store->Object->setValue(copy->LayoutText());
    m_store->Post();
    CloseForDesignChange();
}

// Sets the mode after the inherited creation steps. This class also answers CanClose with true, so
// its embedded windows are not asked.
void TfwMFDataRO::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetEditMode(1);
}

} // namespace talvo
