#pragma once

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace talvo {

class TPasswordStrength;

// The one dialog in which passwords are typed: own change, assignment by an
// administrator, and other secrets.
class TfrmPassword final : public QDialog {
    Q_OBJECT
public:
    // Width of the bars' panels; a full bar is two pixels narrower.
    static constexpr int BarPanelWidth = 133;

    explicit TfrmPassword(QWidget *parent = nullptr);
    ~TfrmPassword() override;

    void SetRequiredStrength(int percent);
    bool StrengthRequired = false;
    // A password that must be set (a forced change): an empty one is refused
    // whatever the strength rule says.
    bool EmptyRefused = false;
    // With EmptyRefused: the fewest characters accepted (0: any).
    int MinLength = 0;
    void SetMaxLength(int length);
    TPasswordStrength &Strength() { return *m_strength; }

    // The modes: true and the typed password on OK, false when cancelled.
    bool ChangePassword(const QString &oldPassword, QString &newPassword);
    // Own change where only a check of the old password is known (a stored
    // hash): the typed old password is checked on leaving the field, after a
    // pause and on OK; once accepted it serves as the old password.
    bool ChangePassword(std::function<bool(const QString &)> checkOldPassword, QString &newPassword);
    bool NewPassword(QString &newPassword);
    bool EnterPassword(QString &password);

    // The same preparations without showing, for callers that show it themselves.
    void PrepareChangePassword(const QString &oldPassword);
    void PrepareChangePassword(std::function<bool(const QString &)> checkOldPassword);
    void PrepareNewPassword();
    void PrepareEnterPassword();

    QLineEdit *OldEdit() const { return m_oldEdit; }
    QLineEdit *NewEdit() const { return m_newEdit; }
    QLineEdit *ConfirmEdit() const { return m_confirmEdit; }
    QString NewCaption() const;
    bool OldShown() const;
    bool StrengthShown() const;
    int StrengthBarWidth() const;
    bool StrengthBarRed() const;
    int ConfirmBarWidth() const;
    int OldBarWidth() const;
    int WrongOldPasswords() const { return m_wrongOld; }

    // The checks of OK; closes the dialog when they pass (or on the last
    // wrong old password, as cancelled).
    void done(int result) override;
    // Checks the typed old password now (leaving the field, a pause).
    void CheckOldPassword();

private:
    void newChanged();
    void confirmChanged();
    void oldChanged();
    void setOldMode(bool shown);
    bool oldPasswordMatches();
    bool runModal(QString &password);

    TPasswordStrength *m_strength;
    int m_requiredPercent = 0;
    int m_score = 0;
    int m_wrongOld = 0;
    bool m_oldKnown = false;
    QString m_oldPassword;
    std::function<bool(const QString &)> m_checkOld;
    QString m_lastChecked;
    bool m_lastCheckedValid = false;
    QTimer *m_oldPause;

    QLabel *m_oldCaption;
    QLabel *m_newCaption;
    QLabel *m_confirmCaption;
    QLineEdit *m_oldEdit;
    QLineEdit *m_newEdit;
    QLineEdit *m_confirmEdit;
    QFrame *m_oldPanel;
    QFrame *m_shapeOld;
    QFrame *m_panelStrength;
    QFrame *m_shapeStrength;
    QFrame *m_confirmPanel;
    QFrame *m_shapeConfirm;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace talvo
