/*
 * Turns the shared document card into the work-order card and adds its CRM, punch and order menus.
 * The base call in mfOnCreate has to come first, because the controller, the customer menu and the
 * command table are made there. DataChanged later finds some of these commands by menu title and
 * caption, and switches them by the order's state.
 */
#include "workorders/ui/kvOT002.h"

#include <QMenu>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

TkvOT002::TkvOT002(QWidget *owner, bool embedded, QObject *master)
    : TkvOT002Base(owner, embedded, master)
{
}

void TkvOT002::mfOnCreate()
{
    TkvOT002Base::mfOnCreate();
    SetModuleCaption(QStringLiteral("Orden de Trabajo"));
    SetDocumentClass(otcOrden);
    TdcOTOrdenCab *h = m_controller->Header();
    if (TfwFieldAnnex *annex = FieldAnnexOf(h->Numero))
        annex->EditModule.clear();
    // The key pairs the quote class with the number, as documents are keyed by both. An empty
    // number or an unregistered window makes the button do nothing.
    if (TfwFieldAnnex *annex = FieldAnnexOf(h->OTPresupuesto))
        annex->OnButtonClick = [this, h](TfwFieldAnnex &) {
            const QString quote = h->OTPresupuesto->AsString().trimmed();
            if (!quote.isEmpty() && IsModuleClassRegistered(QStringLiteral("TkvOT015")))
                openWindow({.ClassName = QStringLiteral("TkvOT015"), .Key = QVariantList {otcPresupuesto, quote}});
        };

    QMenu *customer = m_customerMenu;
    AddMenuSeparator(customer);
    QMenu *crm = customer->addMenu(QStringLiteral("CRM"));
    command(
        crm, QStringLiteral("Actividades Cliente..."), QString(),
        [this, h] {
            // Customer 0 counts as no customer, so nothing opens.
            if (h->VenCliente->AsInteger() != 0)
                openWindow({.ClassName = QStringLiteral("TkvCRM002"), .Key = h->VenCliente->AsInteger()});
        },
        QStringLiteral("TkvCRM002"));
    AddMenuSeparator(crm);
    command(
        crm, QStringLiteral("Actividades ") + fileWord() + QStringLiteral("..."), QString(),
        [this, h] {
            if (!h->Expediente->AsString().trimmed().isEmpty())
                openWindow({.ClassName = QStringLiteral("TkvCRM011"), .Key = h->Expediente->AsString()});
        },
        QStringLiteral("TkvCRM011"));
    // The window gets the card's own header as master instead of a key, so it follows the record
    // the card stands on.
    command(
        crm, QStringLiteral("Actividades OT..."), QString(),
        [this] { openWindow({.ClassName = QStringLiteral("TkvCRM014"), .HeaderAsMaster = true}); },
        QStringLiteral("TkvCRM014"));

    QMenu *punches = AddMenu(QStringLiteral("&Marcajes"), QStringLiteral("MenuMarcajes"));
    command(
        punches, QStringLiteral("Todos"), QString(),
        [this] { openWindow({.ClassName = QStringLiteral("TkvOT002M"), .HeaderAsMaster = true, .Modal = true}); },
        QStringLiteral("TkvOT002M"));
    command(
        punches, QStringLiteral("Resumen"), QString(),
        [this] { openWindow({.ClassName = QStringLiteral("TkvOT002MR"), .HeaderAsMaster = true, .Modal = true}); },
        QStringLiteral("TkvOT002MR"));

    // command() drops the ampersand and the outer spaces of this title, so the entries are stored
    // under "OT/", for example "OT/Cerrar". DataChanged depends on those exact paths, so a changed
    // caption must be changed there too.
    QMenu *order = AddMenu(QStringLiteral("  &OT  "), QStringLiteral("MenuOT"));
    command(order, QStringLiteral("Nueva"), QStringLiteral("F6"), [this] { NewDocument(); });
    AddMenuSeparator(order);
    command(
        order, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { Duplicate(); },
        QStringLiteral("TkvOT002D"));
    AddMenuSeparator(order);
    command(
        order, QStringLiteral("Totales..."), QStringLiteral("Ctrl+T"), [this] { OpenTotals(); },
        QStringLiteral("TkvOT010Totales"));
    AddMenuSeparator(order);
    command(
        order, QStringLiteral("Imprimir OT..."), QStringLiteral("Ctrl+I"), [this] { PrintDocument(); },
        QStringLiteral("TkvOT002I"));
    command(
        order, QStringLiteral("Imprimir Hoja Entrega..."), QString(), [this] { PrintDeliverySheet(); },
        QStringLiteral("TkvOT002IE"));
    AddMenuSeparator(order);
    command(order, QStringLiteral("Cerrar"), QStringLiteral("Ctrl+F"), [this] { CloseOrder(); });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Archivos Vinculados "), QStringLiteral("Alt+F6"), [this] { OpenLinkedFiles(); });
    command(
        order, QStringLiteral("Albaranes"), QString(), [this] { OpenDeliveryNotes(); }, QStringLiteral("TkvOT002A"));
    AddMenuSeparator(order);
    command(order, QStringLiteral("Retroceder"), QString(), [this] { ReverseOrder(); });
}

void TkvOT002::DataChanged()
{
    TkvOT002Base::DataChanged();
    const TdcOTOrdenCab *h = m_controller->Header();
    // Without a document the state counts as 0: "Cerrar" stays enabled, and CloseOrder itself
    // returns when there is nothing to close.
    const int estado = h->Active() && !h->IsEmpty() ? h->Estado->AsInteger() : 0;
    const auto enable = [this](const char *path, bool on) {
        // command() sets this mark when the window's class is not registered. Without the test, an
        // order reaching state 1 would switch "Albaranes" back on with no window behind it.
        if (QAction *a = Command(QString::fromUtf8(path)))
            a->setEnabled(on && !a->property("talvoMissingWindow").toBool());
    };
    // State 0 leaves only "Cerrar" of these three, state 1 leaves the other two, and state 2 would
    // leave none.
    enable("OT/Cerrar", estado <= 0);
    enable("OT/Albaranes", estado == 1);
    enable("OT/Retroceder", estado == 1);
}

} // namespace talvo::workorders
