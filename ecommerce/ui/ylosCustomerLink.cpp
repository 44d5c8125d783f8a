#include "ecommerce/ui/ylosCustomerLink.h"

#include "ecommerce/ui/ylosSyncWindows.h"
#include "ecommerce/ylosSyncClientes.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

// A job of its own per push, on the component's connection, without a log
// hook (its first incidence is the error the component shows) and with the
// program's boxes for the deletion's question.
class TYlosCustomerLink final : public ICustomerECommerceLink {
public:
    bool Configured() const override { return !settings().ConnectDatabase.trimmed().isEmpty(); }
    bool OnLine() const override { return settings().OnLineClientes; }
    void SaveCustomer(TfwConnection *connection, int codigo) override { job(connection)->SendOne(codigo); }
    void DeleteCustomer(TfwConnection *connection, int codigo, bool ask) override
    {
        job(connection)->DeleteRemote(codigo, ask);
    }

private:
    static TYlosLinkSettings settings() { return YlosLinkSettingsOf(kvRegistroEmpresaActiva()); }
    static std::unique_ptr<TylosSyncClientes> job(TfwConnection *connection)
    {
        auto job = std::make_unique<TylosSyncClientes>(nullptr, SessionSyncSetup(nullptr, connection));
        AskInWindows(*job);
        job->ReconnectPlatform();
        return job;
    }
};

} // namespace

void RegisterCustomerECommerceLink()
{
    MasterDataServices::Replace(
        &TMasterDataServices::customerECommerceLink, std::make_shared<TYlosCustomerLink>(), "customerECommerceLink");
}

} // namespace talvo::ecommerce
