// A stand-in for the person at the screen, loaded into the real program with
// LD_PRELOAD by the out-of-process tests: it answers the dialogs of a first
// start the way a new user does (log in as the first administrator, create
// the database, accept the first company) until the dialog named in
// TALVO_DRIVER_STOP comes up, and leaves that one open. Every dialog it sees
// is written to the file TALVO_DRIVER_LOG as "shown <kind>", the one it
// stops at as "target <kind>", so the test knows where the program waits.
//
// It knows the program only through Qt: the class names of the dialogs and
// the texts of their buttons (the program's libraries are static, so it
// links none of them).
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace {

// The kinds the tests name, by the dialog's class.
QString kindOf(const QWidget *w)
{
    const QLatin1String name(w->metaObject()->className());
    if (name == QLatin1String("talvo::TSplashForm"))
        return QStringLiteral("login");
    if (name == QLatin1String("talvo::TfwOptionsForm"))
        return QStringLiteral("question");
    if (name == QLatin1String("talvo::TfrmCreateBD"))
        return QStringLiteral("createdb");
    if (name == QLatin1String("talvo::TMessageForm"))
        return QStringLiteral("warning");
    if (name == QLatin1String("talvo::TGN901B"))
        return QStringLiteral("company");
    if (name == QLatin1String("talvo::TfrmPassword"))
        return QStringLiteral("password");
    return QString::fromLatin1(name.data(), name.size());
}

QString plain(QString text)
{
    return text.remove(u'&');
}

QAbstractButton *buttonNamed(QWidget *w, const QString &text)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (plain(b->text()) == text && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

QPushButton *defaultButton(QWidget *w)
{
    const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        if (b->isDefault() && b->isVisible())
            return b;
    return buttons.isEmpty() ? nullptr : buttons.first();
}

// The dialog waiting for an answer. The login window is on screen before it
// asks (it is the splash window), so it never becomes the application's
// modal window: it is found by its own modality.
QWidget *modalDialog()
{
    if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            return w;
    return nullptr;
}

class Driver final : public QObject {
public:
    Driver(QString stopAt, QString logFile)
        : QObject(QCoreApplication::instance())
        , m_stopAt(std::move(stopAt))
        , m_log(std::move(logFile))
    {
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }

private:
    void write(const QString &line)
    {
        QFile f(m_log);
        if (f.open(QIODevice::Append))
            f.write((line + u'\n').toUtf8());
    }

    void step()
    {
        QWidget *w = modalDialog();
        if (!w)
            return;
        const QString kind = kindOf(w);
        if (w != m_seen) {
            // A new dialog: noted now, answered once it has settled.
            m_seen = w;
            m_since.start();
            write(QStringLiteral("shown ") + kind);
            if (kind == m_stopAt) {
                write(QStringLiteral("target ") + kind);
                m_timer.stop();
            }
            return;
        }
        if (m_since.elapsed() < 300)
            return;
        m_since.start();
        answer(w, kind);
    }

    static void answer(QWidget *w, const QString &kind)
    {
        QAbstractButton *button = nullptr;
        if (kind == QLatin1String("question")) {
            if (QAbstractButton *create = buttonNamed(w, QStringLiteral("Crear Nueva Base de Datos")))
                create->setChecked(true);
            button = buttonNamed(w, QStringLiteral("OK"));
        } else if (kind == QLatin1String("createdb")) {
            button = buttonNamed(w, QStringLiteral("Crear BD"));
        } else if (kind == QLatin1String("login") || kind == QLatin1String("company")) {
            button = buttonNamed(w, QStringLiteral("Aceptar"));
        } else if (kind == QLatin1String("warning")) {
            button = defaultButton(w);
        }
        // Pressed after this tick: what the press opens is answered by later ones.
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QString m_stopAt;
    QString m_log;
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

void startDriver()
{
    const QString stopAt = qEnvironmentVariable("TALVO_DRIVER_STOP");
    const QString log = qEnvironmentVariable("TALVO_DRIVER_LOG");
    if (stopAt.isEmpty() || log.isEmpty())
        return;
    new Driver(stopAt, log);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
