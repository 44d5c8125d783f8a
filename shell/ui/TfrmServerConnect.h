#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace talvo {

// Asks for the database server and how to log in to it; closes with OK only
// after a test connection succeeded. When the installation's settings weaken
// the check of a server over the network, a line under the server's name
// says that the connection is not verified.
class TfrmServerConnect final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServerConnect(QWidget *parent = nullptr);

    void SetDatabaseName(const QString &name);
    void SetServerName(const QString &name);
    void SetUserId(const QString &login);
    void SetPassword(const QString &password);
    QString ServerName() const;
    QString UserId() const;
    QString Password() const;
    bool IntegratedSecurity() const;
    // The not-verified line as shown; empty when hidden.
    QString UnverifiedText() const;

    // The proposals of the show step (local look-up, choice of security).
    void PrepareShow();
    // "Aceptar": the test connection; a failure is raised and the dialog stays.
    void AcceptClick();
    // The server dialog's default password proposal (a setting).
    static QString DefaultSaPassword();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseIntegrated();
    void chooseLogin();
    void showUnverified();

    QLineEdit *m_database;
    QComboBox *m_server;
    QRadioButton *m_integrated;
    QRadioButton *m_withLogin;
    QLabel *m_userCaption;
    QLabel *m_passwordCaption;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLabel *m_unverified;
    bool m_prepared = false;
};

} // namespace talvo
