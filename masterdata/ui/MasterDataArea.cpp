#include "masterdata/ui/MasterDataArea.h"

#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/CompanyBaseRows.h"
#include "masterdata/ProductCompanionServices.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/MasterDataParameters.h"
#include "masterdata/ReferenceFiles.h"
#include "masterdata/dmVariantes.h"
#include "masterdata/qmProductos.h"
#include "masterdata/ui/CarrierCurrencyWarehouseWindows.h"
#include "masterdata/ui/CommercialLookups.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "masterdata/ui/kvReferenceTables.h"

namespace talvo::masterdata {

void RegisterArea()
{
    // The start-up files of countries, postal codes and BIC; a new company's
    // base rows and withholding types.
    RegisterReferenceTableLoaders();
    RegisterMasterDataParameters();
    RegisterMasterDataCompanyData();
    RegisterMasterDataLookups();
    RegisterGeneralTableWindows();
    RegisterReferenceTableWindows();
    RegisterCarrierCurrencyWarehouseWindows();
    InstallProductCompanionServices();
    // The e-commerce pushes write the status bar; they and the lists tell
    // their failures through the program's boxes. Fields of other areas name
    // the product lists by class.
    MasterDataServices::Replace(
        &TMasterDataServices::eCommerceStatus,
        [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); }, "eCommerceStatus");
    MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    RegisterLookUpListClass(QStringLiteral("TluVariante1"), &TluVariante1::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluVariante2"), &TluVariante2::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluVariante3"), &TluVariante3::staticMetaObject);
    RegisterLookUpListClass(
        QStringLiteral("TluProductosVariantesPlantillas"), &TluProductosVariantesPlantillas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluProductosLibreTexto1"), &TluProductosLibreTexto1::staticMetaObject);
}

} // namespace talvo::masterdata
