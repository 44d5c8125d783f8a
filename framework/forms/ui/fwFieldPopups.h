#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

// Popup menus on a field's controls, as the master cards and their
// sub-windows give them: a few commands, or a radio choice of the value of
// another field. An item's failure is reported as the program reports errors.
class QAction;
class QWidget;

namespace talvo {

class TfwDataComponent;
namespace dataset {
class Field;
}

// One entry of a field's popup menu.
struct TfwFieldPopupItem {
    QString caption;
    std::function<void()> run;
};

// Gives the field's controls a popup menu of the items, the first one the
// default. Nothing when the field has no annex.
void SetFieldPopup(QWidget &owner, dataset::Field *field, std::initializer_list<TfwFieldPopupItem> items);

// Gives the code field's controls a popup menu whose default item mirrors
// `automaticCode` (its caption and state follow the action's), then a
// separator and the items.
void SetCodeFieldPopup(
    QWidget &owner, dataset::Field *codeField, QAction *automaticCode, std::initializer_list<TfwFieldPopupItem> items);

// Gives `popupField`'s controls a menu of checkable items, one per caption
// (object names `itemPrefix` + index), the value stored in `valueField`
// ticked each time the menu opens; a choice puts the row of `component` in
// edit and stores the item's index there.
void SetFieldChoicePopup(QWidget &owner, dataset::Field *popupField, TfwDataComponent &component,
    dataset::Field *valueField, const QStringList &captions, const QString &itemPrefix);

} // namespace talvo
