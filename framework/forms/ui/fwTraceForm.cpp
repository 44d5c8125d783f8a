/*
 * Shows the monitor's lines in a read-only memo window. InstallTraceForm registers a factory,
 * which the monitor calls to get a window that is already visible and owned by the returned
 * pointer. On closing, the window saves its position, has the monitor give up that ownership and
 * then schedules its own deletion; this order prevents a double delete.
 */
#include "framework/forms/ui/fwTraceForm.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "framework/data/fwRegist.h"

namespace talvo {

TfwTraceForm::TfwTraceForm(TfwTrace *trace, const QString &installationKey)
    : QWidget(nullptr, Qt::Window)
    , m_trace(trace)
    , m_installationKey(installationKey)
    , m_memo(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("SQL Monitor "));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
    resize(600, 400);
    // Must follow resize, or the default 600 by 400 would overwrite the restored bounds.
    TfwApplicationRegistry(positionKey()).RestorePosition(this);
}

QString TfwTraceForm::positionKey() const
{
    return m_installationKey + QStringLiteral("\\MonitorSQL");
}

void TfwTraceForm::AddLine(const QString &line)
{
    m_memo->appendPlainText(line);
}

void TfwTraceForm::ShowMinimized()
{
    showMinimized();
    raise();
}

QString TfwTraceForm::Text() const
{
    return m_memo->toPlainText();
}

void TfwTraceForm::closeEvent(QCloseEvent *event)
{
    TfwApplicationRegistry(positionKey()).SavePosition(this);
    event->accept();
    // The monitor lets go of this window without freeing it; it goes once
    // its closing is complete.
    m_trace->ViewClosed();
    deleteLater();
}

void InstallTraceForm(const QString &installationKey)
{
    // The key is captured by value because the factory runs after this function has returned.
    TfwTrace::SetViewFactory([installationKey](TfwTrace *trace) -> std::unique_ptr<TfwTraceView> {
        auto form = std::make_unique<TfwTraceForm>(trace, installationKey);
        form->show();
        return form;
    });
}

} // namespace talvo
