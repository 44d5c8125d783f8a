/*
 * Shows one employee's days in a calendar, finds the employee for it through a query, and writes
 * one absence for many employees at once. Each window opens its own connection in mfOnCreate and
 * creates its data components on it, so mfOnCreate has to run before the methods that use them.
 * The two query windows share setUpEmployeeQuery for their design and rowToActOn for what a chosen
 * row does. The calendar reads schedule and presence while it paints, one day per DrawDay call, so
 * loading, reloading, navigating and data changes each end in a repaint. The mass change goes from
 * ProcessSelected, which takes the reason and the period and asks, to ApplyAbsences, which hands
 * the work to a TMassAbsenceWriter.
 */
#include "hr/ui/kvPE009.h"

#include <QMenu>
#include <QPainter>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/PresenceCalendar.h"
#include "hr/PresenceReports.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

namespace {

const QString kPE009Employees = QStringLiteral("Empleados");
// The names the options get in mfOnCreate and are looked up by later. The readers test for a
// missing option and go on with an empty text or 0, so a name that no longer matches would show up
// as a lost value, not as an error here.
const QString kPE040Motivo = QStringLiteral("Motivo");
const QString kPE040Periodo = QStringLiteral("Periodo");
const QString kPE040Horas = QStringLiteral("Horas");
const QString kPE040Comentario = QStringLiteral("Comentario");

// The employees as the source of a query window, and its design until the
// user makes one.
void setUpEmployeeQuery(TfwQueryMaker &design, TfwQueryMaker &run, TdcRHEmpleados *employees, TfwConnection *connection)
{
    // Columns, filters and order below name their source by this alias, so they have to use the
    // same constant.
    design.Sources().Add(employees, kPE009Employees);
    design.SetConnection(connection);
    run.SetConnection(connection);
    // A design that already has columns belongs to the user: it gets its source and connection,
    // but no default column, filter or order is mixed into it.
    if (design.Cols().Count() > 0)
        return;
    for (const char *f : {"Codigo", "Alias", "Centro", "Departamento", "Horario"})
        design.Cols().Add(kPE009Employees, QLatin1String(f));
    for (const char *f : {"Codigo", "Alias", "Centro", "Departamento"})
        design.Filters().Add(kPE009Employees, QLatin1String(f));
    design.Order().Add(kPE009Employees, QStringLiteral("Codigo"));
}

// The key of the result row acted on; none without a row, and none once a
// look-up window has returned it and closed.
std::optional<QVariant> rowToActOn(TfwModuleForm &window, TfwQueryMaker &run)
{
    TfwQuery *q = run.GetQuery();
    // No query, a closed one and an empty result all end as nullopt, so the callers need one test
    // only.
    if (!q || !q->Active() || q->IsEmpty())
        return std::nullopt;
    const QVariant key = run.KeyCols().FieldValues();
    if (window.Link()->Mode() != QLatin1String("LOOKUP"))
        return key;
    // The result is complete before the window closes, so whoever opened the look-up can read it
    // as soon as it learns of mrOk. The caller gets nullopt after that and opens nothing on top of
    // the closing window.
    window.Link()->SetResultKind(QStringLiteral("PK"));
    window.Link()->ResultValue = key;
    window.CloseWithResult(mrOk);
    return std::nullopt;
}

} // namespace

// ---- TkvPE009

TkvPE009::TkvPE009(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleCalendar(owner, embedded, master)
{
}

void TkvPE009::mfOnCreate()
{
    TfwModuleCalendar::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presencia"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The cast gives null without a master and also for a master of another class; in both cases
    // the window makes its own employees. A shared component stays under the opener's control,
    // which is why LoadData and ReloadData neither select in it nor refresh it.
    m_employees = qobject_cast<TdcRHEmpleados *>(Link()->Master.data());
    if (m_employees)
        SetSharedMaster(true);
    else
        m_employees = TfwDataComponent::Create<TdcRHEmpleados>(this, kPE009Employees, m_connection, SessionContext());
    m_presence
        = TfwDataComponent::Create<TdcRHPresencia>(this, QStringLiteral("RHPresencia"), m_connection, SessionContext());
    m_days = new TqpGetHorarios(this, m_connection, SessionContext());
    DataSets()->Add(m_employees->DataSet());
    // The employee is the record of this window. Presence and schedules are not registered as data
    // sets; DrawDay reads them by employee and date.
    SetMainDataSet(m_employees->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Alias"));

    QMenu *calendar = AddMenu(QStringLiteral("&Calendario"), QStringLiteral("maCalendario"));
    // The space bar reaches the day action through the calendar itself; the
    // menu only names it.
    AddAction(QStringLiteral("Modificar Dia\t<espacio>"), calendar, 0, -1, QStringLiteral("ModificarDiaItem"),
        QString(), [this](QAction *) { ModifyDay(SelectedDate()); });
    AddMenuSeparator(calendar);
    AddAction(QStringLiteral("Seleccionar Mes"), calendar, 0, -1, QStringLiteral("SeleccionarMesItem"), QString(),
        [this](QAction *) { ViewBar()->DropDown(); });
}

QDate TkvPE009::SelectedDate() const
{
    return Calendar()->CalendarDate();
}

void TkvPE009::SetCalendarDate(const QDate &date)
{
    Calendar()->SetCalendarDate(date);
}

void TkvPE009::LoadData()
{
    TfwModuleCalendar::LoadData();
    Calendar()->SetTodayDate(QDate::currentDate());
    // Only an own component is positioned by the link's key. A shared one already stands on the
    // opener's employee.
    if (!SharedMaster())
        m_employees->SelectByPK(FirstKeyValue(Link()->KeyValue));
    RepaintCalendar();
}

void TkvPE009::ReloadData()
{
    TfwModuleCalendar::ReloadData();
    // Dropped before the repaint below, or the days would be drawn again from the schedules read
    // earlier.
    m_days->ResetCache();
    if (!SharedMaster() && m_employees->Active())
        m_employees->Refresh();
    RepaintCalendar();
}

void TkvPE009::DataChanged()
{
    TfwModuleCalendar::DataChanged();
    RepaintCalendar();
}

void TkvPE009::NavigateRecord(int direction)
{
    TfwModuleCalendar::NavigateRecord(direction);
    // With a shared master this moves the opener's component too, as both use the same object.
    // When there is nowhere to go the user hears a beep, and the repaint is done all the same.
    if (!m_employees->Navigate(direction))
        WarningBeep();
    RepaintCalendar();
}

// Paints on top of what the base class drew: background, then the presence text, then the holiday.
// PresenceDayCell decides texts and colours, and this method only places them. textColor is a
// reference, so a new colour for the day number goes back to the caller.
void TkvPE009::DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor)
{
    TfwModuleCalendar::DrawDay(canvas, rect, state, date, textColor);
    if (!m_employees->Active() || m_employees->IsEmpty())
        return;
    const int employee = m_employees->Codigo->AsInteger();
    THorariosDia day;
    std::optional<TPresenceDayRow> row;
    try {
        // Both reads share one try, so a cell is painted from schedule and presence together or
        // not at all. An exception must not leave a paint call.
        m_days->GetDay(employee, day, date);
        row = ReadPresenceDay(*m_presence, employee, date);
    } catch (const std::exception &) {
        // A failed read leaves the cell as the calendar drew it; the next
        // paint reads again.
        m_days->ResetCache();
        return;
    }
    const TPresenceDayCell cell = PresenceDayCell(day, row, date, QDate::currentDate());
    // An invalid colour means that the cell has no wish of its own, and what the calendar chose
    // stays.
    if (cell.background.isValid())
        canvas->fillRect(rect, cell.background);
    if (cell.dayNumber.isValid())
        textColor = cell.dayNumber;
    // The painter is the caller's, so the small font and the pens set below are undone by the
    // restore at the end. A return between the two would leak them into whatever is drawn next.
    canvas->save();
    QFont font = canvas->font();
    font.setPointSize(7);
    canvas->setFont(font);
    if (!cell.text.isEmpty()) {
        canvas->setPen(Qt::black);
        // Only the top edge moves: in a cell that starts at y 100 the text starts at 118 and can
        // still wrap down to the cell's bottom, clear of the line above it.
        canvas->drawText(rect.adjusted(0, 18, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, cell.text);
    }
    if (!cell.holiday.isEmpty()) {
        // textColor may already be the cell's day number colour from above, so a holiday without a
        // colour follows the number.
        canvas->setPen(cell.holidayColor.isValid() ? cell.holidayColor : textColor);
        // Here only the left edge moves: a cell that starts at x 40 has its holiday text from x 63
        // on, in the top line.
        canvas->drawText(rect.adjusted(23, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cell.holiday);
    }
    canvas->restore();
}

void TkvPE009::DayChosen(const QDate &date)
{
    ModifyDay(date);
}

void TkvPE009::ModifyDay(const QDate &date)
{
    // Without a current employee there is no code to build the card's key from.
    if (!m_employees->Active() || m_employees->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPE101"), m_employees);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    // The key is the pair of employee code and day at midnight, such as {12, that day 00:00}.
    // TkvPE101::LoadData needs both values to load this day; with the code alone it would load the
    // employee's latest one.
    card->Link()->KeyValue = QVariantList {m_employees->Codigo->AsInteger(), QDateTime(date, QTime(0, 0))};
    ShowModuleModalOwned(card);
    // Runs once the modal card has closed, whatever its result, so the window needs no word on
    // whether the day was changed.
    RefreshData();
}

// ---- TkvPE030

TkvPE030::TkvPE030(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvPE030::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presencia"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_employees = TfwDataComponent::Create<TdcRHEmpleados>(this, kPE009Employees, m_connection, SessionContext());
    setUpEmployeeQuery(*DesignMaker(), *RunMaker(), m_employees, m_connection);
}

void TkvPE030::BuildQuery()
{
    RunDesign(m_employees);
}

void TkvPE030::RowChosen()
{
    const std::optional<QVariant> key = rowToActOn(*this, *RunMaker());
    if (!key)
        return;
    // No master is passed, so the calendar creates its own employees and selects this key in
    // LoadData. Moving through employees there leaves this query's row alone.
    TfwModuleForm *calendar = CreateModule(QStringLiteral("TkvPE009"));
    calendar->Link()->SetKeyKind(QStringLiteral("PK"));
    calendar->Link()->KeyValue = *key;
    calendar->ShowModule();
}

// ---- TkvPE040

TkvPE040::TkvPE040(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvPE040::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Cambios Masivos por Ausencia"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_employees = TfwDataComponent::Create<TdcRHEmpleados>(this, kPE009Employees, m_connection, SessionContext());
    m_reasons = TfwDataComponent::Create<TdcRHMotivosAusencia>(
        this, QStringLiteral("RHMotivosAusencia"), m_connection, SessionContext());
    setUpEmployeeQuery(*DesignMaker(), *RunMaker(), m_employees, m_connection);
    TfwInputField *reason = Options()->Add(QStringLiteral("Motivo Ausencia"), kPE040Motivo, TfwInputField::vtText);
    reason->SetLookupClass(QStringLiteral("TluRHMotivosAusencia"));
    TfwInputField *period = Options()->Add(QStringLiteral("Periodo Ausencia"), kPE040Periodo, TfwInputField::vtText);
    ListPeriodNames(period->GetItems());
    TfwInputField *hours = Options()->Add(QStringLiteral("Horas"), kPE040Horas, TfwInputField::vtList);
    hours->GetItems() = MassAbsenceHoursItems();
    // The same value ApplyAbsences falls back on when the option is not found.
    hours->SetValue(0);
    Options()->Add(QStringLiteral("Comentario"), kPE040Comentario, TfwInputField::vtText);
}

void TkvPE040::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run query is closed and then filled from the design by hand; everything has to be in
    // place before Prepare.
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    for (const auto &j : DesignMaker()->Joins())
        run->Joins().Add(j->LeftTable, j->LeftFields, j->RightTable, j->RightFields, j->JoinType);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // SelectedEmployees reads this column by name from the result, so it is added when the user's
    // design leaves it out.
    if (!run->Cols().Find(kPE009Employees, QStringLiteral("Codigo")))
        run->Cols().Add(kPE009Employees, QStringLiteral("Codigo"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // rowToActOn takes a row's key from these columns, and the key comes from the component, not
    // from the design.
    run->KeyCols().AssignKeyFields(m_employees);
    run->Prepare();
    run->Open();
}

void TkvPE040::ShowDetail()
{
    const std::optional<QVariant> key = rowToActOn(*this, *RunMaker());
    if (!key)
        return;
    OpenModuleWindow(QStringLiteral("TkvPE002"), FirstKeyValue(*key), false);
}

QList<int> TkvPE040::SelectedEmployees() const
{
    QList<int> out;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return out;
    for (int i = 0; i < Selection()->Count(); ++i) {
        // The selection holds bookmarks as text. Each one moves the query itself to its row, so
        // the query ends on the last ticked row and not where it stood before. With nothing ticked
        // the list is empty.
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        out << q->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    }
    return out;
}

void TkvPE040::ProcessSelected()
{
    const TfwInputField *reason = Options()->FindField(kPE040Motivo);
    // This also leaves m_reasons on the chosen reason, which ApplyAbsences reads from there
    // instead of from the option.
    m_reasons->SelectByPKOrRaise(reason ? reason->GetValue().toString().trimmed() : QString());
    const TfwInputField *period = Options()->FindField(kPE040Periodo);
    const auto [from, to] = BoundedPeriod(
        period ? period->GetValue().toString() : QString(), QStringLiteral("Debe Indicar el Periodo de la Ausencia"));
    // Up to here nothing has been written, and a refusal leaves the wizard on its page.
    if (!ConfirmYes(QStringLiteral("¿Confirma el Cambio Masivo?")))
        return;
    // An exception from the change skips the lines below, so the closing message appears only
    // after a run that came to its end.
    ApplyAbsences(SelectedEmployees(), from, to);
    ShowMessageOfType(QStringLiteral("Proceso Finalizado."), QString(), mtInformation);
    ShowFiltersPage();
    TfwModuleStatusBar::Instance().ShowStatus(QString());
}

// Needs m_reasons to stand on the wanted reason, as ProcessSelected sees to. Hours and comment
// come from the options, employees and dates from the caller.
void TkvPE040::ApplyAbsences(const QList<int> &employees, const QDate &from, const QDate &to)
{
    TMassAbsenceChange change;
    change.reason = m_reasons->Codigo->AsString();
    change.from = from;
    change.to = to;
    const TfwInputField *hours = Options()->FindField(kPE040Horas);
    change.hours = hours ? hours->GetValue().toInt() : 0;
    const TfwInputField *comment = Options()->FindField(kPE040Comentario);
    change.comment = comment ? comment->GetValue().toString() : QString();

    TfwHourglass hourglass;
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    // Ends the status bar's process in its destructor, so the bar is released also when Apply
    // throws. It is declared after the hourglass and therefore goes first.
    struct Progress {
        explicit Progress(TfwModuleStatusBar &b, int steps)
            : bar(b)
        {
            bar.BeginProcess();
            // The bar is as long as the list of employees: 12 codes make 12 steps.
            bar.BeginProgress(steps);
            bar.SetProcessTask(QStringLiteral("Iniciando..."));
        }
        ~Progress() { bar.EndProcess(); }
        TfwModuleStatusBar &bar;
    } progress(bar, int(employees.size()));
    TMassAbsenceWriter writer(m_connection, SessionContext());
    // Both callbacks have to be set before Apply, which is where the writer does its work.
    writer.task = [](const QString &alias) { TfwModuleStatusBar::Instance().SetProcessTask(alias); };
    writer.step = [] { TfwModuleStatusBar::Instance().StepProgress(); };
    writer.Apply(employees, change);
}

} // namespace talvo::hr
