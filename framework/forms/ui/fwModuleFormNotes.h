#pragma once

#include "framework/forms/ui/fwModuleDBForm.h"

class QFrame;

namespace talvo {

class TfwDBMemo;

// The notes of a record: a memo on one field ("Notas" unless told
// otherwise) saved with the window's record commands.
class TfwModuleFormNotes : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwModuleFormNotes(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void AfterConstruction() override;

    TfwDBMemo *DBMemo() const { return m_memo; }
    dataset::DataSource *dsDetail() const { return m_source; }
    void SetDataField(const QString &name);
    // The data set of the notes; it becomes the one the window saves.
    void SetDataSet(dataset::DataSet *ds);
    dataset::DataSet *GetDataSet() const;

    bool CanClose() override;

protected:
    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the memo's text while its data set is being edited.
    void writeMemo();

    QFrame *m_panel;
    QFrame *m_shape;
    QFrame *m_bevel;
    dataset::DataSource *m_source;
    TfwDBMemo *m_memo;
};

} // namespace talvo
