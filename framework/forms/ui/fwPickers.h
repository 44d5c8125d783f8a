#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal pickers and prompts that controls and module windows reuse.
namespace talvo {

// "Calendario": one date on a month calendar.
class TfwPickDateForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwPickDateForm(QWidget *owner = nullptr);
    // A null date shows today.
    void SetDate(const QDate &date);
    bool Execute();
    QDate GetDate() const;
    QCalendarWidget *Calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

// "Calendario": a date range typed or picked on two calendars, read from and
// written to the range texts of the filter syntax.
class TfwPickDateRangeForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwPickDateRangeForm(QWidget *owner = nullptr, const QDate &today = QDate());
    void SetRangeText(const QString &text);
    bool Execute();
    QString GetRangeText() const;
    QLineEdit *FromEdit() const { return m_from; }
    QLineEdit *ToEdit() const { return m_to; }
    QCalendarWidget *FromCalendar() const { return m_fromCalendar; }
    QCalendarWidget *ToCalendar() const { return m_toCalendar; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void sideLeft(QLineEdit *edit, QCalendarWidget *calendar);

    QDate m_today;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QCalendarWidget *m_fromCalendar;
    QCalendarWidget *m_toCalendar;
};

// "Nombre": asks for a name; a blank one is refused unless AllowEmpty.
class TfwFormDlgAskName final : public QDialog {
    Q_OBJECT
public:
    explicit TfwFormDlgAskName(QWidget *owner = nullptr);
    QString NewName;
    bool AllowEmpty = false;
    bool Execute();
    QLabel *NameLabel() const { return m_label; }
    QLineEdit *NameEdit() const { return m_edit; }

    void done(int result) override;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

} // namespace talvo
