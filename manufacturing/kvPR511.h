#pragma once

#include <QList>
#include <QString>

#include "framework/forms/core/fwFindRules.h"

// What the production order finders search, without a screen: their default
// view, the simple search's condition and the launched finder's fixed filters.
namespace talvo {

class TfwQueryMaker;

// All orders ("Buscar Ordenes Producción") or the launched ones ("Buscar
// Ordenes Producción Lanzadas").
enum class TProductionOrderFindKind { All, Launched };

// Which launched orders the shop-floor windows are offered: every one, those
// confirmed for preparation, those confirmed for process.
enum class TOrderValidationFilter : int { None = 0, Preparation = 1, Process = 2 };

// The header table both finders read.
QString ProductionOrderFindTable();

// The columns the simple search looks in.
QList<TfwSearchColumn> ProductionOrderSearchColumns(TProductionOrderFindKind kind);

// The simple search's condition for the text as typed: trimmed, blanks made
// "%", wrapped in "%", a typed "%", "_" or "[" matching itself, compared as
// one literal with each column; empty for a blank text.
QString ProductionOrderSearchCondition(TProductionOrderFindKind kind, const QString &typed);

// The default view: its columns and order.
void DefineProductionOrderView(TfwQueryMaker &design, TProductionOrderFindKind kind);

// The launched finder's filters, in either search mode: Estado 1, and a
// confirmation date present for the validation asked.
void AddLaunchedOrderFilters(TfwQueryMaker &run, TOrderValidationFilter validation);

} // namespace talvo
