#include "shell/app/FrameworkServices.h"

#include <QMdiArea>
#include <QStatusBar>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptRunMonitor.h"
#include "customisation/script/ui/ScriptUi.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwServices.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtils.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/designer/fwDesigner.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBSeaF.h"
#include "framework/forms/ui/fwDBZoomForm.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModuleFormText.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwTraceForm.h"
#include "framework/forms/ui/kwDlgDualList.h"
#include "reports/ReportsServices.h"
#include "reports/fwReportsXML.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/DocumentOutput.h"
#include "shell/core/MenuTree.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ShellServices.h"
#include "shell/core/fwBDScript.h"
#include "shell/ui/TSplashForm.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "shell/ui/TextDialogs.h"

namespace {

// The desktop with the framework's own message boxes.
class DesktopWithMessages final : public talvo::TfwDesktop {
public:
    void ShowError(const QString &text) override
    {
        talvo::ShowMessageBox(text, QString(), talvo::mtError, talvo::MsgButtons({talvo::mbOK}), 1, true, 0);
    }
    void ShowNotice(const QString &text) override { talvo::ShowInformation(text); }
    bool Confirm(const QString &text) override { return talvo::ConfirmYes(text); }
};

} // namespace

void InstallFrameworkServices(QStatusBar *statusBar, QMdiArea *mdiArea)
{
    using namespace talvo;
    InitFrameworkSettings();
    TfwModuleStatusBar::Instance().SetStatusBar(statusBar);
    InstallDBZoomForm();
    InstallLayoutDesigner();
    InstallGotoRecordForm();
    InstallIncidencesForm();
    InstallModelListForm();
    InstallDualListDialog();
    InstallModuleFormText();
    // The framework's own windows put in the services they answer (the
    // search window, the lookup opener, the SQL monitor)... The message
    // service stays the one the program chose before (tests: scripted answers).
    TfwMessageService *const messages = MessageService();
    InstallModuleFormServices();
    SetMessageService(messages);
    InstallDBSearchForm();
    InstallLookUpListModuleOpener();
    InstallModuleWindowOpener();
    // The installation's settings live under the key of the default database.
    InstallTraceForm(QStringLiteral("\\Software\\TALVO\\TALVOSQL\\DB_TALVO"));
    const auto activeModuleClass = [] {
        TfwModuleForm *form = ActiveModuleForm();
        return form ? form->ClassName() : QString();
    };
    // Customer event scripts of the data components, run by the script host.
    CustomisationServices::Replace(&TCustomisationServices::scriptHost,
        {.openModule = [](const QString &className) { OpenModule(className); },
            .activeModuleClass = activeModuleClass,
            .ask = WindowAsk(),
            .askFile = WindowAskFile()},
        "the script host's services");
    InstallScriptHostFactory();
    // The visual classes of customer scripts, registered before the first compile.
    scriptui::RegisterScriptUiImports();
    // A script that runs on shows a window whose "Detener" ends it.
    scriptui::InstallScriptRunMonitor();
    // PDFs are signed with the open company's certificate; mail leaves by the
    // user's mail program.
    InstallDocumentOutputSources();
    // PDF keywords are the installation's web address.
    {
        using reports::ReportsServices, reports::TReportsServices;
        reports::TReportEngineDocumentSettings documents
            = ReportsServices::Get(&TReportsServices::reportEngineDocuments);
        documents.keywords = TSplashForm::WebAddressSetting();
        ReportsServices::Replace(&TReportsServices::reportEngineDocuments, documents, "the PDF keywords");
    }
    // A new database gets the shipped document print formats.
    ShellServices::Replace(
        &TShellServices::reportDefinitionsImport,
        [](TfwConnection &connection, const QString &fileName) {
            TLineReportsXML xml;
            xml.Import(fileName, &connection);
        },
        "reportDefinitionsImport");
    // ...and the program adds its own, installed as one set.
    static DesktopWithMessages desktop;
    TfwServices services = Services();
    services.mainMdiArea = mdiArea;
    services.desktop = &desktop;
    services.activeModuleClass = activeModuleClass;
    services.textFileConfirm = [](const QString &question) { return ConfirmYes(question); };
    services.fieldConfirmation = [](const QString &text, int defaultButton) {
        return ShowMessageBox(text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
            == mrOk;
    };
    InstallServices(std::move(services));
    // Secret columns (terminal PINs) are sealed with the installation's key
    // of shared secrets, made in the user's settings when there is none.
    SetSecretColumnKeys([] {
        QList<QByteArray> keys = SharedSecretKeys();
        if (keys.isEmpty()) {
            const TSealingKey sealing = SharedSecretKeyToSeal(nullptr, QStringLiteral("las contraseñas guardadas"));
            if (!sealing.key.isEmpty())
                keys << sealing.key;
        }
        return keys;
    });
    // The shell's text dialogs and the company loader's installation switch.
    InstallTextDialogs();
    InstallRestrictedAreaDialog();
    ShellServices::Replace(
        &TShellServices::mecaluxIntegrationReader,
        [] { return ReadMenuSwitches(InstallationKey()).IntegracionMecalux; }, "mecaluxIntegrationReader");
}
