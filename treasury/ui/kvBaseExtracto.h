#pragma once

#include <QDate>
#include <functional>
#include <memory>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "treasury/BankStatementViews.h"

// The common base of the two statement views of the bank reconciliation:
// a read-only grid over the rows of a statement view (oldest at the top),
// whose Ctrl + click selection is the view's, with a date jump.
namespace talvo {
class TfwMemoryDataSet;
}

namespace talvo::treasury {

class TfrmBaseExtracto : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    ~TfrmBaseExtracto() override;

    // The rows shown: the card's view once it binds one, else the window's own.
    TStatementView *View() const { return m_view; }
    void SetView(TStatementView *view);
    TfwMemoryDataSet *Rows() const { return m_rows; }
    // Copies the view's rows into the grid and puts its cursor and selection
    // on the view's.
    void ShowRows();
    // The view's selection and current row shown again (after the card
    // changed them).
    void ShowSelection();
    void GoToDate(const QDate &fecha);
    void AskGoToDate();

    // After a click changed the current row and the selection.
    std::function<void()> OnCellClick;
    // Enter, a double click or the card's row command.
    std::function<void()> OnRowAction;

    void SelectRow() override;
    void NewRow() override { }
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The copied fields of the view's rows, and their values.
    virtual void DefineRowFields(TfwMemoryDataSet &rows) = 0;
    virtual void FillRow(TfwMemoryDataSet &rows, const TStatementRow &row) = 0;
    virtual std::unique_ptr<TStatementView> CreateOwnView() const = 0;
    // The display formats of the copied fields, once the rows are open.
    virtual void BindDateField();

private:
    void readGridSelection();
    void drawCell(QPainter &painter, const QRect &rect, class TColumn *column);

    std::unique_ptr<TStatementView> m_ownView;
    TStatementView *m_view = nullptr;
    TfwMemoryDataSet *m_rows = nullptr;
    bool m_loading = false;
};

} // namespace talvo::treasury
