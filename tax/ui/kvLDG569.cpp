/*
 * Fills a parameter record with year, minimum amount and declarant data, computes the list of
 * declared parties from it, and produces letters or the .347 file from that list. The card creates
 * the record and offers it as dock master; the list docked in it adopts that record and
 * recalculates when the year, the minimum or the loading flag changes. Changes made while the flag
 * is 1 are ignored, so loading the card costs at most one calculation. The card's menu commands
 * are passed on to the docked list, which holds the model. The letter dialog only collects a key
 * and a template.
 */
#include "tax/ui/kvLDG569.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <optional>

#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tax/MailMerge.h"
#include "tax/kvLDGModelFile.h"
#include "tax/kvLDG347.h"
#include "tax/ui/TaxPeriodCard.h"

namespace talvo::tax {

namespace {

// The names up to the phone are keys of the stored user settings, so renaming one loses the value
// users have kept under it.
const QString k347YearSetting = QStringLiteral("Ejercicio");
const QString k347MinimumSetting = QStringLiteral("Importe");
const QString k347ContactSetting = QStringLiteral("PersonaContacto");
const QString k347PhoneSetting = QStringLiteral("TelefonoContacto");
// Node names of the letter dialog's sheet. The accessors of the dialog find the nodes by these
// same names.
const QString k347KeyNode = QStringLiteral("Clave");
const QString k347TemplateNode = QStringLiteral("Modelo");
// Default for a missing setting and the floor applied when the card loads: a stored 2500 becomes
// 3000, a stored 5000 stays.
constexpr int k347LeastMinimum = 3000;

// Index 0 is Texto1 / Entero1 / Money1.
constexpr int kYear = 0; // Entero1
constexpr int kMinimum = 0; // Money1
// 1 while the card is filling the record, 0 afterwards. The change back to 0 is itself what starts
// the calculation.
constexpr int kLoading = 11; // Entero12
constexpr int kModified = 10; // Entero11

// Reads a null field as 0, so an empty year and a year of 0 are treated alike, and an unset flag
// counts as off.
int intOf569(const dataset::Field *f)
{
    return f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

// The path is built from the folder of the executable, not from the working directory.
QString DefaultLetterTemplate()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/LDG/CARTA347.docx");
}

// ---- the list

void TkvLDG569L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Declararados"));
    SetCaptionFields(QString());
    // The list works on a connection of its own, while the card's record uses the session's
    // connection.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_model = new TLDG347(this, m_connection, CurrentCompany);
    m_model->Ask = WindowAsk();
    m_model->Progress = &m_progress;
    // Inside the card the link's master is the card's record, and both windows then work on the
    // same fields. With no such master the list creates its own record, which LoadData opens.
    if (auto *given = qobject_cast<TdcLDGTemporal *>(Link()->Master.data())) {
        m_record = given;
        SetSharedMaster(true);
    } else {
        m_record = TfwDataComponent::Create<TdcLDGTemporal>(
            this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    }
    // The parameter record is the main data set, so its edits reach MainDataChange, while the grid
    // shows the model's table.
    DataSets()->Add(m_record->DataSet());
    SetMainDataSet(m_record->DataSet());
    DataSets()->Add(m_model->Table());
    SetGridDataSet(m_model->Table());
    SetDefaultColumns(QStringLiteral(
        "NIF;Nombre;Tipo;ImporteTotal;ImporteT1;ImporteT2;ImporteT3;ImporteT4;ImporteMetalico;Provincia;Incidencia;"
        "Pais;Cuentas;"));
}

// A shared record is opened and filled by the card, so it is left alone here. The state check
// keeps a second load from appending another row.
void TkvLDG569L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Alone, the list has a record of its own to compute into.
    if (!SharedMaster() && m_record->DataSet()->State() != dataset::DataSetState::Insert)
        m_record->OpenAndAppend();
}

// Recalculates the model's table from the record. It does nothing until both parameters are
// present: with year 2023 and an empty minimum the rows stay as they are.
void TkvLDG569L::compute()
{
    const int year = intOf569(m_record->Entero[kYear]);
    const Currency minimum = m_record->Money[kMinimum]->AsCurrency();
    if (year == 0 || minimum == Currency())
        return;
    TfwHourglass hourglass;
    // Counts the calculations really started. Calls that returned above are not included.
    ++m_computations;
    m_model->Calculate(m_record->DataSet(), year, minimum);
}

// Starts a calculation for three fields only: year, minimum and loading flag. Edits of the name,
// contact or phone, and calls without a field, leave the list untouched.
void TkvLDG569L::MainDataChange(dataset::Field *field)
{
    TfwModuleFormGrid::MainDataChange(field);
    if (!field
        || (field != m_record->Entero[kYear] && field != m_record->Money[kMinimum]
            && field != m_record->Entero[kLoading]))
        return;
    // The flag is tested after the field, so setting it to 1 stops here, and setting it back to 0
    // goes on to compute with the values gathered meanwhile.
    if (intOf569(m_record->Entero[kLoading]) == 1)
        return;
    compute();
}

// Opens the invoice lines behind the current row. The filters combine the whole declared year with
// the row's tax ids and accounts, so for 2023 the dates run from 1 January to 31 December 2023.
void TkvLDG569L::SelectRow()
{
    TfwMemoryDataSet *t = m_model->Table();
    if (!t->Active() || t->IsEmpty())
        return;
    const int year = intOf569(m_record->Entero[kYear]);
    const auto text = [t](const char *name) { return t->FieldByName(QLatin1String(name))->AsString(); };
    // Rows of type A open one report and rows of any other type the other. Both receive the same
    // four filters.
    ShowLinesReportModal(
        text("Tipo") == QLatin1String("A") ? QStringLiteral("TkvLDG563D") : QStringLiteral("TkvLDG567D"),
        {{QStringLiteral("LDGFacturasCab"), QStringLiteral("FechaEmision"),
             DateToStr(QDate(year, 1, 1)) + QStringLiteral("..") + DateToStr(QDate(year, 12, 31))},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("NIF"), text("NIFFactura")},
            {QStringLiteral("LDGCuentas"), QStringLiteral("NIF"), text("NIFCuenta")},
            {QStringLiteral("LDGFacturasCab"), QStringLiteral("Cuenta"), text("Cuentas")}});
}

void TkvLDG569L::FindRows()
{
    FindInGridPanel(GridPanel());
}

void TkvLDG569L::PrintList()
{
    GridPanel()->PrintGrid();
}

// Runs in two stages: the dialog is shown and freed first, then the model writes the letters from
// its table with the copied answers.
void TkvLDG569L::GenerateLetters()
{
    auto *dialog = qobject_cast<TkvLDG569C *>(CreateModule(QStringLiteral("TkvLDG569C")));
    QString templateFile;
    int key = 1;
    try {
        dialog->SetTemplateFile(DefaultLetterTemplate());
        dialog->DataSheet()->FindNode(k347KeyNode)->SetValue(1);
        const bool ok = dialog->ShowModuleModal() == mrOk;
        // Key and template are copied before Free, because the dialog can't be asked afterwards.
        key = dialog->Key();
        templateFile = dialog->TemplateFile();
        dialog->Free();
        if (!ok)
            return;
    } catch (...) {
        // An exception from the dialog must not leave it behind, so it is freed before the error
        // travels on.
        dialog->Free();
        throw;
    }
    TfwHourglass hourglass;
    TfwMemoryDataSet *t = m_model->Table();
    // The grid is detached while the model goes through the table. Every way out from here has to
    // call EnableControls, or the grid would stay frozen.
    t->DisableControls();
    std::optional<TfwStatusText> status;
    // The callback refers to a local variable, so it must be cleared before this method ends. Each
    // message replaces the one before it, and an empty text just removes the window.
    m_model->OnStatus = [&status](const QString &text) {
        status.reset();
        if (!text.isEmpty())
            status.emplace(text);
    };
    try {
        // The key is the position in the dialog's list: 0 stands for A, purchases, and 1 for B,
        // sales.
        m_model->CreateLetters(key == 0 ? QStringLiteral("A") : QStringLiteral("B"), templateFile);
    } catch (...) {
        m_model->OnStatus = nullptr;
        t->EnableControls();
        throw;
    }
    m_model->OnStatus = nullptr;
    t->EnableControls();
}

// Removes rows from the computed table. A later change of year or minimum calculates the list
// again.
void TkvLDG569L::DeleteWithIncidences()
{
    if (!ConfirmYes(QStringLiteral("Todos los registros con incidencias seran borrados de la lista de declarados. "
                                   "¿Confirma?"),
            QString(), 1))
        return;
    TfwHourglass hourglass;
    m_model->DeleteRowsWithIncidences();
}

// Asks and checks first and writes last: pending incidences, blank declarant data, then the file
// name. Refusing the question or cancelling the file dialog leaves without writing anything.
void TkvLDG569L::GenerateFile()
{
    // The totals are brought up to date before the incidences are consulted for the question
    // below.
    m_model->UpdateTotals();
    if (m_model->Incidences() != 0
        && !ConfirmYes(QStringLiteral("Hay Incidencias pendientes de resolver. ¿Desea Continuar?"), QString(), 1))
        return;
    // Tax id, name, contact and telephone are all required, and blanks alone count as empty. The
    // message names the field by its display label, which the card assigns.
    for (TfwStringField *f : {m_record->Texto[0], m_record->Texto[1], m_record->Texto[2], m_record->Texto[3]})
        if (f->AsString().trimmed().isEmpty())
            RaiseStop(QStringLiteral("El campo ") + f->DisplayLabel() + QStringLiteral(" no puede quedarse en blanco"));
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = m_record->Texto[0]->AsString().mid(1, 9) + QStringLiteral(".347");
    request.defaultExt = QStringLiteral("347");
    request.filter = QStringLiteral("Ficheros (*.347)|*.347");
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    {
        // The hourglass lives in this inner block, so it is gone before the final message waits
        // for the user.
        TfwHourglass hourglass;
        TfwMemoryDataSet *t = m_model->Table();
        t->DisableControls();
        try {
            m_model->WriteFile(*chosen,
                {.year = intOf569(m_record->Entero[kYear]),
                    .taxId = m_record->Texto[0]->AsString(),
                    .name = m_record->Texto[1]->AsString(),
                    .contact = m_record->Texto[2]->AsString(),
                    .telephone = m_record->Texto[3]->AsString()});
        } catch (...) {
            // The grid is attached again on failure too, and the error is passed on, so the
            // success message is not reached.
            t->EnableControls();
            throw;
        }
        t->EnableControls();
    }
    ShowInformation(modelfile::FileGeneratedText());
}

// ---- the card

void TkvLDG569::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Declaración Anual (347)"));
    m_record = TfwDataComponent::Create<TdcLDGTemporal>(
        this, QStringLiteral("LDGTemporal"), SessionConnection, SessionContext());
    // Everything is hidden first and the wanted fields are shown one by one. BuildDefaultLayout
    // takes just the visible ones, so a field left out here does not get onto the card.
    for (dataset::Field *f : m_record->DataSet()->Fields())
        f->setVisible(false);
    const auto show = [](dataset::Field *f, const char *label) {
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setVisible(true);
    };
    show(m_record->Entero[kYear], "Ejercicio");
    // The lookup list for the year is attached only if the field has an annex.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_record->Entero[kYear]))
        annex->LookupListClassName = QStringLiteral("TluLDGEjercicios");
    show(m_record->Money[kMinimum], "Importe Minimo");
    show(m_record->Texto[0], "NIF");
    show(m_record->Texto[1], "Empresa");
    show(m_record->Texto[2], "Persona Contacto");
    // The mask holds 40 character positions, which limits the contact's length; the phone's mask
    // below has nine.
    m_record->Texto[2]->setEditMask(QString(40, u'c') + QStringLiteral(";1;_"));
    show(m_record->Texto[3], "Teléfono Contacto");
    m_record->Texto[3]->setEditMask(QStringLiteral("000000000;1;_"));
    show(m_record->Entero[3], "Total Incidencias");
    m_record->Entero[3]->setDisplayFormat(QStringLiteral("#,##0;; "));
    show(m_record->Entero[4], "Total Registros Compras");
    show(m_record->Entero[5], "Total Total Registros Ventas");
    show(m_record->Money[4], "Total Importe Compras");
    m_record->Money[4]->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
    show(m_record->Money[5], "Total Importe Ventas");
    m_record->Money[5]->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
    // Year and minimum are mirrored in members as they change. SaveUserData writes the members, so
    // it doesn't need the record to be open for them.
    m_record->Entero[kYear]->OnChange = [this](dataset::Field &f) { m_year = f.AsInteger(); };
    m_record->Money[kMinimum]->OnChange = [this](dataset::Field &f) { m_minimum = f.AsCurrency().toString(2); };
    DataSets()->Add(m_record->DataSet());
    SetMainDataSet(m_record->DataSet());
    // Publishes the record to docked modules. This is how the list comes to share it instead of
    // creating its own.
    SetDockMaster(m_record);

    QMenu *declared = AddMenu(QStringLiteral("&Declarados"), QStringLiteral("DeclaradosItem"));
    // The menu actions look the list up when they are triggered, since it is not at hand while the
    // menu is being built.
    AddAction(QStringLiteral("Buscar..."), declared, 0, -1, QStringLiteral("BuscarItem"), QString(),
        [this](QAction *) { forward([](TkvLDG569L *l) { l->FindRows(); }); });
    AddMenuSeparator(declared);
    AddAction(QStringLiteral("Imprimir Lista..."), declared, 0, -1, QStringLiteral("ImprimirListaItem"), QString(),
        [this](QAction *) { forward([](TkvLDG569L *l) { l->PrintList(); }); });
    AddAction(QStringLiteral("Generar Cartas.."), declared, 0, -1, QStringLiteral("GenerarCartasItem"), QString(),
        [this](QAction *) { forward([](TkvLDG569L *l) { l->GenerateLetters(); }); });
    AddMenuSeparator(declared);
    AddAction(QStringLiteral("Borrar con Incidencias"), declared, 0, -1, QStringLiteral("BorrarIncidenciasItem"),
        QString(), [this](QAction *) { forward([](TkvLDG569L *l) { l->DeleteWithIncidences(); }); });
    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Generar Archivo"), actions, 0, -1, QStringLiteral("GenerarArchivoItem"), QString(),
        [this](QAction *) { forward([](TkvLDG569L *l) { l->GenerateFile(); }); });
}

// Applies the step to each list found below this window, at any depth. With no list docked the
// command simply does nothing.
template<class Step> void TkvLDG569::forward(Step step)
{
    for (TkvLDG569L *list : findChildren<TkvLDG569L *>())
        step(list);
}

// Returns the first docked list, or null when the layout holds none, so callers have to check.
TkvLDG569L *TkvLDG569::List() const
{
    const QList<TkvLDG569L *> lists = findChildren<TkvLDG569L *>();
    return lists.isEmpty() ? nullptr : lists.first();
}

// Starts from the standard card layout of the visible fields and edits its text: shifts the
// fields, adds the dock panel with the list and enlarges the form. The replacements depend on the
// exact spacing and line ends of that text.
QString TkvLDG569::BuildDefaultLayout() const
{
    QStringList names;
    for (const dataset::Field *f : m_record->DataSet()->Fields())
        if (f->Visible())
            names << f->FieldName();
    QString text = BuildStandardCardLayout(*m_record->DataSet(), names);
    // The totals' labels are long: the column of fields starts further right.
    text.replace(QStringLiteral("            Left = 120\r\n"), QStringLiteral("            Left = 220\r\n"));
    text.replace(QStringLiteral("            Left = 130\r\n"), QStringLiteral("            Left = 230\r\n"));
    // The closing lines are cut off, the panel is inserted and the lines are put back, which
    // places the panel inside the innermost open object. A text with another ending is returned
    // without a panel.
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    if (!text.endsWith(tail))
        return text;
    text.chop(tail.size());
    const int height = 320;
    text += QStringLiteral("    object Dock0: TfwDockPanel\r\n"
                           "      Align = alBottom\r\n"
                           "      Height = %1\r\n"
                           "      Module = 'TkvLDG569L'\r\n"
                           "    end\r\n")
                .arg(height);
    text += tail;
    // Two spaces of indentation pick the form's own height, not that of a nested control. A height
    // of 250 becomes 570, making room for the 320 of the panel.
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    if (const qsizetype at = text.indexOf(heightKey); at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        text.replace(from, to - from, QString::number(text.mid(from, to - from).toInt() + height));
    }
    return text;
}

// Only fills the members. LoadData puts them into the record, so the settings must have been read
// by then.
void TkvLDG569::LoadUserData()
{
    TfwMFDataRO::LoadUserData();
    m_year = ReadInteger(k347YearSetting, 0);
    m_minimum = ReadString(k347MinimumSetting, QString::number(k347LeastMinimum));
}

void TkvLDG569::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    try {
        // Contact and phone live only in the record, so they can be kept only while it is open and
        // has a row.
        if (m_record->DataSet()->Active() && !m_record->DataSet()->IsEmpty()) {
            WriteString(k347ContactSetting, m_record->Texto[2]->AsString());
            WriteString(k347PhoneSetting, m_record->Texto[3]->AsString());
        }
    } catch (const MessageError &) {
        // The contact data are a convenience: a failure to keep them is no error.
    }
    // Outside the try block, so year and minimum are still written when keeping the contact has
    // failed.
    WriteInteger(k347YearSetting, m_year);
    WriteString(k347MinimumSetting, m_minimum);
}

void TkvLDG569::LoadData()
{
    TfwMFDataRO::LoadData();
    // A record already being inserted keeps what the user has typed. A repeated load would
    // otherwise append a fresh row.
    if (m_record->DataSet()->State() == dataset::DataSetState::Insert)
        return;
    Currency minimum;
    // Text that can't be parsed and amounts under the floor both end up as the least minimum.
    if (!Currency::tryParse(m_minimum, &minimum) || minimum < Currency::fromInt(k347LeastMinimum))
        minimum = Currency::fromInt(k347LeastMinimum);
    m_record->OpenAndAppend();
    // Holds back the list's calculation until year and minimum are both in the record.
    m_record->Entero[kLoading]->setAsInteger(1);
    m_record->Entero[kYear]->setAsInteger(m_year);
    m_record->Money[kMinimum]->setAsCurrency(minimum);
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    m_record->Texto[0]->setAsString(NormalizeTaxId(company.NIF));
    const QString fiscalName = GetCompanyParameter(
        static_cast<TfwConnection *>(SessionConnection), CurrentCompany, QStringLiteral("NombreFiscal"));
    // The company's registered name stands in when no fiscal name is set among its parameters.
    m_record->Texto[1]->setAsString(fiscalName.isEmpty() ? company.Nombre : fiscalName);
    // Clearing the flag computes the list once with the values loaded.
    m_record->Entero[kLoading]->setAsInteger(0);
    // These two come after the flag is cleared without harm, as the list does not react to them.
    m_record->Texto[2]->setAsString(ReadString(k347ContactSetting, QString()));
    m_record->Texto[3]->setAsString(ReadString(k347PhoneSetting, QString()));
    ActivateAllPages();
}

// The listed command codes are swallowed and have no effect on this card. Other codes go to the
// base class.
void TkvLDG569::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return;
    default:
        TfwMFDataRO::ExecuteCommand(code);
    }
}

void TkvLDG569::UpdateCaption()
{
    setWindowTitle(ModuleCaption());
}

// Asks before closing only if the record has a row and its modified flag is 1. Otherwise the card
// closes without a question.
bool TkvLDG569::CanClose()
{
    const dataset::DataSet *row = m_record->DataSet();
    if (row->Active() && !row->IsEmpty() && intOf569(m_record->Entero[kModified]) == 1)
        return ConfirmYes(QStringLiteral("¿Desea Salir?"), QString(), 2);
    return true;
}

// ---- the letter dialog

void TkvLDG569C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Carta 347"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *key = sheet->AddNode(QStringLiteral("Clave"), k347KeyNode, ntList);
    // The order matters: Key returns the position, and GenerateLetters maps 0 to A and anything
    // else to B.
    key->Items() = QStringList {QStringLiteral("A - Compras"), QStringLiteral("B - Ventas")};
    key->SetValue(1);
    TfwDataSheetNode *file
        = sheet->AddNode(QStringLiteral("Modelo Carta (Documento Word)"), k347TemplateNode, ntButtonText);
    file->OnButtonClick = [](TfwDataSheetNode *n) {
        TfwFileRequest request;
        request.kind = TfwFileRequest::Open;
        request.title = QStringLiteral("Seleccionar Modelo Carta");
        request.fileName = n->GetValue().toString();
        request.defaultExt = QStringLiteral("docx");
        request.filter = QStringLiteral("Documentos Word (*.docx)|*.docx");
        request.mustExist = true;
        // Cancelling the file dialog keeps the template already in the node.
        if (const std::optional<QString> chosen = MessageService()->chooseFile(request); chosen && !chosen->isEmpty())
            n->SetValue(*chosen);
    };
    sheet->EndUpdate();
    sheet->FullExpand();
}

// Position of the chosen entry, not its letter. A value that can't be converted to a number reads
// as 0, the first entry.
int TkvLDG569C::Key() const
{
    return DataSheet()->FindNode(k347KeyNode)->GetValue().toInt();
}

QString TkvLDG569C::TemplateFile() const
{
    return DataSheet()->FindNode(k347TemplateNode)->GetValue().toString();
}

void TkvLDG569C::SetTemplateFile(const QString &file)
{
    DataSheet()->FindNode(k347TemplateNode)->SetValue(file);
}

// Accepts the dialog with mrOk, the result GenerateLetters waits for. Inside a modal loop it
// closes with that result, otherwise the module is just closed.
void TkvLDG569C::Execute()
{
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void RegisterModel347Windows()
{
    // One rule for the three windows, so whoever may open the card also gets its list and dialog.
    // The names must match those used in the layout and in CreateModule.
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG569"), {}};
    RegisterModuleClass<TkvLDG569>(QStringLiteral("TkvLDG569"), rule);
    // The list is embedded in the card; the dialog opens from the list.
    RegisterModuleClass<TkvLDG569L>(QStringLiteral("TkvLDG569L"), rule);
    RegisterModuleClass<TkvLDG569C>(QStringLiteral("TkvLDG569C"), rule);
}

} // namespace talvo::tax
