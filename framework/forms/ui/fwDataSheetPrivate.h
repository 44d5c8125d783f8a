#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QWidget>

#include "framework/forms/ui/fwDataSheet.h"
#include "platform/dataset/core/DataSource.h"

class QListWidget;
class QToolButton;

// Pieces of the data sheet that only the sheet uses: its data link and its
// in-place editor (kept apart so the framework's grid editor can take its place).
namespace talvo {

// Follows the bound data set; remembers whether the sheet itself started the
// data set's edit, so that only such edits take typed text.
class TfwDataSheetDataLink final : public dataset::DataLink {
public:
    explicit TfwDataSheetDataLink(TfwCustomDataSheet *sheet)
        : m_sheet(sheet)
    {
    }
    bool SheetEdit() const { return m_sheetEdit; }
    void SetSheetEdit(bool on) { m_sheetEdit = on; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(dataset::Field *field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    TfwCustomDataSheet *m_sheet;
    bool m_sheetEdit = false;
};

class TfwDataSheetLineEdit;

// The editor over the current value cell: a line edit, a list button that
// drops the node's items and an ellipsis button that runs its button event.
class TfwDataSheetEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 14;

    explicit TfwDataSheetEditor(TfwCustomDataSheet *sheet);
    ~TfwDataSheetEditor() override;

    QLineEdit *LineEdit() const;
    // Takes the buttons of the current node.
    void BindNode(TfwDataSheetNode *node);
    bool HasListButton() const { return m_hasList; }
    bool HasEllipsisButton() const { return m_hasEllipsis; }
    void DropDown();
    void CloseUp(bool accept);
    bool DroppedDown() const;
    void ButtonClick();
    void SearchList(QChar c);
    void ClickDefaultMenuItem();
    // Applies a picked value to the node (a filter text ending in an operator is completed).
    void ApplyValue(const QVariant &value);
    void SetFocusedLook(bool focused);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TfwDataSheetLineEdit;
    void layoutButtons();

    TfwCustomDataSheet *m_sheet;
    TfwDataSheetLineEdit *m_edit;
    QToolButton *m_listButton;
    QToolButton *m_ellipsisButton;
    QListWidget *m_list = nullptr;
    QString m_searchText;
    QElapsedTimer m_searchClock;
    TfwDataSheetNode *m_node = nullptr;
    bool m_hasList = false;
    bool m_hasEllipsis = false;
};

// The line edit of the sheet's editor: asks the sheet before a key changes
// the text and hands navigation keys to the sheet.
class TfwDataSheetLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    TfwDataSheetLineEdit(TfwCustomDataSheet *sheet, TfwDataSheetEditor *editor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool forwardsToSheet(const QKeyEvent *event) const;
    TfwCustomDataSheet *m_sheet;
    TfwDataSheetEditor *m_editor;
};

} // namespace talvo
