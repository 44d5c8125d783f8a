/*
 * Shows windows that block the rest of the program by disabling its other top-level windows, and
 * builds a progress dialog on that. ShowModal notes the windows it disables and EndTask enables
 * just those again, so a shown task must be ended; closing the window does that too. The progress
 * dialog lets events run in its Begin and Step calls, which is how a click on its cancel button
 * arrives while the caller's loop is busy.
 */
#include "framework/forms/ui/fwTaskForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProgress.h"
#include "framework/forms/ui/fwModuleForm.h"

namespace talvo {

TfwTaskForm::TfwTaskForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
}

int TfwTaskForm::ShowModal()
{
    // A widget that holds the mouse grab would go on receiving the mouse events meant for this
    // window.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Read before the windows are disabled and this one is shown, as both can change which window
    // is active.
    m_previousActive = QApplication::activeWindow();
    m_disabled.clear();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Windows that are already disabled stay off the list, so EndTask does not enable
        // something that other code had switched off.
        if (w == this || !w->isEnabled() || w->isAncestorOf(this))
            continue;
        w->setEnabled(false);
        m_disabled << w;
    }
    // Our own parent chain stays usable for painting but not for input.
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() && p->isEnabled()) {
            p->setEnabled(false);
            m_disabled << p;
            setEnabled(true);
        }
    // From here on closeEvent ends the task, whichever way the window is closed.
    m_inTask = true;
    show();
    raise();
    activateWindow();
    return 0;
}

void TfwTaskForm::EndTask()
{
    // Enabling comes before hide: with the other windows still disabled, the system could activate
    // another program's window instead. A window destroyed during the task has become a null
    // pointer and is skipped.
    for (const QPointer<QWidget> &w : std::as_const(m_disabled))
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    if (QMdiArea *area = MainMdiArea()) {
        QWidget *main = area->window();
        if (main && main->isEnabled())
            main->activateWindow();
    }
    // Activated after the main window, so that the window the user came from ends up in front.
    if (m_previousActive && m_previousActive->isEnabled())
        m_previousActive->activateWindow();
    m_previousActive = nullptr;
    m_inTask = false;
    hide();
}

void TfwTaskForm::CloseTask()
{
    close();
    // Normally false, because close() has already gone through closeEvent. The flag can still be
    // read on a delete-on-close dialog, as Qt defers that deletion.
    if (m_inTask)
        EndTask();
}

void TfwTaskForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_inTask)
        EndTask();
}

TfwProcessDialog::TfwProcessDialog(QWidget *parent)
    : TfwTaskForm(parent)
{
    // The dialog must be created with new, and pointers to it must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(377, 163);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(214, 214, 214));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *frame = new QFrame(this);
    frame->setGeometry(0, 0, 377, 163);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("color: gray"));

    auto *header = new QFrame(this);
    header->setGeometry(1, 1, 374, 37);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(207, 207, 231));
    header->setPalette(hp);
    header->setAutoFillBackground(true);
    m_phase = new QLabel(header);
    m_phase->setObjectName(QStringLiteral("lblPhase"));
    QFont bold = verdana;
    bold.setBold(true);
    m_phase->setFont(bold);
    m_phase->setWordWrap(true);
    m_phase->setTextFormat(Qt::PlainText);
    m_phase->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_phase->setGeometry(8, 0, 360, 37);
    auto *line = new QFrame(this);
    line->setGeometry(1, 38, 374, 1);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: gray"));

    m_task = new QLabel(this);
    m_task->setObjectName(QStringLiteral("lblTask"));
    m_task->setWordWrap(true);
    m_task->setTextFormat(Qt::PlainText);
    m_task->setAlignment(Qt::AlignCenter);
    m_task->setGeometry(10, 46, 357, 2 * m_task->fontMetrics().height());

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(44, 90, 289, 16);
    m_bar2 = new QProgressBar(this);
    m_bar2->setObjectName(QStringLiteral("ProgressBar2"));
    m_bar2->setRange(0, 1000);
    m_bar2->setTextVisible(false);
    m_bar2->setGeometry(44, 114, 289, 16);
    // Stays hidden until BeginProgress2 gets a total above zero.
    m_bar2->setVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    m_cancel->setGeometry(148, 136, 80, 22);
    connect(m_cancel, &QPushButton::clicked, this, &TfwProcessDialog::btnCancelarClick);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // A total of 0 keeps the first bar hidden until the caller starts a counted phase.
    BeginProgress(0);
}

void TfwProcessDialog::btnCancelarClick()
{
    // The answer is only recorded, and no method here clears it, so a cancellation still stands
    // when a later BeginProgress starts another phase.
    if (ConfirmYes(QStringLiteral("¿Confirma la orden de Cancelación?")))
        m_cancelled = true;
}

void TfwProcessDialog::BeginProgress(int total)
{
    m_total = total;
    m_count = 0;
    m_bar->setValue(0);
    // A negative total also shows this bar, while the second bar needs a positive one.
    m_bar->setVisible(total != 0);
    QCoreApplication::processEvents();
}

void TfwProcessDialog::BeginProgress2(int total)
{
    m_total2 = total;
    m_count2 = 0;
    m_bar2->setValue(0);
    m_bar2->setVisible(total > 0);
    QCoreApplication::processEvents();
}

void TfwProcessDialog::step(QProgressBar *bar, int &count, int total)
{
    ++count;
    // Events run on each step, even when the bar does not move, so a cancel click is not held up.
    // Other pending handlers can run here too, so callers should expect state to change across a
    // step.
    QCoreApplication::processEvents();
    const int pos = ProgressPosition(count, total);
    // The bar has only the whole positions 0 to 1000; a step that maps to the position already
    // shown skips the raising and repainting.
    if (pos == bar->value())
        return;
    raise();
    bar->setValue(pos);
    bar->repaint();
    ++m_barUpdates;
    QCoreApplication::processEvents();
}

void TfwProcessDialog::StepProgress()
{
    step(m_bar, m_count, m_total);
}

void TfwProcessDialog::StepProgress2()
{
    step(m_bar2, m_count2, m_total2);
}

void TfwProcessDialog::SetTask(const QString &text)
{
    m_task->setText(text);
    // Paints at once, because the caller may not let events run again until its next step.
    m_task->repaint();
}

void TfwProcessDialog::SetPhase(const QString &text)
{
    m_phase->setText(text);
    m_phase->repaint();
}

QString TfwProcessDialog::GetPhase() const
{
    return m_phase->text();
}

QString TfwProcessDialog::GetTask() const
{
    return m_task->text();
}

} // namespace talvo
