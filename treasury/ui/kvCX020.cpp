/*
 * Sets up the cash movement listings, which differ in caption and in the pendingOnly flag given to
 * the report.
 */
#include "treasury/ui/kvCX020.h"

#include "framework/data/fwContext.h"
#include "framework/util/fwClass.h"
#include "treasury/kvCX020.h"

namespace talvo {

treasury::kvCX020::TqrInforme *TkvCX020::Listing() const
{
    return static_cast<treasury::kvCX020::TqrInforme *>(Report());
}

// Calls the base mfOnCreate() itself, so TkvCX021 can use it without first building the listing of
// TkvCX020.
void TkvCX020::createListing(bool pendingOnly, const QString &caption)
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(caption);
    SetReport(new treasury::kvCX020::TqrInforme(pendingOnly, SessionContext(), nullptr, this));
}

void TkvCX020::mfOnCreate()
{
    createListing(false, QStringLiteral("Informe Movimientos Caja"));
}

// SetCountFilter() has to be called before this point to take effect.
void TkvCX020::BeforeShowModule()
{
    reports::TfwModuleLinesReport::BeforeShowModule();
    if (!m_cierre.isEmpty())
        FieldFilters()->Add(QStringLiteral("CajasMovimientos"), QStringLiteral("NumeroCierre"), m_cierre);
}

void TkvCX021::mfOnCreate()
{
    createListing(true, QStringLiteral("Movimientos Caja Pdtes. Arqueo"));
}

} // namespace talvo
