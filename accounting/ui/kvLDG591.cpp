/*
 * Provides the windows that maintain fiscal years, search a year for a failing entry and exchange
 * accounts. The windows collect input, ask for confirmation and show progress, while the checks
 * and data changes are done by functions and classes called from here. The fiscal year window uses
 * a connection of its own for its rows, its validations and its deletion. The two option forms
 * read their data sheet nodes by name in Execute, so those names must match the ones given in
 * mfOnCreate. A group exchange ends in a result window laid over the exchange object's own table.
 */
#include "accounting/ui/kvLDG591.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "accounting/LedgerUtilities.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDGIntercambioCuentas.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Gathers the rights from two places: administrator and delete rights come from the session
// values, restricted areas from the program state. It is built anew for each check, so a change of
// rights takes effect at once.
TFiscalYearUser fiscalYearUser()
{
    const TfwUserRights &rights = Session().Values().CurrentUserRights;
    return {.Administrator = rights.isAdmin(),
        .MayDelete = rights.mayDelete,
        .RestrictedAreas = talvo::State().UserRights().restrictedAreaAccess};
}

// Adds `rule` before what the field already ran on that event.
void chainValidate(dataset::Field *field, const std::function<void(dataset::Field &)> &rule)
{
    // The earlier handler is copied into the new one and runs second. If the rule throws, the
    // earlier handler is not reached. Chaining twice on one field runs the latest rule first.
    auto before = field->OnValidate;
    field->OnValidate = [before, rule](dataset::Field &f) {
        rule(f);
        if (before)
            before(f);
    };
}

// The exchange's progress in the program's progress window.
class SwapProgress final : public IAccountExchangeProgress {
public:
    // BeginProcess comes before the total is set, and End closes what was begun here.
    void Begin(int total) override
    {
        TfwModuleStatusBar::Instance().BeginProcess();
        TfwModuleStatusBar::Instance().BeginProgress(total);
    }
    void SetPhase(const QString &text) override { TfwModuleStatusBar::Instance().SetProcessPhase(text); }
    void SetTask(const QString &text) override { TfwModuleStatusBar::Instance().SetProcessTask(text); }
    void Step() override { TfwModuleStatusBar::Instance().StepProgress(); }
    void End() override { TfwModuleStatusBar::Instance().EndProcess(); }
};

// These names are used both to create the nodes and to read them back. The title nodes add a
// suffix, as in CuentaOrigenTitulo.
const QString kSwapOrigin = QStringLiteral("CuentaOrigen");
const QString kSwapDestination = QStringLiteral("CuentaDestino");

} // namespace

// ---- fiscal years

TkvLDG591::TkvLDG591(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvLDG591::~TkvLDG591() = default;

void TkvLDG591::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ejercicios Contables"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(
        this, QStringLiteral("Ejercicios"), m_connection, SessionContext());
    // New, edited and deleted years go to the change audit from this window.
    m_years->AuditEnabled = true;
    SetDefaultColumns(QStringLiteral("Ejercicio;FechaApertura;FechaCierre;ContadorAsientos;ContadorFrasCompra;"
                                     "ContadorFrasVenta;Estado;FechaProtegido;Comentario"));
    DataSets()->Add(m_years->DataSet());
    SetMainDataSet(m_years->DataSet());
    SetGridDataSet(m_years->DataSet());

    const int company = SessionContext().Company;
    // The handler already on the field runs first, then the dates follow the year: 2024 gives 1
    // January 2024 and 31 December 2024, both at midnight. A year outside 1 to 9999 leaves the
    // dates as they are.
    auto before = m_years->Ejercicio->OnChange;
    m_years->Ejercicio->OnChange = [this, before](dataset::Field &f) {
        if (before)
            before(f);
        const int year = f.AsInteger();
        if (year < 1 || year > 9999)
            return;
        m_years->FechaApertura->setAsDateTime(QDateTime(QDate(year, 1, 1), QTime(0, 0)));
        m_years->FechaCierre->setAsDateTime(QDateTime(QDate(year, 12, 31), QTime(0, 0)));
    };
    // The counter is checked against the year in the same row, so the year has to be filled in
    // before the counter.
    chainValidate(m_years->ContadorAsientos, [this, company](dataset::Field &f) {
        CheckEntryCounter(*m_connection, company, m_years->Ejercicio->AsInteger(), f.AsInteger());
    });
    // The casts give both pointers the one type that the list in the loop needs. The rule receives
    // only the company and the year, not the new date.
    for (dataset::Field *date :
        {static_cast<dataset::Field *>(m_years->FechaApertura), static_cast<dataset::Field *>(m_years->FechaCierre)})
        chainValidate(date, [this, company](dataset::Field &) {
            CheckDateChange(*m_connection, company, m_years->Ejercicio->AsInteger());
        });

    QMenu *menu = AddMenu(QStringLiteral("Ejercicios"));
    AddAction(
        QStringLiteral("Crear"), menu, 0, -1, QStringLiteral("Crear"), QString(), [this](QAction *) { Create(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Borrar"), menu, 0, -1, QStringLiteral("Borrar"), QString(),
        [this](QAction *) { DeleteYear(); });
    AddMenuSeparator(menu);
    m_force = AddAction(QStringLiteral("Forzar Cierre"), menu, 0, -1, QStringLiteral("Forzar"), QString(),
        [this](QAction *) { ForceState(); });
    // Refreshed each time the menu opens, so that the caption matches the state of the row at that
    // moment.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateForce(); });
    UpdateForce();
}

void TkvLDG591::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The rows are there only after this call, so the action is updated after it.
    m_years->SelectAll(QStringLiteral("Ejercicio"));
    UpdateForce();
}

void TkvLDG591::MainDataSetChanged()
{
    TfwModuleFormGrid::MainDataSetChanged();
    UpdateForce();
}

void TkvLDG591::UpdateForce()
{
    // The data sets are assigned in mfOnCreate before the action exists, so an update arriving in
    // that stretch has nothing to work on.
    if (!m_force || !m_years)
        return;
    const dataset::DataSetState state = m_years->State();
    // A year still being inserted does not qualify, nor does an empty table or a year below 1. In
    // those cases the action is disabled and goes back to its neutral caption.
    const bool usable = (state == dataset::DataSetState::Browse || state == dataset::DataSetState::Edit)
        && !m_years->DataSet()->IsEmpty() && m_years->Ejercicio->AsInteger() >= 1;
    m_force->setEnabled(usable);
    m_force->setText(usable ? FiscalYearForceCaption(m_years->Estado->AsInteger()) : QStringLiteral("Forzar Cierre"));
}

void TkvLDG591::Create()
{
    // Append needs an open data set, so a closed one is opened and appended to in one call.
    if (m_years->Active())
        m_years->Append();
    else
        m_years->OpenAndAppend();
    UpdateForce();
}

void TkvLDG591::DeleteYear()
{
    if (!m_years->Active() || m_years->DataSet()->IsEmpty())
        return;
    // Rights are checked before any question is asked. Two confirmations must then both be
    // accepted, and refusing either leaves the data untouched.
    CheckFiscalYearRights(fiscalYearUser());
    if (!ConfirmYes(FiscalYearDeleteWarning(), QString(), 2))
        return;
    // Read once, so that the year named in the question is the year deleted.
    const int year = m_years->Ejercicio->AsInteger();
    if (!ConfirmYesWarning(FiscalYearDeleteConfirmation(year), QString(), 2))
        return;
    DeleteFiscalYear(*m_connection, SessionContext().Company, year);
    // The deletion goes through the connection and not through the data set, so the rows are read
    // again to drop the deleted year.
    m_years->SelectAll(QStringLiteral("Ejercicio"));
    UpdateForce();
}

void TkvLDG591::ForceState()
{
    // The action's text becomes part of the second question, so it is brought up to date first.
    // The enabled state also serves as the test that there is a row to work on, even when this
    // method is called directly.
    UpdateForce();
    if (!m_force->isEnabled())
        return;
    CheckFiscalYearRights(fiscalYearUser());
    if (!ConfirmYes(FiscalYearForceWarning(), QString(), 2))
        return;
    if (!ConfirmYes(FiscalYearForceConfirmation(m_force->text(), m_years->Ejercicio->AsInteger()), QString(), 1))
        return;
    ForceFiscalYearState(*m_years);
    // The state has just changed, and the caption depends on it.
    UpdateForce();
}

// ---- unbalanced entries

void TkvLDG593::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Descuadres"));
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Iniciar"));
    TfwDataSheetNode *year = DataSheet()->AddNode(QStringLiteral("Ejercicio"), QStringLiteral("Ejercicio"), ntInteger);
    year->LookupClass = QStringLiteral("TluLDGEjercicios");
    // The year offered at the start is the result of this lookup for the current company; the user
    // can still choose another.
    TLDGBuscarUltimoEjercicioCreado last(nullptr, nullptr, SessionContext().Company);
    year->SetValue(int(last.Execute()));
}

void TkvLDG593::Execute()
{
    const int year = DataSheet()->NodeByName(QStringLiteral("Ejercicio"))->GetValue().toInt();
    // Declared outside the block so that the result outlives the search, while the hourglass and
    // the progress end before any message or window appears.
    TUnbalancedEntry found;
    {
        TfwHourglass wait;
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.SetProcessPhase(QStringLiteral("Iniciando..."));
        TLDGBuscarDescuadres search(nullptr, nullptr, SessionContext());
        search.Begin = [](int total, const QString &phase) {
            TfwModuleStatusBar::Instance().BeginProgress(total);
            TfwModuleStatusBar::Instance().SetProcessPhase(phase);
        };
        search.Step = [](const QString &task) {
            TfwModuleStatusBar::Instance().StepProgress();
            TfwModuleStatusBar::Instance().SetProcessTask(task);
        };
        // The progress window must be closed on failure too; the exception then goes on to the
        // caller.
        try {
            found = search.Run(year);
        } catch (...) {
            bar.EndProcess();
            throw;
        }
        bar.EndProcess();
    }
    // A find opens the entry window with the key [year, number], shows the error and leaves this
    // form open, so the search can be run again. When nothing is found, the form reports the end
    // and closes.
    if (found.Found) {
        OpenModuleWindow(QStringLiteral("TkvLDG521"), QVariantList {found.Ejercicio, found.Numero});
        ShowWarning(found.Error);
        return;
    }
    ShowInformation(QStringLiteral("Proceso Finalizado"));
    CloseModule();
}

// ---- swap of accounts

void TkvLDG595::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Intercambiar Cuentas"));
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Iniciar"));
    TfwDataSheet *sheet = DataSheet();
    TfwDataSheetNode *kind = sheet->AddNode(QStringLiteral("Intercambiar"), QStringLiteral("Tipo"), ntList);
    // The order matters because Execute reads the position: 0 is one subaccount, 1 a group of
    // accounts.
    kind->Items() = QStringList {QStringLiteral("Subcuenta"), QStringLiteral("Grupo Cuentas")};
    kind->SetValue(0);
    for (const auto &[caption, name] :
        {std::pair {QStringLiteral("Origen"), kSwapOrigin}, std::pair {QStringLiteral("Destino"), kSwapDestination}}) {
        // Each side is a code node with a read-only title node beneath it. Typed text is expanded
        // to a full code before it is stored, and a change of the code fills in the title.
        TfwDataSheetNode *code = sheet->AddChildNode(kind, caption, ntString, name);
        code->LookupClass = QStringLiteral("TkvLDG512C");
        TfwDataSheetNode *title = sheet->AddChildNode(code, QString(), ntString, name + QStringLiteral("Titulo"));
        title->ReadOnly = true;
        code->OnSetText = [](TfwDataSheetNode *node, const QString &text) { node->SetValue(ExpandAccountCode(text)); };
        code->OnChange
            = [this, title](TfwDataSheetNode *node) { title->SetValue(titleOf(node->GetValue().toString())); };
    }
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), QStringLiteral("Periodo"), ntButtonText);
    ListPeriodNames(period->Items());
    sheet->FullExpand();
}

QString TkvLDG595::titleOf(const QString &code) const
{
    // The lookup writes the title through its second argument and its return value is not used. If
    // it leaves the argument alone, the title is empty.
    QString title;
    TLDGExisteCuenta exists(nullptr, nullptr, SessionContext().Company);
    exists.Execute(code, title);
    return title;
}

void TkvLDG595::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    TAccountSwapRequest request;
    request.Tipo = sheet->NodeByName(QStringLiteral("Tipo"))->GetValue().toInt();
    request.Origen = sheet->NodeByName(kSwapOrigin)->GetValue().toString().trimmed();
    request.Destino = sheet->NodeByName(kSwapDestination)->GetValue().toString().trimmed();
    request.Periodo = sheet->NodeByName(QStringLiteral("Periodo"))->GetValue().toString().trimmed();
    // The check comes before the question because it yields the period that the question shows.
    // The last two arguments are the captions of the two nodes.
    const TAccountSwapPeriod period = CheckAccountSwap(
        request, AccountParameters().subaccountLength, QStringLiteral("Origen"), QStringLiteral("Destino"));
    if (!ConfirmYes(
            AccountSwapQuestion(request, titleOf(request.Origen), titleOf(request.Destino), period), QString(), 2))
        return;
    const int company = SessionContext().Company;
    // The cast is unchecked, so it holds only as long as the session connection really is a
    // TfwConnection.
    TfwConnection &connection = *static_cast<TfwConnection *>(SessionConnection);
    if (request.Tipo == 0) {
        int changed = 0;
        {
            TfwHourglass wait;
            // The count decides the message: zero means no movements were exchanged, and the user
            // gets a warning instead of the closing notice.
            changed = SwapSubaccount(connection, company, request.Origen, request.Destino, period);
        }
        if (changed > 0)
            ShowInformation(QStringLiteral("Intercambio Finalizado"));
        else
            ShowWarning(QStringLiteral("No se han encontrado movimientos a intercambiar"));
        return;
    }
    // Asked before the transaction starts, so that no transaction stays open while the user
    // decides.
    const bool deleteOld
        = ConfirmYes(QStringLiteral("¿Una vez realizado el intercambio, desea que las subcuentas del grupo Origen: ")
            + request.Origen + QStringLiteral(" sean borradas?"));
    // Declared outside the block because the result window reads its table after the commit, so it
    // must live until that window has closed.
    TLDGIntercambioGrupoCuentas group(nullptr, &connection);
    {
        TfwHourglass wait;
        SwapProgress progress;
        TfwTransaction transaction(connection);
        group.ExchangeGroup(
            company, request.Origen, request.Destino, deleteOld ? TOldAccounts::Delete : TOldAccounts::Keep, &progress);
        // Reached only when ExchangeGroup returns normally; an exception leaves the block without
        // committing.
        transaction.Commit();
    }
    // The pointer becomes null if the window is destroyed while it is shown, so Free is called
    // only on a window that still exists.
    QPointer<TkvLDG596A> result = new TkvLDG596A(nullptr);
    result->AfterConstruction();
    result->SetResults(group.Results());
    result->ShowModalWindow();
    if (result)
        result->Free();
}

void TkvLDG596A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Resultado"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvLDG596A::SetResults(TfwMemoryDataSet *results)
{
    // Marked as shared because the table belongs to the exchange object in TkvLDG595::Execute, not
    // to this window.
    SetSharedMaster(true);
    SetMainDataSet(results);
    SetGridDataSet(results);
}

void RegisterLedgerUtilityWindows()
{
    // TkvLDG596A is left out because it is constructed directly and has to be given its results
    // before it is shown.
    RegisterModuleClass<TkvLDG591>(QStringLiteral("TkvLDG591"));
    RegisterModuleClass<TkvLDG593>(QStringLiteral("TkvLDG593"));
    RegisterModuleClass<TkvLDG595>(QStringLiteral("TkvLDG595"));
}

} // namespace talvo
