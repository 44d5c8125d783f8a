#pragma once

#include <QPointer>
#include <QStringList>

#include "framework/forms/ui/fwMFData.h"

class QFrame;
class QTabBar;

namespace talvo {

class TfwDockPanel;

// A read-only card whose tabs each show one module window embedded below
// them; subclasses fill the tabs and open a tab's page in TabChanged.
class TfwModuleFormTabs : public TfwMFDataRO {
    Q_OBJECT
public:
    explicit TfwModuleFormTabs(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleFormTabs() override;

    void AfterConstruction() override;

    QTabBar *TabSet() const { return m_tabSet; }
    TfwDockPanel *DockPanel() const { return m_dockPanel; }
    // The window of the tab shown; none before the first page.
    TfwModuleForm *Page() const { return m_page; }
    QStringList GetTabs() const;
    // Selects a tab; its page opens through TabChanged.
    void SetTabIndex(int index);
    // Frees the page shown, then creates the registered window `className`
    // embedded in the dock panel, with the card's dock master as its master.
    void ShowPage(const QString &className);

protected:
    // Run when another tab is selected (always allowed).
    virtual void TabChanged(int index) { Q_UNUSED(index); }
    void BeforeDestroy() override;

private:
    void tabSetChange(int index);
    void tabChanged(int index);
    void freePage();

    QFrame *m_modulePanel;
    QTabBar *m_tabSet;
    TfwDockPanel *m_dockPanel;
    QPointer<TfwModuleForm> m_page;
    // The tab last handed to TabChanged; -1 before the first.
    int m_tabIndex = -1;
    bool m_selecting = false;
};

} // namespace talvo
