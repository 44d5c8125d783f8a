/*
 * Runs the card of a purchase delivery note: the window supplies menus, questions and dialogs,
 * while m_controller holds the data components and carries out the document commands. mfOnCreate
 * creates the controller, connects it to the window, describes the card to SetUpCard and then
 * builds the menus. Commands that open another window for the note save the card first and reload
 * it afterwards. UpdateCommands enables the commands that depend on the note's Estado, on its
 * editing state or on the user's rights.
 */
#include "purchases/ui/kvPV302.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"
#include "purchases/ui/PurchaseNoteConversionWindows.h"
#include "purchases/ui/kvPV302C.h"
#include "purchases/ui/kvPV302P.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/StockDocumentRules.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

namespace {

// These captions are also the keys by which UpdateCommands finds the commands, so adding a command
// and enabling it must use the same constant. Commands added with a literal caption are not
// switched there.
const QString kInsertar = QStringLiteral("Insertar");
const QString kDesdePedidos = QStringLiteral("Crear desde Pedidos Pendientes...");
const QString kFacturar = QStringLiteral("Facturar...");
const QString kModificarFacturado = QStringLiteral("Modificar Albarán Facturado");
const QString kCambiarSerie = QStringLiteral("Cambiar la Serie...");

} // namespace

TkvPV302::TkvPV302(QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(0, owner, embedded, master)
{
}

TkvPV302::~TkvPV302() = default;

void TkvPV302::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // Created before the rest because SetUpCard takes its data sets and the menu commands keep its
    // pointer.
    m_controller = new TpcEdicionAlbaranesCompras(this, SessionConnection,
        TPurchaseNoteEnvironment::OfSession(SessionConnection, CurrentCompany, kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    // What the note's rules put to the user: the stock entry's questions.
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskStockNotes(notes, WindowAsk()); };
    // The calls keep a copy of the controller pointer, not a reference to a local, so they can run
    // long after this method has ended. The controller has to exist for as long as the card may
    // use them.
    SetUpCard({.Document = m_controller->Document(),
        .DesignDataSets = {m_controller->Variables, m_controller->Productos()->DataSet(),
            m_controller->ProductosStocks->DataSet(), m_controller->FacturasCompras->DataSet()},
        .Caption = QStringLiteral("Albarán Compra"),
        .CaptionFields = QStringLiteral("Numero;ComNombre"),
        .KeyFields = QStringLiteral("Numero"),
        .Layout = PurchaseNoteCardLayout(),
        .Finder = QStringLiteral("TkvPV301"),
        // The lines follow the header.
        .Calls = {.Open = [c = m_controller](const QVariant &key) { c->OpenDocument(key); },
            .Refresh = [c = m_controller] { c->Refresh(); },
            .ReopenLines = {},
            .DeleteConfirmation
            = [c = m_controller](dataset::DataSet *ds, QString &text) { c->DeleteConfirmText(ds, text); }}});
    buildMenus();
}

// ---- menus

void TkvPV302::buildMenus()
{
    // The commands below copy this pointer and read the fields when they are chosen. The product
    // and warehouse passed to the pending lists are therefore those of the line current at that
    // moment, not at menu creation.
    TpcEdicionAlbaranesCompras *c = m_controller;
    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Proveedor"), QStringLiteral("MenuProveedor")), c->ProveedorMenu());
    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto")), c->ProductoMenu());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    AddCommand(lines, kInsertar, QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    AddMenuSeparator(lines);
    AddCommand(lines, kDesdePedidos, QString(), [this] { fromPendingOrders(); });
    AddMenuSeparator(lines);
    AddMenuSeparator(lines);
    AddCommand(lines, QStringLiteral("Pedidos Ventas  Pendientes"), QString(),
        [c] { OpenPendingSalesOrders(c->Lin->Producto->AsString(), c->Lin->Almacen->AsString()); });
    AddCommand(lines, QStringLiteral("Ordenes Trabajo Pendientes"), QString(),
        [this, c] { OpenPendingWorkOrders(*this, c->Lin->Producto->AsString(), c->Lin->Almacen->AsString()); });

    QMenu *note = AddMenu(QStringLiteral("Albarán"), QStringLiteral("MenuAlbaran"));
    AddCommand(note, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(note);
    AddCommand(note, kFacturar, QStringLiteral("Ctrl+F"), [this] { InvoiceNote(); });
    AddCommand(note, kModificarFacturado, QString(), [this] { EditInvoicedNote(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Impimir Albarán..."), QStringLiteral("Ctrl+I"), [this] { printNote(); });
    AddCommand(note, QStringLiteral("Impimir Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { printLabels(); });
    AddMenuSeparator(note);
    AddCommand(note, kCambiarSerie, QString(), [c] { c->ChangeSeries(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Crear Albarán de Venta..."), QString(),
        [this] { openConversion(QStringLiteral("TkvPV302AV")); });
    AddCommand(
        note, QStringLiteral("Crear Traspaso..."), QString(), [this] { openConversion(QStringLiteral("TkvPV302T")); });
    AddCommand(note, QStringLiteral("Crear Entrada en Empresa..."), QString(), [this] { CreateEntryInCompany(); });
}

void TkvPV302::UpdateCommands()
{
    TdcAlbaranesComprasCab *cab = m_controller->Cab;
    const bool onNote = cab->Active() && !cab->IsEmpty();
    // Without a note Estado counts as 0 and inserting as true, so inserting lines and invoicing
    // are enabled and changing the series is not. With Estado 1 the two line commands go off,
    // while invoicing and, on a note not being inserted, the series change stay on. With 2 only
    // kModificarFacturado can be on.
    const int estado = onNote ? cab->Estado->AsInteger() : 0;
    const bool inserting = !onNote || cab->State() == dataset::DataSetState::Insert;
    const UserSessionRights &rights = State().UserRights();
    EnableCommand(kInsertar, estado == 0);
    EnableCommand(kDesdePedidos, estado == 0);
    EnableCommand(kFacturar, estado != 2);
    // Both rights are needed as well as Estado 2; either one alone leaves the command disabled.
    EnableCommand(kModificarFacturado, estado == 2 && rights.isAdmin && rights.restrictedAreaAccess);
    EnableCommand(kCambiarSerie, estado <= 1 && !inserting);
}

// ---- commands

void TkvPV302::runWindow(const std::function<TfwModuleForm *()> &make)
{
    // Common path of the commands that show a prepared window: save, create, show, reload. The
    // window is created inside make, after the save, so the number it is given is that of the
    // saved note. If saving raises, no window is made and the hourglass still ends with its block.
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = make();
    }
    ShowModuleModalOwned(w);
    // Naming the class calls its own version of the reload and bypasses any override further down.
    TfwModuleDBForm::RefreshData();
}

void TkvPV302::printNote()
{
    runWindow([this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302I"), nullptr, false, TfwOpenOrigin::Program, this);
        // The result may be null for a window without preset filters; it is then shown without a
        // preset note number.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("AlbaranesComprasCab"), QStringLiteral("Numero"), Numero());
        return w;
    });
}

void TkvPV302::printLabels()
{
    runWindow([this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302E"), nullptr, false, TfwOpenOrigin::Program, this);
        // The filter is on the lines' alias here, so the number is read from the lines component
        // and not from the header as in printNote.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(
                QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Numero"), m_controller->Lin->Numero->AsString());
        return w;
    });
}

// Takes the place of runWindow for windows that may show themselves. This method frees the window
// in both outcomes: after a normal end the card is reloaded, while an exception frees it, skips
// the reload and goes on to the caller.
void TkvPV302::openConversion(const QString &className)
{
    // The sales and transfer windows ask about an existing link and show
    // themselves; the entry window is shown here, the card asked already.
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = CreateModule(className, nullptr, false, TfwOpenOrigin::Program, this);
    }
    try {
        // The branch follows the type of the window that was created, since qobject_cast gives
        // null for any other. A window matching none of the three types is still shown, only
        // without a note number.
        if (auto *sales = qobject_cast<TkvPV302AV *>(w)) {
            sales->OpenFor(Numero());
        } else if (auto *transfer = qobject_cast<TkvPV302T *>(w)) {
            transfer->OpenFor(Numero());
        } else {
            if (auto *entry = qobject_cast<TkvPV302ED *>(w))
                entry->SetDeliveryNote(Numero());
            w->ShowModuleModal();
        }
    } catch (...) {
        w->Free();
        throw;
    }
    w->Free();
    TfwModuleDBForm::RefreshData();
}

void TkvPV302::CreateEntryInCompany()
{
    const QString destino = m_controller->Cab->DestinoNumDoc->AsString();
    // A note with a destination document is already linked. The question comes before
    // openConversion, so a refusal saves nothing and creates no window.
    if (!destino.trimmed().isEmpty()
        && !ConfirmYes(QStringLiteral("Este albarán ya se vinculado con el documento: ") + destino
            + QStringLiteral(". ¿Desea continuar?")))
        return;
    openConversion(QStringLiteral("TkvPV302ED"));
}

void TkvPV302::fromPendingOrders()
{
    runWindow([this] {
        TdcAlbaranesComprasCab *cab = m_controller->Cab;
        // static_cast does not check the type, so this class name must keep creating a TkvPV302P.
        auto *w = static_cast<TkvPV302P *>(
            CreateModule(QStringLiteral("TkvPV302P"), nullptr, false, TfwOpenOrigin::Program, this));
        // runWindow has saved the card by now, so these values are read from the note after the
        // save. They go through setters here, whereas TkvPV291 passes its input to the same window
        // in the link key.
        w->SetNumero(Numero());
        w->SetProveedor(cab->ComProveedor->AsInteger());
        w->SetAlmacen(cab->Almacen->AsString());
        return w;
    });
}

void TkvPV302::InvoiceNote()
{
    // Saving first makes the controller work on what the card shows. The commands are refreshed
    // afterwards because invoicing can change Estado: once it is 2, kFacturar goes off.
    SaveChanges();
    m_controller->InvoiceDeliveryNote();
    UpdateCommands();
}

void TkvPV302::EditInvoicedNote()
{
    // Asked before the controller is called, so a refusal changes nothing on the card.
    if (!ConfirmYesWarning(QStringLiteral("Para modificar un albarán facturado se recomienda retroceder primero la "
                                          "factura. ¿Confirma que de todas formas desea modificar este albarán sin "
                                          "retroceder la factura?"),
            QString(), 2))
        return;
    m_controller->AllowEditInvoiced();
}

void TkvPV302::NewForSupplier(int supplierCode)
{
    // The order matters: set before the append, the supplier would go into the note shown until
    // then. The new record is left unsaved for the user to complete.
    AppendMainRecord();
    m_controller->Cab->ComProveedor->setAsInteger(supplierCode);
}

// ---- what only this card offers

bool TkvPV302::AskInvoiceData(QString &numeroFactura, QDate &fecha)
{
    // The arguments are both defaults and results. They fill the window first and are overwritten
    // only after mrOk, so on any other ending the caller keeps its number and date and gets false.
    auto *w = static_cast<TkvPV302C *>(
        CreateModule(QStringLiteral("TkvPV302C"), nullptr, false, TfwOpenOrigin::Program, this));
    w->SetNumeroFactura(numeroFactura);
    w->SetFechaFactura(fecha);
    bool ok = false;
    // The empty braces leave out the step before showing, because the window has been filled
    // above. Its values are copied while it closes, not after this call.
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        ok = modalResult == mrOk;
        if (ok) {
            numeroFactura = w->NumeroFactura();
            fecha = w->FechaFactura();
        }
    });
    return ok;
}

void TkvPV302::ShowNewInvoice(const QString &numFactura)
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV402"), nullptr, false, TfwOpenOrigin::Program, this);
    // Both link values are set before the window is shown, so it finds them when it loads.
    w->Link()->KeyValue = numFactura;
    w->Link()->CallerValue = QStringLiteral("Facturando");
    ShowModuleModalOwned(w);
}

} // namespace talvo::purchases
