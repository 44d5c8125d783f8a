#include "framework/forms/ui/fwFieldPopups.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwErrors.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

void addItems(QWidget &owner, QMenu *menu, std::initializer_list<TfwFieldPopupItem> items)
{
    for (const TfwFieldPopupItem &item : items) {
        QAction *action = menu->addAction(item.caption);
        QObject::connect(action, &QAction::triggered, &owner, [run = item.run] {
            try {
                run();
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
        if (!menu->defaultAction())
            menu->setDefaultAction(action);
    }
}

} // namespace

void SetFieldPopup(QWidget &owner, dataset::Field *field, std::initializer_list<TfwFieldPopupItem> items)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    addItems(owner, menu, items);
    annex->PopupMenu = menu;
}

void SetCodeFieldPopup(
    QWidget &owner, dataset::Field *codeField, QAction *automaticCode, std::initializer_list<TfwFieldPopupItem> items)
{
    TfwFieldAnnex *annex = FieldAnnexOf(codeField);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    QAction *automatic = menu->addAction(automaticCode->text());
    QObject::connect(automatic, &QAction::triggered, automaticCode, &QAction::trigger);
    // The item follows the action's caption and state.
    QObject::connect(automaticCode, &QAction::changed, automatic, [automaticCode, automatic] {
        automatic->setText(automaticCode->text());
        automatic->setEnabled(automaticCode->isEnabled());
    });
    automatic->setEnabled(automaticCode->isEnabled());
    menu->setDefaultAction(automatic);
    menu->addSeparator();
    addItems(owner, menu, items);
    annex->PopupMenu = menu;
}

void SetFieldChoicePopup(QWidget &owner, dataset::Field *popupField, TfwDataComponent &component,
    dataset::Field *valueField, const QStringList &captions, const QString &itemPrefix)
{
    TfwFieldAnnex *annex = FieldAnnexOf(popupField);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int index = 0; index < captions.size(); ++index) {
        QAction *item = menu->addAction(captions[index]);
        item->setObjectName(itemPrefix + QString::number(index));
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, &owner, [&component, valueField, index] {
            try {
                const dataset::DataSetState state = component.DataSet()->State();
                if (state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert)
                    component.Edit();
                valueField->setAsInteger(index);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    }
    const auto tick = [menu, &component, valueField] {
        const bool hasRow = component.DataSet()->Active() && !valueField->IsNull();
        const int current = hasRow ? valueField->AsInteger() : -1;
        const QList<QAction *> items = menu->actions();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == current);
    };
    QObject::connect(menu, &QMenu::aboutToShow, &owner, tick);
    tick();
    annex->PopupMenu = menu;
}

} // namespace talvo
