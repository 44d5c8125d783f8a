/*
 * Fills three one-row memory data sets for one product: units sold per month this year, the same
 * for last year, and the dates of its last movement, purchase and sale. mfOnCreate builds the data
 * sets and the query object, and Recompute refills everything for the master's current product and
 * the current company. Recompute may run before those objects exist and then does nothing.
 */
#include "products/ui/kvPR002E.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/data/fwYearMonths.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductStatistics.h"
#include "shell/core/SessionState.h"

namespace talvo {

// The field pointers are null until CreateFields has run.
class TPR002EDates : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    dataset::Field *UltimoMovimiento = nullptr;
    dataset::Field *UltimaCompra = nullptr;
    dataset::Field *UltimaVenta = nullptr;

protected:
    void CreateFields() override
    {
        UltimoMovimiento = AddDateTimeField(QStringLiteral("UltimoMovimiento"));
        UltimaCompra = AddDateTimeField(QStringLiteral("UltimaCompra"));
        UltimaVenta = AddDateTimeField(QStringLiteral("UltimaVenta"));
    }
};

TkvPR002E::TkvPR002E(QWidget *owner, bool embedded, QObject *master)
    : TfwStatisticsCard(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Estadísticas Producto "));
}

TkvPR002E::~TkvPR002E() = default;

dataset::DataSet *TkvPR002E::Statistics() const
{
    return m_dates->DataSet();
}

dataset::DataSet *TkvPR002E::CurrentSales() const
{
    return m_current->DataSet();
}

dataset::DataSet *TkvPR002E::PreviousSales() const
{
    return m_previous->DataSet();
}

void TkvPR002E::mfOnCreate()
{
    TfwStatisticsCard::mfOnCreate();
    m_products = UseMainComponent<TdcProductos>(QStringLiteral("Productos"));
    m_queries = new TProductStatisticsQueries(this, OwnConnection());
    m_dates = TfwMemoryDataComponent::Create<TPR002EDates>(this, QStringLiteral("Estadisticas"));
    m_current = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("VentasActuales"));
    m_previous = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("VentasAnteriores"));
    DesignDataSets()->Add(m_dates->DataSet());
    DesignDataSets()->Add(m_current->DataSet());
    DesignDataSets()->Add(m_previous->DataSet());
}

void TkvPR002E::Recompute()
{
    // The shared master's data change arrives while the card is still being built.
    if (!m_queries || !m_dates || !m_current || !m_previous)
        return;
    // Without a current product the code is empty but the queries still run, so the old product's
    // figures are not simply left standing.
    const bool hasRow = m_products->DataSet()->Active() && !m_products->IsEmpty();
    const QString product = hasRow ? m_products->Codigo->AsString() : QString();
    // Read once so that both fills agree on the year: in 2025 they ask for 2025 and 2024.
    const int year = QDate::currentDate().year();
    const int company = CurrentCompany;
    m_current->Fill(m_queries->YearSales(company, product, year));
    m_previous->Fill(m_queries->YearSales(company, product, year - 1));
    const TProductLastDates dates = m_queries->LastDates(company, product);
    // Must stay a named local: it has to live until the last field below is written.
    const TfwSingleRowWrite row(m_dates->DataSet());
    // Cleared first because an invalid date writes nothing. A product bought but never sold gets
    // UltimaCompra, while UltimaVenta stays null.
    m_dates->UltimoMovimiento->Clear();
    m_dates->UltimaCompra->Clear();
    m_dates->UltimaVenta->Clear();
    if (dates.lastMovement.isValid())
        m_dates->UltimoMovimiento->setAsDateTime(dates.lastMovement);
    if (dates.lastPurchase.isValid())
        m_dates->UltimaCompra->setAsDateTime(dates.lastPurchase);
    if (dates.lastSale.isValid())
        m_dates->UltimaVenta->setAsDateTime(dates.lastSale);
}

} // namespace talvo
