/*
 * Fills two month tables with one supplier's purchases, for the current year and the year before.
 * Creation makes the query object and both tables and registers the tables as design data sets.
 * Recompute then refills them from whichever supplier row is current in the main component, so the
 * base class must finish its own creation first.
 */
#include "purchases/ui/kvPV002E.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/data/fwYearMonths.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/SupplierStatistics.h"
#include "shell/core/SessionState.h"

namespace talvo::purchases {

TkvPV002E::TkvPV002E(QWidget *owner, bool embedded, QObject *master)
    : TfwStatisticsCard(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Estadísticas Proveedor"));
}

TkvPV002E::~TkvPV002E() = default;

dataset::DataSet *TkvPV002E::CurrentPurchases() const
{
    return m_current->DataSet();
}

dataset::DataSet *TkvPV002E::PreviousPurchases() const
{
    return m_previous->DataSet();
}

void TkvPV002E::mfOnCreate()
{
    TfwStatisticsCard::mfOnCreate();
    m_suppliers = UseMainComponent<TdcProveedores>(QStringLiteral("Proveedores"));
    m_queries = new TSupplierStatisticsQueries(this, OwnConnection());
    m_current = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("ComprasActuales"));
    m_previous = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("ComprasAnteriores"));
    DesignDataSets()->Add(m_current->DataSet());
    DesignDataSets()->Add(m_previous->DataSet());
}

void TkvPV002E::Recompute()
{
    // The shared master's data change arrives while the card is still being built.
    if (!m_queries || !m_current || !m_previous)
        return;
    const bool hasRow = m_suppliers->DataSet()->Active() && !m_suppliers->IsEmpty();
    // With no open or current supplier row the code is 0, and both queries still run with it
    // instead of being skipped.
    const int supplier = hasRow ? m_suppliers->Codigo->AsInteger() : 0;
    // The year is read from the system clock on each call: on a day in 2031 the tables get 2031
    // and 2030.
    const int year = QDate::currentDate().year();
    const int company = CurrentCompany;
    m_current->Fill(m_queries->YearPurchases(company, supplier, year));
    m_previous->Fill(m_queries->YearPurchases(company, supplier, year - 1));
}

} // namespace talvo::purchases
