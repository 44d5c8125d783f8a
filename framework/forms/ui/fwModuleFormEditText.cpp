/*
 * Builds a window around one plain-text memo and closes it with or without a result. The two menu
 * commands and command code 1 meet in accept(), which closes with mrOk, while Esc in the memo
 * closes without setting a result. An opener fills the memo with SetText and reads Text back.
 */
#include "framework/forms/ui/fwModuleFormEditText.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleFormText.h"

namespace talvo {

TfwModuleFormEditText::TfwModuleFormEditText(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    // Esc and Enter belong to the memo here and are handled in eventFilter, where Enter depends on
    // m_wantReturns.
    CloseOnEscape = false;
    EnterAsTab = false;
    const TfwTextPanel panel = MakeTextPanel(ClientArea());
    m_panel = panel.panel;
    m_shape = panel.shape;
    m_bevel = panel.bevel;
    m_memo = new QPlainTextEdit(m_panel);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setTabChangesFocus(true);
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC4)); // pale yellow
    m_memo->setPalette(pal);
    // The focused memo receives key presses before this window does, so they have to be caught by
    // a filter.
    m_memo->installEventFilter(this);
    panel.AddEditor(m_memo);
    if (embedded) {
        m_shape->hide();
        m_bevel->hide();
    }
}

void TfwModuleFormEditText::mfOnCreate()
{
    BottomBar()->show();
    QMenu *module = AddMenu(QStringLiteral("&Módulo"), QStringLiteral("ModuleMenuItem"));
    AddAction(QStringLiteral("Cerrar"), module, 0, -1, QStringLiteral("actClose"), QStringLiteral("F4"),
        [this](QAction *) { accept(); });
    // A top item of its own, no menu below it.
    QAction *ok = ModuleMenu()->addAction(QStringLiteral(" Conforme"));
    ok->setObjectName(QStringLiteral("OkMenuItem"));
    connect(ok, &QAction::triggered, this, [this] { accept(); });
}

void TfwModuleFormEditText::ModuleShown()
{
    HideEmptyToolBar(this);
}

QString TfwModuleFormEditText::Text() const
{
    return m_memo->toPlainText();
}

void TfwModuleFormEditText::SetText(const QString &text)
{
    m_memo->setPlainText(text);
}

void TfwModuleFormEditText::accept()
{
    CloseWithResult(mrOk);
}

void TfwModuleFormEditText::ExecuteCommand(int code)
{
    if (code == 1)
        accept();
    else
        TfwModuleStoreForm::ExecuteCommand(code);
}

bool TfwModuleFormEditText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The close is queued so that the memo is not torn down while its own key event is still
        // being delivered. The QPointer covers a window that goes away before the queued call
        // runs.
        if (key->key() == Qt::Key_Escape) {
            // Leaves without accepting: the result stays "none".
            QMetaObject::invokeMethod(
                this,
                [self = QPointer<TfwModuleFormEditText>(this)] {
                    if (self)
                        self->CloseModule();
                },
                Qt::QueuedConnection);
            return true;
        }
        // With m_wantReturns at its default of false, Enter is swallowed. Line breaks in text
        // given to SetText are unaffected.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_wantReturns)
            return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

} // namespace talvo
