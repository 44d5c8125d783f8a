#pragma once

#include <QStringList>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "reports/ReportEngine.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "tests/shell/app/UserGestures.h"

// What the walks do with a listing: run it to its preview, read the texts
// of the preview's lines and the position of a column, double-click a cell.
namespace talvo::endtoend {

// The texts of the preview's line, cells joined by '|', trimmed.
inline QString previewLineText(const reports::TLineReportGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->index(row, c).data().toString().trimmed();
    return cells.join(u'|');
}

inline QStringList previewLines(const reports::TfwModuleLReportPreview *preview)
{
    QStringList out;
    const reports::TLineReportGrid *grid = preview->Viewer()->Grid();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << previewLineText(grid, r);
    return out;
}

// The grid column of the report column `name`; -1 when none shows it.
inline int previewColumn(const reports::TLineReportGrid *grid, const QString &name)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (const reports::TLineReportCol *rc = grid->ReportColumn(c); rc && rc->Name == name)
            return c;
    return -1;
}

// The preview's cell double-clicked where it shows; false when it does not.
inline bool doubleClickPreviewCell(reports::TLineReportGrid *grid, const QModelIndex &cell)
{
    if (!cell.isValid() || !test::ensureActive(grid))
        return false;
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    if (!grid->viewport()->rect().contains(at))
        return false;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    test::settle();
    return true;
}

// "Visualizar" clicked: the preview once its lines are there; none when it
// does not show (`what` says why, for the failure).
inline reports::TfwModuleLReportPreview *visualizeListing(
    reports::TfwModuleLinesReport *w, const std::function<QString()> &what)
{
    if (!test::clickButton(w->StartButton())) {
        ADD_FAILURE() << "Visualizar cannot be clicked";
        return nullptr;
    }
    reports::TfwModuleLReportPreview *preview = nullptr;
    test::waitUntil([&] {
        preview = qobject_cast<reports::TfwModuleLReportPreview *>(w->Report()->Preview.data());
        return !w->Running() && preview && preview->isVisible() && w->Report()->LineReport()
            && !w->Report()->LineReport()->Generating() && preview->Viewer()->Grid()->model()->rowCount() > 0;
    });
    if (!preview || !preview->isVisible())
        ADD_FAILURE() << "no preview: " << what().toStdString();
    return preview;
}

} // namespace talvo::endtoend
