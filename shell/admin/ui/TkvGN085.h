#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// The user groups with their module rights and company access.
namespace talvo {

class TfwConnection;
class TdcUsuariosGrupos;

class TkvGN085 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN085(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcUsuariosGrupos *Groups() const { return m_groups; }
    TfwConnection *Connection() const { return m_connection; }
    // The rights editor for the group on the current row.
    void EditModuleRights();
    // The company access dialog for the group on the current row.
    void EditCompanyAccess();

protected:
    void mfOnCreate() override;

private:
    QString currentGroup() const;

    TfwConnection *m_connection = nullptr;
    TdcUsuariosGrupos *m_groups = nullptr;
};

// Which companies a group's members may open: one row per company, ticked
// unless the group is barred from it.
class TkvGN086 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvGN086(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QString Group() const { return m_group; }
    // Fills the sheet for the group (the master's group when created with one).
    void LoadGroup(const QString &group);
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    QString m_group;
};

} // namespace talvo
