#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwAreaServices.h"
#include "platform/core/Currency.h"

class QObject;

// What the master data calls but another area (or its own windows) supplies;
// each member says who fills it and what it means while empty.
namespace talvo {

class TfwConnection;
class TdcProductos;
class ICustomerECommerceLink;
class ICustomerPriceProductQueries;
class ILedgerRegeneration;

// The check of a tax identifier against the tax agency belongs to the tax
// screens; the customer card, the account card and the sales documents call
// it through this seam (TMasterDataServices::taxIdVerifier), which the tax
// area fills at start. While nothing is installed their buttons stay off.
//
// `kind` is the identification kind kept with the record (TipoNIF: 0 or 1 a
// Spanish NIF, 2 an intra-community VAT number, 3 and above refused);
// `offerRename` lets the check replace the fiscal name where the company
// uses the identifier. True only when it did: the caller reloads its record.
using TaxIdVerifier = std::function<bool(int kind, const QString &taxId, const QString &name, bool offerRename)>;

// One product job of the e-commerce synchronisation.
class TProductECommerceJob {
public:
    virtual ~TProductECommerceJob() = default;
    // Writes the product to the platform (updated when found by code, else created).
    virtual void SaveProduct(const QString &codigo) = 0;
    // Deletes the platform's article; with `ask` the job asks before deleting.
    virtual void DeleteProduct(const QString &codigo, bool ask) = 0;
};

struct TProductECommerceLink {
    // The platform's setting for the online update of products.
    std::function<bool()> onLineProductos;
    // A job on the connection; `interactive` off: no questions, no log lines.
    std::function<std::unique_ptr<TProductECommerceJob>(TfwConnection *connection, bool interactive)> createJob;
    // The back-office page of a product: by code at the Ylos platform, by
    // the shop's id (eCommerceId) at a PrestaShop shop.
    std::function<void(const QString &codigo)> openYlosProduct;
    std::function<void(const QVariant &eCommerceId)> openPrestaShopProduct;
    // Whether the Ylos platform's database is named, so its pictures of the
    // products can be shown.
    std::function<bool()> ylosPictures;
};

// What other parts of the product master supply: the kit price with VAT,
// the product's plant-protection classes text and the e-commerce link of
// products. Kept in the master data's services (TMasterDataServices::product);
// each is empty until its owner fills it.
struct TProductServices {
    std::function<Currency(TdcProductos &product)> kitPriceWithVAT;
    std::function<QString(TdcProductos &product)> phytosanitaryClasses;
    // Whether the online update of products (OnLineProductos) is on.
    std::function<bool()> eCommerceProductsOnline;
    std::function<void(TfwConnection *connection, const QString &code)> saveProductToECommerce;
    std::function<void(TfwConnection *connection, const QString &code)> deleteProductFromECommerce;
};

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
