/*
 * Draws a month calendar whose day cells are computed from m_days under the warehouse filter, and
 * opens order windows from a day. A warehouse choice goes through SetWarehouseChoice, which keeps
 * the text in m_choice, derives m_filter from it, resets m_days and repaints; DrawDay then asks
 * for each cell again. Only m_choice is stored with the user's data, as the filter can be derived
 * from it.
 */
#include "manufacturing/ui/kvPR585.h"

#include <QMenu>
#include <QPainter>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "framework/util/fwClass.h"
#include "manufacturing/ProductionCalendar.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvStockProduccion.h"
#include "manufacturing/ui/kvPR550.h"
#include "masterdata/dmAlmacenes.h"
#include "reports/ui/fwModLRep.h"

namespace talvo {

namespace {

const QString kCalendarWarehouse = QStringLiteral("Almacen");

} // namespace

TkvPR585::TkvPR585(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleCalendar(owner, embedded, master)
{
}

void TkvPR585::mfOnCreate()
{
    TfwModuleCalendar::mfOnCreate();
    SetModuleCaption(ProductionCalendarCaption(QString()));
    // The calendar reads through a connection of its own, which is opened before the day query is
    // built on it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_days = new TqpBuscarPlanificacionesDia(this, m_connection, CurrentCompany);
    Calendar()->SetLongDayNames(true);
    ShowOptionsPanel(true);

    TfwDataSheet *sheet = OptionsSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *warehouse = sheet->AddNode(QStringLiteral("Almacén"), kCalendarWarehouse, ntString);
    FillWarehouseChoices(CurrentCompany, warehouse->Items());
    warehouse->OnButtonClick = [](TfwDataSheetNode *node) {
        const QVariant code = PickModuleKey(QStringLiteral("TkvGN015"), node->GetValue());
        // A cancelled pick leaves the node's value alone.
        if (code.isValid() && !code.toString().isEmpty())
            node->SetValue(FirstKeyValue(code));
    };
    warehouse->OnChange = [this](TfwDataSheetNode *node) { SetWarehouseChoice(node->GetValue().toString()); };
    sheet->EndUpdate();

    QMenu *calendar = AddMenu(QStringLiteral("Calendario"), QStringLiteral("maCalendario"));
    AddAction(QStringLiteral("Mes"), calendar, 0, -1, QStringLiteral("MesItem"), QString(),
        [this](QAction *) { ViewBar()->DropDown(); });
    QMenu *plan = AddMenu(QStringLiteral("Planificar"), QStringLiteral("maPlanificar"));
    AddAction(QStringLiteral("Nueva"), plan, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { NewOrder(); });
    AddMenuSeparator(plan);
    AddAction(QStringLiteral("Detalle del Dia"), plan, 0, -1, QStringLiteral("DetalleItem"), QString(),
        [this](QAction *) { OpenDayDetail(SelectedDate()); });
}

// The one place that changes the choice, so that text, filter, caption and cells stay in step.
// Without the reset, days read under the former filter could be drawn again.
void TkvPR585::SetWarehouseChoice(const QString &choice)
{
    m_choice = choice.trimmed();
    m_filter = ExpandWarehouseChoice(CurrentCompany, m_choice);
    SetModuleCaption(ProductionCalendarCaption(m_choice));
    m_days->Reset();
    RepaintCalendar();
}

void TkvPR585::SetCalendarDate(const QDate &date)
{
    Calendar()->SetCalendarDate(date);
}

QDate TkvPR585::SelectedDate() const
{
    return Calendar()->CalendarDate();
}

void TkvPR585::LoadUserData()
{
    TfwModuleCalendar::LoadUserData();
    const QString stored = ReadString(kCalendarWarehouse, QString());
    if (TfwDataSheetNode *node = OptionsSheet()->FindNode(kCalendarWarehouse))
        node->SetValue(stored);
    // Called directly as well, so the stored choice is applied whether or not setting the node
    // fires OnChange, or the node exists.
    SetWarehouseChoice(stored);
}

void TkvPR585::SaveUserData()
{
    TfwModuleCalendar::SaveUserData();
    WriteString(kCalendarWarehouse, m_choice);
}

void TkvPR585::LoadData()
{
    TfwModuleCalendar::LoadData();
    Calendar()->SetTodayDate(QDate::currentDate());
    // A key that is no valid date and time leaves the calendar's date as it was. The supply order
    // card passes its delivery date this way.
    if (Link()->KeyValue.canConvert<QDateTime>() && Link()->KeyValue.toDateTime().isValid())
        SetCalendarDate(Link()->KeyValue.toDateTime().date());
}

void TkvPR585::ReloadData()
{
    TfwModuleCalendar::ReloadData();
    m_days->Reset();
    RepaintCalendar();
}

// There is no record to move to here; the step moves the selected date instead.
void TkvPR585::NavigateRecord(int direction)
{
    SetCalendarDate(ProductionCalendarMove(SelectedDate(), direction));
}

// textColor is an in-out argument: it is changed only when the cell has a day number colour. The
// cell is computed while painting, so no exception derived from std::exception may leave the read.
void TkvPR585::DrawDay(QPainter *canvas, const QRect &rect, int, const QDate &date, QColor &textColor)
{
    TProductionDayCell cell;
    try {
        cell = ProductionDayCell(*m_days, m_filter, date, QDate::currentDate());
    } catch (const std::exception &) {
        // A refused filter or a failed read leaves the cell empty; the next
        // change of the choice or refresh tries again.
        m_days->Reset();
    }
    if (cell.Background.isValid())
        canvas->fillRect(rect, cell.Background);
    if (cell.DayNumber.isValid())
        textColor = cell.DayNumber;
    // Font, pen and background mode change below; save and restore keep them from leaking into the
    // next drawing.
    canvas->save();
    QFont font = canvas->font();
    font.setPointSize(8);
    canvas->setFont(font);
    canvas->setBackgroundMode(Qt::TransparentMode);
    if (!cell.Text.isEmpty()) {
        QString lines = cell.Text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The top band belongs to the total: with rect.top() at 100 the rule is drawn at 115 and
        // the text starts at 117.
        canvas->drawText(rect.adjusted(4, 17, 0, 0), Qt::AlignLeft | Qt::AlignTop, lines);
    }
    if (!cell.Total.isEmpty()) {
        canvas->setPen(QColor(192, 192, 192));
        canvas->drawLine(rect.left(), rect.top() + 15, rect.right(), rect.top() + 15);
        // The bold face is set only after the kit lines are drawn, so it applies to the total
        // alone.
        font.setBold(true);
        canvas->setFont(font);
        canvas->setPen(Qt::blue);
        canvas->drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, cell.Total);
    }
    canvas->restore();
}

void TkvPR585::DayChosen(const QDate &date)
{
    // As a modal date picker, choosing a day ends the window with mrOk and opens no detail.
    if (ModalLoop()) {
        CloseWithResult(mrOk);
        return;
    }
    OpenDayDetail(date);
}

void TkvPR585::OpenDayDetail(const QDate &date)
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR581DD"));
    if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(w))
        for (const TProductionDayFilter &f : ProductionDayFilters(date, m_filter))
            report->FieldFilters()->Add(f.Table, f.Field, f.Value);
    ShowModuleModalOwned(w);
    // Orders may have changed in the modal list, so the calendar is read again.
    RefreshData();
}

void TkvPR585::NewOrder()
{
    auto *card = qobject_cast<TkvPR550 *>(CreateModule(QStringLiteral("TkvPR550")));
    if (!card)
        return;
    card->Link()->SetMode(QStringLiteral("INSERT"));
    // Taken before the card opens; the new order gets this day at midnight.
    const QDate day = SelectedDate();
    ShowModuleModalOwned(card, [card, day] {
        TdcOrdenesProduccionCab *cab = card->Controller()->Cab;
        cab->OpenAndAppend();
        cab->Fecha->setAsDateTime(QDateTime(day, QTime(0, 0)));
    });
    RefreshData();
}

} // namespace talvo
