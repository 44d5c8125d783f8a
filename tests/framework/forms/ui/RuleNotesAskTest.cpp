/*
 * Checks what a rule note turns into when it is asked: a message box, an options dialog, a field
 * confirmation or just a sound, and which number comes back. The tests build notes by hand or
 * through TfwRuleNotes, script the answers in TfwScriptedMessages and pass the notes to
 * AskInWindow. Text questions take a separate path through AskTextInWindow. The last test passes
 * an empty TfwAsk instead and checks the answers given when there is nobody to ask.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwServices.h"

using namespace talvo;

namespace {

// The default answer is a button position counted from 1. In the yes/no cases 1 makes Enter answer
// Yes and 2 makes it answer No.
TfwRuleNote noteOf(
    TfwRuleKind kind, const QString &text, TfwRuleLook look, int defaultAnswer = 1, const QString &caption = QString())
{
    TfwRuleNote note;
    note.Kind = kind;
    note.Text = text;
    note.Look = look;
    note.DefaultAnswer = defaultAnswer;
    note.Caption = caption;
    return note;
}

// A note shows the box the message call it stands for shows, and answers
// as that call reads the box.
TEST(RuleNotesAsk, ANoteShowsTheBoxOfItsMessageCall)
{
    const QString text = QStringLiteral("¿Continuar?");
    const QString caption = QStringLiteral("Aviso");
    // Each case pairs a note with the direct call it has to match. The lambda turns the result of
    // that call into the number expected from AskInWindow: 0 stops, 1 goes on and 2 is the No of a
    // three-button question. The lambdas hold text and caption by reference, so both must outlive
    // the table.
    const struct {
        const char *name;
        TfwRuleNote note;
        std::function<int()> call;
        TfwScriptedMessages::Answer answer;
        int expected;
    } cases[] = {
        {"refusal", noteOf(TfwRuleKind::Refusal, text, TfwRuleLook::Usual, 1, caption),
            [&] {
                ShowError(text, caption);
                return 0;
            },
            TfwScriptedMessages::enter(), 0},
        {"warning", noteOf(TfwRuleKind::Warning, text, TfwRuleLook::Usual),
            [&] {
                ShowWarning(text);
                return 1;
            },
            TfwScriptedMessages::enter(), 1},
        {"information", noteOf(TfwRuleKind::Warning, text, TfwRuleLook::Information, 1, caption),
            [&] {
                ShowInformation(text, caption);
                return 1;
            },
            TfwScriptedMessages::enter(), 1},
        {"yes/no, yes by default", noteOf(TfwRuleKind::Question, text, TfwRuleLook::Usual, 1),
            [&] { return ConfirmYes(text) ? 1 : 0; }, TfwScriptedMessages::enter(), 1},
        {"yes/no, no by default", noteOf(TfwRuleKind::Question, text, TfwRuleLook::Usual, 2, caption),
            [&] { return ConfirmYes(text, caption, 2) ? 1 : 0; }, TfwScriptedMessages::enter(), 0},
        {"yes/no answered no", noteOf(TfwRuleKind::Question, text, TfwRuleLook::Usual, 1),
            [&] { return ConfirmYes(text) ? 1 : 0; }, TfwScriptedMessages::result(mrNo), 0},
        {"yes/no, warning look", noteOf(TfwRuleKind::Question, text, TfwRuleLook::Caution, 2),
            [&] { return ConfirmYesWarning(text, QString(), 2) ? 1 : 0; }, TfwScriptedMessages::result(mrYes), 1},
        {"yes/no/cancel answered no", noteOf(TfwRuleKind::Question, text, TfwRuleLook::YesNoCancel, 1, caption),
            [&] {
                // No gives 2 here because 0 already means Cancel. The -1 stands for a button the
                // case does not expect and makes the comparison fail.
                return ShowFrameworkMessage(
                           text, caption, mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 1, false, 0, -1, -1)
                        == mrNo
                    ? 2
                    : -1;
            },
            TfwScriptedMessages::result(mrNo), 2},
        {"yes/no/cancel cancelled", noteOf(TfwRuleKind::Question, text, TfwRuleLook::YesNoCancel, 1, caption),
            [&] {
                return ShowFrameworkMessage(
                           text, caption, mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 1, false, 0, -1, -1)
                        == mrCancel
                    ? 0
                    : -1;
            },
            TfwScriptedMessages::result(mrCancel), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The direct call runs while only this recorder exists. The second one is created before
        // the note is asked and has to receive that box alone, which is why both must end up with
        // exactly one message.
        TfwScriptedMessages before;
        before.answer(c.answer);
        EXPECT_EQ(c.call(), c.expected);
        TfwScriptedMessages after;
        after.answer(c.answer);
        EXPECT_EQ(AskInWindow(c.note), c.expected);
        // These checks must stop the test, since first() on an empty list is invalid. A failure
        // here also skips the remaining cases.
        ASSERT_EQ(before.messages.size(), 1);
        ASSERT_EQ(after.messages.size(), 1);
        const TfwMessageRequest &was = before.messages.first();
        const TfwMessageRequest &is = after.messages.first();
        EXPECT_EQ(is.text, was.text);
        EXPECT_EQ(is.caption, was.caption);
        EXPECT_EQ(is.type, was.type);
        EXPECT_EQ(is.buttons, was.buttons);
        EXPECT_EQ(is.defaultButton, was.defaultButton);
        EXPECT_EQ(is.beep, was.beep);
    }
}

TEST(RuleNotesAsk, AQuestionOfOptionsGoesToTheOptionsDialog)
{
    TfwRuleNotes notes;
    const TfwRuleNote &note = notes.Ask(QStringLiteral("Recargo"), {QStringLiteral("No"), QStringLiteral("Sí")})
                                  .Default(0)
                                  .Shown(TfwRuleLook::Caution, QStringLiteral("Aviso de Stock"));
    TfwScriptedMessages boxes;
    // The answers are used up in order, one for each AskInWindow call below.
    boxes.answer({TfwScriptedMessages::option(1), TfwScriptedMessages::cancel()});
    // The answer is the index of the chosen option, so "Sí" gives 1. A cancel gives 0 by default,
    // the same number as choosing "No".
    EXPECT_EQ(AskInWindow(note), 1);
    EXPECT_EQ(AskInWindow(note), 0) << "the dialog's Cancel stops";
    ASSERT_EQ(boxes.optionRequests.size(), 2);
    const TfwOptionsRequest &asked = boxes.optionRequests.first();
    EXPECT_EQ(asked.caption, QStringLiteral("Aviso de Stock"));
    EXPECT_EQ(asked.message, QStringLiteral("Recargo"));
    EXPECT_EQ(asked.options, note.Options);
    // Default counts options from 0, unlike the button positions of the message boxes, which count
    // from 1.
    EXPECT_EQ(asked.optionIndex, 0);
    EXPECT_EQ(asked.type, mtWarning);
}

// The lines under the options and the information look reach the dialog.
TEST(RuleNotesAsk, AQuestionOfOptionsShowsItsDescriptionsAndLook)
{
    TfwRuleNotes notes;
    // The chain returns a reference to the note, so changes made through it reach the note that is
    // asked, and notes must stay alive while it is used.
    TfwRuleNote &note = notes.Ask(QStringLiteral("¿Crear?"), {QStringLiteral("&Si"), QStringLiteral("&No")})
                            .Default(0)
                            .Shown(TfwRuleLook::Information);
    // Descriptions match the options by position: "&Si" gets the line and "&No" gets an empty one.
    note.Descriptions = {QStringLiteral("Se abrirá la ficha"), QString()};
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::option(0));
    EXPECT_EQ(AskInWindow(note), 0);
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.first().descriptions, note.Descriptions);
    EXPECT_EQ(boxes.optionRequests.first().type, mtInformation);
}

// A caller whose option 0 is a real choice tells a cancel apart.
TEST(RuleNotesAsk, ACancelledQuestionOfOptionsAnswersItsCancelAnswer)
{
    TfwRuleNotes notes;
    // With the default cancel answer of 0 a cancel could not be told from choosing "A", so this
    // note answers -1 instead.
    const TfwRuleNote &note
        = notes.Ask(QStringLiteral("Serie"), {QStringLiteral("A"), QStringLiteral("B")}).Default(0).Cancelled(-1);
    TfwScriptedMessages boxes;
    boxes.answer({TfwScriptedMessages::option(0), TfwScriptedMessages::cancel()});
    EXPECT_EQ(AskInWindow(note), 0);
    EXPECT_EQ(AskInWindow(note), -1);
}

// A text question goes to the input box; a cancel is no text.
TEST(RuleNotesAsk, ATextQuestionGoesToTheInputBox)
{
    // The result is optional, so a cancel stays distinct from an accepted text, even an empty one.
    // Enter returns the value the box was opened with, here "A-1".
    const struct {
        const char *name;
        TfwScriptedMessages::Answer answer;
        std::optional<QString> expected;
    } cases[] = {
        {"typed", TfwScriptedMessages::text(QStringLiteral("B-12")), QStringLiteral("B-12")},
        {"accepted as offered", TfwScriptedMessages::enter(), QStringLiteral("A-1")},
        {"cancelled", TfwScriptedMessages::cancel(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TfwScriptedMessages boxes;
        boxes.answer(c.answer);
        EXPECT_EQ(
            AskTextInWindow({.Caption = QStringLiteral("Código"), .Prompt = QString(), .Value = QStringLiteral("A-1")}),
            c.expected);
    }
    // Both arguments are default-constructed, so there is no function to call and the result is
    // the same as for a cancel.
    EXPECT_EQ(AskText(TfwAskText(), TfwTextQuestion()), std::nullopt) << "without a window nothing is given";
}

// An OK/Cancel question is the field confirmation the shell installs.
TEST(RuleNotesAsk, AnOkCancelQuestionIsTheFieldConfirmation)
{
    QList<std::pair<QString, int>> asked;
    bool answer = true;
    TfwServices services = Services();
    // The copy is taken before the field is replaced, so installing it again puts the earlier
    // confirmation back.
    const TfwServices saved = services;
    // Records what it is asked and reads the answer from the local variable at each call, so
    // changing that variable changes the next answer.
    services.fieldConfirmation = [&asked, &answer](const QString &text, int defaultButton) {
        asked.append({text, defaultButton});
        return answer;
    };
    InstallServices(services);
    TfwRuleNotes notes;
    const TfwRuleNote &note = notes.Confirm(QStringLiteral("NIF: no reconocido"), 2).Shown(TfwRuleLook::OkCancel);
    EXPECT_EQ(AskInWindow(note), 1);
    answer = false;
    EXPECT_EQ(AskInWindow(note), 0);
    // Comes before the ASSERT, which may leave the test early. The installed lambda refers to
    // local variables and must not stay installed after they are gone.
    InstallServices(saved);
    ASSERT_EQ(asked.size(), 2);
    // The text and the default button 2 arrive unchanged, although the note was given another
    // look.
    EXPECT_EQ(asked.first(), std::make_pair(QStringLiteral("NIF: no reconocido"), 2));
}

// A refusal with the sound look is the warning sound alone.
TEST(RuleNotesAsk, ARefusalWithTheSoundLookOnlySounds)
{
    TfwRuleNotes notes;
    const TfwRuleNote &note = notes.Refuse(QString()).Shown(TfwRuleLook::Sound);
    TfwScriptedMessages boxes;
    // The answer is 0 as for any other refusal, even though no box was shown.
    EXPECT_EQ(AskInWindow(note), 0);
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.sounds, QList<TMsgDlgType> {mtWarning});
}

// Without a window's ask logic reads the notes cautiously.
TEST(RuleNotesAsk, WithoutAnAskWarningsPassAndQuestionsStop)
{
    TfwRuleNotes warnings;
    warnings.Warn(QStringLiteral("Stock a cero"));
    warnings.Inform(QStringLiteral("Hecho"));
    // A default-constructed TfwAsk asks nobody. Warnings and information need no decision, so the
    // notes pass.
    EXPECT_TRUE(AskNotes(TfwAsk(), warnings));
    // The copy keeps the two passing notes, so the added question alone has to turn the result to
    // false.
    TfwRuleNotes question = warnings;
    question.Confirm(QStringLiteral("¿Seguir?"));
    EXPECT_FALSE(AskNotes(TfwAsk(), question));
    TfwRuleNotes refused;
    refused.Refuse(QStringLiteral("No"));
    EXPECT_FALSE(AskNotes(TfwAsk(), refused));
    EXPECT_FALSE(AskYes(TfwAsk(), QStringLiteral("¿Seguir?")));
    // A question whose option 0 is a real choice is cancelled, not answered 0.
    TfwRuleNotes series;
    series.Ask(QStringLiteral("Serie"), {QStringLiteral("A"), QStringLiteral("B")}).Cancelled(-1);
    // The note's own cancel answer is returned, not a fixed 0, and AskNotes below treats that -1
    // as a stop too.
    EXPECT_EQ(AskNote(TfwAsk(), series.Notes().first()), -1);
    EXPECT_FALSE(AskNotes(TfwAsk(), series));
}

} // namespace
