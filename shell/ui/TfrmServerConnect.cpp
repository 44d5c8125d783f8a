/*
 * Collects a server name and a way to log in, and closes with OK only after TestServerConnection
 * has returned without throwing. The widgets hold all the state: the caller fills them through the
 * setters before showing, and the getters read them back afterwards. The first show runs
 * PrepareShow, which picks a login mode from what was filled in and then calls chooseIntegrated or
 * chooseLogin to set up the login boxes. The warning line follows the server name on each change
 * of its text, whether typed or set by code.
 */
#include "shell/ui/TfrmServerConnect.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ServerConnection.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Hourglass for the scope.
class WaitCursor final {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Restoring
    // in the destructor covers the path where the guarded call throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take an outer hourglass off the stack.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

QString TfrmServerConnect::DefaultSaPassword()
{
    return InstallationDefaultDBPassword(InstallationKey());
}

TfrmServerConnect::TfrmServerConnect(QWidget *parent)
    : QDialog(parent)
    , m_database(new QLineEdit(this))
    , m_server(new QComboBox(this))
    , m_integrated(new QRadioButton(QStringLiteral("Usar Seguridad Integrada de Windows"), this))
    , m_withLogin(new QRadioButton(QStringLiteral("Usar Nombre de usuario y contraseña:"), this))
    , m_userCaption(new QLabel(QStringLiteral("Usuario:"), this))
    , m_passwordCaption(new QLabel(QStringLiteral("Contraseña:"), this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_unverified(new QLabel(this))
{
    setWindowTitle(State().ApplicationTitle());
    m_database->setReadOnly(true);
    m_server->setEditable(true);
    m_server->addItems({QStringLiteral("(local)"), QStringLiteral("localhost")});
    // Adding items to an empty combo box selects the first one. Index -1 empties the text again,
    // so PrepareShow can tell that no server was given and looks for a local one.
    m_server->setCurrentIndex(-1);
    m_password->setEchoMode(QLineEdit::Password);
    m_unverified->setWordWrap(true);
    m_unverified->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    m_unverified->hide();

    auto *header = new QLabel(QStringLiteral("Conectar con Servidor SQL Server"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto *databaseGroup = new QGroupBox(QStringLiteral(" Nombre Base Datos "), this);
    (new QVBoxLayout(databaseGroup))->addWidget(m_database);
    auto *serverGroup = new QGroupBox(QStringLiteral(" Servidor Base Datos  SQL Server "), this);
    auto *form = new QFormLayout(serverGroup);
    form->addRow(QStringLiteral("Nombre Servidor:"), m_server);
    form->addRow(m_unverified);
    form->addRow(m_integrated);
    form->addRow(m_withLogin);
    form->addRow(m_userCaption, m_user);
    form->addRow(m_passwordCaption, m_password);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(databaseGroup);
    layout->addWidget(serverGroup);
    layout->addWidget(buttons);

    connect(m_server, &QComboBox::editTextChanged, this, &TfrmServerConnect::showUnverified);
    // clicked comes from the user's click and not from setChecked, which is why PrepareShow calls
    // the choose methods itself after checking a button.
    connect(m_integrated, &QRadioButton::clicked, this, &TfrmServerConnect::chooseIntegrated);
    connect(m_withLogin, &QRadioButton::clicked, this, &TfrmServerConnect::chooseLogin);
    // AcceptClick reports a failed test by throwing, and an exception must not travel through Qt's
    // signal delivery, so it is caught here.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        try {
            AcceptClick();
        } catch (const std::exception &) {
            // The dialog stays open with the reason shown.
            HandleApplicationException();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmServerConnect::SetDatabaseName(const QString &name)
{
    m_database->setText(name);
}

void TfrmServerConnect::SetServerName(const QString &name)
{
    m_server->setEditText(name);
}

void TfrmServerConnect::SetUserId(const QString &login)
{
    m_user->setText(login);
}

void TfrmServerConnect::SetPassword(const QString &password)
{
    m_password->setText(password);
}

QString TfrmServerConnect::ServerName() const
{
    return m_server->currentText().trimmed();
}

QString TfrmServerConnect::UserId() const
{
    return m_user->text().trimmed();
}

QString TfrmServerConnect::Password() const
{
    // Not trimmed, unlike the server and the user: spaces at either end may belong to the
    // password.
    return m_password->text();
}

bool TfrmServerConnect::IntegratedSecurity() const
{
    return m_integrated->isChecked();
}

QString TfrmServerConnect::UnverifiedText() const
{
    // isHidden looks at the label's own hidden flag, so the answer is also right before the dialog
    // is on screen, when isVisible would still be false.
    return m_unverified->isHidden() ? QString() : m_unverified->text();
}

void TfrmServerConnect::showUnverified()
{
    // The settings the test connection and the program use.
    const QString text = UnverifiedConnectionText(ServerName(), State().ServerTls());
    m_unverified->setText(text);
    m_unverified->setHidden(text.isEmpty());
}

void TfrmServerConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. The flag keeps a later show from overwriting what the
    // user chose, and skips the step when a caller has already run PrepareShow.
    if (!m_prepared)
        PrepareShow();
}

void TfrmServerConnect::PrepareShow()
{
    m_prepared = true;
    // With a server given, the password alone decides the mode: a filled one selects the login, an
    // empty one selects integrated security even if a user was set. Without a server, a local one
    // that is found selects integrated security, and finding none selects the login.
    if (!ServerName().isEmpty()) {
        if (!m_password->text().isEmpty())
            m_withLogin->setChecked(true);
        else
            m_integrated->setChecked(true);
    } else {
        QString found;
        {
            const WaitCursor wait;
            found = FindLocalServer();
        }
        m_server->setEditText(found);
        (found.isEmpty() ? m_withLogin : m_integrated)->setChecked(true);
    }
    if (m_integrated->isChecked())
        chooseIntegrated();
    else
        chooseLogin();
}

void TfrmServerConnect::chooseIntegrated()
{
    // Only disables the boxes and leaves their text, so switching back to the login brings the
    // typed values back. The casts give the list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(m_userCaption), static_cast<QWidget *>(m_passwordCaption),
             static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_password)})
        w->setEnabled(false);
}

void TfrmServerConnect::chooseLogin()
{
    for (QWidget *w : {static_cast<QWidget *>(m_userCaption), static_cast<QWidget *>(m_passwordCaption),
             static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_password)})
        w->setEnabled(true);
    // Only empty boxes get a proposal. With user "ana" and no password, "ana" stays and just the
    // default password is filled in.
    if (m_user->text().isEmpty())
        m_user->setText(QStringLiteral("sa"));
    if (m_password->text().isEmpty())
        m_password->setText(DefaultSaPassword());
}

void TfrmServerConnect::AcceptClick()
{
    // The login boxes may still hold text from the other mode. Clearing them makes the test, and
    // the caller reading UserId and Password later, see empty values for integrated security.
    if (m_integrated->isChecked()) {
        m_user->clear();
        m_password->clear();
    }
    {
        // The inner block ends the hourglass before accept, and on a failure before the error is
        // shown.
        const WaitCursor wait;
        TestServerConnection(ServerName(), UserId(), Password(), ServerTestTimeoutSeconds);
    }
    accept();
}

} // namespace talvo
