#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwDBGrids.h"

namespace talvo {

namespace dataset {
class Field;
}

// What the column chooser hands the dual-list dialog: both lists as
// (display label, field) pairs; the dialog returns the destination list in
// the order chosen and whether the user moved anything.
struct TfwDualListRequest {
    QString caption;
    QString srcLabel;
    QString dstLabel;
    QList<QPair<QString, dataset::Field *>> source;
    QList<QPair<QString, dataset::Field *>> destination;
    bool restoreVisible = false;
    QString restoreList; // ";"-separated field names
    bool changed = false;
};
// The dual-list dialog, put in the framework's services (dualListRunner) by
// the window library that has it; true on OK.
using TfwDualListRunner = std::function<bool(TfwDualListRequest &)>;

// The column chooser ("Personalizar Lista"): never shown itself, it runs the
// dual-list dialog over the grid's fields and rebuilds the grid's columns.
class TfrmDlgCustomGrid final {
public:
    TfrmDlgCustomGrid() = default;

    QPointer<TTalvoCustomDBGrid> Grid;
    QString DefaultColumns;
    bool Changed = false;

    void ChooseColumns();

private:
    // Keeps a copy of the columns while they are rebuilt.
    TDBGridColumns m_spare;
};

// Replaces the grid's columns by one per field, in order: a column of the
// same field name in `spare` gives all its properties (widths, fonts,
// colours, titles); other fields get their adjusted default width.
void RebuildChosenColumns(TTalvoCustomDBGrid *grid, const QList<dataset::Field *> &fields, const TDBGridColumns &spare);

} // namespace talvo
