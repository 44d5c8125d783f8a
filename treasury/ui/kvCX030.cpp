/*
 * Runs the cash count card, its grid of denominations and the search for counts. A new count is
 * numbered, posted and given its denomination lines; typing quantities raises the grid's callback,
 * and the card works out the account balance, the counted total and their difference in a memory
 * row. Registration depends on that difference, so the count is saved and the totals are
 * recalculated before the user is asked to confirm. The card and grid share the count as master,
 * and m_filling marks the time when the program, not the user, is adding lines.
 */
#include "treasury/ui/kvCX030.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/print/RawPrinter.h"
#include "treasury/CashDeskCards.h"
#include "treasury/CashDeskMasters.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/CashDeskCard.h"
#include "treasury/ui/kvCX020.h"

namespace talvo {

namespace {

// These names both define the fields of the memory dataset and find them again, so a renamed field
// stays consistent throughout.
const char *const kSaldoCuenta = "SaldoCuenta";
const char *const kTotalCaja = "TotalCaja";
const char *const kDiferencia = "Diferencia";

} // namespace

// ---- TkvCX030

TkvCX030::TkvCX030(QWidget *owner, bool embedded, QObject *master)
    : TCashDeskCard(owner, embedded, master)
{
}

TkvCX030::~TkvCX030() = default;

// The count, the checks and m_logic share m_connection. The menu actions are created before
// hookFields(), and updateActions() relies on them being created together.
void TkvCX030::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    beginCashCard(QStringLiteral("Arqueo Caja"));
    m_arqueo = TfwDataComponent::Create<TdcCajasMovimientosCierre>(
        this, QStringLiteral("CajasMovimientosCierre"), m_connection, SessionContext());
    m_formasPago = TfwDataComponent::Create<TdcCajasFormasPago>(
        this, QStringLiteral("CajasFormasPago"), m_connection, SessionContext());
    m_movimientos = new TkvHayMovimientosSinRegistrar(this, m_connection);
    m_logic = new TkvArqueoCaja(this, *m_connection, SessionContext());

    using T = dataset::FieldType;
    // Holds the calculated totals as one row that the card can show like ordinary fields. It is a
    // memory table, so nothing in it is stored with the count.
    m_variables = new TfwMemoryDataSet(this);
    m_variables->setObjectName(QStringLiteral("Variables"));
    for (const char *name : {kSaldoCuenta, kTotalCaja, kDiferencia})
        m_variables->addFieldDef(QString::fromLatin1(name), T::BCD);
    m_variables->CreateTable();
    // Labels are set after CreateTable(), because the definitions alone give no field objects to
    // look up by name.
    m_variables->FieldByName(QString::fromLatin1(kSaldoCuenta))->setDisplayLabel(QStringLiteral("Saldo Cuenta"));
    m_variables->FieldByName(QString::fromLatin1(kTotalCaja))->setDisplayLabel(QStringLiteral("Total Caja"));
    m_variables->FieldByName(QString::fromLatin1(kDiferencia))->setDisplayLabel(QStringLiteral("Diferencia"));

    DataSets()->Add(m_arqueo->DataSet());
    DataSets()->Add(m_variables);
    setCashRow({.row = m_arqueo,
        .numero = m_arqueo->Numero,
        .caja = m_arqueo->Caja,
        .estado = m_arqueo->Estado,
        .asientoEjercicio = m_arqueo->AsientoEjercicio,
        .asientoNumero = m_arqueo->AsientoNumero});

    QMenu *menu = beginCashMenu(
        QStringLiteral("Arqueo"), QStringLiteral("maArqueo"), QStringLiteral("Nuevo"), [this] { NewCount(); });
    // The print actions run through guarded(), like the other callbacks that start outside a
    // method of the card.
    m_actMovements = AddAction(QStringLiteral("Imprimir Movimientos"), menu, 0, -1, QStringLiteral("MovimientosItem"),
        QString(), [this](QAction *) { guarded([this] { PrintMovements(); }); });
    m_actPrint = AddAction(QStringLiteral("Imprimir Arqueo"), menu, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        [this](QAction *) { guarded([this] { PrintWindowImage(); }); });
    AddMenuSeparator(menu);
    endCashMenu(menu);
    hookFields();
}

void TkvCX030::hookFields()
{
    using E = dataset::DataSetEvent;
    // The number is given first because the desk's check passes the count's own number, which lets
    // it tell this count from another one open on the same desk. The payment method follows, and
    // the desk is proposed last.
    m_arqueo->OnNewRecord = [this](TfwDataComponent &) {
        {
            TfwHourglass hourglass;
            m_arqueo->Numero->setAsString(
                NextCashNumber(*m_contadores, kContadorCierreCaja, m_arqueo->Fecha->AsDateTime().date()));
        }
        const QString metodo = FirstCashMethod(*m_formasPago);
        if (!metodo.isEmpty())
            m_arqueo->FormaPago->setAsString(metodo);
        proposeDesk();
    };
    hookCashFields(CashCountRegisteredText(), true);
    // Covers a new count whose number is blank again by the time it is posted, for example because
    // the user cleared it. Edited counts and numbered ones keep what they have.
    m_arqueo->DataSet()->setEvent(E::BeforePost, [this](dataset::DataSet &set) {
        if (set.State() == dataset::DataSetState::Insert && m_arqueo->Numero->AsString().trimmed().isEmpty())
            m_arqueo->Numero->setAsString(
                NextCashNumber(*m_contadores, kContadorCierreCaja, m_arqueo->Fecha->AsDateTime().date()));
    });

    // Validates the desk with the rules for a count, which look at unregistered movements and at
    // other open counts. The block is returned to validateDesk() except when an open count is
    // found, which is handled here.
    m_arqueo->Caja->OnValidate = [this](dataset::Field &f) {
        const QString caja = f.AsString();
        validateDesk(caja, [this, caja](int empresa) {
            const TCashDeskBlock block
                = CheckDeskForCount(*m_movimientos, *m_abiertos, empresa, caja, m_arqueo->Numero->AsString());
            if (block.kind == TCashDeskBlock::Kind::OpenCount) {
                // Both answers end in Abort(), so the typed desk is refused either way. Answering
                // yes also schedules the switch to the count already open.
                if (ConfirmYesWarning(block.question, QString(), 2)) {
                    // The other count replaces this one in the card once the
                    // refused change has left the field.
                    const QString otro = block.numero;
                    // A zero-delay timer runs once control is back in the event loop, after
                    // Abort() has unwound the field change. Cancelling or moving the dataset
                    // inside its own validation would pull the row from under the field. Passing
                    // this as context drops the call if the card is destroyed first, and otro is
                    // captured by value because block is gone by then.
                    QTimer::singleShot(0, this, [this, otro] {
                        guarded([this, otro] {
                            CancelChanges();
                            m_arqueo->SelectByPK(otro);
                        });
                    });
                }
                Abort();
            }
            return block;
        });
    };
    // The desk decides the account: clearing the desk clears it, and choosing one copies the
    // desk's account over it.
    m_arqueo->Caja->OnChange = [this](dataset::Field &f) {
        const QString caja = f.AsString();
        if (caja.trimmed().isEmpty()) {
            m_arqueo->Cuenta->Clear();
            return;
        }
        m_cajas->SelectByPKOrRaise(caja);
        m_arqueo->Cuenta->setValue(m_cajas->CuentaCaja->Value());
        openDeskDrawer(caja);
    };
    m_arqueo->Cuenta->OnSetText = [](dataset::Field &f, const QString &text) { SetCashAccountText(f, text); };
    // A missing account is reported but accepted, unlike an unsuitable payment method, which the
    // next handler refuses.
    m_arqueo->Cuenta->OnValidate = [this](dataset::Field &f) {
        const QString text = MissingLedgerAccountText(*m_cuentas, f.AsString());
        if (!text.isEmpty())
            ShowWarning(text);
    };
    m_arqueo->FormaPago->OnValidate = [this](dataset::Field &f) {
        const QString refusal = CashCountMethodRefusal(*m_formasPago, f.AsString());
        if (!refusal.isEmpty())
            RaiseFieldError(&f, refusal, m_arqueo->Numero);
    };
}

bool TkvCX030::open() const
{
    return m_arqueo->Active() && !m_arqueo->IsEmpty() && m_arqueo->Estado->AsInteger() <= kCajaEdicion;
}

// Null when the card's layout has no lines grid, so callers test the result before using it.
TkvCX030D *TkvCX030::LinesWindow() const
{
    for (TfwModuleForm *m : DockModules())
        if (auto *grid = qobject_cast<TkvCX030D *>(m))
            return grid;
    return nullptr;
}

QString TkvCX030::BuildDefaultLayout() const
{
    m_arqueo->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Numero", "Caja", "Fecha", "Hora", "Estado", "FormaPago", "Cuenta", "SaldoInicial",
             "SaldoFinal", "SaldoDiferencia", "AsientoNumero", "Comentario"})
        fields << QString::fromLatin1(name);
    // The class named here is the one LinesWindow() searches for among the docked modules.
    return CashCardLayoutWithGrid(
        BuildStandardCardLayout(*m_arqueo->DataSet(), fields), QStringLiteral("TkvCX030D"), 260);
}

void TkvCX030::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    // The grid knows nothing of the card's totals and reports changes through this callback. A
    // layout without the grid leaves the card working with no callback.
    if (TkvCX030D *grid = LinesWindow())
        grid->OnLinesChanged = [this] { guarded([this] { RecalculateTotals(); }); };
}

void TkvCX030::LoadData()
{
    TfwMFData::LoadData();
    selectOpeningRow();
    RecalculateTotals();
}

void TkvCX030::DataChanged()
{
    TfwMFData::DataChanged();
    RecalculateTotals();
}

// Writes the totals into the single memory row, appending it the first time and editing it
// afterwards. It then updates the actions, so callers need not do that themselves.
void TkvCX030::RecalculateTotals()
{
    if (m_totalling || !m_variables)
        return;
    // Posting m_variables can come back here through DataChanged(), since that dataset belongs to
    // the card too. The flag ends the second call at once and is reset even if the calculation
    // throws.
    const QScopedValueRollback<bool> totalling(m_totalling, true);
    TCashCountTotals totals;
    // A count that is missing or still being edited shows the default totals instead of figures
    // based on unsaved values.
    if (m_arqueo->Active() && !m_arqueo->IsEmpty() && m_arqueo->State() == dataset::DataSetState::Browse)
        totals = m_logic->Totals(*m_arqueo);
    if (!CashCardEditing(m_variables)) {
        if (m_variables->RecordCount() == 0)
            m_variables->Append();
        else
            m_variables->Edit();
    }
    m_variables->FieldByName(QString::fromLatin1(kSaldoCuenta))->setAsCurrency(totals.SaldoCuenta);
    m_variables->FieldByName(QString::fromLatin1(kTotalCaja))->setAsCurrency(totals.TotalCaja);
    m_variables->FieldByName(QString::fromLatin1(kDiferencia))->setAsCurrency(totals.Diferencia);
    m_variables->Post();
    updateActions();
}

// Registering and printing exclude each other: a count in edition can be registered, and one
// beyond kCajaEdicion can be printed. With no current count, registering stays enabled and both
// print actions are off.
void TkvCX030::updateActions()
{
    if (!m_actRegister)
        return;
    const bool current = m_arqueo->Active() && !m_arqueo->IsEmpty();
    const bool registered = current && m_arqueo->Estado->AsInteger() > kCajaEdicion;
    m_actRegister->setEnabled(!registered);
    m_actMovements->setEnabled(registered);
    m_actPrint->setEnabled(registered);
}

// Creates a count complete with its lines. Pending changes are saved first, and if appending
// leaves no row in edition there is nothing to fill and the method ends.
void TkvCX030::NewCount()
{
    SaveChanges();
    TfwMFData::AppendMainRecord();
    if (!CashCardEditing(m_arqueo->DataSet()))
        return;
    // The header is posted before any line is made, because the denomination lines are stored
    // under its number.
    m_arqueo->Post();
    if (TkvCX030D *grid = LinesWindow()) {
        // The grid is brought up to the new count before filling, otherwise it could still hold
        // the lines of the previous one.
        grid->RefreshData();
        grid->FillDenominations();
    }
    RecalculateTotals();
}

// Required fields come first, then saving, permission, the state of the desk and the
// confirmations. The posting starts after the last question, so answering no leaves the count
// saved and still open.
void TkvCX030::Register()
{
    if (!m_arqueo->Active() || m_arqueo->IsEmpty() || m_arqueo->Estado->AsInteger() >= kCajaRegistrado)
        return;
    if (m_arqueo->Caja->AsString().trimmed().isEmpty())
        RaiseFieldError(m_arqueo->Caja, QStringLiteral("No puede quedarse sin rellenar."), m_arqueo->Numero);
    if (m_arqueo->FormaPago->AsString().trimmed().isEmpty())
        RaiseFieldError(m_arqueo->FormaPago, QStringLiteral("No puede quedarse sin rellenar."), m_arqueo->Numero);
    // Repeated from the field's validation, because the method's own settings may have changed
    // since it was entered.
    const QString refusal = CashCountMethodRefusal(*m_formasPago, m_arqueo->FormaPago->AsString());
    if (!refusal.isEmpty())
        RaiseFieldError(m_arqueo->FormaPago, refusal, m_arqueo->Numero);
    SaveChanges();
    // Totals are calculated for a row in browse state, so this has to follow SaveChanges(). The
    // difference tested further down is the one written here.
    RecalculateTotals();
    const QString caja = m_arqueo->Caja->AsString();
    const int empresa = m_arqueo->GetCompanyField()->AsInteger();
    m_permiso->Check(empresa, caja, CurrentUserId);
    // Movements may have been entered on the desk since it was chosen, so the check made on the
    // field is repeated just before registering.
    const TCashDeskBlock block
        = CheckDeskForCount(*m_movimientos, *m_abiertos, empresa, caja, m_arqueo->Numero->AsString());
    if (block.Blocks()) {
        AskCashDeskBlock(block);
        return;
    }
    if (!ConfirmYes(QStringLiteral("¿Confirma el Registro del Arqueo?"), QString(), 1))
        return;
    // A second confirmation is asked for a difference of either sign, however small: 0.01 or -0.01
    // asks, and exactly zero goes straight on.
    if (m_variables->FieldByName(QString::fromLatin1(kDiferencia))->AsCurrency() != Currency()
        && !ConfirmYesWarning(
            QStringLiteral("ATENCIÓN: La caja esta descuadrada! ¿Confirma la diferencia?"), QString(), 2))
        return;
    {
        TfwHourglass hourglass;
        // The flag covers the posting alone and returns to its former value even when Register()
        // throws.
        const QScopedValueRollback<bool> registering(m_registering, true);
        m_logic->Register(*m_arqueo);
    }
    // The count's state has changed, so this refreshes the figures and also switches the actions
    // from registering to printing.
    RecalculateTotals();
    PrintMovements();
}

// Shows the movements tied to the current count, matched by its number. Nothing happens without a
// count or when the module created is not a TkvCX020.
void TkvCX030::PrintMovements()
{
    if (!m_arqueo->Active() || m_arqueo->IsEmpty())
        return;
    auto *report = qobject_cast<TkvCX020 *>(CreateModule(QStringLiteral("TkvCX020D")));
    if (!report)
        return;
    // The number is handed over in the callback because the report turns it into a filter in
    // BeforeShowModule(); set after that, it would have no effect.
    ShowModuleModalOwned(report, [&] { report->SetCountFilter(m_arqueo->Numero->AsString()); });
}

// The totals are worked out again when the search brought a count into the card; a cancelled
// search leaves them as they are.
void TkvCX030::Find()
{
    if (findRow(QStringLiteral("TkvCX031")))
        RecalculateTotals();
}

// Once confirmed, m_logic deletes the count. The totals are then recalculated, since the memory
// row would otherwise still show those of the deleted count.
void TkvCX030::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (!confirmCashDelete(ds, text, CashCountRegisteredText(), true))
        return;
    TfwHourglass hourglass;
    m_logic->Delete(*m_arqueo);
    RefreshLinkedModules();
    RecalculateTotals();
}

// ---- TkvCX030D

TkvCX030D::TkvCX030D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Works on the card's count when the link carries one, or on a count of its own when opened alone.
// The lines keep their own connection in both cases.
void TkvCX030D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Líneas"));
    SetCloseWithCaller(true);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (auto *given = qobject_cast<TdcCajasMovimientosCierre *>(Link()->Master.data())) {
        m_arqueo = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_arqueo = TfwDataComponent::Create<TdcCajasMovimientosCierre>(
            this, QStringLiteral("CajasMovimientosCierre"), m_connection, SessionContext());
    }
    m_lines = TfwDataComponent::Create<TdcCajasMovimientosCierreLineas>(
        this, QStringLiteral("CajasMovimientosCierreLineas"), m_connection, SessionContext());
    m_logic = new TkvArqueoCaja(this, *m_connection, SessionContext());
    m_lines->SetMasterDataSet(m_arqueo->DataSet());
    // The lines are not reloaded while they are being filled or while the master is being
    // reposted, because a reload would interrupt the row in progress.
    m_lines->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!m_filling && !dc.Reposting())
            selectLines();
    };
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_lines->DataSet();
    // The set of lines comes from the denominations, so the user can neither add nor delete one.
    // The refusal is lifted while m_filling is set, which is how FillDenominations() gets its
    // inserts through.
    const auto refuse = [this](dataset::DataSet &) {
        if (!m_filling)
            Abort();
    };
    rows->setEvent(E::BeforeInsert, refuse);
    rows->setEvent(E::BeforeDelete, refuse);
    // The header is reposted before the user changes a quantity. During filling it has already
    // been posted by NewCount().
    rows->setEvent(E::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_filling)
            m_lines->RepostMaster();
    });
    rows->setEvent(E::AfterPost, [this](dataset::DataSet &) { changed(); });
    rows->setEvent(E::AfterDelete, [this](dataset::DataSet &) { changed(); });
    // The other values of the line follow the quantity as soon as it changes, before the line is
    // posted.
    m_lines->Cant->OnChange = [this](dataset::Field &) { FollowCountQuantity(*m_lines); };
    DataSets()->Add(rows);
    SetGridDataSet(rows);
    SetMainDataSet(m_arqueo->DataSet());
    SetDefaultColumns(QStringLiteral("Codigo;Cant;Valor;Importe;"));
    SetEditMode(1);
    // The quantities are typed in the grid; the rest of a line is the
    // denomination's and follows from it.
    SetGridMode(0);
}

// Leaves Cant as the one editable column. compare() gives 0 for Cant, so it gets false, while
// Valor gives another value and becomes read-only. The columns are materialized first so that
// there are column objects to mark.
void TkvCX030D::lockColumns()
{
    TfwDBGrid *grid = Grid();
    grid->MaterializeColumns();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumn *column = grid->ColumnAt(i);
        column->setReadOnly(column->FieldName().compare(QLatin1String("Cant"), Qt::CaseInsensitive) != 0);
    }
}

// Silent during filling, so the card does not recalculate for each denomination added; NewCount()
// recalculates once at the end.
void TkvCX030D::changed()
{
    if (!m_filling && OnLinesChanged)
        OnLinesChanged();
}

void TkvCX030D::selectLines()
{
    // Lines are listed by denomination value, and the number is read from the count while it is
    // active.
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Valor"),
        m_arqueo->Active() ? m_arqueo->Numero->Value() : QVariant(QString()), QStringLiteral("="));
}

void TkvCX030D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_arqueo->SelectByPK(CashCardKey(Link()->KeyValue));
    selectLines();
    // Column locking comes after loading, when the grid has its dataset and settings in place.
    lockColumns();
}

void TkvCX030D::NavigateRecord(int direction)
{
    if (!m_arqueo->Navigate(direction))
        WarningBeep();
}

// Adds the denominations to a count that has no lines yet. The lines are reselected first to test
// that against the current count, so calling it again on a filled count adds nothing and keeps the
// quantities typed.
void TkvCX030D::FillDenominations()
{
    selectLines();
    if (!m_lines->Active() || !m_lines->IsEmpty() || !m_arqueo->Active() || m_arqueo->IsEmpty())
        return;
    // Must be set before the first insert, which the grid's own handler would otherwise abort.
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_lines->DisableControls();
    try {
        m_logic->FillDenominations(m_arqueo->Numero->AsString(), *m_lines);
    } catch (...) {
        // Display is restored before the exception goes on, so a failed filling does not leave the
        // grid frozen.
        m_lines->EnableControls();
        throw;
    }
    m_lines->EnableControls();
    // Master changes were ignored while filling, so the lines are read again here, in order of
    // value.
    selectLines();
}

// ---- TkvCX031

TkvCX031::TkvCX031(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

// The default columns, filters and descending-style order setup apply when the design has no
// columns, so a saved design is left alone.
void TkvCX031::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Arqueos"));
    const QString table = QStringLiteral("CajasMovimientosCierre");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_counts = TfwDataComponent::Create<TdcCajasMovimientosCierre>(this, table, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_counts, table);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f :
            {"Numero", "Caja", "Fecha", "Hora", "Estado", "FormaPago", "SaldoFinal", "SaldoDiferencia"})
            DesignMaker()->Cols().Add(table, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Caja", "Fecha", "Estado"})
            DesignMaker()->Filters().Add(table, QString::fromLatin1(f));
        DesignMaker()->Order().Add(table, QStringLiteral("Numero"), true);
    }
}

// Rebuilds the run query from the user's design each time, closing the previous one first.
void TkvCX031::BuildQuery()
{
    const QString table = QStringLiteral("CajasMovimientosCierre");
    TfwQueryMaker *run = RunMaker();
    run->Close();
    run->Sources().Add(m_counts, table);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // The user may have removed the number from the design. It is added after the designed columns
    // are copied, so that it is not included twice.
    if (!run->Cols().Find(table, QStringLiteral("Numero")))
        run->Cols().Add(table, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_counts);
    run->Prepare();
    run->Open();
}

// A lookup returns the whole key to its opener; otherwise a count card opens on it. An empty
// result ignores the choice.
void TkvCX031::RowChosen()
{
    TfwQuery *rows = RunMaker()->QueryData();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        SetModalResult(mrOk);
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCX030"));
    // The key is placed in the link before the card is shown, because the card selects its opening
    // row while loading.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
