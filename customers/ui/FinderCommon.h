#pragma once

#include <QString>

#include "framework/forms/queries/fwModuleQuery.h"

// What the customer and project finders share.
namespace talvo {

class TfwModuleFind;
class TfwQueryMaker;

// The "Estatus" option of both finders: "Solo Activos" (0) or "Todos" (1).
void AddStatusOption(TfwModuleFind &finder);
bool OnlyActive(TfwModuleFind &finder);

// One raw condition of the run query; nothing for an empty one.
void AddRawCondition(TfwQueryMaker &maker, const QString &condition);

// The link key given to search once is blank: nothing is to be searched.
bool BlankLinkKey(const TfwModuleFind &finder);

// Lookup mode: opened to pick a value, or linked in mode "LOOKUP".
bool PicksValue(TfwModuleFind &finder);

} // namespace talvo
