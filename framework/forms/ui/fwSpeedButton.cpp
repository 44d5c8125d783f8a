#include "framework/forms/ui/fwSpeedButton.h"

#include <QAction>

#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

TfwSpeedButton::TfwSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    // Queued: the button's own click handlers run first.
    connect(this, &QToolButton::clicked, this, &TfwSpeedButton::openLinkedModule, Qt::QueuedConnection);
}

void TfwSpeedButton::SetAction(QAction *action)
{
    const QString caption = text();
    setDefaultAction(action);
    setText(caption);
}

void TfwSpeedButton::openLinkedModule()
{
    if (Module.isEmpty())
        return;
    TfwModuleDBForm *form = nullptr;
    for (QWidget *w = parentWidget(); w && !form; w = w->parentWidget())
        form = qobject_cast<TfwModuleDBForm *>(w);
    if (!form || !form->DockMaster())
        return;
    try {
        CreateModule(Module, form->DockMaster(), false)->ShowModule();
    } catch (...) {
        // A linked module that cannot be opened leaves the button as it was, silently.
    }
}

} // namespace talvo
