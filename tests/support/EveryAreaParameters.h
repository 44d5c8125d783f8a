#pragma once

#include "accounting/AccountingParameters.h"
#include "masterdata/MasterDataParameters.h"
#include "purchases/PurchasesParameters.h"
#include "sales/SalesParameters.h"
#include "stock/StockParameters.h"
#include "tax/TaxParameters.h"
#include "treasury/TreasuryParameters.h"

namespace talvo::test {

// The company parameters of every area, declared in the order the program's
// registration runs the areas (the test program links their libraries).
inline void DeclareEveryAreaParameters()
{
    masterdata::RegisterMasterDataParameters();
    stock::RegisterStockParameters();
    accounting::RegisterAccountingParameters();
    treasury::RegisterTreasuryParameters();
    sales::RegisterSalesParameters();
    purchases::RegisterPurchasesParameters();
    tax::RegisterTaxParameters();
}

} // namespace talvo::test
