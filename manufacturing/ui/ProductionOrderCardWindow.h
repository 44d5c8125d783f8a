#pragma once

#include <QList>

// What the order windows that hold the order editing controller share as
// its card: the line windows embedded in them and the card's field focus.
class QWidget;

namespace talvo {

class TfwModuleForm;
class TfwMFData;
class IpcProductionLines;
class IpcProductionOrderCard;
class TpcEdicionOrdenesProduccion;
namespace dataset {
class Field;
}

// The order editing controller of a card window, on a connection of the
// window's own, with the window as its card and asking through the window;
// its header is the window's main data set and the master of its docks.
TpcEdicionOrdenesProduccion *CreateCardController(TfwMFData &window, IpcProductionOrderCard &card);

// The line window an embedded module is: the window itself, or the rules
// object it holds; null for none.
IpcProductionLines *ProductionLinesOf(TfwModuleForm *module);
// The line windows docked in the card, in dock order.
QList<IpcProductionLines *> DockedProductionLines(TfwMFData &card);
// The field's edit of the card has the focus.
bool CardFieldActive(const QWidget &card, const dataset::Field *field);
// Gives the focus to the field's edit of the card.
void FocusCardField(QWidget &card, dataset::Field *field);

} // namespace talvo
