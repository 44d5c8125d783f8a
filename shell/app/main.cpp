// TALVOsql: everything but the entry point lives in talvo_shell_app, where
// the tests run the same start-up in-process.
#include "platform/core/ProcessTimeZone.h"
#include "shell/app/ProgramMain.h"

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    return RunTALVOsql(argc, argv);
}
