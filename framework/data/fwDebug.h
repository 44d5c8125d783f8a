#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace talvo {

class TfwTrace;

// The monitor window ("SQL Monitor "); the window library supplies it through
// TfwTrace::SetViewFactory. Called in the user-interface thread only.
class TfwTraceView {
public:
    virtual ~TfwTraceView() = default;
    virtual void AddLine(const QString &line) = 0;
    virtual void ShowMinimized() = 0;
};

// The SQL monitor: while active it records every statement the query and
// command objects send, with its duration. The recorded lines stand for the
// window's memo and live as long as the monitor stays on.
class TfwTrace final : public QObject {
    Q_OBJECT
public:
    using ViewFactory = std::function<std::unique_ptr<TfwTraceView>(TfwTrace *trace)>;

    explicit TfwTrace(QObject *owner = nullptr);
    ~TfwTrace() override;

    bool Active() const { return m_active.load(std::memory_order_acquire); }
    // On: creates the monitor (and its window when a factory is set); off:
    // forgets it and its lines. Nothing when unchanged.
    void SetActive(bool active);
    // Adds a line while the monitor is on. Safe from any thread: a background
    // connection may trace while the window lives in the interface thread.
    void AddLine(const QString &line);
    void ShowMinimized();
    // The lines recorded since the monitor was switched on.
    QStringList Lines() const;

    // The window tells the monitor it is being closed or freed: switches it off.
    void ViewClosed();

    static void SetViewFactory(ViewFactory factory);

private:
    void forwardToView(const QString &line);

    std::atomic<bool> m_active {false};
    bool m_inRemoval = false;
    mutable QMutex m_mutex;
    QStringList m_lines;
    std::unique_ptr<TfwTraceView> m_view;
};

// The process-wide monitor (created on first use, lives for the whole run).
TfwTrace *fwTrace();

// Lines of one statement: its text on start, then the elapsed milliseconds
// followed by " ms" and the separator line. Inactive (and free) while the
// monitor is off when it starts.
class TfwTraceStatement final {
public:
    // `prefix` goes before the text ("[InfoQuery]: " for field-information opens).
    explicit TfwTraceStatement(const QString &text, const QString &prefix = QString());
    // Adds the time and the separator once the statement has run.
    void Finish();
    bool active() const { return m_active; }

    static QString separator() { return QStringLiteral("----------------------"); }
    // Marks the text the server actually ran, written beneath the program's own.
    static QString translatedPrefix() { return QStringLiteral("[PostgreSQL]: "); }

private:
    bool m_active = false;
    bool m_finished = false;
    QElapsedTimer m_timer;
};

} // namespace talvo
