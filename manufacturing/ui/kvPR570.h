#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The masters of machine planning, one editable grid each: machines
// "Máquinas", incidence types "Incidencias" and operations "Operaciones
// Producción", every row of the company by code.
namespace talvo {

class TfwDataComponent;

class TkvPlanningMasterGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TfwDataComponent *Component() const { return m_component; }

    void LoadData() override;

protected:
    TkvPlanningMasterGrid(
        QWidget *owner, bool embedded, QObject *master, const QString &caption, const QString &columns);
    void mfOnCreate() override;
    // The table's data component on the session connection.
    virtual TfwDataComponent *CreateComponent() = 0;

private:
    QString m_caption;
    QString m_columns;
    TfwDataComponent *m_component = nullptr;
    bool m_loaded = false;
};

class TkvPR570 final : public TkvPlanningMasterGrid {
    Q_OBJECT
public:
    explicit TkvPR570(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateComponent() override;
};

class TkvPR571 final : public TkvPlanningMasterGrid {
    Q_OBJECT
public:
    explicit TkvPR571(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateComponent() override;
};

class TkvPR575 final : public TkvPlanningMasterGrid {
    Q_OBJECT
public:
    explicit TkvPR575(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateComponent() override;
};

} // namespace talvo
