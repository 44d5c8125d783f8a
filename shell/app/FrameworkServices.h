#pragma once

class QMdiArea;
class QStatusBar;

// Connects the framework's replaceable services (message boxes, confirmations,
// the desktop, the SQL monitor and search windows, the status bar) to the
// program's windows: fills the one TfwServices object (fwServices.h) and
// installs it. Called once, on the user-interface thread, after the main
// window exists, with its status bar and the area module windows open in.
// The session values (fwSession.h) are the shell's to write as the user
// connects, logs in and opens a company.
void InstallFrameworkServices(QStatusBar *statusBar, QMdiArea *mdiArea);
