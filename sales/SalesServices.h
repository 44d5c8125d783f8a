#pragma once

#include <memory>

#include "framework/util/fwAreaServices.h"
#include "sales/DeliveryNoteCard.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/FacturaeExport.h"
#include "sales/SalesDocumentServices.h"

// What the sales area calls but another area (or its own windows) supplies;
// each member says who fills it in its RegisterArea. Business code reads it
// through the thin readers declared beside each kind and defined in
// SalesServices.cpp (SalesDocumentServices(), DeliveryNoteServices(),
// WebShopOrderPages(), ...); tests replace a member with
// SalesServices::Replace.
namespace talvo::sales {

class IPurchaseOrderLines;
class IYlosPlatform;

struct TSalesServices {
    // The quote and order controller's processes and dialogs; the sales
    // windows fill the serving processes.
    TSalesDocumentServices documents;
    // The delivery-note controller's; the sales windows fill the invoicing
    // dialog and the ticket printer's drawer.
    TDeliveryNoteServices deliveryNotes;
    // The e-commerce area: the web-shop pages of a note's order. Empty: no link.
    TWebShopOrderPages webShopOrderPages;
    // The sales windows: the Factura-e export of one invoice. Empty: nothing exported.
    TFacturaeExporter facturaeExport;
    // Purchases: the purchase-order lines made from a sales order's lines.
    std::shared_ptr<IPurchaseOrderLines> purchaseOrderLines;
    // The e-commerce area: the ylos platform's orders. Null: not reachable.
    std::shared_ptr<IYlosPlatform> ylosPlatform;
};

using SalesServices = TfwAreaServices<TSalesServices>;

} // namespace talvo::sales
