#pragma once

// The program from launch to exit: the application object, the splash
// window, the main window and its start-up, the message loop. SIGTERM,
// SIGINT and SIGHUP end it cleanly at any point, in a dialog or a start in
// progress too: the session closed, this instance's use of the embedded
// server given up (the last one stops it), exit status 0.
int RunTALVOsql(int argc, char **argv);

class QCoreApplication;
class QString;
class QTranslator;

// Qt's own texts (file, colour and print dialogs, standard buttons) in
// Spanish: loads qtbase_es from `folder` (Qt's translations folder when
// empty; Debian's qt6-translations-l10n puts it there) and installs it on
// `app`, which owns it. Nothing happens without the file: the dialogs stay
// in English. Returns the translator, or null.
QTranslator *InstallQtTranslations(QCoreApplication &app, const QString &folder);

// Makes the process non-dumpable: no core file, and no other process of the
// same user may attach to it, while the database password is in memory.
// Returns whether the kernel took it.
bool DisableCoreDumps();
