/*
 * Holds the windows that export, import and duplicate a company. Four of them share
 * TkvCompanyFolderWindow, which supplies the folder node, remembers the last folder, asks the
 * confirmations and reports the end; their Execute methods differ in the class that does the work,
 * TTALVOEmpresas or, for accounting data only, TLDGEmpresas. TkvLDG594 copies one company to
 * another without a folder and has its own sheet and checks. Each run sits in an inner block, so
 * the hourglass, the progress window and any audit switch-off end before the closing message.
 */
#include "shell/admin/ui/TkvGN910.h"

#include <QPushButton>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/CompanyData.h"
#include "shell/core/SessionState.h"
#include "shell/ui/fwCreateBD.h"

namespace talvo {

namespace {

// Serves both as the node's name in the sheet and as the key under which the last folder is
// stored.
const QString kFolderNode = QStringLiteral("CarpetaDatos");

void AddFolderNode(TfwDataSheet *sheet, const QString &caption)
{
    TfwDataSheetNode *folder = sheet->AddNode(caption, kFolderNode, ntButtonText);
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        // An empty result means that no folder was chosen, and the node keeps the value it had.
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
}

// Company 3 named Norte, for example, is shown as "3 - Norte" in the questions.
QString OpenCompanyText()
{
    const TfwSessionValues &values = Session().Values();
    return QString::number(values.CurrentCompany) + QStringLiteral(" - ") + values.CurrentCompanyName;
}

// The report keeps only the pointer, so the progress object must live until the run is over; the
// callers declare it in the block that makes the run.
TCompanyRunReport WindowReport(TfwScriptProgress *progress)
{
    TCompanyRunReport report;
    report.progress = progress;
    report.warn = [](const QString &text) { ShowWarning(text); };
    return report;
}

// The name of a company; false when it has no row.
bool CompanyNameOf(int company, QString &name)
{
    // Cleared first, so that a false result leaves an empty name and not one from an earlier call.
    name.clear();
    if (company < 1)
        return false;
    // Created without an owner, so the unique_ptr alone is responsible for deleting it.
    std::unique_ptr<TdcEmpresa> companies(
        TfwDataComponent::Create<TdcEmpresa>(nullptr, QStringLiteral("Empresas"), SessionConnection, SessionContext()));
    if (!companies->SelectByPK(QVariantList {company}))
        return false;
    name = companies->Nombre->AsString();
    return true;
}

const QString kSourceNode = QStringLiteral("Entero1");
const QString kSourceNameNode = QStringLiteral("Texto1");
const QString kTargetNode = QStringLiteral("Entero2");
const QString kTargetNameNode = QStringLiteral("Texto2");

} // namespace

QString TkvCompanyFolderWindow::Folder() const
{
    return DataSheet()->NodeByName(kFolderNode)->GetValue().toString().trimmed();
}

void TkvCompanyFolderWindow::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // Puts back the folder of the last run that reached its confirmation; with nothing stored the
    // node is empty.
    DataSheet()->NodeByName(kFolderNode)->SetValue(ReadString(kFolderNode, QString()));
}

void TkvCompanyFolderWindow::CreateFolderWindow(const QString &caption, const QString &folderCaption)
{
    SetModuleCaption(caption);
    // The process's button: without it the window offers nothing to run.
    SetButtonsKind(reports::bkProcess);
    AddFolderNode(DataSheet(), folderCaption);
}

bool TkvCompanyFolderWindow::ConfirmExport(const QString &folder)
{
    // Stored before the question, so the folder is remembered even when the answer is no.
    WriteString(kFolderNode, folder);
    return ConfirmYes(
        QStringLiteral("¿Confirma la exportación de datos contables de la empresa: ") + OpenCompanyText() + u'?',
        QString(), 2);
}

bool TkvCompanyFolderWindow::ConfirmImport(const QString &folder, const std::function<bool(QString &name)> &findCompany)
{
    WriteString(kFolderNode, folder);
    QString name;
    // The source is looked up before any question, and a folder without a company ends the run
    // here with EStop. The caller supplies the lookup because the two import windows find the
    // company's name in different ways.
    if (!findCompany(name))
        throw EStop(NoCompanyToImportText(folder));
    if (!ConfirmYes(QStringLiteral("Empresa Origen : ") + name + QStringLiteral("\nEmpresa Destino: ")
                + OpenCompanyText() + QStringLiteral("\n\n¿Confirma la importación?"),
            QString(), 2))
        return false;
    // An import needs two yeses: the first names source and target, this one warns that existing
    // data in the target is replaced.
    return ConfirmYesWarning(QStringLiteral("ATENCIÓN\n\nSi existen datos en la empresa [") + OpenCompanyText()
            + QStringLiteral("] estos seran sustituidos por los que a continuación se importaran.\n\n¿Confirma la "
                             "Importación?"),
        QString(), 2);
}

void TkvCompanyFolderWindow::Finished(const QString &text)
{
    ShowInformation(text);
    CloseModule();
}

void TkvGN910::mfOnCreate()
{
    TkvCompanyFolderWindow::mfOnCreate();
    CreateFolderWindow(QStringLiteral("Exportar Empresa"), QStringLiteral("Carpeta Destino"));
}

void TkvGN910::Execute()
{
    const QString folder = Folder();
    if (!ConfirmExport(folder))
        return;
    {
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        TTALVOEmpresas().ExportCompany(Session().Values().CurrentCompany, folder, WindowReport(&progress));
    }
    Finished(QStringLiteral("Exportación Finalizada"));
}

void TkvGN911::mfOnCreate()
{
    TkvCompanyFolderWindow::mfOnCreate();
    CreateFolderWindow(QStringLiteral("Importar Empresa"), QStringLiteral("Carpeta Origen"));
}

void TkvGN911::Execute()
{
    const QString folder = Folder();
    // The lookup is called inside ConfirmImport, while folder is still alive, so it can be
    // captured by reference.
    if (!ConfirmImport(folder, [&folder](QString &name) { return ReadExportedCompanyName(folder, name); }))
        return;
    {
        TfwHourglass wait;
        // The audit stays off while the import writes.
        AuditSwitchOff audit;
        TfwProcessWindowProgress progress;
        TTALVOEmpresas().ImportCompany(Session().Values().CurrentCompany, folder, WindowReport(&progress));
    }
    Finished(QStringLiteral("Importación Finalizada"));
}

void TkvLDG594::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Empresa (Solo Datos Contables)"));
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("&Duplicar"));
    TfwDataSheet *sheet = DataSheet();
    TfwDataSheetNode *source = sheet->AddNode(QStringLiteral("Empresa Origen"), kSourceNode, ntInteger);
    source->LookupClass = QStringLiteral("TluEmpresa");
    TfwDataSheetNode *sourceName = sheet->AddNode(QStringLiteral("Nombre Empresa Origen"), kSourceNameNode, ntString);
    // The source's name follows its number through OnChange and cannot be typed. The target's name
    // stays editable, because the copy receives it from the sheet.
    sourceName->ReadOnly = true;
    TfwDataSheetNode *target = sheet->AddNode(QStringLiteral("Empresa Destino"), kTargetNode, ntInteger);
    target->LookupClass = QStringLiteral("TluEmpresa");
    TfwDataSheetNode *targetName = sheet->AddNode(QStringLiteral("Nombre Empresa Destino"), kTargetNameNode, ntString);
    // The handlers run long after this method has returned, so they hold copies of the node
    // pointers, not references to the local variables.
    source->OnChange = [sourceName](TfwDataSheetNode *node) {
        QString name;
        CompanyNameOf(node->GetValue().toInt(), name);
        sourceName->SetValue(name);
    };
    target->OnChange = [sheet, targetName](TfwDataSheetNode *node) {
        QString name;
        const int company = node->GetValue().toInt();
        // Three cases: an existing company shows its name, a number below 1 clears the name, and
        // any other number offers to create the company. CompanyNameOf runs first because it also
        // fills or clears the name used in the next line.
        if (CompanyNameOf(company, name) || company < 1) {
            targetName->SetValue(name);
            return;
        }
        if (!ConfirmYes(QStringLiteral("La Empresa Destino no existe. ¿Desea Crearla?")))
            return;
        QString sourceName;
        // With source company 3 named Norte, a new target is offered the name "Norte - Copia";
        // without a valid source the proposal is empty.
        QString proposed = CompanyNameOf(sheet->NodeByName(kSourceNode)->GetValue().toInt(), sourceName)
            ? sourceName + QStringLiteral(" - Copia")
            : QString();
        // InputText takes the proposal as its starting text and puts the user's answer in the same
        // variable.
        if (!InputText(QStringLiteral("Nombre Empresa Destino"), QStringLiteral("Nombre Empresa"), proposed))
            return;
        // Only the name is noted here; the company is not written before Execute runs the copy.
        targetName->SetValue(proposed);
    };
    // Set last, when OnChange is already attached and the name node exists, so that a change
    // notice finds both.
    source->SetValue(Session().Values().CurrentCompany);
}

void TkvLDG594::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    const int source = sheet->NodeByName(kSourceNode)->GetValue().toInt();
    const int target = sheet->NodeByName(kTargetNode)->GetValue().toInt();
    const QString targetName = sheet->NodeByName(kTargetNameNode)->GetValue().toString();
    const QString blank = QStringLiteral(" No puede quedarse sin rellenar.");
    // The checks rely on RaiseStop leaving the method by an exception; the code below takes both
    // numbers as valid and different.
    if (source < 1)
        RaiseStop(QStringLiteral("Empresa Origen") + blank);
    if (target < 1)
        RaiseStop(QStringLiteral("Empresa Destino") + blank);
    if (source == target)
        RaiseStop(QStringLiteral("La Empresa Destino no puede ser igual a la empresa Origen"));
    QString name;
    if (!CompanyNameOf(source, name))
        RaiseStop(QStringLiteral("La clave \"%1\" no existe en la tabla \"Empresa\".").arg(source));
    // The overwrite question appears only when the target has a row. A new target skips it and
    // goes straight to the final confirmation.
    if (CompanyNameOf(target, name)
        && !ConfirmYes(QStringLiteral("Los datos de la empresa [") + QString::number(target) + QStringLiteral(" - ")
                + targetName + QStringLiteral("] seran Borrados. ¿Desea Continuar?"),
            QString(), 2))
        return;
    if (!ConfirmYes(QStringLiteral("¿Confirma la Duplicación de la Empresa?"), QString(), 2))
        return;
    {
        TfwHourglass wait;
        // Keeps the audit off during the copy; the guard's scope ends with the block, also when
        // CopyCompany throws.
        AuditSwitchOff audit;
        TfwProcessWindowProgress progress;
        // The name comes from the sheet and not from the target's row, so a name typed by the user
        // is the one handed to the copy.
        TLDGEmpresas().CopyCompany(source, target, targetName, WindowReport(&progress));
    }
    ShowInformation(QStringLiteral("Duplicación Finalizada"));
    CloseModule();
}

void TkvLDG597::mfOnCreate()
{
    TkvCompanyFolderWindow::mfOnCreate();
    CreateFolderWindow(QStringLiteral("Exportar Empresa (Solo Datos Contables)"), QStringLiteral("Carpeta Destino"));
}

void TkvLDG597::Execute()
{
    const QString folder = Folder();
    if (!ConfirmExport(folder))
        return;
    {
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        TLDGEmpresas().ExportCompany(Session().Values().CurrentCompany, folder, WindowReport(&progress));
    }
    Finished(QStringLiteral("Exportación Finalizada"));
}

void TkvLDG598::mfOnCreate()
{
    TkvCompanyFolderWindow::mfOnCreate();
    CreateFolderWindow(QStringLiteral("Importar Empresa (Solo Datos Contables)"), QStringLiteral("Carpeta Origen"));
}

void TkvLDG598::Execute()
{
    const QString folder = Folder();
    const int company = Session().Values().CurrentCompany;
    // The same object first finds the company in the folder and then imports it, so it is created
    // before the confirmation.
    TLDGEmpresas companies;
    if (!ConfirmImport(folder, [&](QString &name) { return companies.FindCompanyInFolder(company, folder, name); }))
        return;
    // Declared outside the block because the result is needed after the audit guard and the
    // progress window have ended.
    bool imported = false;
    {
        TfwHourglass wait;
        // The audit stays off while the import writes, on every way out.
        AuditSwitchOff audit;
        TfwProcessWindowProgress progress;
        TCompanyRunReport report = WindowReport(&progress);
        // This is the one run here that sets ask, which lets the import put questions to the user
        // while it works.
        report.ask = WindowAsk();
        imported = companies.ImportCompany(company, folder, report);
    }
    // When the import returns false, no closing message is shown and the window stays open.
    if (imported)
        Finished(QStringLiteral("Importación Finalizada"));
}

} // namespace talvo
