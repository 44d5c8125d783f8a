/*
 * Collects the declarant's data for model 340, runs the declaration and offers the written file,
 * with a second window that lists incidences. mfOnCreate fills the nodes from the company,
 * LoadUserData lays three stored values over them, and SetPeriod must follow to supply number,
 * year, period code and mode. Execute joins the nodes with what SetPeriod kept: the filter text,
 * mode and last day do not follow later edits of the year or period node. The model opens the
 * incidence list itself, through a callback set at creation.
 */
#include "tax/ui/kvLDG568M.h"

#include <QFileInfo>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwExecut.h"
#include "platform/dataset/core/Field.h"
#include "reports/DocumentOutputSources.h"
#include "shell/core/CompanyParameters.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

namespace {

const QString k340Numero = QStringLiteral("Numero");
const QString k340Year = QStringLiteral("Ejercicio");
const QString k340Period = QStringLiteral("Periodo");
const QString k340Nif = QStringLiteral("NIFDeclarante");
const QString k340Name = QStringLiteral("NombreDeclarante");
const QString k340Contact = QStringLiteral("PersonaContacto");
const QString k340Phone = QStringLiteral("TelefonoContacto");
// The folder, contact and phone names are also the keys of the stored settings, so renaming one
// drops the value saved under it.
const QString k340Folder = QStringLiteral("CarpetaDestino");

QString defaultFolder340()
{
    return GetMyDocumentsFolder() + QStringLiteral("/AEAT/340");
}

} // namespace

void TkvLDG568M::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Modelo 340"));
    SetButtonsKind(reports::bkDialog);
    m_model = new TLDGModelo340(this, static_cast<TfwConnection *>(SessionConnection), CurrentCompany);
    m_model->Ask = WindowAsk();
    m_model->Progress = &m_progress;
    // The list is shown modally, so the callback returns to the model only once the user has
    // closed it, and the table has to stay alive until then.
    m_model->SetIncidenceViewer([](TfwMemoryDataSet *table) {
        auto *list = qobject_cast<TkvLDG568MR *>(CreateModule(QStringLiteral("TkvLDG568MR")));
        list->SetIncidences(table);
        ShowModuleModalOwned(list);
    });
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    const QString fiscalName = TkvParametrosEmpresa(nullptr, CurrentCompany).GetNombreFiscal();
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The 0 is a placeholder until SetPeriod puts the period's number here.
    sheet->AddNode(QStringLiteral("Nº Declaración"), k340Numero, ntInteger)->SetValue(0);
    sheet->AddNode(QStringLiteral("Ejercicio"), k340Year, ntInteger);
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), k340Period, ntString);
    QStringList codes;
    ListTaxPeriodCodes(codes);
    period->Items() = codes;
    sheet->AddNode(QStringLiteral("NIF Declarante"), k340Nif, ntString)->SetValue(NormalizeTaxId(company.NIF));
    // The fiscal name from the company's parameters has priority; the name in the company record
    // steps in when that is empty.
    sheet->AddNode(QStringLiteral("Nombre Declarante"), k340Name, ntString)
        ->SetValue(fiscalName.isEmpty() ? company.Nombre : fiscalName);
    sheet->AddNode(QStringLiteral("Persona Contacto (Apellidos, Nombre)"), k340Contact, ntString);
    sheet->AddNode(QStringLiteral("Teléfono Contacto"), k340Phone, ntString);
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino Archivo"), k340Folder, ntButtonText);
    folder->SetValue(defaultFolder340());
    folder->OnButtonClick = [](TfwDataSheetNode *n) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            n->SetValue(chosen);
    };
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvLDG568M::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    // Each node's present value is the fallback, so the default folder set by mfOnCreate remains
    // until a folder has been stored. The base class loads first, and what it puts in a node
    // becomes the fallback here.
    for (const QString &name : {k340Folder, k340Contact, k340Phone}) {
        TfwDataSheetNode *node = sheet->FindNode(name);
        node->SetValue(ReadCommonString(name, node->GetValue().toString()));
    }
}

void TkvLDG568M::SetPeriod(const QString &periodFilter)
{
    m_periodFilter = periodFilter;
    // When a declined question aborts here, the assignments below do not run and the nodes keep
    // their former number, year and code.
    m_period
        = Prepare340Period(static_cast<TfwConnection *>(SessionConnection), CurrentCompany, periodFilter, WindowAsk());
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(k340Numero)->SetValue(m_period.Numero);
    sheet->FindNode(k340Year)->SetValue(m_period.Year);
    sheet->FindNode(k340Period)->SetValue(m_period.Code);
}

void TkvLDG568M::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    // Texts go into the declaration trimmed, while the settings stored at the end take the nodes'
    // text as typed.
    const auto text = [sheet](const QString &name) { return sheet->FindNode(name)->GetValue().toString().trimmed(); };
    T340Declaration declaration {.PeriodFilter = m_periodFilter,
        .Mode = m_period.Mode,
        .LastDay = m_period.LastDay,
        .NumeroCaption = sheet->FindNode(k340Numero)->GetCaption(),
        .Numero = sheet->FindNode(k340Numero)->GetValue().toInt(),
        .Ejercicio = sheet->FindNode(k340Year)->GetValue().toInt(),
        .Periodo = text(k340Period),
        .NIF = text(k340Nif),
        .Nombre = text(k340Name),
        .Contacto = text(k340Contact),
        .Telefono = text(k340Phone),
        .Folder = text(k340Folder)};
    const T340Result result = Run340Declaration(*m_model, static_cast<TfwConnection *>(SessionConnection), declaration);
    // Without a written file the window stays open with its values and stores nothing, so the user
    // can correct the data and run again.
    if (!result.Written)
        return;
    // Set before the offer, so WrittenFile gives the name whatever the user chooses in the dialog.
    m_written = result.FileName;
    offerFile(result, declaration.Nombre);
    SetModalResult(mrOk);
    // These three values are saved only after a file was written. Number, year and period are not
    // saved, because SetPeriod supplies them anew.
    for (const QString &name : {k340Folder, k340Contact, k340Phone})
        WriteCommonString(name, sheet->FindNode(name)->GetValue().toString());
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void TkvLDG568M::offerFile(const T340Result &result, const QString &declarant)
{
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Declaración 340");
    dialog.SetMessage(QStringLiteral("Número Justificante:  ") + result.Justificante);
    dialog.Options = {QStringLiteral("&Enviar por EMail"), QStringLiteral("&Abrir carpeta con el Archivo Generado"),
        QStringLiteral("&Salir")};
    // The descriptions match the options by position: the file name belongs to index 1, the folder
    // option. The tests on OptionIndex below count the same way from 0, so inserting an option
    // means changing all three places.
    dialog.OptionsDesc = {QString(), result.FileName, QString()};
    dialog.OptionIndex = 0;
    if (!dialog.Execute())
        return;
    // Index 2, the exit option, matches neither branch and ends like a dismissed dialog, with the
    // file left where it was written.
    if (dialog.OptionIndex == 0) {
        SendMail(reports::MailThroughAccount(), QString(), QString(), QStringLiteral("Declaración 340 de ") + declarant,
            QStringLiteral("Número de Justificante: ") + result.Justificante, result.FileName);
    } else if (dialog.OptionIndex == 1) {
        // Only the folder part is opened: a file /docs/340/a.txt opens /docs/340.
        ShellOpen(QStringLiteral("explore"), QFileInfo(result.FileName).absolutePath(), QString(), QString(), 1, true);
    }
}

void TkvLDG568MR::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Incidencias"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvLDG568MR::SetIncidences(TfwMemoryDataSet *table)
{
    // One table is both main and grid data set, so the row selected in the grid is the record
    // SelectRow reads. Until this method has run, m_table is null and selecting a row does
    // nothing.
    m_table = table;
    DataSets()->Add(table);
    SetSharedMaster(true);
    SetMainDataSet(table);
    SetGridDataSet(table);
    SetDefaultColumns(QStringLiteral("Incidencia;Fecha;Libro;Ejercicio;Numero;"));
}

void TkvLDG568MR::SelectRow()
{
    if (!m_table || !m_table->Active() || m_table->IsEmpty())
        return;
    const int numero = m_table->FieldByName(QStringLiteral("Numero"))->AsInteger();
    // A line whose number is 0 or less points to no invoice, so selecting it opens nothing.
    if (numero <= 0)
        return;
    // The invoice is identified by year, book and number, in that order.
    ShowSIIInvoiceCard({m_table->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        m_table->FieldByName(QStringLiteral("Libro"))->AsInteger(), numero});
}

void RegisterModel340Windows()
{
    // Both windows share one rule, so access to the incidence list follows access to the window
    // that generates the model.
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG568"), {}};
    RegisterModuleClass<TkvLDG568M>(QStringLiteral("TkvLDG568M"), rule);
    RegisterModuleClass<TkvLDG568MR>(QStringLiteral("TkvLDG568MR"), rule);
}

} // namespace talvo::tax
