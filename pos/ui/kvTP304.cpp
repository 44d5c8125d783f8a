/*
 * Gives the payment form its own caption and runs it modally over a payment split: the split is
 * loaded into the window before the user works on it and read back when the window closes with OK.
 */
#include "pos/ui/kvTP304.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::pos {

TkvTP304::TkvTP304(QWidget *owner, bool embedded, QObject *master)
    : TfwFormTPVCash(owner, embedded, master)
{
}

void TkvTP304::mfOnCreate()
{
    TfwFormTPVCash::mfOnCreate();
    SetModuleCaption(QStringLiteral("C A J A"));
}

bool RunPaymentWindow(const QString &caption, TPaymentSplit &split)
{
    auto *window = qobject_cast<TkvTP304 *>(CreateModule(QStringLiteral("TkvTP304")));
    if (!window)
        return false;
    window->SetModuleCaption(caption);
    bool ok = false;
    ShowModuleModalOwned(
        window, [&] { window->Prepare(split); },
        [&](int result) {
            // Any other result leaves the caller's split as it was.
            ok = result == mrOk;
            if (ok)
                split = window->Split();
        });
    return ok;
}

} // namespace talvo::pos
