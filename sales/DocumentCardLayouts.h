#pragma once

#include <QString>
#include <initializer_list>

#include "framework/forms/core/fwCardLayout.h"

// The designs the document cards open with until a user designs one: the
// document's own fields, its customer or supplier, its ship-to address and
// its totals above; the lines grid with product, description, quantity,
// price, discount and amount first and its keys hidden. The pieces both
// areas' cards share are here; the purchase cards' designs are the
// purchases area's.
namespace talvo::sales {

// An edit of a field of the card's main data set, of another data set.
TfwCardLayoutItem CardField(const char *name, int chars = 0, const QString &caption = {});
TfwCardLayoutItem CardFieldOf(const QString &dataSet, const char *name, int chars = 0, const QString &caption = {});
// The last edit of a full-width row, reaching the right edge.
TfwCardLayoutItem CardFillField(const char *name);

// The ship-to address (the Env... fields of every document header) by short
// captions: its group says whose address it is.
TfwCardLayoutGroup ShipToCardGroup(const QString &dataSet = {});
// The editing controller's totals (its "Variables"): the bases, their VAT
// and the total with it.
TfwCardLayoutGroup ControllerTotalsCardGroup(const char *totalField);

// The lines' first columns: product, description, quantity, price, discount,
// amount (read only) and the VAT percentage.
QList<TfwGridColumnLayout> DocumentLineColumns(const char *priceField);
// The key columns, never typed: out of sight at the end.
void AddHiddenKeyColumns(QList<TfwGridColumnLayout> &columns, std::initializer_list<const char *> keys);

// The quote (kind 1) and order (kind 2) cards.
TfwCardLayoutDescription SalesDocumentCardLayout(int kind);
// The delivery-note card.
TfwCardLayoutDescription DeliveryNoteCardLayout();
// The invoice card; its ship-to address is that of the note of its first
// line, the data set named InvoiceShipToDataSet().
TfwCardLayoutDescription SalesInvoiceCardLayout();
QString InvoiceShipToDataSet();

} // namespace talvo::sales
