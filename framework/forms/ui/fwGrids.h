#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/dataset/core/DataSource.h"

class QFontMetrics;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QAction;

namespace talvo {

class TfwGridPanel;
struct TfwGridColumnLayout;

// The framework grid: title sorting, title and corner menus, Ctrl+C of the
// selected rows, select all, a wheel that keeps the selection and never
// appends, Enter as Tab, Escape to the form when no row is being edited.
class TfwCustomDBGrid : public TTalvoCustomDBGrid {
    Q_OBJECT
public:
    explicit TfwCustomDBGrid(QWidget *parent = nullptr);
    ~TfwCustomDBGrid() override;

    bool EnterAsTab = true;
    bool AllowInsertKey = false;
    bool DefaultDrawing = true;
    bool TitleSort = true;
    TColor CurrentRowColor = colors::clWhite;
    QPointer<QMenu> CornerMenu;
    QPointer<QMenu> TitleMenu;
    // The grid column (indicator counted) whose title was last right-clicked.
    int MenuColumn = 0;
    std::function<void()> OnLayoutChanged;
    std::function<void(TfwCustomDBGrid &, QPainter &, const QRect &, int, TColumn *, TGridDrawState)> OnDrawColumnCell;

    int TitleRows() const { return m_titleRows; }
    TColumn *SortColumn() const { return m_sortColumn; }
    int SortOrder() const { return m_sortOrder; }
    bool IsClassicLook() const { return HasOption(dgColLines) && HasOption(dgRowLines); }

    // order: 1 ascending, 2 descending.
    void Sort(TColumn *column, int order);
    void ClearSort();
    // Whether the data set is one title sorts work on.
    bool CanSortDataSet() const;
    void CopySelectionToClipboard();
    // The text Ctrl+C puts on the clipboard.
    QString SelectionText();
    void SelectAllRows();
    void CenterCurrentRow();
    void RefreshLayout();
    void DoLayoutChanged();

    // Painting of the framework grid.
    void DrawCell(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state) override;
    void DrawIndicator(QPainter &painter, const QRect &rect, int dataRow) override;
    void DrawTitle(QPainter &painter, const QRect &rect, int dataColumn) override;
    QString CellText(const TColumn *column, dataset::Field *field) const override;
    // A field with a button event (a calculated one opening a window too).
    bool ColumnOffersButton(const TColumn *column) const override;
    void DrawColumnCell(QPainter &painter, const QRect &rect, int dataColumn, TColumn *column, TGridDrawState state);
    void DrawCellText(QPainter &painter, const QRect &rect, TColumn *column);
    static void WriteCellText(
        QPainter &painter, const QRect &rect, TColumnTitle::TAlignment alignment, const QString &text);
    // What a title cell shows in `width`: a caption without blanks is cut with
    // an ellipsis when left-aligned; one with blanks wraps when it does not fit.
    static QString TitleTextFor(
        const QFontMetrics &fm, int width, TColumnTitle::TAlignment alignment, const QString &caption, bool *wrap);
    static void WriteTitleText(QPainter &painter, QRect rect, int margin, TColumnTitle::TAlignment alignment,
        const QString &caption, int topOffset);

protected:
    // The framework's in-place editor (fwGridEditor).
    QWidget *CreateEditor(QWidget *parent, TColumn *column) override;
    void TitleClick(TColumn *column) override;
    void DefineFieldMap() override;
    void SetColumnAttributes() override;
    void ColumnMoved(int from, int to) override;
    void ColWidthsChanged() override;
    bool TitleRightPress(int dataColumn, QPoint globalPos) override;
    bool EditorKeyPress(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void GridExit() override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void updateTitles();
    QPointer<TColumn> m_sortColumn;
    int m_sortOrder = 0;
    int m_titleRows = 1;
};

class TfwDBGrid : public TfwCustomDBGrid {
    Q_OBJECT
public:
    explicit TfwDBGrid(QWidget *parent = nullptr);
};

// What a grid layout streams: the grid's own columns and fonts.
class TfwGridStorage : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Columns READ Columns)
    Q_PROPERTY(talvo::TGridFont *Font READ Font)
    Q_PROPERTY(talvo::TGridFont *TitleFont READ TitleFont)
public:
    explicit TfwGridStorage(QObject *parent = nullptr);
    ~TfwGridStorage() override;
    void Bind(TTalvoCustomDBGrid *grid);
    FormCollection *Columns() const;
    TGridFont *Font() const;
    TGridFont *TitleFont() const;

private:
    // Used while no grid is bound (a fresh storage gives the defaults).
    std::unique_ptr<TDBGridColumns> m_ownColumns;
    std::unique_ptr<TGridFont> m_ownFont;
    std::unique_ptr<TGridFont> m_ownTitleFont;
    QPointer<TTalvoCustomDBGrid> m_grid;
};

// The line report a grid prints through. The report engine registers the
// real one; until then printing says it is not available.
class IfwGridLineReport {
public:
    struct TitleLine {
        QString caption;
        TColumnTitle::TAlignment alignment = TColumnTitle::taLeftJustify;
        QFont font;
        bool companyLine = false; // printed as the report's heading
    };
    struct Column {
        QString fieldName;
        QString name; // the caption shown
        QFont font;
        TColor color = colors::clWhite;
        int width = 0;
        TColumnTitle::TAlignment alignment = TColumnTitle::taLeftJustify;
        TColumnTitle::TAlignment titleAlignment = TColumnTitle::taLeftJustify;
        QString titleCaption;
        QFont titleFont;
        bool titleColorSet = false;
        TColor titleColor = colors::clBtnFace;
        QStringList items; // enumerated values
        QString displayFormat;
    };
    virtual ~IfwGridLineReport() = default;
    virtual void SetDataSource(dataset::DataSource *source) = 0;
    virtual void SetFont(const QFont &font) = 0;
    virtual void SetFontTitleCols(const QFont &font) = 0;
    virtual void SetReportTitle(const QString &title) = 0;
    virtual void AddTitle(const TitleLine &line) = 0;
    virtual void AddColumn(const Column &column) = 0;
    virtual void SetDataFilter(std::function<bool(dataset::DataSet &)> filter) = 0;
    virtual void Execute() = 0;
};
// The report engine puts it in the framework's services (gridReportFactory).
using TfwGridReportFactory = std::function<std::unique_ptr<IfwGridLineReport>()>;

// The framed panel every list shows its grid in: the caption bar, the title
// and view menus, the layout store, the default columns and printing.
class TfwGridPanel : public TfwCustomFrame {
    Q_OBJECT
public:
    explicit TfwGridPanel(QWidget *parent = nullptr);
    ~TfwGridPanel() override;

    void CreateGrid();
    TfwDBGrid *Grid() const { return m_grid; }
    TfwGridStorage *Storage() const { return m_storage.get(); }
    dataset::DataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(dataset::DataSource *source);
    QString DefaultColumns;
    bool AllowColumns = true;
    std::function<void()> OnBeforePrint;
    std::function<bool(dataset::DataSet &)> OnPrintFilter;
    std::function<void()> OnShowColumns;

    QMenu *TitleMenu() const { return m_titleMenu; }
    QMenu *ViewMenu() const { return m_viewMenu; }
    TfwViewBar *ViewBar() const { return m_viewBar; }
    QStringList &TitleLines();

    // The layout in the platform's form text, and back (one column: defaults).
    QString LayoutText() const;
    void SetLayoutText(const QString &text);
    // A stored layout: none (empty text) or an unreadable one leaves the
    // grid's columns as they are.
    void ApplyStoredLayout(const QString &text);

    void PrintGrid();
    void BuildPrintReport();
    IfwGridLineReport *PrintReport() const { return m_report.get(); }
    void HideColumn();
    void ShowColumns();
    void SortAscending();
    void SortDescending();
    void ChooseTitleFont();
    void ChooseRowFont();
    void FormatColumns();
    void SelectEveryRow();
    void FindRows();
    // An inserted row opens the editor in grids that always show it.
    void EditOnInsert();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void relayoutChildren();
    TColumn *menuColumn() const;

    QPointer<dataset::DataSource> m_dataSource;
    TfwViewBar *m_viewBar = nullptr;
    TfwShape *m_line = nullptr;
    TfwDBGrid *m_grid = nullptr;
    std::unique_ptr<TfwGridStorage> m_storage;
    std::unique_ptr<IfwGridLineReport> m_report;
    std::unique_ptr<QStringList> m_titleLines;
    QMenu *m_titleMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QAction *m_sortAsc = nullptr;
    QAction *m_sortDesc = nullptr;
};

// Replaces the grid's columns by the ";"-separated field names; an empty
// list returns to one column per field.
void ApplyDefaultColumns(const QString &fieldNames, TTalvoCustomDBGrid *grid);
// Replaces the grid's columns by the described ones, in their order: a
// column's caption, width (room for its characters), read-only mark and
// visibility as described, the field's where nothing is said.
void ApplyGridColumnLayout(const QList<TfwGridColumnLayout> &columns, TTalvoCustomDBGrid *grid);
// Sends Tab (next column) or Down to the control's key handling.
// The find-in-data dialog, one shared by every grid panel, on the panel's
// data set ("Buscar..." of the panel's menu).
void FindInGridPanel(TfwGridPanel *panel);
void SendTabKey(QWidget *control);
void SendDownKey(QWidget *control);
QString GridEditorText(TTalvoCustomDBGrid *grid);
// A key pressed on a result grid that belongs to its search edit: Backspace
// empties the edit, a printable character (no Ctrl) starts a new search text
// there; the edit takes the focus. False for any other key.
bool TypeIntoSearchEdit(QKeyEvent *event, QLineEdit *edit);
// F8 of the in-place editor: the value of the row above into the current cell.
void CopyValueFromPriorRow(TTalvoCustomDBGrid *grid);

} // namespace talvo
