/*
 * Drives the card for a manual cash movement and the payment-line grid embedded in it. The card
 * checks a desk when it is typed and again at registration, copies accounts and texts from the
 * chosen desk and operation into the movement, and leaves posting and deletion to m_proceso. The
 * grid takes the card's movement through its link, so header and lines follow one current row,
 * while its lines use a connection of their own. Header edits have to be saved before the lines
 * and the registration can rely on them, which is why Register() saves first and the grid reposts
 * its master before a line changes.
 */
#include "treasury/ui/kvCX013.h"

#include <QAction>
#include <QMenu>

#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/print/RawPrinter.h"
#include "treasury/CashDeskCards.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/CashDeskCard.h"

namespace talvo {

// ---- TkvCX013

TkvCX013::TkvCX013(QWidget *owner, bool embedded, QObject *master)
    : TCashDeskCard(owner, embedded, master)
{
}

TkvCX013::~TkvCX013() = default;

// The data components and m_proceso are built on the same m_connection, so a registration works on
// the connection the card edits through. The hooks come last because they dereference the fields
// of m_mov.
void TkvCX013::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    beginCashCard(QStringLiteral("Proceso de Caja"));
    m_mov = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("CajasMovimientos"), m_connection, SessionContext());
    m_mov->SetTipoMovimiento(kMovimientoProceso);
    m_operaciones = TfwDataComponent::Create<TdcCajasOperaciones>(
        this, QStringLiteral("CajasOperaciones"), m_connection, SessionContext());
    // A second set of payment lines next to the grid's own. hasLines() can requery it without
    // moving the row the user stands on in the grid.
    m_lineas = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("CajasMovimientosFormasPagoCaja"), m_connection, SessionContext());
    m_registrados = new TkvHayArqueosRegistrados(this, m_connection);
    m_proceso = new TkvProcesoCaja(this, *m_connection, SessionContext());
    DataSets()->Add(m_mov->DataSet());
    // The inherited helpers, such as those for numbering, deletion and finding, are called without
    // a row, so they depend on this binding being made once m_mov exists.
    setCashRow({.row = m_mov,
        .numero = m_mov->Numero,
        .caja = m_mov->Caja,
        .estado = m_mov->Estado,
        .asientoEjercicio = m_mov->AsientoEjercicio,
        .asientoNumero = m_mov->AsientoNumero});

    QMenu *caja = beginCashMenu(QStringLiteral("Caja"), QStringLiteral("maCaja"), QStringLiteral("Nuevo Movimiento"),
        [this] { AppendMainRecord(); });
    endCashMenu(caja);
    hookFields();
}

// Validation handlers refuse a value or load the master row it names; change handlers then copy
// from that row into the movement.
void TkvCX013::hookFields()
{
    using E = dataset::DataSetEvent;
    m_mov->OnNewRecord = [this](TfwDataComponent &) { proposeDesk(); };
    hookCashFields(CashMovementRegisteredText(), false);
    m_mov->DataSet()->setEvent(E::BeforePost, [this](dataset::DataSet &set) {
        // The desk and its account first: a refused post does not use up a number.
        if (m_mov->Caja->AsString().trimmed().isEmpty())
            RaiseFieldError(m_mov->Caja, QStringLiteral("No puede quedarse sin rellenar."), m_mov->Numero);
        // The account is checked here as well as in its own OnValidate, since a row can reach the
        // post without the user having touched that field.
        RequireLedgerAccount(*m_cuentas, *m_mov->CuentaCaja, m_mov->Numero);
        numberNewRow(set, kContadorCaja, m_mov->Fecha->AsDateTime().date());
    });

    // Lines receive CuentaCaja when their method is chosen, so changing the desk afterwards would
    // leave them with the former desk's account. The change is therefore refused until the lines
    // are deleted.
    m_mov->Caja->OnValidate = [this](dataset::Field &f) {
        if (hasLines())
            RaiseStop(QStringLiteral("No es posible modificar la caja una vez se han introducido líneas. Borre las "
                                     "líneas para poder cambiar la caja"));
        const QString caja = f.AsString();
        validateDesk(caja,
            [this, caja](int empresa) { return CheckDeskForMovement(*m_abiertos, *m_registrados, empresa, caja); });
    };
    m_mov->Caja->OnChange = [this](dataset::Field &f) {
        const QString caja = f.AsString();
        // The desk's row has to be current in m_cajas before the movement is filled from it.
        if (!caja.trimmed().isEmpty())
            m_cajas->SelectByPKOrRaise(caja);
        FillMovementFromDesk(*m_mov, *m_cajas);
        openDeskDrawer(caja);
    };
    for (dataset::Field *account :
        std::initializer_list<dataset::Field *> {m_mov->CuentaCaja, m_mov->CuentaContrapartida})
        account->OnSetText = [](dataset::Field &f, const QString &text) { SetCashAccountText(f, text); };
    // A missing desk account is refused, while a missing contra account below gives a warning and
    // lets the value stand.
    m_mov->CuentaCaja->OnValidate = [this](dataset::Field &f) { RequireLedgerAccount(*m_cuentas, f, m_mov->Numero); };
    m_mov->CuentaContrapartida->OnValidate = [this](dataset::Field &f) {
        const QString text = MissingLedgerAccountText(*m_cuentas, f.AsString());
        if (!text.isEmpty())
            ShowWarning(text);
    };
    // Loads the operation's row into m_operaciones, which the change handler reads to fill the
    // movement. An unknown code raises; an empty one skips the lookup.
    m_mov->CodOperacion->OnValidate = [this](dataset::Field &f) {
        if (!f.AsString().trimmed().isEmpty())
            m_operaciones->SelectByPKOrRaise(f.AsString());
    };
    m_mov->CodOperacion->OnChange = [this](dataset::Field &) { FillMovementFromOperation(*m_mov, *m_operaciones); };
}

// Asks by the movement's number at the moment of the call, so lines posted through the grid's
// connection are looked up afresh. A movement still without a number can own no lines and answers
// false without a query.
bool TkvCX013::hasLines()
{
    const QString numero = m_mov->Numero->AsString();
    if (numero.trimmed().isEmpty())
        return false;
    m_lineas->SelectWhere(QStringLiteral("Numero"), 1, QString(), numero, QStringLiteral("="));
    return !m_lineas->IsEmpty();
}

// Returns the first docked grid, or null when the layout in use holds none. The cast also accepts
// classes derived from TkvCX013E.
TkvCX013E *TkvCX013::LinesWindow() const
{
    for (TfwModuleForm *m : DockModules())
        if (auto *grid = qobject_cast<TkvCX013E *>(m))
            return grid;
    return nullptr;
}

QString TkvCX013::BuildDefaultLayout() const
{
    m_mov->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Numero", "Caja", "Estado", "Fecha", "Hora", "CuentaCaja", "CodOperacion",
             "DescripcionOperacion", "CuentaContrapartida", "TipoOperacion", "Documento", "ImporteMaximo",
             "CentroContable", "AsientoNumero", "Comentario"})
        fields << QString::fromLatin1(name);
    // The grid is embedded by class name. The name has to stay that of the class LinesWindow()
    // casts to, or the card would not find its lines.
    return CashCardLayoutWithGrid(BuildStandardCardLayout(*m_mov->DataSet(), fields), QStringLiteral("TkvCX013E"), 180);
}

void TkvCX013::LoadData()
{
    TfwMFData::LoadData();
    selectOpeningRow();
    updateActions();
}

void TkvCX013::DataChanged()
{
    TfwMFData::DataChanged();
    updateActions();
}

// Registering stays enabled with no movement loaded and while the state is at most kCajaEdicion.
// The null guard covers data changes that arrive before the action has been created.
void TkvCX013::updateActions()
{
    if (!m_actRegister)
        return;
    const bool open = !m_mov->Active() || m_mov->IsEmpty() || m_mov->Estado->AsInteger() <= kCajaEdicion;
    m_actRegister->setEnabled(open);
}

void TkvCX013::Find()
{
    findRow(QStringLiteral("TkvCX015"), kMovimientoProceso);
}

// The order matters: save, check the desk, check the user's permission, check the lines, then
// post. A desk that blocks ends the method with a question and leaves the saved movement
// unregistered.
void TkvCX013::Register()
{
    // An empty dataset is still accepted while it is being edited, which is the case of a first
    // movement typed but not yet posted.
    if (!m_mov->Active() || (m_mov->IsEmpty() && !CashCardEditing(m_mov->DataSet()))
        || m_mov->Estado->AsInteger() >= kCajaRegistrado)
        return;
    SaveChanges();
    const QString caja = m_mov->Caja->AsString();
    const int empresa = m_mov->GetCompanyField()->AsInteger();
    // The same check ran when the desk was typed, but a count or another movement may have changed
    // the desk's situation since.
    const TCashDeskBlock block = CheckDeskForMovement(*m_abiertos, *m_registrados, empresa, caja);
    if (block.Blocks()) {
        AskCashDeskBlock(block);
        return;
    }
    // No result is tested for these two checks, so a refusal can stop the registration only by
    // throwing.
    m_permiso->Check(empresa, caja, CurrentUserId);
    m_proceso->CheckLines(*m_mov);
    {
        TfwHourglass hourglass;
        m_mov->DisableControls();
        try {
            m_proceso->Register(SessionContext(), *m_mov);
        } catch (...) {
            // Controls are enabled again on both paths; an exception that skipped this would leave
            // the card's controls detached from the dataset.
            m_mov->EnableControls();
            throw;
        }
        m_mov->EnableControls();
    }
    RefreshLinkedModules();
    AppendMainRecord();
}

// A refused confirmation leaves the movement untouched. Otherwise the deletion is done here by
// m_proceso, which also receives the counters, and the linked modules are refreshed after it.
void TkvCX013::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (!confirmCashDelete(ds, text, CashMovementRegisteredText(), false))
        return;
    TfwHourglass hourglass;
    m_proceso->Delete(*m_mov, *m_contadores);
    RefreshLinkedModules();
}

// The card stays open when the offer to delete an unregistered movement returns false. m_mov is
// null if closing comes before mfOnCreate() has built it.
bool TkvCX013::CanClose()
{
    if (m_mov
        && !offerDeleteOnClose(CashMovementCloseText(), false, [this] { m_proceso->Delete(*m_mov, *m_contadores); }))
        return false;
    return TfwMFData::CanClose();
}

// ---- TkvCX013E

TkvCX013E::TkvCX013E(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// With a movement in the link the grid works as a detail of the card; opened alone it creates a
// movement of its own and LoadData() selects it by key.
void TkvCX013E::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral(" "));
    SetCloseWithCaller(true);
    auto *connection = new TfwConnection(this);
    connection->Open();
    if (auto *given = qobject_cast<TdcCajasMovimientos *>(Link()->Master.data())) {
        m_mov = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_mov = TfwDataComponent::Create<TdcCajasMovimientos>(
            this, QStringLiteral("CajasMovimientos"), connection, SessionContext());
        m_mov->SetTipoMovimiento(kMovimientoProceso);
    }
    m_lines = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("CajasMovimientosFormasPago"), connection, SessionContext());
    m_formasPago = TfwDataComponent::Create<TdcCajasFormasPago>(
        this, QStringLiteral("CajasFormasPago"), connection, SessionContext());
    m_lines->SetMasterDataSet(m_mov->DataSet());
    m_lines->SetMasterFields(QStringLiteral("Numero"));
    // Reposting the master is part of editing a line, so reloading the lines at that moment would
    // disturb the row about to change.
    m_lines->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!dc.Reposting())
            selectLines();
    };
    m_lines->OnNewRecord
        = [this](TfwDataComponent &) { m_lines->TipoOperacion->setAsInteger(m_mov->TipoOperacion->AsInteger()); };
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_lines->DataSet();
    // The header is reposted before a line is inserted, edited or deleted, so the line is tied to
    // a movement already stored under its number.
    for (E before : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        rows->setEvent(before, [this](dataset::DataSet &) { m_lines->RepostMaster(); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->FormaPago)) {
        annex->LookupListClassName.clear();
        annex->LookupListClass = &TluCajasFormasPagoNoCredito::staticMetaObject;
    }
    m_lines->FormaPago->OnValidate = [this](dataset::Field &f) {
        if (!f.AsString().trimmed().isEmpty())
            m_formasPago->SelectByPKOrRaise(f.AsString());
    };
    // Runs on the row that OnValidate has just loaded into m_formasPago. The desk's account is
    // passed along for the line's own account.
    m_lines->FormaPago->OnChange
        = [this](dataset::Field &) { FillLineFromMethod(*m_lines, *m_formasPago, m_mov->CuentaCaja->AsString()); };
    DataSets()->Add(rows);
    SetGridDataSet(rows);
    // The main dataset is the movement and not the lines, in keeping with NavigateRecord(), which
    // steps through movements.
    SetMainDataSet(m_mov->DataSet());
    SetDefaultColumns(QStringLiteral("FormaPago;TipoOperacion;Importe"));
    SetEditMode(1);
    SetGridMode(1);
}

void TkvCX013E::selectLines()
{
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"),
        m_mov->Active() ? m_mov->Numero->Value() : QVariant(QString()), QStringLiteral("="));
}

// A shared movement is positioned by the card, so selecting it here would move the card's own row.
// The lines are then loaded explicitly for whichever movement is current.
void TkvCX013E::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_mov->SelectByPK(CashCardKey(Link()->KeyValue));
    selectLines();
}

void TkvCX013E::NavigateRecord(int direction)
{
    if (!m_mov->Navigate(direction))
        WarningBeep();
}

} // namespace talvo
