#include "sales/ui/SalesModalWindows.h"

#include <QPointer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::sales {

int RunModalWindow(const QString &className, const std::function<void(TfwModuleForm *)> &prepare,
    const std::function<void(TfwModuleForm *, int result)> &read)
{
    QPointer<TfwModuleForm> form = CreateModule(className);
    int result = mrCancel;
    try {
        if (prepare)
            prepare(form);
        result = form->ShowModuleModal();
        if (form && read)
            read(form, result);
    } catch (...) {
        if (form)
            form->Free();
        throw;
    }
    if (form)
        form->Free();
    return result;
}

void CloseDialogWithOk(TfwModuleForm *form)
{
    form->SetModalResult(mrOk);
    if (form->ModalLoop())
        form->CloseWithResult(mrOk);
    else
        form->CloseModule();
}

} // namespace talvo::sales
