/*
 * Builds the floating ticking window and keeps its labels in step with a totals structure that
 * belongs to the statement. Choices travel outwards: a radio button calls ChooseFilter or
 * ChooseOrder, a menu item calls its handler directly, and each passes the choice on through a
 * std::function the statement may set. Figures travel inwards: ShowTotals reads the structure
 * behind m_totals and writes each label, which it finds by object name. Because widgets are looked
 * up by name, the names given in mfOnCreate and those used later must stay identical. mfOnCreate
 * has to run before ShowAccount, which uses the radio buttons without a null test.
 */
#include "accounting/ui/kvLDG531T.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/LedgerTicking.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

namespace {

const char *const kTickCountFormat = "#,##0";
// Two decimals are always shown and up to two more when the amount has them, so 12.5 gives two
// decimals and 0.1234 gives four.
const char *const kTickAmountFormat = "#,##0.00##;;";

// The object name is what ShowTotals and LabelText search for later; a label without the right
// name would never be filled.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

// "Debe", "Haber" and "Saldo" with their counts and amounts.
QGroupBox *totalsBlock(QWidget *parent, const QString &caption, const QString &suffix)
{
    auto *box = new QGroupBox(caption, parent);
    auto *grid = new QGridLayout(box);
    // Appends the block's suffix to the base name, so "lblDebeCount" with "NP" becomes
    // "lblDebeCountNP" and the two blocks can share one layout without clashing names. The
    // temporary byte array lives until the end of the addWidget statement, long enough for
    // setObjectName to take its own copy.
    const auto name = [&](const char *base) { return (QLatin1String(base) + suffix).toLatin1(); };
    grid->addWidget(new QLabel(QStringLiteral("Debe"), box), 0, 0);
    grid->addWidget(valueLabel(box, name("lblDebeCount").constData()), 0, 1);
    grid->addWidget(valueLabel(box, name("lblDebeImporte").constData()), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Haber"), box), 1, 0);
    grid->addWidget(valueLabel(box, name("lblHaberCount").constData()), 1, 1);
    grid->addWidget(valueLabel(box, name("lblHaberImporte").constData()), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Saldo"), box), 2, 0);
    // The balance has no count, so column 1 stays empty and the amount lines up with those above
    // it.
    grid->addWidget(valueLabel(box, name("lblSaldo").constData()), 2, 2);
    return box;
}

} // namespace

void TkvLDG531Punteo::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Puntear Extracto"));
    QWidget *client = ClientArea();
    auto *layout = new QVBoxLayout(client);

    auto *options = new QHBoxLayout();
    // Builds one group of three options. Each group has its own box as parent, which is what makes
    // Qt treat the two sets as separately exclusive. The position in the arrays is the mode number
    // passed to the chosen method, so reordering the captions changes what the handlers receive.
    const auto radios = [&](const QString &caption, const char *const names[3], const char *const captions[3],
                            void (TkvLDG531Punteo::*choose)(int)) {
        auto *box = new QGroupBox(caption, client);
        auto *v = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto *button = new QRadioButton(QString::fromUtf8(captions[i]), box);
            button->setObjectName(QLatin1String(names[i]));
            v->addWidget(button);
            // A change of option emits toggled twice, once for the button going off and once for
            // the one going on; testing "on" runs the handler once. The index and method pointer
            // are captured by value because the handler outlives this function.
            connect(button, &QRadioButton::toggled, this, [this, i, choose](bool on) {
                if (on && !m_settingOptions)
                    (this->*choose)(i);
            });
        }
        options->addWidget(box);
    };
    static const char *const viewNames[3] = {"rbtTodos", "rbtSoloPunteados", "rbtNoPunteados"};
    static const char *const viewCaptions[3] = {"Todos", "Solo Punteados", "No Punteados"};
    static const char *const orderNames[3] = {"rbtPorFecha", "rbtPorDocumento", "rbtPorImporte"};
    static const char *const orderCaptions[3] = {"por Fecha", "por Documento", "por Importe"};
    radios(QStringLiteral("Ver"), viewNames, viewCaptions, &TkvLDG531Punteo::ChooseFilter);
    radios(QStringLiteral("Orden"), orderNames, orderCaptions, &TkvLDG531Punteo::ChooseOrder);
    layout->addLayout(options);

    layout->addWidget(totalsBlock(client, QStringLiteral("Punteados"), QString()));
    auto *current = new QGridLayout();
    current->addWidget(new QLabel(QStringLiteral("Saldo Actual"), client), 0, 0);
    current->addWidget(valueLabel(client, "lblSaldoActual"), 0, 1);
    current->addWidget(new QLabel(QStringLiteral("Diferencia"), client), 1, 0);
    current->addWidget(valueLabel(client, "lblSaldoDiferencia"), 1, 1);
    layout->addLayout(current);
    layout->addWidget(totalsBlock(client, QStringLiteral("Sin Puntear"), QStringLiteral("NP")));

    m_popup = new QMenu(this);
    QAction *automatic = m_popup->addAction(QStringLiteral("Conciliar Automáticamente por Documento"));
    automatic->setObjectName(QStringLiteral("ConciliacinAutomtica1"));
    m_popup->addSeparator();
    QAction *tickAll = m_popup->addAction(QStringLiteral("Puntear Todos hasta Fecha"));
    tickAll->setObjectName(QStringLiteral("Punteartodos1"));
    QAction *untickAll = m_popup->addAction(QStringLiteral("Despuntear todos hasta Fecha"));
    untickAll->setObjectName(QStringLiteral("DespuntearTodos1"));
    // The handlers are tested when the item is triggered, not here, so the statement can set them
    // after the window is created.
    connect(automatic, &QAction::triggered, this, [this] {
        if (OnReconcileByDocument)
            OnReconcileByDocument();
    });
    // One loop wires both bulk items; they differ only in the flag, true to tick and false to
    // untick.
    for (const auto &[action, tick] : {std::pair {tickAll, true}, std::pair {untickAll, false}})
        connect(action, &QAction::triggered, this, [this, tick] {
            if (OnBulkTick)
                OnBulkTick(tick);
        });

    auto *buttons = new QHBoxLayout();
    m_reconcile = new QToolButton(client);
    m_reconcile->setObjectName(QStringLiteral("SpeedButton1"));
    m_reconcile->setText(QStringLiteral("Conciliar"));
    // The point (0, height) is the button's lower left corner, turned into screen coordinates as
    // popup expects. popup returns at once, without waiting for a choice.
    connect(m_reconcile, &QToolButton::clicked, this,
        [this] { m_popup->popup(m_reconcile->mapToGlobal(QPoint(0, m_reconcile->height()))); });
    m_finish = new QToolButton(client);
    m_finish->setObjectName(QStringLiteral("sbtTerminar"));
    m_finish->setText(QStringLiteral("Terminar"));
    connect(m_finish, &QToolButton::clicked, this, [this] { CloseModule(); });
    buttons->addWidget(m_reconcile);
    buttons->addStretch();
    buttons->addWidget(m_finish);
    layout->addLayout(buttons);
}

QRadioButton *TkvLDG531Punteo::radio(const QString &name) const
{
    return findChild<QRadioButton *>(name);
}

void TkvLDG531Punteo::ShowAccount(const QString &cuenta)
{
    m_account = cuenta;
    ShowTotals();
    m_settingOptions = true;
    radio(QStringLiteral("rbtTodos"))->setChecked(true);
    radio(QStringLiteral("rbtPorFecha"))->setChecked(true);
    m_settingOptions = false;
}

// Reads the totals afresh on each call, through a pointer and not a copy: the structure must
// outlive its use here, and a change in it shows only after another call. Without totals the
// labels keep their present text.
void TkvLDG531Punteo::ShowTotals()
{
    if (!m_totals)
        return;
    const TLDGPunteoTotales &t = *m_totals;
    const auto count = [](int n) { return FormatFloat(QString::fromLatin1(kTickCountFormat), n); };
    const auto money = [](const Currency &c) { return FormatCurr(QString::fromLatin1(kTickAmountFormat), c); };
    // Pairs each label name with its formatted text; a name with no matching label is skipped, so
    // a new figure needs both a label and an entry here.
    const struct {
        const char *name;
        QString text;
    } values[] = {{"lblDebeCount", count(t.DebeCount)}, {"lblHaberCount", count(t.HaberCount)},
        {"lblDebeImporte", money(t.DebeImporte)}, {"lblHaberImporte", money(t.HaberImporte)},
        {"lblSaldo", money(t.Saldo())}, {"lblDebeCountNP", count(t.DebeCountNP)},
        {"lblHaberCountNP", count(t.HaberCountNP)}, {"lblDebeImporteNP", money(t.DebeImporteNP)},
        {"lblHaberImporteNP", money(t.HaberImporteNP)}, {"lblSaldoNP", money(t.SaldoNP())},
        {"lblSaldoActual", money(t.SaldoActual)}, {"lblSaldoDiferencia", money(t.Diferencia())}};
    for (const auto &v : values)
        if (QLabel *label = findChild<QLabel *>(QLatin1String(v.name)))
            label->setText(v.text);
}

// An unknown name gives an empty string, the same result as a label not yet filled.
QString TkvLDG531Punteo::LabelText(const QString &name) const
{
    const QLabel *label = findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// Called by the radio buttons and open to other callers; it passes the mode on as it is and does
// not move the checked button.
void TkvLDG531Punteo::ChooseFilter(int mode)
{
    if (OnFilter)
        OnFilter(mode);
}

void TkvLDG531Punteo::ChooseOrder(int mode)
{
    if (OnOrder)
        OnOrder(mode);
}

} // namespace talvo
