/*
 * The card edits a schedule header and its periods through one TpcEdicionHorarios controller and
 * opens the other schedule windows as modal modules. The day window borrows the card's current
 * period as its master, the list returns its pick in Link()->ResultValue, and the duplication
 * dialog copies only when the card's callback tells it to. The card saves pending changes before
 * it searches or duplicates. The day, duplication and list windows each open a connection of their
 * own, so they see what the card has stored, not what is still being typed. The holiday calendar
 * stands apart and only fills in the hooks of its table grid.
 */
#include "hr/ui/kvPE201.h"

#include <QBoxLayout>
#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/WorkScheduleEditing.h"
#include "hr/dmPersonal.h"
#include "masterdata/MasterNavigation.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo::hr {

namespace {

// The nodes are added under these names in mfOnCreate and found again by them in the setters and
// getters, so both sides must use the same constant.
const QString kDesdeFechaNode = QStringLiteral("DesdeFecha");
const QString kDestinoNode = QStringLiteral("HorarioDestino");

// Called from mfOnCreate before the data components are made, since they take the connection as an
// argument and expect it open.
TfwConnection *ownConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- the card

TkvPE201::TkvPE201(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The controller comes right after the base set-up because the hooks, data sets, annex and grid
// below all reach through it.
void TkvPE201::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Horarios"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_controller = new TpcEdicionHorarios(this, nullptr, SessionContext());
    // Through these hooks the controller reaches back to the window: to save, to word the header's
    // deletion, to open the days of a period and to put rule questions to the user.
    m_controller->SaveChanges = [this] { SaveChanges(); };
    m_controller->HeaderDeleteText = [](int lines) { return HeaderDeleteConfirmText(lines); };
    m_controller->OnOpenPeriodDays = [this] { openPeriodDays(); };
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    DataSets()->Add(m_controller->Cab->DataSet());
    DataSets()->Add(m_controller->Lin->DataSet());
    // The header is the main data set; the periods are registered beside it and appear only in the
    // grid.
    SetMainDataSet(m_controller->Cab->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    if (actFind)
        actFind->setEnabled(true);

    // The button of Codigo runs the same Find as the search action instead of opening an edit
    // module.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_controller->Cab->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo Horario"), actions, 0, -1, QStringLiteral("NuevoHorarioItem"), QStringLiteral("F6"),
        [this](QAction *) { NewSchedule(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Duplicar Horario"), actions, 0, -1, QStringLiteral("DuplicarHorarioItem"), QString(),
        [this](QAction *) { DuplicateSchedule(); });

    auto *source = new dataset::DataSource(this);
    source->setDataSet(m_controller->Lin->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridPeriodos"));
    m_grid->SetDataSource(source);
    // The periods are typed into the card's grid.
    m_grid->SetOptions(m_grid->Options() | dgEditing | dgAlwaysShowEditor | dgTabs);
    ApplyGridColumnLayout(
        {{.Field = QStringLiteral("DesdeFecha")}, {.Field = QStringLiteral("HastaFecha")},
            {.Field = QStringLiteral("CALHorarios"), .Chars = 40}, {.Field = QStringLiteral("Comentario")}},
        m_grid);
    SetRoomBelowDesign(QSize(760, 300));
}

// The grid already exists from mfOnCreate but joins the layout here. The design panel keeps at
// least its form's height, and the stretch factor of 1 lets the grid take up spare room.
void TkvPE201::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

QString TkvPE201::BuildDefaultLayout() const
{
    // The margins' labels are long: the described layout measures them.
    m_controller->Cab->ReadColumnSizes();
    TfwCardLayoutDescription card;
    for (const char *name : {"Codigo", "Descripcion", "MargenEntrada", "MargenPuntualidad", "CalcularHorasExtras",
             "MargenExtraCalculo", "MargenExtraCortesia", "MargenExtraTramos", "Comentario"})
        card.Rows << TfwCardLayoutRow {TfwCardLayoutItem {.Field = QString::fromLatin1(name)}};
    // Fill goes to whichever field ends the list, here Comentario; a field appended after it would
    // take the flag over.
    card.Rows.last().last().Fill = true;
    return BuildDescribedLayout(card);
}

// Picks the schedule in falling priority: the opener's key, the key remembered through
// RememberRecord, then the one NavigateSchedule(0) lands on. A link key settles the matter, with
// no fallback after it; a remembered code that SelectSchedule rejects falls through to the next
// step.
void TkvPE201::LoadData()
{
    TfwMFData::LoadData();
    if (HasLinkKey()) {
        m_controller->SelectSchedule(KeyValues(Link()->KeyValue).value(0));
        return;
    }
    // The key has one field, so the code is the first value; with nothing remembered, value(0)
    // gives an invalid QVariant and the step is skipped.
    const QVariant last = KeyValues(LastKey).value(0);
    if (last.isValid() && m_controller->SelectSchedule(last))
        return;
    // Without schedules the card still opens its (empty) header.
    if (!m_controller->NavigateSchedule(0))
        m_controller->SelectSchedule(QVariant());
}

// Selects the shown code again through the controller, the same path LoadData takes.
void TkvPE201::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->SelectSchedule(m_controller->Cab->Codigo->Value());
}

void TkvPE201::NavigateRecord(int direction)
{
    if (!m_controller->NavigateSchedule(direction))
        WarningBeep();
}

// The data set goes along so that the controller can tell a header from a period; the text is
// changed in place.
void TkvPE201::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->DeleteConfirmText(ds, text);
}

void TkvPE201::NewSchedule()
{
    m_controller->Document()->NewDocument();
}

// Saves first, because picking another schedule replaces the records on the card. The callback
// lifts the result out of the list into a local; a cancelled list or a null result leaves the card
// where it is.
void TkvPE201::Find()
{
    SaveChanges();
    TfwModuleForm *list = CreateModule(QStringLiteral("TkvPE210"));
    QVariant result;
    const int answer = ShowModuleModalOwned(list, {}, [&](int) { result = list->Link()->ResultValue; });
    if (answer == mrOk && result.isValid() && !result.isNull())
        m_controller->SelectSchedule(result);
}

// The period component itself is passed as master, so the day window works on the card's own row.
// With that master shared, its LoadData does not select by the KeyValue set here.
void TkvPE201::openPeriodDays()
{
    TdcRHHorariosLin *periods = m_controller->Lin;
    TfwModuleForm *days = CreateModule(QStringLiteral("TkvPE201D"), periods);
    days->Link()->KeyValue = periods->DesdeFecha->Value();
    ShowModuleModalOwned(days);
}

// The dialog reads over its own connection, hence the save before anything else. Without a period
// there is no start date to propose, and the action ends silently.
void TkvPE201::DuplicateSchedule()
{
    SaveChanges();
    TdcRHHorariosLin *periods = m_controller->Lin;
    if (!periods->Active() || periods->IsEmpty())
        return;
    const QString code = m_controller->Cab->Codigo->AsString();
    // The QPointer becomes null if the dialog is destroyed, which both the test below and the one
    // in the callback rely on.
    QPointer<TkvPE201DU> dialog;
    CreateModuleOfClass<TkvPE201DU>(QStringLiteral("TkvPE201DU"), dialog);
    if (!dialog)
        return;
    // Raises if the code cannot be selected, so the dialog is never shown without its source.
    dialog->Copy()->SourceCab->SelectByPKOrRaise(code);
    dialog->SetModuleCaption(QStringLiteral("Duplicar Horario: ") + code);
    dialog->SetFromDate(periods->DesdeFecha->AsDateTime().date());
    QString target;
    bool copied = false;
    // The copy runs inside the callback, while the dialog still holds its nodes and its
    // TScheduleCopy. Cancelling, or a CopySchedule that answers false, leaves copied false and no
    // new card opens.
    ShowModuleModalOwned(dialog, {}, [&](int result) {
        if (result == mrOk && dialog) {
            target = dialog->Target().trimmed();
            copied = dialog->CopySchedule();
        }
    });
    if (!copied)
        return;
    // The target opens in a second card, whose LoadData finds the code in its link key; this card
    // stays on the source.
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPE201"));
    card->Link()->KeyValue = target;
    card->ShowModule();
}

// ---- day rows

TkvPE201D::TkvPE201D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPE201D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Horarios"));
    SetDefaultColumns(
        QStringLiteral("Dia;Tipo;HoraEntrada1;HoraSalida1;HoraEntrada3;HoraEntrada2;HoraSalida2;TotalHoras;"));
    m_connection = ownConnection(this);
    // Opened from the card, the cast finds the card's period and shares it. Opened by key alone,
    // it gives null and the window creates a period of its own.
    m_period = qobject_cast<TdcRHHorariosLin *>(Link()->Master.data());
    if (m_period) {
        SetSharedMaster(true);
    } else {
        m_period = TfwDataComponent::Create<TdcRHHorariosLin>(
            this, QStringLiteral("HorariosLin"), m_connection, SessionContext());
    }
    // The days use this window's connection even when the period belongs to the card.
    m_days = TfwDataComponent::Create<TdcRHHorariosLinDia>(
        this, QStringLiteral("HorariosLinDia"), m_connection, SessionContext());
    m_rules = new TScheduleDayRows(this, *m_days, *m_period);
    DataSets()->Add(m_period->DataSet());
    DataSets()->Add(m_days->DataSet());
    // Main and grid data sets differ on purpose: the caption and navigation follow the period,
    // while the grid lists its days.
    SetMainDataSet(m_period->DataSet());
    SetGridDataSet(m_days->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;DesdeFecha"));
}

// SelectDays takes no key and works from the period handed to m_rules, so an unshared period must
// be selected first. A shared one already stands on the card's row.
void TkvPE201D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Without the card's period the key is the period's (Codigo, DesdeFecha).
    if (!SharedMaster())
        m_period->SelectByPK(Link()->KeyValue);
    m_rules->SelectDays();
}

// With a shared master this moves the card's own period row too, as both windows hold the same
// component.
void TkvPE201D::NavigateRecord(int direction)
{
    if (!NavigateInKeyOrder(*m_period, direction))
        WarningBeep();
}

// ---- duplication

TkvPE201DU::TkvPE201DU(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPE201DU::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Horario"));
    SetButtonsKind(reports::bkDialog);
    m_connection = ownConnection(this);
    m_copy = new TScheduleCopy(this, *m_connection, SessionContext());
    DataSheet()->AddNode(QStringLiteral("Desde Fecha"), kDesdeFechaNode, ntDate);
    TfwDataSheetNode *target = DataSheet()->AddNode(QStringLiteral("Horario Destino"), kDestinoNode, ntString);
    target->LookupClass = QStringLiteral("TluRHHorariosCab");
}

void TkvPE201DU::SetFromDate(const QDate &date)
{
    DataSheet()->NodeByName(kDesdeFechaNode)->SetValue(date);
}

void TkvPE201DU::SetTarget(const QString &code)
{
    DataSheet()->NodeByName(kDestinoNode)->SetValue(code);
}

QString TkvPE201DU::Target() const
{
    return DataSheet()->NodeByName(kDestinoNode)->GetValue().toString();
}

bool TkvPE201DU::CopySchedule()
{
    // The node may return a date-time, which is cut to its day: 08:00 on a given day becomes that
    // day alone. An empty node gives an invalid QDate, which is passed on as it is.
    const QVariant from = DataSheet()->NodeByName(kDesdeFechaNode)->GetValue();
    const QDate date = from.typeId() == QMetaType::QDateTime ? from.toDateTime().date() : from.toDate();
    return m_copy->CopySchedule(Target(), date, WindowAsk());
}

// Only closes the dialog; the copying is left to the opener's callback, which waits for mrOk.
void TkvPE201DU::Execute()
{
    CloseDialogWithOk(this);
}

// ---- the schedule list

TkvPE210::TkvPE210(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPE210::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Horarios"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    m_connection = ownConnection(this);
    m_schedules = TfwDataComponent::Create<TdcRHHorariosCab>(
        this, QStringLiteral("HorariosCab"), m_connection, SessionContext());
    DataSets()->Add(m_schedules->DataSet());
    SetMainDataSet(m_schedules->DataSet());
    SetGridDataSet(m_schedules->DataSet());
    SetEditMode(1);
    SetGridMode(1);
    AddOkMenu();
}

void TkvPE210::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_schedules->SelectAll(QStringLiteral("Codigo"));
}

// On an empty list nothing happens and the window stays open. The result is set before closing
// because the card's Find reads it as the window ends and accepts it only with mrOk.
void TkvPE210::SelectRow()
{
    if (!m_schedules->Active() || m_schedules->IsEmpty())
        return;
    Link()->ResultValue = m_schedules->Codigo->AsString();
    SetModalResult(mrOk);
    CloseModule();
}

// ---- holidays

TkvPETableGrid::Setup TkvPE220::GetSetup() const
{
    return {
        QStringLiteral("Calendario Fiestas"), QStringLiteral("Fecha;Centro;Descripcion;Tipo"), QStringLiteral("Fecha")};
}

// LoadData casts Table() back to this class, so the two must change together.
TfwDataComponent *TkvPE220::MakeTable(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcRHCalendarioFiestas>(
        this, QStringLiteral("Tabla"), connection, SessionContext());
}

// The base loads the rows first, as there must be something to move through. With today between
// two holidays, the calendar opens on the later one.
void TkvPE220::LoadData()
{
    TkvPETableGrid::LoadData();
    GoToFirstHolidayFrom(*static_cast<TdcRHCalendarioFiestas *>(Table()), QDate::currentDate());
}

} // namespace talvo::hr
