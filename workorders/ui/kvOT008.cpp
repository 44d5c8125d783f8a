/*
 * Paints a calendar with the workshop planning of one centre and opens the appointments of a
 * chosen day in a list. The calendar form gets each cell's contents from m_days, which is reset on
 * a reload, and refreshes on a timer and after a window that may have changed appointments. The
 * list form builds its query once; each search then replaces the filters from its day, centre and
 * type tab. Day and centre must be set before the list is shown, because its first showing runs
 * the search.
 */
#include "workorders/ui/kvOT008.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QLocale>
#include <QPointer>
#include <memory>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT008.h"
#include "workorders/ui/kvOT005.h"

namespace talvo::workorders {

namespace {

// Names the header component as well as the table in the query's joins, columns, filters and
// order, so all of them must use this one text.
const QString kHeaders = QStringLiteral("OTOrdenCab");

// A new appointment planned for `day` on its card, shown modally; its
// number, empty when none was made.
QString newPlannedAppointment(const QDate &day)
{
    // The unique_ptr takes the card over as soon as it is made, so it is deleted on return and
    // also when NewFromPlanning throws.
    QPointer<TkvOT005> card;
    CreateModuleOfClass<TkvOT005>(QStringLiteral("TkvOT005"), card);
    const std::unique_ptr<TkvOT005> owned(card.data());
    return card->NewFromPlanning(0, day);
}

} // namespace

// ---- TkvOT008

TkvOT008::TkvOT008(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleCalendar(owner, embedded, master)
{
}

void TkvOT008::mfOnCreate()
{
    TfwModuleCalendar::mfOnCreate();
    SetModuleCaption(QStringLiteral("Calendario Planificación Taller: "));
    m_connection = SessionConnection;
    m_days = new TOTPlanningDays(this, m_connection, SessionContext());
    Calendar()->SetLongDayNames(true);
    Calendar()->TodayColor = TOTPlanningDays::TodayFill;

    QMenu *calendar = AddMenu(QStringLiteral("&Calendario"), QStringLiteral("maCalendario"));
    AddAction(QStringLiteral("Centro"), calendar, 0, -1, QStringLiteral("CentroItem"), QString(),
        [this](QAction *) { guarded([this] { ChooseCentre(); }); });
    AddMenuSeparator(calendar);
    AddAction(QStringLiteral("Mes"), calendar, 0, -1, QStringLiteral("MesItem"), QString(),
        [this](QAction *) { ViewBar()->DropDown(); });
    QMenu *appointments = AddMenu(QStringLiteral("&Cita"), QStringLiteral("maCita"));
    AddAction(QStringLiteral("Insertar"), appointments, 0, -1, QStringLiteral("InsertarItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { NewAppointment(); }); });
    AddMenuSeparator(appointments);
    AddAction(QStringLiteral("Ver Citas Dia"), appointments, 0, -1, QStringLiteral("VerDiaItem"), QString(),
        [this](QAction *) { guarded([this] { OpenDayList(Calendar()->CalendarDate()); }); });

    // Other users' appointments appear without the user asking.
    m_refresh = new QTimer(this);
    // 30000 ms, so the calendar refreshes every half minute; the timer is a child of the form and
    // ends with it.
    m_refresh->setInterval(30000);
    connect(m_refresh, &QTimer::timeout, this, [this] { guarded([this] { RefreshData(); }); });
    m_refresh->start();
}

void TkvOT008::LoadData()
{
    TfwModuleCalendar::LoadData();
    Calendar()->SetTodayDate(QDate::currentDate());
    Calendar()->SetCalendarDate(QDate::currentDate());
    SetCentre(State().UserCentre());
}

// Sets the centre and the caption without asking for a reload; a caller whose calendar is already
// on show must reload afterwards, as ChooseCentre does.
void TkvOT008::SetCentre(const QString &centre)
{
    m_days->SetCentre(centre);
    SetModuleCaption(QStringLiteral("Calendario Planificación Taller: ") + centre);
}

QString TkvOT008::Centre() const
{
    return m_days->Centre();
}

void TkvOT008::ChooseCentre()
{
    TfwModuleForm *selector = CreateModule(QStringLiteral("TkvGN041"));
    QVariant chosen;
    const int result = ShowModuleModalOwned(selector, {}, [selector, &chosen](int modalResult) {
        if (modalResult == mrOk)
            chosen = selector->Link()->ResultValue;
    });
    // OK without a value counts as no choice and the centre stays.
    if (result != mrOk || !chosen.isValid())
        return;
    SetCentre(chosen.toString());
    ReloadData();
}

void TkvOT008::ReloadData()
{
    TfwModuleCalendar::ReloadData();
    // The kept days go too, so that cells drawn afterwards are not painted from what was read
    // before.
    m_days->Reset();
}

void TkvOT008::DataChanged()
{
    TfwModuleCalendar::DataChanged();
    // The cells are painted from m_days by DrawDay, so a change of data has to ask for the
    // painting.
    RepaintCalendar();
}

void TkvOT008::NavigateRecord(int direction)
{
    // One step of the navigator is a month here, not a record.
    NavigateMonths(direction);
}

void TkvOT008::DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor)
{
    // The base draws the cell first, as the planning is painted over it.
    TfwModuleCalendar::DrawDay(canvas, rect, state, date, textColor);
    TOTPlanningDay day;
    // The read happens in the middle of Qt's painting, which an exception must not escape from, so
    // it is caught here.
    try {
        day = m_days->Day(date, QDate::currentDate());
    } catch (const std::exception &) {
        // A failed read leaves the cell as the calendar drew it; the next
        // refresh reads again.
        m_days->Reset();
        return;
    }
    TOTPlanningDays::Paint(*canvas, rect, day, textColor);
}

void TkvOT008::DayChosen(const QDate &date)
{
    guarded([this, date] { OpenDayList(date); });
}

void TkvOT008::OpenDayList(const QDate &day)
{
    // Made here, not by class name: only the calendar opens it.
    auto *list = new TkvOT009();
    list->SetClassName(QStringLiteral("TkvOT009"));
    try {
        // Until ShowModuleModalOwned takes the list over it has no owner, so a throw from this
        // step must delete it by hand before going on.
        list->AfterConstruction();
    } catch (...) {
        delete list;
        throw;
    }
    // Both go in before the list is shown, since its first search filters by them and puts them in
    // the caption.
    list->SetDay(day);
    list->SetCentre(Centre());
    ShowModuleModalOwned(list);
    RefreshData();
}

void TkvOT008::NewAppointment()
{
    // The number returned is not needed: the calendar refreshes whether or not an appointment was
    // made.
    newPlannedAppointment(Calendar()->CalendarDate());
    RefreshData();
}

// ---- TkvOT009

TkvOT009::TkvOT009(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
}

void TkvOT009::mfOnCreate()
{
    TfwLocateForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Citas"));
    TfwConnection *connection = SessionConnection;
    // Describes the header table to the query maker; the rows on show come from the maker's
    // QueryData, not from this component.
    m_headers = TfwDataComponent::Create<TdcOTOrdenCab>(this, kHeaders, connection, SessionContext());
    m_headers->SetClass(otcCita);
    m_types
        = TfwDataComponent::Create<TdcOTOrdenTipos>(this, QStringLiteral("OTOrdenTipos"), connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_headers);
    m_maker->Joins().AddSQLDirect(AppointmentWorkOrderJoin())->LeftTable = kHeaders;
    for (const QString &c : AppointmentDayColumns())
        m_maker->Cols().Add(kHeaders, c);
    // A computed column: it holds an integer, which Search turns into text for display.
    m_maker->Cols().AddExpression(QStringLiteral("Entregado"), AppointmentWorkOrderPhase(),
        QStringLiteral("Situación OT"), FilterFieldType::Integer);
    // Search narrows the rows to one planned date, so in the list the hour decides the order.
    m_maker->Order().Add(kHeaders, QStringLiteral("FechaPrevista"));
    m_maker->Order().Add(kHeaders, QStringLiteral("HoraPrevista"));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("OTDestino;Entregado;HoraPrevista;VenNombre;Matricula;Marca;Modelo;Expediente;"
                                     "Asesor;RequerimientosCliente;Comentario;Estado;VenTelefono;Numero;OTDestino"));
    AddRecordMenu(1 | 2, QStringLiteral("Cita"));
    ShowSearchPanel(false);

    // The types are read first because the tabs are built from their rows.
    m_types->SelectAll(QStringLiteral("Codigo"));
    m_tabs = AddTypeTabs(*m_types->DataSet(), QStringLiteral("Codigo"), [this](int index) { typeTabChange(index); });
}

void TkvOT009::ModuleShown()
{
    TfwLocateForm::ModuleShown();
    // The exchange clears the flag while reading it, so a later showing keeps the user's tab and
    // rows.
    if (std::exchange(m_firstShow, false)) {
        // Changing the tab can call typeTabChange, which would search by itself; the flag holds
        // that back, so one search runs and not two.
        m_settingTab = true;
        m_tabs->setCurrentIndex(0);
        m_settingTab = false;
        RunSearch(QString());
    }
}

void TkvOT009::typeTabChange(int index)
{
    // Index 0, or -1 for no tab, gives an empty type and so no type filter; a later tab gives its
    // caption, which becomes the filter's expression.
    m_type = index <= 0 ? QString() : m_tabs->tabText(index);
    if (!m_settingTab)
        RunSearch(QString());
}

void TkvOT009::Search(const QString &)
{
    SetModuleCaption(
        QStringLiteral("Citas: ") + QLocale().toString(m_day, QLocale::ShortFormat) + QStringLiteral(" - ") + m_centre);
    // Each search starts without filters; otherwise those of the last type or day would still
    // apply beside the new ones.
    m_maker->Close();
    m_maker->Filters().Clear();
    if (!m_type.isEmpty())
        m_maker->Filters().Add(kHeaders, QStringLiteral("TipoOT"))->Expression = m_type;
    // The day goes in as text, day first: 5 March 2024 becomes 05/03/2024.
    m_maker->Filters().Add(kHeaders, QStringLiteral("FechaPrevista"))->Expression
        = m_day.toString(QStringLiteral("dd/MM/yyyy"));
    m_maker->Filters().Add(kHeaders, QStringLiteral("Clase"))->Expression = QStringLiteral("0");
    m_maker->Filters().Add(kHeaders, QStringLiteral("Centro"))->Expression = m_centre;
    try {
        m_maker->Prepare();
        m_maker->Open();
    } catch (const std::exception &) {
        // A list that cannot be read stays empty.
        m_maker->Close();
        return;
    }
    dataset::DataSet *rows = m_maker->QueryData();
    // Done after Open, on the fields of the rows just read; a field that is not found is passed
    // over.
    if (dataset::Field *f = rows->FindField(QStringLiteral("HoraPrevista")))
        MakeHHMMField(*f);
    if (dataset::Field *f = rows->FindField(QStringLiteral("Entregado"))) {
        f->setAlignment(dataset::Alignment::Left);
        // The handler outlives this call, so it keeps its own copy of the texts. The value is an
        // index into them: 0 shows the first text, and a number outside the list shows an empty
        // one instead of failing.
        const QStringList texts = OTEntregadoTexts();
        f->OnGetText = [texts](dataset::Field &field, QString &text, bool) {
            text = field.IsNull() ? QString() : texts.value(field.AsInteger());
        };
    }
}

QString TkvOT009::currentNumber() const
{
    const dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return {};
    return rows->FieldByName(QStringLiteral("Numero"))->AsString();
}

void TkvOT009::DoRefresh(const QString &key)
{
    // A closed list, not yet searched or left closed by a failed search, is not refreshed here.
    if (!m_maker->QueryData()->Active())
        return;
    // A given key wins over the current row. The current number is read before Search runs, as
    // Search closes the rows it comes from.
    SearchKeepingRow(QStringLiteral("Numero"), key.isEmpty() ? currentNumber() : key, [this] { Search(QString()); });
}

void TkvOT009::AcceptRow()
{
    EditRecord();
}

void TkvOT009::EditRecord()
{
    const dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return;
    // An appointment that has led to a work order opens that order, otherwise its own card.
    // Trimming makes a value of mere blanks count as none.
    const QString destino = rows->FieldByName(QStringLiteral("OTDestino"))->AsString().trimmed();
    TfwModuleForm *card = nullptr;
    if (!destino.isEmpty()) {
        card = CreateModule(QStringLiteral("TkvOT002"));
        card->Link()->KeyValue = QVariantList {otcOrden, destino};
    } else {
        card = CreateModule(QStringLiteral("TkvOT005"));
        card->Link()->KeyValue = QVariantList {otcCita, currentNumber()};
    }
    ShowModuleModalOwned(card);
    // With an empty key the list is read again and returns to the row that was just open.
    DoRefresh(QString());
}

void TkvOT009::InsertRecord()
{
    // Empty when no appointment was made; DoRefresh below then keeps the current row instead of
    // looking for a new one.
    const QString numero = newPlannedAppointment(m_day);
    ClearSearchText();
    // Back to the first tab, since a type filter could hide the new appointment from the refresh.
    // The flag stops the tab change from searching, as DoRefresh does so below.
    m_settingTab = true;
    m_tabs->setCurrentIndex(0);
    m_settingTab = false;
    // Leaves the type empty whether or not the tab change has called back.
    m_type.clear();
    DoRefresh(numero);
}

} // namespace talvo::workorders
