#pragma once

#include <QImage>

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "framework/forms/core/fwEditorRules.h"
#include "framework/forms/ui/fwDataAware.h"
#include "platform/dataset/core/DataSource.h"

// The framework's single-field data controls of card forms.
class QMenu;

namespace talvo {

class TfwFieldAnnex;
class TfwLookUpList;
class TfwLookUpListPopup;
class TPopupListbox;
class TfwDBEdit;

// The text area of a multi-line edit: its keys and focus go through the edit.
class TfwDBEditLines final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TfwDBEditLines(TfwDBEdit *edit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TfwDBEdit *m_edit;
};

// Follows one field of a data source: tells its control when the link turns
// active or inactive, when the field's value changes and when pending text
// must be written.
class TBorlandFieldDataLink final : public dataset::DataLink {
public:
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    // The bound field; none when the link is inactive or names no field.
    dataset::Field *Field() const;

    std::function<void()> OnActiveChange;
    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override;
    void RecordChanged(dataset::Field *field) override;
    void UpdateData() override;

private:
    QString m_fieldName;
};

// The card forms' edit: a line edit on a field that takes what the field's
// annex declares (buttons, the edit restriction) and the card keys (Enter and
// the arrows move between controls).
class TfwDBEdit : public QLineEdit, public IfwDataAwareControl {
    Q_OBJECT
public:
    explicit TfwDBEdit(QWidget *parent = nullptr);
    ~TfwDBEdit() override;

    void SetDataSource(dataset::DataSource *source);
    dataset::DataSource *DataSource() const { return m_link.dataSource(); }
    void SetDataField(const QString &name);
    QString DataField() const { return m_link.FieldName(); }
    dataset::DataSource *ControlDataSource() const override { return DataSource(); }
    dataset::Field *BoundField() const { return m_link.Field(); }
    TfwFieldAnnex *Annex() const { return m_annex; }

    int ButtonWidth = EditorButtonWidth;
    bool ArrowKeysMove = true;
    // The most rows the list of choices shows.
    int DropDownCount = 12;
    // In a multi-line edit Enter inserts a line break instead of moving on.
    bool WantReturns = false;
    std::function<void(TfwDBEdit *)> OnButtonClick;

    // Frame: 0 the default (2), 1 to 4 flat (2 with a one-pixel frame), 5 a
    // single border, 6 flat on the button face with a dotted bottom line.
    int BorderKind() const { return m_borderKind; }
    void SetBorderKind(int kind);
    // The colour of the frames.
    static QColor FrameColor();
    // The colour outside the focus (the focused edit is pale yellow).
    QColor Color() const;
    void SetColor(const QColor &color);
    // The margin around the text for a font: 2, 3 with a style, plus one for
    // each of the sizes above 8, 12, 16 and 20 points; the text keeps twice
    // the margin on the left and the right.
    static int TextMargin(const QFont &font);
    // The number pattern or date-time pattern of the text shown outside the focus.
    QString Format() const { return m_format; }
    void SetFormat(const QString &format);
    // An edit mask replacing the field's.
    QString Mask() const { return m_mask; }
    void SetMask(const QString &mask);
    // A multi-line edit shows its text in a plain-text area.
    bool MultiLine() const { return m_lines != nullptr; }
    void SetMultiLine(bool on);
    TfwDBEditLines *LinesEditor() const { return m_lines; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    // The text being edited (the plain-text area's in a multi-line edit).
    QString EditText() const;

    // Takes what the bound field's annex declares (run whenever the link
    // turns active or inactive).
    void BindFieldAnnex();
    const TfwEditorButtons &Buttons() const { return m_buttons; }
    const QStringList &Items() const { return m_items; }
    QString LookupModule() const { return m_lookupModule; }
    bool IsDateField() const { return m_dateField; }
    bool IsTextWindowField() const { return m_textWindow; }
    // Whether the annex's edit restriction lets the value change now.
    bool CanEditInState() const;
    // Writes the pending text into the field; throws when the field refuses it.
    void UpdateRecord();
    bool Modified() const { return m_modified; }

    // The ellipsis: the button event (after writing the pending text), else
    // the lookup module.
    void ButtonClick();
    // Opens the lookup module the annex names, with the user's permission
    // check, and writes the chosen value.
    void OpenLookupModule();
    // The calendar on the date the text names (today when it names none);
    // writes the picked date as short-date text.
    void PickDate();
    // The text window on the field.
    void ZoomText();
    // Runs the popup menu's default item when it is visible and enabled.
    void ClickDefaultMenuItem();
    // Double click: the item after the one shown, the first after the last.
    void SelectNextItem();
    // True while a window opened from the edit runs.
    bool PopupRunning() const { return m_popupRunning; }

    // Drops the list of choices or the lookup list under (or above) the edit;
    // without a list, a lookup module opens instead.
    void DropDown();
    // Closes the dropped list, writing its choice when accepted.
    void CloseUp(bool accept);
    bool DroppedDown() const { return m_droppedDown; }
    TPopupListbox *ItemList() const { return m_itemList; }
    TfwLookUpListPopup *LookupPopup() const { return m_lookupPopup; }
    QMenu *PopupMenu() const;
    // The buttons' rectangles (empty when not shown).
    QRect ArrowButtonRect() const;
    QRect EllipsisButtonRect() const;
    bool ArrowPressed() const { return m_arrowPressed; }
    bool EllipsisPressed() const { return m_ellipsisPressed; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TfwDBEditLines;
    // The keys of the edit, for both text areas; true when consumed.
    bool handleKey(QKeyEvent *event);
    // Keys while a list is dropped; true when consumed.
    bool handleDroppedKey(QKeyEvent *event);
    void enterFocus();
    void leaveFocus(QFocusEvent *event);
    void doubleClick();
    void showText(const QString &text);
    void selectAllText();
    void caretToEnd();
    void insertText(const QString &text);
    bool inButtonArea(const QPoint &pos) const;
    void updatePressed(const QPoint &pos);
    void endTracking();
    void layoutLines();
    void applyMargins();
    void applyColor();
    QString formattedText(const dataset::Field &field) const;
    void dataChange();
    // Whether a key may change the text: the restriction and the field allow
    // it and the data set can start editing.
    bool mayChange();
    // Writes the pending text; on failure selects all, keeps the focus and
    // reports the error. False when the write failed.
    bool writeOrStay();
    void moveFocus(bool next);
    // Page keys move the main record of the data-editing window holding the
    // edit; false when the key is not one of them or there is no such window.
    bool moveMainRecord(const QKeyEvent *event);
    // Writes a chosen value when the restriction allows it.
    void applyValue(const QVariant &value);
    void guarded(const std::function<void()> &action);

    TBorlandFieldDataLink m_link;
    TfwFieldAnnex *m_annex = nullptr;
    TfwEditorButtons m_buttons;
    QStringList m_items;
    QString m_lookupModule;
    QPointer<QObject> m_popupMenu;
    bool m_dateField = false;
    bool m_textWindow = false;
    bool m_modified = false;
    bool m_settingText = false;
    bool m_popupRunning = false;
    bool m_dropSpace = false; // the space of Ctrl+Space
    bool m_droppedDown = false;
    bool m_tracking = false;
    bool m_arrowPressed = false;
    bool m_ellipsisPressed = false;
    bool m_wordWrap = false;
    int m_borderKind = 0;
    QColor m_outsideColor;
    QString m_format;
    QString m_mask;
    TfwDBEditLines *m_lines = nullptr;
    TPopupListbox *m_itemList = nullptr;
    TfwLookUpListPopup *m_lookupPopup = nullptr;
    QPointer<TfwLookUpList> m_lookupList; // from the annex, or made from the class (owned)
    TfwLookUpList *m_ownedList = nullptr;
    const QMetaObject *m_lookupClass = nullptr;
    QPointer<QObject> m_savedPopupMenu;
};

// A data-aware memo: the plain text of a field, shown with LF line breaks and
// stored with CR LF ones. Typing puts the data set into edit, within the
// annex's edit restriction; a field that cannot be modified gives a read-only
// memo. The text goes into the field when the memo is left and when the data
// set posts; Escape over a pending change brings the field's text back.
class TfwDBMemo : public QPlainTextEdit, public IfwDataAwareControl {
    Q_OBJECT
public:
    explicit TfwDBMemo(QWidget *parent = nullptr);
    ~TfwDBMemo() override;
    void SetDataSource(dataset::DataSource *source);
    dataset::DataSource *DataSource() const { return m_link.dataSource(); }
    void SetDataField(const QString &name);
    QString DataField() const { return m_link.FieldName(); }
    dataset::DataSource *ControlDataSource() const override { return DataSource(); }
    dataset::Field *BoundField() const { return m_link.Field(); }

    // Whether Enter starts a new line; otherwise the key goes to the window.
    bool WantReturns = true;
    bool Modified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }
    // The text as it is stored (CR LF line breaks).
    QString Text() const;
    // Writes the pending text into the field; throws when the field refuses it.
    void UpdateRecord();
    // Writes the pending text through the data link; on failure selects
    // all, keeps the focus and reports the error. False when it failed.
    bool WriteOrStay();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void activeChange();
    void dataChange();
    // Whether the text may change now: the field and its annex's restriction
    // allow it and the data set can start editing.
    bool mayChange();

    TBorlandFieldDataLink m_link;
    bool m_modified = false;
    bool m_settingText = false;
};

// A data-aware image: the picture a blob field holds.
class TfwDBImage : public QWidget, public IfwDataAwareControl {
    Q_OBJECT
public:
    explicit TfwDBImage(QWidget *parent = nullptr);
    ~TfwDBImage() override;
    void SetDataSource(dataset::DataSource *source);
    dataset::DataSource *DataSource() const { return m_link.dataSource(); }
    void SetDataField(const QString &name);
    QString DataField() const { return m_link.FieldName(); }
    dataset::DataSource *ControlDataSource() const override { return DataSource(); }
    dataset::Field *BoundField() const { return m_link.Field(); }
    // True when the field holds a picture that could be read.
    bool HasPicture() const { return !m_picture.isNull(); }
    QImage Picture() const { return m_picture; }
    // Puts the data set in edit state and stores the picture in the field
    // (as BMP, the form existing rows hold); a null picture empties it.
    void SetPicture(const QImage &picture);
    // Writes what the control holds into the record.
    void UpdateRecord();
    void CopyToClipboard();
    void PasteFromClipboard();
    void CutToClipboard();
    // The bytes a picture is stored as.
    static QByteArray StoredBytes(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dataChange();

    TBorlandFieldDataLink m_link;
    QImage m_picture;
};

// A read-only text showing a field's value.
class TfwDBText : public QLabel {
    Q_OBJECT
public:
    explicit TfwDBText(QWidget *parent = nullptr);
    ~TfwDBText() override;
    void SetDataSource(dataset::DataSource *source);
    dataset::DataSource *DataSource() const { return m_link.dataSource(); }
    void SetDataField(const QString &name);
    QString DataField() const { return m_link.FieldName(); }
    dataset::Field *BoundField() const { return m_link.Field(); }

protected:
    // The text shown for the bound field.
    virtual QString FieldText(const dataset::Field &field) const;
    void dataChange();

private:
    TBorlandFieldDataLink m_link;
};

// The caption of a field: its display label, with a colon when ShowColon.
class TfwDBFieldLabel final : public TfwDBText {
    Q_OBJECT
public:
    explicit TfwDBFieldLabel(QWidget *parent = nullptr);
    bool ShowColon() const { return m_showColon; }
    void SetShowColon(bool show);

protected:
    QString FieldText(const dataset::Field &field) const override;

private:
    bool m_showColon = true;
};

// Whether the focused data edit of `card` is bound to `field` (the user is
// typing in that field's edit).
bool CardFieldHasFocus(const QWidget &card, const dataset::Field *field);
// Focus to the first edit of `card` bound to `field`; false when none is.
bool FocusCardField(QWidget &card, dataset::Field *field);

} // namespace talvo
