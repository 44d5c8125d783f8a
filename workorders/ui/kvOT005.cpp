/*
 * Sets up two document cards on a common base, which differ in class, caption and menu. Each
 * mfOnCreate lets the base build itself first, then fixes the document class and adds a menu whose
 * commands call methods of the card. Each DataChanged lets the base react and then brings the
 * state of the creation command into line with the header now on show.
 */
#include "workorders/ui/kvOT005.h"

#include <QAction>
#include <QMenu>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

namespace {

// "Crear OT..." only while the document is pending; run by its shortcut on
// any other it does nothing (the action checks again).
void enableCreation(TkvOT002Base &card, const QString &path)
{
    const TdcOTOrdenCab *h = card.Controller()->Header();
    // The order of the tests matters: the state is read only from an open header that has a
    // record. Estado 0 gives true; a closed or empty header, or a state such as 1, gives false.
    const bool pending = h->Active() && !h->IsEmpty() && h->Estado->AsInteger() == 0;
    if (QAction *a = card.Command(path))
        a->setEnabled(pending);
}

// Clearing the module name in the annex leaves the number field with no window to open; without an
// annex there is nothing to clear.
void noNumberWindow(TkvOT002Base &card)
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(card.Controller()->Header()->Numero))
        annex->EditModule.clear();
}

} // namespace

TkvOT005::TkvOT005(QWidget *owner, bool embedded, QObject *master)
    : TkvOT002Base(owner, embedded, master)
{
}

void TkvOT005::mfOnCreate()
{
    TkvOT002Base::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cita (OT)"));
    SetDocumentClass(otcCita);
    noNumberWindow(*this);
    QMenu *menu = AddMenu(QStringLiteral("Cita"), QStringLiteral("MenuCita"));
    command(menu, QStringLiteral("Nueva"), QStringLiteral("F6"), [this] { NewDocument(); });
    AddMenuSeparator(menu);
    command(
        menu, QStringLiteral("Imprimir..."), QStringLiteral("Ctrl+I"), [this] { PrintDocument(); },
        QStringLiteral("TkvOT005I"));
    AddMenuSeparator(menu);
    command(menu, QStringLiteral("Crear OT..."), QStringLiteral("Ctrl+F"), [this] { CreateWorkOrder(); });
}

void TkvOT005::DataChanged()
{
    TkvOT002Base::DataChanged();
    // The path is made of the menu's caption and the item's caption as given in mfOnCreate. A
    // change to either there must be repeated here, or the command is no longer found and keeps
    // its last state.
    enableCreation(*this, QStringLiteral("Cita/Crear OT..."));
}

TkvOT015::TkvOT015(QWidget *owner, bool embedded, QObject *master)
    : TkvOT002Base(owner, embedded, master)
{
}

void TkvOT015::mfOnCreate()
{
    TkvOT002Base::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presupuesto (OT)"));
    SetDocumentClass(otcPresupuesto);
    noNumberWindow(*this);
    QMenu *menu = AddMenu(QStringLiteral("Presupuesto"), QStringLiteral("MenuPresupuesto"));
    command(menu, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { NewDocument(); });
    AddMenuSeparator(menu);
    command(
        menu, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { Duplicate(); },
        QStringLiteral("TkvOT002D"));
    AddMenuSeparator(menu);
    command(
        menu, QStringLiteral("Imprimir..."), QStringLiteral("Ctrl+I"), [this] { PrintDocument(); },
        QStringLiteral("TkvOT015I"));
    AddMenuSeparator(menu);
    command(menu, QStringLiteral("Crear OT..."), QStringLiteral("Ctrl+F"), [this] { CreateWorkOrder(); });
}

void TkvOT015::DataChanged()
{
    TkvOT002Base::DataChanged();
    // Follows the captions of this card's own menu, which differs from the appointment's.
    enableCreation(*this, QStringLiteral("Presupuesto/Crear OT..."));
}

} // namespace talvo::workorders
