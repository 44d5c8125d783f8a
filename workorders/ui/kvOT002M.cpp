/*
 * Two grid windows over one order header: a list of punches and a summary of hours per task.
 * openHeader decides whether the header is the opener's or the window's own, and loading and
 * navigating both end in the virtual reload, which each window maps to its own query. The summary
 * opens the list with its header as master, so both work on the same order. openHeader must run in
 * mfOnCreate before the header's dataset is attached.
 */
#include "workorders/ui/kvOT002M.h"

#include <QMenu>
#include <QScopeGuard>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "workorders/PunchCard.h"
#include "workorders/dmOT.h"
#include "workorders/qmOT.h"
#include "workorders/ui/kvOT044.h"

namespace talvo::workorders {

// Takes the master when it is an order header, so the same object is used by opener and window;
// otherwise creates one limited to class otcOrden and marks it as its own.
void TkvOTPunchesOfOrder::openHeader()
{
    m_header = qobject_cast<TdcOTOrdenCab *>(Link()->Master.data());
    if (m_header) {
        SetSharedMaster(true);
        return;
    }
    m_ownHeader = true;
    m_header = TfwDataComponent::Create<TdcOTOrdenCab>(
        this, QStringLiteral("OTOrdenCab"), SessionConnection, SessionContext());
    m_header->SetClass(otcOrden);
}

void TkvOTPunchesOfOrder::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Only an own header is positioned by the key; a shared one already stands on the opener's
    // order and is left there.
    if (m_ownHeader)
        m_header->SelectByPK(Link()->KeyValue);
    reload();
}

void TkvOTPunchesOfOrder::NavigateRecord(int direction)
{
    // When there is no record to move to, the rows shown stay as they are. On a shared header a
    // successful move also moves the opener, since both hold the same object.
    if (!m_header->Navigate(direction)) {
        WarningBeep();
        return;
    }
    reload();
}

// Gives an empty string while the header is closed or empty, so Numero is not read without a
// record.
QString TkvOTPunchesOfOrder::orderNumber() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString() : QString();
}

// ---- the list

TkvOT002M::TkvOT002M(QWidget *owner, bool embedded, QObject *master)
    : TkvOTPunchesOfOrder(owner, embedded, master)
{
}

void TkvOT002M::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Marcajes OT"));
    openHeader();
    m_punches = TfwDataComponent::Create<TdcOTMarcajes>(
        this, QStringLiteral("OTMarcajes"), SessionConnection, SessionContext());
    DataSets()->Add(m_punches->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_punches->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    SetDefaultColumns(QStringLiteral("Operario;NombreOperario;FechaInicio;FechaFin;TipoTarea;Horas;DescripcionTarea"));
    SetEditMode(1);
    SetGridMode(1);
    QMenu *menu = AddMenu(QStringLiteral("&Marcaje"), QStringLiteral("MenuMarcaje"));
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("actNuevo"), QStringLiteral("F6"),
        [this](QAction *) { EditPunch(true); });
    AddAction(QStringLiteral("Modificar"), menu, 0, -1, QStringLiteral("actModificar"), QString(),
        [this](QAction *) { EditPunch(false); });
}

void TkvOT002M::SetTaskFilter(const QVariant &tarea, const QVariant &descripcion, const QVariant &tipo)
{
    m_tarea = tarea;
    m_descripcion = descripcion;
    m_tipo = tipo;
    // A separate flag, because null is a possible value for the task fields and so cannot stand
    // for "no filter".
    m_filtered = true;
}

void TkvOT002M::SelectPunches()
{
    const TPunchTaskFilter task {.Tarea = m_tarea, .DescripcionTarea = m_descripcion, .TipoTarea = m_tipo};
    // A null pointer asks for all punches of the order; the filter's address is passed only after
    // SetTaskFilter.
    SelectOrderPunches(*m_punches, orderNumber(), m_filtered ? &task : nullptr);
}

// Code 0 starts a new punch; other codes go to the base class.
void TkvOT002M::ExecuteCommand(int code)
{
    if (code == 0) {
        EditPunch(true);
        return;
    }
    TkvOTPunchesOfOrder::ExecuteCommand(code);
}

void TkvOT002M::EditPunch(bool isNew)
{
    const bool any = m_punches->Active() && !m_punches->IsEmpty();
    // The key is copied as values before the card opens, because the refresh afterwards reads the
    // rows again and may lose the current one. With no punch it holds two nulls and is used
    // neither for the card nor for Locate.
    const QVariantList key {
        any ? m_punches->Operario->Value() : QVariant(), any ? m_punches->FechaInicio->Value() : QVariant()};
    auto *card = qobject_cast<TkvOT044 *>(CreateModule(QStringLiteral("TkvOT044")));
    if (!card)
        return;
    if (any)
        card->Link()->KeyValue = QVariant(key);
    // The order number is handed over for new and existing punches alike; NewPunch tells the card
    // which case it is.
    card->PresetOT = orderNumber();
    card->NewPunch = isNew;
    ShowModuleModalOwned(card);
    RefreshData();
    if (any)
        m_punches->DataSet()->Locate(QStringLiteral("Operario;FechaInicio"), QVariant(key));
}

// ---- the summary

TkvOT002MR::TkvOT002MR(QWidget *owner, bool embedded, QObject *master)
    : TkvOTPunchesOfOrder(owner, embedded, master)
{
}

void TkvOT002MR::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Resumen Marcajes OT"));
    openHeader();
    m_summary = new TqpResumentMarcajesOT(this, SessionConnection, SessionContext());
    m_operations = new TqpTotalHorasOperacionesOT(this, SessionConnection, SessionContext());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_summary->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    SetDefaultColumns(QStringLiteral("Tarea;DescripcionTarea;TipoTarea;Horas"));
    SetEditMode(1);
    SetGridMode(1);
    ShowTotals(true);
    QMenu *menu = AddMenu(QStringLiteral("&Marcajes"), QStringLiteral("MenuMarcajes"));
    AddAction(QStringLiteral("Detalle"), menu, 0, -1, QStringLiteral("actDetalle"), QString(),
        [this](QAction *) { OpenTaskDetail(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Todos"), menu, 0, -1, QStringLiteral("actTodos"), QString(),
        [this](QAction *) { OpenAllPunches(); });
}

// Runs the summary for the current order and adds up its Horas column; rows of 1.5 and 2.25, for
// example, give 3.75 punched hours. That sum and the order's operation hours make up the totals
// text.
void TkvOT002MR::Reload()
{
    const QString numero = orderNumber();
    dataset::DataSet *ds = m_summary->DataSet();
    Currency punched;
    {
        // The loop walks the grid's own dataset, so the controls are detached meanwhile. The guard
        // attaches them again even if the query throws, and First() leaves the cursor on the first
        // row instead of past the end.
        ds->DisableControls();
        const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
        m_summary->Execute(numero);
        for (ds->First(); !ds->Eof(); ds->Next())
            punched += ds->FieldByName(QStringLiteral("Horas"))->AsCurrency();
        ds->First();
    }
    SetTotalsText(PunchSummaryTotalsText(punched, m_operations->TotalHours(numero)));
}

void TkvOT002MR::OpenTaskDetail()
{
    openPunches(true);
}

void TkvOT002MR::OpenAllPunches()
{
    openPunches(false);
}

// Pending changes are saved before the list opens. Passing m_header as master makes the list's
// openHeader take the shared branch, so it needs no key.
void TkvOT002MR::openPunches(bool detail)
{
    SaveChanges();
    auto *list = qobject_cast<TkvOT002M *>(CreateModule(QStringLiteral("TkvOT002M"), m_header));
    if (!list)
        return;
    dataset::DataSet *ds = m_summary->DataSet();
    if (detail) {
        if (!ds->Active() || ds->IsEmpty()) {
            // Without a current row there is no task to filter by; the list has been created but
            // not shown, so it is deleted here.
            delete list;
            return;
        }
        // All three values identify the summary row, so punches of the same task with another
        // description or type stay out.
        list->SetTaskFilter(ds->FieldByName(QStringLiteral("Tarea"))->Value(),
            ds->FieldByName(QStringLiteral("DescripcionTarea"))->Value(),
            ds->FieldByName(QStringLiteral("TipoTarea"))->Value());
    }
    ShowModuleModalOwned(list);
    // Punches may have changed in the list. After a detail the summary and its totals are rebuilt,
    // ending on the first row; after the full list the rows are refreshed with the current row
    // kept.
    if (detail)
        Reload();
    else
        m_summary->RefreshKeepingRow();
}

} // namespace talvo::workorders
