#include "goodsstorage/ui/GoodsStorageArea.h"

#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/spMFS.h"

namespace talvo::goodsstorage {

void RegisterArea()
{
    RegisterMFSViewRegeneration();
    RegisterLookUpListClass(QStringLiteral("TluMFSGrupos"), &TluMFSGrupos::staticMetaObject);
}

} // namespace talvo::goodsstorage
