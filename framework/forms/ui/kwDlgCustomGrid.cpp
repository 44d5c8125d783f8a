/*
 * Lets the user pick and order a grid's columns, then rebuilds them. ChooseColumns copies the
 * current columns to m_spare, hands the fields to the dual-list dialog found through the framework
 * services, and passes the chosen fields with that copy to RebuildChosenColumns. The copy has to
 * be taken first, because the rebuild clears the grid's own columns.
 */
#include "framework/forms/ui/kwDlgCustomGrid.h"

#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::Field;

void RebuildChosenColumns(TTalvoCustomDBGrid *grid, const QList<Field *> &fields, const TDBGridColumns &spare)
{
    TDBGridColumns &cols = grid->Columns();
    // `spare` must not be the grid's own collection, or this call would empty it before the
    // lookups below.
    cols.clear();
    for (Field *f : fields) {
        TColumn *c = cols.add();
        c->setFieldName(f->FieldName());
        const TColumn *same = nullptr;
        for (int i = 0; i < spare.count() && !same; ++i)
            if (spare.item(i)->FieldName() == f->FieldName())
                same = spare.item(i);
        if (same) {
            c->Assign(*same);
            continue;
        }
        c->Title()->setAlignment(grid->ColumnAlignment(c));
        c->setWidth(grid->DefaultWidth(c));
    }
    grid->LayoutChanged();
}

void TfrmDlgCustomGrid::ChooseColumns()
{
    if (!Grid || !Grid->DataSource())
        return;
    TfwHourglass hourglass;
    m_spare.clear();
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        m_spare.add()->Assign(*Grid->ColumnAt(i));

    TfwDualListRequest request;
    request.caption = QStringLiteral("Seleccionar Columnas");
    request.srcLabel = QStringLiteral("&Columnas Disponibles");
    request.dstLabel = QStringLiteral("Columnas &Visibles");
    request.restoreVisible = true;
    request.restoreList = DefaultColumns;
    QList<Field *> shown;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        if (Field *f = Grid->ColumnField(Grid->ColumnAt(i))) {
            request.destination.append({f->DisplayLabel(), f});
            shown << f;
        }
    }
    // Only visible fields are offered here, yet a hidden field that already has a column stays in
    // the destination list.
    if (dataset::DataSet *ds = Grid->DataSet())
        for (Field *f : ds->Fields())
            if (f->Visible() && !shown.contains(f))
                request.source.append({f->DisplayLabel(), f});

    const TfwDualListRunner runDualList = Service(&TfwServices::dualListRunner);
    // A cancelled dialog, a missing runner or an accepted dialog without moves leaves both Changed
    // and the grid's columns as they were.
    if (!runDualList || !runDualList(request) || !request.changed)
        return;
    Changed = true;
    QList<Field *> chosen;
    for (const auto &item : request.destination)
        chosen << item.second;
    RebuildChosenColumns(Grid, chosen, m_spare);
}

} // namespace talvo
