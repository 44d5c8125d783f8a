/*
 * Asks for a login and password and closes with OK once a replaceable check approves them. The two
 * functions at the end put the dialog to use: one installs it as the authoriser where any
 * qualifying user may sign, the other makes the current user confirm their own password. Both run
 * it through runAccessDialog, so an installed runner can answer in its place.
 */
#include "shell/ui/TfrmAccessoAreaRestringida.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/ShellWindowServices.h"

namespace talvo {

namespace {

int runAccessDialog(TfrmAccessoAreaRestringida &dialog)
{
    const RestrictedAreaDialogRunner runner
        = ShellWindowServices::Get(&TShellWindowServices::restrictedAreaDialogRunner);
    return runner ? runner(dialog) : dialog.exec();
}

// Reads the session connection at the moment of the check, not when the dialog is built. With no
// connection the answer is false, so OK does not close the dialog.
bool sessionCredentialsOk(const QString &login, const QString &password)
{
    TfwConnection *connection = SessionConnection;
    return connection && RestrictedAreaCredentialsOk(*connection, login, password);
}

} // namespace

// An empty check is replaced by the session lookup, so m_check can be called in done() without a
// test.
TfrmAccessoAreaRestringida::TfrmAccessoAreaRestringida(QWidget *parent, CredentialCheck check)
    : QDialog(parent)
    , m_check(check ? std::move(check) : CredentialCheck(sessionCredentialsOk))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("Aceptar"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Acceso a Area Restringida"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(394, 200);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const QFont editFont(QStringLiteral("Verdana"), 10);
    m_user->setFont(editFont);
    m_password->setFont(editFont);
    m_password->setEchoMode(QLineEdit::Password);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *userCaption = new QLabel(QStringLiteral("Usuario:"), this);
    auto *passwordCaption = new QLabel(QStringLiteral("Contraseña:"), this);
    userCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    passwordCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(0, 1);
    grid->addWidget(userCaption, 0, 1);
    grid->addWidget(m_user, 0, 2);
    grid->addWidget(passwordCaption, 1, 1);
    grid->addWidget(m_password, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
}

// QDialog's accept() and reject() both end here, so this one override covers the OK button and the
// Enter key. Returning without calling the base keeps the modal loop running; cancelling skips the
// check.
void TfrmAccessoAreaRestringida::done(int result)
{
    if (result == QDialog::Accepted && !m_check(m_user->text(), m_password->text()))
        return;
    QDialog::done(result);
}

void InstallRestrictedAreaDialog()
{
    ShellServices::Replace(
        &TShellServices::restrictedAreaAuthoriser,
        [] {
            TfrmAccessoAreaRestringida dialog;
            return runAccessDialog(dialog) == QDialog::Accepted;
        },
        "restrictedAreaAuthoriser");
}

void ConfirmRestrictedAreaAccess(const QString &login)
{
    // The right is tested before the dialog appears, so a user without it is never asked for a
    // password.
    if (!CurrentUserHoldsRestrictedAreaRight())
        RaiseStop(NoRestrictedAreaRightText(login));
    TfrmAccessoAreaRestringida dialog;
    dialog.UserEdit()->setText(login);
    // A disabled edit still returns its text, so done() checks the typed password against this
    // login and no other.
    dialog.UserEdit()->setEnabled(false);
    if (runAccessDialog(dialog) != QDialog::Accepted)
        Abort();
}

} // namespace talvo
