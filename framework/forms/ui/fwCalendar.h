#pragma once

#include <QColor>
#include <QDate>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QMenu;
class QPainter;

// A month grid that paints its own cells: a header of day names and five or
// six week rows, the neighbouring months' days filling the first and last rows.
namespace talvo {

class TfwCalendar : public QWidget {
    Q_OBJECT
public:
    enum CellState : quint8 { csSelected = 0x01, csFocused = 0x02, csOtherMonth = 0x04, csToday = 0x08 };
    // The canvas comes with the calendar's colour as brush and the text colour as pen.
    using DrawDayEvent = std::function<void(TfwCalendar *sender, QPainter *canvas, int column, int row,
        const QRect &rect, int state, const QDate &date, QColor &textColor)>;
    using CellDownEvent = std::function<void(TfwCalendar *sender, int column, int row, const QRect &rect)>;

    explicit TfwCalendar(QWidget *parent = nullptr);

    QDate CalendarDate() const { return m_date; }
    // A null date means today; an equal date does nothing.
    void SetCalendarDate(QDate date);
    int Year() const { return m_date.year(); }
    int Month() const { return m_date.month(); }
    int Day() const { return m_date.day(); }
    // Out-of-range and equal values are ignored.
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void PrevMonth();
    void NextMonth();
    QDate TodayDate() const { return m_today; }
    void SetTodayDate(const QDate &date);
    bool ReadOnly = false;
    bool UseCurrentDate = true;
    int StartOfWeek() const { return m_startOfWeek; }
    void SetStartOfWeek(int day);
    bool LongDayNames() const { return m_longDayNames; }
    void SetLongDayNames(bool on);
    bool DayBoxes() const { return m_dayBoxes; }
    void SetDayBoxes(bool on);

    QColor Color = Qt::white;
    QColor DayTextColor = QColor(0, 0, 128);
    QColor HeaderColor;
    QColor OtherMonthColor;
    QColor TodayColor = QColor(255, 255, 128);
    int HeaderHeight = 15;
    QMenu *PopUpMenu = nullptr; // not owned

    std::function<void(TfwCalendar *)> OnChange;
    DrawDayEvent OnDrawDay;
    CellDownEvent OnCellDown;

    // Layout, for the owner and tests.
    int Weeks() const { return m_weeks; }
    int RowCountWithHeader() const { return m_weeks + 1; }
    QDate CellDate(int column, int row) const;
    QRect CellRect(int column, int row) const;
    // The header text of a column.
    QString HeaderText(int column) const;
    void SelectedCell(int &column, int &row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setPart(QDate date);
    void layoutRows();
    void layoutSizes();
    bool cellAt(const QPoint &p, int &column, int &row) const;

    QDate m_date;
    QDate m_today;
    int m_startOfWeek = 0;
    bool m_longDayNames = false;
    bool m_dayBoxes = false;
    int m_weeks = 5;
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
};

} // namespace talvo
