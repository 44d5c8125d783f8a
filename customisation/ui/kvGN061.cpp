/*
 * Lists the customer modules of the process kind and opens the current one. Design shows the
 * script editor for it, while running loads and executes the process in a run window that is freed
 * as soon as Execute returns or raises.
 */
#include "customisation/ui/kvGN061.h"

#include <QPointer>

#include "customisation/modules/kvCustomerModules.h"
#include "customisation/ui/kvModCustomerProcessRun.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

TkvGN061::TkvGN061(QWidget *owner, bool embedded, QObject *master)
    : TkvGN060Base(owner, embedded, master)
{
}

void TkvGN061::mfOnCreate()
{
    TkvGN060Base::mfOnCreate();
    SetKind(cmtProcess);
}

void TkvGN061::OpenModule(bool design)
{
    TkvGN060Base::OpenModule(design);
    if (!Modules()->Active() || Modules()->IsEmpty())
        return;
    const QString name = Modules()->Name->AsString();
    if (design) {
        QPointer<TkvMCProcessEditScriptText> editor;
        CreateModuleOfClass<TkvMCProcessEditScriptText>(QStringLiteral("TkvMCProcessEditScriptText"), editor);
        editor->SetModuleName(name);
        editor->ShowModule();
        return;
    }
    QPointer<TkvModCustomerProcessRun> run;
    CreateModuleOfClass<TkvModCustomerProcessRun>(QStringLiteral("TkvModCustomerProcessRun"), run);
    try {
        run->LoadProcess(name);
        run->Execute();
    } catch (...) {
        // The QPointer turns null if the window was destroyed while the process ran, which
        // prevents a second Free. The same test guards the normal way out.
        if (run)
            run->Free();
        throw;
    }
    if (run)
        run->Free();
}

} // namespace talvo
