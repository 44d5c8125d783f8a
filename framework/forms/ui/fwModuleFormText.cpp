/*
 * Edits one text field in a multi-line memo and settles when that text reaches the record. The
 * window is given a data set, then a field; eventFilter turns Escape, Enter and Tab into a queued
 * close, and CanClose writes and tidies the text before the base decides. ZoomFieldText runs the
 * same window modally for a field, and InstallModuleFormText registers that as the zoomText
 * service. MakeTextPanel and HideEmptyToolBar are helpers that other small text windows can share.
 */
#include "framework/forms/ui/fwModuleFormText.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwTextRules.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Null and browse states give false, which keeps Post and UpdateRecord from running outside an
// edit.
bool inEditState(const dataset::DataSet *ds)
{
    if (!ds)
        return false;
    const dataset::DataSetState s = ds->State();
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert || s == dataset::DataSetState::SetKey;
}

// Enter on the numeric keypad carries KeypadModifier, so that one is masked out and the key counts
// as plain; Shift+Enter does not.
bool plainKey(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TfwTextPanel MakeTextPanel(QWidget *clientArea)
{
    TfwTextPanel p {};
    p.panel = new QFrame(clientArea);
    p.panel->setObjectName(QStringLiteral("Panel1"));
    p.shape = new QFrame(p.panel);
    p.shape->setObjectName(QStringLiteral("Shape1"));
    p.shape->setFrameShape(QFrame::Box);
    p.bevel = new QFrame(p.panel);
    p.bevel->setObjectName(QStringLiteral("Bevel1"));
    p.bevel->setFrameShape(QFrame::HLine);
    auto *inner = new QVBoxLayout(p.panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(p.shape);
    inner->addWidget(p.bevel);
    auto *outer = new QVBoxLayout(clientArea);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(p.panel);
    return p;
}

// The cast relies on the QVBoxLayout that MakeTextPanel gave the panel; stretch 1 gives the editor
// the height the other two frames leave.
void TfwTextPanel::AddEditor(QWidget *editor) const
{
    static_cast<QVBoxLayout *>(panel->layout())->addWidget(editor, 1);
}

void HideEmptyToolBar(TfwModuleForm *form)
{
    if (!form->Embedded() || !form->ToolBar())
        return;
    for (QAction *a : form->ToolBar()->actions())
        if (a->isVisible())
            return;
    form->ToolBar()->hide();
    form->BottomBar()->setFixedHeight(0);
}

TfwModuleFormText::TfwModuleFormText(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    CloseOnEscape = false;
    EnterAsTab = false;
    const TfwTextPanel panel = MakeTextPanel(ClientArea());
    m_panel = panel.panel;
    m_shape = panel.shape;
    m_bevel = panel.bevel;
    m_source = new dataset::DataSource(this);
    m_source->setObjectName(QStringLiteral("dsDetail"));
    m_edit = new TfwDBMemo(m_panel);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // This flag doubles as the KeepEnter setting, which eventFilter reads to decide whether Enter
    // and Tab close.
    m_edit->WantReturns = false;
    m_edit->SetDataSource(m_source);
    m_edit->installEventFilter(this);
    panel.AddEditor(m_edit);
    if (embedded) {
        m_shape->hide();
        m_bevel->hide();
    }
}

void TfwModuleFormText::mfOnCreate()
{
    BottomBar()->show();
    QMenu *module = AddMenu(QStringLiteral("&Módulo"), QStringLiteral("ModuleMenuItem"));
    AddAction(QStringLiteral("Cerrar"), module, 0, -1, QStringLiteral("actClose"), QStringLiteral("F4"),
        [this](QAction *) { CloseModule(); });
}

void TfwModuleFormText::ModuleShown()
{
    HideEmptyToolBar(this);
}

void TfwModuleFormText::SetDataSet(dataset::DataSet *ds)
{
    m_source->setDataSet(ds);
}

dataset::DataSet *TfwModuleFormText::GetDataSet() const
{
    return m_source->dataSet();
}

void TfwModuleFormText::SetDataField(const QString &name)
{
    SetModuleCaption(QString());
    m_edit->SetDataField(name);
    if (const dataset::Field *field = m_edit->BoundField())
        SetModuleCaption(field->DisplayLabel());
}

void TfwModuleFormText::SetKeepEnter(bool on)
{
    m_edit->WantReturns = on;
}

bool TfwModuleFormText::KeepEnter() const
{
    return m_edit->WantReturns;
}

void TfwModuleFormText::ExecuteCommand(int code)
{
    if (code != 1) {
        TfwModuleStoreForm::ExecuteCommand(code);
        return;
    }
    // A record not being edited is not posted; the modified flag is cleared either way, so Escape
    // afterwards closes without asking.
    const dataset::Field *field = m_edit->BoundField();
    dataset::DataSet *ds = field ? field->dataSet() : nullptr;
    if (inEditState(ds))
        ds->Post();
    m_edit->SetModified(false);
}

// Queued so that the window is not destroyed while the edit is still handling the key that closes
// it; the QPointer drops the call if the window has gone by then.
void TfwModuleFormText::postClose()
{
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TfwModuleFormText>(this)] {
            if (self)
                self->CloseModule();
        },
        Qt::QueuedConnection);
}

bool TfwModuleFormText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return TfwModuleStoreForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape: {
        if (!m_edit->Modified()) {
            postClose();
            return true;
        }
        // Yes only closes, since CanClose writes the text. No clears the modified flag first, so
        // CanClose skips the cleaning. Cancel matches neither branch and the window stays open.
        const int answer = ShowMessageBox(QStringLiteral("¿Desea guardar los cambios pendientes?"), ModuleCaption(),
            mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 1, false, 0);
        if (answer == mrYes) {
            postClose();
        } else if (answer == mrNo) {
            m_edit->SetModified(false);
            postClose();
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // With KeepEnter on, or with Shift or Ctrl held, the key goes on to the base filter and
        // can reach the edit.
        if (!plainKey(key) || KeepEnter())
            break;
        postClose();
        return true;
    default:
        break;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

void TfwModuleFormText::writeText()
{
    const dataset::Field *field = m_edit->BoundField();
    if (field && inEditState(field->dataSet()))
        m_edit->UpdateRecord();
}

bool TfwModuleFormText::CanClose()
{
    // Read before writeText, so the test below does not depend on what writing does to the flag.
    const bool changed = m_edit->Modified();
    writeText();
    // A changed text loses the line breaks around it and its trailing blanks.
    dataset::Field *field = m_edit->BoundField();
    if (changed && field) {
        try {
            const QString text = field->AsString();
            // Single-line text is left as typed: "abc  " keeps its trailing blanks, while text
            // with a line break in it goes through CleanLongText.
            if (HasLineBreak(text)) {
                const QString cleaned = CleanLongText(text);
                if (cleaned != text)
                    field->setAsString(cleaned);
            }
        } catch (...) {
            // The text as typed stays; the record's own checks speak when it is saved.
        }
    }
    return TfwModuleStoreForm::CanClose();
}

void ZoomFieldText(dataset::Field *field)
{
    if (!field || !field->dataSet())
        return;
    QPointer<TfwModuleFormText> form = new TfwModuleFormText;
    // Frees the window on the way out, exceptions included. It refers to the QPointer itself, so a
    // window already destroyed during the modal run is left alone.
    struct Freed {
        QPointer<TfwModuleFormText> &form;
        ~Freed()
        {
            if (form)
                form->Free();
        }
    } freed {form};
    detail::finishCreate(form, QStringLiteral("TfwModuleFormText"));
    form->SetDataSet(field->dataSet());
    form->SetDataField(field->FieldName());
    form->SetKeepEnter(true);
    form->ShowModuleModal();
}

void InstallModuleFormText()
{
    // The service passes a plain QObject; one that is not a field casts to null, and ZoomFieldText
    // returns at once.
    ReplaceService(
        &TfwServices::zoomText, [](QObject *field) { ZoomFieldText(qobject_cast<dataset::Field *>(field)); },
        "ZoomText");
}

} // namespace talvo
