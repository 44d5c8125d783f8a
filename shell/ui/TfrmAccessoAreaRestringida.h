#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace talvo {

// Asks a user name and password that must belong to a holder of the
// restricted-area right; stays open, silently, until they do or it is cancelled.
class TfrmAccessoAreaRestringida final : public QDialog {
    Q_OBJECT
public:
    using CredentialCheck = std::function<bool(const QString &login, const QString &password)>;

    // Without a check, users are looked up on the session connection.
    explicit TfrmAccessoAreaRestringida(QWidget *parent = nullptr, CredentialCheck check = {});

    QLineEdit *UserEdit() const { return m_user; }
    QLineEdit *PasswordEdit() const { return m_password; }

    void done(int result) override;

private:
    CredentialCheck m_check;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Makes this dialog the authoriser of RequireRestrictedAreaAccess
// (shell/core/RestrictedArea.h): a holder of the right types their login
// and password; cancelling aborts silently.
void InstallRestrictedAreaDialog();
// The current user must hold the right (else EStop) and type their password again.
void ConfirmRestrictedAreaAccess(const QString &login);
// Tests answer the dialog through ShellWindowServices (ShellWindowServices.h).

} // namespace talvo
