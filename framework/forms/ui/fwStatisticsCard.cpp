/*
 * Ties the main component's data set to the data form and reruns Recompute after a load and after
 * each data change. A card must have called UseMainComponent first, since loading by key, moving
 * between records and building the layout use m_main without a check.
 */
#include "framework/forms/ui/fwStatisticsCard.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TfwConnection *TfwStatisticsCard::OwnConnection()
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    return m_connection;
}

void TfwStatisticsCard::setMainComponent(TfwDataComponent *component)
{
    m_main = component;
    KeyFieldNames = QStringLiteral("Codigo");
    DataSets()->Add(m_main->DataSet());
    SetMainDataSet(m_main->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetEditMode(1);
}

void TfwStatisticsCard::LoadData()
{
    TfwMFData::LoadData();
    // Without a link key no row is selected here, yet the figures are still recomputed.
    if (HasLinkKey()) {
        const QVariant key = Link()->KeyValue;
        m_main->SelectByPK(FirstKeyValue(key));
    }
    // Runs last, so the figures are worked out for the row just selected.
    Recompute();
}

void TfwStatisticsCard::DataChanged()
{
    TfwMFData::DataChanged();
    Recompute();
}

void TfwStatisticsCard::NavigateRecord(int direction)
{
    if (!m_main->Navigate(direction))
        WarningBeep();
}

QString TfwStatisticsCard::BuildDefaultLayout() const
{
    return BuildStandardCardLayout(
        *m_main->DataSet(), QStringList {QStringLiteral("Codigo"), QStringLiteral("Nombre")});
}

} // namespace talvo
