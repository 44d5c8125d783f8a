/*
 * Builds a modal picker of two radio groups, one for the first and one for the last month, and
 * trades its choice as text. The constructor fills the groups and selects 0 to 12; PrepareShow
 * then replaces that with the range in the link's key, if there is one. Accept writes the chosen
 * range into the link's result and closes, while Cancelar closes without writing it. The button
 * ids are the month numbers, so the button groups are the only place the selection is held.
 */
#include "accounting/ui/kvLDGMeses.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

// One radio group of the 13 months, the month number as each button's id.
QGroupBox *monthsGroup(QWidget *parent, const QString &name, const QString &caption, QButtonGroup *&buttons)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    buttons = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    const QStringList &names = formatSettings().longMonthNames;
    // Month 0 has no calendar name, so names are taken at month - 1: id 1 reads "01 - " plus the
    // first long month name. value() gives an empty text instead of failing when the list is
    // shorter.
    for (int month = 0; month <= 12; ++month) {
        const QString text = month == 0
            ? QStringLiteral("00 - Saldo Inicial")
            : QStringLiteral("%1 - %2").arg(month, 2, 10, QLatin1Char('0')).arg(names.value(month - 1));
        auto *button = new QRadioButton(text, box);
        buttons->addButton(button, month);
        layout->addWidget(button);
    }
    return box;
}

} // namespace

TkvLDGMesesForm::TkvLDGMesesForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Selección Periodo Meses"));
    auto *layout = new QVBoxLayout(ClientArea());
    auto *groups = new QHBoxLayout;
    m_from = monthsGroup(ClientArea(), QStringLiteral("DesdeMes"), QStringLiteral(" Desde Mes "), m_fromButtons);
    m_to = monthsGroup(ClientArea(), QStringLiteral("HastaMes"), QStringLiteral(" Hasta Mes "), m_toButtons);
    groups->addWidget(m_from);
    groups->addWidget(m_to);
    layout->addLayout(groups, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), ClientArea());
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
    SetMonths(0, 12);
}

void TkvLDGMesesForm::SetMonths(int from, int to)
{
    // A button group returns null for an unknown id, so a month outside 0..12 leaves that side's
    // selection alone while the other side still changes.
    if (QAbstractButton *b = m_fromButtons->button(from))
        b->setChecked(true);
    if (QAbstractButton *b = m_toButtons->button(to))
        b->setChecked(true);
}

int TkvLDGMesesForm::FromMonth() const
{
    // checkedId() is -1 when nothing is checked; that reads as month 0.
    return qMax(0, m_fromButtons->checkedId());
}

int TkvLDGMesesForm::ToMonth() const
{
    return qMax(0, m_toButtons->checkedId());
}

void TkvLDGMesesForm::SetRange(const QString &text)
{
    quint16 from = 0;
    quint16 to = 12;
    try {
        ParseMonthRange(text, from, to);
    } catch (const MessageError &) {
        // Not a range: the dialog keeps what it shows.
        return;
    }
    // Reached only once the whole text has parsed, so a bad text cannot change just one of the two
    // sides.
    SetMonths(from, to);
}

QString TkvLDGMesesForm::GetRange() const
{
    const QString from = QStringLiteral("%1").arg(FromMonth(), 2, 10, QLatin1Char('0'));
    if (FromMonth() == ToMonth())
        return from;
    return from + QStringLiteral("..") + QStringLiteral("%1").arg(ToMonth(), 2, 10, QLatin1Char('0'));
}

void TkvLDGMesesForm::PrepareShow()
{
    // The range is applied before the focus is set, because the focus goes to whichever "Desde
    // Mes" button is checked by then.
    TfwModuleStoreForm::PrepareShow();
    if (!Link()->KeyValue.isNull())
        SetRange(Link()->KeyValue.toString());
    // The first control is the "Desde Mes" group.
    if (QAbstractButton *from = m_fromButtons->checkedButton())
        from->setFocus();
}

void TkvLDGMesesForm::Accept()
{
    // The result has to be in the link before the window closes with mrOk.
    Link()->ResultValue = GetRange();
    CloseWithResult(mrOk);
}

} // namespace talvo
