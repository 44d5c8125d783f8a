#include "shell/core/DocumentOutput.h"

#include "framework/data/fwSession.h"
#include "reports/DocumentOutputSources.h"
#include "reports/ReportsServices.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

void InstallDocumentOutputSources()
{
    reports::ReportsServices::Replace(&reports::TReportsServices::documentOutputSources,
        {
            .companyCertificate =
                [] {
                    const TkvParametrosEmpresa company(nullptr, Session().Values().CurrentCompany);
                    return reports::TCompanyCertificate {
                        company.GetCertificadoDigital(), company.GetCertificadoContrasenya()};
                },
            .mailThroughAccount = [] { return State().UserRights().mailAccount != 0; },
        },
        "the document output sources");
}

} // namespace talvo
