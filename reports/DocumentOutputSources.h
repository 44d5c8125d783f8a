#pragma once

#include <QString>
#include <functional>

#include "reports/ReportsServices.h"

// What document output reads of the open company and the user: the
// certificate PDFs are signed with and the way mail leaves. The program
// gives the sources to the reports' services at start (shell/core's
// InstallDocumentOutputSources); without them there is no certificate and
// mail goes through the desktop.
namespace talvo::reports {

TCompanyCertificate CompanyCertificate();
bool MailThroughAccount();

} // namespace talvo::reports
