/*
 * Carries warehouse upkeep through a chain of windows. The card opens the find window in lookup
 * mode and moves to the row it returns; it also opens the inspections, which in turn open the
 * analyses of one inspection. Along that second path each window passes its component on as
 * master, so the next one follows the same current row. The detail grids load through
 * OnMasterChange, which LoadData triggers once the master row is settled. A separate list marks
 * several active warehouses and returns their codes. Card and find window use the session
 * connection, the others open their own.
 */
#include "masterdata/ui/kvGN014.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/WarehouseRules.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kGN014Table = QStringLiteral("Almacenes");
// Link mode that Find sets and AcceptRow tests: with it a chosen row is returned to the caller,
// without it the row's card opens.
const QString kGN014Lookup = QStringLiteral("LOOKUP");

} // namespace

// ---- the card

TkvGN014::TkvGN014(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvGN014::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Almacenes"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    TfwConnection *connection = SessionConnection;
    m_warehouses
        = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), connection, SessionContext());
    // A second component on the warehouses lets CodeChange test a code without moving the card's
    // own record.
    m_check
        = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("AlmacenesExiste"), connection, SessionContext());
    DataSets()->Add(m_warehouses->DataSet());
    SetMainDataSet(m_warehouses->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));

    QMenu *menu = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewWarehouse(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Inpecciones"), menu, 0, -1, QStringLiteral("InspeccionesItem"), QString(),
        [this](QAction *) { ShowInspections(); });

    // The code field's button is tied to Find, which moves this card, and no edit module stays
    // named beside it. A field without an annex is left as it is.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_warehouses->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    m_warehouses->Codigo->OnChange = [this](dataset::Field &field) { CodeChange(field.AsString()); };
}

void TkvGN014::LoadData()
{
    TfwMFData::LoadData();
    // A key in the link wins over the remembered one. If there is neither, value(0) yields an
    // invalid value instead of reading past the end of the list.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_warehouses->SelectByPK(KeyValues(key).value(0));
}

// Treats a typed code as navigation during an edit and as a duplicate test during an insert.
// Typing "A2" over "A1" in an edit cancels it, then moves to A2 if that exists or warns and stays
// on A1. On a new row, a code already in use drops the row and shows the existing warehouse, while
// an unused or blank code stays as typed. In other states nothing happens.
void TkvGN014::CodeChange(const QString &code)
{
    // Cancel and the selects below can change the code field and so fire OnChange again; the flag
    // stops that second run. The rollback clears it even when SelectByPKOrRaise throws.
    if (m_moving)
        return;
    const QScopedValueRollback<bool> moving(m_moving, true);
    dataset::DataSet *ds = m_warehouses->DataSet();
    if (ds->State() == dataset::DataSetState::Edit) {
        // Cancelling first puts the old code back, so the typed one is not posted as a new code
        // for the current warehouse.
        m_warehouses->Cancel();
        if (m_check->SelectByPK(code))
            m_warehouses->SelectByPKOrRaise(code);
        else
            ShowWarning(QStringLiteral("Codigo Inexistente: ") + code);
    } else if (ds->State() == dataset::DataSetState::Insert) {
        if (!code.trimmed().isEmpty() && m_check->SelectByPK(code)) {
            m_warehouses->Cancel();
            m_warehouses->SelectByPKOrRaise(code);
        }
    }
}

void TkvGN014::NewWarehouse()
{
    m_warehouses->Append();
}

void TkvGN014::ShowInspections()
{
    // Inspections are selected by the warehouse's code, so a new or changed warehouse is written
    // before their window opens.
    if (m_warehouses->DataSet()->IsEditing())
        m_warehouses->Post();
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvGN014I"), m_warehouses));
}

void TkvGN014::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvGN014B"));
    // Both callbacks capture the local pointer by reference, which relies on the call being modal
    // and running them before this method returns.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(kGN014Lookup); },
        [&](int modalResult) {
            // With any other modal result the card stays on its record.
            if (modalResult == mrOk)
                m_warehouses->SelectByPK(KeyValues(find->Link()->ResultValue).value(0));
        });
}

void TkvGN014::DataChanged()
{
    TfwMFData::DataChanged();
    // An empty code means that no warehouse is loaded or a new one has no code yet, and neither
    // should be announced as inactive. The empty text then clears a message left by the previous
    // record.
    const bool inactive = !m_warehouses->Codigo->AsString().isEmpty() && m_warehouses->Activo->AsInteger() == 0;
    ShowMessageBar(inactive ? QStringLiteral("NO ACTIVO ") : QString());
}

void TkvGN014::NavigateRecord(int direction)
{
    // A move that Navigate refuses is answered with a beep alone; no message or exception follows.
    if (!m_warehouses->Navigate(direction))
        WarningBeep();
}

void TkvGN014::ReloadCardData()
{
    m_warehouses->Refresh();
}

// ---- the find window

TkvGN014B::TkvGN014B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvGN014B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Almacenes"));
    AutoSearch = true;
    m_warehouses = TfwDataComponent::Create<TdcAlmacenes>(
        this, QStringLiteral("Almacenes"), SessionConnection, SessionContext());
    // The run maker gets its source and key columns here, once. BuildQuery adds just filters and
    // columns, so both must be in place before the first search.
    RunMaker()->Sources().Add(m_warehouses);
    DesignMaker()->Sources().Add(m_warehouses);
    RunMaker()->KeyCols().AssignKeyFields(m_warehouses);
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), QStringLiteral("Estatus"), TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    // BuildQuery tests this index, not the text, so "Solo Activos" has to stay the first item.
    status->SetValue(0);
    QMenu *menu = AddMenu(QStringLiteral("Almacén"), QStringLiteral("AlmacenItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddSelectMenu();
}

// The filters named here reach the query through CopyDesignFilters, so they count only outside
// simple mode and without a link key. The columns are copied on every path.
void TkvGN014B::DefineStandardView()
{
    for (const char *f :
        {"Codigo", "Descripcion", "Responsable", "Poblacion", "Telefono1", "Telefono2", "Grupo", "Comentario"})
        DesignMaker()->Cols().Add(kGN014Table, QString::fromLatin1(f));
    for (const char *f : {"Codigo", "Descripcion", "Poblacion"})
        DesignMaker()->Filters().Add(kGN014Table, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kGN014Table, QStringLiteral("Codigo"));
}

// Narrows the search by the link's key, by one typed text or by the design's filters, in that
// order of preference. In simple mode "12" becomes a filter on Codigo, "north" becomes a condition
// built from the text, and blank text adds nothing. The status option is applied after the last
// two but not with a link key, so an inactive warehouse can still be reached by its code.
void TkvGN014B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (HasLinkKey()) {
        run->Filters().Add(kGN014Table, QStringLiteral("Codigo"))->Expression = LinkKey().toString();
    } else {
        if (SimpleMode()) {
            const QString text = GetSearchText();
            if (!text.trimmed().isEmpty()) {
                if (IsDigitsOnly(text)) {
                    run->Filters().Add(kGN014Table, QStringLiteral("Codigo"))->Expression = text;
                } else {
                    // The typed text goes in as one literal, never as SQL.
                    TfwQueryFilter *f = run->Filters().Add(QString(), QString());
                    // This filter names no table or field, so the condition has to arrive
                    // complete, with its columns and quoting already in it.
                    f->Raw = true;
                    f->Expression = WarehouseSearchCondition(text);
                }
            }
        } else {
            CopyDesignFilters();
        }
        const TfwInputField *status = Options().FindField(QStringLiteral("Estatus"));
        // A missing status option counts as index 0, so the search falls back to active
        // warehouses.
        if (!status || status->GetValue().toInt() == 0)
            run->Filters().Add(kGN014Table, QStringLiteral("Activo"))->Expression = QStringLiteral("1");
    }
    CopyDesignColumns();
    run->Prepare();
    run->Open();
}

void TkvGN014B::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // Lookup mode hands the key to the caller and closes the window. In other modes the choice
    // opens the card, and this window stays open for the next one.
    if (Link()->Mode() == kGN014Lookup) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
        return;
    }
    ShowCard();
}

void TkvGN014B::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvGN014"));
    // The key goes into the link before the card is shown, so that the card's LoadData uses it in
    // place of the last remembered key.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

// ---- inspections

TkvGN014I::TkvGN014I(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN014I::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inspecciones Almacen"));
    SetDefaultColumns(QStringLiteral("Fecha;PorcImpurezas;PorcHumedad;PorcAcidez;CALAnalisis;Comentario;"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_inspections = TfwDataComponent::Create<TdcAlmacenesInspecciones>(
        this, QStringLiteral("Inspecciones"), m_connection, SessionContext());
    // A warehouses component given as master is adopted, and the grid then follows the card's
    // current record. Anything else fails the cast, and LoadData finds the warehouse by the first
    // value of the link's key.
    if (auto *given = qobject_cast<TdcAlmacenes *>(Link()->Master.data())) {
        m_warehouses = given;
        SetSharedMaster(true);
    } else {
        m_warehouses
            = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), m_connection, SessionContext());
    }
    m_inspections->OnMasterChange = [this](TfwDataComponent &) { SelectInspections(); };
    m_inspections->SetMasterDataSet(m_warehouses->DataSet());
    DataSets()->Add(m_warehouses->DataSet());
    DataSets()->Add(m_inspections->DataSet());
    SetMainDataSet(m_warehouses->DataSet());
    SetGridDataSet(m_inspections->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    AddAction(QStringLiteral("&Analisis"), ModuleMenu(), 0, -1, QStringLiteral("AnalisisItem"), QString(),
        [this](QAction *) { ShowAnalyses(); });
}

void TkvGN014I::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_warehouses->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    // A shared master need not move when this window opens, so the inspections are loaded by an
    // explicit call and not left to a change of row.
    m_inspections->MasterChanged();
}

void TkvGN014I::SelectInspections()
{
    m_inspections->SelectWhere(
        QStringLiteral("Almacen"), 0, QStringLiteral("Fecha"), m_warehouses->Codigo->Value(), QStringLiteral("="));
}

void TkvGN014I::ShowAnalyses()
{
    // The analyses are selected by the inspection's warehouse and date, and new ones may be added
    // at once. The inspection they belong to is therefore posted first.
    if (m_inspections->DataSet()->IsEditing())
        m_inspections->Post();
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvGN014A"), m_inspections));
}

// ---- analyses

TkvGN014A::TkvGN014A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN014A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Almacen"));
    SetDefaultColumns(QStringLiteral("Analisis;Valor"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_analyses = TfwDataComponent::Create<TdcAlmacenesInspeccionesAnalisis>(
        this, QStringLiteral("Analisis"), m_connection, SessionContext());
    if (auto *given = qobject_cast<TdcAlmacenesInspecciones *>(Link()->Master.data())) {
        m_inspections = given;
        SetSharedMaster(true);
    } else {
        m_inspections = TfwDataComponent::Create<TdcAlmacenesInspecciones>(
            this, QStringLiteral("Inspecciones"), m_connection, SessionContext());
    }
    m_analyses->OnMasterChange = [this](TfwDataComponent &) { SelectAnalyses(); };
    m_analyses->SetMasterDataSet(m_inspections->DataSet());
    // The analysis codes only feed FillInspectionAnalyses, so their data set is not added to the
    // window's DataSets.
    m_codes = TfwDataComponent::Create<TdcCodigosAnalisis>(
        this, QStringLiteral("CodigosAnalisis"), m_connection, SessionContext());
    DataSets()->Add(m_inspections->DataSet());
    DataSets()->Add(m_analyses->DataSet());
    SetMainDataSet(m_inspections->DataSet());
    SetGridDataSet(m_analyses->DataSet());
    SetCaptionFields(QStringLiteral("Almacen;Fecha"));
}

void TkvGN014A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The whole key is passed on, because an inspection is identified by warehouse and date
    // together and not by its first value alone.
    if (!SharedMaster())
        m_inspections->SelectByPK(Link()->KeyValue);
    m_analyses->MasterChanged();
}

// Loads the current inspection's analyses and fills in a set when there are none. Fields, values
// and operators are matched by position, so Almacen and Fecha must keep the same order in all
// three lists.
void TkvGN014A::SelectAnalyses()
{
    m_analyses->SelectWhere(QStringList {QStringLiteral("Almacen"), QStringLiteral("Fecha")}, 0,
        QStringLiteral("Analisis"), QVariantList {m_inspections->Almacen->Value(), m_inspections->Fecha->Value()},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    // New rows need a current inspection to belong to. A single existing analysis is enough to
    // skip the filling, so a set the user has cut down is not completed again.
    if (!m_inspections->DataSet()->Active() || m_inspections->IsEmpty() || !m_analyses->IsEmpty())
        return;
    try {
        FillInspectionAnalyses(*m_analyses, *m_codes);
    } catch (const std::exception &e) {
        // The rows posted so far stay; the user learns why the rest is missing.
        ShowError(QString::fromUtf8(e.what()));
        m_analyses->First();
    }
}

// ---- multi-select list

TkvGN015::TkvGN015(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGridMultiSelect(owner, embedded, master)
{
}

void TkvGN015::mfOnCreate()
{
    TfwModuleFormGridMultiSelect::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_warehouses
        = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Almacenes"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    DataSets()->Add(m_warehouses->DataSet());
    SetMainDataSet(m_warehouses->DataSet());
    SetGridDataSet(m_warehouses->DataSet());
    AddOkMenu();
}

void TkvGN015::LoadData()
{
    TfwModuleFormGridMultiSelect::LoadData();
    dataset::DataSet *ds = m_warehouses->DataSet();
    // Controls are off while the cursor jumps between rows, so the grid does not follow each step.
    // Every way out has to enable them again.
    m_warehouses->DisableControls();
    try {
        m_warehouses->SelectWhere(QStringLiteral("Activo"), 0, QStringLiteral("Codigo"), 1, QStringLiteral("="));
        // The selection acts on the cursor's row, so a code is marked only after Locate has found
        // it. If "A1" is active and "B7" is not, B7 is absent from the rows and only A1 gets
        // marked.
        for (const QString &code : PreselectedKeys)
            if (ds->Locate(QStringLiteral("Codigo"), code, dataset::LocateCaseInsensitive))
                Selection()->setCurrentRowSelected(true);
        // The loop leaves the cursor on the last match; this brings it back to the first
        // preselected code.
        if (!PreselectedKeys.isEmpty())
            ds->Locate(QStringLiteral("Codigo"), PreselectedKeys.first(), dataset::LocateCaseInsensitive);
    } catch (...) {
        // Without this the controls would stay off after a failed load, since the rethrow skips
        // the call at the end.
        m_warehouses->EnableControls();
        throw;
    }
    m_warehouses->EnableControls();
}

// Collects the marked codes by visiting every row, because the selection is asked about the
// cursor's row. The codes follow the order of the rows, not that of marking: C marked before A
// still gives "A|C". With nothing marked the joined list is empty, and the window still closes
// with mrOk.
void TkvGN015::SelectRow()
{
    dataset::DataSet *ds = m_warehouses->DataSet();
    QStringList codes;
    if (ds->Active()) {
        m_warehouses->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (Selection()->CurrentRowSelected())
                codes << m_warehouses->Codigo->AsString();
        m_warehouses->EnableControls();
    }
    Link()->ResultValue = JoinWarehouseCodes(codes);
    CloseWithResult(mrOk);
}

} // namespace talvo
