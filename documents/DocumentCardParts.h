#pragma once

#include <QString>
#include <initializer_list>

#include "framework/forms/core/fwCardLayout.h"

// The pieces of the designs the document cards of both areas open with
// until a user designs one: edits of the main data set and of others, the
// ship-to address, the editing controller's totals and the lines' first
// columns with their keys hidden.
namespace talvo::documents {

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

} // namespace talvo::documents
