#include "shell/admin/ui/TkvGN910.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/CompanyData.h"
#include "shell/core/SessionState.h"
#include "shell/ui/fwCreateBD.h"

namespace talvo {

namespace {

const QString kFolderNode = QStringLiteral("CarpetaDatos");

void AddFolderNode(TfwDataSheet *sheet, const QString &caption)
{
    TfwDataSheetNode *folder = sheet->AddNode(caption, kFolderNode, ntButtonText);
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
}

QString OpenCompanyText()
{
    const TfwSessionValues &values = Session().Values();
    return QString::number(values.CurrentCompany) + QStringLiteral(" - ") + values.CurrentCompanyName;
}

TCompanyRunReport WindowReport(TfwScriptProgress *progress)
{
    TCompanyRunReport report;
    report.progress = progress;
    report.warn = [](const QString &text) { ShowWarning(text); };
    return report;
}

} // namespace

void TkvGN910::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Exportar Empresa"));
    AddFolderNode(DataSheet(), QStringLiteral("Carpeta Destino"));
}

void TkvGN910::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->NodeByName(kFolderNode)->SetValue(ReadString(kFolderNode, QString()));
}

QString TkvGN910::Folder() const
{
    return DataSheet()->NodeByName(kFolderNode)->GetValue().toString().trimmed();
}

void TkvGN910::Execute()
{
    const QString folder = Folder();
    WriteString(kFolderNode, folder);
    if (!ConfirmYes(
            QStringLiteral("¿Confirma la exportación de datos contables de la empresa: ") + OpenCompanyText() + u'?',
            QString(), 2))
        return;
    {
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        TTALVOEmpresas().ExportCompany(Session().Values().CurrentCompany, folder, WindowReport(&progress));
    }
    ShowInformation(QStringLiteral("Exportación Finalizada"));
    CloseModule();
}

void TkvGN911::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Empresa"));
    AddFolderNode(DataSheet(), QStringLiteral("Carpeta Origen"));
}

void TkvGN911::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->NodeByName(kFolderNode)->SetValue(ReadString(kFolderNode, QString()));
}

QString TkvGN911::Folder() const
{
    return DataSheet()->NodeByName(kFolderNode)->GetValue().toString().trimmed();
}

void TkvGN911::Execute()
{
    const QString folder = Folder();
    WriteString(kFolderNode, folder);
    QString name;
    if (!ReadExportedCompanyName(folder, name))
        throw EStop(NoCompanyToImportText(folder));
    if (!ConfirmYes(QStringLiteral("Empresa Origen : ") + name + QStringLiteral("\nEmpresa Destino: ")
                + OpenCompanyText() + QStringLiteral("\n\n¿Confirma la importación?"),
            QString(), 2))
        return;
    if (!ConfirmYesWarning(QStringLiteral("ATENCIÓN\n\nSi existen datos en la empresa [") + OpenCompanyText()
                + QStringLiteral("] estos seran sustituidos por los que a continuación se importaran.\n\n¿Confirma la "
                                 "Importación?"),
            QString(), 2))
        return;
    {
        TfwHourglass wait;
        // The audit stays off while the import writes.
        AuditSwitchOff audit;
        TfwProcessWindowProgress progress;
        TTALVOEmpresas().ImportCompany(Session().Values().CurrentCompany, folder, WindowReport(&progress));
    }
    ShowInformation(QStringLiteral("Importación Finalizada"));
    CloseModule();
}

} // namespace talvo
