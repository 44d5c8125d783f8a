/*
 * Sets up the consent letter as a page report on the session's connection and, just before it
 * shows, turns a customer code in the link key into a report filter.
 */
#include "customers/ui/kvVE002RGPD.h"

#include "framework/data/fwContext.h"
#include "customers/CustomerListings.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwClass.h"

namespace talvo {

void TkvVE002RGPD::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Consentimiento RGPD"));
    SetReport(reports::TfwQueryPageReport::Create<TqrClientesRGPD>(SessionConnection, SessionContext()));
}

void TkvVE002RGPD::BeforeShowModule()
{
    TfwModulePageReport::BeforeShowModule();
    // Only a customer code: a filter text ("1..9", "*") would print others.
    const std::optional<qint64> code = StrictInteger(VariantToText(Link()->KeyValue, QStringLiteral("\t")).trimmed());
    // Filters already preset win over the link key. With none, key 125 becomes Codigo = 125; a key
    // that is no integer adds nothing.
    if (code && (!PresetFilters() || PresetFilters()->Count() == 0))
        GetPresetFilters()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QString::number(*code));
}

} // namespace talvo
