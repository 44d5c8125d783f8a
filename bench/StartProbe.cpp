// Loaded into the real program with LD_PRELOAD by bench_start, it stands in
// for the person at the login window: as soon as the window asks, it types
// TALVO_PROBE_LOGIN and TALVO_PROBE_PASSWORD and presses Aceptar. At the
// first paint of the main menu it writes to the file TALVO_PROBE_OUT two
// figures in milliseconds: the time since the launch that
// TALVO_PROBE_LAUNCH_NS names (CLOCK_MONOTONIC nanoseconds, taken by the
// bench just before it started the program), and the time the login window
// waited for the answer. It knows the program only through Qt (the class
// names of the login window and of the main menu).
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool isA(const QObject *o, const char *className)
{
    return qstrcmp(o->metaObject()->className(), className) == 0;
}

// A widget of the main menu (the menu's form paints nothing of its own:
// its grids and panels do).
bool inMainMenu(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (isA(w, "talvo::TMainMenuForm"))
            return true;
    return false;
}

class StartProbe final : public QObject {
public:
    StartProbe(qint64 launch, QString out)
        : QObject(QCoreApplication::instance())
        , m_launch(launch)
        , m_out(std::move(out))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && m_asked == 0) {
            // The password field shows when the login window asks.
            auto *edit = qobject_cast<QLineEdit *>(widget);
            if (edit && edit->echoMode() == QLineEdit::Password && isA(widget->window(), "talvo::TSplashForm"))
                answer(widget->window());
        } else if (event->type() == QEvent::Paint && inMainMenu(widget)) {
            const qint64 now = monotonicNs();
            QCoreApplication::instance()->removeEventFilter(this);
            QFile file(m_out);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::number(double(now - m_launch) / 1e6, 'f', 3) + ' '
                    + QByteArray::number(double(m_answered - m_asked) / 1e6, 'f', 3));
        }
        return false;
    }

private:
    // Typed and pressed once the window's own loop runs.
    void answer(QWidget *login)
    {
        m_asked = monotonicNs();
        QTimer::singleShot(0, login, [this, login] {
            const QList<QLineEdit *> edits = login->findChildren<QLineEdit *>();
            for (QLineEdit *edit : edits)
                edit->setText(edit->echoMode() == QLineEdit::Password ? qEnvironmentVariable("TALVO_PROBE_PASSWORD")
                                                                      : qEnvironmentVariable("TALVO_PROBE_LOGIN"));
            for (QAbstractButton *button : login->findChildren<QAbstractButton *>())
                if (button->text().remove(u'&') == QLatin1String("Aceptar")) {
                    m_answered = monotonicNs();
                    button->click();
                    return;
                }
        });
    }

    qint64 m_launch;
    QString m_out;
    qint64 m_asked = 0;
    qint64 m_answered = 0;
};

void startProbe()
{
    bool ok = false;
    const qint64 launch = qEnvironmentVariable("TALVO_PROBE_LAUNCH_NS").toLongLong(&ok);
    const QString out = qEnvironmentVariable("TALVO_PROBE_OUT");
    if (ok && !out.isEmpty())
        new StartProbe(launch, out);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
