#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// What the manufacturing window tests read of a window as its user sees it.
namespace talvo::test {

// The fields of the grid's visible columns, left to right.
inline QStringList VisibleColumns(TfwModuleFormGrid *w)
{
    QStringList names;
    for (int i = 0; i < w->Grid()->Columns().count(); ++i)
        if (w->Grid()->Columns().item(i)->Visible())
            names << w->Grid()->Columns().item(i)->FieldName();
    return names;
}

// A menu's item texts in order, "-" for a separator.
inline QStringList MenuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace talvo::test
