#include "ecommerce/ui/ylosSyncWindows.h"

#include "ecommerce/ylosSyncArticulo.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

TylosSyncSetup SessionSyncSetup(TYlosConnection *platform, TfwConnection *program)
{
    return {.platform = platform,
        .program = program,
        .context = SessionContext(),
        .settings = YlosLinkSettingsOf(kvRegistroEmpresaActiva())};
}

TylosAnswer ConfirmOverwriteInWindow(const QString &question)
{
    switch (MessageDialog(question, mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}), 0)) {
    case mrYes:
        return TylosAnswer::Yes;
    case mrNo:
        return TylosAnswer::No;
    case mrNoToAll:
        return TylosAnswer::NoToAll;
    case mrYesToAll:
        return TylosAnswer::YesToAll;
    default:
        return TylosAnswer::Cancel;
    }
}

void AskInWindows(TylosSyncBase &job)
{
    job.OnConfirm = ConfirmOverwriteInWindow;
    job.Ask = WindowAsk();
}

void RegisterYlosProductLink()
{
    TProductECommerceLink link = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
    link.onLineProductos = [] { return YlosLinkSettingsOf(kvRegistroEmpresaActiva()).OnLineProductos; };
    link.createJob = [](TfwConnection *connection, bool interactive) -> std::unique_ptr<TProductECommerceJob> {
        auto job = std::make_unique<TylosSyncArticulo>(nullptr, SessionSyncSetup(nullptr, connection));
        job->Interactive = interactive;
        AskInWindows(*job);
        job->ReconnectPlatform();
        return job;
    };
    RegisterProductECommerceLink(std::move(link));
}

} // namespace talvo::ecommerce
