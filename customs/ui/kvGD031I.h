#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleFormGrid.h"

// The container's inspections, irregularities and billing lines: grids
// docked in the container card (sharing its container) or opened alone on
// the container the link's key names.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAFacturacion;
class TdcGDAInspecciones;
class TdcGDAIrregularidades;
class TpcGDALineasContenedor;

class TkvGD031LinesBase : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    int Numero() const;
    bool HasRows() const;

protected:
    // The container and its connection; `rows` follows the container by
    // Numero in `order`.
    TfwConnection *SetUpContainer(const QString &caption);
    void SetRows(TfwDataComponent *rows, const QString &order, const QString &columns);
    void LoadData() override;
    void MainDataChange(dataset::Field *field) override;
    // Saves the container's pending changes and runs its checks again.
    void RepostContainer();
    void Reselect();

    TdcGDAContenedores *m_containers = nullptr;
    TfwDataComponent *m_rows = nullptr;
    QString m_order;
    int m_numero = -1;
    bool m_reposting = false;
};

class TkvGD031I final : public TkvGD031LinesBase {
    Q_OBJECT
public:
    using TkvGD031LinesBase::TkvGD031LinesBase;

    bool AllInvoiced() const;
    Q_INVOKABLE void InvoiceInspections();

protected:
    void mfOnCreate() override;

private:
    TdcGDAInspecciones *m_lines = nullptr;
};

class TkvGD031N final : public TkvGD031LinesBase {
    Q_OBJECT
public:
    using TkvGD031LinesBase::TkvGD031LinesBase;

protected:
    void mfOnCreate() override;

private:
    TdcGDAIrregularidades *m_lines = nullptr;
};

class TkvGD031F final : public TkvGD031LinesBase {
    Q_OBJECT
public:
    using TkvGD031LinesBase::TkvGD031LinesBase;

    bool NothingPending() const;
    Q_INVOKABLE void CreateDeliveryNote();
    // The button of Albaran: the delivery note's card (nothing without one).
    void OpenDeliveryNote();

protected:
    void mfOnCreate() override;

private:
    TdcGDAFacturacion *m_lines = nullptr;
    TpcGDALineasContenedor *m_rules = nullptr;
    int m_highest = 0;
};

} // namespace talvo::customs
