#include "sales/ui/SalesWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/print/RawPrinter.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/ui/DeliveryNoteInvoicing.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/kvPR002P.h"
#include "sales/ui/kvVE002E.h"
#include "sales/ui/SalesDialogs.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE202D.h"
#include "sales/ui/kvVE202E.h"
#include "sales/ui/kvVE240.h"
#include "sales/ui/kvVE290.h"
#include "sales/kvServirVentas.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesServices.h"
#include "sales/ui/kvVE202K.h"
#include "sales/ui/kvVE302K.h"
#include "sales/ui/kvVE413.h"
#include "sales/ui/kvVE415O.h"
#include "sales/ui/kvVE391.h"
#include "sales/ui/kvVE392.h"
#include "sales/ui/kvVE402.h"
#include "sales/ui/kvVE403.h"
#include "sales/ui/kvVE404.h"
#include "sales/ui/kvVE405.h"
#include "sales/ui/kvVE412.h"
#include "sales/ui/kvVE102B.h"
#include "sales/ui/kvVE130.h"
#include "sales/ui/kvVE202B.h"
#include "sales/ui/kvVE230.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302B.h"
#include "sales/ui/kvVE302C.h"
#include "sales/ui/kvVE302DI.h"
#include "sales/ui/kvVE302DU.h"
#include "sales/ui/kvVE302ET.h"
#include "sales/ui/kvVE302I.h"
#include "sales/ui/kvVE302L.h"
#include "sales/ui/kvVE303.h"
#include "sales/ui/kvVE303E.h"
#include "sales/ui/kvVE303PL.h"
#include "sales/ui/kvVE330.h"
#include "sales/ui/kvVE402C.h"
#include "sales/ui/kvVE402I.h"
#include "sales/ui/kvVE410.h"

namespace talvo::sales {

void RegisterSalesWindows()
{
    // The counter sale of a delivery note opens the desk's drawer; the note
    // card invoices through its dialog.
    TDeliveryNoteServices notes = DeliveryNoteServices();
    notes.OpenDrawer = [](const QString &device) { OpenCashDrawer(device); };
    notes.Invoicing = DeliveryNoteInvoicingDialog();
    SalesServices::Replace(&TSalesServices::deliveryNotes, notes, "deliveryNotes");

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // Finders under their menu codes; the customer statistics, the price
    // history and the pending-to-serve detail, opened from other windows.
    RegisterModuleClass<TkvVE101>(QStringLiteral("TkvVE101"), menu("VE101"));
    RegisterModuleClass<TkvVE201>(QStringLiteral("TkvVE201"), menu("VE201"));
    RegisterModuleClass<TkvVE301>(QStringLiteral("TkvVE301"), menu("VE301"));
    RegisterModuleClass<TkvVE401>(QStringLiteral("TkvVE401"), menu("VE401"));
    RegisterModuleClass<TkvVE002E>(QStringLiteral("TkvVE002E"), free);
    RegisterModuleClass<TkvVE302K>(QStringLiteral("TkvVE302K"), free);
    RegisterModuleClass<TkvPR002P>(QStringLiteral("TkvPR002P"), free);

    // The quote and order cards.
    RegisterModuleClass<TkvVE102>(QStringLiteral("TkvVE102"), menu("VE102"));
    RegisterModuleClass<TkvVE202>(QStringLiteral("TkvVE202"), menu("VE202"));
    // The order card's dialogs.
    RegisterModuleClass<TkvVE202K>(QStringLiteral("TkvVE202K"), menu("VE202"));
    RegisterModuleClass<TkvVE202Y>(QStringLiteral("TkvVE202Y"), menu("VE202"));
    RegisterModuleClass<TkvVE202OPC>(QStringLiteral("TkvVE202OPC"), menu("VE202"));
    // Opened by both cards.
    RegisterModuleClass<TkvVE202DU>(QStringLiteral("TkvVE202DU"), free);
    RegisterModuleClass<TkvVE202D>(QStringLiteral("TkvVE202D"), free);
    RegisterModuleClass<TkvVE202L>(QStringLiteral("TkvVE202L"), free);
    RegisterModuleClass<TkvVE202E>(QStringLiteral("TkvVE202E"), menu("VE202"));
    // The delivery-note card and the windows it opens.
    RegisterModuleClass<TkvVE302>(QStringLiteral("TkvVE302"), menu("VE302"));
    RegisterModuleClass<TkvVE302C>(QStringLiteral("TkvVE302C"), menu("VE302"));
    RegisterModuleClass<TkvVE302DU>(QStringLiteral("TkvVE302DU"), menu("VE302"));
    RegisterModuleClass<TkvVE302L>(QStringLiteral("TkvVE302L"), menu("VE302"));
    RegisterModuleClass<TkvVE302I>(QStringLiteral("TkvVE302I"), menu("VE302"));
    RegisterModuleClass<TkvVE302M>(QStringLiteral("TkvVE302M"), menu("VE302"));
    RegisterModuleClass<TkvVE303>(QStringLiteral("TkvVE303"), menu("VE302"));
    RegisterModuleClass<TkvVE303CE>(QStringLiteral("TkvVE303CE"), menu("VE302"));
    RegisterModuleClass<TkvVE303C>(QStringLiteral("TkvVE303C"), menu("VE302"));
    RegisterModuleClass<TkvVE303L>(QStringLiteral("TkvVE303L"), menu("VE302"));
    RegisterModuleClass<TkvVE302ET>(QStringLiteral("TkvVE302ET"), menu("VE302"));
    RegisterModuleClass<TkvVE302DI>(QStringLiteral("TkvVE302DI"), menu("VE302"));
    RegisterModuleClass<TkvVE303E>(QStringLiteral("TkvVE303E"), menu("VE302"));
    RegisterModuleClass<TkvVE303PL>(QStringLiteral("TkvVE303PL"), menu("VE302"));
    // The copy of standing orders.
    RegisterModuleClass<TkvVE240>(QStringLiteral("TkvVE240"), menu("VE240"));
    RegisterModuleClass<TkvVE240A>(QStringLiteral("TkvVE240A"), menu("VE240"));
    // Serving orders: the window of the menu, its result list and the order
    // card's date dialog; the cards serve through the processes.
    RegisterModuleClass<TkvVE290>(QStringLiteral("TkvVE290"), menu("VE290"));
    RegisterModuleClass<TkvVE290A>(QStringLiteral("TkvVE290A"), free);
    RegisterModuleClass<TkvVE202c>(QStringLiteral("TkvVE202c"), free);
    RegisterModuleClass<TkvVE202M>(QStringLiteral("TkvVE202M"), free);
    if (!SalesDocumentServices().Serve) {
        TSalesDocumentServices documents = SalesDocumentServices();
        documents.Serve = std::make_shared<kvServirVentas::TSalesServeProcesses>();
        SalesServices::Replace(&TSalesServices::documents, documents, "documents");
    }

    // Posting of sales invoices and its accounts.
    RegisterModuleClass<TkvVE413>(QStringLiteral("TkvVE413"), menu("VE413"));
    RegisterModuleClass<TkvVE413B>(QStringLiteral("TkvVE413B"), free);

    // The Factura-e options, under the right of "Generar Factura-e": the
    // export of kvVE415 opens it by class name.
    RegisterModuleClass<TkvVE415O>(QStringLiteral("TkvVE415O"), menu("VE415"));

    // Invoice roll-back, the invoice's VAT, commission and bill grids (opened
    // by whoever may find invoices) and delivery notes to history.
    {
        RegisterModuleClass<TkvVE412>(QStringLiteral("TkvVE412"), menu("VE412"));
        RegisterModuleClass<TkvVE412A>(QStringLiteral("TkvVE412A"), menu("VE412"));
        const TfwModuleAccessRule invoice = menu("VE401");
        RegisterModuleClass<TkvVE403>(QStringLiteral("TkvVE403"), invoice);
        RegisterModuleClass<TkvVE404>(QStringLiteral("TkvVE404"), invoice);
        RegisterModuleClass<TkvVE405>(QStringLiteral("TkvVE405"), invoice);
        RegisterModuleClass<TkvVE392>(QStringLiteral("TkvVE392"), menu("VE392"));
        // The invoice card and its dialogs; the PDF options belong to the
        // batch invoicing.
        RegisterModuleClass<TkvVE402>(QStringLiteral("TkvVE402"), invoice);
        RegisterModuleClass<TkvVE402S>(QStringLiteral("TkvVE402S"), invoice);
        RegisterModuleClass<TkvVE402DF>(QStringLiteral("TkvVE402DF"), invoice);
        RegisterModuleClass<TkvVE402F>(QStringLiteral("TkvVE402F"), menu("VE391"));
    }

    // Batch invoicing of delivery notes and the list of its invoices.
    RegisterModuleClass<TkvVE391>(QStringLiteral("TkvVE391"), menu("VE391"));
    RegisterModuleClass<TkvVE391A>(QStringLiteral("TkvVE391A"), menu("VE391"));

    // Printed documents: the listings of the menu and of the quote and order
    // cards, and the print options each document's window opens.
    RegisterModuleClass<TkvVE410>(QStringLiteral("TkvVE410"), menu("VE410"));
    RegisterModuleClass<TkvVE330>(QStringLiteral("TkvVE330"), menu("VE330"));
    RegisterModuleClass<TkvVE130>(QStringLiteral("TkvVE130"), menu("VE102"));
    RegisterModuleClass<TkvVE230>(QStringLiteral("TkvVE230"), menu("VE202"));
    RegisterModuleClass<TkvVE102B>(QStringLiteral("TkvVE102B"), menu("VE102"));
    RegisterModuleClass<TkvVE202B>(QStringLiteral("TkvVE202B"), menu("VE202"));
    RegisterModuleClass<TkvVE302B>(QStringLiteral("TkvVE302B"), menu("VE302"));
    RegisterModuleClass<TkvVE402C>(QStringLiteral("TkvVE402C"), menu("VE401"));
    RegisterModuleClass<TkvVE402I>(QStringLiteral("TkvVE402I"), menu("VE391"));
}

} // namespace talvo::sales
