/*
 * Runs the payroll remittance windows: the card, its transfer lines, the finders and the tables of
 * payment methods and banks. Card and line grid share one TRemittanceDocument, which the grid
 * reaches through its master, or creates when opened alone. The card's actions save first, then
 * open a report filtered by remittance number or pass on to the grid, which writes the bank file.
 * The name button in the grid opens a picker of earlier transfers and copies the chosen one into
 * the current line.
 */
#include "hr/ui/kvPE161.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwTotalsForm.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/PayrollRemittance.h"
#include "hr/dmNominas.h"
#include "hr/ui/kvPE151.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/ui/fwModulOptions.h"

namespace talvo::hr {

namespace {

const QString kRemittances = QStringLiteral("RHRemesasNominas");
const QString kTransfers = QStringLiteral("RHRemesasNominasLineas");

// The treasury's folder dialog, opened by its class name.
bool askDestinationFolder(QString &folder)
{
    // The cast gives null when the module is not an options form, and the answer is then the same
    // as a cancel.
    auto *dialog = qobject_cast<reports::TfwModuleOptionsForm *>(CreateModule(QStringLiteral("TkvCA640C")));
    if (!dialog)
        return false;
    int result = 0;
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        result = modalResult;
        // The folder is read whatever button closed the dialog, so the text may change on a cancel
        // too; only a true result means that it was accepted.
        if (TfwDataSheetNode *node = dialog->DataSheet()->FindNode(QStringLiteral("CarpetaDestino")))
            folder = node->GetValue().toString();
    });
    return result == mrOk;
}

} // namespace

// ---- the card

TkvPE161::TkvPE161(QWidget *owner, bool embedded, QObject *master)
    : TkvHeaderCard(owner, embedded, master)
{
}

TkvPE161L *TkvPE161::Lines() const
{
    return qobject_cast<TkvPE161L *>(DockedLines());
}

// As in the payroll card, connection, document and SetUpHeader build on each other in this order.
// The resolver is set before SetUpHeader, so the document can already put its rule notes to the
// user when the header starts using it.
void TkvPE161::mfOnCreate()
{
    TkvHeaderCard::mfOnCreate();
    SetModuleCaption(QStringLiteral(" Remesa Nóminas"));
    SetCaptionFields(QStringLiteral("Numero;FechaPago;FormaPago"));
    m_connection = OpenedWindowConnection(this);
    m_document = new TRemittanceDocument(this, *m_connection, SessionContext());
    m_document->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    SetUpHeader(m_document, m_document->Remesa->Numero, QStringLiteral("TkvPE162"), QStringLiteral("TkvPE161L"));
    QMenu *menu = AddMenu(QStringLiteral("Remesa"), QStringLiteral("MenuAreaRemesa"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("actNueva"), QStringLiteral("F6"),
        [this](QAction *) { NewRemittance(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Mostrar Totales"), menu, 0, -1, QStringLiteral("actTotales"), QStringLiteral("F9"),
        [this](QAction *) { ShowTotals(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Imprimir Lista"), menu, 0, -1, QStringLiteral("actImprimirLista"), QString(),
        [this](QAction *) { PrintList(); });
    AddAction(QStringLiteral("Imprimir Cheques/Recibos"), menu, 0, -1, QStringLiteral("actImprimirCheques"), QString(),
        [this](QAction *) { PrintCheques(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Generar Archivo Bancario"), menu, 0, -1, QStringLiteral("actArchivoBancario"), QString(),
        [this](QAction *) { GenerateBankFileAction(); });
}

void TkvPE161::NewRemittance()
{
    SaveChanges();
    m_document->NewDocument();
}

void TkvPE161::ShowTotals()
{
    SaveChanges();
    TfwTotalsForm totals(this);
    // Totals come from the document's own lines, so this works without the docked grid, unlike the
    // bank file action.
    totals.DataSet = m_document->LineasRemesa->DataSet();
    totals.Fields = QStringLiteral("Importe");
    totals.ShowTotals();
}

// Shared by both print actions. The table says where the number filter applies: the remittance
// header for the list, the transfer lines for the cheques. A report without preset filters is
// still shown, without the number.
void TkvPE161::openReport(const QString &className, const QString &table)
{
    SaveChanges();
    TfwModuleForm *report = CreateModule(className);
    if (TfwFieldFilters *presets = PresetFiltersOf(report))
        presets->Add(table, QStringLiteral("Numero"), QString::number(number()));
    report->ShowModule();
}

void TkvPE161::PrintList()
{
    openReport(QStringLiteral("TkvPE163"), kRemittances);
}

void TkvPE161::PrintCheques()
{
    openReport(QStringLiteral("TkvPE161I"), kTransfers);
}

// The work is in the line grid, which can also run without a card; with no grid docked nothing
// happens after the save.
void TkvPE161::GenerateBankFileAction()
{
    SaveChanges();
    if (TkvPE161L *lines = Lines())
        lines->GenerateBankFile();
}

QString TkvPE161::BuildDefaultLayout() const
{
    // The file date's label is long: the described layout measures it.
    m_document->Remesa->ReadColumnSizes();
    // One field to a row, twelve rows in the order of the names; moving a name moves its row on
    // the card.
    TfwCardLayoutDescription card;
    for (const char *name : {"Numero", "FormaPago", "NumeroNomina", "FechaPresentacion", "FechaPago",
             "NormaTransferencia", "Concepto", "Banco", "IBAN", "BIC", "Sufijo", "FechaGeneracionArchivo"})
        card.Rows << TfwCardLayoutRow {TfwCardLayoutItem {.Field = QString::fromLatin1(name)}};
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockLineas"), .Module = QStringLiteral("TkvPE161L"), .Height = 360}});
}

// ---- the transfer lines

TkvPE161L::TkvPE161L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Finds the document as the payroll grid does: the master must be the remittance header and its
// parent the document. Otherwise the grid creates its own, which then needs its own resolver,
// because the card's is set only on the card's document.
void TkvPE161L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    if (auto *given = qobject_cast<TdcRHRemesasNominas *>(Link()->Master.data()))
        m_document = qobject_cast<TRemittanceDocument *>(given->parent());
    if (m_document) {
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_document = new TRemittanceDocument(this, *OpenedWindowConnection(this), SessionContext());
        m_document->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    }
    SetModuleCaption(QStringLiteral("Líneas Remesa"));
    SetDefaultColumns(kRemittanceLineColumns);
    TdcRHRemesasNominasLineas *lines = m_document->LineasRemesa;
    if (TfwFieldAnnex *annex = FieldAnnexOf(lines->Nombre))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { CopyFromPreviousTransfer(); };
    // A new line goes after the last one whatever order the grid shows.
    // The window's handler runs before the document's own.
    dataset::DataSet *rows = lines->DataSet();
    // The document's handler is taken before it is replaced, as setting the event would otherwise
    // lose it. The new one captures only that handler and nothing of the window, so it stays valid
    // on a shared document after the grid is gone.
    const dataset::DataSet::EventHandler kept = rows->event(dataset::DataSetEvent::BeforeInsert);
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, [kept](dataset::DataSet &d) {
        if (!d.Sort().isEmpty())
            d.setSort(QString());
        d.Last();
        if (kept)
            kept(d);
    });
    DataSets()->Add(m_document->Remesa->DataSet());
    DataSets()->Add(lines->DataSet());
    SetMainDataSet(m_document->Remesa->DataSet());
    SetGridDataSet(lines->DataSet());
}

void TkvPE161L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The card places a shared header. Selecting by this window's key is for a grid with its own
    // document.
    if (!m_shared)
        m_document->Remesa->SelectByPK(FirstKeyValue(Link()->KeyValue));
}

void TkvPE161L::NavigateRecord(int direction)
{
    // Moves to another remittance and, when shared, takes the card with it.
    if (!m_document->Remesa->Navigate(direction))
        WarningBeep();
}

QString TkvPE161L::GenerateBankFile()
{
    TdcRHRemesasNominas *header = m_document->Remesa;
    // The writer gets only the remittance number, so an edit still open in the header must be
    // posted or the file would miss it.
    if (header->IsEditing())
        header->DataSet()->Post();
    // With no remittance loaded the result is an empty name, and no folder is asked for.
    if (!header->Active() || header->IsEmpty())
        return {};
    TfwHourglass hourglass(true);
    TPayrollFileRun run;
    run.File.Company = RemittanceFileCompany(m_document->Connection(), SessionContext());
    // The writer has no windows of its own here: incidences, questions and the folder all reach
    // the user through these callbacks, which must be set before the call.
    run.File.ShowIncidences = [](const QString &text) { ShowIncidences(QStringLiteral("Incidencias"), text); };
    run.File.Ask = WindowAsk();
    run.AskFolder = askDestinationFolder;
    const QString file
        = WritePayrollBankFile(m_document->Connection(), SessionContext(), header->Numero->AsInteger(), run);
    // Shows in the card what the run may have stored in the header. An error in the writer skips
    // this and goes on to the caller.
    header->Refresh();
    return file;
}

// Fills the current line from a transfer picked in TkvPE161LB. The picker runs in lookup mode and
// leaves the key of the row in its link.
void TkvPE161L::CopyFromPreviousTransfer()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPE161LB"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    const QVariantList key = chosen.toList();
    // A cancel leaves chosen without a value, which gives a list of size 0; only a key of two
    // values goes on.
    if (key.size() != 2)
        return;
    QObject owner;
    auto *earlier = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(
        &owner, QString(), &m_document->Connection(), SessionContext());
    // If the picked row can no longer be read, the current line is left as it was, since editing
    // starts only below.
    if (!earlier->SelectByPK(QVariantList {key.at(0), key.at(1)}))
        return;
    TdcRHRemesasNominasLineas *line = m_document->LineasRemesa;
    // A line already being inserted or edited keeps its state and the values typed so far.
    if (!line->IsEditing())
        line->Edit();
    CopyRecordFields(earlier->DataSet(), line->DataSet(), QStringLiteral("Empresa;Numero;Linea;CodEmpleado"), true);
    line->DataSet()->Post();
}

// ---- the earlier-transfer picker

TkvPE161LB::TkvPE161LB(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPE161LB::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Transferencias"));
    m_lines
        = TfwDataComponent::Create<TdcRHRemesasNominasLineas>(this, kTransfers, SessionConnection, SessionContext());
    // Both makers need the source: the design one for columns and filters, the run one for the
    // query. The key columns go to the run maker because AcceptRow reads the chosen key there.
    RunMaker()->Sources().Add(m_lines);
    DesignMaker()->Sources().Add(m_lines);
    RunMaker()->KeyCols().AssignKeyFields(m_lines);
    AddSelectMenu();
}

void TkvPE161LB::DefineStandardView()
{
    for (const char *f : {"Nombre", "IBAN", "Comentario"})
        DesignMaker()->Cols().Add(kTransfers, QString::fromLatin1(f));
    for (const char *f : {"Nombre", "IBAN", "Comentario"})
        DesignMaker()->Filters().Add(kTransfers, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kTransfers, QStringLiteral("Nombre"));
    DesignMaker()->Order().Add(kTransfers, QStringLiteral("Numero"), true);
}

// Filters and columns must be in the run maker before Prepare and Open. Simple mode filters by the
// typed text alone; otherwise the design's filters are copied. The columns come from the design in
// both cases.
void TkvPE161LB::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (SimpleMode()) {
        // The typed text goes in as one literal, never as SQL.
        const QString condition = PreviousTransferCondition(GetTypedSearchText());
        // Without a condition no filter is added, so the typed text then limits nothing.
        if (!condition.isEmpty()) {
            TfwQueryFilter *f = run->Filters().Add(QString(), QString());
            f->Raw = true;
            f->Expression = condition;
        }
    } else {
        CopyDesignFilters();
    }
    CopyDesignColumns();
    run->Prepare();
    run->Open();
}

void TkvPE161LB::AcceptRow()
{
    // With no open result or no rows there is no key to return, and the picker stays open.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    // The key must be in the link before the close, because CopyFromPreviousTransfer reads it as
    // soon as the window ends with mrOk.
    Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
    CloseWithResult(mrOk);
}

// ---- the remittance finder

TkvPE162::TkvPE162(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvPE162::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Transferencias"));
    m_connection = OpenedWindowConnection(this);
    m_remittances = TfwDataComponent::Create<TdcRHRemesasNominas>(this, kRemittances, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_remittances, kRemittances);
    design->SetConnection(m_connection);
    // A design that already has columns is left alone; the default columns, filters and order are
    // added together or not at all.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "FormaPago", "NumeroNomina", "FechaPago", "Concepto", "Banco"})
            design->Cols().Add(kRemittances, QString::fromLatin1(f));
        for (const char *f : {"Numero", "FechaPago", "Concepto"})
            design->Filters().Add(kRemittances, QString::fromLatin1(f));
        design->Order().Add(kRemittances, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(m_connection);
}

void TkvPE162::BuildQuery()
{
    RunDesign(m_remittances);
}

void TkvPE162::RowChosen()
{
    ChooseRowOrOpenCard(*this, QStringLiteral("TkvPE161"));
}

// ---- payment methods and banks

TkvPETableGrid::Setup TkvPE171::GetSetup() const
{
    return {QStringLiteral("Formas de Pago"), kPaymentMethodColumns, QStringLiteral("Codigo")};
}

TfwDataComponent *TkvPE171::MakeTable(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcRHFormasPago>(this, QStringLiteral("Tabla"), connection, SessionContext());
}

// Seeding comes before the base reads the table, so that added methods appear in the same load.
void TkvPE171::LoadData()
{
    SeedPayrollPaymentMethods(*Table()->Connection(), SessionContext());
    TkvPETableGrid::LoadData();
}

TkvPETableGrid::Setup TkvPE172::GetSetup() const
{
    return {QStringLiteral("Bancos"), kBankColumns, QStringLiteral("Codigo")};
}

TfwDataComponent *TkvPE172::MakeTable(TfwConnection *connection)
{
    auto *banks = TfwDataComponent::Create<TdcRHBancos>(this, QStringLiteral("Tabla"), connection, SessionContext());
    // The confirmation is tied to the IBAN field of this one table object, so it has to be
    // installed on each new one before the grid receives it.
    InstallIbanConfirmation(*banks->IBAN);
    return banks;
}

} // namespace talvo::hr
