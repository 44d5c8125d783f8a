/*
 * Edits work schedules held on three levels: a header, its dated periods and the day rows of each
 * period. The controller has its document read the periods again whenever the header changes. The
 * day rows follow the current period, which is posted before a day row is added or saved. The copy
 * walks the same levels from top to bottom and writes them under another code in one transaction.
 * Periods hang from Codigo and day rows from Codigo and DesdeFecha, so the selections in each part
 * are built on those keys.
 */
#include "hr/WorkScheduleEditing.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwUtilsDates.h"
#include "hr/dmPersonal.h"
#include "masterdata/MasterNavigation.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

const QString kCodigo = QStringLiteral("Codigo");
const QString kDesdeFecha = QStringLiteral("DesdeFecha");

bool editing(const TfwDataComponent &dc)
{
    return dc.Active() && (dc.State() == DataSetState::Edit || dc.State() == DataSetState::Insert);
}

// Adds `handler` after whatever the field already did on a change.
void chainChange(dataset::Field *field, std::function<void()> handler)
{
    // The old handler is copied before it is replaced; the new one calls that copy, so the field's
    // own reaction still runs first.
    auto previous = field->OnChange;
    field->OnChange = [previous, handler = std::move(handler)](dataset::Field &f) {
        if (previous)
            previous(f);
        handler();
    };
}

bool selectPeriodsFrom(TdcRHHorariosLin &periods, const QString &code, const QDate &from)
{
    // An invalid QTime with a valid date means midnight, so a period that starts on `from` itself
    // is included.
    return periods.SelectWhere(QVariantList {kCodigo, kDesdeFecha}, 0, kDesdeFecha,
        QVariantList {code, QDateTime(from, QTime())}, QVariantList {QStringLiteral("="), QStringLiteral(">=")});
}

void selectDaysOf(TdcRHHorariosLinDia &days, const QString &code, const QDateTime &from)
{
    // The start must match exactly, since a day row carries the DesdeFecha of the period it
    // belongs to.
    days.SelectWhere(QVariantList {kCodigo, kDesdeFecha}, 0, QStringLiteral("Dia"), QVariantList {code, from},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace

// ---- the document

TScheduleDocument::TScheduleDocument(QObject *owner, TdcRHHorariosCab *header, TdcRHHorariosLin *periods,
    TfwConnection &connection, const TfwContext &context)
    : TfwDocument(owner, connection, context)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    Attach(header, nullptr, {kCodigo}, TfwNumbering {});
    // Periods have no line number, hence the empty field name; their start date gives the order.
    AddLineSet({.Lines = periods,
        .LineNumberField = QString(),
        .LineOrder = kDesdeFecha,
        .LineNumberStep = 1,
        .Check = {},
        .Defaults = {},
        .Calculate = {}});
}

// ---- the controller

TpcEdicionHorarios::TpcEdicionHorarios(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
{
    // A connection made here is opened at once, because the components and the document below are
    // built on it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    Cab = TfwDataComponent::Create<TdcRHHorariosCab>(this, QStringLiteral("HorariosCab"), m_connection, context);
    Lin = TfwDataComponent::Create<TdcRHHorariosLin>(this, QStringLiteral("HorariosLin"), m_connection, context);
    Lin->CalculateSchedules = true;

    DataSet *header = Cab->DataSet();
    // These events change the current header without going through SelectSchedule, so the periods
    // must be read again. The handlers use m_document, which is made last: nothing may insert,
    // cancel or delete on Cab before the constructor ends.
    for (const DataSetEvent event : {DataSetEvent::AfterInsert, DataSetEvent::AfterCancel, DataSetEvent::AfterDelete})
        header->setEvent(event, [this](DataSet &) { SelectPeriods(); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(Lin->CALHorarios))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenPeriodDays(); };

    // Made last, so that its handlers run after the controller's.
    m_document = new TScheduleDocument(this, Cab, Lin, *m_connection, context);
}

TpcEdicionHorarios::~TpcEdicionHorarios()
{
    // Deleted by hand because it is attached to Cab and Lin. QObject would delete its children
    // only after this body, with no promise that the document goes before them.
    delete m_document;
    m_document = nullptr;
}

bool TpcEdicionHorarios::SelectSchedule(const QVariant &key)
{
    const bool found = Cab->SelectByPK(key);
    // Also done when the key was not found, so that the periods of the schedule shown before do
    // not stay on screen.
    SelectPeriods();
    return found;
}

void TpcEdicionHorarios::SelectPeriods()
{
    m_document->ReadLines();
}

bool TpcEdicionHorarios::NavigateSchedule(int direction)
{
    // When there is nowhere to go the periods are left as they are, without a new read.
    if (!NavigateInKeyOrder(*Cab, direction))
        return false;
    SelectPeriods();
    return true;
}

void TpcEdicionHorarios::OpenPeriodDays()
{
    // Saving comes first so that the day rows are opened on a stored period, and the test for an
    // empty list comes after it because the save can change the rows.
    if (SaveChanges)
        SaveChanges();
    if (!Lin->Active() || Lin->IsEmpty())
        return;
    if (OnOpenPeriodDays)
        OnOpenPeriodDays();
    // The period's weekly text follows the day rows just edited.
    Lin->Edit();
    // No field is set and nothing is posted; the edit is opened only to be dropped.
    Lin->Cancel();
}

int TpcEdicionHorarios::PeriodCount() const
{
    return Lin->Active() ? Lin->DataSet()->RecordCount() : 0;
}

void TpcEdicionHorarios::DeleteConfirmText(dataset::DataSet *ds, QString &text) const
{
    // When neither branch applies, `text` keeps what the caller put in it.
    if (ds == Cab->DataSet() && HeaderDeleteText)
        text = HeaderDeleteText(PeriodCount());
    else if (ds == Lin->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

// ---- day rows

TScheduleDayRows::TScheduleDayRows(QObject *owner, TdcRHHorariosLinDia &days, TdcRHHorariosLin &period)
    : QObject(owner)
    , m_days(days)
    , m_period(period)
{
    // Set before the link to the period is made, so that a change of period reported from then on
    // reaches SelectDays.
    m_days.OnMasterChange = [this](TfwDataComponent &) { SelectDays(); };
    m_days.SetMasterDataSet(m_period.DataSet());
    DataSet *ds = m_days.DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](DataSet &) {
        // This is the last moment at which the old row is still current; once the insert has begun
        // its values can't be read for the new row.
        remember();
        postPeriod();
    });
    // Repeated here because the period may have been put back into edit after the day row was
    // started.
    ds->setEvent(DataSetEvent::BeforePost, [this](DataSet &) { postPeriod(); });
    m_days.OnNewRecord = [this](TfwDataComponent &) { newRow(); };

    dataset::Field *const times[] = {m_days.HoraEntrada1, m_days.HoraSalida1, m_days.HoraEntrada2, m_days.HoraSalida2,
        m_days.HoraEntrada3, m_days.HoraSalida3};
    // The four times; the pauses are free.
    for (dataset::Field *time : {times[0], times[1], times[2], times[3]}) {
        time->OnValidate = [](dataset::Field &field) {
            const QString text = field.AsString().trimmed();
            // An empty time is accepted, so a day can have only one entry and exit, or none.
            if (!text.isEmpty() && !IsValidHHMM(text))
                RaiseStop(QStringLiteral("Valor Incorrecto"));
        };
    }
    for (dataset::Field *time : times) {
        // The pauses are included because a change in them has to bring the total up to date as
        // well.
        chainChange(time, [this] { m_days.ComputeTotalHoras(); });
        // Typed through the "00:00" mask: the colon is not stored.
        time->OnSetText = [](dataset::Field &field, const QString &text) {
            // "08:30" is stored as "0830", the form that IsValidHHMM tests, and a mask left blank
            // is stored as empty text.
            field.setAsString(QString(text).remove(QLatin1Char(':')).trimmed());
        };
    }
}

void TScheduleDayRows::SelectDays()
{
    if (!m_period.Active() || m_period.IsEmpty()) {
        // The selection is still made when there is no period, so that it replaces the rows of the
        // last one.
        selectDaysOf(m_days, QString(), QDateTime());
        return;
    }
    selectDaysOf(m_days, m_period.Codigo->AsString(), m_period.DesdeFecha->AsDateTime());
}

void TScheduleDayRows::remember()
{
    // Cleared first, so that an insert into an empty list does not pick up values from an earlier
    // period.
    m_remembered = {};
    if (!m_days.Active() || m_days.IsEmpty())
        return;
    const dataset::Field *times[6] = {m_days.HoraEntrada1, m_days.HoraSalida1, m_days.HoraEntrada2, m_days.HoraSalida2,
        m_days.HoraEntrada3, m_days.HoraSalida3};
    for (int i = 0; i < 6; ++i)
        m_remembered.times[i] = times[i]->AsString();
    m_remembered.total = m_days.TotalHoras->Value();
    m_remembered.day = m_days.Dia->AsInteger();
}

// Starts the new row as a copy of the one that was current, moved on by one day, so a week of
// equal days needs its times typed once.
void TScheduleDayRows::newRow()
{
    dataset::Field *times[6] = {m_days.HoraEntrada1, m_days.HoraSalida1, m_days.HoraEntrada2, m_days.HoraSalida2,
        m_days.HoraEntrada3, m_days.HoraSalida3};
    for (int i = 0; i < 6; ++i)
        if (!m_remembered.times[i].isEmpty())
            times[i]->setAsString(m_remembered.times[i]);
    // Must follow the times: setting each of them runs ComputeTotalHoras, which would overwrite a
    // total that had been entered by hand.
    m_days.TotalHoras->setValue(m_remembered.total);
    // After day 3 comes 4; after 7 there is no next day and Dia is not set here.
    if (m_remembered.day < 7)
        m_days.Dia->setAsInteger(m_remembered.day + 1);
}

void TScheduleDayRows::postPeriod()
{
    // Does nothing unless the period is being edited or inserted, so it can be called before each
    // write.
    if (editing(m_period))
        m_period.Post();
}

// ---- the copy

TScheduleCopy::TScheduleCopy(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    TfwConnection *c = &m_connection;
    // Source and target have components of their own over the same tables, so writing the copy
    // does not move the row being read.
    SourceCab = TfwDataComponent::Create<TdcRHHorariosCab>(this, QStringLiteral("OrigenCab"), c, context);
    SourcePeriods = TfwDataComponent::Create<TdcRHHorariosLin>(this, QStringLiteral("OrigenLin"), c, context);
    SourceDays = TfwDataComponent::Create<TdcRHHorariosLinDia>(this, QStringLiteral("OrigenLinDia"), c, context);
    TargetCab = TfwDataComponent::Create<TdcRHHorariosCab>(this, QStringLiteral("DestinoCab"), c, context);
    TargetPeriods = TfwDataComponent::Create<TdcRHHorariosLin>(this, QStringLiteral("DestinoLin"), c, context);
    TargetDays = TfwDataComponent::Create<TdcRHHorariosLinDia>(this, QStringLiteral("DestinoLinDia"), c, context);
}

QString TScheduleCopy::NoTargetText()
{
    return QStringLiteral("Debe Indicar el código del horario de destino");
}

QString TScheduleCopy::ReplaceQuestion(const QString &target, const QDate &from)
{
    return QStringLiteral("En el horario de destino: ") + target
        + QStringLiteral(" ya existen lineas con horarios definidos a partir del dia ") + DateToStr(from)
        + QStringLiteral(", sí continua estos seran sustituidos ¿Confirma la duplicación?");
}

// SourceCab must already be on the schedule to copy. Returns false only when the user answers No;
// an empty target stops with a message.
bool TScheduleCopy::CopySchedule(const QString &target, const QDate &from, const TfwAsk &ask)
{
    const QString code = target.trimmed();
    if (code.isEmpty())
        RaiseStop(NoTargetText());
    const QString source = SourceCab->Codigo->AsString();

    // Asked before anything is written, so that No leaves both schedules untouched.
    const bool exists = TargetCab->SelectByPK(code);
    // The question comes up only if the target exists and has periods from that date on; a new
    // code or an empty range is copied without asking.
    if (exists && selectPeriodsFrom(*TargetPeriods, code, from) && !AskYes(ask, ReplaceQuestion(code, from)))
        return false;

    // Header, periods and day rows belong to one transaction, committed only after the last row is
    // written.
    TfwTransaction transaction(m_connection);
    if (exists) {
        TargetCab->Edit();
        TargetCab->Post();
    } else {
        TargetCab->OpenAndAppend();
        // The list names the fields that are not copied. The code is set below, and the new
        // schedule does not take over the description of the source.
        CopyRecordFields(SourceCab->DataSet(), TargetCab->DataSet(),
            QStringLiteral("Codigo;Descripcion;Creado;Actualizado;Operador"), true);
        TargetCab->Codigo->setAsString(code);
        TargetCab->Post();
    }

    // Only periods that start on or after `from` are copied: with 1 June, one that began on 1
    // January is left out even if it is still in force.
    selectPeriodsFrom(*SourcePeriods, source, from);
    for (SourcePeriods->First(); !SourcePeriods->Eof(); SourcePeriods->Next()) {
        const QDateTime start = SourcePeriods->DesdeFecha->AsDateTime();
        // The replaced period's day rows go with it.
        if (TargetPeriods->SelectByPK(QVariantList {code, start}))
            TargetPeriods->Delete();
        TargetPeriods->OpenAndAppend();
        CopyRecordFields(SourcePeriods->DataSet(), TargetPeriods->DataSet(), kCodigo, true);
        TargetPeriods->Codigo->setAsString(code);
        // Posted before its day rows, which refer to it by code and start date.
        TargetPeriods->Post();

        selectDaysOf(*SourceDays, source, start);
        for (SourceDays->First(); !SourceDays->Eof(); SourceDays->Next()) {
            TargetDays->OpenAndAppend();
            CopyRecordFields(SourceDays->DataSet(), TargetDays->DataSet(), QStringLiteral("Codigo;DesdeFecha"), true);
            TargetDays->Codigo->setAsString(code);
            // Both key fields were left out of the copy and are set by hand, which ties the day
            // row to the new period.
            TargetDays->DesdeFecha->setAsDateTime(start);
            TargetDays->Post();
        }
    }
    transaction.Commit();
    return true;
}

// ---- holidays

void GoToFirstHolidayFrom(TdcRHCalendarioFiestas &holidays, const QDate &today)
{
    if (!holidays.Active() || holidays.IsEmpty())
        return;
    holidays.DisableControls();
    holidays.First();
    // Relies on the rows being in date order. With holidays on 1 May and 15 August, 20 June stops
    // at 15 August; a holiday today is a match too.
    while (!holidays.Eof() && holidays.Fecha->AsDateTime().date() < today)
        holidays.Next();
    // When all the holidays are past, the cursor rests on the latest one instead of beyond the
    // end.
    if (holidays.Eof())
        holidays.Last();
    holidays.EnableControls();
}

} // namespace talvo::hr
