#pragma once

#include <QStringList>
#include <QVariantList>
#include <functional>

#include "framework/data/fwFieldTable.h"
#include "platform/dataset/core/DataSet.h"

// How the workshop's tables declare the columns they share: the user who
// last saved a row, the dates the program keeps, the Yes/No enumeration and
// the largest value of a small enumeration.
namespace talvo::workorders {

// "Operador": kept by the program, shown through the users' list.
TfwField WorkshopOperatorField(TfwSmallintField **field, bool required = false);
// A date the program keeps (creation, change, first printing).
TfwField WorkshopSystemDate(TfwDateTimeField **field, const char *name, const char *label, bool required = false);
// "No" (0) / "Si" (1).
QStringList WorkshopYesNo();
// Stops a value outside 0..`maximum` with "Valor Incorrecto"; Null passes.
void WorkshopMaximum(dataset::Field *field, int maximum);
// Null or only blanks.
bool WorkshopBlank(const dataset::Field *field);
// The operators of a select on `count` fields, each "=".
QVariantList WorkshopEquals(int count);
// Runs `handler` after the handler the data set already has for `event`.
void WorkshopChainEvent(
    dataset::DataSet *ds, dataset::DataSetEvent event, std::function<void(dataset::DataSet &)> handler);

} // namespace talvo::workorders
