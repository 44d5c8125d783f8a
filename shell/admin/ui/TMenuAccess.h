#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "framework/forms/ui/fwModuleForm.h"
#include "shell/admin/MenuAccess.h"

class QFrame;

// The rights editor "Permisos de Acceso": which menu entries the members of
// one group may run, ticked on the editor's own copy of the menu tree.
namespace talvo {

class TFrmETalvoImagenes;
class TfwConnection;
class TMenuAccess;

// The area tabs of the editor: 80 px each, the chosen one filled and outlined.
class TMenuAccessAreas : public QWidget {
    Q_OBJECT
public:
    explicit TMenuAccessAreas(QWidget *parent);
    void SetAreas(const QStringList &captions);
    int Count() const { return static_cast<int>(m_captions.size()); }
    int Column() const { return m_column; }
    void SetColumn(int column);
    static constexpr int kTabWidth = 80;

signals:
    void columnClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList m_captions;
    int m_column = 0;
};

// The sub-area or entry rows, drawn by hand with their check pictures.
class TMenuAccessGrid : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString caption;
        bool separator = false;
        bool restricted = false;
        bool checked = false;
    };
    TMenuAccessGrid(TMenuAccess *form, bool subAreas, QWidget *parent);
    void SetRows(const QList<Row> &rows);
    const QList<Row> &Rows() const { return m_rows; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int CurrentRow() const { return m_row; }
    bool SelectRow(int row);
    int RowTop(int row) const;
    int RowAt(int y) const;
    int TotalHeight() const;
    static int RowHeight(const Row &row) { return row.separator ? 10 : 18; }
    static constexpr int kCheckWidth = 22;

signals:
    void checkPressed(int row); // left button on the check column (sub-areas)
    void rowClicked(int row);
    void rowReleased(int row);
    void rowEntered(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TMenuAccess *m_form;
    TFrmETalvoImagenes *m_images;
    bool m_subAreas;
    QList<Row> m_rows;
    int m_row = -1;
};

class TMenuAccess : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TMenuAccess(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void LoadTree(const TfwModulesCollection &catalogue);
    TMenuAccessTree &Tree() { return m_tree; }
    void BuildAreas();
    void SelectArea(int n);
    void SetSubAreaEntries(int row);
    void ToggleSubArea(int row);
    void ToggleEntry(int row);
    void CloseEntries();
    bool Changed() const { return m_tree.Changed(); }

    int CurrentArea() const;
    bool EntriesOpen() const;
    int OpenSubArea() const { return m_openSubArea; }
    TMenuAccessAreas *AreaGrid() const { return m_areas; }
    TMenuAccessGrid *SubAreaGrid() const { return m_subAreaGrid; }
    TMenuAccessGrid *EntryGrid() const { return m_entryGrid; }
    QFrame *SubAreaPanel() const { return m_subAreaPanel; }
    QFrame *EntryPanel() const { return m_entryPanel; }
    bool KeyboardMode() const { return m_keyboardMode; }

    // Called by the grids.
    void KeyDown(int key);
    void SubAreaMouseMove();
    void MoveInGrid(TMenuAccessGrid *grid, int step);

    // "Position" under the editor's own key, placed like the menu window.
    static QString RegistryKey();
    void SaveUserData() override;
    void PlaceWindow() override;
    bool CanClose() override;
    void AfterShowModule() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showEntries(int row);
    void refreshRows();
    QList<TMenuAccessGrid::Row> subAreaRows() const;
    QList<TMenuAccessGrid::Row> entryRows() const;
    void growToFit();

    TMenuAccessTree m_tree;
    QList<int> m_areaIndexes;
    QList<int> m_subAreas; // tree positions of the current area's sub-areas
    QList<int> m_entries; // tree positions of the open sub-area's entries
    int m_openSubArea = -1;
    bool m_keyboardMode = false;
    int m_mouseMoves = 0;
    int m_lastKey = 0;

    QWidget *m_strip = nullptr;
    TMenuAccessAreas *m_areas = nullptr;
    QWidget *m_background = nullptr;
    QFrame *m_subAreaPanel = nullptr;
    TMenuAccessGrid *m_subAreaGrid = nullptr;
    QFrame *m_entryPanel = nullptr;
    TMenuAccessGrid *m_entryGrid = nullptr;
};

// The group's rights in the editor, stored on OK in one transaction. The
// administrators' group is refused with a warning before the editor opens.
// Returns whether rights were stored.
bool EditGroupModuleRights(QWidget *owner, TfwConnection *connection, const QString &group);

} // namespace talvo
