#pragma once

#include <QString>

#include "framework/forms/core/fwCardLayout.h"

// The designs the purchase document cards open with until a user designs
// one, made of the pieces the sales cards' designs share
// (sales/DocumentCardLayouts): the document, its supplier, its ship-to
// address and its totals above the lines.
namespace talvo::purchases {

// The quote (kind 1) and order (kind 2) cards.
TfwCardLayoutDescription PurchaseDocumentCardLayout(int kind);
// The delivery-note card.
TfwCardLayoutDescription PurchaseNoteCardLayout();
// The invoice card; its ship-to address is that of the note of its first
// line, the data set named PurchaseInvoiceShipToDataSet().
TfwCardLayoutDescription PurchaseInvoiceCardLayout();
QString PurchaseInvoiceShipToDataSet();

} // namespace talvo::purchases
