#pragma once

#include <functional>

class QDialog;

// The window a customer script shows once it has run for about a second:
// "Ejecutando script..." with "Detener", which ends the run. While the run
// polls, only that window takes input; no other window's input, script
// handler or timer is dispatched from inside the poll.
namespace talvo::scriptui {

// Puts the window behind the script host's run monitor (at start-up).
void InstallScriptRunMonitor();

// Called with the window each time one is shown (tests press "Detener").
void SetScriptRunWindowShown(std::function<void(QDialog *window)> shown);

} // namespace talvo::scriptui
