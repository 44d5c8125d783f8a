/*
 * Connects the rental area to the shell and to the CRM lists by registering callbacks.
 * Registration itself regenerates nothing and creates no contract component.
 */
#include "rental/RentalServices.h"

#include "customers/CRMActivityLists.h"
#include "framework/data/fwDB.h"
#include "rental/RentalQueries.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo::rental {

void RegisterRentalServices()
{
    RegisterViewRegeneration(TViewRegeneration::RegenerateRentalQuoteView, RegenerateRentalQuotesByCustomerView);
    RegisterViewRegeneration(TViewRegeneration::RegenerateRentalContractView, RegenerateRentalContractsByCustomerView);
    RegisterViewRegeneration(TViewRegeneration::RegenerateRentalStockView, RegenerateRentalStockView);
    // The list passes its own owner, connection and context, so the contract header is created on
    // the caller's connection, not on one opened here.
    RegisterCRMListMaster(QStringLiteral("TdcALContratosCab"),
        [](QObject *owner, TfwConnection *connection, const TfwContext &context) -> TfwDataComponent * {
            return TfwDataComponent::Create<TdcALContratosCab>(
                owner, QStringLiteral("ALContratosCab"), connection, context);
        });
}

} // namespace talvo::rental
