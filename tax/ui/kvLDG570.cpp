/*
 * Leads from a period to a list of declared operations and on to a .349 file. The period dialog
 * runs a check, remembers the period and opens the list, which must have its period before it
 * loads, because loading calculates the model. From the list a row opens its invoices, and the
 * file command opens a second dialog for declarant data and file name. That dialog writes no
 * declaration itself: the list reads its values and has the model write the file, then offers to
 * mail it or show its folder.
 */
#include "tax/ui/kvLDG570.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsFiles.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/DocumentOutputSources.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGModelFile.h"
#include "tax/kvLDG349.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tax/ui/TaxPeriodCard.h"

namespace talvo::tax {

namespace {

// Used in both dialogs and also as the name of the stored setting. In the period dialog the node
// holds a period name or range, in the file dialog a period code.
const QString k349PeriodNode = QStringLiteral("Periodo");
const QString k349YearNode = QStringLiteral("Ejercicio");
const QString k349TaxIdNode = QStringLiteral("NIFDeclarante");
const QString k349NameNode = QStringLiteral("NombreDeclarante");
const QString k349ContactNode = QStringLiteral("PersonaContacto");
const QString k349PhoneNode = QStringLiteral("TelefonoContacto");
// Setting for the last folder used, kept with the common strings.
const QString k349FolderSetting = QStringLiteral("CarpetaDestino");

} // namespace

// Translates a row into the report to open and its filters. A type other than 1 or 2, or a null
// one, gives an empty class name, which tells the caller there is nothing to open.
T349DrillDown Model349DrillDown(const dataset::DataSet &row, const QString &periodFilter)
{
    const dataset::Field *key = row.FieldByName(QStringLiteral("Tipo"));
    const int k = key->IsNull() ? 0 : key->AsInteger();
    T349DrillDown result;
    QString kinds;
    if (k == 1) {
        result.className = QStringLiteral("TkvLDG563D");
        // Type 1 covers two VAT kinds, joined with a bar in one filter value; type 2 needs a
        // single kind.
        kinds = VatKindName(0, 2) + u'|' + VatKindName(0, 9);
    } else if (k == 2) {
        result.className = QStringLiteral("TkvLDG567D");
        kinds = VatKindName(1, 4);
    } else {
        return result;
    }
    const auto text = [&row](const char *name) { return row.FieldByName(QLatin1String(name))->AsString(); };
    // The period is resolved here, so the report filters by the same period the list was
    // calculated for.
    result.filters
        = {{QStringLiteral("LDGFacturasCab"), QStringLiteral("FechaEmision"), ResolvePeriodName(periodFilter)},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("NIF"), text("NIFFactura")},
            {QStringLiteral("LDGCuentas"), QStringLiteral("NIF"), text("NIFCuenta")},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("Cuenta"), text("Cuentas")},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("Tipo"), kinds}};
    return result;
}

// ---- the list

TkvLDG570L::~TkvLDG570L() = default;

void TkvLDG570L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Declaración 349"));
    SetCaptionFields(QString());
    // The model reads through a connection that belongs to this list.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_model = new TLDG349(this, m_connection, CurrentCompany);
    TfwMemoryDataSet *table = m_model->Table();
    DataSets()->Add(table);
    // The model's table serves as main and as grid data set, so no separate record is opened for
    // this window.
    SetSharedMaster(true);
    SetMainDataSet(table);
    SetGridDataSet(table);
    SetDefaultColumns(
        QStringLiteral("Pais;NIF;Nombre;Tipo;Importe;Incidencia;Cuentas;RectEjercicio;RectPeriodo;RectTipo;RectBase;"));
    // The computed rows are not a record to save, so the command is hidden where it exists.
    if (actSaveAndClose)
        actSaveAndClose->setVisible(false);
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Imprimir Lista..."), actions, 0, -1, QStringLiteral("ImprimirListaItem"), QString(),
        [this](QAction *) { GridPanel()->PrintGrid(); });
    AddAction(QStringLiteral("Buscar..."), actions, 0, -1, QStringLiteral("BuscarItem"), QString(),
        [this](QAction *) { FindInGridPanel(GridPanel()); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Generar Archivo 349"), actions, 0, -1, QStringLiteral("GenerarArchivoItem"), QString(),
        [this](QAction *) { GenerateFile(); });
}

// Needs the period set beforehand: the calculation and the caption both take it from the member.
void TkvLDG570L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_model->Calculate(m_period);
    SetModuleCaption(QStringLiteral("Declaración 349: ") + ResolvePeriodName(m_period));
}

void TkvLDG570L::SelectRow()
{
    TfwMemoryDataSet *table = m_model->Table();
    if (!table->Active() || table->IsEmpty())
        return;
    const T349DrillDown drill = Model349DrillDown(*table, m_period);
    // An empty class name means the row's type has no report, and the double click or command ends
    // quietly.
    if (!drill.className.isEmpty())
        ShowLinesReportModal(drill.className, drill.filters);
}

// Lets the user stop at pending incidences, then collects the data in the dialog and writes the
// file only if it ends with mrOk. Cancelling leaves the list as it was.
void TkvLDG570L::GenerateFile()
{
    if (m_model->HasIncidences()
        && !ConfirmYes(QStringLiteral("Hay Incidencias pendientes de resolver. ¿Desea Continuar?"), QString(), 1))
        return;
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvLDG570M"), nullptr, false, TfwOpenOrigin::Program, this);
    auto *dialog = qobject_cast<TkvLDG570M *>(form);
    try {
        // Year, period code and proposed file name have to be in place before the dialog is shown.
        dialog->Prepare(m_period);
        if (dialog->ShowModuleModal() == mrOk) {
            const QString name = dialog->Value(k349NameNode);
            // The values are read from the sheet as the user left them, so edits made in the
            // dialog go into the file. The dialog must therefore stay alive until the file is
            // written and offered.
            m_model->WriteFile(dialog->FileName(),
                {.year = dialog->Value(k349YearNode),
                    .period = dialog->Value(k349PeriodNode),
                    .taxId = dialog->Value(k349TaxIdNode),
                    .name = name,
                    .telephone = dialog->Value(k349PhoneNode),
                    .contact = dialog->Value(k349ContactNode)});
            offerFile(dialog->FileName(), name);
        }
    } catch (...) {
        // Frees the dialog on an error from it, from the writing or from the offer, and then
        // passes the error on.
        form->Free();
        throw;
    }
    form->Free();
}

// Runs after the file exists, so leaving this dialog has no effect on the file.
void TkvLDG570L::offerFile(const QString &fileName, const QString &declarantName)
{
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Archivo 349");
    dialog.DlgType = mtConfirmation;
    dialog.SetMessage(modelfile::FileGeneratedText());
    dialog.Options = {QStringLiteral("Enviar por EMail"), QStringLiteral("Abrir carpeta con el Archivo Generado"),
        QStringLiteral("Salir")};
    dialog.OptionIndex = 0;
    if (!dialog.Execute())
        return;
    // The numbers are positions in Options: 0 sends the file by mail, 1 opens its folder, and 2,
    // the exit entry, matches neither branch.
    if (dialog.OptionIndex == 0)
        SendMail(reports::MailThroughAccount(), QString(), QString(),
            QStringLiteral("Declaración 349 de ") + declarantName, QString(), fileName);
    else if (dialog.OptionIndex == 1)
        ShellOpen(QStringLiteral("explore"), IncludeBackslash(QFileInfo(fileName).absolutePath()), QString(), QString(),
            1, true);
}

// ---- the file dialog

TkvLDG570M::~TkvLDG570M()
{
    // The parameters are a plain object without a parent, created in mfOnCreate and owned by this
    // dialog.
    delete m_parameters;
}

void TkvLDG570M::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Modelo 349"));
    SetButtonsKind(reports::bkDialog);
    // Created before the user data are loaded, since LoadUserData and SaveUserData both go through
    // this object.
    m_parameters = new TkvParametrosEmpresa(static_cast<TfwConnection *>(SessionConnection), CurrentCompany);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Ejercicio"), k349YearNode, ntInteger);
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), k349PeriodNode, ntString);
    QStringList codes;
    ListTaxPeriodCodes(codes);
    // The codes are offered as a list for the node. Prepare sets the one that belongs to the
    // chosen period.
    period->Items() = codes;
    sheet->AddNode(QStringLiteral("NIF Declarante"), k349TaxIdNode, ntString);
    sheet->AddNode(QStringLiteral("Nombre Declarante"), k349NameNode, ntString);
    sheet->AddNode(QStringLiteral("Persona Contacto (Apellidos, Nombre)"), k349ContactNode, ntString);
    sheet->AddNode(QStringLiteral("Teléfono Contacto"), k349PhoneNode, ntString);
    sheet->EndUpdate();
    sheet->FullExpand();
}

QString TkvLDG570M::Value(const QString &node) const
{
    return DataSheet()->FindNode(node)->GetValue().toString();
}

// Fills the declarant's nodes afresh from the company and its parameters, after the base class has
// loaded its own data.
void TkvLDG570M::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    m_folder = ReadCommonString(k349FolderSetting, QString());
    TfwDataSheet *sheet = DataSheet();
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    sheet->FindNode(k349TaxIdNode)->SetValue(NormalizeTaxId(company.NIF));
    // A fiscal name made of blanks counts as missing, and the company's name takes its place.
    const QString fiscalName = m_parameters->GetNombreFiscal().trimmed();
    sheet->FindNode(k349NameNode)->SetValue(fiscalName.isEmpty() ? company.Nombre : fiscalName);
    sheet->FindNode(k349ContactNode)->SetValue(m_parameters->GetPersonaContacto().trimmed());
    sheet->FindNode(k349PhoneNode)->SetValue(m_parameters->GetTelefono().trimmed());
}

// Writes only the contact back to the company's parameters. Changes to tax id, name or phone are
// not stored by this method.
void TkvLDG570M::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    const QString contact = Value(k349ContactNode).trimmed();
    // Both sides are trimmed, so a difference in outer blanks alone causes no save.
    if (contact != m_parameters->GetPersonaContacto().trimmed()) {
        m_parameters->SetPersonaContacto(contact);
        m_parameters->Save();
    }
}

// Presets the dialog for the period of the list. The tax id node must already be filled, as the
// file name is put together from it.
void TkvLDG570M::Prepare(const QString &periodFilter)
{
    m_period = periodFilter;
    TDeclarationPeriod period;
    GetDeclarationPeriod(periodFilter, period);
    // The model takes spans of whole months of one year; anything else is
    // declared as a year of its own.
    const QString code = period.PeriodCode.isEmpty() ? QStringLiteral("0A") : period.PeriodCode;
    DataSheet()->FindNode(k349YearNode)->SetValue(period.Year);
    DataSheet()->FindNode(k349PeriodNode)->SetValue(code);
    // For 2023 without a period code the name is the tax id followed by _20230A.349.
    m_fileName = Value(k349TaxIdNode) + u'_' + QString::number(period.Year) + code + QStringLiteral(".349");
}

// Asks for the file name and accepts the dialog only when one is chosen. Nothing is written to
// that file here; the caller does it after mrOk.
void TkvLDG570M::Execute()
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = IncludeBackslash(m_folder) + m_fileName;
    request.defaultExt = QStringLiteral("349");
    request.filter = QStringLiteral("Ficheros (*.349)|*.349");
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    if (chosen && !chosen->isEmpty()) {
        // From here on the member holds the full path, which is what the list passes to the model
        // and to the mail.
        m_fileName = *chosen;
        m_folder = QFileInfo(*chosen).absolutePath();
    }
    // Also reached after a cancel, when it stores the folder unchanged.
    WriteCommonString(k349FolderSetting, m_folder);
    // Cancelled, nothing is written: the dialog stays for another try.
    if (!chosen || chosen->isEmpty())
        return;
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

// ---- the period dialog

void TkvLDG570::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Declaración 349"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), k349PeriodNode, ntString);
    QStringList names;
    ListCalendarPeriodNames(names);
    // The names are suggestions for the node; the button leads to a free range of dates.
    period->Items() = names;
    period->ButtonStyle = 1;
    period->OnButtonClick = [this](TfwDataSheetNode *node) {
        TfwPickDateRangeForm picker(this);
        picker.setWindowTitle(QStringLiteral("Calendario"));
        {
            // The hourglass covers only the preparation of the calendar and is gone before the
            // picker waits for the user.
            TfwHourglass hourglass;
            picker.SetRangeText(node->GetValue().toString());
        }
        // The range comes back as text, so the node holds the same kind of value whether picked or
        // typed. A cancel keeps the old one.
        if (picker.Execute())
            node->SetValue(picker.GetRangeText());
    };
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Seguir >"));
}

// Proposes the period of the last run, or an empty one the first time.
void TkvLDG570::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(k349PeriodNode)->SetValue(ReadString(k349PeriodNode, QString()));
}

// Checks the period, runs the verification, stores the period and opens the list, in that order. A
// blank period is reported before any of the rest.
void TkvLDG570::Execute()
{
    const QString period = DataSheet()->FindNode(k349PeriodNode)->GetValue().toString();
    if (period.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe Introducir un Periodo"));
    TLDGVerificarAsientosEnElBorradorConRegistroFactura(this, SessionConnection, int(CurrentCompany))
        .Execute(WindowAsk());
    // Stored as entered, under the name LoadUserData reads it from.
    WriteString(k349PeriodNode, period);
    auto *list = qobject_cast<TkvLDG570L *>(CreateModule(QStringLiteral("TkvLDG570L")));
    // Must come before the list is shown, because its loading calculates with this period.
    list->SetPeriod(period);
    ShowModuleModalOwned(list);
}

void RegisterModel349Windows()
{
    // The names registered here are the ones CreateModule is called with, so both places have to
    // change together.
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG570"), {}};
    RegisterModuleClass<TkvLDG570>(QStringLiteral("TkvLDG570"), rule);
    // The list and the file dialog open from the period dialog, with its rights.
    RegisterModuleClass<TkvLDG570L>(QStringLiteral("TkvLDG570L"), rule);
    RegisterModuleClass<TkvLDG570M>(QStringLiteral("TkvLDG570M"), rule);
}

} // namespace talvo::tax
