/*
 * Edits an employee's presence on one day, the punches of that day, and the type of clock they are
 * worked out with. The card leaves the logic of the day to TPresenceDayRules, which loads,
 * validates and recalculates on the same presence component the card shows. The punches window
 * works in the same way with TPunchDayRules, and shares the card's presence component when the
 * card opens it. From there the parameters dialog returns a clock type, which the punches window
 * stores and applies. In each window mfOnCreate comes first, as the other methods use what it
 * creates.
 */
#include "hr/ui/kvPE101.h"

#include <QMenu>
#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/WorkSchedule.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

namespace {

// The punches window reads the setting under this name when it is created and ChangeClock writes
// it, so a changed text would lose the stored choice.
const QString kClockSetting = QStringLiteral("FormatoRejoj");
const QString kClockNode = QStringLiteral("TipoReloj");

} // namespace

// ---- the presence card

TkvPE101::TkvPE101(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPE101::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presencia"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_presence
        = TfwDataComponent::Create<TdcRHPresencia>(this, QStringLiteral("Presencia"), m_connection, SessionContext());
    m_presence->CountPunches = true;
    m_employee
        = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("Empleados"), m_connection, SessionContext());
    // Shown only: the employee is never changed here.
    for (const auto event :
        {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeDelete})
        m_employee->DataSet()->setEvent(event, [](dataset::DataSet &) { throw EAbort(); });
    m_schedules = new TqpGetHorarios(this, m_connection, SessionContext());
    // The rules take presence and schedules by reference, so both have to exist by now.
    m_rules = new TPresenceDayRules(this, *m_presence, *m_schedules);
    m_rules->Ask = WindowAsk();
    m_rules->InstallFieldRules();
    // The check hangs on the data set, so a post passes through it whichever way it was started.
    m_presence->DataSet()->setEvent(
        dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) { m_rules->ValidatePresence(); });
    // Taken after InstallFieldRules, so that a handler set there stays in the chain. It runs
    // first, then the employee shown follows the new code; assigning without calling it would
    // silently drop it.
    auto previous = m_presence->Empleado->OnChange;
    m_presence->Empleado->OnChange = [this, previous](dataset::Field &field) {
        if (previous)
            previous(field);
        showEmployee();
    };

    DataSets()->Add(m_presence->DataSet());
    DesignDataSets()->Add(m_employee->DataSet());
    SetMainDataSet(m_presence->DataSet());
    SetCaptionFields(QStringLiteral("Empleado;Fecha"));
    if (actFind)
        actFind->setEnabled(true);

    QMenu *employee = AddMenu(QStringLiteral("&Empleado"), QStringLiteral("EmpleadoItem"));
    AddAction(QStringLiteral("Ficha"), employee, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { OpenEmployee(); });
    auto *popup = new QMenu(this);
    popup->setDefaultAction(popup->addAction(QStringLiteral("Ficha"), this, [this] { OpenEmployee(); }));
    // A field may have no annex, and is then left without the menu.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_presence->Empleado))
        annex->PopupMenu = popup;
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_presence->CALMarcajes))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { RecalculateFromPunches(); };
}

QString TkvPE101::BuildDefaultLayout() const
{
    QStringList fields;
    for (const char *name : {"Empleado", "Fecha", "HorarioAplicado", "Tipo", "HorasJornada", "HorasReales",
             "HorasExtras", "HorasAusencia", "MotivoAusencia", "FaltasPuntualidad", "CALMarcajes", "Comentario"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_presence->DataSet(), fields);
}

void TkvPE101::LoadData()
{
    TfwMFData::LoadData();
    if (!HasLinkKey())
        return;
    try {
        // Two values are employee code and day, as the calendar sends them; one value is the code
        // alone and leads to the latest day. An empty key reads as code 0, because value(0) gives
        // an invalid variant instead of failing.
        const QVariantList key = KeyValues(Link()->KeyValue);
        if (key.size() >= 2)
            m_rules->LoadDay(key.at(0).toInt(), key.at(1));
        else
            m_rules->LoadLatestDay(key.value(0).toInt());
    } catch (...) {
        // A day that cannot be read leaves the card empty.
    }
    // Outside the try, so it is also called after a failed load; showEmployee tests for itself
    // whether there is a day.
    showEmployee();
}

// Keeps the read-only employee in step with the presence record, after a load, a data change or a
// new code in the field. IsEditing lets a new record through while the set is still empty.
void TkvPE101::showEmployee()
{
    if (m_presence->Active() && (!m_presence->IsEmpty() || m_presence->IsEditing()))
        m_employee->SelectByPK(m_presence->Empleado->AsInteger());
}

void TkvPE101::DataChanged()
{
    TfwMFData::DataChanged();
    showEmployee();
}

void TkvPE101::NavigateRecord(int direction)
{
    if (!m_presence->Navigate(direction))
        WarningBeep();
}

void TkvPE101::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    if (m_presence->Active())
        m_presence->Refresh();
}

void TkvPE101::Find()
{
    // Has to come before another day is loaded, as that replaces the record on the card.
    SaveChanges();
    TfwModuleForm *finder = CreateModule(QStringLiteral("TkvPE010"));
    QVariant result;
    // The mode is set before the finder shows, so that a row returns its key instead of opening a
    // card. The result is copied in the second callback, and nothing below touches the finder any
    // more.
    const int answer = ShowModuleModalOwned(
        finder, [&] { finder->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int) { result = finder->Link()->ResultValue; });
    // A cancelled search or one without a key leaves the card on its day.
    if (answer != mrOk || !result.isValid() || result.isNull())
        return;
    m_rules->LoadLatestDay(KeyValues(result).value(0).toInt());
}

void TkvPE101::OpenEmployee()
{
    if (!m_presence->Active() || m_presence->Empleado->IsNull())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPE002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = m_presence->Empleado->AsInteger();
    card->ShowModule();
}

// The rules run the recalculation and call back for what only a window can do: open the punches
// and save the card. The punches window is created only if they ask for it, and a null tells them
// that there is none.
void TkvPE101::RecalculateFromPunches()
{
    QPointer<TkvPE101M> window;
    m_rules->RecalculateFromPunches(
        [&]() -> IPunchDayWindow * {
            // Passing m_presence as master makes the punches window work on the card's own record
            // instead of a second copy.
            CreateModuleOfClass<TkvPE101M>(QStringLiteral("TkvPE101M"), window, m_presence);
            if (!window)
                return nullptr;
            window->Link()->KeyValue = QVariantList {m_presence->Empleado->Value(), m_presence->Fecha->Value()};
            return window.data();
        },
        [this] { SaveChanges(); });
    // Freed only when the rules are through, since they work with the window they were given. The
    // QPointer is null if it was never created or is already gone.
    if (window)
        window->Free();
}

// ---- the punches of the day

TkvPE101M::TkvPE101M(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPE101M::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Marcajes"));
    SetDefaultColumns(QStringLiteral("Operacion;Hora;Modo;Incidencia;IDTerminal"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // Null without a master or with one of another class; the window then opens its own presence
    // and LoadData selects the day by the key.
    m_presence = qobject_cast<TdcRHPresencia *>(Link()->Master.data());
    if (m_presence) {
        SetSharedMaster(true);
    } else {
        m_presence = TfwDataComponent::Create<TdcRHPresencia>(
            this, QStringLiteral("Presencia"), m_connection, SessionContext());
    }
    m_punches
        = TfwDataComponent::Create<TdcRHMarcajes>(this, QStringLiteral("Marcajes"), m_connection, SessionContext());
    m_rules = new TPunchDayRules(this, *m_punches, *m_presence, ReadCommonInteger(kClockSetting, pcSixtyMinutes));
    DataSets()->Add(m_presence->DataSet());
    DataSets()->Add(m_punches->DataSet());
    // The day is the main record and the grid holds its punches, so caption and navigation go by
    // day, not by punch.
    SetMainDataSet(m_presence->DataSet());
    SetGridDataSet(m_punches->DataSet());
    SetCaptionFields(QStringLiteral("Empleado;Fecha"));

    QMenu *parameters = AddMenu(QStringLiteral("Parametros"), QStringLiteral("ParametrosItem"));
    AddAction(QStringLiteral("Parametros"), parameters, 0, -1, QStringLiteral("ParametrosAction"), QString(),
        [this](QAction *) { ChangeClock(); });
    auto *popup = new QMenu(this);
    popup->setDefaultAction(popup->addAction(QStringLiteral("Abrir en Google Maps..."), this, [this] { OpenMap(); }));
    dataset::Field *const placed[] = {m_punches->Longitud, m_punches->Latitud, m_punches->Direccion};
    for (dataset::Field *field : placed)
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = popup;
}

void TkvPE101M::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_presence->SelectByPK(Link()->KeyValue);
    // Comes last, because the rules work from the presence record, which an own component has only
    // just selected.
    m_rules->SelectPunches();
}

void TkvPE101M::NavigateRecord(int direction)
{
    if (!m_presence->Navigate(direction))
        WarningBeep();
}

void TkvPE101M::ShowModal()
{
    ShowModuleModal();
}

void TkvPE101M::ChangeClock()
{
    // The punches are selected again at the end, so pending changes are saved first.
    SaveChanges();
    QPointer<TkvPE101P> options;
    CreateModuleOfClass<TkvPE101P>(QStringLiteral("TkvPE101P"), options);
    if (!options)
        return;
    // Stays -1 unless the dialog ends with OK. The list starts at 0, so a negative value can only
    // mean that nothing was chosen, and then neither the setting nor the rules are touched.
    int chosen = -1;
    ShowModuleModalOwned(
        options, [&] { options->SetClockType(m_rules->Clock()); },
        [&](int result) {
            if (result == mrOk && options)
                chosen = options->ClockType();
        });
    if (chosen < 0)
        return;
    // Stored for windows opened later, then given to the rules of this one. SelectPunches has to
    // follow SetClock, so that it already works with the new type.
    WriteCommonInteger(kClockSetting, chosen);
    m_rules->SetClock(chosen);
    m_rules->SelectPunches();
}

void TkvPE101M::OpenMap()
{
    if (!m_punches->Active() || m_punches->IsEmpty())
        return;
    OpenWebAddress(PunchMapAddress(m_punches->Latitud->AsFloat(), m_punches->Longitud->AsFloat()));
}

// ---- the clock's parameters

TkvPE101P::TkvPE101P(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPE101P::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Marcajes Parametros"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheetNode *clock = DataSheet()->AddNode(QStringLiteral("Tipo Reloj"), kClockNode, ntList);
    clock->Items() << QStringLiteral("Rejoj de 60 Minutos") << QStringLiteral("Reloj de 100 Minutos");
    // Only a starting value: ChangeClock sets the type in use before the dialog shows.
    clock->SetValue(0);
}

int TkvPE101P::ClockType() const
{
    // The node is used without a test, which holds because mfOnCreate adds it under the same name.
    return DataSheet()->NodeByName(kClockNode)->GetValue().toInt();
}

void TkvPE101P::SetClockType(int clock)
{
    DataSheet()->NodeByName(kClockNode)->SetValue(clock);
}

// Writes nothing itself. It closes with OK, and ChangeClock then reads ClockType and stores it.
void TkvPE101P::Execute()
{
    CloseDialogWithOk(this);
}

} // namespace talvo::hr
