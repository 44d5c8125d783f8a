#pragma once

#include <functional>
#include <memory>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "warehouse/dmMecalux.h"

class QTimer;

namespace talvo {
class TfwMemoryDataSet;
}

namespace talvo::warehouse {

class TmxObjetos;
class TmxRun;

inline constexpr const char *RunWindowClass = "TkvPR910L";

// "Importación/Exportación Mecalux": the run of the link, once or on a
// timer, its messages in a read-only list and in the log file.
class TkvPR910L final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR910L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR910L() override;

    // Shows the window, logs the parameters, builds the run and runs it
    // once; in scheduled mode then every Intervalo seconds. A warehouse that
    // cannot be reached raises here and no run takes place.
    void Start(const TmxParametros &params);
    // The timer's pass (skipped while a pass is in progress).
    void RunTimed();
    TmxRun *Run() const { return m_run.get(); }
    TfwMemoryDataSet *Messages() const { return m_messages; }
    QTimer *Timer() const { return m_timer; }
    bool Scheduled() const { return m_scheduled; }

    // What the run needs besides the window (the warehouse connection and
    // the steps' objects); the program's by default, tests put their own.
    using TCreateObjects = std::function<void(TkvPR910L &window, TmxRun &run)>;
    static void SetCreateObjects(TCreateObjects create);

    // Opens the log with the desktop's viewer.
    static void ShowWarehouseLog();

protected:
    void mfOnCreate() override;
    bool CanClose() override;
    void BeforeDestroy() override;

private:
    void showMessages();

    TfwMemoryDataSet *m_messages;
    std::unique_ptr<TmxRun> m_run;
    TmxObjetos *m_objects = nullptr;
    QTimer *m_timer = nullptr;
    bool m_scheduled = false;
};

} // namespace talvo::warehouse
