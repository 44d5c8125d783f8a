#pragma once

#include <QList>

#include "documents/DocumentCard.h"
#include "sales/SalesEditor.h"

// What the sales document cards (quotes and orders, delivery notes) share:
// the controller's pop-up menus as card menus and the spreadsheet paste
// dialog their controllers ask for.
class QMenu;
class QWidget;

namespace talvo {
class TfwModuleForm;
} // namespace talvo

namespace talvo::sales {

// One action per item ("-": a separator), enabled as the item says, each
// running the item's handler; the items' shortcuts stay the fields' own.
void AddSalesMenuItems(TfwModuleForm &form, QMenu *menu, const QList<TSalesMenuItem> &items);

// "Pegar desde Excel..." over the card: true on OK, with the columns then in
// use in request.PastedColumns.
bool RunSpreadsheetPaste(QWidget *card, documents::TSpreadsheetPasteRequest &request);

} // namespace talvo::sales
