#pragma once

#include <QString>

#include "framework/forms/queries/fwFindForm.h"
#include "hr/ui/kvPETables.h"

// The time-clock terminals: their list with the clock commands and the
// picker of several terminals.
namespace talvo::hr {

class TZK;
class TdcRHTerminales;

// The status bar, progress window and message boxes of the program for a
// terminal session's progress and its messages that do not stop it.
void ShowTimeClockProgress(TZK &zk);

// The employee card for a terminal user no employee has, shown where the
// progress window was (AssignTerminalUser's answer).
bool AssignTerminalUserOverProgress(int employee, int user, const QString &terminal, const QString &name);

// The progress window for its lifetime, whatever way the work ends.
class TTerminalProgress final {
public:
    TTerminalProgress(const QString &phase, const QString &task, int steps);
    ~TTerminalProgress();
    TTerminalProgress(const TTerminalProgress &) = delete;
    TTerminalProgress &operator=(const TTerminalProgress &) = delete;
};

// "Terminales": every terminal of the company in an editable grid (the
// password masked), the "SDK" and "Terminal" menus.
class TkvPE401 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE401(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcRHTerminales *Terminals() const;
    TZK *TimeClock() const { return m_zk; }

    // "Versión" and "Registrar".
    void ShowSDKVersion();
    void ShowRegisterHelp();
    // "Hora en Terminal": the current terminal's clock, kept or set.
    void CheckTerminalTime();
    // "Sincronizar Hora en Todos": every active terminal with an address.
    void SyncAllTerminals();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;

private:
    void requireActiveTerminal();
    void aimAtCurrent();

    TZK *m_zk = nullptr;
};

// "Seleccionar Terminales": active terminals, several at once; "Conforme"
// gives their codes joined by "|" (1|3|7).
class TkvPE401M : public TfwModuleFind {
    Q_OBJECT
public:
    using TfwModuleFind::TfwModuleFind;

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override { Confirm(); }
    // Nothing without a selected row.
    void Confirm();
    QString SelectedCodes();

protected:
    void mfOnCreate() override;

private:
    TdcRHTerminales *m_terminals = nullptr;
};

} // namespace talvo::hr
