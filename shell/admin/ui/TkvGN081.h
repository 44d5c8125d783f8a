#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// The users windows: the list, the one-user dialog and the plain grid.
namespace talvo {

class TfwConnection;
class TdcUsuarios;
class TdcUsuarios2;
class TfwDataSheetNode;

// The password dialog as administrators use it: a new password with the
// policy's strength shown but not enforced, the login and name as weak words,
// at most 80 characters. False when cancelled.
bool AskAssignedPassword(QWidget *parent, const QString &login, const QString &name, QString &password);

class TkvGN081 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN081(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcUsuarios2 *Users() const { return m_users; }
    void NewUser();
    void ModifyUser();
    void AssignPassword();
    void OpenGroups();
    void NewRow() override;
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcUsuarios2 *m_users = nullptr;
};

class TkvGN081A : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvGN081A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcUsuarios2 *User() const { return m_user; }
    bool IsNew() const { return m_new; }
    void PrepareNew();
    void LoadUser(int id);
    void ChoosePassword();
    void Execute() override;
    TfwDataSheetNode *Node(const QString &name) const;

protected:
    void mfOnCreate() override;
    bool CanClose() override;

private:
    void buildSheet();
    void showPassword(bool set);
    // The text nodes take no more than their columns hold.
    void limitTextNodes();

    TfwConnection *m_connection = nullptr;
    TdcUsuarios2 *m_user = nullptr;
    bool m_new = false;
    bool m_passwordChosen = false; // a password was chosen in this dialog
    bool m_passwordCleared = false; // the last one chosen was empty
    QString m_password; // the last one chosen (never shown, never stored plain)
    QString m_parameters;
};

class TkvGN080 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN080(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcUsuarios *Users() const { return m_users; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcUsuarios *m_users = nullptr;
};

} // namespace talvo
