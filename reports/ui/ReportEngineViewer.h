#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// First: fwDBGrids.h returns its data source through a QPointer inline, which
// needs the complete class.
#include "platform/dataset/core/DataSource.h"

#include "framework/forms/ui/fwDBGrids.h"
#include "reports/ReportEngine.h"

class QFrame;
class QLabel;
class QMenu;

namespace talvo::reports {

class TCustomLineReport;
class TLineReportBand;
class TLineReportCol;
class TLineCustomReportViewer;

// The read-only grid of a screen report's lines: detail rows cell by cell,
// group and link bands drawn across the row, summary values under their
// columns with red rules and underlines.
class TLineReportGrid final : public TTalvoCustomDBGrid {
    Q_OBJECT
public:
    explicit TLineReportGrid(TLineCustomReportViewer *viewer);

    TLineCustomReportViewer *Viewer() const { return m_viewer; }
    TCustomLineReport *Report() const { return m_report; }
    void SetReport(TCustomLineReport *report) { m_report = report; }
    int TitleRows = 1;
    // Position of the first column with a summary; 255 = none.
    int FirstSummaryColumn = 255;
    bool AllowDrillDown = false;
    void RecomputeFirstSummaryColumn();

    // Row kind ("#LT") and band of a data row.
    int RowKind(int dataRow) const;
    // `text` gets the band's stored text of that row (the band's own Text
    // belongs to the run and is left alone).
    TLineReportBand *RowBand(int dataRow, QString *text = nullptr) const;
    // The report column a grid column shows (by its field's tag), or none.
    TLineReportCol *ReportColumn(int dataColumn) const;
    // Drill-down at a cell; false when nothing was drilled.
    bool DrillDownAt(int dataColumn, int dataRow);

    void DrawCell(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state) override;
    void DrawIndicator(QPainter &painter, const QRect &rect, int dataRow) override;
    void DrawTitle(QPainter &painter, const QRect &rect, int dataColumn) override;
    QString CellText(const TColumn *column, dataset::Field *field) const override;

protected:
    void ColumnMoved(int from, int to) override;
    void ColWidthsChanged() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString summaryText(TLineReportCol &column, dataset::Field *field) const;
    void drawText(QPainter &painter, const QRect &rect, int indent, int alignment, const QString &text) const;
    void drawRowOutline(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, bool fromIndicator) const;

    TLineCustomReportViewer *m_viewer;
    QPointer<TCustomLineReport> m_report;
};

// Shows a screen report while it is generated and afterwards: its titles
// painted at the top, its lines in the grid below, and a handle on the top
// strip that locks the columns left of where it is dropped.
class TLineCustomReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit TLineCustomReportViewer(QWidget *parent = nullptr);
    ~TLineCustomReportViewer() override;

    TLineReportGrid *Grid() const { return m_grid; }
    TCustomLineReport *Report() const { return m_report; }
    void SetReport(TCustomLineReport *report);

    int LeftMargin() const { return m_leftMargin; }
    void SetLeftMargin(int margin);
    int TopMargin() const { return m_topMargin; }
    void SetTopMargin(int margin);
    int TitleAreaHeight() const { return m_titleHeight; }

    QLabel *LockColumnsHandle() const { return m_handle; }
    QLabel *GeneratingLabel() const { return m_generating; }
    // Drops the handle at x (viewer coordinates): locks the columns up to
    // the one whose edge is there, or none left of the margin.
    void DropLockHandle(int x);
    void ResetLockHandle();

    bool DrillDownCurrentRow();
    TLineReportBand *CurrentBand() const;

    std::function<void(TLineCustomReportViewer &, int)> OnProgressUpdate;
    std::function<void(TLineCustomReportViewer &)> OnClose;
    std::function<void(TLineCustomReportViewer &)> OnColumnsResized;
    // Keys typed on the grid; a null key is consumed.
    std::function<void(TLineCustomReportViewer &, QChar &)> OnGridKeyPress;

    void ReportReady();
    void ReportClosed();
    void ProgressMessage(int value);
    void UpdateLayout();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class TLineReportGrid;
    void computeTitleHeight();
    void buildColumns();

    TLineReportGrid *m_grid;
    QFrame *m_strip;
    QLabel *m_handle;
    QLabel *m_generating;
    dataset::DataSource *m_source;
    QPointer<TCustomLineReport> m_report;
    int m_leftMargin = 17;
    int m_topMargin = 14;
    int m_titleHeight = 0;
    bool m_dragging = false;
    int m_dragOffset = 0;
};

class TLineReportViewer final : public TLineCustomReportViewer {
    Q_OBJECT
public:
    using TLineCustomReportViewer::TLineCustomReportViewer;
};

} // namespace talvo::reports
