/*
 * Binds the four grids of a rental contract to their tables and hangs the rules on their dataset
 * events. Each mfOnCreate sets up the detail under its master first, because the rules, handlers
 * and button hooks that follow all need that component. Checks run in the before events, so a step
 * that is turned down aborts before the row changes. The line grid opens the meter and
 * accumulated-rental windows modally for its current row, passing contract and line as the key.
 * Its walks over the lines move that same current row, so a caller cannot count on the cursor
 * staying put.
 */
#include "rental/ui/kvAL301L.h"

#include <QDate>
#include <QDateTime>
#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwClass.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractLineRules.h"
#include "rental/RentalFields.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

namespace {

using E = dataset::DataSetEvent;

const QStringList kContractKey {QStringLiteral("Numero")};
// The meter and rental windows are keyed by contract and then line; whoever opens them must fill
// KeyValue in this order.
const QStringList kLineKey {QStringLiteral("Numero"), QStringLiteral("Linea")};

// Puts notes to the user; a silent abort when they stop the step.
void resolveOrAbort(const TfwRuleNotes &notes)
{
    // A refusal is dealt with before any question is put, so the user is not asked to confirm a
    // step that cannot go ahead.
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    if (!AskNotes(WindowAsk(), notes))
        Abort();
}

void openDeliveryNote(const dataset::Field *albaran)
{
    // A row with no delivery note, or only blanks in the field, opens nothing.
    const QString number = albaran->AsString().trimmed();
    if (!number.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), number);
}

} // namespace

// ---- lines

TkvAL301L::TkvAL301L(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

TdcALContratosCab *TkvAL301L::Header() const
{
    // The cast relies on the master being a contract header, the type mfOnCreate gives to
    // SetUpDetailOf.
    return static_cast<TdcALContratosCab *>(MasterComponent());
}

void TkvAL301L::mfOnCreate()
{
    TkvALDetailGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contrato Alquiler - Líneas"));
    SetDefaultColumns(QStringLiteral("Producto;Descripcion;Cantidad;PorcSeguro;Precio;DtoCliente;TarifaPeriodo;Fianza;"
                                     "CALImporteAlquilerAcumulado;"));
    // Rows are ordered by Linea, which positionAtOrAfter depends on.
    m_lines = SetUpDetailOf<TdcALContratosCab, TdcALContratosLin>(
        QStringLiteral("ALContratosCab"), QStringLiteral("ALContratosLin"), kContractKey, QStringLiteral("Linea"));
    SetCaptionFields(QString());
    m_rules = new TRentalLineRules(this, *m_lines, *Header());
    m_rules->Ask = WindowAsk();
    m_rules->ShowProduct = [](const QString &product) { OpenModuleWindow(QStringLiteral("TkvAL011"), product); };
    // Accessory lines come through the grid's own new-line steps.
    m_rules->AppendLine = [this] { m_lines->Append(); };

    dataset::DataSet *ds = m_lines->DataSet();
    RunBeforeHandler(ds, E::BeforeInsert, [this] {
        // The number is worked out before the insert starts and kept in m_proposed until
        // OnNewRecord writes it, ahead of the other defaults.
        m_proposed = NextLineNumber(m_lines->Linea);
        m_rules->BeforeInsert();
    });
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Linea->setAsInteger(m_proposed);
        m_rules->NewLineDefaults();
    };
    RunAfterHandler(ds, E::BeforeEdit, [this] { m_rules->BeforeEdit(); });
    RunBeforeHandler(ds, E::BeforeDelete, [this] {
        // Lines can be deleted only while the contract's state is not beyond ecEdicion; after that
        // the message bar explains why and the delete is aborted.
        if (Header()->Estado->AsInteger() > ecEdicion) {
            ShowMessageBar(CurrentLineDeleteText());
            Abort();
        }
    });
    BeforeDetailPost = [this] { m_rules->CheckLineOrAbort(); };
    RunAfterHandler(ds, E::AfterPost, [this] {
        // Accessory lines are posted through this same dataset. Without this test each of them
        // would start the after-post work again while the rules are still adding the set.
        if (!m_rules->AddingAccessories())
            m_rules->AfterPost();
    });

    SetRentalProductPopup(*this, m_lines->Producto, m_lines->Almacen);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->CALImporteAlquilerAcumulado))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowAccumulatedRentals(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->CALContadores))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            // Whatever is being typed is posted first, so the meters open on the line as it now
            // stands.
            PostPendingEdits();
            ShowMeters();
        };
}

void TkvAL301L::positionAtOrAfter(int linea)
{
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        if (m_lines->Linea->AsInteger() >= linea)
            return;
    m_lines->Last();
}

void TkvAL301L::InsertLine()
{
    // A negative number means there is no place for the line, and nothing is reread or moved.
    const int number = InsertLineNumber(m_lines->Linea, true);
    if (number < 0)
        return;
    // The rows are read again before the search, since the grid's copy may not hold the numbering
    // just stored.
    SelectRows();
    positionAtOrAfter(number);
}

void TkvAL301L::ShowAccumulatedRentals()
{
    if (!m_lines->Active() || m_lines->IsEmpty())
        return;
    // The line number is noted before the window opens, because the reread below loses the current
    // row; it is then used to come back to the same line.
    const int linea = m_lines->Linea->AsInteger();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvAL301LA"), m_lines);
    w->Link()->KeyValue = QVariantList {m_lines->Numero->Value(), linea};
    ShowModuleModalOwned(w);
    // Controls stay disabled while header and lines are reread and the cursor walks, so the screen
    // does not follow each step. Both ways out enable them again, the failing one before the
    // exception goes on.
    m_lines->DisableControls();
    try {
        Header()->Refresh();
        SelectRows();
        positionAtOrAfter(linea);
    } catch (...) {
        m_lines->EnableControls();
        throw;
    }
    m_lines->EnableControls();
}

bool TkvAL301L::ShowMeters()
{
    if (!m_lines->Active() || m_lines->IsEmpty())
        return false;
    auto *w = qobject_cast<TkvAL301CO *>(CreateModule(QStringLiteral("TkvAL301CO"), m_lines));
    if (!w)
        return false;
    w->Link()->KeyValue = QVariantList {m_lines->Numero->Value(), m_lines->Linea->Value()};
    // Mode 0 asks for the exit readings. Any close other than OK, like an empty grid or a window
    // that could not be made, comes back as false.
    return ShowModuleModalOwned(w, [w] { w->SetMode(0); }) == mrOk;
}

bool TkvAL301L::AllProductsAreServices()
{
    // The product component is created without an owner, so the unique_ptr below is what frees it
    // on every return.
    auto *products = TfwDataComponent::Create<TdcALProductos>(
        nullptr, QStringLiteral("ALProductos"), m_lines->Connection(), m_lines->Context());
    const std::unique_ptr<TdcALProductos> owner(products);
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        const QString code = m_lines->Producto->AsString().trimmed();
        // Only a product that is found and whose Tipo is not 2 gives false. Blank codes and
        // unknown products are passed over: Tipo 2, blank, 2 gives true, while 2, 1 stops at the
        // second line with false. A contract with no lines gives true as well, so HasLines has to
        // be asked separately.
        if (!code.isEmpty() && products->SelectByPK(code) && products->Tipo->AsInteger() != 2)
            return false;
    }
    return true;
}

bool TkvAL301L::HasLines() const
{
    return m_lines->Active() && !m_lines->IsEmpty();
}

bool TkvAL301L::CaptureExitMeters()
{
    // Created on first use and then kept, owned by this window, for later captures.
    if (!m_productMeters)
        m_productMeters = TfwDataComponent::Create<TdcALProductosContadores>(
            this, QStringLiteral("ALProductosContadores"), m_lines->Connection(), m_lines->Context());
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        const QString code = m_lines->Producto->AsString().trimmed();
        if (code.isEmpty())
            continue;
        // Looks for meters defined for the product; with none there is nothing to read and the
        // walk goes on.
        m_productMeters->SelectWhere(QStringLiteral("Codigo"), 1, QString(), code, QStringLiteral("="));
        if (m_productMeters->IsEmpty())
            continue;
        // ShowMeters works on the current row, so the loop's cursor chooses the line. When the
        // user gives up, the cursor stays on that line and the remaining ones are not asked for.
        if (!ShowMeters())
            return false;
    }
    return true;
}

// ---- services

TkvAL301S::TkvAL301S(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

TdcALContratosCab *TkvAL301S::Header() const
{
    return static_cast<TdcALContratosCab *>(MasterComponent());
}

void TkvAL301S::mfOnCreate()
{
    TkvALDetailGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contrato Alquiler - Servicios"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Cantidad;Precio;Importe;Fecha;Albaran;Comentario;"));
    m_services = SetUpDetailOf<TdcALContratosCab, TdcALContratoServicios>(
        QStringLiteral("ALContratosCab"), QStringLiteral("ALContratoServicios"), kContractKey, QStringLiteral("Linea"));
    SetCaptionFields(QString());
    m_rules = new TRentalServiceRules(this, *m_services, *Header());
    // Only a contract in edition is re-posted; a current one takes services
    // as it is.
    RepostMasterWhen = [this] { return Header()->Estado->AsInteger() == ecEdicion; };
    m_rules->Ask = WindowAsk();

    dataset::DataSet *ds = m_services->DataSet();
    RunBeforeHandler(ds, E::BeforeInsert, [this] {
        // The number is reserved before the state rule is consulted, and OnNewRecord later puts it
        // in Linea.
        m_proposed = NextLineNumber(m_services->Linea);
        stateRule();
    });
    m_services->OnNewRecord = [this](TfwDataComponent &) {
        m_services->Linea->setAsInteger(m_proposed);
        m_rules->NewRowDefaults(QDate::currentDate());
    };
    // Editing and deleting a service go through the same notes: a refusal stops them, and a
    // question can be answered to go on.
    for (E event : {E::BeforeEdit, E::BeforeDelete})
        RunBeforeHandler(ds, event, [this] { resolveOrAbort(m_rules->ChangeNotes()); });

    SetFieldPopup(*this, m_services->Codigo, QStringLiteral("Ficha"),
        [this] { OpenModuleWindow(QStringLiteral("TkvAL021"), m_services->Codigo->AsString()); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_services->Albaran))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { openDeliveryNote(m_services->Albaran); };
}

void TkvAL301S::stateRule()
{
    m_rules->StateAllowsChange();
}

// ---- meters of a line

TkvAL301CO::TkvAL301CO(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

void TkvAL301CO::mfOnCreate()
{
    TkvALDetailGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contadores"));
    SetDefaultColumns(
        QStringLiteral("CodContador;ContSalida;ContEntrada;CantAFacturar;Comentario;CantIncluida;FrarPorTramosDe;"));
    // The readings are stored by a connection of the window's own.
    m_own = new TfwConnection(this);
    m_own->Open();
    m_meters = SetUpDetailOf<TdcALContratosLin, TdcALContratosLinContadores>(QStringLiteral("ALContratosLin"),
        QStringLiteral("ALContratosLinContadores"), kLineKey, QStringLiteral("CodContador"), m_own);
    // The header is read through the window's own connection too, only to learn the contract's
    // state.
    m_header
        = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("ALContratosCab"), m_own, SessionContext());
    SetCaptionFields(QStringLiteral("Producto;Descripcion"));
    m_rules = new TRentalLineMeterRules(this, *m_meters, *static_cast<TdcALContratosLin *>(MasterComponent()));
    RepostMasterWhen = [] { return false; };

    dataset::DataSet *ds = m_meters->DataSet();
    // Rows come only from CreateExitRows: while the rules are creating them inserts pass, and at
    // any other time an insert by the user is aborted. Deletes are aborted without exception.
    RunBeforeHandler(ds, E::BeforeInsert, [this] {
        if (!m_rules->Creating())
            Abort();
    });
    RunBeforeHandler(ds, E::BeforeDelete, [] { Abort(); });
    BeforeDetailPost = [this] { m_rules->CheckBeforePost(); };
    AddOkMenu();
}

void TkvAL301CO::SetMode(int mode)
{
    m_mode = mode;
    if (m_rules)
        m_rules->Mode = mode;
    applyMode();
}

void TkvAL301CO::applyMode()
{
    // SetMode may be called before the meters exist. The mode is kept in m_mode, and
    // LoadProductMeters applies it once the rows are loaded.
    if (!m_meters)
        return;
    // Mode 0 leaves the exit reading open and locks the return reading and the quantity to
    // invoice; mode 1 does the reverse.
    m_meters->ContEntrada->setReadOnly(m_mode == 0);
    m_meters->CantAFacturar->setReadOnly(m_mode == 0);
    m_meters->ContSalida->setReadOnly(m_mode == 1);
}

void TkvAL301CO::LoadData()
{
    TkvALDetailGrid::LoadData();
    LoadProductMeters();
}

void TkvAL301CO::LoadProductMeters()
{
    TfwDataComponent *line = MasterComponent();
    const bool found = line->Active() && !line->IsEmpty();
    m_header->SelectByPK(found ? line->DataSet()->FieldByName(QStringLiteral("Numero"))->Value() : QVariant());
    // With no contract found the state is -1, which is not taken for a finished contract further
    // down.
    const int state = m_header->IsEmpty() ? -1 : m_header->Estado->AsInteger();
    SelectRows();
    applyMode();
    TfwDBGrid *grid = Grid();
    if (m_mode == 1) {
        // The cursor goes to the field the mode asks for. In exit mode the missing rows are
        // created first, and the move is made only if CreateExitRows answers true; it is called
        // before the grid is tested, so it runs even without a grid.
        if (grid)
            grid->SetSelectedField(m_meters->ContEntrada);
    } else if (m_rules->CreateExitRows(state) && grid) {
        grid->SetSelectedField(m_meters->ContSalida);
    }
    // A finished contract's readings are only shown.
    const bool finished = state == ecFinalizado;
    if (grid)
        grid->SetReadOnly(finished);
    // Set in both directions on each load, so a window reloaded for another contract is opened for
    // editing again. It comes after CreateExitRows, which has to write rows.
    m_meters->DataSet()->setReadOnly(finished);
}

void TkvAL301CO::SelectRow()
{
    // Pending edits are posted before the check, or a reading just typed would count as missing.
    PostPendingEdits();
    const QString missing = m_rules->MissingReadingText();
    if (!missing.isEmpty()) {
        ShowWarning(missing);
        return;
    }
    CloseWithResult(mrOk);
}

// ---- accumulated rentals

TkvAL301LA::TkvAL301LA(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

void TkvAL301LA::mfOnCreate()
{
    TkvALDetailGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Alquileres Acumulados"));
    SetDefaultColumns(QStringLiteral("Fecha;Cantidad;CantidadSeguro;Precio;DtoCliente;ImporteAlquiler;PorcSeguro;"
                                     "ImporteSeguro;ImporteCalculado;Importe;Albaran;Comentario;"));
    m_rentals = SetUpDetailOf<TdcALContratosLin, TdcALContratosAlquileres>(
        QStringLiteral("ALContratosLin"), QStringLiteral("ALContratosAlquileres"), kLineKey, QStringLiteral("Fecha"));
    // A second header component under a name of its own, on the same connection as the rentals,
    // used to check the contract and calculate amounts.
    m_header = TfwDataComponent::Create<TdcALContratosCab>(
        this, QStringLiteral("ALContratosCabLA"), m_rentals->Connection(), SessionContext());
    SetCaptionFields(QStringLiteral("Producto;Descripcion;TarifaPeriodo"));
    RepostMasterWhen = [] { return false; };

    dataset::DataSet *ds = m_rentals->DataSet();
    RunBeforeHandler(ds, E::BeforeInsert, [this] { checkContract(); });
    for (E event : {E::BeforeEdit, E::BeforeDelete})
        RunBeforeHandler(ds, event, [this] {
            checkContract();
            // The contract is checked first; the notes about the row itself are put only if that
            // passes.
            resolveOrAbort(RentalRowChangeNotes(*m_rentals));
        });
    // After the delete the row's date can no longer be read from the dataset, so it is saved
    // beforehand. The two handlers share the value, which lives as long as they do.
    auto deleted = std::make_shared<QDateTime>();
    RunBeforeHandler(ds, E::BeforeDelete, [this, deleted] { *deleted = m_rentals->Fecha->AsDateTime(); });
    RunAfterHandler(ds, E::AfterDelete,
        [this, deleted] { FollowDeletedRentalRow(*m_rentals, *m_header, *deleted, [this] { SelectRows(); }); });
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(m_rentals->Cantidad), static_cast<dataset::Field *>(m_rentals->Precio),
            static_cast<dataset::Field *>(m_rentals->DtoLinea1), static_cast<dataset::Field *>(m_rentals->DtoLinea2),
            static_cast<dataset::Field *>(m_rentals->DtoCliente)}) {
        // The handler already on the field is kept and called after the amounts are recalculated,
        // so replacing it does not lose its work. Without a loaded header the calculation is
        // skipped but the old handler still runs.
        const auto old = f->OnChange;
        f->OnChange = [this, old](dataset::Field &field) {
            if (m_header->Active() && !m_header->IsEmpty())
                m_rentals->CalcImportes(m_header);
            if (old)
                old(field);
        };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_rentals->Albaran))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { openDeliveryNote(m_rentals->Albaran); };
}

void TkvAL301LA::checkContract()
{
    TfwDataComponent *line = MasterComponent();
    // With no current line an empty contract number is passed on, and CheckRentalRowContract
    // decides what that means.
    const QString contract = line->Active() && !line->IsEmpty()
        ? line->DataSet()->FieldByName(QStringLiteral("Numero"))->AsString()
        : QString();
    CheckRentalRowContract(*m_header, contract);
}

} // namespace talvo::rental
