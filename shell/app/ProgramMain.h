#pragma once

// The program from launch to exit: the application object, the splash
// window, the main window and its start-up, the message loop, and the end
// of a start in progress on SIGTERM or SIGINT.
int RunTALVOsql(int argc, char **argv);
