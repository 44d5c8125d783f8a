#include "framework/forms/ui/fwModuleCalendar.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include "framework/forms/core/fwCalendarRules.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

void TfwModuleCalendar::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    SetEditMode(1);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, ClientArea());
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    layout->addWidget(m_splitter);
    m_splitter->installEventFilter(this);

    m_panOptions = new QWidget(m_splitter);
    m_panOptions->setObjectName(QStringLiteral("panOptions"));
    m_panOptions->setMinimumHeight(MinOptionsHeight);
    auto *optionsLayout = new QVBoxLayout(m_panOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_panOptions);
    m_sheet->setObjectName(QStringLiteral("panelSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(QColor(233, 233, 233));
    QPalette sheetPalette = m_sheet->palette();
    sheetPalette.setColor(QPalette::Text, QColor(0, 0, 128));
    m_sheet->setPalette(sheetPalette);
    m_sheet->setFrameShape(QFrame::NoFrame);
    optionsLayout->addWidget(m_sheet);

    auto *panCalendar = new QWidget(m_splitter);
    panCalendar->setObjectName(QStringLiteral("panCalendar"));
    auto *calendarLayout = new QVBoxLayout(panCalendar);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->setSpacing(0);
    auto *bevel = new QFrame(panCalendar);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    calendarLayout->addWidget(bevel);
    m_viewBar = new TfwViewBar(panCalendar);
    m_viewBar->Color = QColor(221, 221, 221);
    m_viewBar->BevelOuter = bvNone;
    m_viewBar->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    m_viewBar->setFixedHeight(24);
    calendarLayout->addWidget(m_viewBar);

    m_calendar = new TfwCalendar(panCalendar);
    m_calendar->SetStartOfWeek(1);
    m_calendar->SetDayBoxes(true);
    m_calendar->HeaderColor = QColor(221, 221, 221);
    m_calendar->TodayColor = m_calendar->Color;
    m_calendar->setCursor(Qt::PointingHandCursor);
    m_calendar->installEventFilter(this);
    calendarLayout->addWidget(m_calendar, 1);
    m_calendar->OnDrawDay
        = [this](TfwCalendar *, QPainter *canvas, int, int, const QRect &rect, int state, const QDate &date,
              QColor &textColor) { DrawDay(canvas, rect, state, date, textColor); };
    m_calendar->OnChange = [this](TfwCalendar *) { dateChanged(); };
    m_splitter->setStretchFactor(1, 1);

    buildMenu();
    m_viewBar->SetViewBarPopUpMenu(m_menu);
    m_viewBar->SetCaption(CalendarViewCaption(m_calendar->CalendarDate()));
}

void TfwModuleCalendar::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Hoy"), this, [this] { m_calendar->SetCalendarDate(QDate::currentDate()); });
    m_menu->addSeparator();
    const QStringList months = formatSettings().longMonthNames;
    for (int m = 1; m <= 12; ++m)
        m_menu->addAction(
            months.value(m - 1), this, [this, m] { m_calendar->SetCalendarDate(QDate(m_calendar->Year(), m, 1)); });
    m_menu->addSeparator();
    for (int y : CalendarMenuYears(QDate::currentDate()))
        m_menu->addAction(
            QString::number(y), this, [this, y] { m_calendar->SetCalendarDate(QDate(y, m_calendar->Month(), 1)); });
}

void TfwModuleCalendar::UpdateEditActions()
{
    TfwModuleDBForm::UpdateEditActions();
    for (QAction *a : {actSaveAndClose, actZoom, actRefresh})
        if (a)
            a->setEnabled(true);
}

void TfwModuleCalendar::dateChanged()
{
    m_viewBar->SetCaption(CalendarViewCaption(m_calendar->CalendarDate()));
    MonthChanged();
}

void TfwModuleCalendar::NavigateMonths(int direction)
{
    TfwCalendar *c = m_calendar;
    switch (direction) {
    case 0:
        c->SetCalendarDate(QDate(c->Year(), 1, 1));
        break;
    case 1:
        c->PrevMonth();
        break;
    case 2:
        c->NextMonth();
        break;
    case 3:
        c->SetCalendarDate(QDate(c->Year(), 12, 31));
        break;
    default:
        break;
    }
}

void TfwModuleCalendar::ReloadData()
{
    TfwModuleDBForm::ReloadData();
    RepaintCalendar();
}

void TfwModuleCalendar::RepaintCalendar()
{
    if (m_calendar)
        m_calendar->update();
}

void TfwModuleCalendar::DrawDay(QPainter *, const QRect &, int, const QDate &, QColor &)
{
}

void TfwModuleCalendar::DayChosen(const QDate &)
{
}

void TfwModuleCalendar::MonthChanged()
{
}

bool TfwModuleCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitter && event->type() == QEvent::Resize && m_pendingOptionsHeight > 0) {
        const int height = m_splitter->height();
        if (height > m_pendingOptionsHeight) {
            m_splitter->setSizes({m_pendingOptionsHeight, height - m_pendingOptionsHeight});
            m_pendingOptionsHeight = 0;
        }
    }
    if (watched == m_calendar) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            DayChosen(m_calendar->CalendarDate());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            DayChosen(m_calendar->CalendarDate());
            return true;
        }
    }
    return TfwModuleDBForm::eventFilter(watched, event);
}

void TfwModuleCalendar::ShowOptionsPanel(bool on)
{
    m_panOptions->setVisible(on);
    m_splitter->handle(1)->setVisible(on);
}

int TfwModuleCalendar::PanOptionsHeight() const
{
    return m_panOptions ? m_panOptions->height() : MinOptionsHeight;
}

void TfwModuleCalendar::LoadUserData()
{
    TfwModuleDBForm::LoadUserData();
    if (!m_splitter)
        return;
    const int height = std::max(MinOptionsHeight, ReadInteger(QStringLiteral("PanOptionsHeight"), MinOptionsHeight));
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Before the window is laid out the splitter has no height yet: sizing
    // it then would leave the calendar none; the first resize sizes it.
    if (total <= height) {
        m_pendingOptionsHeight = height;
        return;
    }
    m_splitter->setSizes({height, total - height});
}

void TfwModuleCalendar::SaveUserData()
{
    TfwModuleDBForm::SaveUserData();
    if (m_panOptions)
        WriteInteger(QStringLiteral("PanOptionsHeight"), std::max(MinOptionsHeight, m_panOptions->height()));
}

void TfwModuleCalendar::FirstActivate()
{
    TfwModuleDBForm::FirstActivate();
    if (m_panOptions && m_panOptions->isVisible())
        m_sheet->setFocus(Qt::OtherFocusReason);
    if (m_calendar)
        m_calendar->setFocus(Qt::OtherFocusReason);
}

} // namespace talvo
