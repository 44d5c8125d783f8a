/*
 * Puts a bank's statement lines beside its ledger lines, so that the user can match them, undo
 * matches, import or delete statements and create missing entries. The card keeps no matching
 * rules: it passes the bank, filter, start date and selections to TBankReconciliation and shows
 * the outcome in two docked grids that share its views. Changes of bank end in LoadBank, and
 * changes of filter or date in fieldsChanged. The m_busy flag marks changes made by the code
 * itself, so that they start no second load. Two small dialogs ask for the values of the automatic
 * run and for the period to delete.
 */
#include "treasury/ui/kvLDG550.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/BankReconciliation.h"
#include "treasury/kvLDGImportN43.h"
#include "treasury/ui/kvLDG550M.h"
#include "treasury/ui/kvLDG551I.h"
#include "treasury/ui/kvLDG552.h"

namespace talvo::treasury {

namespace {

// Used by the standard layout, and also when the user's stored width is absent or under 5.
constexpr int kDefaultLeftPanelWidth = 615;

void closeWithOk(TfwModuleStoreForm *form)
{
    form->CloseWithResult(mrOk);
}

// The accept function decides whether the form closes, so a dialog can refuse bad input and stay
// open; Cancel closes at once. The form is the context of both connections, which therefore end
// with it.
QHBoxLayout *dialogButtons(QWidget *area, TfwModuleStoreForm *form, std::function<void()> accept)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), area);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), area);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, form, [accept = std::move(accept)] { accept(); });
    QObject::connect(cancel, &QPushButton::clicked, form, [form] { form->CloseWithResult(mrCancel); });
    return buttons;
}

} // namespace

// ---- TkvLDG550

TkvLDG550::TkvLDG550(QWidget *owner, bool embedded, QObject *master)
    : TfwMFDataRO(owner, embedded, master)
{
}

TkvLDG550::~TkvLDG550() = default;

void TkvLDG550::mfOnCreate()
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), m_connection, SessionContext());
    // A second bank component, used to look up typed codes without moving the bank on the card.
    m_check = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("BancosCodigo"), m_connection, SessionContext());
    m_fields
        = TfwDataComponent::Create<TdcLDGTemporal>(this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    m_rec = std::make_unique<TBankReconciliation>(*m_connection, SessionContext());
    // The filter and the start date live in a working row and not in the bank's record, so
    // changing them does not edit the bank. The layout binds the same two fields as Entero1 and
    // Fecha1.
    TfwIntegerField *filter = m_fields->Entero[0];
    filter->setDisplayLabel(QStringLiteral("FiltroPunteados"));
    filter->setDisplayWidth(10);
    // The order of the texts must follow TStatementFilter, since fieldsChanged casts the number
    // directly: 0 is all, 1 reconciled and 2 not reconciled.
    filter->SetEnumText(QStringLiteral("|Todas|Conciliadas|Sin Conciliar"));
    TfwDateTimeField *from = m_fields->Fecha[0];
    from->setDisplayLabel(QStringLiteral("ConciliarDesdeFecha"));
    from->setDisplayWidth(10);
    filter->OnChange = [this](dataset::Field &) { fieldsChanged(); };
    from->OnChange = [this](dataset::Field &) { fieldsChanged(); };
    m_banks->Nombre->setReadOnly(true);
    m_banks->CuentaContable->setReadOnly(true);
    // Codigo serves as a search box: a typed code loads that bank and is not stored as an edit of
    // the current one. The text is copied now, because the field may hold something else when the
    // timer fires.
    m_banks->Codigo->OnChange = [this](dataset::Field &field) {
        const QString code = field.AsString();
        if (m_busy)
            return;
        // Settled once the field's own change has finished.
        QTimer::singleShot(0, this, [this, code] { TypedCode(code); });
    };
    DataSets()->Add(m_banks->DataSet());
    DataSets()->Add(m_fields->DataSet());
    SetMainDataSet(m_banks->DataSet());
    SetDockMaster(m_banks);
    SetModuleCaption(QStringLiteral("Conciliación Bancaria"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    TfwMFDataRO::mfOnCreate();
    buildMenus();
}

void TkvLDG550::buildMenus()
{
    // Captions are read as UTF-8 because some carry accents; an empty shortcut text stands for no
    // shortcut.
    const auto item = [this](QMenu *menu, const char *caption, const char *shortcut, std::function<void()> run) {
        return AddAction(QString::fromUtf8(caption), menu, 0, -1, QString(), QString::fromLatin1(shortcut),
            [run = std::move(run)](QAction *) { run(); });
    };
    const auto import = [this] { ImportStatement(); };
    item(ModuleMenu(), "Importar C43", "", import);
    item(ModuleMenu(), "Crear Asiento", "", [this] { CreateEntry(); });

    QMenu *ledger = AddMenu(QStringLiteral("Oper. Contables"), QStringLiteral("OperContablesItem"));
    item(ledger, "Cargar más líneas", "F9", [] {})->setEnabled(false);
    AddMenuSeparator(ledger);
    // The menus are built before wireViews finds the grids, and a layout may lack one, so the
    // pointers are tested when the command runs.
    item(ledger, "Ir a Fecha", "", [this] {
        if (m_ledgerView)
            m_ledgerView->AskGoToDate();
    });
    item(ledger, "Buscar", "", [this] {
        if (m_ledgerView)
            m_ledgerView->Find();
    });
    // Reloads the ledger side alone, while the refresh in the bank menu reloads both through
    // RefreshAll.
    item(ledger, "Refrescar Datos", "", [this] {
        m_rec->ReloadLedger();
        showViews();
    });
    AddMenuSeparator(ledger);
    item(ledger, "Imprimir", "", [this] {
        if (m_ledgerView && m_ledgerView->GridPanel())
            m_ledgerView->GridPanel()->PrintGrid();
    });

    QMenu *bank = AddMenu(QStringLiteral("Oper. Bancarias"), QStringLiteral("OperBancariasItem"));
    item(bank, "Cargar más líneas", "F8", [] {})->setEnabled(false);
    AddMenuSeparator(bank);
    item(bank, "Importar Fichero Norma C43", "", import);
    AddMenuSeparator(bank);
    item(bank, "Ir a Fecha", "", [this] {
        if (m_bankView)
            m_bankView->AskGoToDate();
    });
    item(bank, "Buscar", "", [this] {
        if (m_bankView)
            m_bankView->Find();
    });
    item(bank, "Refrescar Datos", "", [this] { RefreshAll(); });
    AddMenuSeparator(bank);
    item(bank, "Imprimir", "", [this] {
        if (m_bankView && m_bankView->GridPanel())
            m_bankView->GridPanel()->PrintGrid();
    });
    AddMenuSeparator(bank);
    item(bank, "Borrar Periodo", "", [this] { DeletePeriod(); });

    QMenu *reconcile = AddMenu(QStringLiteral("Conciliación"), QStringLiteral("ConciliacionItem"));
    item(reconcile, "Automática", "", [this] { ReconcileAutomatic(); });
    AddMenuSeparator(reconcile);
    item(reconcile, "Manual", "F10", [this] { ReconcileManual(); });
    AddMenuSeparator(reconcile);
    item(reconcile, "Buscar", "", [] {
        ShowInformation(QStringLiteral("Para ver con que otra operación esta conciliada, mantenga pulsada la tecla "
                                       "\"Ctrl\" y haga clic con el ratón sobre la línea que desea consultar"));
    });
    AddMenuSeparator(reconcile);
    item(reconcile, "Desconciliar", "F11", [this] { Undo(); });
}

bool TkvLDG550::BringsOwnLayout() const
{
    // The stored design when the user saved one; else the standard card.
    TfwDCFormStore *store = LayoutStore();
    // True when there is no store, no record for this class, or a record with an empty Object. The
    // order matters: Object is read after SelectByPK has found the record.
    return !store || !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TkvLDG550::BuildDefaultLayout() const
{
    // PanelCabecera is left open here so that the edit fields added next fall inside it; the first
    // "end" of the closing text shuts it.
    QString text = QStringLiteral("object TM011002_Form: TfwDesignDBForm\r\n"
                                  "  Left = 16\r\n"
                                  "  Top = 99\r\n"
                                  "  Width = 1200\r\n"
                                  "  Height = 620\r\n"
                                  "  PixelsPerInch = 96\r\n"
                                  "  TextHeight = 13\r\n"
                                  "  object DesignerArea: TPanel\r\n"
                                  "    Align = alClient\r\n"
                                  "    BevelOuter = bvNone\r\n"
                                  "    Color = 15921906\r\n"
                                  "    TabOrder = 0\r\n"
                                  "    object PanelCabecera: TPanel\r\n"
                                  "      Align = alTop\r\n"
                                  "      Height = 48\r\n"
                                  "      BevelOuter = bvNone\r\n"
                                  "      TabOrder = 0\r\n");
    text += CardLayoutEdit(1, 70, 6, 100, QStringLiteral("Bancos"), QStringLiteral("Codigo"), QStringLiteral("Banco"));
    text
        += CardLayoutEdit(2, 260, 6, 300, QStringLiteral("Bancos"), QStringLiteral("Nombre"), QStringLiteral("Nombre"));
    text += CardLayoutEdit(
        3, 660, 6, 120, QStringLiteral("Bancos"), QStringLiteral("CuentaContable"), QStringLiteral("Cuenta"));
    text += CardLayoutEdit(
        4, 70, 26, 120, QStringLiteral("LDGTemporal"), QStringLiteral("Entero1"), QStringLiteral("Filtro"));
    text += CardLayoutEdit(
        5, 340, 26, 100, QStringLiteral("LDGTemporal"), QStringLiteral("Fecha1"), QStringLiteral("Desde Fecha"));
    // The names tie this text to wireViews, which finds the grids by their Module and sets the
    // width of the panel called fwDockPanel2. A rename here must be made there too.
    text += QStringLiteral("    end\r\n"
                           "    object fwDockPanel2: TfwDockPanel\r\n"
                           "      Align = alLeft\r\n"
                           "      Width = %1\r\n"
                           "      Module = 'TkvLDG552'\r\n"
                           "    end\r\n"
                           "    object fwDockPanel1: TfwDockPanel\r\n"
                           "      Align = alClient\r\n"
                           "      Module = 'TkvLDG553'\r\n"
                           "    end\r\n"
                           "  end\r\n"
                           "end\r\n")
                .arg(kDefaultLeftPanelWidth);
    return text;
}

void TkvLDG550::PrepareShow()
{
    TfwMFDataRO::PrepareShow();
    // Runs after the base has prepared the window, since it looks up the docked modules, and needs
    // the m_rec created in mfOnCreate.
    wireViews();
}

void TkvLDG550::wireViews()
{
    m_bankView = qobject_cast<TkvLDG552 *>(FindDockModule(QStringLiteral("TkvLDG552")));
    m_ledgerView = qobject_cast<TkvLDG553 *>(FindDockModule(QStringLiteral("TkvLDG553")));
    if (m_bankView) {
        // The grid works on the view owned by m_rec, not on rows of its own, so a selection made
        // by a click is what the menu commands act on.
        m_bankView->SetView(&m_rec->BankView());
        m_bankView->OnCellClick = [this] { bankClicked(false); };
        m_bankView->OnRowAction = [this] { CreateEntry(); };
        // The stored width is applied just to the standard layout's left panel; in a design that
        // docks the grid elsewhere, the panel keeps its own size.
        if (QWidget *panel = m_bankView->parentWidget(); panel && panel->objectName() == QLatin1String("fwDockPanel2"))
            panel->setFixedWidth(m_leftPanelWidth);
    }
    if (m_ledgerView) {
        m_ledgerView->SetView(&m_rec->LedgerView());
        m_ledgerView->OnCellClick = [this] { ledgerClicked(); };
        // A ledger row's action opens its entry, whereas the same action on a bank row goes to
        // CreateEntry.
        m_ledgerView->OnRowAction = [this] { m_ledgerView->OpenEntry(); };
    }
}

void TkvLDG550::LoadData()
{
    TfwMFDataRO::LoadData();
    // While the flag is set, the changes below still reach m_rec through fieldsChanged but do not
    // reload, so the data is loaded once, by LoadBank at the end.
    m_busy = true;
    m_fields->OpenAndAppend();
    m_fields->Entero[0]->setAsInteger(0);
    if (m_storedFrom.isValid())
        m_fields->Fecha[0]->setAsDateTime(QDateTime(m_storedFrom, QTime(0, 0)));
    m_busy = false;
    m_rec->SetFilter(TStatementFilter::All);
    // Needed even after the field was set above: with no stored date the field is not written, and
    // m_rec still has to be told that there is no start date.
    m_rec->SetStartDate(m_storedFrom);
    const QVariant key = Link()->KeyValue;
    // The link's key can be a list of key values or a single value; the bank code is the first of
    // the list.
    const QString code = key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString();
    LoadBank(code);
}

void TkvLDG550::ReloadCardData()
{
    LoadBank(m_rec->Bank());
}

void TkvLDG550::LoadUserData()
{
    TfwMFDataRO::LoadUserData();
    m_leftPanelWidth = ReadInteger(QStringLiteral("LeftPanelWidth"), kDefaultLeftPanelWidth);
    // A width too small to use counts as not stored: 0 gives 615, while 300 is kept.
    if (m_leftPanelWidth < 5)
        m_leftPanelWidth = kDefaultLeftPanelWidth;
    const QString from = ReadString(QStringLiteral("DesdeFecha"), QString());
    // Must use the same format as SaveUserData. An empty or unreadable text gives an invalid date,
    // which LoadData takes as no start date.
    m_storedFrom = QDate::fromString(from, QStringLiteral("dd/MM/yyyy"));
}

void TkvLDG550::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    const QDate from = m_rec->StartDate();
    WriteString(QStringLiteral("DesdeFecha"), from.isValid() ? from.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Saves the panel's real width, read from the parent of the bank grid, and leaves the stored
    // one alone when that grid is not docked.
    if (m_bankView && m_bankView->parentWidget())
        WriteInteger(QStringLiteral("LeftPanelWidth"), m_bankView->parentWidget()->width());
}

// The common way to show a bank, whether it comes from the link, a typed code, the finder or the
// navigation. The bank must be set in m_rec before Reload, which works for the bank set there.
void TkvLDG550::LoadBank(const QString &code)
{
    m_busy = true;
    // An empty or unknown code still opens the bank row set, empty.
    const bool found = m_banks->SelectByPK(code.trimmed());
    m_busy = false;
    // An unknown code clears both the bank and its account, so the lines of the previous bank are
    // not kept under a code that was not found.
    m_rec->SetBank(
        found ? m_banks->Codigo->AsString() : QString(), found ? m_banks->CuentaContable->AsString() : QString());
    if (m_bankView)
        m_bankView->BankAccount = m_rec->Account();
    TfwHourglass hourglass(true);
    m_rec->Reload();
    showViews();
}

void TkvLDG550::RefreshAll()
{
    TfwHourglass hourglass(true);
    m_rec->Reload();
    showViews();
}

// Settles a code typed into the card. If a bank is being edited, the edit is always dropped, so an
// unknown code brings the old bank back along with the warning. On an empty card the row is being
// inserted, and it is dropped for a known code only, so a mistyped one stays there to be
// corrected.
void TkvLDG550::TypedCode(const QString &code)
{
    const QString typed = code.trimmed();
    dataset::DataSet *banks = m_banks->DataSet();
    const bool editing = banks->State() == dataset::DataSetState::Edit;
    const bool inserting = banks->State() == dataset::DataSetState::Insert;
    // The call comes from a timer, so the edit that caused it may already be over; then there is
    // nothing to settle.
    if (!editing && !inserting)
        return;
    if (inserting && typed.isEmpty())
        return;
    if (editing || m_check->SelectByPK(typed)) {
        // Cancel puts the old code back into the field, and the flag keeps that change from being
        // taken as newly typed.
        m_busy = true;
        banks->Cancel();
        m_busy = false;
    }
    if (m_check->SelectByPK(typed)) {
        LoadBank(typed);
        return;
    }
    ShowWarning(QStringLiteral("Banco Inexistente: ") + typed);
}

void TkvLDG550::SetFilter(int filter)
{
    // Writing the field is enough, as its OnChange passes the value to m_rec and reloads.
    // Out-of-range values are bounded, so 5 becomes 2.
    m_fields->Entero[0]->setAsInteger(qBound(0, filter, 2));
}

void TkvLDG550::SetStartDate(const QDate &from)
{
    if (from.isValid())
        m_fields->Fecha[0]->setAsDateTime(QDateTime(from, QTime(0, 0)));
    else
        m_fields->Fecha[0]->Clear();
}

void TkvLDG550::fieldsChanged()
{
    // The values are passed on even while m_busy is set; the flag holds back just the reload, for
    // callers that load by themselves.
    m_rec->SetFilter(TStatementFilter(qBound(0, m_fields->Entero[0]->AsInteger(), 2)));
    const dataset::Field *from = m_fields->Fecha[0];
    m_rec->SetStartDate(from->IsNull() ? QDate() : from->AsDateTime().date());
    if (!m_busy)
        RefreshAll();
}

void TkvLDG550::showViews()
{
    if (m_bankView)
        m_bankView->ShowRows();
    if (m_ledgerView)
        m_ledgerView->ShowRows();
}

void TkvLDG550::showOutcome(const TReconcileOutcome &outcome)
{
    // The selections are drawn first, so that the grids already show the result while the message
    // is open. A failure is reported as an error; a success without a message says nothing.
    if (m_bankView)
        m_bankView->ShowSelection();
    if (m_ledgerView)
        m_ledgerView->ShowSelection();
    if (outcome.Failed)
        ShowError(outcome.Message);
    else if (!outcome.Message.isEmpty())
        ShowInformation(outcome.Message);
}

void TkvLDG550::bankClicked(bool afterEntry)
{
    TfwHourglass hourglass(true);
    // The flag tells m_rec whether this is a user's click or the check that CreateEntry makes
    // after a new entry.
    showOutcome(m_rec->BankSelectionChanged(afterEntry));
}

void TkvLDG550::ledgerClicked()
{
    TfwHourglass hourglass(true);
    showOutcome(m_rec->LedgerSelectionChanged());
}

void TkvLDG550::ReconcileManual()
{
    TfwHourglass hourglass(true);
    showOutcome(m_rec->ReconcileSelected());
}

void TkvLDG550::ReconcileAutomatic()
{
    auto *dialog = qobject_cast<TkvLDG550A *>(CreateModule(QStringLiteral("TkvLDG550A")));
    if (!dialog)
        return;
    // Proposes the card's start date, or thirty days back when there is none.
    dialog->SetPeriodo(m_rec->StartDate().isValid() ? m_rec->StartDate() : QDate::currentDate().addDays(-30));
    QDate from;
    int days = 0;
    // The values are copied out before the dialog is freed. If it is cancelled, the date stays
    // invalid and the run stops below.
    if (dialog->ShowModuleModal() == mrOk) {
        from = dialog->Periodo();
        days = dialog->Dias();
    }
    dialog->Free();
    if (!from.isValid())
        return;
    TfwHourglass hourglass(true);
    // m_rec calls this to have a match confirmed. Both grids are brought up to date first, so the
    // user sees the lines the question is about.
    const auto ask = [this] {
        if (m_bankView)
            m_bankView->ShowSelection();
        if (m_ledgerView)
            m_ledgerView->ShowSelection();
        const int answer = MessageDialogPos(QStringLiteral("¿Confirma Conciliación?"), mtConfirmation,
            MsgButtons({mbYes, mbNo, mbCancel, mbYesToAll}), 0, -1, 10);
        switch (answer) {
        case mrYes:
            return TAutoAnswer::Yes;
        case mrYesToAll:
            return TAutoAnswer::YesToAll;
        case mrNo:
            return TAutoAnswer::No;
        // Covers the Cancel button and any other way of closing the question.
        default:
            return TAutoAnswer::Cancel;
        }
    };
    showOutcome(m_rec->ReconcileAutomatically(from, days, ask));
    if (m_bankView)
        m_bankView->GoToDate(from);
}

void TkvLDG550::Undo()
{
    // The focused grid decides which side the undo starts from. It is read before any message
    // opens, as a message box would take the focus. With neither grid focused, None goes to
    // CheckUndo.
    TBankReconciliation::Grid grid = TBankReconciliation::Grid::None;
    if (m_bankView && m_bankView->Grid() && m_bankView->Grid()->hasFocus())
        grid = TBankReconciliation::Grid::Bank;
    else if (m_ledgerView && m_ledgerView->Grid() && m_ledgerView->Grid()->hasFocus())
        grid = TBankReconciliation::Grid::Ledger;
    const QString refusal = m_rec->CheckUndo(grid);
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    if (!ConfirmYes(TBankReconciliation::UndoQuestion()))
        return;
    showOutcome(m_rec->Undo(grid));
}

void TkvLDG550::DeletePeriod()
{
    if (m_rec->Bank().isEmpty())
        return;
    auto *dialog = qobject_cast<TkvLDG550B *>(CreateModule(QStringLiteral("TkvLDG550B")));
    if (!dialog)
        return;
    QString period;
    // The dialog asked for confirmation in its own Accept, so the deletion below does not ask
    // again.
    if (dialog->ShowModuleModal() == mrOk)
        period = dialog->Periodo();
    dialog->Free();
    if (period.trimmed().isEmpty())
        return;
    TfwHourglass hourglass(true);
    const QString refusal = m_rec->DeletePeriod(period);
    // The grids are redrawn after a refusal too, before its text is shown.
    showViews();
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

void TkvLDG550::ImportStatement()
{
    // Tested before the dialog opens, so the user does not choose a file for an import that cannot
    // start.
    if (const QString refusal = m_rec->ImportRefusal(); !refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    auto *dialog = qobject_cast<TkvLDG551I *>(CreateModule(QStringLiteral("TkvLDG551I")));
    if (!dialog)
        return;
    QString fileName;
    bool swap = false;
    const bool accepted = dialog->ShowModuleModal() == mrOk;
    if (accepted) {
        fileName = dialog->GetFichero();
        swap = dialog->GetIntercambiar();
    }
    dialog->Free();
    if (!accepted)
        return;
    // Declared outside the block so that the hourglass ends and the grids are redrawn before
    // showOutcome opens a message.
    TReconcileOutcome outcome;
    {
        TfwHourglass hourglass(true);
        // The progress window is given back on every way out of the import.
        TN43Progress progress;
        progress.begin = [](const QString &phase) {
            TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
            bar.BeginProcess();
            bar.SetProcessPhase(phase);
        };
        // The number of lines comes apart from the start of the process, so the phase text can be
        // shown before the total is known.
        progress.total = [](int total) { TfwModuleStatusBar::Instance().BeginProgress(total); };
        progress.step = [](int line) {
            // The status text lets the program's pending events through.
            TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
            bar.ShowStatus(QString::number(line));
            bar.StepProgress();
        };
        progress.end = [] { TfwModuleStatusBar::Instance().EndProcess(); };
        outcome = m_rec->ImportStatement(fileName, swap, progress, WindowAsk());
        showViews();
    }
    showOutcome(outcome);
}

void TkvLDG550::CreateEntry()
{
    if (!m_bankView || m_rec->BankView().Rows().empty())
        return;
    const QString refusal = m_rec->EntryRefusal();
    if (!refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    TStatementView &bank = m_rec->BankView();
    // Kept because the steps below may move the current row. The bank lines are not reloaded after
    // the entry is created, so the index still points to the same line.
    const int current = bank.Current();
    // A line that is already reconciled has its entry, so the command opens that entry and creates
    // no second one. A negative row means that the entry is not among the ledger lines.
    if (bank.Rows().at(size_t(current)).Reconciled) {
        const int row = m_rec->ReconciledEntryRow();
        if (row < 0 || !m_ledgerView) {
            ShowInformation(QStringLiteral("Asiento no encontrado"));
            return;
        }
        m_rec->LedgerView().SetCurrent(row);
        m_ledgerView->ShowSelection();
        m_ledgerView->OpenEntry();
        return;
    }
    // When the grid reports that no entry was created, the ledger is not read again and no match
    // is tried.
    if (!m_bankView->CreateEntry())
        return;
    // The new entry is reconciled at once when it matches the line.
    m_rec->ReloadLedger();
    if (m_ledgerView)
        m_ledgerView->ShowRows();
    bank.SetCurrent(current);
    bank.SetSelection({current});
    bankClicked(true);
}

void TkvLDG550::NavigateRecord(int direction)
{
    // Keeps the code change caused by the move from being treated as typed. LoadBank then does the
    // loading, as for other ways of choosing a bank.
    m_busy = true;
    const bool moved = m_banks->Navigate(direction);
    m_busy = false;
    if (!moved) {
        WarningBeep();
        return;
    }
    LoadBank(m_banks->Codigo->AsString());
}

void TkvLDG550::Find()
{
    const QVariant key = OpenModuleWindow(QStringLiteral("TkvCA001"), m_rec->Bank(), true);
    // An empty key, as when nothing was chosen, leaves the present bank on the card.
    if (key.isValid() && !key.toString().isEmpty())
        LoadBank(key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString());
}

// ---- TkvLDG550A

TkvLDG550A::TkvLDG550A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_sheet(new TfwDataSheet(ClientArea()))
{
    SetModuleCaption(QStringLiteral("Conciliación Automática C43"));
    m_sheet->BeginUpdate();
    // Starting values for a dialog opened without SetPeriodo, which replaces both.
    m_sheet->AddNode(QStringLiteral("Fecha Inicio Conciliación"), QStringLiteral("Periodo"), ntDate)
        ->SetValue(QDate::currentDate().addDays(-30));
    m_sheet->AddNode(QStringLiteral("Diferencia Días"), QStringLiteral("Dias"), ntInteger)->SetValue(5);
    m_sheet->EndUpdate();
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_sheet, 1);
    layout->addLayout(dialogButtons(ClientArea(), this, [this] { Accept(); }));
}

QDate TkvLDG550A::Periodo() const
{
    const QVariant value = m_sheet->FindNode(QStringLiteral("Periodo"))->GetValue();
    // The sheet can hand back a date or a date with time. Other contents end as an invalid date,
    // which Accept refuses.
    return value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

void TkvLDG550A::SetPeriodo(const QDate &fecha)
{
    m_sheet->FindNode(QStringLiteral("Periodo"))->SetValue(fecha);
    // Also brings back the days accepted last time, so a number of days set earlier is overwritten
    // by this call.
    m_sheet->FindNode(QStringLiteral("Dias"))->SetValue(ReadInteger(QStringLiteral("Dias"), 5));
}

int TkvLDG550A::Dias() const
{
    // Text that is not a number counts as 0, and so does a negative value such as -3.
    return std::max(0, m_sheet->FindNode(QStringLiteral("Dias"))->GetValue().toInt());
}

void TkvLDG550A::Accept()
{
    // Takes in the cell still being typed, which would otherwise be missing from the values read
    // next. Without a valid date the dialog stays open.
    m_sheet->CommitEdit();
    if (!Periodo().isValid())
        return;
    WriteInteger(QStringLiteral("Dias"), Dias());
    closeWithOk(this);
}

// ---- TkvLDG550B

TkvLDG550B::TkvLDG550B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_sheet(new TfwDataSheet(ClientArea()))
{
    SetModuleCaption(QStringLiteral("Borrar Periodo de C43"));
    m_sheet->BeginUpdate();
    TfwDataSheetNode *node = m_sheet->AddNode(QStringLiteral("Periodo a Borrar"), QStringLiteral("Periodo"), ntString);
    // The period is kept as text: the list offers the known period names and the button opens the
    // sheet's date picker.
    node->Items() = PeriodNames();
    node->OnButtonClick = [this](TfwDataSheetNode *) { m_sheet->PickDate(); };
    m_sheet->EndUpdate();
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_sheet, 1);
    layout->addLayout(dialogButtons(ClientArea(), this, [this] { Accept(); }));
}

QString TkvLDG550B::Periodo() const
{
    return m_sheet->FindNode(QStringLiteral("Periodo"))->GetValue().toString();
}

void TkvLDG550B::SetPeriodo(const QString &period)
{
    m_sheet->FindNode(QStringLiteral("Periodo"))->SetValue(period);
}

void TkvLDG550B::Accept()
{
    m_sheet->CommitEdit();
    const QString period = Periodo();
    if (period.trimmed().isEmpty())
        return;
    // Asked while the dialog is still open, so a "no" returns to it with the period in place. The
    // period is stored only after a "yes".
    if (!ConfirmYes(TBankReconciliation::DeletePeriodQuestion(period)))
        return;
    WriteString(QStringLiteral("Periodo"), period);
    closeWithOk(this);
}

void RegisterBankReconciliationWindows()
{
    // The main window is controlled by its catalogue entry; the dialogs and grids, which this code
    // opens or docks from it, carry no access rule of their own. The names must match those given
    // to CreateModule and those in the layout's Module lines.
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvLDG550>(
        QStringLiteral("TkvLDG550"), TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("LDG550"), {}});
    RegisterModuleClass<TkvLDG550A>(QStringLiteral("TkvLDG550A"), free);
    RegisterModuleClass<TkvLDG550B>(QStringLiteral("TkvLDG550B"), free);
    RegisterModuleClass<TkvLDG550M>(QStringLiteral("TkvLDG550M"), free);
    RegisterModuleClass<TkvLDG552>(QStringLiteral("TkvLDG552"), free);
    RegisterModuleClass<TkvLDG553>(QStringLiteral("TkvLDG553"), free);
}

} // namespace talvo::treasury
