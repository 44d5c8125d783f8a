/*
 * Shows a frameless window that stays on top while the program starts, and later uses that same
 * window to ask for the login. The constructor creates all the widgets at once but leaves just the
 * status label visible; ShowStatus changes that label, and AskLogin reveals the rest and runs the
 * dialog modally. Splash and SetSplash share one guarded pointer, so startup code can reach the
 * window without owning it.
 */
#include "shell/ui/TSplashForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "framework/data/fwRegist.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtils.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

namespace {

// The QPointer turns null by itself when the window is destroyed, so Splash() then returns null
// instead of a dangling pointer. Being local to the function, it is built on first use and does
// not depend on the order of static initialisation.
QPointer<TSplashForm> &splashReference()
{
    static QPointer<TSplashForm> splash;
    return splash;
}

} // namespace

TSplashForm *Splash()
{
    return splashReference().data();
}

void SetSplash(TSplashForm *splash)
{
    splashReference() = splash;
}

QString TSplashForm::WebAddressSetting()
{
    return TfwApplicationRegistry(InstallationKey())
        .ReadString(QStringLiteral("WebAddress"), QStringLiteral("https://www.talvo.es"));
}

TSplashForm::TSplashForm(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_versionCaption(new QLabel(QStringLiteral("Versión:"), this))
    , m_version(new QLabel(this))
    , m_link(new QLabel(this))
    , m_status(new QLabel(QStringLiteral("Cargando..."), this))
    , m_userCaption(new QLabel(QStringLiteral("Usuario:"), this))
    , m_passwordCaption(new QLabel(QStringLiteral("Contraseña:"), this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("Aceptar"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setFixedSize(447, 261);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The wait cursor stays until AskLogin needs input and sets the arrow.
    setCursor(Qt::WaitCursor);
    m_version->setText(ProgramVersionText());
    const QString address = WebAddressSetting();
    // The label renders this as rich text, so the address is escaped; otherwise an ampersand or
    // angle bracket in the setting would be read as HTML.
    m_link->setText(QStringLiteral("<u>%1</u>").arg(address.toHtmlEscaped()));
    m_link->setCursor(Qt::PointingHandCursor);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setStyleSheet(QStringLiteral("color: grey"));
    m_password->setEchoMode(QLineEdit::Password);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    // The empty first row takes all the spare height and pushes the widgets to the bottom of the
    // window.
    grid->setRowStretch(0, 1);
    grid->addWidget(m_userCaption, 1, 0);
    grid->addWidget(m_user, 1, 1, 1, 2);
    grid->addWidget(m_passwordCaption, 2, 0);
    grid->addWidget(m_password, 2, 1, 1, 2);
    grid->addWidget(m_ok, 3, 1);
    grid->addWidget(m_cancel, 3, 2);
    grid->addWidget(m_versionCaption, 4, 0);
    grid->addWidget(m_version, 4, 1);
    grid->addWidget(m_link, 5, 0, 1, 2);
    grid->addWidget(m_status, 5, 2);
    // m_status is left out on purpose: it is the one widget shown before the login. AskLogin shows
    // the same nine again, so a new login widget belongs in both lists.
    for (QWidget *w : {static_cast<QWidget *>(m_versionCaption), static_cast<QWidget *>(m_version),
             static_cast<QWidget *>(m_link), static_cast<QWidget *>(m_userCaption),
             static_cast<QWidget *>(m_passwordCaption), static_cast<QWidget *>(m_user),
             static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        w->hide();
    // QLabel has no clicked signal, so eventFilter picks the mouse releases out of these two
    // labels' events.
    m_link->installEventFilter(this);
    m_versionCaption->installEventFilter(this);
    // Subtracts half the window from the screen's centre: on a 1920 x 1080 screen at the origin,
    // (959, 539) less (223, 130) puts the top left corner at (736, 409).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TSplashForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_link || watched == m_versionCaption))
        lblTalvoLinkClick();
    return QDialog::eventFilter(watched, event);
}

void TSplashForm::ShowStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.trimmed().isEmpty());
    // Paints now rather than on the next pass of the event loop, which may not run while startup
    // work is blocking.
    m_status->repaint();
}

QString TSplashForm::StatusText() const
{
    return m_status->text();
}

QString TSplashForm::VersionText() const
{
    return m_version->text();
}

QString TSplashForm::WebAddress() const
{
    return WebAddressSetting();
}

// Both arguments go in as proposals and come back as the typed values; on Cancel or Escape they
// keep what the caller passed.
bool TSplashForm::AskLogin(QString &user, QString &password)
{
    for (QWidget *w : {static_cast<QWidget *>(m_versionCaption), static_cast<QWidget *>(m_version),
             static_cast<QWidget *>(m_link), static_cast<QWidget *>(m_userCaption),
             static_cast<QWidget *>(m_passwordCaption), static_cast<QWidget *>(m_user),
             static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        w->show();
    setCursor(Qt::ArrowCursor);
    m_user->setText(user);
    m_password->setText(password);
    // The login proposed is usually the right one: only the password is typed.
    (user.isEmpty() ? m_user : m_password)->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    user = m_user->text();
    password = m_password->text();
    return true;
}

void TSplashForm::lblTalvoLinkClick()
{
    OpenWebAddress(WebAddressSetting());
}

} // namespace talvo
