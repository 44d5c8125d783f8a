#pragma once

#include <QString>

#include "framework/forms/core/fwCardLayout.h"

// The designs the sales document cards open with until a user designs one:
// the document's own fields (an order's and a note's with the operational
// point an EDI customer is served at), its customer, its ship-to address
// and its totals above; the lines grid with product, description, quantity, price,
// discount and amount first and its keys hidden. The pieces the cards of
// both areas share are documents/DocumentCardParts'.
namespace talvo::sales {

// The quote (kind 1) and order (kind 2) cards.
TfwCardLayoutDescription SalesDocumentCardLayout(int kind);
// The delivery-note card.
TfwCardLayoutDescription DeliveryNoteCardLayout();
// The invoice card; its ship-to address is that of the note of its first
// line, the data set named InvoiceShipToDataSet().
TfwCardLayoutDescription SalesInvoiceCardLayout();
QString InvoiceShipToDataSet();

} // namespace talvo::sales
