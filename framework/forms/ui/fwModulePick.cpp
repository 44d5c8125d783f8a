#include "framework/forms/ui/fwModulePick.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

QVariant PickModuleKey(const QString &className, const QVariant &key)
{
    TfwModuleForm *window = CreateModule(className);
    QVariant chosen;
    try {
        window->Link()->SetKeyKind(QStringLiteral("PK"));
        window->Link()->KeyValue = key;
        if (window->ShowModuleModal() == mrOk)
            chosen = window->Link()->KeyValue;
    } catch (...) {
        window->Free();
        throw;
    }
    window->Free();
    return chosen;
}

} // namespace talvo
