#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

class QTimer;

// The punches that come without the reception wizard: the automatic
// reception with its log, the import of punch files and their export.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::hr {

class TAutomaticReception;
class TReceptionLog;
class TZK;
class TkvMarcajes;
class TdcRHMarcajes;

// "Recepción marcajes": the automatic reception's options; "Seguir >"
// starts the log window. Started with "/S" and the mode "Automático" it
// starts at once and minimises itself.
class TkvPE405 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // "Ver logs recepción".
    void ShowLogFile();
    // "Carpeta importación"'s button: a folder picker from the user's home.
    void ChooseFolder();

protected:
    void mfOnCreate() override;
    void ModuleShown() override;

private:
    bool m_startChecked = false;
};

// "Recepción de marcajes": the cycles' log on screen (at most the log size
// rows), every line in the log file. In automatic mode a timer runs a cycle
// every interval.
class TkvPE405L final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE405L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPE405L() override;

    // Shows the window, logs the parameters and runs one cycle; mode 1 keeps
    // a cycle running every `interval` minutes.
    void Start(int mode, int interval, int logSize, const QString &folder);
    void RunCycle();
    void Log(const QString &message);

    bool Automatic() const { return m_automatic; }
    QTimer *Timer() const { return m_timer; }
    TfwMemoryDataSet *Rows() const { return m_rows; }
    TReceptionLog &ReceptionLog() const { return *m_log; }
    int Cycles() const { return m_cycles; }

    // In automatic mode the user is asked first.
    bool CanClose() override;

protected:
    void mfOnCreate() override;

private:
    // Marks the cycle running and shows the log's rows after it.
    void runCycle(const std::function<void()> &cycle);
    void showRows();

    TZK *m_zk = nullptr;
    TkvMarcajes *m_registrar = nullptr;
    std::unique_ptr<TReceptionLog> m_log;
    std::unique_ptr<TAutomaticReception> m_cycle;
    TfwMemoryDataSet *m_rows = nullptr;
    QTimer *m_timer = nullptr;
    bool m_automatic = false;
    bool m_running = false;
    int m_cycles = 0;
};

// "Importación de Marcajes": a punch file of the program's own format or
// the terminal vendor's attendance data, registered.
class TkvPE501 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;
    void LoadUserData() override;
    void ChooseFile();

protected:
    void mfOnCreate() override;
};

// "Exportar Marcajes": the ticked punches written as a punch file.
class TkvPE502 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPE502(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void BuildQuery() override;
    void ProcessSelected() override;
    void ChooseFile();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHMarcajes *m_punches = nullptr;
};

} // namespace talvo::hr
