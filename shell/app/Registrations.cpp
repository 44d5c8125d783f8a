#include "shell/app/Registrations.h"

#include "accounting/ui/AccountingArea.h"
#include "customers/ui/CustomersArea.h"
#include "customisation/ui/CustomisationArea.h"
#include "ecommerce/ui/EcommerceArea.h"
#include "ecommerce/ui/kvYL099.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModulImags.h"
#include "framework/forms/ui/fwModulJPG.h"
#include "framework/forms/ui/fwModulOnePDF.h"
#include "framework/forms/ui/fwModulVinculoJPG.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRichEdit.h"
#include "framework/forms/ui/kvGN101.h"
#include "framework/util/fwServices.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "customs/ui/CustomsArea.h"
#include "masterdata/ui/MasterDataArea.h"
#include "platform/sign/DigitalSigner.h"
#include "pos/ui/PosArea.h"
#include "products/ui/ProductsArea.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "interchange/ui/InterchangeArea.h"
#include "hr/ui/HrArea.h"
#include "purchases/ui/PurchasesArea.h"
#include "rental/ui/RentalArea.h"
#include "reports/ui/ReportsArea.h"
#include "sales/ui/SalesArea.h"
#include "shell/admin/ui/AdminWindows.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/DatabaseCreation.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TfrmNotifications.h"
#include "shell/ui/TfrmPassword.h"
#include "shell/ui/TkvGN900.h"
#include "shell/ui/fwCreateBD.h"
#include "stock/ui/StockArea.h"
#include "tax/ui/TaxArea.h"
#include "treasury/ui/TreasuryArea.h"
#include "warehouse/ui/WarehouseArea.h"
#include "workorders/ui/WorkordersArea.h"

namespace {

// The business areas of the program (and its document output). A new area
// adds its RegisterArea here, after the areas it builds on.
constexpr void (*kAreas[])() = {
    talvo::reports::RegisterArea,
    talvo::masterdata::RegisterArea,
    talvo::stock::RegisterArea,
    talvo::products::RegisterArea,
    talvo::accounting::RegisterArea,
    talvo::treasury::RegisterArea,
    talvo::hr::RegisterArea,
    talvo::sales::RegisterArea,
    talvo::purchases::RegisterArea,
    talvo::manufacturing::RegisterArea,
    talvo::interchange::RegisterArea,
    talvo::customers::RegisterArea,
    talvo::rental::RegisterArea,
    talvo::workorders::RegisterArea,
    talvo::pos::RegisterArea,
    talvo::ecommerce::RegisterArea,
    talvo::goodsstorage::RegisterArea,
    talvo::customs::RegisterArea,
    // The warehouse link builds on sales, purchases and manufacturing.
    talvo::warehouse::RegisterArea,
    // The tax books fill the ledger's and the portfolio's seams.
    talvo::tax::RegisterArea,
    // The customer modules on top of every area.
    talvo::customisation::RegisterArea,
};

} // namespace

void RegisterProgramParts()
{
    talvo::ShellServices::Replace(
        &talvo::TShellServices::createDatabaseDialog, talvo::ExecuteCreateDatabaseDialog, "createDatabaseDialog");
    // The user's own notifications: any user may list them.
    talvo::RegisterModuleClass<talvo::TfrmNotifications>(
        QStringLiteral("TfrmNotifications"), {talvo::TfwModuleAccess::Free, {}, {}});
    // The company chooser behind "Abrir Empresa..." (Ctrl+A), which every user
    // has; it lists only the companies the user's group may open.
    talvo::RegisterModuleClass<talvo::TkvGN900>(QStringLiteral("TkvGN900"), {talvo::TfwModuleAccess::Free, {}, {}});
    // Windows other windows open on their own data: the rich-text editor,
    // pictures and linked documents.
    const talvo::TfwModuleAccessRule free {talvo::TfwModuleAccess::Free, {}, {}};
    talvo::RegisterModuleClass<talvo::TfwRichEdit>(QStringLiteral("TfwRichEdit"), free);
    talvo::RegisterModuleClass<talvo::TfwFormJPG>(QStringLiteral("TfwFormJPG"), free);
    talvo::RegisterModuleClass<talvo::TfwFormVinculoJPG>(QStringLiteral("TfwFormVinculoJPG"), free);
    talvo::RegisterModuleClass<talvo::TfwFormOnePDF>(QStringLiteral("TfwFormOnePDF"), free);
    talvo::RegisterModuleClass<talvo::TfwModuleFormImages>(QStringLiteral("TfwModuleFormImages"), free);
    // The saved-layout reset has no catalogue entry: administrators only.
    talvo::RegisterModuleClass<talvo::TkvGN101>(QStringLiteral("TkvGN101"));
    // The company folders of pictures and linked files come from the open company.
    talvo::ReplaceService(
        &talvo::TfwServices::companyFolderReader,
        [](const QString &parameter) {
            const talvo::TkvRegistroEmpresa &company = talvo::kvRegistroEmpresaActiva();
            if (parameter == QLatin1String(talvo::kProductPicturesFolderParameter))
                return company.CarpetaImagenesProductos;
            if (parameter == QLatin1String(talvo::kLinkedFilesFolderParameter))
                return company.CarpetaVinculos;
            return QString();
        },
        "companyFolderReader");
    // The company window's certificate test opens the file with the typed
    // password; the signer's text is what the user reads.
    talvo::CompanyWindowSlots().testCertificate = [](const QString &path, const QString &password) {
        talvo::sign::TDigitalSigner signer;
        signer.CertificateFile = path;
        signer.CertificatePassword = password;
        try {
            signer.CanLoadCertificate();
        } catch (const talvo::sign::SignError &e) {
            throw talvo::EStop(e.message());
        }
    };
    // The shop link's password is typed in the program's password dialog.
    talvo::ecommerce::SetYlosPasswordPrompt([](QWidget *parent, const QString &caption) -> std::optional<QString> {
        talvo::TfrmPassword dialog(parent);
        dialog.setWindowTitle(caption);
        QString password;
        if (!dialog.EnterPassword(password))
            return std::nullopt;
        return password;
    });
    talvo::RegisterAdministrationWindows();
    // Each area hands over its windows, lookups, loaders and company data in
    // one call, lowest layer first.
    for (void (*registerArea)() : kAreas)
        registerArea();
}
