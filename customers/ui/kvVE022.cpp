/*
 * Sets up three listing windows that differ only in caption and report type. Each lets its base
 * finish creating and then passes itself to BindOwnConnectionListing, where the template argument
 * picks the report, so a change common to all three belongs in that helper.
 */
#include "customers/ui/kvVE022.h"

#include "customers/CustomerCreditListing.h"
#include "customers/CustomerDiscountListings.h"
#include "customers/ui/OwnConnectionListing.h"

namespace talvo::customers {

void TkvVE022::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<kvVE022::TqrLineReport>(*this, QStringLiteral("Listado Dtos. Clientes/Productos"));
}

void TkvVE023::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<kvVE023::TqrLineReport>(*this, QStringLiteral("Listado Dtos. Categorias Productos"));
}

void TkvVE024::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindOwnConnectionListing<kvVE024::TqrClientes>(*this, QStringLiteral("Listado Crédito Disponible Clientes"));
}

} // namespace talvo::customers
