#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDialog;

// The window of a run that goes on: a text with "Detener", which ends the
// run. While the run polls, only that window takes input; no other window's
// input, script handler or timer is dispatched from inside the poll. A
// customer script shows it as "Ejecutando script..." once it has run for
// about a second; a customer report shows it while its statement runs.
namespace talvo::scriptui {

// One such window, made on the first poll that comes `showAfterMs` after
// the first and freed with the object.
class TRunStopWindow final {
public:
    explicit TRunStopWindow(QString text, int showAfterMs = 0);
    ~TRunStopWindow();
    TRunStopWindow(const TRunStopWindow &) = delete;
    TRunStopWindow &operator=(const TRunStopWindow &) = delete;

    // Keeps the window alive (its events a few times a second); true once
    // "Detener" was pressed.
    bool Poll();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Puts the window behind the script host's run monitor (at start-up).
void InstallScriptRunMonitor();

} // namespace talvo::scriptui
