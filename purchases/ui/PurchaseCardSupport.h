#pragma once

#include <QList>
#include <QString>

#include "purchases/PurchaseMenuItem.h"

// What the purchase document cards (quotes and orders, delivery notes) share:
// the controller's pop-up menus as card menus, the two "Pendientes" reports
// and whether a card has a stored layout.
class QMenu;

namespace talvo {
class TfwMFData;
class TfwModuleForm;
} // namespace talvo

namespace talvo::purchases {

// One action per item ("-": a separator), each running the item's handler.
void AddPurchaseMenuItems(TfwModuleForm &form, QMenu *menu, const QList<TPurchaseMenuItem> &items);

// "Pedidos Ventas  Pendientes": the sales orders pending of the product in
// the warehouse, as an ordinary window.
void OpenPendingSalesOrders(const QString &producto, const QString &almacen);
// "Ordenes Trabajo Pendientes": the open work-order lines of the product in
// the warehouse, as an ordinary child window of the card.
void OpenPendingWorkOrders(TfwModuleForm &card, const QString &producto, const QString &almacen);

// The card has no stored layout of its own yet.
bool PurchaseCardWithoutStoredLayout(const TfwMFData &card);

} // namespace talvo::purchases
