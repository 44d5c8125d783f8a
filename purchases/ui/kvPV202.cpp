/*
 * Runs the purchase quote and order cards through one class, whose kind decides captions, finder,
 * layout and menu commands. Creation builds the controller, gives its header the document type,
 * describes the card to the base window and adds the menus last, since their commands call the
 * controller. Commands that print, create a follow-up document or copy to another company save the
 * card first. UpdateCommands then enables commands according to the document's state.
 */
#include "purchases/ui/kvPV202.h"

#include <QMenu>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"
#include "purchases/ui/kvPV202L.h"
#include "purchases/ui/kvPV296.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

TkvPurchaseDocumentCard::TkvPurchaseDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(kind, owner, embedded, master)
{
}

void TkvPurchaseDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionDocumentosCompras(
        this, TPurchaseDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()), SessionConnection);
    TdcDocumentosComprasCab *cab = m_controller->Header;
    // The document type is half of the card's key (TipoDoc;Numero), so it is set before the header
    // is handed to SetUpCard.
    cab->SetTipoDoc(Kind());
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    if (!isOrder()) {
        // On a quote the received quantities are what is to be ordered.
        m_controller->Lines->CantRecibida->setDisplayLabel(QStringLiteral("Cant. a Pedir"));
        m_controller->Lines->UnidadesRecibidas->setDisplayLabel(QStringLiteral("Unid. a Pedir"));
    }

    // The card's description is passed in one go: the controller's data sets, the key and caption
    // fields, and the layout and finder that differ between order and quote.
    SetUpCard({.Document = m_controller->Document(),
        .LinesSource = m_controller->LinesSource,
        .DesignDataSets
        = {m_controller->Variables, m_controller->GetProductos()->DataSet(), m_controller->ProductStocks->DataSet()},
        .DockMaster = cab,
        .Caption = isOrder() ? QStringLiteral("Pedido Compra") : QStringLiteral("Presupuesto Compra"),
        .CaptionFields = QStringLiteral("Numero;ComNombre;Estado"),
        .KeyFields = QStringLiteral("TipoDoc;Numero"),
        .Layout = PurchaseDocumentCardLayout(Kind()),
        .Finder = isOrder() ? QStringLiteral("TkvPV201") : QStringLiteral("TkvPV101"),
        .Calls = documents::DocumentCardCallsOf(m_controller)});
    buildMenus();
}

// ---- menus

void TkvPurchaseDocumentCard::buildMenus()
{
    TpcEdicionDocumentosCompras *c = m_controller;
    const bool order = isOrder();

    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Proveedor"), QStringLiteral("MenuProveedor")), c->SupplierMenu());
    AddPurchaseMenuItems(*this, AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto")), c->ProductMenu());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    AddCommand(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    AddCommand(lines,
        order ? QStringLiteral("Copiar de otro Pedido...") : QStringLiteral("Copiar de Otro Presupuesto..."), QString(),
        [this] { copyLines(); });
    if (order) {
        AddMenuSeparator(lines);
        AddCommand(lines, QStringLiteral("Pedidos Ventas  Pendientes"), QString(), [this] { pendingSalesOrders(); });
        AddCommand(lines, QStringLiteral("Ordenes Trabajo Pendientes"), QString(), [this] { pendingWorkOrders(); });
    }

    QMenu *doc
        = AddMenu(order ? QStringLiteral("Pedido") : QStringLiteral("&Presupuesto"), QStringLiteral("MenuDocumento"));
    AddMenuSeparator(doc);
    AddCommand(doc, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(doc);
    AddCommand(doc, QStringLiteral("Imprimir..."), QStringLiteral("Ctrl+I"), [this] {
        // Pending edits are saved first, so that the printed document includes them.
        SaveChanges();
        if (isOrder())
            m_controller->PrintOrder();
        else
            m_controller->PrintQuote();
    });
    AddMenuSeparator(doc);
    AddCommand(doc, order ? QStringLiteral("Crear Albarán...") : QStringLiteral("Crear Pedido..."),
        QStringLiteral("Ctrl+F"), [this] {
            SaveChanges();
            // Each kind leads to the next document in the chain: a quote becomes an order, and an
            // order becomes a delivery note.
            if (isOrder())
                m_controller->CreateDeliveryNote();
            else
                m_controller->CreateOrderFromQuote();
        });
    AddMenuSeparator(doc);
    // Moving to history and rolling back go straight to the controller, without the SaveChanges
    // call that the commands above make.
    AddCommand(doc, QStringLiteral("Pasar a Histórico..."), QString(), [c] { c->MoveToHistory(); });
    AddCommand(doc, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });
    if (order) {
        AddMenuSeparator(doc);
        AddCommand(
            doc, QStringLiteral("Crear como Pedido de Venta en Empresa..."), QString(), [this] { copyToCompany(); });
    }
}

void TkvPurchaseDocumentCard::UpdateCommands()
{
    TdcDocumentosComprasCab *cab = m_controller->Header;
    // A closed or empty header is read as state 0.
    const int estado = cab->Active() && !cab->IsEmpty() ? cab->Estado->AsInteger() : 0;
    EnableCommand(QStringLiteral("Retroceder..."), estado > 0);
    // Commands are found by caption, so these texts must match those in buildMenus exactly, and
    // the captions of both kinds are listed. In state 0 all of these are enabled but not the
    // rollback, in state 1 both are, and from state 2 only the rollback remains.
    for (const QString &caption : {QStringLiteral("Pasar a Histórico..."),
             QStringLiteral("Crear como Pedido de Venta en Empresa..."), QStringLiteral("Insertar"),
             QStringLiteral("Copiar de otro Pedido..."), QStringLiteral("Copiar de Otro Presupuesto...")})
        EnableCommand(caption, estado < 2);
}

// ---- commands

void TkvPurchaseDocumentCard::copyLines()
{
    if (m_controller->Header->IsEditing() || m_controller->Lines->IsEditing()) {
        try {
            SaveChanges();
        } catch (const MessageError &) {
            // A save refused with a message cancels the copy and leaves the edit open for the user
            // to correct.
            return;
        }
        // A save can also return with the record still in edit, and then nothing is imported
        // either.
        if (m_controller->Header->IsEditing() || m_controller->Lines->IsEditing())
            return;
    }
    auto *w = static_cast<TkvPV202L *>(CreateModule(QStringLiteral("TkvPV202L")));
    bool added = false;
    // The first callback sets up the window with the target document and supplier. The second
    // copies its outcome into a local variable, so the window is not touched after the call.
    ShowModuleModalOwned(
        w,
        [&] {
            w->DocumentKind = Kind();
            w->TargetNumber = Numero();
            w->Supplier = m_controller->Header->ComProveedor->AsInteger();
        },
        [&](int) { added = w->Imported; });
    // The card is reloaded even when nothing was imported; the controller's rules are reapplied to
    // the lines only when some were added.
    m_controller->Refresh();
    if (added)
        m_controller->ReapplyToLines(false);
}

void TkvPurchaseDocumentCard::pendingSalesOrders()
{
    // The search is narrowed to the product and warehouse of the current line.
    OpenPendingSalesOrders(m_controller->Lines->Producto->AsString(), m_controller->Lines->Almacen->AsString());
}

void TkvPurchaseDocumentCard::pendingWorkOrders()
{
    OpenPendingWorkOrders(*this, m_controller->Lines->Producto->AsString(), m_controller->Lines->Almacen->AsString());
}

void TkvPurchaseDocumentCard::copyToCompany()
{
    // The guarded pointer becomes null if the dialog is destroyed early, for instance while
    // Prepare runs, which is why it is tested before each use.
    QPointer<TkvPV296> dialog;
    {
        TfwHourglass hourglass;
        // Saving comes before the dialog is created, so a failed save leaves no dialog to release.
        SaveChanges();
        CreateModuleOfClass<TkvPV296>(QStringLiteral("TkvPV296"), dialog, nullptr, false, this);
    }
    if (!dialog)
        return;
    try {
        dialog->Prepare(Numero());
    } catch (...) {
        // On an exception the dialog is released here and the error passed on, which also skips
        // the refresh at the end.
        if (dialog)
            dialog->Free();
        throw;
    }
    if (dialog)
        dialog->Free();
    RefreshData();
}

// ---- the two kinds

TkvPV202::TkvPV202(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchaseDocumentCard(pdkOrder, owner, embedded, master)
{
}

// The new record must exist before the supplier is written; in the opposite order the code would
// go into the document already on the card.
void TkvPV202::NewForSupplier(int supplierCode)
{
    AppendMainRecord();
    Controller()->Header->ComProveedor->setAsInteger(supplierCode);
}

TkvPV102::TkvPV102(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchaseDocumentCard(pdkQuote, owner, embedded, master)
{
}

} // namespace talvo::purchases
