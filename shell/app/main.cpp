// TALVOsql: everything but the entry point lives in talvo_shell_app, where
// the tests run the same start-up in-process.
#include "shell/app/ProgramMain.h"

int main(int argc, char **argv)
{
    return RunTALVOsql(argc, argv);
}
