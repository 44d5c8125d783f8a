#pragma once

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The sales journals, the sales agents, commission groups and commission
// table (grid windows of the general-table family), the commissions journal
// and the settlement.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
class TdcVendedores;
class TdcComisionesGrupos;
class TdcComisiones;
} // namespace talvo

namespace talvo::customers {

// A grid over every row of one table of the current company, on a
// connection of its own.
class TkvCommissionGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TfwDataComponent *Component() const { return m_component; }
    bool OwnsConnection() const { return m_connection != nullptr; }
    void LoadData() override;

protected:
    // Creates the window's connection; the subclass then makes its component
    // on it and calls bind.
    TfwConnection *openConnection();
    void bind(TfwDataComponent *component, const QString &caption, const QString &columns, const QString &order);

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_component = nullptr;
    QString m_order;
};

// "Vendedores".
class TkvVE901 : public TkvCommissionGrid {
    Q_OBJECT
public:
    using TkvCommissionGrid::TkvCommissionGrid;
    void mfOnCreate() override;
};

// "Grupos Comisiones".
class TkvVE902 : public TkvCommissionGrid {
    Q_OBJECT
public:
    using TkvCommissionGrid::TkvCommissionGrid;
    void mfOnCreate() override;
};

// "Tabla Comisiones": a zero factor is warned of before a row is saved.
class TkvVE903 : public TkvCommissionGrid {
    Q_OBJECT
public:
    using TkvCommissionGrid::TkvCommissionGrid;
    void mfOnCreate() override;
    TdcComisiones *Commissions() const;
};

// "Diario de Comisiones".
class TkvVE422 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Diario de Facturación".
class TkvVE420 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Diario de IVA".
class TkvVE421 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Liquidación Comisiones": opened by class name only.
class TkvVE906 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// TkvVE420, TkvVE421, TkvVE901, TkvVE902, TkvVE903, TkvVE422 and TkvVE906.
void RegisterCommissionWindows();

} // namespace talvo::customers
