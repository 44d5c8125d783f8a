#pragma once

#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"

// The first load of a new database: five steps, each filled by the area that
// owns its table or import (a step no area registered is skipped).
namespace talvo {

class TfwConnection;

enum class BaseTableStep {
    ReportModels = 1, // accounting report models, folder LDG/Informes
    EntryModels, // model journal entries, LDG/LDGModelosAsiento.txt
    Countries, // LDG/Paises.txt
    BankBIC, // LDG/BIC.txt
    PostalCodes, // LDG/CodigosPostales.txt
};

// Loads `path` (the step's file or folder in the program's data folder) on
// `connection`; throws on failure.
using BaseTableLoader = std::function<void(TfwConnection &connection, const QString &path)>;
// Returns the previous loader of the step; an empty one takes it away.
BaseTableLoader RegisterBaseTableLoader(BaseTableStep step, BaseTableLoader loader);

// The progress window's part: called before each registered step with its task text.
using BaseTableProgress = std::function<void(const QString &task)>;

// Where the steps' files are: "LDG" in the program's data folder.
QString BaseTablesFolder();
// Runs the registered steps in order, data-change audit off meanwhile (and
// restored on every path). A failing step (or a missing file) warns through
// `ask` with its text, two line breaks and the error, and the next step
// runs; a missing optional file (BIC.txt, CodigosPostales.txt) is skipped in
// silence, a missing report folder (Informes) is only written to the error log.
void LoadBaseTables(TfwConnection &connection, const TfwAsk &ask, const BaseTableProgress &progress = {},
    const QString &folder = BaseTablesFolder());

} // namespace talvo
