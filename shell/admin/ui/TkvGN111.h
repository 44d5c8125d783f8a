#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

class QTabBar;

// The change history of the record shown in a data window (Ctrl+F9): the
// calling window's data component is the master.
namespace talvo {

class TdcAuditoriaDataComponent;
class TfwDataComponent;

class TkvGN111 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TkvGN111(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcAuditoriaDataComponent *History() const { return m_history; }
    // Visible only when the master follows a master of its own.
    QTabBar *Tabs() const { return m_tabs; }
    // Loads the active record's history (false) or its record set's (true).
    void LoadHistory(bool recordSet);

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TfwDataComponent *masterComponent() const;

    TdcAuditoriaDataComponent *m_history = nullptr;
    QTabBar *m_tabs = nullptr;
    bool m_filling = false; // the window's own rows are being written
};

} // namespace talvo
