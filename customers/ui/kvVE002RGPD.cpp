#include "customers/ui/kvVE002RGPD.h"

#include "customers/CustomerListings.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"

namespace talvo {

void TkvVE002RGPD::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Consentimiento RGPD"));
    SetReport(reports::TfwQueryPageReport::Create<TqrClientesRGPD>(SessionConnection));
}

void TkvVE002RGPD::BeforeShowModule()
{
    TfwModulePageReport::BeforeShowModule();
    const QString code = VariantToText(Link()->KeyValue, QStringLiteral("\t")).trimmed();
    if (!code.isEmpty() && (!PresetFilters() || PresetFilters()->Count() == 0))
        GetPresetFilters()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"), code);
}

} // namespace talvo
