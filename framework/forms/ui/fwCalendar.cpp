/*
 * Paints a month grid and lets keys, mouse and wheel move its chosen date. The date passes through
 * SetCalendarDate(), which rebuilds the layout when year or month changes, repaints and then tells
 * OnChange. Row 0 is the header and rows 1 to m_weeks hold dates; painting and hit testing both
 * take their cells from CellRect(), so they agree. The week count must be computed before the
 * sizes, because the row heights depend on it.
 */
#include "framework/forms/ui/fwCalendar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <qdrawutil.h>

#include "framework/forms/core/fwCalendarRules.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

TfwCalendar::TfwCalendar(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
    , m_today(QDate::currentDate())
{
    setFocusPolicy(Qt::StrongFocus);
    HeaderColor = palette().color(QPalette::Button);
    OtherMonthColor = palette().color(QPalette::Button);
    layoutRows();
}

void TfwCalendar::SetCalendarDate(QDate date)
{
    if (!date.isValid())
        date = QDate::currentDate();
    if (date == m_date)
        return;
    // The number of week rows depends on year and month alone, so going from the 3rd to the 20th
    // of one month repaints without a new layout.
    const bool relayout = date.year() != m_date.year() || date.month() != m_date.month();
    m_date = date;
    if (relayout)
        layoutRows();
    update();
    if (OnChange)
        OnChange(this);
}

// The first OnChange, sent by SetCalendarDate(), still finds UseCurrentDate true; the second comes
// after it is cleared, so a handler can see that the date was set by hand.
void TfwCalendar::setPart(QDate date)
{
    SetCalendarDate(date);
    UseCurrentDate = false;
    if (OnChange)
        OnChange(this);
}

void TfwCalendar::SetYear(int year)
{
    if (year < 1 || year == Year())
        return;
    // A day the new year lacks leaves the date alone: from 29 February 2024, SetYear(2023) finds
    // 29 > 28 and returns. SetMonth() keeps the same rule.
    const QDate first(year, Month(), 1);
    if (Day() > first.daysInMonth())
        return;
    setPart(QDate(year, Month(), Day()));
}

void TfwCalendar::SetMonth(int month)
{
    if (month < 1 || month > 12 || month == Month())
        return;
    if (Day() > QDate(Year(), month, 1).daysInMonth())
        return;
    setPart(QDate(Year(), month, Day()));
}

void TfwCalendar::SetDay(int day)
{
    if (day < 1 || day > m_date.daysInMonth() || day == Day())
        return;
    setPart(QDate(Year(), Month(), day));
}

void TfwCalendar::PrevMonth()
{
    // Starting from the 1st keeps addMonths() from having to shorten the day. 31 March goes to 1
    // February, and the chosen day becomes the 1st in either direction.
    const QDate first(Year(), Month(), 1);
    SetCalendarDate(first.addMonths(-1));
}

void TfwCalendar::NextMonth()
{
    const QDate first(Year(), Month(), 1);
    SetCalendarDate(first.addMonths(1));
}

void TfwCalendar::SetTodayDate(const QDate &date)
{
    m_today = date;
    update();
}

void TfwCalendar::SetStartOfWeek(int day)
{
    // A different first weekday can also change how many rows the month spans, so rows are counted
    // anew and not just repainted.
    m_startOfWeek = day;
    layoutRows();
    update();
}

void TfwCalendar::SetLongDayNames(bool on)
{
    m_longDayNames = on;
    update();
}

void TfwCalendar::SetDayBoxes(bool on)
{
    m_dayBoxes = on;
    update();
}

QDate TfwCalendar::CellDate(int column, int row) const
{
    return CalendarCellDate(Year(), Month(), m_startOfWeek, column, row);
}

QString TfwCalendar::HeaderText(int column) const
{
    const FormatSettings &fs = formatSettings();
    const int weekday = CalendarHeaderWeekday(m_startOfWeek, column);
    return (m_longDayNames ? fs.longDayNames : fs.shortDayNames).value(weekday);
}

void TfwCalendar::SelectedCell(int &column, int &row) const
{
    CalendarCellOfDay(Year(), Month(), m_startOfWeek, Day(), column, row);
}

void TfwCalendar::layoutRows()
{
    m_weeks = CalendarWeeks(Year(), Month(), m_startOfWeek);
    layoutSizes();
}

void TfwCalendar::layoutSizes()
{
    // m_rowHeights needs m_weeks + 1 entries, the header's first, since CellRect() indexes it up
    // to row m_weeks.
    m_colWidths = CalendarColumnWidths(width(), 1);
    m_rowHeights = CalendarRowHeights(height(), 1, HeaderHeight, m_weeks);
}

QRect TfwCalendar::CellRect(int column, int row) const
{
    if (column < 0 || column > 6 || row < 0 || row > m_weeks)
        return QRect();
    // Each cell is followed by a one-pixel grid line: with columns 20 wide, column 2 starts at 21
    // + 21 = 42.
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += m_colWidths[size_t(c)] + 1;
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += m_rowHeights[size_t(r)] + 1;
    return QRect(x, y, m_colWidths[size_t(column)], m_rowHeights[size_t(row)]);
}

bool TfwCalendar::cellAt(const QPoint &p, int &column, int &row) const
{
    // Widening the cell by one pixel gives the grid line to the cell on its left or above, so a
    // click on a line still hits a day.
    for (int r = 0; r <= m_weeks; ++r)
        for (int c = 0; c < 7; ++c)
            if (CellRect(c, r).adjusted(0, 0, 1, 1).contains(p)) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

void TfwCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSizes();
}

void TfwCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // This colour stays visible in the one-pixel gaps between cells and so draws the grid lines.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    for (int c = 0; c < 7; ++c) {
        const QRect cell = CellRect(c, 0);
        p.fillRect(cell, HeaderColor);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(cell, Qt::AlignCenter, HeaderText(c));
    }
    int selCol = 0;
    int selRow = 0;
    SelectedCell(selCol, selRow);
    for (int r = 1; r <= m_weeks; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QRect cell = CellRect(c, r);
            const QDate date = CellDate(c, r);
            const bool other = date.month() != Month() || date.year() != Year();
            int state = other ? csOtherMonth : 0;
            QColor back = other ? OtherMonthColor : Color;
            QColor text = other ? QColor(Qt::white) : DayTextColor;
            // Today's background wins over the neighbouring month's, while the text colour stays
            // as chosen above.
            if (date == m_today) {
                back = TodayColor;
                state |= csToday;
            }
            if (c == selCol && r == selRow) {
                state |= csSelected;
                if (hasFocus())
                    state |= csFocused;
            }
            p.fillRect(cell, back);
            // The handler may change `text`, which colours the day number drawn later. The number
            // and its box go on top of whatever the handler painted; save() and restore() keep its
            // painter settings from leaking into the next cell.
            if (OnDrawDay) {
                p.save();
                p.setBrush(Color);
                p.setPen(text);
                p.setFont(font());
                OnDrawDay(this, &p, c, r, cell, state, date, text);
                p.restore();
            }
            const QRect box(cell.topLeft(), QSize(21, 16));
            if (other)
                qDrawShadePanel(&p, cell, palette(), true, 1);
            if (m_dayBoxes)
                qDrawShadePanel(&p, box, palette(), other, 1, nullptr);
            else if (date == m_today)
                p.fillRect(box, back);
            p.setPen(text);
            p.drawText(box, Qt::AlignCenter, QString::number(date.day()));
            if ((state & csFocused) != 0) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cell.adjusted(1, 1, -1, -1);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
            }
        }
    }
}

void TfwCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        SetCalendarDate(m_date.addDays(-1));
        break;
    case Qt::Key_Right:
        SetCalendarDate(m_date.addDays(1));
        break;
    case Qt::Key_Up:
        SetCalendarDate(m_date.addDays(-7));
        break;
    case Qt::Key_Down:
        SetCalendarDate(m_date.addDays(7));
        break;
    case Qt::Key_PageUp:
        PrevMonth();
        break;
    case Qt::Key_PageDown:
        NextMonth();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfwCalendar::mousePressEvent(QMouseEvent *event)
{
    // Focus and selection are read before the click changes them. OnCellDown needs a left click on
    // the cell that was already selected in a calendar that already had focus, so the first click
    // just selects.
    const bool focused = hasFocus();
    int column = 0;
    int row = 0;
    if (!cellAt(event->position().toPoint(), column, row) || row < 1) {
        QWidget::mousePressEvent(event);
        return;
    }
    int selCol = 0;
    int selRow = 0;
    SelectedCell(selCol, selRow);
    const bool again = column == selCol && row == selRow;
    if (!ReadOnly && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        SetCalendarDate(CellDate(column, row));
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && again && focused && OnCellDown)
        OnCellDown(this, column, row, CellRect(column, row));
}

void TfwCalendar::wheelEvent(QWheelEvent *event)
{
    // One event moves one month whatever the size of its delta; a purely horizontal one, with y at
    // 0, moves nothing.
    if (event->angleDelta().y() > 0)
        PrevMonth();
    else if (event->angleDelta().y() < 0)
        NextMonth();
    event->accept();
}

void TfwCalendar::contextMenuEvent(QContextMenuEvent *event)
{
    if (PopUpMenu)
        PopUpMenu->popup(event->globalPos());
}

} // namespace talvo
