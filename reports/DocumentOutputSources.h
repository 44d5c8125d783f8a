#pragma once

#include <QString>
#include <functional>

// What document output reads of the open company and the user: the
// certificate PDFs are signed with and the way mail leaves. The program
// installs the sources at start (shell/core's InstallDocumentOutputSources);
// without them there is no certificate and mail goes through the desktop.
namespace talvo::reports {

struct TCompanyCertificate {
    QString file;
    QString password;
};

struct TDocumentOutputSources {
    std::function<TCompanyCertificate()> companyCertificate;
    // True when the user's mail goes through the configured mail program
    // rather than the desktop's mail composer.
    std::function<bool()> mailThroughAccount;
};

void SetDocumentOutputSources(TDocumentOutputSources sources);

TCompanyCertificate CompanyCertificate();
bool MailThroughAccount();

} // namespace talvo::reports
