/*
 * Handles the packing of a delivery note into packages. TkvVE303 lists the packages and opens
 * TkvVE303CE, which spreads pending packs over a new package, and TkvVE303C, which edits the
 * contents of one package and uses TkvVE303L to pick lines. The windows receive a component as the
 * link's master and a note or package as its key; given a fitting master, they use its connection,
 * and otherwise the session's. The last three sum packs by unit of measure in their totals bar and
 * recount when rows or marks change.
 */
#include "sales/ui/kvVE303.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNotePackaging.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/ui/PackTotalsBar.h"
#include "sales/ui/SalesDuplicateSheet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

const QString kAsignados = QStringLiteral("CALEnvasesAsignados");
const QString kPendientes = QStringLiteral("CALEnvasesPendientes");

} // namespace

// ---- TkvVE303

TkvVE303::TkvVE303(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE303::~TkvVE303() = default;

void TkvVE303::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Embalajes"));
    // The cast gives null for no master or one of another type; the rules then get the session's
    // connection and no shared header, and LoadData has to select the note.
    auto *shared = qobject_cast<TdcAlbaranesVentasCab *>(Link()->Master.data());
    TfwConnection *connection = shared ? shared->Connection() : SessionConnection;
    m_rules = new TDeliveryNotePackages(this, connection, CurrentCompany, shared);
    m_rules->Ask = WindowAsk();
    if (shared)
        SetSharedMaster(true);
    SetMainDataSet(m_rules->Cab->DataSet());
    DataSets()->Add(m_rules->Packages->DataSet());
    SetGridDataSet(m_rules->Packages->DataSet());
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    SetDefaultColumns(QStringLiteral("EAN;CALContenido"));
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_rules->Packages->EAN))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_rules->NewSSCC(); };

    QMenu *menu = AddMenu(QStringLiteral("&Embalajes"), QStringLiteral("MenuEmbalajes"));
    AddAction(QStringLiteral("Asignar Líneas Albarán"), menu, 0, -1, QString(), QString(),
        [this](QAction *) { AssignLines(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Packing List..."), menu, 0, -1, QString(), QString(),
        [this](QAction *) { PrintPackingList(); });
    AddAction(QStringLiteral("Etiquetas..."), menu, 0, -1, QString(), QString(), [this](QAction *) { PrintLabels(); });
}

void TkvVE303::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header already stands on the caller's note and must not be moved. Otherwise the key
    // is accepted either as the bare note number or as a list that starts with it.
    if (!m_rules->SharedHeader()) {
        const QVariant key = Link()->KeyValue;
        m_rules->SelectNote(
            key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString());
    }
    m_rules->SelectPackages();
}

void TkvVE303::NavigateRecord(int direction)
{
    if (!m_rules->Cab->Navigate(direction))
        WarningBeep();
}

void TkvVE303::SelectRow()
{
    TdcAlbaranesVentasEmbalajes *packages = m_rules->Packages;
    // The contents window works on this same component, so an edit or insert in progress is posted
    // first and the key below is taken from a finished row.
    if (packages->State() != dataset::DataSetState::Browse)
        packages->Post();
    if (packages->IsEmpty())
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE303C"), packages);
    w->Link()->KeyValue = QVariantList {packages->Numero->AsString(), packages->Pos->AsInteger()};
    ShowModuleModalOwned(w);
}

void TkvVE303::AssignLines()
{
    // The packages component goes along as master, so a confirmed package is added through the
    // component this grid shows.
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE303CE"), m_rules->Packages);
    w->Link()->KeyValue = m_rules->Cab->Numero->AsString();
    ShowModuleModalOwned(w);
}

// Common path of both print commands: saves, asks about unpacked lines, opens the window named by
// className with a filter on this note's Numero in the given table, and reads the packages again
// once it closes.
void TkvVE303::print(const QString &className, const QString &table)
{
    TfwModuleForm *w = nullptr;
    {
        // The block ends the hourglass before the modal window opens, which is why w is declared
        // outside it.
        TfwHourglass hourglass;
        SaveChanges();
        // Refusing the question stops before a window is created, but the changes have already
        // been saved.
        if (!m_rules->UnpackedLines().isEmpty()
            && !ConfirmYesWarning(TDeliveryNotePackages::DistributionQuestion(), QString(), 2))
            return;
        w = CreateModule(className);
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(table, QStringLiteral("Numero"), m_rules->Cab->Numero->AsString());
    }
    ShowModuleModalOwned(w);
    m_rules->SelectPackages();
}

void TkvVE303::PrintPackingList()
{
    print(QStringLiteral("TkvVE303PL"), QStringLiteral("AlbaranesVentasCab"));
}

void TkvVE303::PrintLabels()
{
    print(QStringLiteral("TkvVE303E"), QStringLiteral("AlbaranesVentasEmbalajes"));
}

// ---- TkvVE303CE

TkvVE303CE::TkvVE303CE(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGridMultiSelect(owner, embedded, master)
{
}

TkvVE303CE::~TkvVE303CE() = default;

QString TkvVE303CE::numero() const
{
    const QVariant key = Link()->KeyValue;
    return key.typeId() == QMetaType::QVariantList ? key.toList().value(0).toString() : key.toString();
}

void TkvVE303CE::mfOnCreate()
{
    TfwModuleFormGridMultiSelect::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lineas Albarán"));
    m_packages = qobject_cast<TdcAlbaranesVentasEmbalajes *>(Link()->Master.data());
    TfwConnection *connection = m_packages ? m_packages->Connection() : SessionConnection;
    // Without a packages component as master the window creates its own, so Confirm can rely on
    // m_packages being set.
    if (!m_packages)
        m_packages
            = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(this, QString(), connection, SessionContext());
    m_contents
        = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(this, QString(), connection, SessionContext());
    m_pending = TfwDataComponent::Create<TdcAlbaranesVentasLinExt>(this, QString(), connection, SessionContext());
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, SessionContext());
    // The grid edits an in-memory copy of the pending lines, so marks and typed packs stay in this
    // window until Confirm passes them on.
    m_rows = new TfwMemoryDataSet(this);
    m_rows->setEvent(dataset::DataSetEvent::AfterPost, [this](dataset::DataSet &) { updateTotals(); });
    m_rows->setEvent(dataset::DataSetEvent::AfterDelete, [this](dataset::DataSet &) { updateTotals(); });
    SetMainDataSet(m_rows);
    SetGridDataSet(m_rows);
    SetCaptionFields(QStringLiteral("Numero"));
    SetDefaultColumns(QStringLiteral(
        "CALEnvasesAsignados;CALEnvasesPendientes;Producto;Descripcion;UnidadMedida;CantPorEnvase;Envases"));
    ShowTotals(true);
    QMenu *confirm = AddMenu(QStringLiteral("Confirmar"), QStringLiteral("MenuConfirmar"));
    connect(confirm->menuAction(), &QAction::triggered, this, [this] { Confirm(); });
}

void TkvVE303CE::loadRows()
{
    m_pending->OpenPending(CurrentCompany, numero());
    m_rows->Close();
    m_rows->LoadFromDataSet(m_pending->DataSet(), true);
    for (int i = 0; i < m_rows->FieldCount(); ++i) {
        dataset::Field *field = m_rows->Fields().at(i);
        // Only the assigned packs can be edited; the other fields just show the line.
        field->setReadOnly(field->FieldName() != kAsignados);
    }
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
        m_rows->Edit();
        // In this window the field holds the packs meant for the new package, so whatever the copy
        // brought in is cleared. Each Post here also fires updateTotals through AfterPost.
        m_rows->FieldByName(kAsignados)->setAsFloat(0);
        m_rows->Post();
    }
    m_rows->First();
    // Marks from an earlier load would no longer agree with the zeroed rows.
    if (Selection())
        Selection()->Clear();
}

void TkvVE303CE::LoadData()
{
    loadRows();
    TfwModuleFormGridMultiSelect::LoadData();
    updateTotals();
}

void TkvVE303CE::updateTotals()
{
    TTotalEnbalaje totals;
    if (m_rows->Active()) {
        // The position must be restored because this also runs from AfterPost inside the loop of
        // loadRows, which would otherwise lose its row. It also keeps the user's current row in
        // place.
        const dataset::Bookmark bookmark = m_rows->GetBookmark();
        m_rows->DisableControls();
        // Rows without assigned packs are skipped, so they do not bring their unit of measure into
        // the totals.
        for (m_rows->First(); !m_rows->Eof(); m_rows->Next())
            if (const double packs = m_rows->FieldByName(kAsignados)->AsFloat(); packs != 0)
                totals.Add(m_rows->FieldByName(QStringLiteral("UnidadMedida"))->AsString(), packs);
        m_rows->GotoBookmark(bookmark);
        m_rows->EnableControls();
    }
    ShowPackTotals(TotalsBar(), totals, 5);
}

// Marking a row assigns all its pending packs and unmarking it assigns none: a row with 12 pending
// goes to 12, then back to 0. A partial amount typed earlier is overwritten.
void TkvVE303CE::SelectionChanged()
{
    if (m_rows->IsEmpty())
        return;
    const bool selected = Selection() && Selection()->CurrentRowSelected();
    m_rows->Edit();
    m_rows->FieldByName(kAsignados)->setAsFloat(selected ? m_rows->FieldByName(kPendientes)->AsFloat() : 0);
    m_rows->Post();
}

// Keeps the row's mark in step with its packs. With 12 pending, 5 is stored and marks the row, 0
// is stored and unmarks it, and 13 shows the warning and changes nothing.
bool TkvVE303CE::Assign(double packs)
{
    if (packs > m_rows->FieldByName(kPendientes)->AsFloat()) {
        ShowWarning(QStringLiteral("No puede ser superior a los Envases pendientes"));
        return false;
    }
    m_rows->Edit();
    m_rows->FieldByName(kAsignados)->setAsFloat(packs);
    m_rows->Post();
    if (Selection())
        Selection()->setCurrentRowSelected(packs != 0);
    if (Grid())
        Grid()->viewport()->update();
    return true;
}

void TkvVE303CE::SelectRow()
{
    if (!m_rows->Active() || m_rows->IsEmpty())
        return;
    const double assigned = m_rows->FieldByName(kAsignados)->AsFloat();
    // Proposes the amount already assigned, or all the pending packs when there is none yet.
    const double proposed = assigned != 0 ? assigned : m_rows->FieldByName(kPendientes)->AsFloat();
    const std::optional<QString> typed = MessageService()->inputText(
        QStringLiteral("Envases en Embalaje"), QStringLiteral("Envases en Embalaje"), FormatPacks(proposed));
    if (!typed)
        return;
    Currency value;
    try {
        value = CleanStrToCurr(*typed);
    } catch (const MessageError &) {
        // Text that cannot be read as an amount counts as zero and so clears the row's packs and
        // mark, whereas a cancelled box has already returned and leaves both alone.
        value = Currency();
    }
    Assign(value.toDouble());
}

// Hands the assigned packs to ConfirmPackage and, when a package was made, reloads the pending
// lines so that the next package starts again from zero.
void TkvVE303CE::Confirm()
{
    QList<TPackAssignment> assignments;
    const dataset::Bookmark bookmark = m_rows->GetBookmark();
    // Rows with zero packs go into the list as well; the check for an empty choice is left to
    // ConfirmPackage's result.
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next())
        assignments << TPackAssignment {.Linea = m_rows->FieldByName(QStringLiteral("Linea"))->AsInteger(),
            .Envases = m_rows->FieldByName(kAsignados)->AsFloat()};
    m_rows->GotoBookmark(bookmark);
    const QString note = numero();
    // Passed as a function so that no number is drawn here: the counter is touched only if and
    // when ConfirmPackage calls it.
    const auto drawSSCC = [this] {
        return NextSSCC(*m_counters, TCompanyParameter<QString>(QStringLiteral("NumeroEANFabricante"))(),
            QDate::currentDate(), CurrentCompany);
    };
    bool made = false;
    {
        TfwHourglass hourglass;
        made = ConfirmPackage(m_packages->Connection(), *m_packages, *m_contents, note, assignments, drawSSCC);
    }
    // The rows are not reloaded in this case, so the user's entries stay and can be completed.
    if (!made) {
        ShowWarning(NoLineSelectedText());
        return;
    }
    loadRows();
    updateTotals();
}

// ---- TkvVE303C

TkvVE303C::TkvVE303C(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE303C::~TkvVE303C() = default;

void TkvVE303C::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contenido Embalajes"));
    m_packages = qobject_cast<TdcAlbaranesVentasEmbalajes *>(Link()->Master.data());
    // Remembers whose component it is: LoadData selects the package by key only when the window
    // owns it.
    m_shared = m_packages != nullptr;
    TfwConnection *connection = m_shared ? m_packages->Connection() : SessionConnection;
    if (!m_shared)
        m_packages
            = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(this, QString(), connection, SessionContext());
    else
        SetSharedMaster(true);
    m_contents
        = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(this, QString(), connection, SessionContext());
    // A second component reads the same contents just for the sums, so counting never moves the
    // cursor or disturbs an edit in the grid's component.
    m_totalsContents
        = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(this, QString(), connection, SessionContext());
    // Moving to another package reads its contents again, so NavigateRecord only has to move the
    // packages.
    m_contents->OnMasterChange = [this](TfwDataComponent &) { selectContents(); };
    m_contents->SetMasterDataSet(m_packages->DataSet());
    dataset::DataSet *ds = m_contents->DataSet();
    // The package is posted before any of its content rows, so that a row is not stored under a
    // package still being edited.
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        if (m_packages->State() != dataset::DataSetState::Browse)
            m_packages->Post();
    });
    // New rows take over the key of the current package. AddChosen depends on this, as it sets
    // only the line and the quantity.
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        m_contents->Numero->setAsString(m_packages->Numero->AsString());
        m_contents->Pos->setAsInteger(m_packages->Pos->AsInteger());
    });
    ds->setEvent(dataset::DataSetEvent::AfterPost, [this](dataset::DataSet &) { updateTotals(); });
    ds->setEvent(dataset::DataSetEvent::AfterDelete, [this](dataset::DataSet &) { updateTotals(); });
    SetMainDataSet(m_packages->DataSet());
    DataSets()->Add(ds);
    SetGridDataSet(ds);
    SetCaptionFields(QStringLiteral("Numero;EAN"));
    SetDefaultColumns(QStringLiteral("CALDescripcion;CALUnidadMedida;CALCantPorEnvase;CALCantidad;Cantidad;"));
    ShowTotals(true);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_contents->Linea))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { AddLines(); };
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("MenuAcciones"));
    AddAction(
        QStringLiteral("Agregar Líneas..."), actions, 0, -1, QString(), QString(), [this](QAction *) { AddLines(); });
}

void TkvVE303C::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_packages->SelectByPKInCompany(CurrentCompany, Link()->KeyValue);
    selectContents();
}

void TkvVE303C::selectContents()
{
    // Without a current package the key falls back to an empty number and position 0, so no field
    // is read from a closed or empty set.
    const QVariantList key {m_packages->Active() && !m_packages->IsEmpty() ? m_packages->Numero->AsString() : QString(),
        m_packages->Active() && !m_packages->IsEmpty() ? m_packages->Pos->AsInteger() : 0};
    const QStringList fields {QStringLiteral("Numero"), QStringLiteral("Pos")};
    const QStringList ops {QStringLiteral("="), QStringLiteral("=")};
    m_contents->SelectWhere(CurrentCompany, fields, 0, QStringLiteral("Linea"), key, ops);
    m_totalsContents->SelectWhere(CurrentCompany, fields, 0, QStringLiteral("Linea"), key, ops);
    updateTotals();
}

void TkvVE303C::updateTotals()
{
    if (m_totalsSuspended)
        return;
    // Rows are posted through m_contents, so the separate totals component has to be refreshed
    // before it is summed.
    m_totalsContents->Refresh();
    TTotalEnbalaje totals;
    for (m_totalsContents->First(); !m_totalsContents->Eof(); m_totalsContents->Next())
        totals.Add(m_totalsContents->CALUnidadMedida->AsString(), m_totalsContents->Cantidad->AsFloat());
    ShowPackTotals(TotalsBar(), totals, 10);
}

void TkvVE303C::NavigateRecord(int direction)
{
    if (!m_packages->Navigate(direction))
        WarningBeep();
}

void TkvVE303C::AddLines()
{
    if (m_packages->IsEmpty())
        return;
    // The static_cast checks nothing, so the class name and the type must be changed together.
    auto *w = static_cast<TkvVE303L *>(CreateModule(QStringLiteral("TkvVE303L"), m_contents));
    w->Link()->KeyValue = m_packages->Numero->AsString();
    QList<TPackAssignment> chosen;
    // The choice is copied out in the callback and w is not used after the call. Any result other
    // than mrOk leaves the list empty, and AddChosen then adds no row.
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = w->Chosen();
    });
    AddChosen(chosen);
}

void TkvVE303C::AddChosen(const QList<TPackAssignment> &chosen)
{
    {
        // Each Post below fires updateTotals, which refreshes and sums everything; while
        // suspended, ten chosen lines cost one recount instead of ten. The rollback object
        // restores the flag even when a Post throws.
        const QScopedValueRollback suspended(m_totalsSuspended, true);
        m_contents->DisableControls();
        try {
            for (const TPackAssignment &line : chosen) {
                m_contents->Append();
                m_contents->Linea->setAsInteger(line.Linea);
                m_contents->Cantidad->setAsFloat(line.Envases);
                m_contents->Post();
            }
        } catch (...) {
            // The controls are enabled on the error path too, or the grid would stop following its
            // data. Rows posted before the failure are not undone here.
            m_contents->EnableControls();
            throw;
        }
        m_contents->EnableControls();
    }
    // This has to stay outside the block: while the flag is still set, updateTotals returns at
    // once.
    updateTotals();
}

// ---- TkvVE303L

TkvVE303L::TkvVE303L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGridMultiSelect(owner, embedded, master)
{
}

TkvVE303L::~TkvVE303L() = default;

void TkvVE303L::mfOnCreate()
{
    TfwModuleFormGridMultiSelect::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lineas Albarán"));
    auto *contents = qobject_cast<TfwDataComponent *>(Link()->Master.data());
    m_lines = TfwDataComponent::Create<TdcAlbaranesVentasLinExt>(
        this, QString(), contents ? contents->Connection() : SessionConnection, SessionContext());
    // A read-only pick list: the lines' own insert and post rules stay out.
    m_lines->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, [](dataset::DataSet &) {});
    m_lines->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [](dataset::DataSet &) {});
    SetMainDataSet(m_lines->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    SetDefaultColumns(QStringLiteral(
        "Producto;Descripcion;UnidadMedida;CantPorEnvase;Envases;CALEnvasesAsignados;CALEnvasesPendientes;"));
    SetGridMode(1);
    ShowTotals(true);
    AddOkMenu();
}

void TkvVE303L::LoadData()
{
    m_lines->OpenPending(CurrentCompany, Link()->KeyValue.toString());
    TfwModuleFormGridMultiSelect::LoadData();
    // Called directly so that the totals bar agrees with the selection before the user marks
    // anything.
    SelectionChanged();
}

void TkvVE303L::SelectRow()
{
    // The current row does not count by itself: Chosen returns only marked rows, so closing with
    // none marked gives an empty choice.
    CloseWithModalResult(this, mrOk);
}

QList<TPackAssignment> TkvVE303L::Chosen() const
{
    QList<TPackAssignment> out;
    if (!Selection() || !m_lines->Active())
        return out;
    dataset::DataSet *ds = m_lines->DataSet();
    // The selection stores its rows as bookmark text, so each one is visited by jumping to it. The
    // user's row is put back at the end.
    const dataset::Bookmark current = ds->GetBookmark();
    for (int i = 0; i < Selection()->Count(); ++i) {
        ds->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        // A line is taken with all its pending packs: one with 10 packs, 4 of them already
        // assigned and 6 pending, is returned with 6.
        out << TPackAssignment {
            .Linea = m_lines->Linea->AsInteger(), .Envases = m_lines->CALEnvasesPendientes->AsFloat()};
    }
    ds->GotoBookmark(current);
    return out;
}

void TkvVE303L::SelectionChanged()
{
    TTotalEnbalaje totals;
    if (Selection() && m_lines->Active()) {
        dataset::DataSet *ds = m_lines->DataSet();
        const dataset::Bookmark current = ds->GetBookmark();
        for (int i = 0; i < Selection()->Count(); ++i) {
            ds->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            // Sums the same rows and the same pending packs that Chosen returns, so the bar shows
            // in advance what OK will hand over.
            totals.Add(m_lines->UnidadMedida->AsString(), m_lines->CALEnvasesPendientes->AsFloat());
        }
        ds->GotoBookmark(current);
    }
    ShowPackTotals(TotalsBar(), totals, 10);
}

} // namespace talvo::sales
