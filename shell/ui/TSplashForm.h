#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvo {

// The window shown while the program starts; it also asks for the login.
class TSplashForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Shown only when the text is not blank; painted at once.
    void ShowStatus(const QString &text);
    QString StatusText() const;
    QString VersionText() const;
    QString WebAddress() const;
    // Shows the login part modally, the focus in the password when a login
    // is proposed; true and the edits' values on OK.
    bool AskLogin(QString &user, QString &password);
    QLineEdit *UserEdit() const { return m_user; }
    QLineEdit *PasswordEdit() const { return m_password; }

    // The installation's web address shown as the link (a setting).
    static QString WebAddressSetting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lblTalvoLinkClick();

    QLabel *m_versionCaption;
    QLabel *m_version;
    QLabel *m_link;
    QLabel *m_status;
    QLabel *m_userCaption;
    QLabel *m_passwordCaption;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The splash window of this run while it exists (the login step frees it).
TSplashForm *Splash();
void SetSplash(TSplashForm *splash);

} // namespace talvo
