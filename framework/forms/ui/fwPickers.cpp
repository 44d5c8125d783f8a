#include "framework/forms/ui/fwPickers.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPickerRules.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

namespace {

void styleCalendar(QCalendarWidget *calendar)
{
    QPalette pal = calendar->palette();
    pal.setColor(QPalette::Base, QColor(215, 215, 255));
    pal.setColor(QPalette::Text, Qt::black);
    calendar->setPalette(pal);
    QTextCharFormat title;
    title.setBackground(QColor(196, 196, 255));
    title.setForeground(Qt::black);
    calendar->setHeaderTextFormat(title);
}

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- one date

TfwPickDateForm::TfwPickDateForm(QWidget *owner)
    : QDialog(owner)
    , m_calendar(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Calendario"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    styleCalendar(m_calendar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(okCancel(this));
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    SetDate(QDate());
}

void TfwPickDateForm::SetDate(const QDate &date)
{
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}

bool TfwPickDateForm::Execute()
{
    return exec() == QDialog::Accepted;
}

QDate TfwPickDateForm::GetDate() const
{
    return m_calendar->selectedDate();
}

// ---- date range

TfwPickDateRangeForm::TfwPickDateRangeForm(QWidget *owner, const QDate &today)
    : QDialog(owner)
    , m_today(today.isValid() ? today : QDate::currentDate())
    , m_from(new QLineEdit(this))
    , m_to(new QLineEdit(this))
    , m_fromCalendar(new QCalendarWidget(this))
    , m_toCalendar(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Calendario"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 255));
    setPalette(pal);
    m_from->setObjectName(QStringLiteral("edtFrom"));
    m_to->setObjectName(QStringLiteral("edtTo"));
    m_fromCalendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_toCalendar->setObjectName(QStringLiteral("MonthCalendar2"));
    auto *copy = new QPushButton(QStringLiteral("="), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(copy, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 0, 3);
    grid->addWidget(m_to, 0, 4);
    grid->addWidget(m_fromCalendar, 1, 0, 1, 2);
    grid->addWidget(m_toCalendar, 1, 3, 1, 2);
    grid->addWidget(okCancel(this), 2, 0, 1, 5);
    for (QCalendarWidget *c : {m_fromCalendar, m_toCalendar}) {
        styleCalendar(c);
        c->setSelectedDate(m_today);
    }
    connect(m_fromCalendar, &QCalendarWidget::clicked, this, [this](QDate d) { m_from->setText(DateToStr(d)); });
    connect(m_toCalendar, &QCalendarWidget::clicked, this, [this](QDate d) { m_to->setText(DateToStr(d)); });
    connect(copy, &QPushButton::clicked, this, [this] {
        m_to->setText(m_from->text());
        sideLeft(m_to, m_toCalendar);
    });
    m_from->installEventFilter(this);
    m_to->installEventFilter(this);
    m_from->setFocus();
}

void TfwPickDateRangeForm::sideLeft(QLineEdit *edit, QCalendarWidget *calendar)
{
    if (edit->text().trimmed().isEmpty())
        return;
    const QDate d = PickerSideDate(edit->text());
    if (d.isValid())
        calendar->setSelectedDate(d);
    else
        edit->clear();
}

bool TfwPickDateRangeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_from)
            sideLeft(m_from, m_fromCalendar);
        else if (watched == m_to)
            sideLeft(m_to, m_toCalendar);
    }
    return QDialog::eventFilter(watched, event);
}

void TfwPickDateRangeForm::SetRangeText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    const TfwPickerRange range = PickerRangeOfText(text, m_today);
    if (range.from.isValid()) {
        m_from->setText(DateToStr(range.from));
        m_fromCalendar->setSelectedDate(range.from);
    }
    if (range.to.isValid()) {
        m_to->setText(DateToStr(range.to));
        m_toCalendar->setSelectedDate(range.to);
    }
}

bool TfwPickDateRangeForm::Execute()
{
    return exec() == QDialog::Accepted;
}

QString TfwPickDateRangeForm::GetRangeText() const
{
    return PickerRangeText(PickerSideDate(m_from->text()), PickerSideDate(m_to->text()));
}

// ---- name prompt

TfwFormDlgAskName::TfwFormDlgAskName(QWidget *owner)
    : QDialog(owner)
    , m_label(new QLabel(QStringLiteral("Nombre"), this))
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Nombre"));
    m_label->setObjectName(QStringLiteral("lblNewName"));
    m_edit->setObjectName(QStringLiteral("edtNewName"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(okCancel(this));
}

bool TfwFormDlgAskName::Execute()
{
    m_edit->setText(NewName);
    const int result = exec();
    NewName = m_edit->text();
    return result == QDialog::Accepted;
}

void TfwFormDlgAskName::done(int result)
{
    if (result == QDialog::Accepted && !AllowEmpty && m_edit->text().trimmed().isEmpty()) {
        ShowMessageBox(BlankNameMessage(m_label->text()), QString(), mtError, MsgButtons({mbOK}), 0, false, 0);
        return;
    }
    QDialog::done(result);
}

} // namespace talvo
