/*
 * Shows a stop window for a running script and pumps Qt events from inside the run. The registered
 * monitor keeps one TRunStopWindow per host and forwards polls to it. The first poll that is due
 * creates the dialog and installs an application-wide event filter, and later polls process events
 * only when more than 50 ms have passed. Stopping is cooperative: the dialog only sets a flag,
 * Poll returns it, and destroying the TRunStopWindow removes both dialog and filter.
 */
#include "customisation/script/ui/ScriptRunMonitor.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <map>
#include <memory>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"

namespace talvo::scriptui {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    // Close is held back like input, so another window's close handler cannot run in the middle of
    // a poll.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// While a run polls: input and timers reach the run's window only. Timers
// held back fire at their next interval, after the poll.
class TRunInputGate final : public QObject {
public:
    explicit TRunInputGate(QDialog *window)
        : m_window(window)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()) && event->type() != QEvent::Timer)
            return false;
        // An object passes if it is the dialog or has it as an ancestor, so the button and the
        // label pass through their parent.
        for (QObject *o = watched; o; o = o->parent())
            if (o == m_window)
                return false;
        return true;
    }

private:
    QPointer<QDialog> m_window;
};

class TStopWindow final : public QDialog {
public:
    explicit TStopWindow(const QString &text)
    {
        setObjectName(QStringLiteral("ScriptRunWindow"));
        setWindowTitle(text);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(text, this));
        auto *stop = new QPushButton(QStringLiteral("Detener"), this);
        stop->setObjectName(QStringLiteral("btnDetener"));
        layout->addWidget(stop);
        connect(stop, &QPushButton::clicked, this, [this] { Stopped = true; });
    }
    bool Stopped = false;

protected:
    // QDialog calls reject for Esc. Without the base call the dialog stays up and only the flag
    // changes, so the run still ends by way of Poll.
    void reject() override { Stopped = true; }
};

class TWidgetRunMonitor final : public TScriptRunMonitor {
public:
    bool Poll(const TScriptCompiler &host) override
    {
        // The key is the host's address, so RunEnded must erase the entry before another run can
        // start with a fresh window and a cleared flag.
        std::unique_ptr<TRunStopWindow> &window = m_windows[&host];
        if (!window)
            window = std::make_unique<TRunStopWindow>(QStringLiteral("Ejecutando script..."));
        return window->Poll();
    }

    void RunEnded(const TScriptCompiler &host) override { m_windows.erase(&host); }

private:
    std::map<const TScriptCompiler *, std::unique_ptr<TRunStopWindow>> m_windows;
};

} // namespace

struct TRunStopWindow::Private {
    QString text;
    int showAfterMs = 0;
    QElapsedTimer sinceFirstPoll;
    QPointer<TStopWindow> window;
    // Also records that a dialog was made once: gate set with window null means it was destroyed
    // from outside.
    std::unique_ptr<TRunInputGate> gate;
    QElapsedTimer sinceEvents;
};

TRunStopWindow::TRunStopWindow(QString text, int showAfterMs)
    : d(std::make_unique<Private>())
{
    d->text = std::move(text);
    d->showAfterMs = showAfterMs;
}

TRunStopWindow::~TRunStopWindow()
{
    if (d->gate)
        qApp->removeEventFilter(d->gate.get());
    // The dialog has no Qt parent, so it is freed here; if it is already gone the pointer is null
    // and delete does nothing.
    delete d->window.data();
}

bool TRunStopWindow::Poll()
{
    if (!d->window) {
        // The clock starts at the first poll, not at construction. With showAfterMs 1000, polls at
        // 0 and 400 ms return false and one at 1200 ms makes the window.
        if (!d->sinceFirstPoll.isValid())
            d->sinceFirstPoll.start();
        // A window someone else closed is not made again.
        if (d->gate || (d->showAfterMs > 0 && !d->sinceFirstPoll.hasExpired(d->showAfterMs)))
            return false;
        d->window = new TStopWindow(d->text);
        d->gate = std::make_unique<TRunInputGate>(d->window);
        // Installed before the first processEvents below, so that pass is already filtered.
        qApp->installEventFilter(d->gate.get());
        d->window->show();
        if (const auto shown = CustomisationServices::Get(&TCustomisationServices::scriptRunWindowShown))
            shown(d->window);
        d->sinceEvents.start();
        QApplication::processEvents();
    } else if (d->sinceEvents.hasExpired(50)) {
        // A few times a second keeps the window alive without slowing the run.
        d->sinceEvents.restart();
        QApplication::processEvents();
    }
    // Tested again because the events just processed may have destroyed the dialog.
    return d->window && d->window->Stopped;
}

void InstallScriptRunMonitor()
{
    // Static because the services are given its address, which has to stay valid after this
    // function returns.
    static TWidgetRunMonitor monitor;
    CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, &monitor, "the script run monitor");
}

} // namespace talvo::scriptui
