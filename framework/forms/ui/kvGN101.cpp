/*
 * Offers a menu action that asks for a module name and passes it to a reset object created with
 * the window.
 */
#include "framework/forms/ui/kvGN101.h"

#include <QAction>
#include <QMenu>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwResetModules.h"

namespace talvo {

TkvGN101::TkvGN101(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
}

void TkvGN101::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Utilidaddes"));
    m_reset = new TResetearModulos(this);
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("Acciones"));
    m_resetAction = AddAction(QStringLiteral("Resetear Modulo"), actions, 0, -1, QStringLiteral("actResetearModulo"),
        QString(), [this](QAction *) { ResetModuleAsked(); });
}

void TkvGN101::ResetModuleAsked()
{
    QString name = QStringLiteral("TkvLDG568L");
    // The name holds the preset going in and the user's entry coming out; a refused prompt resets
    // nothing.
    if (!InputText(QStringLiteral("Formulario"), QStringLiteral("Formulario"), name))
        return;
    // Set before each reset, so the work runs on the connection the store uses at that moment.
    m_reset->SetDBConnection(StoreConnection());
    m_reset->ResetModule(name);
}

} // namespace talvo
