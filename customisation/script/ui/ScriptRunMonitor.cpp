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

#include "customisation/host/uScriptCompiler.h"

namespace talvo::scriptui {

namespace {

std::function<void(QDialog *)> g_windowShown;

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
        for (QObject *o = watched; o; o = o->parent())
            if (o == m_window)
                return false;
        return true;
    }

private:
    QPointer<QDialog> m_window;
};

class TScriptRunWindow final : public QDialog {
public:
    TScriptRunWindow()
    {
        setObjectName(QStringLiteral("ScriptRunWindow"));
        setWindowTitle(QStringLiteral("Ejecutando script..."));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Ejecutando script..."), this));
        auto *stop = new QPushButton(QStringLiteral("Detener"), this);
        stop->setObjectName(QStringLiteral("btnDetener"));
        layout->addWidget(stop);
        connect(stop, &QPushButton::clicked, this, [this] { Stopped = true; });
    }
    bool Stopped = false;

protected:
    void reject() override { Stopped = true; }
};

class TWidgetRunMonitor final : public TScriptRunMonitor {
public:
    bool Poll(const TScriptCompiler &host) override
    {
        Watch &w = m_watches[&host];
        if (!w.window) {
            w.window = new TScriptRunWindow;
            w.gate = std::make_unique<TRunInputGate>(w.window);
            qApp->installEventFilter(w.gate.get());
            w.window->show();
            if (g_windowShown)
                g_windowShown(w.window);
            w.sinceEvents.start();
            QApplication::processEvents();
        } else if (w.sinceEvents.hasExpired(50)) {
            // A few times a second keeps the window alive without slowing the run.
            w.sinceEvents.restart();
            QApplication::processEvents();
        }
        return w.window && w.window->Stopped;
    }

    void RunEnded(const TScriptCompiler &host) override
    {
        const auto it = m_watches.find(&host);
        if (it == m_watches.end())
            return;
        qApp->removeEventFilter(it->second.gate.get());
        delete it->second.window.data();
        m_watches.erase(it);
    }

private:
    struct Watch {
        QPointer<TScriptRunWindow> window;
        std::unique_ptr<TRunInputGate> gate;
        QElapsedTimer sinceEvents;
    };
    std::map<const TScriptCompiler *, Watch> m_watches;
};

} // namespace

void InstallScriptRunMonitor()
{
    static TWidgetRunMonitor monitor;
    SetScriptRunMonitor(&monitor);
}

void SetScriptRunWindowShown(std::function<void(QDialog *window)> shown)
{
    g_windowShown = std::move(shown);
}

} // namespace talvo::scriptui
