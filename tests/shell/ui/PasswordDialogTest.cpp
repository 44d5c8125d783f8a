// The password dialog, offscreen: bars, the checks of OK in order, the modes.
#include <cmath>

#include <QLineEdit>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwPasswordStrength.h"
#include "shell/core/PasswordRules.h"
#include "shell/ui/TfrmPassword.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfrmPassword;
using talvo::TfwScriptedMessages;

// Types the new password and its confirmation (typing the new one empties the confirmation).
void typeNew(TfrmPassword &dialog, const QString &password, const QString &confirmation)
{
    // Reversed, setting the new password would wipe the confirmation just typed, and OK would stop
    // at the mismatch check.
    dialog.NewEdit()->setText(password);
    dialog.ConfirmEdit()->setText(confirmation);
}

// OK pressed: true when the dialog closed accepted.
bool pressOk(TfrmPassword &dialog)
{
    // -1 is neither Accepted (1) nor Rejected (0), so after a refused OK the result still reads
    // -1. That tells a dialog that stayed open from one that closed itself as rejected.
    dialog.setResult(-1);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// The two passwords differ by one character and fall on either side of the minimum of 70: 54 is
// refused with a message, 82 closes the dialog silently.
TEST(PasswordDialogTest, StrengthEnforcedAtSeventyPercent)
{
    struct Case {
        QString password;
        int score;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("Abcdef12"), 54, false},
        {QStringLiteral("Abcdef12!"), 82, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // Declared before the dialog, so it is destroyed after it and can collect texts for the
        // dialog's whole life.
        TfwScriptedMessages messages;
        TfrmPassword dialog;
        dialog.StrengthRequired = true;
        dialog.SetRequiredStrength(70);
        dialog.PrepareNewPassword();
        // Checked apart from the dialog's verdict, so a change in the scoring shows up here and
        // not only as a wrong bar or a wrong refusal.
        EXPECT_EQ(dialog.Strength().Score(c.password), c.score);
        typeNew(dialog, c.password, c.password);
        EXPECT_EQ(dialog.StrengthBarRed(), !c.accepted);
        // The full width is 131. A score of 54 gives 70.74, rounded to 71, and 82 gives 107.42,
        // rounded to 107. Dividing by 100.0 keeps the fraction; integer division would cut the
        // first one to 70.
        EXPECT_EQ(dialog.StrengthBarWidth(), int(std::lround(c.score * 131 / 100.0)));
        EXPECT_EQ(pressOk(dialog), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            // This has to be an ASSERT, because first() on an empty list is not allowed.
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(messages.texts().first(), talvo::PasswordTooWeakText(70));
            // The comparison above would still hold if the helper's own wording changed. These
            // fragments pin the inserted percentage and the CR LF pairs between the paragraphs.
            EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("del 70%\r\n\r\nPara que")));
            EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("puntación.\r\n\r\nNOTA:")));
        }
    }
}

// The administrator's assignment shows the bar but does not enforce it.
TEST(PasswordDialogTest, AdministratorAcceptsWeakPassword)
{
    TfwScriptedMessages messages;
    TfrmPassword dialog;
    // StrengthRequired keeps its default here, so the minimum of 70 colours the bar but does not
    // stop OK.
    dialog.SetRequiredStrength(70);
    dialog.PrepareNewPassword();
    typeNew(dialog, QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_TRUE(dialog.StrengthShown());
    EXPECT_TRUE(dialog.StrengthBarRed());
    EXPECT_EQ(dialog.StrengthBarWidth(), 10); // a score of 0 still shows a sliver
    EXPECT_TRUE(pressOk(dialog));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A minimum of 0 switches the strength rule off, even with StrengthRequired set: the bar is hidden
// and an untouched dialog can be accepted.
TEST(PasswordDialogTest, NoStrengthRuleAcceptsEmptyPassword)
{
    TfwScriptedMessages messages;
    TfrmPassword dialog;
    dialog.StrengthRequired = true;
    dialog.SetRequiredStrength(0);
    dialog.PrepareNewPassword();
    EXPECT_FALSE(dialog.StrengthShown());
    EXPECT_FALSE(dialog.OldShown());
    // Nothing was typed, so the two empty fields already match, and the confirmation bar is full
    // although there is no strength bar to follow.
    EXPECT_EQ(dialog.ConfirmBarWidth(), TfrmPassword::BarPanelWidth - 2);
    EXPECT_TRUE(pressOk(dialog));
}

// A password that must be set (a forced change) is never left empty, even
// without a strength rule; blanks alone count as empty. With a minimum
// length a shorter one is refused too; one that need not be set takes any.
TEST(PasswordDialogTest, ForcedPasswordRefusesEmptyAndShort)
{
    const QString empty = QStringLiteral("La nueva contraseña no puede estar vacía");
    const QString tooShort = QStringLiteral("La nueva contraseña debe tener al menos 8 caracteres");
    struct Case {
        QString typed;
        int minLength;
        bool emptyRefused;
        // Serves twice: as the exact message expected and, when empty, as the sign that OK must
        // succeed.
        QString refusal; // empty: accepted
    };
    // An empty password with a minimum of 8 gets the "empty" text, not the "too short" one, so
    // emptiness is tested first. The limit is inclusive: "Abcdef1" has 7 characters and is
    // refused, "Abcdef12" has 8 and passes. In the last case the single "x" passes despite the
    // minimum, because EmptyRefused is off.
    const Case cases[] = {
        {QString(), 0, true, empty},
        {QStringLiteral("   "), 0, true, empty},
        {QStringLiteral("1"), 0, true, QString()},
        {QString(), 8, true, empty},
        {QStringLiteral("x"), 8, true, tooShort},
        {QStringLiteral("Abcdef1"), 8, true, tooShort},
        {QStringLiteral("Abcdef12"), 8, true, QString()},
        {QStringLiteral("x"), 8, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " min " + std::to_string(c.minLength));
        TfwScriptedMessages messages;
        TfrmPassword dialog;
        dialog.EmptyRefused = c.emptyRefused;
        dialog.MinLength = c.minLength;
        // With the strength rule off, a refusal can only come from the empty or length check.
        dialog.SetRequiredStrength(0);
        dialog.PrepareNewPassword();
        typeNew(dialog, c.typed, c.typed);
        EXPECT_EQ(pressOk(dialog), c.refusal.isEmpty());
        // Compares the whole list, so a second message after the first refusal would fail too.
        EXPECT_EQ(messages.texts(), c.refusal.isEmpty() ? QStringList() : QStringList {c.refusal});
    }
}

TEST(PasswordDialogTest, BarsFollowTyping)
{
    TfwScriptedMessages messages;
    TfrmPassword dialog;
    dialog.SetRequiredStrength(50);
    dialog.PrepareChangePassword(QStringLiteral("Vieja#2020"));
    // With nothing typed there is no bar at all, unlike the width of 10 that "abc" gets for a
    // score of 0.
    EXPECT_EQ(dialog.StrengthBarWidth(), 0);
    // One character short of the old password. The bar gives no credit for a partial match; it
    // goes from 0 to the full 131 on the exact text.
    dialog.OldEdit()->setText(QStringLiteral("Vieja#202"));
    EXPECT_EQ(dialog.OldBarWidth(), 0);
    dialog.OldEdit()->setText(QStringLiteral("Vieja#2020"));
    EXPECT_EQ(dialog.OldBarWidth(), 131);
    typeNew(dialog, QStringLiteral("Nueva#2021x"), QStringLiteral("Nueva#2021x"));
    // A matching confirmation takes the width of the strength bar, not the full panel. The next
    // check makes sure that this is more than the sliver for a score of 0.
    EXPECT_EQ(dialog.ConfirmBarWidth(), dialog.StrengthBarWidth());
    EXPECT_GT(dialog.ConfirmBarWidth(), 10);
    dialog.NewEdit()->setText(QStringLiteral("Nueva#2021xy"));
    EXPECT_TRUE(dialog.ConfirmEdit()->text().isEmpty());
    EXPECT_EQ(dialog.ConfirmBarWidth(), 0);
}

// The four checks in order: each case fails exactly one, the earlier ones pass.
TEST(PasswordDialogTest, ChecksInOrder)
{
    struct Case {
        const char *name;
        QString old, next, confirm;
        QString text;
        // Pointer to the getter of the field that must hold the focus after the refusal. It is
        // called on each case's own dialog, which does not exist yet when the table is built.
        QLineEdit *(TfrmPassword::*focus)() const;
    };
    const QString old = QStringLiteral("Vieja#2020");
    // In the first case "a" and "b" do not match either, yet only the old password's text is
    // expected, which shows that it is checked first. The last case types "Vieja#2020!": the old
    // password counts as a weak word, so adding a character to it does not reach 60.
    const Case cases[] = {
        {"wrong old", QStringLiteral("otra"), QStringLiteral("a"), QStringLiteral("b"), talvo::OldPasswordWrongText(),
            &TfrmPassword::OldEdit},
        {"mismatch", old, QStringLiteral("Nueva#2021x"), QStringLiteral("Nueva#2021"),
            talvo::ConfirmationMismatchText(), &TfrmPassword::NewEdit},
        {"weak", old, QStringLiteral("nueva"), QStringLiteral("nueva"), talvo::PasswordTooWeakText(60),
            &TfrmPassword::NewEdit},
        {"starts with old", old, old + QStringLiteral("!"), old + QStringLiteral("!"), talvo::PasswordTooWeakText(60),
            &TfrmPassword::NewEdit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfwScriptedMessages messages;
        TfrmPassword dialog;
        // Shown without a modal loop, so that isVisible() below can tell whether the refusal left
        // the window open.
        dialog.show();
        dialog.StrengthRequired = true;
        dialog.SetRequiredStrength(60);
        dialog.PrepareChangePassword(old);
        dialog.OldEdit()->setText(c.old);
        typeNew(dialog, c.next, c.confirm);
        EXPECT_FALSE(pressOk(dialog));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages.texts(), QStringList {c.text});
        // focusWidget() gives the dialog's own focus child even when its window is not the active
        // one, so this also works offscreen.
        EXPECT_EQ(dialog.focusWidget(), (dialog.*c.focus)());
    }
    // New equal to old passes the strength rule only when none is enforced.
    TfwScriptedMessages messages;
    // StrengthRequired stays at its default. With the rule enforced, a new password that contains
    // the old one would be refused as too weak, and the last check would not be reached.
    TfrmPassword dialog;
    dialog.PrepareChangePassword(old);
    dialog.OldEdit()->setText(old);
    typeNew(dialog, old, old);
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(messages.texts(), QStringList {talvo::NewEqualsOldText()});
}

TEST(PasswordDialogTest, SixWrongOldPasswordsCancel)
{
    TfwScriptedMessages messages;
    TfrmPassword dialog;
    dialog.PrepareChangePassword(QStringLiteral("Vieja#2020"));
    // A valid, confirmed new password, so the old one is the only reason for a refusal.
    typeNew(dialog, QStringLiteral("Nueva#2021x"), QStringLiteral("Nueva#2021x"));
    for (int i = 1; i <= 5; ++i) {
        dialog.OldEdit()->setText(QStringLiteral("mal%1").arg(i));
        EXPECT_FALSE(pressOk(dialog));
        // The first five failures leave the -1 set by pressOk, meaning the dialog neither accepted
        // nor cancelled. The sixth changes it to Rejected.
        EXPECT_EQ(dialog.result(), -1) << i;
    }
    dialog.OldEdit()->setText(QStringLiteral("mal6"));
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.WrongOldPasswords(), 6);
}

// The own change against a stored hash: the check runs on leaving the field
// (not on every key) and the accepted text is the old password afterwards.
TEST(PasswordDialogTest, OldPasswordCheckedByVerifier)
{
    TfwScriptedMessages messages;
    TfrmPassword dialog;
    int checks = 0;
    // In this mode the dialog is given no old password to compare with, only a function that
    // judges the typed text. The counter shows when it is called.
    dialog.PrepareChangePassword([&](const QString &typed) {
        ++checks;
        return typed == QStringLiteral("Vieja#2020");
    });
    // Adds one character at a time, giving ten text changes as real typing would. A check on each
    // change would leave the counter at 10.
    for (const QChar c : QStringLiteral("Vieja#2020"))
        dialog.OldEdit()->setText(dialog.OldEdit()->text() + c);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(dialog.OldBarWidth(), 0);
    // Called directly in place of moving the focus out of the field.
    dialog.CheckOldPassword();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(dialog.OldBarWidth(), 131);
    // The old password is a weak word now.
    EXPECT_EQ(dialog.Strength().Score(QStringLiteral("Vieja#2020Zz")), 0);
    typeNew(dialog, QStringLiteral("Vieja#2020"), QStringLiteral("Vieja#2020"));
    // The stored side is known only through the verifier, so this refusal depends on the dialog
    // having kept the text that the verifier accepted.
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(messages.texts(), QStringList {talvo::NewEqualsOldText()});
    EXPECT_EQ(checks, 1); // unchanged text is not checked again
    typeNew(dialog, QStringLiteral("Nueva#2021x"), QStringLiteral("Nueva#2021x"));
    EXPECT_TRUE(pressOk(dialog));
}

// The modal modes run their own loop and hand back the typed password.
TEST(PasswordDialogTest, ModesReturnTypedPassword)
{
    TfwScriptedMessages messages;
    {
        TfrmPassword dialog;
        // EnterPassword blocks until the dialog closes, so the answer is queued beforehand and
        // runs once the modal loop starts. With the dialog as context, the timer is dropped if the
        // dialog goes first.
        QTimer::singleShot(0, &dialog, [&] {
            typeNew(dialog, QStringLiteral("certificado"), QStringLiteral("certificado"));
            dialog.accept();
        });
        QString password;
        EXPECT_TRUE(dialog.EnterPassword(password));
        EXPECT_EQ(password, QStringLiteral("certificado"));
        EXPECT_EQ(dialog.NewCaption(), QStringLiteral("Introducir Contraseña:"));
    }
    {
        TfrmPassword dialog;
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        // A starting value that must survive: on cancel the caller's string is left as it was.
        QString password = QStringLiteral("x");
        EXPECT_FALSE(dialog.NewPassword(password));
        EXPECT_EQ(password, QStringLiteral("x"));
    }
}

} // namespace
