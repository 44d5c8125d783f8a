#pragma once

#include "framework/forms/ui/fwStatisticsCard.h"

// "Estadísticas Proveedor": one supplier's purchases per month this year and
// last year (in local currency), read only. The supplier is the caller's
// suppliers component when it gives one, else the key (a supplier code).
namespace talvo {
class TdcProveedores;
class TfwYearByMonthData;
} // namespace talvo

namespace talvo::purchases {

class TSupplierStatisticsQueries;

class TkvPV002E : public TfwStatisticsCard {
    Q_OBJECT
public:
    explicit TkvPV002E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV002E() override;

    TdcProveedores *Suppliers() const { return m_suppliers; }
    // "ComprasActuales" and "ComprasAnteriores", one row each.
    dataset::DataSet *CurrentPurchases() const;
    dataset::DataSet *PreviousPurchases() const;

protected:
    void mfOnCreate() override;
    void Recompute() override;

private:
    TdcProveedores *m_suppliers = nullptr;
    TSupplierStatisticsQueries *m_queries = nullptr;
    TfwYearByMonthData *m_current = nullptr;
    TfwYearByMonthData *m_previous = nullptr;
};

} // namespace talvo::purchases
