#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "framework/forms/ui/fwModuleForm.h"
#include "framework/util/fwClass.h"

class QLabel;
class QPainter;
class QToolButton;

// The main menu window: area tabs, the sub-areas of the chosen area and the
// entries of the chosen sub-area, drawn from the module catalogue.
namespace talvo {

// Windows' MulDiv: a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c);

// Paints `rect` in bands from one colour to the other. direction 0: top to
// bottom from a to b; 1: top to bottom from b to a; 2: left to right from a
// to b; 3: left to right from b to a. At most `steps` bands (at least 2) of
// extent / bands pixels each; the pixels left over at the far edge take the
// end colour.
void GradientFill(QPainter &painter, const QRect &rect, QColor a, QColor b, int direction, int steps);

// The row an arrow key moves to from `current` (step +1 down, -1 up): the
// next row in that direction that is not a separator, wrapping at both ends.
// `current` when no other row can be chosen.
int NextMenuRow(const QList<bool> &separators, int current, int step);

// Where the menu's panels go, in the menu window and in the rights editor:
// the sub-area panel under tab `tab` of `tabs` starts at the tab's left edge,
// except that under the last of several tabs it ends 3 px inside that tab's
// right edge; the entries panel starts 20 px inside the sub-area panel's right
// edge; a window shorter than the panel's bottom grows to it + 60 px.
int MenuSubAreaPanelLeft(int gridLeft, int tabLeft, int tabWidth, int tab, int tabs, int panelWidth);
int MenuEntryPanelLeft(const QRect &subAreaPanel);
int MenuGrownHeight(int height, int panelBottom);
// Keeps a panel of `width` starting at `left` inside a background `room` px
// wide (1 px in from either edge), its left edge winning when it cannot fit.
int MenuPanelLeftInside(int left, int width, int room);
// Where the entries panel goes when the window is narrow: beside the sub-area
// panel on the right when it fits, otherwise on its left (overlapping it by
// the same 20 px), otherwise as far right as the background allows.
int MenuEntryPanelLeftInside(const QRect &subAreaPanel, int width, int room);
// The width a menu window needs to show every area tab: the tab strip plus
// its margins and the window frame, never below `defaultWidth`.
int MenuWidthForTabs(int tabsWidth, int frameExtra, int defaultWidth);

// A white panel of the area strip: a white-to-silver shade from 15 px below
// its top and a grey line along its bottom.
class TPanelMenu : public QFrame {
    Q_OBJECT
public:
    explicit TPanelMenu(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TMainMenuForm;

// A one-column grid of sub-areas or entries, drawn by hand.
class TMenuRowGrid : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString caption;
        bool separator = false;
        bool greyed = false;
    };
    TMenuRowGrid(TMainMenuForm *form, QWidget *parent);

    void SetRows(const QList<Row> &rows);
    const QList<Row> &Rows() const { return m_rows; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int CurrentRow() const { return m_row; }
    // Selects a row that is not a separator; false and nothing changed otherwise.
    bool SelectRow(int row);
    int RowAt(int y) const;
    int RowTop(int row) const;
    static int RowHeight(const Row &row) { return row.separator ? 10 : 20; }
    int TotalHeight() const;

signals:
    void rowChanged(int row);
    void rowEntered(int row); // Enter
    void rowClicked(int row); // left button pressed on a row
    void rowReleased(int row); // left button released over the row it was pressed on

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TMainMenuForm *m_form;
    QList<Row> m_rows;
    int m_row = -1;
    int m_pressedRow = -1; // the row the left button went down on, here
};

// The strip of area tabs: one column per area.
class TMenuAreaGrid : public QWidget {
    Q_OBJECT
public:
    explicit TMenuAreaGrid(QWidget *parent);
    void SetAreas(const QStringList &captions);
    int Count() const { return static_cast<int>(m_captions.size()); }
    int Column() const { return m_column; }
    void SetColumn(int column);
    int ColumnLeft(int column) const;
    int ColumnWidth(int column) const { return m_widths.value(column); }
    int ColumnAt(int x) const;

signals:
    void columnClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList m_captions;
    QList<int> m_widths;
    int m_column = 0;
};

class TMainMenuForm : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TMainMenuForm(QWidget *owner = nullptr);
    ~TMainMenuForm() override;

    // Where the per-user values live: the modules key plus the class name.
    static QString RegistryKey();

    // The program's catalogue (not owned).
    void SetCatalogue(TfwModulesCollection *catalogue) { m_catalogue = catalogue; }
    // Whether the window or command behind an entry's code exists in this
    // program; an entry without one is greyed and never runs. Every entry
    // is built when none is set.
    using BuiltCheck = std::function<bool(const QString &code)>;
    void SetBuiltCheck(BuiltCheck check) { m_isBuilt = std::move(check); }
    bool IsEntryBuilt(const TfwModule &entry) const;
    TfwModulesCollection *Catalogue() const { return m_catalogue; }

    void BuildAreas();
    void SelectArea(int n);
    void PlaceSubAreaPanel(int n);
    void ToggleSubArea(int row);
    bool SubAreaHasPermitted(int row) const;
    void ShowEntries(int n);
    void CloseEntries();
    void RunEntry(int row);
    void RefreshEntries();
    void RestoreHeight();
    void SetTitle(const QString &text);

    // State for the main window and tests.
    int AreaCount() const { return static_cast<int>(m_areas.size()); }
    int CurrentArea() const;
    int CurrentSubArea() const;
    int CurrentEntry() const;
    int OpenSubArea() const { return m_openSubArea; }
    bool EntriesOpen() const;
    bool KeyboardMode() const { return m_keyboardMode; }
    QString TitleText() const;
    TMenuAreaGrid *AreaGrid() const { return m_gridAreas; }
    TMenuRowGrid *SubAreaGrid() const { return m_gridSubAreas; }
    TMenuRowGrid *EntryGrid() const { return m_gridModuls; }
    QWidget *SubAreaPanel() const { return m_panGridSubAreas; }
    QWidget *EntryPanel() const { return m_panModuls; }
    QWidget *Background() const { return m_panelFondo; }
    // The tab strip's scroll buttons, shown when the tabs do not fit.
    QToolButton *AreaScrollLeft() const { return m_scrollLeft; }
    QToolButton *AreaScrollRight() const { return m_scrollRight; }
    // Scrolls the tab strip by whole tabs (negative: to the left).
    void ScrollAreas(int tabs);
    // The part of the tab strip where tabs show, in strip coordinates.
    int AreaStripRight() const;
    // The widget whose height the window's size rules change: the child
    // window's frame, or the window itself when it stands alone.
    QWidget *FrameWidget() const;

    // Called by the grids.
    void KeyDown(int key); // any key: keyboard mode
    void SubAreaMouseMove();
    void MoveInGrid(TMenuRowGrid *grid, int step);

    void LoadUserData() override;
    void SaveUserData() override;
    void PlaceWindow() override;
    void AfterShowModule() override;
    // Closing never frees the menu: it hands over to another child window, or,
    // as the only child, minimises and asks the program to end. The main
    // window frees it with Free() when the program ends.
    bool CanClose() override;

signals:
    // An entry with a code was chosen: the main window runs it.
    void entryChosen(const talvo::TfwModule &entry);
    // A title label was clicked.
    void aboutRequested();
    // F5: the main window's company choice.
    void openCompanyRequested();
    // The menu was closed as the main window's only child: the program ends.
    void programEndRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activeChanged(bool active);
    void subAreaRowChanged(int row);
    void placeShadows();
    void growToFit();
    void growToFitEntries();
    void keepPanelsInside();
    void resizeFrameHeight(int height);
    void widenToTabs();
    void rememberNormalBounds();
    void layoutStrip();
    void ensureAreaVisible(int n);
    bool gripEvent(QEvent *event);
    int subAreaCatalogueIndex(int row) const;
    QList<TMenuRowGrid::Row> entryRows() const;

    TfwModulesCollection *m_catalogue = nullptr;
    BuiltCheck m_isBuilt;
    int m_areaScroll = 0; // pixels of the tab strip scrolled out on the left
    QPoint m_gripPress; // global position where a resize by the grip began
    QSize m_gripSize;
    bool m_gripDrag = false;
    bool m_placedByDefault = false; // no stored bounds at the last show
    QRect m_normalBounds; // the frame's last bounds in normal state, full height
    QList<int> m_areas; // catalogue positions of the areas
    QList<int> m_subAreas; // catalogue positions of the current area's sub-areas
    QList<TfwModule> m_entries; // copies of the open sub-area's visible entries
    int m_areaIndex = -1; // catalogue position of the current area
    int m_subAreaIndex = -1; // catalogue position of the open sub-area
    int m_openSubArea = -1;
    int m_areaActual = 1;
    int m_subAreaActual = 1;
    int m_modulActual = -1;
    bool m_modulActualUsed = false;
    bool m_keyboardMode = false;
    int m_mouseMoves = 0;
    int m_restoreHeight = 0;
    bool m_active = false;
    bool m_ending = false;
    bool m_watchingFrame = false;

    QWidget *m_panParentAreas = nullptr;
    TMenuAreaGrid *m_gridAreas = nullptr;
    TPanelMenu *m_leftPanel = nullptr;
    TPanelMenu *m_rightPanel = nullptr;
    QWidget *m_panelFondo = nullptr;
    QFrame *m_panGridSubAreas = nullptr;
    TMenuRowGrid *m_gridSubAreas = nullptr;
    QFrame *m_panModuls = nullptr;
    TMenuRowGrid *m_gridModuls = nullptr;
    QWidget *m_shadows[4] = {};
    QToolButton *m_scrollLeft = nullptr;
    QToolButton *m_scrollRight = nullptr;
    QWidget *m_grip = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_titleShadow = nullptr;
};

} // namespace talvo
