#include "framework/forms/ui/fwModulePick.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

QVariant PickModuleKey(const QString &className, const QVariant &key)
{
    TfwModuleForm *window = CreateModule(className);
    QVariant chosen;
    ShowModuleModalOwned(
        window,
        [&] {
            window->Link()->SetKeyKind(QStringLiteral("PK"));
            window->Link()->KeyValue = key;
        },
        [&](int modalResult) {
            if (modalResult == mrOk)
                chosen = window->Link()->KeyValue;
        });
    return chosen;
}

} // namespace talvo
