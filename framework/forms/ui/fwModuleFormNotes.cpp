/*
 * Shows one text field of a record in a memo and ties it to the window's saving and closing. The
 * memo edits through m_source, while SetDataSet also enters that data set in the window's own
 * list, so both must change together. Text typed in the memo is pushed into the record by
 * writeMemo, which runs on Escape and again in CanClose, before the base decides.
 */
#include "framework/forms/ui/fwModuleFormNotes.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>

#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleFormText.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

TfwModuleFormNotes::TfwModuleFormNotes(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
    const TfwTextPanel panel = MakeTextPanel(ClientArea());
    m_panel = panel.panel;
    m_shape = panel.shape;
    m_bevel = panel.bevel;
    m_source = new dataset::DataSource(this);
    m_source->setObjectName(QStringLiteral("dsDetail"));
    m_memo = new TfwDBMemo(m_panel);
    m_memo->setObjectName(QStringLiteral("DBMemo"));
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC4)); // pale yellow
    m_memo->setPalette(pal);
    m_memo->SetDataSource(m_source);
    m_memo->SetDataField(QStringLiteral("Notas"));
    m_memo->installEventFilter(this);
    panel.AddEditor(m_memo);
    if (embedded)
        m_shape->hide();
}

void TfwModuleFormNotes::AfterConstruction()
{
    // After the base, whose last step sets the record commands by edit mode.
    TfwModuleDBForm::AfterConstruction();
    BottomBar()->show();
    actNew->setEnabled(false);
    for (QAction *a : {actSave, actSaveAndClose, actZoom, actRefresh, actDelete})
        a->setEnabled(true);
}

void TfwModuleFormNotes::SetDataField(const QString &name)
{
    m_memo->SetDataField(name);
}

void TfwModuleFormNotes::SetDataSet(dataset::DataSet *ds)
{
    // Save, the close question and Escape work on the window's data sets:
    // the notes take the place of the ones set before, others stay.
    const dataset::DataSet *previous = m_source->dataSet();
    // Example: with A and the old notes set in the list, setting B gives kept = [A] and a final
    // list of [A, B]. Passing null ends with [A], and passing the set already in use enters it
    // once, not twice.
    QList<dataset::DataSet *> kept;
    for (int i = 0; i < DataSets()->Count(); ++i)
        if (dataset::DataSet *other = DataSets()->GetItem(i)->DataSet(); other && other != previous && other != ds)
            kept << other;
    DataSets()->Clear();
    for (dataset::DataSet *other : kept)
        DataSets()->Add(other);
    if (ds)
        DataSets()->Add(ds);
    m_source->setDataSet(ds);
}

dataset::DataSet *TfwModuleFormNotes::GetDataSet() const
{
    return m_source->dataSet();
}

void TfwModuleFormNotes::ModuleShown()
{
    HideEmptyToolBar(this);
    const dataset::DataSet *ds = GetDataSet();
    // Takes back the Delete that AfterConstruction enabled, for an open data set that cannot be
    // modified; a closed or absent one leaves it as it is.
    if (ds && ds->Active() && !ds->CanModify())
        actDelete->setEnabled(false);
}

void TfwModuleFormNotes::writeMemo()
{
    const dataset::DataSet *ds = GetDataSet();
    if (ds && ds->IsEditing())
        m_memo->UpdateRecord();
}

bool TfwModuleFormNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        try {
            writeMemo();
            // The close is queued so that the memo is not destroyed inside its own key event; the
            // QPointer covers a window that goes before the call runs.
            if (!Embedded() && CanCloseOnEscape())
                QMetaObject::invokeMethod(
                    this,
                    [self = QPointer<TfwModuleFormNotes>(this)] {
                        if (self)
                            self->CloseModule();
                    },
                    Qt::QueuedConnection);
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
        // Escape is consumed even when the write failed or closing is not allowed, so the memo
        // does not act on it.
        return true;
    }
    return TfwModuleDBForm::eventFilter(watched, event);
}

bool TfwModuleFormNotes::CanClose()
{
    // Written first, so the base's checks come after the typed text has reached the record.
    writeMemo();
    return TfwModuleDBForm::CanClose();
}

} // namespace talvo
