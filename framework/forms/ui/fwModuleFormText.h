#pragma once

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QFrame;

namespace talvo {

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

// The client of the small text windows: "Panel1" filling the window's client
// area, with "Shape1" and "Bevel1" above the window's editor.
struct TfwTextPanel {
    QFrame *panel;
    QFrame *shape;
    QFrame *bevel;
    // Puts the editor (made with `panel` as its parent) below them, taking the rest.
    void AddEditor(QWidget *editor) const;
};
TfwTextPanel MakeTextPanel(QWidget *clientArea);

// Hides an embedded window's tool bar, and gives its bottom bar no height,
// when none of the tool bar's items is visible.
void HideEmptyToolBar(TfwModuleForm *form);

// Puts the long-text window behind the grids' and edits' text-window button:
// the field's text in a modal window where Enter starts a new line.
void InstallModuleFormText();
// The same window on a field, run modally and freed (what the button opens).
void ZoomFieldText(dataset::Field *field);

} // namespace talvo
