/*
 * Shows a month calendar of one salesman's activities and, from it, a modal list of a single day's
 * activities. The salesman and the route from the options sheet live in members of the calendar; a
 * change of either refreshes the window, and every painted day is counted with them. The list
 * receives its day and salesman before it is shown, runs its first search when shown, and builds
 * its filters from these values and the selected tab. Both windows edit through the activity card
 * and refresh after it closes.
 */
#include "customers/ui/kvCRM021.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "customers/CRMPlanning.h"
#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kActivitiesTable = QStringLiteral("CRMActividades");

} // namespace

// ---- TkvCRM021

TkvCRM021::TkvCRM021(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleCalendar(owner, embedded, master)
{
}

void TkvCRM021::mfOnCreate()
{
    TfwModuleCalendar::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Planificación Actividades"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // One query object serves all the day cells: DrawDay counts through it and ReloadData resets
    // it.
    m_days = new TqpBuscarActividadesDia(this, m_connection, CurrentCompany);
    m_salesman = State().UserRights().crmUser;

    TfwDataSheet *sheet = OptionsSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *salesman = sheet->AddNode(QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), ntString);
    salesman->LookupClass = QStringLiteral("TluVendedores");
    // The start value is set before the handlers below are attached, so it neither runs the
    // salesman check nor starts a refresh while the window is still being built.
    salesman->SetValue(m_salesman);
    // The user's rights are read at each validation, not captured when the window is made.
    salesman->OnValidate = [](TfwDataSheetNode *, QVariant &value) {
        CheckCRMSalesman(CRMSalesmanRule(State().UserRights()), value.toString());
    };
    // The value is trimmed, so a text of blanks only becomes the empty string before it reaches
    // the counts.
    salesman->OnChange = [this](TfwDataSheetNode *node) {
        m_salesman = node->GetValue().toString().trimmed();
        RefreshData();
    };
    // Without activities by route the node does not exist and m_route stays empty, which is what
    // DrawDay then passes on.
    if (CRMActividadesPorRuta()) {
        TfwDataSheetNode *route = sheet->AddNode(QStringLiteral("Ruta"), QStringLiteral("Ruta"), ntString);
        route->LookupClass = QStringLiteral("TluRutas");
        route->OnChange = [this](TfwDataSheetNode *node) {
            m_route = node->GetValue().toString().trimmed();
            RefreshData();
        };
    }
    sheet->EndUpdate();

    QMenu *calendar = AddMenu(QStringLiteral("&Calendario"), QStringLiteral("maCalendario"));
    AddAction(QStringLiteral("Mes"), calendar, 0, -1, QStringLiteral("MesItem"), QString(),
        [this](QAction *) { ViewBar()->DropDown(); });
    QMenu *activities = AddMenu(QStringLiteral("&Actividades"), QStringLiteral("maActividades"));
    AddAction(QStringLiteral("Nueva"), activities, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { NewActivity(); }); });
    AddMenuSeparator(activities);
    AddAction(QStringLiteral("Ver Actividades Dia"), activities, 0, -1, QStringLiteral("VerDiaItem"), QString(),
        [this](QAction *) { guarded([this] { OpenDayList(SelectedDate()); }); });
    AddAction(QStringLiteral("&Conforme"), nullptr, 0, -1, QStringLiteral("ConformeItem"), QString(),
        [this](QAction *) { CloseWithResult(mrOk); });

    // Other users' activities appear without the user asking.
    m_repaint = new QTimer(this);
    // In milliseconds, so the calendar refreshes every 30 seconds.
    m_repaint->setInterval(30000);
    // The window is both the timer's parent and the connection's context object, so no refresh can
    // reach a destroyed window.
    connect(m_repaint, &QTimer::timeout, this, [this] { guarded([this] { RefreshData(); }); });
    m_repaint->start();
}

// Invokable by name through the meta-object, like SelectedDate, so a caller can set and read the
// day without including this class.
void TkvCRM021::SetCalendarDate(const QDate &date)
{
    Calendar()->SetCalendarDate(date);
}

QDate TkvCRM021::SelectedDate() const
{
    return Calendar()->CalendarDate();
}

void TkvCRM021::LoadData()
{
    TfwModuleCalendar::LoadData();
    // Passed at each load instead of once at creation, so a load after midnight moves the mark to
    // the new day.
    Calendar()->SetTodayDate(QDate::currentDate());
}

void TkvCRM021::ReloadData()
{
    // Resets the day query along with the base reload, so the next painting asks for its counts
    // again.
    TfwModuleCalendar::ReloadData();
    m_days->Reset();
}

void TkvCRM021::DataChanged()
{
    TfwModuleCalendar::DataChanged();
    // The counts are painted by DrawDay and not bound to a control, so new data shows only once
    // the calendar is painted again.
    RepaintCalendar();
}

void TkvCRM021::NavigateRecord(int direction)
{
    // The calendar has no current record, so the record commands step through the months.
    NavigateMonths(direction);
}

// Paints one cell from the back to the front: background, pending lines, then the finished text.
// The textColor argument is changed only when the cell brings a valid colour; otherwise the
// caller's colour stands. A failed count is caught here because an exception must not leave a Qt
// paint handler.
void TkvCRM021::DrawDay(QPainter *canvas, const QRect &rect, int, const QDate &date, QColor &textColor)
{
    TCRMDayCell cell;
    try {
        cell = CRMDayCell(*m_days, m_salesman, m_route, date, QDate::currentDate());
    } catch (const std::exception &) {
        // A failed count leaves the cell empty; the next refresh tries again.
        m_days->Reset();
    }
    if (cell.background.isValid())
        canvas->fillRect(rect, cell.background);
    if (cell.dayNumber.isValid())
        textColor = cell.dayNumber;
    if (!cell.pending.isEmpty()) {
        QString lines = cell.pending;
        // drawText breaks lines at the line feed, so the carriage returns are taken out first.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The text starts 4 to the right and 20 below the corner, which leaves the top strip to
        // the finished text: a cell at (100, 50) gets its pending lines from (104, 70).
        canvas->drawText(rect.adjusted(4, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop, lines);
    }
    if (!cell.finished.isEmpty()) {
        QFont font = canvas->font();
        font.setStrikeOut(true);
        // The strike-out font and the grey pen are undone by restore, as the same painter goes
        // back to the caller.
        canvas->save();
        canvas->setFont(font);
        canvas->setPen(Qt::gray);
        canvas->drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, cell.finished);
        canvas->restore();
    }
}

// In a modal loop the window serves as a date picker: it closes with mrOk and the caller reads the
// day through SelectedDate. Otherwise the chosen day opens its list.
void TkvCRM021::DayChosen(const QDate &date)
{
    if (ModalLoop()) {
        CloseWithResult(mrOk);
        return;
    }
    guarded([this, date] { OpenDayList(date); });
}

void TkvCRM021::OpenDayList(const QDate &date)
{
    // Made here, not by class name: only the calendar opens it.
    auto *list = new TkvCRM021A();
    list->SetClassName(QStringLiteral("TkvCRM021A"));
    // The list has no parent, so until ShowModuleModalOwned receives it, a failure in
    // AfterConstruction has to delete it here.
    try {
        list->AfterConstruction();
    } catch (...) {
        delete list;
        throw;
    }
    // Day and salesman must be set before the window is shown, because its first search runs in
    // ModuleShown and reads both.
    list->SetDay(date);
    list->SetSalesman(m_salesman);
    ShowModuleModalOwned(list);
    RefreshData();
}

void TkvCRM021::NewActivity()
{
    // The card starts with the calendar's salesman and the selected day at 0:00. The refresh
    // follows even when nothing was saved.
    WithActivityCard([this](TkvCRM003 &card) {
        card.NewActivity({.vendedor = m_salesman, .fechaInicio = QDateTime(SelectedDate(), QTime(0, 0))});
    });
    RefreshData();
}

// ---- TkvCRM021A

TkvCRM021A::TkvCRM021A(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
}

void TkvCRM021A::mfOnCreate()
{
    TfwLocateForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Actividades"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(this, kActivitiesTable, m_connection, SessionContext());
    m_types = TfwDataComponent::Create<TdcCRMTiposActividad>(
        this, QStringLiteral("CRMTiposActividad"), m_connection, SessionContext());
    // The source, columns and order are set up once; Search replaces only the filters.
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_activities);
    // Numero, Estado and Prioridad have to stay in this list even where the grid does not show
    // them: currentNumber and drawCell read them from the rows.
    QStringList columns {QStringLiteral("Numero"), QStringLiteral("FechaInicio"), QStringLiteral("FechaFin"),
        QStringLiteral("HoraFin"), QStringLiteral("HoraInicio"), QStringLiteral("ClienteNombre"),
        QStringLiteral("ContactoNombre"), QStringLiteral("Tipo"), QStringLiteral("Descripcion"),
        QStringLiteral("Medio"), QStringLiteral("ContactoDepartamento"), QStringLiteral("ContactoTelefono1"),
        QStringLiteral("ContactoTelefono2"), QStringLiteral("ContactoTelefono3"), QStringLiteral("Prioridad"),
        QStringLiteral("Estado"), QStringLiteral("Comentario"), QStringLiteral("Proyecto"),
        QStringLiteral("Expediente"), QStringLiteral("ExpedienteDescripcion")};
    if (CRMActividadesPorRuta())
        columns << QStringLiteral("ClienteRuta");
    for (const QString &c : columns)
        m_maker->Cols().Add(kActivitiesTable, c);
    m_maker->Order().Add(kActivitiesTable, QStringLiteral("FechaInicio"));
    m_maker->Order().Add(kActivitiesTable, QStringLiteral("HoraInicio"));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("HoraInicio;Tipo;Medio;ClienteNombre;Descripcion;ContactoNombre;Prioridad;"
                                     "ContactoDepartamento;ContactoTelefono1;ContactoTelefono2;Comentario;Estado"));
    AddRecordMenu(1 | 2, QStringLiteral("Actividad"));
    ShowSearchPanel(false);

    // The types are selected first because the tabs are made from these rows.
    m_types->SelectAll(QStringLiteral("Codigo"));
    m_tabs = AddTypeTabs(*m_types->DataSet(), QStringLiteral("Codigo"), [this](int index) { tabChanged(index); });

    TfwDBGrid *grid = Grid();
    // With default drawing off, drawCell has to write the text of each cell itself.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
}

// Reads status and priority from the query's current row, so it relies on the grid having moved
// there for the row being painted. A closed or empty query skips the colouring but still draws the
// cell.
void TkvCRM021A::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    const dataset::DataSet *rows = m_maker->QueryData();
    if (rows->Active() && !rows->IsEmpty()) {
        const TCRMRowStyle style = CRMActivityRowStyle(rows->FieldByName(QStringLiteral("Estado"))->AsInteger(),
            rows->FieldByName(QStringLiteral("Prioridad"))->AsInteger(), QDate(), QDate(), {});
        if (style.color.isValid())
            painter.setPen(style.color);
    }
    grid.DrawCellText(painter, rect, column);
}

void TkvCRM021A::ModuleShown()
{
    TfwLocateForm::ModuleShown();
    // std::exchange returns the old flag and clears it, so only the first showing searches.
    // mfOnCreate could not do it, as day and salesman are not known yet at that point.
    if (std::exchange(m_firstShow, false))
        RunSearch(QString());
}

void TkvCRM021A::tabChanged(int index)
{
    // InsertRecord sets this flag while it moves the tab itself, so that its own refresh is the
    // only search.
    if (m_settingTab)
        return;
    // Tab 0 stands for all types and -1 for no tab; both give an empty type. From tab 1 on, the
    // tab's text is the type code to filter by.
    m_type = index <= 0 ? QString() : m_tabs->tabText(index);
    RunSearch(QString());
}

// The search text is ignored: the rows depend only on day, salesman and type. The old filters are
// cleared each time, or those of earlier searches would pile up.
void TkvCRM021A::Search(const QString &)
{
    SetModuleCaption(CRMDayListCaption(m_day, m_salesman));
    m_maker->Close();
    m_maker->Filters().Clear();
    if (!m_type.isEmpty())
        m_maker->Filters().Add(kActivitiesTable, QStringLiteral("Tipo"))->Expression = m_type;
    m_maker->Filters().Add(kActivitiesTable, QStringLiteral("FechaInicio"))->Expression = CRMDayFilterText(m_day);
    m_maker->Filters().Add(kActivitiesTable, QStringLiteral("Vendedor"))->Expression = m_salesman;
    try {
        m_maker->Prepare();
    } catch (const std::exception &) {
        // A salesman text the filter cannot take leaves the list empty.
        m_maker->Close();
        return;
    }
    m_maker->Open();
    dataset::DataSet *rows = m_maker->QueryData();
    for (const char *name : {"HoraInicio", "HoraFin"})
        if (dataset::Field *f = rows->FindField(QLatin1String(name)))
            MakeHHMMField(*f);
}

// Returns 0 when there is no current row; the callers take 0 as "no activity".
int TkvCRM021A::currentNumber() const
{
    const dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return 0;
    return rows->FieldByName(QStringLiteral("Numero"))->AsInteger();
}

void TkvCRM021A::DoRefresh(const QString &key)
{
    // The number is read before the search, which closes the query and loses the row. A key of
    // "57" looks for activity 57; an empty key keeps the current row, and a key that is no number
    // gives 0 and so a null value.
    const int numero = key.isEmpty() ? currentNumber() : key.toInt();
    SearchKeepingRow(
        QStringLiteral("Numero"), numero == 0 ? QVariant() : QVariant(numero), [this] { Search(QString()); });
}

void TkvCRM021A::AcceptRow()
{
    EditRecord();
}

void TkvCRM021A::EditRecord()
{
    const int numero = currentNumber();
    if (numero == 0)
        return;
    WithActivityCard([numero](TkvCRM003 &card) {
        card.Link()->KeyValue = numero;
        card.ShowModuleModal();
    });
    // Looks for the same activity by number, since the edit may have changed its place in the
    // order.
    DoRefresh(QString::number(numero));
}

void TkvCRM021A::InsertRecord()
{
    int numero = 0;
    WithActivityCard([this, &numero](TkvCRM003 &card) {
        numero = card.NewActivity({.vendedor = m_salesman, .fechaInicio = QDateTime(m_day, QTime(0, 0))});
    });
    // Search text and type are dropped so that they cannot hide the new activity.
    ClearSearchText();
    m_settingTab = true;
    m_tabs->setCurrentIndex(0);
    m_settingTab = false;
    // Cleared by hand because tabChanged returned early under the flag.
    m_type.clear();
    // When the card gives back 0 there is no new row to go to, and the empty key keeps the current
    // one.
    DoRefresh(numero == 0 ? QString() : QString::number(numero));
}

} // namespace talvo
