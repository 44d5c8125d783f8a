#pragma once

#include "framework/forms/ui/fwStatisticsCard.h"

// "Estadísticas Producto ": one product's units sold per month this year and
// last year, and the dates of its last movement, purchase and sale.
namespace talvo {

class TdcProductos;
class TPR002EDates;
class TfwYearByMonthData;
class TProductStatisticsQueries;

class TkvPR002E : public TfwStatisticsCard {
    Q_OBJECT
public:
    explicit TkvPR002E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR002E() override;

    TdcProductos *Products() const { return m_products; }
    // "Estadisticas", "VentasActuales" and "VentasAnteriores", one row each.
    dataset::DataSet *Statistics() const;
    dataset::DataSet *CurrentSales() const;
    dataset::DataSet *PreviousSales() const;

protected:
    void mfOnCreate() override;
    void Recompute() override;

private:
    TdcProductos *m_products = nullptr;
    TProductStatisticsQueries *m_queries = nullptr;
    TPR002EDates *m_dates = nullptr;
    TfwYearByMonthData *m_current = nullptr;
    TfwYearByMonthData *m_previous = nullptr;
};

} // namespace talvo
