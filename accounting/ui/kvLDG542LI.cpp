/*
 * Builds the structure report and hands it to the base report window, whose own creation has to
 * come first.
 */
#include "accounting/ui/kvLDG542LI.h"

#include "accounting/kvLDG542LI.h"
#include "framework/data/fwContext.h"

namespace talvo {

void TkvLDG542LI::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Estructura"));
    m_report = new kvLDG542LI::TqrLDGReport(this, nullptr, SessionContext());
    SetReport(m_report);
}

} // namespace talvo
