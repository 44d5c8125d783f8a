#pragma once

#include <functional>
#include <memory>

#include "customers/CRMWorkOrderFiles.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

// What the workshop hands the other areas: the files a CRM activity may
// name (found, checked through TdcOTExpedientes::CheckWarnings, copied) and
// the CRM lists' masters of its files and documents.
namespace talvo {
class TfwConnection;
}

namespace talvo::workorders {

// Where the seam works: the connection, who it works for, how it asks and
// whether the user holds the restricted-areas right. The window library
// gives the session's; a test its own.
struct TWorkshopSeamEnvironment {
    std::function<TfwConnection *()> connection;
    std::function<TfwContext()> context;
    TfwAsk ask;
    std::function<bool()> restrictedAreaRight;
};

// The CRM activities' files over OTExpedientes.
class TWorkshopCRMFiles final : public ICRMWorkOrderFiles {
public:
    explicit TWorkshopCRMFiles(TWorkshopSeamEnvironment environment);

    std::optional<TCRMWorkOrderFile> Find(const QString &id) override;
    std::optional<TCRMWorkOrderFile> FindByRegistration(const QString &matricula) override;
    bool Check(const TCRMWorkOrderFile &file) override;
    QString TableCaption() const override;
    QString RegistrationLabel() const override;

private:
    TWorkshopSeamEnvironment m_environment;
};

// Installs the files above and registers the CRM lists' masters
// TdcOTExpedientes and TdcOTOrdenCab.
void InstallWorkshopSeams(TWorkshopSeamEnvironment environment);

} // namespace talvo::workorders
