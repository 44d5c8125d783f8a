#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "framework/forms/core/fwEditorRules.h"
#include "framework/forms/ui/fwDataAware.h"
#include "platform/dataset/core/DataSource.h"

// The framework's single-field data controls of card forms.
namespace talvo {

class TfwFieldAnnex;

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
    std::function<void(TfwDBEdit *)> OnButtonClick;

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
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

} // namespace talvo
