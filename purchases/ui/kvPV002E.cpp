#include "purchases/ui/kvPV002E.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwYearMonths.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/SupplierStatistics.h"
#include "shell/core/SessionState.h"

namespace talvo::purchases {

TkvPV002E::TkvPV002E(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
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
    TfwMFData::mfOnCreate();
    KeyFieldNames = QStringLiteral("Codigo");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (auto *given = qobject_cast<TdcProveedores *>(Link()->Master.data())) {
        m_suppliers = given;
        SetSharedMaster(true);
    } else {
        m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), m_connection);
    }
    m_queries = new TSupplierStatisticsQueries(this, m_connection);
    DataSets()->Add(m_suppliers->DataSet());
    SetMainDataSet(m_suppliers->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    m_current = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("ComprasActuales"));
    m_previous = TfwMemoryDataComponent::Create<TfwYearByMonthData>(this, QStringLiteral("ComprasAnteriores"));
    DesignDataSets()->Add(m_current->DataSet());
    DesignDataSets()->Add(m_previous->DataSet());
    SetEditMode(1);
}

void TkvPV002E::LoadData()
{
    TfwMFData::LoadData();
    if (HasLinkKey()) {
        const QVariant key = Link()->KeyValue;
        m_suppliers->SelectByPK(key.typeId() == QMetaType::QVariantList ? key.toList().value(0) : key);
    }
    recompute();
}

void TkvPV002E::DataChanged()
{
    TfwMFData::DataChanged();
    recompute();
}

void TkvPV002E::NavigateRecord(int direction)
{
    if (!m_suppliers->Navigate(direction))
        WarningBeep();
}

void TkvPV002E::recompute()
{
    // The shared master's data change arrives while the card is still being built.
    if (!m_queries || !m_current || !m_previous)
        return;
    const bool hasRow = m_suppliers->DataSet()->Active() && !m_suppliers->IsEmpty();
    const int supplier = hasRow ? m_suppliers->Codigo->AsInteger() : 0;
    const int year = QDate::currentDate().year();
    const int company = CurrentCompany;
    m_current->Fill(m_queries->YearPurchases(company, supplier, year));
    m_previous->Fill(m_queries->YearPurchases(company, supplier, year - 1));
}

QString TkvPV002E::BuildDefaultLayout() const
{
    return BuildStandardCardLayout(
        *m_suppliers->DataSet(), QStringList {QStringLiteral("Codigo"), QStringLiteral("Nombre")});
}

} // namespace talvo::purchases
