#include "reports/DocumentOutputSources.h"

namespace talvo::reports {

namespace {

TDocumentOutputSources &sources()
{
    static TDocumentOutputSources installed;
    return installed;
}

} // namespace

void SetDocumentOutputSources(TDocumentOutputSources sources_)
{
    sources() = std::move(sources_);
}

TCompanyCertificate CompanyCertificate()
{
    return sources().companyCertificate ? sources().companyCertificate() : TCompanyCertificate {};
}

bool MailThroughAccount()
{
    return sources().mailThroughAccount && sources().mailThroughAccount();
}

} // namespace talvo::reports
