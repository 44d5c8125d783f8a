#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The list of notifications the main window keeps: a read-only grid over
// the in-memory table handed over as the window's master.
namespace talvo {

class TdcNotifications;

class TfrmNotifications : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TfrmNotifications(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetNotifications(TdcNotifications *notifications);
    // "Borrar Todas": closes the list and clears the pending state.
    void ClearAll();
    void GridDblClick() override;
    void ExecuteCommand(int code) override;

signals:
    // Nothing is pending any more: the main window clears its sign.
    void pendingCleared();

protected:
    void mfOnCreate() override;

private:
    TdcNotifications *m_notifications = nullptr;
};

} // namespace talvo
