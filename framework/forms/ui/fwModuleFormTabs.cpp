/*
 * Hosts one embedded module window at a time above a row of tabs. A change of tab, by the user or
 * through SetTabIndex, ends in tabChanged, which drops repeats and calls the virtual TabChanged;
 * an override there can call ShowPage to swap the page. The page is held in a QPointer because it
 * can be destroyed while this window still refers to it.
 */
#include "framework/forms/ui/fwModuleFormTabs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"

namespace talvo {

TfwModuleFormTabs::TfwModuleFormTabs(QWidget *owner, bool embedded, QObject *master)
    : TfwMFDataRO(owner, embedded, master)
{
    BottomBar()->hide();
    SizeMode = 1;
    for (QAction *a : {actFind, actZoom, actRefresh})
        a->setEnabled(true);
    for (QAction *a : {actFindNext, actReplace, actDesign})
        a->setEnabled(false);
    actDesign->setVisible(false);

    m_modulePanel = new QFrame(ClientArea());
    m_modulePanel->setObjectName(QStringLiteral("ModulePanel"));
    m_dockPanel = new TfwDockPanel(m_modulePanel);
    m_dockPanel->setObjectName(QStringLiteral("DockPanel"));
    m_dockPanel->setFrameShape(QFrame::NoFrame);
    auto *dockLayout = new QVBoxLayout(m_dockPanel);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    m_tabSet = new QTabBar(m_modulePanel);
    m_tabSet->setObjectName(QStringLiteral("TabSet"));
    m_tabSet->setShape(QTabBar::RoundedSouth);
    m_tabSet->setExpanding(false);
    connect(m_tabSet, &QTabBar::currentChanged, this, &TfwModuleFormTabs::tabSetChange);

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->addWidget(m_tabSet, 1);
    if (!embedded) {
        auto *grip = new TSizeGripPanel(m_modulePanel);
        grip->setObjectName(QStringLiteral("TabSizeGrip"));
        grip->setFixedWidth(15);
        grip->setAutoFillBackground(false); // the parent's colour
        tabRow->addWidget(grip);
    }
    auto *inner = new QVBoxLayout(m_modulePanel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_dockPanel, 1);
    inner->addLayout(tabRow);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_modulePanel);
}

TfwModuleFormTabs::~TfwModuleFormTabs()
{
    // A tab filled by a subclass after its page closed must not run TabChanged here.
    disconnect(m_tabSet, nullptr, this, nullptr);
}

void TfwModuleFormTabs::AfterConstruction()
{
    TfwMFDataRO::AfterConstruction();
    // Building the tool bar shows the bottom bar; this window has none.
    BottomBar()->hide();
}

QStringList TfwModuleFormTabs::GetTabs() const
{
    QStringList tabs;
    for (int i = 0; i < m_tabSet->count(); ++i)
        tabs << m_tabSet->tabText(i);
    return tabs;
}

// The signal is muted and tabChanged called directly, because Qt emits nothing when the tab is
// already current. Example: the first tab added during construction becomes current but is
// ignored, so m_tabIndex is still -1; SetTabIndex(0) then emits no signal, yet 0 differs from -1
// and TabChanged(0) runs.
void TfwModuleFormTabs::SetTabIndex(int index)
{
    m_selecting = true;
    m_tabSet->setCurrentIndex(index);
    m_selecting = false;
    // Read back, since the tab bar ignores an index out of range and keeps its tab.
    tabChanged(m_tabSet->currentIndex());
}

void TfwModuleFormTabs::tabSetChange(int index)
{
    // Filling the tabs while the window is made selects the first by
    // itself: that is no change of the user's.
    if (!m_selecting && !Constructing())
        tabChanged(index);
}

void TfwModuleFormTabs::tabChanged(int index)
{
    if (index < 0 || index == m_tabIndex)
        return;
    // Stored before the call, so a nested selection of the same tab stops at the test above.
    m_tabIndex = index;
    TabChanged(index);
}

void TfwModuleFormTabs::freePage()
{
    if (!m_page)
        return;
    // m_page is cleared before closing, so a nested call finds no page to free; the local QPointer
    // then tells whether CloseModule has already destroyed it.
    QPointer<TfwModuleForm> page = m_page;
    m_page = nullptr;
    page->CloseModule();
    if (page)
        page->Free();
}

void TfwModuleFormTabs::ShowPage(const QString &className)
{
    // One page at a time: the old one goes before the new one is made.
    freePage();
    TfwModuleForm *page = CreateModule(className, DockMaster(), true, TfwOpenOrigin::Program, this);
    m_page = page;
    page->HostData = reinterpret_cast<quintptr>(this);
    page->ShowEmbedded(m_dockPanel);
    // If the page was closed or replaced by nothing while being shown, the raw pointer may dangle
    // and must not be used below.
    if (!m_page)
        return;
    // A page with no module menu, or with only hidden actions in it, gets no bottom bar.
    bool anyVisible = false;
    if (QMenu *menu = page->ModuleMenu())
        for (QAction *a : menu->actions())
            anyVisible = anyVisible || a->isVisible();
    page->BottomBar()->setVisible(anyVisible);
    page->setVisible(true);
    page->setFocus();
}

void TfwModuleFormTabs::BeforeDestroy()
{
    // The page goes while this window is still whole, before the base begins its own teardown.
    freePage();
    TfwMFDataRO::BeforeDestroy();
}

} // namespace talvo
