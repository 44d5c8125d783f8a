/*
 * Answers from optional functions held in the reports' services, which are fetched again at each
 * call, so sources installed later take effect at once and a missing one gives the default.
 */
#include "reports/DocumentOutputSources.h"

#include "reports/ReportsServices.h"

namespace talvo::reports {

TCompanyCertificate CompanyCertificate()
{
    const TDocumentOutputSources sources = ReportsServices::Get(&TReportsServices::documentOutputSources);
    return sources.companyCertificate ? sources.companyCertificate() : TCompanyCertificate {};
}

bool MailThroughAccount()
{
    const TDocumentOutputSources sources = ReportsServices::Get(&TReportsServices::documentOutputSources);
    return sources.mailThroughAccount && sources.mailThroughAccount();
}

} // namespace talvo::reports
