/*
 * Opens the two rental printouts as page-report windows: each builds its own report on the
 * session's connection when created and closes after the run, and the contract one can also tell
 * its caller whether a contract was read.
 */
#include "rental/ui/kvAL301I.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "rental/RentalContractReports.h"

namespace talvo::rental {

bool TkvAL301I::Prepared() const
{
    // With no report set yet, or one of another type, the cast gives null and the answer is false.
    const auto *report = dynamic_cast<const kvAL301I::TqrReport *>(Report());
    return report && report->Prepared();
}

void TkvAL301I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Contrato Alquiler"));
    SetReport(reports::TfwQueryPageReport::Create<kvAL301I::TqrReport>(SessionConnection, SessionContext(), nullptr));
}

void TkvAL301I::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

void TkvAL301FI::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Informe Devolución"));
    SetReport(reports::TfwQueryPageReport::Create<kvAL301FI::TqrReport>(SessionConnection, SessionContext(), nullptr));
}

void TkvAL301FI::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

} // namespace talvo::rental
