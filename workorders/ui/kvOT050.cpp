/*
 * Sets up three listing windows, each by running the base creation, then setting a caption and
 * handing over a new report. The detail window also unpacks its link key before it is shown: the
 * filters go to the base's filter list, and the opener's choice on open orders stays in a member
 * that is applied again after each view load.
 */
#include "workorders/ui/kvOT050.h"

#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"
#include "workorders/WorkshopReports.h"

namespace talvo::workorders {

void TkvOT050::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Productividad"));
    SetReport(new kvOT050::TqrReport(SessionContext(), this));
}

void TkvOT051::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Eficiencia"));
    SetReport(new kvOT051::TqrInforme(SessionContext(), this));
}

void TkvOT051D::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Eficiencia (Detalle)"));
    SetReport(new kvOT051::TqrInformeDetalle(SessionContext(), this));
}

void TkvOT051D::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap values = key.toMap();
    for (const QVariant &f : values.value(QStringLiteral("FieldFilters")).toList())
        if (const QStringList parts = f.toStringList(); parts.size() == 3)
            FieldFilters()->Add(parts.at(0), parts.at(1), parts.at(2));
    // Must be set before DoViewLoaded() runs below. A key without "EstadoOT" leaves it invalid,
    // and the report then keeps its own setting.
    m_includeOpen = values.value(QStringLiteral("EstadoOT"));
    DoViewLoaded();
}

void TkvOT051D::DoViewLoaded()
{
    TfwModuleLinesReport::DoViewLoaded();
    // The opener's choice stands over a saved view's.
    if (m_includeOpen.isValid())
        static_cast<kvOT051::TqrInforme *>(Report())->SetIncludeOpenOrders(m_includeOpen.toBool());
}

} // namespace talvo::workorders
