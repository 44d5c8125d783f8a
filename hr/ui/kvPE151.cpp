/*
 * Drives the payroll windows around one TPayrollDocument, which holds the header and its lines.
 * The card creates the document and docks the line grid; the grid finds that document through its
 * master and works on it, or builds its own when opened alone. Each menu action saves pending
 * edits first, because the dialogs and listings get just the payroll number. The duplicate and
 * remittance dialogs follow one order: create, LoadSource, show, then read the resulting number.
 * The finder runs a stored or default design and hands the chosen row back or over to the card.
 */
#include "hr/ui/kvPE151.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwSheetNodeValues.h"
#include "framework/forms/ui/fwTotalsForm.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/Payroll.h"
#include "hr/PayrollRemittance.h"
#include "hr/dmNominas.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

namespace {

// One name serves as component name, query source and preset filter table, so the finder's columns
// and the filter set by Print depend on it staying the same.
const QString kPayrolls = QStringLiteral("RHEmpleadosNomina");
const QString kExcelColumns = QStringLiteral("ExcelColumns");
const QString kNewDateNode = QStringLiteral("NuevaFecha");

} // namespace

// ---- the card

TkvPE151::TkvPE151(QWidget *owner, bool embedded, QObject *master)
    : TkvHeaderCard(owner, embedded, master)
{
}

// Null when no lines are docked or the docked module is of another class; the callers test for it
// and then do nothing after saving.
TkvPE151L *TkvPE151::Lines() const
{
    return qobject_cast<TkvPE151L *>(DockedLines());
}

// The connection comes before the document, and the document before SetUpHeader, since each step
// takes the result of the one before. SetUpHeader gets the finder and the line grid as class
// names, so renaming either class means changing the text here too.
void TkvPE151::mfOnCreate()
{
    TkvHeaderCard::mfOnCreate();
    SetModuleCaption(QStringLiteral(" Nóminas"));
    SetCaptionFields(QStringLiteral("Numero;Fecha;Descripcion"));
    m_connection = OpenedWindowConnection(this);
    m_document = new TPayrollDocument(this, *m_connection, SessionContext());
    SetUpHeader(m_document, m_document->Nomina->Numero, QStringLiteral("TkvPE152"), QStringLiteral("TkvPE151L"));
    QMenu *menu = AddMenu(QStringLiteral("Nómina"), QStringLiteral("MenuAreaNomina"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("actNueva"), QStringLiteral("F6"),
        [this](QAction *) { NewPayroll(); });
    AddAction(QStringLiteral("Duplicar"), menu, 0, -1, QStringLiteral("actDuplicar"), QStringLiteral("Ctrl+D"),
        [this](QAction *) { Duplicate(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Pegar desde Excel"), menu, 0, -1, QStringLiteral("actPegarExcel"), QString(),
        [this](QAction *) { PasteFromSpreadsheet(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Mostrar Totales"), menu, 0, -1, QStringLiteral("actTotales"), QStringLiteral("F9"),
        [this](QAction *) { ShowTotals(); });
    AddAction(QStringLiteral("Imprimir"), menu, 0, -1, QStringLiteral("actImprimir"), QString(),
        [this](QAction *) { Print(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Generar Remesa"), menu, 0, -1, QStringLiteral("actGenerarRemesa"), QString(),
        [this](QAction *) { GenerateRemittance(); });
}

void TkvPE151::NewPayroll()
{
    SaveChanges();
    m_document->NewDocument();
}

// Makes the copy in a dialog and opens it in a card. With no positive payroll number it ends
// before a dialog is created.
void TkvPE151::Duplicate()
{
    SaveChanges();
    if (number() <= 0)
        return;
    // The cast is unchecked, so the class name in the text and the type in the cast must be
    // changed together.
    auto *dialog = static_cast<TkvPE151D *>(CreateModule(QStringLiteral("TkvPE151D")));
    dialog->LoadSource(number());
    int copy = 0;
    // The new number is copied out inside the callback and the dialog is not touched afterwards.
    // Cancelling leaves copy at 0, and the test below then opens no card.
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            copy = dialog->NewNumber();
    });
    if (copy <= 0)
        return;
    OpenCardOn(QStringLiteral("TkvPE151"), copy);
}

void TkvPE151::PasteFromSpreadsheet()
{
    SaveChanges();
    if (TkvPE151L *lines = Lines())
        lines->PasteFromSpreadsheet();
}

void TkvPE151::ShowTotals()
{
    SaveChanges();
    if (TkvPE151L *lines = Lines())
        lines->ShowTotals();
}

void TkvPE151::Print()
{
    SaveChanges();
    TfwModuleForm *listing = CreateModule(QStringLiteral("TkvPE153D"));
    if (TfwFieldFilters *presets = PresetFiltersOf(listing))
        presets->Add(kPayrolls, QStringLiteral("Numero"), QString::number(number()));
    listing->ShowModule();
}

// Works like Duplicate, with the payment method asked instead of a date: cancelling leaves
// remittance at 0, and the card is neither read again nor another one opened.
void TkvPE151::GenerateRemittance()
{
    SaveChanges();
    if (number() <= 0)
        return;
    auto *dialog = static_cast<TkvPE151R *>(CreateModule(QStringLiteral("TkvPE151R")));
    dialog->LoadSource(number());
    int remittance = 0;
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            remittance = dialog->RemittanceNumber();
    });
    if (remittance <= 0)
        return;
    // The remittance is made through the connection and not through this document, so header and
    // lines are read again to show whatever the run stored in them.
    m_document->Nomina->Refresh();
    m_document->ReadLines();
    OpenCardOn(QStringLiteral("TkvPE161"), remittance);
}

QString TkvPE151::BuildDefaultLayout() const
{
    m_document->Nomina->ReadColumnSizes();
    const QString text = BuildStandardCardLayout(*m_document->Nomina->DataSet(),
        QStringList {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Descripcion"),
            QStringLiteral("Comentario")});
    // The docked class must stay the one Lines() casts to; with another class Lines() gives null
    // and pasting and totals do nothing.
    return AddBottomDockPanels(
        text, {{.Name = QStringLiteral("DockLineas"), .Module = QStringLiteral("TkvPE151L"), .Height = 420}});
}

// ---- the lines

TkvPE151L::TkvPE151L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// The link's master is the header table, and its parent is the document that owns it. When both
// casts succeed the grid shares the card's document; a missing or different master leaves
// m_document null and the grid creates its own.
void TkvPE151L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    if (auto *given = qobject_cast<TdcRHEmpleadosNomina *>(Link()->Master.data()))
        m_document = qobject_cast<TPayrollDocument *>(given->parent());
    if (m_document) {
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_document = new TPayrollDocument(this, *OpenedWindowConnection(this), SessionContext());
    }
    SetModuleCaption(QStringLiteral("Líneas Nómina"));
    SetDefaultColumns(kPayrollLineColumns);
    DataSets()->Add(m_document->Nomina->DataSet());
    DataSets()->Add(m_document->LineasNomina->DataSet());
    SetMainDataSet(m_document->Nomina->DataSet());
    SetGridDataSet(m_document->LineasNomina->DataSet());
}

void TkvPE151L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header is already placed by the card, and selecting here would move the card's
    // record. Alone, the grid selects the payroll from the first value of its key.
    if (!m_shared)
        m_document->Nomina->SelectByPK(FirstKeyValue(Link()->KeyValue));
}

// Moves between payrolls, not between lines; in a shared document the card moves along. The beep
// tells that there was no move.
void TkvPE151L::NavigateRecord(int direction)
{
    if (!m_document->Nomina->Navigate(direction))
        WarningBeep();
}

void TkvPE151L::PasteFromSpreadsheet()
{
    TfwFormPasteFromExcel dialog(this);
    dialog.DefaultColumns = kPayrollDefaultPasteColumns;
    dialog.AvailableColumns = kPayrollPasteColumns;
    dialog.PastedColumns = ReadString(kExcelColumns, QString());
    dialog.DataSet = m_document->LineasNomina->DataSet();
    dataset::DataSet *header = m_document->Nomina->DataSet();
    // The header's controls stay disabled while the dialog is open. Every disable needs its
    // enable, hence the catch that enables them and rethrows as well as the normal path.
    header->DisableControls();
    bool accepted = false;
    try {
        accepted = dialog.Execute();
    } catch (...) {
        header->EnableControls();
        throw;
    }
    header->EnableControls();
    // The column choice is remembered only for an accepted paste; after a cancel or an error the
    // earlier choice stays.
    if (accepted)
        WriteString(kExcelColumns, dialog.PastedColumns);
}

void TkvPE151L::ShowTotals()
{
    TfwTotalsForm totals(this);
    totals.DataSet = m_document->LineasNomina->DataSet();
    totals.Fields = kPayrollTotalFields;
    totals.ShowTotals();
}

// ---- the duplicate

TkvPE151D::TkvPE151D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPE151D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Nómina"));
    SetButtonsKind(reports::bkDialog);
    m_connection = OpenedWindowConnection(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nueva Fecha"), kNewDateNode, ntDate);
    sheet->EndUpdate();
}

// Checks that the payroll exists in the current company, using a temporary table that goes away
// with the local owner, also when the check raises. m_source is set only after the check succeeds.
// Needs the connection from mfOnCreate.
void TkvPE151D::LoadSource(int number)
{
    QObject owner;
    TfwDataComponent::Create<TdcRHEmpleadosNomina>(&owner, QString(), m_connection, SessionContext())
        ->SelectByPKInCompanyOrRaise(CurrentCompany, number);
    m_source = number;
}

int TkvPE151D::Duplicate()
{
    // An empty date is not valid and raises before anything is copied. A time of day is dropped:
    // only the date part goes to DuplicatePayroll.
    const QDateTime date = NodeDateTime(DataSheet()->FindNode(kNewDateNode));
    if (!date.isValid())
        throw EStop(QStringLiteral("Nueva Fecha: No puede quedarse sin rellenar."));
    m_newNumber = DuplicatePayroll(*m_connection, SessionContext(), m_source, date.date());
    return m_newNumber;
}

// Closes only after the copy is made. An error skips the close, so the caller never gets mrOk for
// a copy that failed.
void TkvPE151D::Execute()
{
    Duplicate();
    CloseDialogWithOk(this);
}

// ---- the remittance dialog

TkvPE151R::TkvPE151R(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPE151R::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Remesar Nómina"));
    SetButtonsKind(reports::bkDialog);
    m_connection = OpenedWindowConnection(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The node has no name: the method is kept under the empty setting.
    m_method = sheet->AddNode(QStringLiteral("Forma de Pago"), QString(), ntString);
    m_method->LookupClass = QStringLiteral("TluRHFormasPago");
    m_method->EditModule = QStringLiteral("TkvPE171");
    m_method->ButtonStyle = 2;
    sheet->EndUpdate();
}

// Runs after the base has loaded its own values, so the remembered method is the one that remains.
// The node must already exist, so mfOnCreate has to come first.
void TkvPE151R::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    m_method->SetValue(ReadString(QString(), QString()));
}

void TkvPE151R::LoadSource(int number)
{
    QObject owner;
    TfwDataComponent::Create<TdcRHEmpleadosNomina>(&owner, QString(), m_connection, SessionContext())
        ->SelectByPKInCompanyOrRaise(CurrentCompany, number);
    m_source = number;
}

int TkvPE151R::CreateRemittance()
{
    const QString method = m_method->GetValue().toString().trimmed();
    // Stored before the remittance is created, so the choice is remembered even if the creation
    // fails. It must use the same setting name that LoadUserData reads.
    WriteString(QString(), method);
    m_remittance = CreatePayrollRemittance(*m_connection, SessionContext(), m_source, method);
    return m_remittance;
}

void TkvPE151R::Execute()
{
    CreateRemittance();
    CloseDialogWithOk(this);
}

// ---- the finder

TkvPE152::TkvPE152(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvPE152::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Nóminas"));
    m_connection = OpenedWindowConnection(this);
    m_payrolls = TfwDataComponent::Create<TdcRHEmpleadosNomina>(this, kPayrolls, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_payrolls, kPayrolls);
    design->SetConnection(m_connection);
    // The defaults go in only when the design has no columns; a design that already has some keeps
    // its own columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Descripcion", "Comentario"})
            design->Cols().Add(kPayrolls, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "Descripcion"})
            design->Filters().Add(kPayrolls, QString::fromLatin1(f));
        design->Order().Add(kPayrolls, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvPE152::BuildQuery()
{
    RunDesign(m_payrolls);
}

void TkvPE152::RowChosen()
{
    ChooseRowOrOpenCard(*this, QStringLiteral("TkvPE151"));
}

} // namespace talvo::hr
