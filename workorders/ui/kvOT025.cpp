/*
 * Binds the shared work-order listing, in its default document class, under a history caption.
 */
#include "workorders/ui/kvOT025.h"

#include "workorders/ui/kvOT010.h"

namespace talvo::workorders {

void TkvOT025::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    m_report = BindWorkOrderListing(*this, QStringLiteral("Histórico de Ordenes de Trabajo"));
}

} // namespace talvo::workorders
