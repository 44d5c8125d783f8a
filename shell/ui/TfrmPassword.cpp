/*
 * Lets the user change, create or enter a password in one dialog, with bars that react while
 * typing. The Prepare methods choose whether the old password is asked and how it is verified:
 * against a known text or through a callback. Edits flow through newChanged, confirmChanged and
 * oldChanged, which only update bars and state; the rules that can refuse a password are applied
 * in done(). The old password, once known, also becomes a weak word for the strength score.
 */
#include "shell/ui/TfrmPassword.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwPasswordStrength.h"
#include "shell/core/PasswordRules.h"

namespace talvo {

namespace {

// Every keystroke restarts this wait, so a word typed without a longer break costs one check, 700
// ms after its last letter.
constexpr int passwordPauseMs = 700;

// Returns the frame and hands its inner bar back through `shape`. The bar sits 1 px inside the
// border, so a full one is BarPanelWidth - 2 wide and 5 of the panel's 7 px high.
QFrame *makeBarPanel(QWidget *parent, QFrame *&shape)
{
    auto *panel = new QFrame(parent);
    panel->setFixedSize(TfrmPassword::BarPanelWidth, 7);
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("background: white"));
    shape = new QFrame(panel);
    shape->setGeometry(1, 1, 0, 5);
    shape->setStyleSheet(QStringLiteral("background: lime"));
    return panel;
}

void setBarWidth(QFrame *shape, int width)
{
    shape->setGeometry(1, 1, width, 5);
}

QLineEdit *makePasswordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    QFont font(QStringLiteral("Verdana"), 10);
    edit->setFont(font);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TfrmPassword::TfrmPassword(QWidget *parent)
    : QDialog(parent)
    , m_strength(new TPasswordStrength(this))
    , m_oldPause(new QTimer(this))
    , m_oldCaption(new QLabel(QStringLiteral("Contraseña Antigua:"), this))
    , m_newCaption(new QLabel(QStringLiteral("Nueva Contraseña:"), this))
    , m_confirmCaption(new QLabel(QStringLiteral("Confirmar Contraseña:"), this))
    , m_oldEdit(makePasswordEdit(this))
    , m_newEdit(makePasswordEdit(this))
    , m_confirmEdit(makePasswordEdit(this))
    , m_oldPanel(makeBarPanel(this, m_shapeOld))
    , m_shapeStrength(nullptr)
    , m_ok(new QPushButton(QStringLiteral("Aceptar"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Cambio Contraseña"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(423, 234);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_panelStrength = makeBarPanel(this, m_shapeStrength);
    m_confirmPanel = makeBarPanel(this, m_shapeConfirm);
    m_panelStrength->setVisible(false);
    m_shapeOld->setObjectName(QStringLiteral("ShapeOld"));
    m_panelStrength->setObjectName(QStringLiteral("PanelStrength"));
    m_shapeStrength->setObjectName(QStringLiteral("ShapeStrength"));
    m_shapeConfirm->setObjectName(QStringLiteral("shapeConfirm"));
    for (QLabel *label : {m_oldCaption, m_newCaption, m_confirmCaption})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newEdit, &QLineEdit::textChanged, this, &TfrmPassword::newChanged);
    connect(m_confirmEdit, &QLineEdit::textChanged, this, &TfrmPassword::confirmChanged);
    connect(m_oldEdit, &QLineEdit::textChanged, this, &TfrmPassword::oldChanged);
    m_oldPause->setSingleShot(true);
    m_oldPause->setInterval(passwordPauseMs);
    connect(m_oldPause, &QTimer::timeout, this, &TfrmPassword::CheckOldPassword);
    // Leaving the field or pressing Enter checks at once instead of waiting for the timer. Both
    // routes may fire for the same text; CheckOldPassword asks the callback just once.
    connect(m_oldEdit, &QLineEdit::editingFinished, this, &TfrmPassword::CheckOldPassword);

    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_oldCaption, 0, 1);
    grid->addWidget(m_oldEdit, 0, 2);
    grid->addWidget(m_oldPanel, 1, 2);
    grid->addWidget(m_newCaption, 2, 1);
    grid->addWidget(m_newEdit, 2, 2);
    grid->addWidget(m_panelStrength, 3, 2);
    grid->addWidget(m_confirmCaption, 4, 1);
    grid->addWidget(m_confirmEdit, 4, 2);
    grid->addWidget(m_confirmPanel, 5, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 6, 0, 1, 3);
}

TfrmPassword::~TfrmPassword() = default;

// Zero hides the strength bar. Rescoring recolours the bar against the new limit, and also empties
// the confirmation.
void TfrmPassword::SetRequiredStrength(int percent)
{
    m_requiredPercent = percent;
    m_panelStrength->setVisible(percent > 0);
    newChanged();
}

void TfrmPassword::SetMaxLength(int length)
{
    m_newEdit->setMaxLength(length);
}

QString TfrmPassword::NewCaption() const
{
    return m_newCaption->text();
}

bool TfrmPassword::OldShown() const
{
    // isHidden() reflects the explicit setVisible() calls, whereas isVisible() would be false for
    // as long as the dialog itself is not on screen. The same holds for StrengthShown.
    return !m_oldEdit->isHidden();
}

bool TfrmPassword::StrengthShown() const
{
    return !m_panelStrength->isHidden();
}

int TfrmPassword::StrengthBarWidth() const
{
    return m_shapeStrength->width();
}

bool TfrmPassword::StrengthBarRed() const
{
    return m_shapeStrength->styleSheet().contains(QStringLiteral("red"));
}

int TfrmPassword::ConfirmBarWidth() const
{
    return m_shapeConfirm->width();
}

int TfrmPassword::OldBarWidth() const
{
    return m_shapeOld->width();
}

void TfrmPassword::setOldMode(bool shown)
{
    m_oldCaption->setVisible(shown);
    m_oldEdit->setVisible(shown);
    m_oldPanel->setVisible(shown);
}

void TfrmPassword::PrepareChangePassword(const QString &oldPassword)
{
    m_oldPassword = oldPassword;
    m_oldKnown = true;
    m_checkOld = nullptr;
    // Must come before newChanged(), so that the score already counts the old password as weak.
    m_strength->WeakWords.append(oldPassword);
    m_newCaption->setText(QStringLiteral("Nueva Contraseña:"));
    setOldMode(true);
    newChanged();
}

// The old password is unknown until the callback accepts a typed one; CheckOldPassword then stores
// it and adds the weak word.
void TfrmPassword::PrepareChangePassword(std::function<bool(const QString &)> checkOldPassword)
{
    m_oldPassword.clear();
    m_oldKnown = false;
    m_checkOld = std::move(checkOldPassword);
    m_newCaption->setText(QStringLiteral("Nueva Contraseña:"));
    setOldMode(true);
}

void TfrmPassword::PrepareNewPassword()
{
    m_newCaption->setText(QStringLiteral("Nueva Contraseña:"));
    setOldMode(false);
}

// Differs from PrepareNewPassword in the caption alone: the confirmation and the checks in done()
// still apply.
void TfrmPassword::PrepareEnterPassword()
{
    m_newCaption->setText(QStringLiteral("Introducir Contraseña:"));
    setOldMode(false);
}

bool TfrmPassword::runModal(QString &password)
{
    if (exec() != QDialog::Accepted)
        return false;
    password = m_newEdit->text();
    return true;
}

bool TfrmPassword::ChangePassword(const QString &oldPassword, QString &newPassword)
{
    PrepareChangePassword(oldPassword);
    return runModal(newPassword);
}

bool TfrmPassword::ChangePassword(std::function<bool(const QString &)> checkOldPassword, QString &newPassword)
{
    PrepareChangePassword(std::move(checkOldPassword));
    return runModal(newPassword);
}

bool TfrmPassword::NewPassword(QString &newPassword)
{
    PrepareNewPassword();
    return runModal(newPassword);
}

bool TfrmPassword::EnterPassword(QString &password)
{
    PrepareEnterPassword();
    return runModal(password);
}

void TfrmPassword::newChanged()
{
    const QString text = m_newEdit->text();
    m_score = m_strength->Score(text);
    const bool red = m_score < m_requiredPercent;
    m_shapeStrength->setStyleSheet(red ? QStringLiteral("background: red") : QStringLiteral("background: lime"));
    // Set before confirmChanged() runs, because that copies this bar's width.
    setBarWidth(m_shapeStrength, PasswordStrengthBarWidth(m_score, BarPanelWidth, text.isEmpty()));
    m_confirmEdit->clear();
    // Called directly because clear() emits no textChanged when the confirmation is already empty.
    confirmChanged();
}

// A match makes this bar as long as the strength bar, or full length when that one is hidden;
// anything else gives 0.
void TfrmPassword::confirmChanged()
{
    int width = 0;
    if (m_confirmEdit->text() == m_newEdit->text())
        width = StrengthShown() ? StrengthBarWidth() : BarPanelWidth - 2;
    setBarWidth(m_shapeConfirm, width);
}

void TfrmPassword::oldChanged()
{
    if (m_checkOld) {
        // Each check is slow: wait for a pause or for the field to be left.
        setBarWidth(m_shapeOld, 0);
        m_oldPause->start();
        return;
    }
    setBarWidth(m_shapeOld, m_oldKnown && m_oldEdit->text() == m_oldPassword ? BarPanelWidth - 2 : 0);
}

// Reached from the timer, from leaving the field and from done(). Without a callback it does
// nothing, as oldChanged has already compared the text.
void TfrmPassword::CheckOldPassword()
{
    m_oldPause->stop();
    if (!m_checkOld)
        return;
    const QString typed = m_oldEdit->text();
    // The last text asked about is remembered whether it was right or wrong, so a pause, leaving
    // the field and pressing OK on the same text make one slow call, not three.
    if (!(m_lastCheckedValid && typed == m_lastChecked)) {
        m_lastChecked = typed;
        m_lastCheckedValid = true;
        // A password already known is not stored again: that would repeat the weak word and,
        // through newChanged(), wipe a confirmation the user may have typed.
        if (m_checkOld(typed) && !(m_oldKnown && typed == m_oldPassword)) {
            m_oldPassword = typed;
            m_oldKnown = true;
            m_strength->WeakWords.append(typed);
            newChanged();
        }
    }
    setBarWidth(m_shapeOld, m_oldKnown && typed == m_oldPassword ? BarPanelWidth - 2 : 0);
}

bool TfrmPassword::oldPasswordMatches()
{
    // OK can arrive before the pause has run out, so the pending check is made now.
    if (m_checkOld)
        CheckOldPassword();
    return m_oldKnown && m_oldEdit->text() == m_oldPassword;
}

// Closes with OK only when every rule holds; a failed rule warns, moves the focus and returns
// without the base call, which keeps the dialog open. Cancelling skips all rules.
void TfrmPassword::done(int result)
{
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    if (OldShown() && !oldPasswordMatches()) {
        ShowWarning(OldPasswordWrongText());
        // Counts wrong attempts over the dialog's life, and a correct one in between does not
        // reset it. Reaching the limit ends the dialog as cancelled, so runModal returns false and
        // leaves the caller's password untouched.
        if (++m_wrongOld >= MaxWrongOldPasswords) {
            QDialog::done(QDialog::Rejected);
            return;
        }
        m_oldEdit->setFocus();
        return;
    }
    if (m_newEdit->text() != m_confirmEdit->text()) {
        ShowWarning(ConfirmationMismatchText());
        m_newEdit->setFocus();
        return;
    }
    // Trimmed, so a password of spaces alone counts as empty. The length rule below counts spaces,
    // and both rules are off when EmptyRefused is false.
    if (EmptyRefused && m_newEdit->text().trimmed().isEmpty()) {
        ShowWarning(EmptyPasswordText());
        m_newEdit->setFocus();
        return;
    }
    if (EmptyRefused && m_newEdit->text().size() < MinLength) {
        ShowWarning(PasswordTooShortText(MinLength));
        m_newEdit->setFocus();
        return;
    }
    // Without StrengthRequired the percentage only colours the bar, and a red password is still
    // accepted.
    if (StrengthRequired && m_requiredPercent > 0 && m_strength->Score(m_newEdit->text()) < m_requiredPercent) {
        ShowWarning(PasswordTooWeakText(m_requiredPercent));
        m_newEdit->setFocus();
        return;
    }
    // By now the old password has matched, so m_oldPassword is filled in callback mode as well and
    // the comparison holds for both.
    if (OldShown() && m_newEdit->text() == m_oldPassword) {
        ShowWarning(NewEqualsOldText());
        m_newEdit->setFocus();
        return;
    }
    QDialog::done(result);
}

} // namespace talvo
