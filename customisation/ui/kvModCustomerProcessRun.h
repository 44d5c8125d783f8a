#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QPushButton;

// The run window of a customer process: a sheet with one row per parameter,
// the user's last values restored, "Aceptar" runs the process as often as
// pressed. A process without parameters runs at once, never shown.
namespace talvo {

class TfwCustomDataSheet;
class TkvCustomerProcess;

class TkvModCustomerProcessRun final : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvModCustomerProcessRun(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvModCustomerProcessRun() override;

    // Reads the process's row (a missing one raises the key-not-found error),
    // its definition and the user's values, and builds the sheet.
    void LoadProcess(const QString &name);
    // Runs at once without parameters, else shows the window modally; the
    // window is closed at the end.
    void Execute();
    // "Aceptar": reads the sheet, checks the required values, saves them and runs.
    void Accept();

    // Receives "Running...", the script's WriteLn lines and "End.".
    std::function<void(const QString &)> OutputLines;

    TkvCustomerProcess *Process() const { return m_process; }
    TfwCustomDataSheet *Sheet() const { return m_sheet; }
    QPushButton *AcceptButton() const { return m_accept; }
    QPushButton *CancelButton() const { return m_cancel; }
    QString ProcessName() const { return m_name; }

protected:
    void ModuleShown() override;

private:
    void buildSheet();
    void readSheet();
    bool hasParams() const;

    TfwCustomDataSheet *m_sheet;
    QPushButton *m_accept;
    QPushButton *m_cancel;
    TkvCustomerProcess *m_process;
    QString m_name;
    int m_currentNode = -1;
};

} // namespace talvo
