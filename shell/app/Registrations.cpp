#include "shell/app/Registrations.h"

#include "shell/core/DatabaseCreation.h"
#include "shell/ui/fwCreateBD.h"

void RegisterProgramParts()
{
    talvo::SetCreateDatabaseDialog(talvo::ExecuteCreateDatabaseDialog);
}
