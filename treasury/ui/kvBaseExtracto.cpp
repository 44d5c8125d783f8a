/*
 * Keeps a grid in step with a statement view by copying the view's rows into a read-only memory
 * table. ShowRows refills that table and ShowSelection moves the view's cursor and selection onto
 * the grid, while a left click travels back through eventFilter and readGridSelection. The view
 * holds the real state, counted from 0, whereas the table's record numbers start at 1. Subclasses
 * supply the copied fields and the window's own view.
 */
#include "treasury/ui/kvBaseExtracto.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwPickers.h"
#include "treasury/BankStatementViews.h"

namespace talvo::treasury {

namespace {

// Holds each record's index in the view's Rows(), so that drawCell can find the view row behind
// the record being painted.
const QString kRowField = QStringLiteral("Fila");

} // namespace

TfrmBaseExtracto::~TfrmBaseExtracto() = default;

void TfrmBaseExtracto::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_ownView = CreateOwnView();
    m_view = m_ownView.get();
    m_rows = new TfwMemoryDataSet(this);
    m_rows->setObjectName(QStringLiteral("DSExtractoLin"));
    m_rows->setReadOnly(true);
    // Fields must all be defined before CreateTable, and BindDateField comes after it because it
    // looks the created fields up by name.
    DefineRowFields(*m_rows);
    m_rows->addFieldDef(kRowField, dataset::FieldType::Integer);
    m_rows->addFieldDef(QStringLiteral("ContadorInterno"), dataset::FieldType::Integer);
    m_rows->addFieldDef(QStringLiteral("Saldo"), dataset::FieldType::BCD);
    m_rows->CreateTable();
    BindDateField();
    DataSets()->Add(m_rows);
    SetMainDataSet(m_rows);
    SetGridDataSet(m_rows);
    SetGridMode(1);
    SetEditMode(1);
    if (TfwDBGrid *grid = Grid()) {
        grid->SetOptions(grid->Options() | dgMultiSelect);
        grid->CurrentRowColor = TColor(0xC4FFFF);
        grid->DefaultDrawing = false;
        grid->OnDrawColumnCell = [this](TfwCustomDBGrid &, QPainter &p, const QRect &r, int, TColumn *column,
                                     TGridDrawState) { drawCell(p, r, column); };
        // Mouse events of a scrolling Qt widget arrive at its viewport, so the filter sits there
        // and not on the grid itself.
        grid->viewport()->installEventFilter(this);
    }
}

void TfrmBaseExtracto::SetView(TStatementView *view)
{
    // Null goes back to the window's own view. A view passed in is not owned and must outlive its
    // use here. Bind it after mfOnCreate, which sets m_view to the own view.
    m_view = view ? view : m_ownView.get();
    ShowRows();
}

void TfrmBaseExtracto::BindDateField()
{
    for (const char *name : {"Debe", "Haber"})
        if (dataset::Field *f = m_rows->FindField(QLatin1String(name)))
            f->setDisplayFormat(QStringLiteral("#,##0.00##;; "));
    if (dataset::Field *f = m_rows->FindField(QStringLiteral("Saldo"))) {
        f->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
        f->setDisplayLabel(QStringLiteral("Saldo"));
    }
    for (const QString &hidden : {kRowField, QStringLiteral("ContadorInterno")})
        if (dataset::Field *f = m_rows->FindField(hidden))
            f->setVisible(false);
}

void TfrmBaseExtracto::ShowRows()
{
    // The flag stops a nested refill; while it is set, clicks are not read back and CanClose
    // refuses.
    if (m_loading || !m_rows)
        return;
    m_loading = true;
    m_rows->DisableControls();
    // The table is read-only to the user, so the lock is lifted just for the refill.
    m_rows->setReadOnly(false);
    m_rows->EmptyTable();
    int index = 0;
    for (const TStatementRow &row : m_view->Rows()) {
        m_rows->Append();
        FillRow(*m_rows, row);
        m_rows->FieldByName(kRowField)->setAsInteger(index++);
        m_rows->FieldByName(QStringLiteral("ContadorInterno"))->setAsInteger(row.ContadorInterno);
        m_rows->FieldByName(QStringLiteral("Saldo"))->setAsCurrency(row.Saldo);
        m_rows->Post();
    }
    m_rows->setReadOnly(true);
    m_rows->EnableControls();
    m_loading = false;
    ShowSelection();
}

void TfrmBaseExtracto::ShowSelection()
{
    TfwDBGrid *grid = Grid();
    if (!grid || !m_rows->Active())
        return;
    m_rows->DisableControls();
    if (TfwBookmarkList *selected = grid->SelectedRows()) {
        selected->Clear();
        for (int row : m_view->Selection()) {
            // Marking works on the current record, so the cursor visits each selected row: a
            // selection of 0 and 4 marks records 1 and 5.
            m_rows->setRecNo(row + 1);
            selected->setCurrentRowSelected(true);
        }
    }
    const int count = m_rows->RecordCount();
    // The view's current row may lie past the end: with 3 records and Current() at 7, min(7, 2) +
    // 1 puts the cursor on record 3. An empty table is left alone.
    if (count > 0)
        m_rows->setRecNo(std::min(m_view->Current(), count - 1) + 1);
    m_rows->EnableControls();
    grid->viewport()->update();
}

void TfrmBaseExtracto::readGridSelection()
{
    TfwDBGrid *grid = Grid();
    if (!grid || !m_rows->Active() || m_rows->IsEmpty())
        return;
    // Taken before the loop below, which moves the cursor through the bookmarks; the position is
    // restored afterwards.
    const int current = m_rows->RecNo() - 1;
    QList<int> rows;
    if (TfwBookmarkList *selected = grid->SelectedRows()) {
        m_rows->DisableControls();
        for (int i = 0; i < selected->Count(); ++i) {
            const dataset::Bookmark b = dataset::Bookmark::fromText(selected->Items(i));
            if (!m_rows->BookmarkValid(b))
                continue;
            m_rows->GotoBookmark(b);
            rows << m_rows->RecNo() - 1;
        }
        m_rows->setRecNo(current + 1);
        m_rows->EnableControls();
    }
    m_view->SetCurrent(current);
    m_view->SetSelection(rows);
}

bool TfrmBaseExtracto::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_loading) {
        // The grid has moved its cursor and toggled the row on the press.
        readGridSelection();
        if (OnCellClick)
            OnCellClick();
        // The callback may have changed the view's selection, so the grid is brought back to
        // whatever the view now holds.
        ShowSelection();
    }
    return TfwModuleFormGrid::eventFilter(watched, event);
}

void TfrmBaseExtracto::drawCell(QPainter &painter, const QRect &rect, TColumn *column)
{
    TfwDBGrid *grid = Grid();
    const int row = m_rows->FieldByName(kRowField)->AsInteger();
    QFont font = painter.font();
    // The index is checked because the view's rows can change before ShowRows copies them again; a
    // row out of range is drawn in normal weight.
    font.setBold(row >= 0 && row < int(m_view->Rows().size()) && m_view->DrawnBold(row));
    painter.setFont(font);
    grid->DrawCellText(painter, rect, column);
}

void TfrmBaseExtracto::SelectRow()
{
    // Only the current row is handed to the view, its selection stays as it was. The callback runs
    // even when there are no rows.
    if (m_rows->Active() && !m_rows->IsEmpty())
        m_view->SetCurrent(m_rows->RecNo() - 1);
    if (OnRowAction)
        OnRowAction();
}

bool TfrmBaseExtracto::CanClose()
{
    return !m_loading && TfwModuleFormGrid::CanClose();
}

void TfrmBaseExtracto::GoToDate(const QDate &fecha)
{
    m_view->GoToDate(fecha);
    ShowSelection();
}

void TfrmBaseExtracto::AskGoToDate()
{
    TfwPickDate2Form dialog(this);
    // Without a matching view row the dialog keeps its own initial date. Cancelling, or an invalid
    // date, leaves the cursor where it is.
    const int current = m_rows->Active() ? m_rows->RecNo() - 1 : -1;
    if (current >= 0 && current < int(m_view->Rows().size()))
        dialog.SetDate(m_view->Rows().at(size_t(current)).Fecha);
    if (!dialog.Execute())
        return;
    const QDate fecha = dialog.GetDate();
    if (fecha.isValid())
        GoToDate(fecha);
}

} // namespace talvo::treasury
