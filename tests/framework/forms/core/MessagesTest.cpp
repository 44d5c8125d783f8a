/*
 * Pins down how message boxes choose their buttons, captions, sounds and results, and how file,
 * text and option dialogs report what the user chose. The rule functions are tested directly with
 * tables of cases. The fixture tests queue answers in boxes, call the public functions and then
 * inspect the recorded requests. Because captions depend on the global application title and
 * default caption, the fixture sets both before a test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"

using namespace talvo;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ApplicationTitle is global, so its old value is kept for TearDown. The default caption
        // has to be blank too, or it would hide the title in the fallback tests.
        m_savedTitle = ApplicationTitle;
        ApplicationTitle = QStringLiteral("Programa");
        SetDefaultMessageCaption(QString());
    }
    void TearDown() override
    {
        ApplicationTitle = m_savedTitle;
        SetDefaultMessageCaption(QString());
    }
    TfwScriptedMessages boxes;

private:
    QString m_savedTitle;
};

} // namespace

// Ties the button kinds to their captions and modal results. Help is the one kind here that pairs
// with mrNone.
TEST(MessageButtons, KindsKeepTheirOrderNamesCaptionsAndResults)
{
    struct Case {
        TMsgDlgBtn kind;
        const char *name;
        const char *caption;
        int result;
    };
    const Case cases[] = {
        {mbYes, "Yes", "&Si", mrYes},
        {mbNo, "No", "&No", mrNo},
        {mbOK, "OK", "OK", mrOk},
        {mbCancel, "Cancel", "Cancelar", mrCancel},
        {mbAbort, "Abort", "&Abortar", mrAbort},
        {mbRetry, "Retry", "&Reintentar", mrRetry},
        {mbIgnore, "Ignore", "&Ignorar", mrIgnore},
        {mbAll, "All", "&Todo", mrAll},
        {mbNoToAll, "NoToAll", "N&o a todo", mrNoToAll},
        {mbYesToAll, "YesToAll", "Si a &todo", mrYesToAll},
        {mbHelp, "Help", "A&yuda", mrNone},
    };
    for (const Case &c : cases) {
        const TMsgButtonInfo info = MsgButtonInfo(c.kind);
        EXPECT_EQ(info.name, QString::fromUtf8(c.name));
        EXPECT_EQ(info.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(info.modalResult, c.result);
    }
    // Shown in the fixed order whatever order the set was written in.
    EXPECT_EQ(MsgButtonsInOrder(MsgButtons({mbCancel, mbNo, mbYes})), (QList<TMsgDlgBtn> {mbYes, mbNo, mbCancel}));
}

// Enter goes to Yes, OK or Retry in these sets. Esc prefers Cancel, then No, and a lone OK serves
// both keys: {Yes, No} gives No, but adding Cancel moves Esc to Cancel. A set may lack either one,
// so the results are optional: Abort, Retry, Ignore has no Esc button, and All alone has neither.
TEST(MessageButtons, DefaultAndCancelButtonRules)
{
    struct Case {
        TMsgDlgButtons set;
        std::optional<TMsgDlgBtn> def;
        std::optional<TMsgDlgBtn> esc;
    };
    const Case cases[] = {
        {MsgButtons({mbOK}), mbOK, mbOK},
        {MsgButtons({mbYes, mbNo}), mbYes, mbNo},
        {MsgButtons({mbYes, mbNo, mbCancel}), mbYes, mbCancel},
        {MsgButtons({mbOK, mbCancel}), mbOK, mbCancel},
        {MsgButtons({mbAbort, mbRetry, mbIgnore}), mbRetry, std::nullopt},
        {MsgButtons({mbAll}), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MsgDefaultButton(c.set), c.def) << c.set;
        EXPECT_EQ(MsgCancelButton(c.set), c.esc) << c.set;
    }
}

// Codes 65 to 122 stay silent, so 122 is the last quiet value and 123 beeps again. Alt, code 18,
// lies below the range and is an exception.
TEST(MessageButtons, SwallowedKeysBeepOutsideTheLetterRangeButNotForAlt)
{
    EXPECT_TRUE(MsgSwallowedKeyBeeps(13)); // Enter
    EXPECT_TRUE(MsgSwallowedKeyBeeps(32)); // Space
    EXPECT_FALSE(MsgSwallowedKeyBeeps(65)); // A
    EXPECT_FALSE(MsgSwallowedKeyBeeps(122));
    EXPECT_TRUE(MsgSwallowedKeyBeeps(123));
    EXPECT_FALSE(MsgSwallowedKeyBeeps(18)); // Alt
}

TEST(MessageLook, ColoursCaptionsAndIconsByType)
{
    EXPECT_EQ(MsgTypeLook(mtWarning).window, QColor(255, 255, 183));
    EXPECT_EQ(MsgTypeLook(mtWarning).caption, QStringLiteral("Advertencia"));
    EXPECT_EQ(MsgTypeLook(mtError).window, QColor(222, 188, 188));
    EXPECT_TRUE(MsgTypeLook(mtError).bold);
    EXPECT_EQ(MsgTypeLook(mtInformation).caption, QStringLiteral("Información"));
    EXPECT_EQ(MsgTypeLook(mtConfirmation).caption, QStringLiteral("Confirmación"));
    EXPECT_EQ(MsgTypeLook(mtConfirmation).text, QColor(0, 0, 128));
    EXPECT_EQ(MsgTypeLook(mtCustom).icon, TMsgIcon::None);
}

// The last argument numbers the default button from 1 in display order. Enter therefore answers
// Yes with 1 and No with 2, while Esc answers No even when Yes is the default.
TEST_F(MessagesTest, ConfirmYesEnterAnswersTheDefaultButton)
{
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter(), TfwScriptedMessages::escape()});
    EXPECT_TRUE(ConfirmYes(QStringLiteral("¿Borrar?"), QString(), 1));
    EXPECT_FALSE(ConfirmYes(QStringLiteral("¿Borrar?"), QString(), 2));
    EXPECT_FALSE(ConfirmYes(QStringLiteral("¿Borrar?"), QString(), 1));
    ASSERT_EQ(boxes.messages.size(), 3);
    EXPECT_EQ(boxes.messages[0].type, mtConfirmation);
    EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo}));
    EXPECT_EQ(boxes.unanswered, 0);
}

// The number 0 means no default button, and 1 to 3 pick from Yes, No, Cancel. A number outside
// that range, such as 4 or -1, falls back to the first button instead of to none.
TEST_F(MessagesTest, BoxWithoutDefaultButtonIgnoresEnterAndEscStillCancels)
{
    TfwMessageRequest r;
    r.buttons = MsgButtons({mbYes, mbNo, mbCancel});
    r.defaultButton = 0;
    EXPECT_FALSE(MsgEnterButton(r));
    EXPECT_EQ(MsgEscapeButton(r), mbCancel);
    r.defaultButton = 3;
    EXPECT_EQ(MsgEnterButton(r), mbCancel);
    for (int outOfRange : {4, -1, -7}) {
        r.defaultButton = outOfRange;
        EXPECT_EQ(MsgEnterButton(r), mbYes) << outOfRange;
    }

    boxes.answer(TfwScriptedMessages::enter());
    // Enter has no button to press here, so the box ends as if by Esc and returns mrCancel.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QString(), mtWarning, r.buttons, 0, false, 0), mrCancel);
    EXPECT_EQ(boxes.unanswered, 1); // Enter did not close it
}

// A caption passed in wins, then the default caption, then the application title. Two functions
// step outside that order: MessageDialog takes the caption of its type, and ShowSimpleMessage
// shows "Programa" although a default caption is set by then.
TEST_F(MessagesTest, CaptionFallsBackToDefaultCaptionThenApplicationTitle)
{
    ShowWarning(QStringLiteral("a"));
    SetDefaultMessageCaption(QStringLiteral("TALVO sql"));
    ShowWarning(QStringLiteral("b"));
    ShowWarning(QStringLiteral("c"), QStringLiteral("Propio"));
    // MessageDialog keeps the caption of its type.
    MessageDialog(QStringLiteral("d"), mtInformation, MsgButtons({mbOK}), 0);
    ShowSimpleMessage(QStringLiteral("e"));
    ASSERT_EQ(boxes.messages.size(), 5);
    EXPECT_EQ(boxes.messages[0].caption, QStringLiteral("Programa"));
    EXPECT_EQ(boxes.messages[1].caption, QStringLiteral("TALVO sql"));
    EXPECT_EQ(boxes.messages[2].caption, QStringLiteral("Propio"));
    EXPECT_EQ(boxes.messages[3].caption, QStringLiteral("Información"));
    EXPECT_EQ(boxes.messages[4].caption, QStringLiteral("Programa"));
    EXPECT_EQ(boxes.messages[4].type, mtCustom);
}

// The sixth argument asks for the sound. The first box asks and has a sound for its type, the
// second asks but mtCustom has none, and ShowError does not ask, so one sound is recorded.
TEST_F(MessagesTest, BeepSoundsTheTypeSoundOnlyWhenAsked)
{
    ShowMessageBox(QStringLiteral("a"), QString(), mtError, MsgButtons({mbOK}), 1, true, 0);
    ShowMessageBox(QStringLiteral("b"), QString(), mtCustom, MsgButtons({mbOK}), 1, true, 0);
    ShowError(QStringLiteral("c"));
    EXPECT_EQ(boxes.sounds, (QList<TMsgDlgType> {mtError}));
}

TEST_F(MessagesTest, StopCarriesItsFormattedMessage)
{
    try {
        // The values fill the placeholders in order, whatever their type, and a doubled percent
        // sign prints as one.
        RaiseStopFmt(QStringLiteral("El artículo %s tiene %d unidades (100%%)"), {QStringLiteral("A1"), 3});
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El artículo A1 tiene 3 unidades (100%)"));
    }
}

TEST_F(MessagesTest, FileAndTextQuestionsReturnWhatTheUserChose)
{
    // One queue serves both kinds of dialog, so the answers must stand in the order of the calls:
    // two for files, then two for text.
    boxes.answer({TfwScriptedMessages::cancel(), TfwScriptedMessages::file(QStringLiteral("/tmp/b.txt")),
        TfwScriptedMessages::cancel(), TfwScriptedMessages::text(QStringLiteral("nuevo"))});
    // Cancelling hands back the name passed in, so the caller cannot tell it from choosing the
    // same file again.
    EXPECT_EQ(OpenDialog(QStringLiteral("ignorado"), QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    EXPECT_EQ(OpenDialog(QString(), QStringLiteral("a.txt")), QStringLiteral("/tmp/b.txt"));
    QString value = QStringLiteral("viejo");
    // On cancel the variable passed by reference keeps its old value, and the false result tells
    // the caller so.
    EXPECT_FALSE(InputText(QStringLiteral("C"), QStringLiteral("P"), value));
    EXPECT_EQ(value, QStringLiteral("viejo"));
    EXPECT_TRUE(InputText(QStringLiteral("C"), QStringLiteral("P"), value));
    EXPECT_EQ(value, QStringLiteral("nuevo"));
}

// A leading "!" marks an option as disabled. Such an option is not preselected, and its mark is
// dropped from the caption.
TEST(OptionsDialog, PreselectionRule)
{
    const QStringList opts {QStringLiteral("a"), QStringLiteral("!b"), QStringLiteral("c")};
    EXPECT_EQ(TfwOptionsDialog::Preselection(opts, 0), 0);
    EXPECT_EQ(TfwOptionsDialog::Preselection(opts, 1), -1); // disabled
    EXPECT_EQ(TfwOptionsDialog::Preselection(opts, 3), -1); // = count: none
    EXPECT_EQ(TfwOptionsDialog::Preselection(opts, 7), 2); // beyond: the last
    EXPECT_EQ(TfwOptionsDialog::OptionCaption(QStringLiteral("!b")), QStringLiteral(" b "));
    EXPECT_FALSE(TfwOptionsDialog::OptionEnabled(QStringLiteral("!b")));
}

TEST_F(MessagesTest, OptionsDialogResultAndLongMessage)
{
    TfwOptionsDialog dlg;
    // Texts are limited to 255 characters: 300 are cut to 252 plus three dots, while exactly 255
    // pass unchanged.
    dlg.SetMessage(QString(300, u'x'));
    EXPECT_EQ(dlg.Message(), QString(252, u'x') + QStringLiteral("..."));
    dlg.SetMessage(QString(255, u'y'));
    EXPECT_EQ(dlg.Message().size(), 255);
    dlg.Options = QStringList {QStringLiteral("&Si"), QStringLiteral("&No")};
    // With two options, index 2 equals the count and so selects nothing at the start.
    dlg.OptionIndex = 2;
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::cancel(), TfwScriptedMessages::option(1)});
    EXPECT_TRUE(dlg.Execute()); // nothing selected: OK gives the number of options
    EXPECT_EQ(dlg.OptionIndex, 2);
    // Cancelling sets the index to 0, which is also the number of the first option, so a caller
    // has to check the result of Execute before using the index.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.OptionIndex, 0);
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.OptionIndex, 1);
    EXPECT_EQ(boxes.optionRequests[0].caption, QStringLiteral("Programa"));
}

// Uses no fixture on purpose, since its scripted boxes would take the place of the default
// answers. Esc means No in the first box and Cancel in the second.
TEST(MessageService, WithoutScreenOrScriptBoxesAnswerWithEsc)
{
    EXPECT_FALSE(ConfirmYes(QStringLiteral("¿Borrar?")));
    EXPECT_EQ(MessageDialog(QStringLiteral("x"), mtWarning, MsgButtons({mbYes, mbNo, mbCancel}), 0), mrCancel);
}
