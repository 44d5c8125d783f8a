#pragma once

class TkvMainForm;

// Connects the framework's replaceable services (message boxes, confirmations,
// the desktop, the SQL monitor and search windows, the status bar) to the
// program's windows. Called once, after the main window exists.
void InstallFrameworkServices(TkvMainForm &mainForm);
