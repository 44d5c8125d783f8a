/*
 * Fills two of the product services with functions that answer from the product's companion
 * tables. Each function finds or creates its helper under the product component, runs it for the
 * product's current code and returns the result, so repeated calls on one product reuse the same
 * helper.
 */
#include "masterdata/ProductCompanionServices.h"

#include "masterdata/MasterDataServices.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"

namespace talvo {

namespace {

// Made on first use and owned by the product component, so freed with it.
template<class T, class Make> T *ownedByProduct(TdcProductos &product, const char *name, Make make)
{
    const QString objectName = QString::fromLatin1(name);
    // The search covers direct children by type and name, so make() must give the product as
    // parent; otherwise the next call would not find the helper and would create another.
    T *found = product.findChild<T *>(objectName, Qt::FindDirectChildrenOnly);
    if (!found) {
        found = make();
        found->setObjectName(objectName);
    }
    return found;
}

} // namespace

void InstallProductCompanionServices()
{
    // Starts from the services already installed, so the members not set here survive the Replace
    // below.
    TProductServices services = ProductServices();
    services.kitPriceWithVAT = [](TdcProductos &product) {
        auto *calculator = ownedByProduct<TCalculadoraIVALotes>(
            product, "kitVATCalculator", [&product] { return new TCalculadoraIVALotes(&product, product.Company()); });
        // Calculate has to run before Bases is read, since it works out the totals for this code
        // and price.
        calculator->Calculate(product.Codigo->AsString(), product.TVTarifaVenta->AsCurrency());
        return calculator->Bases().TotalWithVAT();
    };
    services.phytosanitaryClasses = [](TdcProductos &product) {
        auto *query = ownedByProduct<TqpProductosClasficacionFitosanitario>(product, "phytosanitaryQuery", [&product] {
            return new TqpProductosClasficacionFitosanitario(&product, product.Connection(), product.Company());
        });
        QString text;
        query->Execute(product.Codigo->AsString(), text);
        return text;
    };
    MasterDataServices::Replace(&TMasterDataServices::product, std::move(services), "product");
}

} // namespace talvo
