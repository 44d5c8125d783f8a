#pragma once

#include <QDate>
#include <functional>
#include <memory>

#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwAreaServices.h"
#include "masterdata/BalanceRegeneration.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/ProductServices.h"
#include "masterdata/TaxIdVerification.h"

class QObject;

// What the master data calls but another area (or its own windows) supplies;
// each member says who fills it and what it means while empty.
namespace talvo {

class TfwConnection;
class ICustomerECommerceLink;
class ICustomerPriceProductQueries;

// The product queries the customer price components show names with.
using CustomerPriceProductQueriesMaker
    = std::function<std::unique_ptr<ICustomerPriceProductQueries>(QObject *owner, TfwConnection *connection)>;

struct TMasterDataServices {
    // Accounting: the steps of "Regenerar Saldos". Null: the regeneration
    // refuses to run.
    std::shared_ptr<ILedgerRegeneration> ledgerRegeneration;
    // Tax: the check of a tax identifier with the agency. Empty: the cards'
    // buttons stay off.
    TaxIdVerifier taxIdVerifier;
    // The master data's windows (InstallProductCompanionServices) and the
    // e-commerce link (RegisterProductECommerceLink): what the product
    // component calls for its companion tables and its pushes.
    TProductServices product;
    // The e-commerce synchronisation's product job. Empty: the link is off.
    TProductECommerceLink productECommerceLink;
    // The e-commerce synchronisation's customer job. Null: not configured.
    std::shared_ptr<ICustomerECommerceLink> customerECommerceLink;
    // The master data's windows: where the status text of a push goes (the
    // main status bar). Empty: nowhere.
    std::function<void(const QString &text)> eCommerceStatus;
    // The master data's windows (WindowAsk): how the master components put
    // their questions (a master's use in a document, a recalculated price)
    // and how a list or a push without a window of its own tells a failure.
    // Empty: the cautious reading (a question stops, a warning passes).
    TfwAsk ask;
    // The product area: the names the customer price components show.
    // Empty: the product columns stay empty.
    CustomerPriceProductQueriesMaker customerPriceProductQueries;
    // Whether the question about adding a product's associated product is
    // skipped. Empty: the installation's switch
    // InstalacionNoPreguntarProductoAsociado.
    std::function<bool()> skipAssociatedProductQuestion;
    // The installation switch ClientesPaisZonaPorDefecto. Empty: read from
    // the installation (on unless turned off).
    std::function<bool()> clientesPaisZonaPorDefecto;
    // The date the customer rules take as today. Empty: the system's.
    std::function<QDate()> customerToday;
};

using MasterDataServices = TfwAreaServices<TMasterDataServices>;

// The master data's ask (TMasterDataServices::ask).
inline TfwAsk MasterDataAsk()
{
    return MasterDataServices::Get(&TMasterDataServices::ask);
}

} // namespace talvo
