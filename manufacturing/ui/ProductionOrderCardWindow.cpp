/*
 * Connects a card window with its order controller and finds the line windows and field edits
 * inside it. CreateCardController wires the controller once; the other functions search the widget
 * and object trees on each call and keep no state.
 */
#include "manufacturing/ui/ProductionOrderCardWindow.h"

#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

TpcEdicionOrdenesProduccion *CreateCardController(TfwMFData &window, IpcProductionOrderCard &card)
{
    auto *connection = new TfwConnection(&window);
    connection->Open();
    auto *controller = new TpcEdicionOrdenesProduccion(
        &window, connection, TProductionOrderEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    // The controller keeps a plain pointer, so the card must outlive its use by the controller.
    controller->Card = &card;
    controller->Ask = WindowAsk();
    controller->AskText = WindowAskText();
    controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    TdcOrdenesProduccionCab *header = controller->Cab;
    window.DataSets()->Add(header->DataSet());
    window.SetMainDataSet(header->DataSet());
    window.SetDockMaster(header);
    return controller;
}

// Tries the module first, then its children at any depth, and returns the first match.
IpcProductionLines *ProductionLinesOf(TfwModuleForm *module)
{
    if (!module)
        return nullptr;
    if (auto *lines = dynamic_cast<IpcProductionLines *>(module))
        return lines;
    for (QObject *child : module->findChildren<QObject *>())
        if (auto *lines = dynamic_cast<IpcProductionLines *>(child))
            return lines;
    return nullptr;
}

// Docked modules without production lines are left out, so the list can be shorter than the docks.
QList<IpcProductionLines *> DockedProductionLines(TfwMFData &card)
{
    QList<IpcProductionLines *> list;
    for (TfwModuleForm *module : card.DockModules())
        if (IpcProductionLines *lines = ProductionLinesOf(module))
            list << lines;
    return list;
}

// Climbs from the focused widget because the focus may sit on a part inside the edit. The nearest
// TfwDBEdit decides; a null field gives false.
bool CardFieldActive(const QWidget &card, const dataset::Field *field)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return field && edit->BoundField() == field && card.isAncestorOf(edit);
    return false;
}

// Only the first edit bound to the field gets the focus; a null field or one without an edit
// changes nothing.
void FocusCardField(QWidget &card, dataset::Field *field)
{
    if (!field)
        return;
    for (TfwDBEdit *edit : card.findChildren<TfwDBEdit *>())
        if (edit->BoundField() == field) {
            edit->setFocus();
            return;
        }
}

} // namespace talvo
