/*
 * Runs the two punch clock windows and the lists of operators at work that are docked in them. The
 * shared card gets its clock from createClock, starts it and ticks it each second. The clock
 * reports back through RefreshInProgress, which each window passes on to its own kind of docked
 * list. Orders picked in a find screen reach the clock by being written into its entry row. The
 * lists also refresh themselves on a slower timer and a separate connection.
 */
#include "workorders/ui/kvOT045.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "workorders/PunchClock.h"
#include "workorders/dmOT.h"
#include "workorders/qmOT.h"

namespace talvo::workorders {

namespace {

// A field without an annex is skipped. An empty keyFields leaves the annex's own KeyFields
// untouched.
void listOf(dataset::Field *field, const QMetaObject *list, const QString &keyFields = QString())
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
        annex->LookupListClass = list;
        if (!keyFields.isEmpty())
            annex->KeyFields = keyFields;
    }
}

} // namespace

// ---- both clocks

void TkvPunchClockCard::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Fichador"));
    SetCaptionFields(QStringLiteral(" "));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // createClock is virtual, so it is called here and not in a constructor, where the derived
    // override would not yet be reached. The connection must already be open, as it is handed to
    // the new clock.
    m_clock = createClock(m_connection);
    m_clock->Ask = WindowAsk();
    // The callback only forwards to the virtual method, so the shared code needs no knowledge of
    // which list class is docked.
    m_clock->RefreshInProgress = [this](int operario) { refreshInProgress(operario); };
    DataSets()->Add(m_clock->Entry());
    SetMainDataSet(m_clock->Entry());
    // F4 confirms a punch here, not "Guardar y Cerrar".
    if (actSaveAndClose)
        actSaveAndClose->setShortcut(QKeySequence());
    QMenu *menu = AddMenu(QStringLiteral("&Marcaje"), QStringLiteral("MenuMarcaje"));
    AddAction(QStringLiteral("Confirmar"), menu, 0, -1, QStringLiteral("actConfirmar"), QStringLiteral("F4"),
        [this](QAction *) { ConfirmPunch(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Cancelar"), menu, 0, -1, QStringLiteral("actCancelar"), QString(),
        [this](QAction *) { CancelEntry(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Fin Jornada"), menu, 0, -1, QStringLiteral("actFinJornada"), QString(),
        [this](QAction *) { EndOfDay(); });
    // Fields are found by name because the base card knows the entry only as a dataset; the typed
    // row belongs to each derived window.
    listOf(m_clock->Entry()->FindField(QStringLiteral("Operario")), &TluOTOperarios::staticMetaObject);
    listOf(m_clock->Entry()->FindField(QStringLiteral("TipoTarea")), &TluOTTareasTipos::staticMetaObject);
    // Start comes after the hooks and lists are in place, and the timer after Start, so that Tick
    // runs only on a started clock.
    m_clock->Start();
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { m_clock->Tick(); });
    m_timer->start();
}

// The inner braces end the hourglass before the focus moves. Returning to the operator field
// leaves the window ready for the next person's punch.
void TkvPunchClockCard::ConfirmPunch()
{
    {
        TfwHourglass hourglass;
        m_clock->ConfirmPunch();
    }
    focusOperator();
}

void TkvPunchClockCard::CancelEntry()
{
    m_clock->CancelEntry();
    focusOperator();
}

void TkvPunchClockCard::EndOfDay()
{
    {
        TfwHourglass hourglass;
        m_clock->EndOfDay();
    }
    focusOperator();
}

// Looks for the first visible edit bound to Operario, ignoring case. Hidden edits are passed over,
// and with no match the focus stays where it was.
void TkvPunchClockCard::focusOperator()
{
    for (TfwDBEdit *edit : findChildren<TfwDBEdit *>()) {
        if (edit->DataField().compare(QLatin1String("Operario"), Qt::CaseInsensitive) == 0 && edit->isVisible()) {
            edit->setFocus();
            return;
        }
    }
}

// ---- the workshop's clock

TkvOT045::TkvOT045(QWidget *owner, bool embedded, QObject *master)
    : TkvPunchClockCard(owner, embedded, master)
{
}

// The cast relies on createClock below, which fills m_clock with a TpcOT045. Until the base
// mfOnCreate has run, the result is null.
TpcOT045 *TkvOT045::WorkOrderClock() const
{
    return static_cast<TpcOT045 *>(m_clock);
}

TpcPunchClock *TkvOT045::createClock(TfwConnection *connection)
{
    return new TpcOT045(this, connection, SessionContext());
}

void TkvOT045::mfOnCreate()
{
    // The base goes first because it creates the clock whose datasets and entry row are used
    // below.
    TkvPunchClockCard::mfOnCreate();
    TpcOT045 *clock = WorkOrderClock();
    for (dataset::DataSet *shown : {clock->Header()->DataSet(), clock->TaskTypes()->DataSet(),
             clock->Lines()->DataSet(), clock->OperationTypes()->DataSet()})
        DesignDataSets()->Add(shown);
    kvOT045::TdsMarcajes &e = *clock->EntryRow();
    // The task list is keyed by class and order number together, so the annex is given both
    // fields.
    listOf(e.OTTarea, &TluOTOrdenLinTareas::staticMetaObject, QStringLiteral("Clase;OT"));
    listOf(e.TipoOperacion, &TluOTOperacionesTipos::staticMetaObject);
    if (TfwFieldAnnex *annex = FieldAnnexOf(e.OT))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PickOpenOrder(); };
    QMenu *order = AddMenu(QStringLiteral("&OT"), QStringLiteral("MenuOT"));
    AddAction(QStringLiteral("Histórico"), order, 0, -1, QStringLiteral("actHistorico"), QString(),
        [this](QAction *) { ShowOrderHistory(); });
}

// TkvPR560M derives from TkvOT046, so the first cast accepts it too. The second test keeps the
// factory's list out of the workshop's refresh.
void TkvOT045::refreshInProgress(int operario)
{
    for (TfwModuleForm *docked : DockModules()) {
        auto *list = qobject_cast<TkvOT046 *>(docked);
        if (list && !qobject_cast<TkvPR560M *>(docked))
            list->RefreshAndLocate(operario);
    }
}

// Opens the order finder as a modal lookup limited to open orders. The pick is kept only on mrOk,
// so cancelling leaves the entry as it was.
void TkvOT045::PickOpenOrder()
{
    QVariant chosen;
    {
        TfwHourglass hourglass;
        TfwModuleForm *find = CreateModule(QStringLiteral("TkvOT001"));
        if (!find)
            return;
        // The filter must be in place before the finder is shown.
        if (TfwFieldFilters *presets = PresetFiltersOf(find))
            presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Estado"), QStringLiteral("Abierta"));
        find->Link()->SetMode(QStringLiteral("LOOKUP"));
        ShowModuleModalOwned(find, {}, [&](int modalResult) {
            if (modalResult == mrOk)
                chosen = find->Link()->ResultValue;
        });
    }
    // An order's key is its class followed by its number, so index 1 is the number: a pick of
    // (class, 1234) puts 1234 into OT. A shorter key yields an invalid value and is ignored.
    const QVariant numero = KeyValues(chosen).value(1);
    if (numero.isValid() && !numero.isNull()) {
        dataset::DataSet *entry = m_clock->Entry();
        // The row must be in edit mode before a field is set; an edit already under way is
        // continued, so the values typed so far remain.
        if (!entry->IsEditing())
            entry->Edit();
        WorkOrderClock()->EntryRow()->OT->setValue(numero.toString());
    }
}

// Opens the history filtered by the file of the order on the clock, or by its plate when it has no
// file. The window is declared outside the block so that it can be shown once the hourglass has
// ended.
void TkvOT045::ShowOrderHistory()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvOT025H"));
        if (!w)
            return;
        const TdcOTOrdenCab *h = WorkOrderClock()->Header();
        const bool current = h->Active() && !h->IsEmpty();
        const QString file = current ? h->Expediente->AsString().trimmed() : QString();
        // The plate counts only when the file is blank. An order with file 120 presets Id with 120
        // and Matricula with an empty text, even if it has a plate. With no current order both are
        // empty.
        const QString plate = current && file.isEmpty() ? h->Matricula->AsString().trimmed() : QString();
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            presets->Add(QStringLiteral("OTExpedientes"), QStringLiteral("Id"), file);
            presets->Add(QStringLiteral("OTExpedientes"), QStringLiteral("Matricula"), plate);
        }
    }
    w->ShowModule();
}

// ---- the factory's clock

TkvPR560::TkvPR560(QWidget *owner, bool embedded, QObject *master)
    : TkvPunchClockCard(owner, embedded, master)
{
}

// Same arrangement as the workshop's clock: createClock below decides the real type, so the two
// must be changed together.
TpcPR560 *TkvPR560::FactoryClock() const
{
    return static_cast<TpcPR560 *>(m_clock);
}

TpcPunchClock *TkvPR560::createClock(TfwConnection *connection)
{
    return new TpcPR560(this, connection, SessionContext());
}

void TkvPR560::mfOnCreate()
{
    TkvPunchClockCard::mfOnCreate();
    TpcPR560 *clock = FactoryClock();
    DesignDataSets()->Add(clock->Order()->DataSet());
    DesignDataSets()->Add(clock->TaskTypes()->DataSet());
    if (TfwFieldAnnex *annex = FieldAnnexOf(clock->EntryRow()->OP))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PickOrder(); };
}

// Only lists of the factory's class are refreshed; a plain TkvOT046 docked here would fail the
// cast and be skipped.
void TkvPR560::refreshInProgress(int operario)
{
    for (TfwModuleForm *docked : DockModules())
        if (auto *list = qobject_cast<TkvPR560M *>(docked))
            list->RefreshAndLocate(operario);
}

void TkvPR560::PickOrder()
{
    QVariant chosen;
    {
        TfwHourglass hourglass;
        TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR511D"));
        if (!find)
            return;
        // AutoSearch exists only on find forms, hence the cast; a module of another class is still
        // shown, without it.
        if (auto *finder = qobject_cast<TfwModuleFind *>(find))
            finder->AutoSearch = true;
        find->Link()->SetMode(QStringLiteral("LOOKUP"));
        ShowModuleModalOwned(find, {}, [&](int modalResult) {
            if (modalResult == mrOk)
                chosen = find->Link()->ResultValue;
        });
    }
    if (!chosen.isValid() || chosen.isNull())
        return;
    dataset::DataSet *entry = m_clock->Entry();
    if (!entry->IsEditing())
        entry->Edit();
    // A production order is taken from the first key value, unlike the work order, whose number
    // comes second.
    FactoryClock()->EntryRow()->OP->setValue(FirstKeyValue(chosen).toString());
}

// ---- "En Curso"

TkvOT046::TkvOT046(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Derived lists override this and defaultColumns to change the query and columns. mfOnCreate calls
// both, so everything else is shared.
TqpEstadoMarcajesOperarios *TkvOT046::createStatus(TfwConnection *connection)
{
    return new TqpEstadoMarcajesOperarios(this, connection, SessionContext());
}

QString TkvOT046::defaultColumns() const
{
    return QStringLiteral("Alias;FechaInicio;OT;DescripcionTarea;DescripcionExpediente;Matricula;Marca;Modelo;Color;"
                          "VenNombre");
}

void TkvOT046::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("En Curso"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_status = createStatus(connection);
    DataSets()->Add(m_status->DataSet());
    SetMainDataSet(m_status->DataSet());
    SetGridDataSet(m_status->DataSet());
    SetDefaultColumns(defaultColumns());
    SetEditMode(1);
    SetGridMode(1);
    m_timer = new QTimer(this);
    m_timer->setInterval(30000);
    // -1 asks for a refresh alone, so the timer does not move the user to another row.
    connect(m_timer, &QTimer::timeout, this, [this] { RefreshAndLocate(-1); });
    m_timer->start();
}

void TkvOT046::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_status->Execute();
}

// Called from a timer as well as after a punch. Errors are caught here because Qt does not support
// exceptions leaving a slot it has called.
void TkvOT046::RefreshAndLocate(int operario)
{
    try {
        m_status->RefreshKeepingRow();
        if (operario <= 0)
            return;
        dataset::DataSet *ds = m_status->DataSet();
        ds->DisableControls();
        // The guard turns the controls back on at every exit: the return inside the loop, the
        // normal end and an exception.
        const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
        // With Empleado values 3, 7 and 9, operator 7 stops the loop on the second row, while
        // operator 5 runs to the end and the cursor rests on the last row.
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QStringLiteral("Empleado"))->AsInteger() == operario)
                return;
        ds->Last();
    } catch (const std::exception &) {
        // The list keeps what it shows until the next refresh.
    }
}

// The factory's query is returned through the base pointer, so the inherited loading, refreshing
// and locating work on it unchanged.
TqpEstadoMarcajesOperarios *TkvPR560M::createStatus(TfwConnection *connection)
{
    return new TqpEstadoMarcajesOPOperarios(this, connection, SessionContext());
}

QString TkvPR560M::defaultColumns() const
{
    return QStringLiteral("Alias;FechaInicio;TipoTarea;OP;DescripcionTarea;Proyecto;");
}

} // namespace talvo::workorders
