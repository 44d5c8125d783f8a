/*
 * Wraps ShowModuleModalOwned so that callers give only a class name and two callbacks. Either
 * callback may be empty, and both get the form as a pointer they must not keep after the call.
 */
#include "sales/ui/SalesModalWindows.h"

#include <QPointer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::sales {

int RunModalWindow(const QString &className, const std::function<void(TfwModuleForm *)> &prepare,
    const std::function<void(TfwModuleForm *, int result)> &read)
{
    TfwModuleForm *form = CreateModule(className);
    return ShowModuleModalOwned(
        form,
        [&] {
            if (prepare)
                prepare(form);
        },
        [&](int result) {
            if (read)
                read(form, result);
        });
}

} // namespace talvo::sales
