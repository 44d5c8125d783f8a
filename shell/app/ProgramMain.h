#pragma once

// The program from launch to exit: the application object, the splash
// window, the main window and its start-up, the message loop, and the end
// of a start in progress on SIGTERM or SIGINT.
int RunTALVOsql(int argc, char **argv);

// Makes the process non-dumpable: no core file, and no other process of the
// same user may attach to it, while the database password is in memory.
// Returns whether the kernel took it.
bool DisableCoreDumps();
