/*
 * Drives the TfwRichEdit window with key events, button clicks and scripted message answers, then
 * reads the text, the character formats and the window's state. Each test loads its text through
 * SetRichText, places the caret with a cursor from cursorAt and acts on the editor or its tool
 * controls. The window is opened as a module in SetUp and freed in TearDown, unless the test has
 * already closed it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwRichEditRules.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRichEdit.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// Sends one key press per character, straight to the target, so the widget needs no focus. The key
// code is 0, which leaves the event's text as the only thing that says what to insert. Delivery is
// synchronous, so the text can be checked as soon as the call returns.
void richTypeText(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &down);
    }
}

class RichEditTest : public test::FormsDatabaseTest<RichEditTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TfwRichEdit>(QStringLiteral("TfwRichEdit"));
        OpenDatabase(QStringLiteral("fwforms_richedit"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TfwRichEdit *>(OpenModule(QStringLiteral("TfwRichEdit")));
        settle();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        if (form) {
            // Marks the document as unchanged before the window goes, whatever the test typed into
            // it.
            form->Editor()->document()->setModified(false);
            form->Free();
        }
        settle();
        CloseMainWindow();
    }
    // Returns a cursor of its own on the document, so moving it or selecting with it leaves the
    // editor's caret alone until setTextCursor is called. Without a selection its charFormat is
    // that of the character before the position: cursorAt(2) reports on the second character.
    QTextCursor cursorAt(int position)
    {
        QTextCursor c(form->Editor()->document());
        c.setPosition(position);
        return c;
    }

    // Exists from before SetUp until after TearDown, as fixture members do, so it is in place
    // while the window opens and closes.
    TfwScriptedMessages boxes;
    QPointer<TfwRichEdit> form;
};

} // namespace

TEST_F(RichEditTest, ClosingAsksOnlyAboutChangedText)
{
    EXPECT_EQ(form->ModuleCaption(), "Rich Edit Control Demo");
    form->SetRichText("Texto guardado");
    EXPECT_TRUE(form->CanClose());
    EXPECT_TRUE(boxes.messages.isEmpty()) << "an unchanged text closes without a question";

    richTypeText(form->Editor(), "x");
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // Cancel keeps the window open, so the same changed text can be asked about again below.
    EXPECT_FALSE(form->CloseModule());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, "¿Guardar los cambios?");
    EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel}));

    boxes.answer(TfwScriptedMessages::result(mrNo));
    // CanClose puts the question without closing the window. No lets it pass but does not set the
    // accepting result.
    EXPECT_TRUE(form->CanClose());
    EXPECT_NE(form->ModalResult(), mrOk);

    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(form->CloseModule());
    EXPECT_EQ(form->ModalResult(), mrOk) << "Yes accepts the text";
}

TEST_F(RichEditTest, StoredTextKeepsItsFormatAndPlainTextStaysPlain)
{
    form->SetRichText("uno dos");
    QTextCursor c = cursorAt(0);
    // Positions 0 to 3 cover "uno", so position 2 is checked as bold below and position 6, inside
    // "dos", as plain.
    c.setPosition(3, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    const QString stored = form->RichText();
    EXPECT_TRUE(stored.startsWith("<!DOCTYPE")) << stored.left(40).toStdString();

    // Emptying the editor first makes sure that the bold found afterwards comes from the stored
    // string and not from the text already there.
    form->SetRichText(QString());
    form->SetRichText(stored);
    EXPECT_EQ(form->Editor()->toPlainText(), "uno dos");
    EXPECT_TRUE(cursorAt(2).charFormat().font().bold());
    EXPECT_FALSE(cursorAt(6).charFormat().font().bold());
    EXPECT_FALSE(form->Editor()->document()->isModified());

    // A help topic's preset lines, or a text that merely holds a "<", load as they are.
    const QString preset = "[Nuevo]\n\n\n<b>no es negrita</b>";
    form->SetRichText(preset);
    // The tags and the blank lines come back literally, which shows that a text is not read as
    // markup just because it holds some.
    EXPECT_EQ(form->Editor()->toPlainText(), preset);
}

TEST_F(RichEditTest, BoldWithNothingSelectedAppliesToWhatIsTypedNext)
{
    form->SetRichText("abc");
    form->Editor()->setTextCursor(cursorAt(3));
    EXPECT_FALSE(form->BoldButton()->isChecked());
    // With no selection the click changes only the format for the next typed text. "de" fills
    // positions 3 to 5, so position 5 is bold while position 2, inside "abc", is not.
    form->BoldButton()->click();
    richTypeText(form->Editor(), "de");
    EXPECT_EQ(form->Editor()->toPlainText(), "abcde");
    EXPECT_FALSE(cursorAt(2).charFormat().font().bold());
    EXPECT_TRUE(cursorAt(5).charFormat().font().bold());
    EXPECT_TRUE(form->BoldButton()->isChecked());

    form->BoldButton()->click();
    richTypeText(form->Editor(), "f");
    EXPECT_FALSE(cursorAt(6).charFormat().font().bold());
}

TEST_F(RichEditTest, LettersInTheSizeBoxRaiseTheConversionError)
{
    form->SetRichText("abc");
    form->Editor()->setTextCursor(cursorAt(3));
    // The selection makes the typed digits replace the size shown instead of being added to it.
    form->FontSize()->selectAll();
    richTypeText(form->FontSize(), "16");
    richTypeText(form->Editor(), "X");
    EXPECT_EQ(cursorAt(4).charFormat().fontPointSize(), 16);

    form->FontSize()->selectAll();
    richTypeText(form->FontSize(), "a");
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].text.contains("no es un valor entero válido"))
        << boxes.messages[0].text.toStdString();
    // The caret still carries the last valid size, so the new character at position 5 gets 16
    // points too.
    richTypeText(form->Editor(), "Y");
    EXPECT_EQ(cursorAt(5).charFormat().fontPointSize(), 16) << "the size is left as it was";
}

TEST_F(RichEditTest, StatusShowsTheCaretsLineAndColumn)
{
    form->SetRichText("primera\nsegunda línea");
    // "primera" and its line break take positions 0 to 7, so the second line starts at 8. Three
    // characters further on is column 4, because the status counts lines and columns from 1.
    form->Editor()->setTextCursor(cursorAt(8 + 3));
    EXPECT_EQ(form->StatusText(), "Línea:   2   Columna:   4");
    form->Editor()->setTextCursor(cursorAt(0));
    EXPECT_EQ(form->StatusText(), "Línea:   1   Columna:   1");
}

TEST_F(RichEditTest, RulerMarkersFollowAndSetTheIndents)
{
    form->SetRichText("párrafo");
    form->Editor()->setTextCursor(cursorAt(0));
    form->SetIndents({36, -12, 12});
    form->SelectionChange();
    const int width = form->Ruler()->contentsRect().width();
    // The expected positions are worked out from the ruler's actual width, so the test holds for
    // any layout of the window.
    const TfwRulerMarkers expected = RulerMarkersOf({36, -12, 12}, width);
    EXPECT_EQ(form->Marker(TfwRichEdit::rmFirst)->x(), expected.first);
    EXPECT_EQ(form->Marker(TfwRichEdit::rmLeft)->x(), expected.left);
    EXPECT_EQ(form->Marker(TfwRichEdit::rmRight)->x(), expected.right);

    // Moving the first-line marker keeps the other lines where they were.
    form->ReleaseMarker(TfwRichEdit::rmFirst, RulerMarkersOf({12, 0, 0}, width).first);
    // The second indent is relative to the first. The other lines stood at 36 - 12 = 24, so with a
    // first indent of 12 the second has to become 12 to keep them at 24.
    EXPECT_EQ(form->Indents(), (TfwParagraphIndents {12, 12, 12}));

    // A release 8 pixels short of the ruler's width already gives a right indent of 0, and the
    // paragraph's own format has to agree.
    form->ReleaseMarker(TfwRichEdit::rmRight, width - 8);
    EXPECT_EQ(form->Indents().right, 0) << "dragged to the end the text reaches the right margin";
    EXPECT_EQ(form->Editor()->textCursor().blockFormat().rightMargin(), 0);
}

TEST_F(RichEditTest, EditActionsFollowTheSelectionAndF4Closes)
{
    form->SetRichText("copiar");
    form->Editor()->setTextCursor(cursorAt(0));
    EXPECT_FALSE(form->EditCopyCmd->isEnabled());
    EXPECT_FALSE(form->EditCutCmd->isEnabled());
    EXPECT_FALSE(form->EditUndoCmd->isEnabled());
    QTextCursor c = cursorAt(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    form->Editor()->setTextCursor(c);
    EXPECT_TRUE(form->EditCopyCmd->isEnabled());
    EXPECT_TRUE(form->EditCutCmd->isEnabled());
    // Cutting "cop" leaves "iar", gives undo a step to take back and fills the clipboard that
    // paste depends on.
    form->EditCutCmd->trigger();
    EXPECT_EQ(form->Editor()->toPlainText(), "iar");
    EXPECT_TRUE(form->EditUndoCmd->isEnabled());
    EXPECT_TRUE(form->EditPasteCmd->isEnabled());

    // The cut changed the text, so closing asks once, and No lets the window go.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(form->Editor(), &f4);
    // The window is gone only after pending events have run, and the QPointer then turns null.
    settle();
    EXPECT_TRUE(form.isNull()) << "F4 closes the window";
    EXPECT_EQ(boxes.messages.size(), 1);
}
