#pragma once

#include <QPlainTextEdit>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataAware.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QFrame;

namespace talvo {

// A multi-line edit on a text field: it shows the field's text with LF
// line breaks and writes it back with CR LF ones. Like the card edit it is
// read-only on a field that cannot be modified and obeys the annex's edit
// restriction; the text is written on leaving and when the data set posts.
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
    void bindField();
    void dataChange();
    // Whether the text may change now: the field and its annex's restriction
    // allow it and the data set can start editing.
    bool mayChange();

    TBorlandFieldDataLink m_link;
    bool m_modified = false;
    bool m_settingText = false;
};

// The long-text window: one text field of a data set in a multi-line edit.
// Unless told to keep Enter, Enter and Tab close it; the text goes into the
// record when it closes, cleaned of outer line breaks and trailing blanks.
class TfwModuleFormText : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleFormText(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDBMemo *Edit() const { return m_edit; }
    dataset::DataSource *dsDetail() const { return m_source; }
    void SetDataSet(dataset::DataSet *ds);
    dataset::DataSet *GetDataSet() const;
    void SetDataField(const QString &name);
    // On: Enter starts a new line and Tab moves on; off: both close the window.
    void SetKeepEnter(bool on);
    bool KeepEnter() const;

    void ExecuteCommand(int code) override;
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void postClose();
    // Writes the edit's text while the field's data set is being edited.
    void writeText();

    QFrame *m_panel;
    QFrame *m_shape;
    QFrame *m_bevel;
    dataset::DataSource *m_source;
    TfwDBMemo *m_edit;
};

// Hides an embedded window's tool bar, and gives its bottom bar no height,
// when none of the tool bar's items is visible.
void HideEmptyToolBar(TfwModuleForm *form);

// Puts the long-text window behind the grids' and edits' text-window button:
// the field's text in a modal window where Enter starts a new line.
void InstallModuleFormText();
// The same window on a field, run modally and freed (what the button opens).
void ZoomFieldText(dataset::Field *field);

} // namespace talvo
