/*
 * Drives a shown sheet inside a small host window with synthetic key and mouse events, then checks
 * the selection, the in-place editor, the folded rows, the focus and the painted pixels. Mouse
 * events go to the viewport, where the rows are painted; keys go to the sheet or to its editor
 * line. One editor line serves whichever node is current, so tests keep a single pointer to it and
 * read its text after each move. Steps that depend on focus or layout call settle() before
 * checking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::pressKey;
using talvo::test::SheetEditor;
using talvo::test::typeOver;

namespace {

// The window around the sheet: records the keys that reach it.
class KeyRecordingHost : public QWidget {
public:
    // Qt passes a key event that a child ignores on to its parent, so a key listed here was
    // consumed by neither the editor nor the sheet.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt's two button arguments differ: one names the button that caused the event, the other
    // those held down at the time. After a release nothing is held, and a move has no causing
    // button but reports the held one, as in a drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(
        type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The point is in the coordinates of the widget that receives it, which for rows is the viewport.
void click(QWidget *w, QPoint at)
{
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}

// General (group): Nombre, Importe, Detalle (group): Nota; then Activo and Vista.
class DataSheetWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&host);
        // Without margins the sheet fills the host, so the geometry depends on the host's size
        // alone.
        layout->setContentsMargins(0, 0, 0, 0);
        sheet = new TfwDataSheet(&host);
        layout->addWidget(sheet);
        // The options are added to those the sheet already has, so its defaults stay in force.
        sheet->SetSheetOptions(
            sheet->SheetOptions() | soSeparator | soCurrentBold | soTreeLines | soButtons | soIndentTop);
        sheet->Clear();
        // Building inside a batch leaves the selection and the numbering to the final EndUpdate.
        sheet->BeginUpdate();
        general = sheet->AddNode(QStringLiteral("General"), QStringLiteral("General"), ntGroup);
        nombre = sheet->AddChildNode(general, QStringLiteral("Nombre"), ntString, QStringLiteral("Nombre"));
        importe = sheet->AddChildNode(general, QStringLiteral("Importe"), ntFloat, QStringLiteral("Importe"));
        detalle = sheet->AddChildNode(general, QStringLiteral("Detalle"), ntGroup, QStringLiteral("Detalle"));
        nota = sheet->AddChildNode(detalle, QStringLiteral("Nota"), ntString, QStringLiteral("Nota"));
        activo = sheet->AddNode(QStringLiteral("Activo"), QStringLiteral("Activo"), ntBoolean);
        vista = sheet->AddNode(QStringLiteral("Vista"), QStringLiteral("Vista"), ntButtonText);
        nombre->SetValue(QStringLiteral("Ana"));
        sheet->EndUpdate();
        // Groups start collapsed. Once expanded, the rows are General 0, Nombre 1, Importe 2,
        // Detalle 3, Nota 4, Activo 5 and Vista 6; several tests rely on these positions.
        sheet->FullExpand();
        host.resize(400, 300);
        host.show();
        // Widgets gain keyboard focus only in an active window, so this has to come before the
        // tests that check the focus.
        host.activateWindow();
        talvo::test::settle();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < sheet->RowCount(); ++r)
            out << sheet->RowNode(r)->GetCaption();
        return out;
    }

    // A point 20 pixels left of the column's edge and halfway down the node's row; with rows 19
    // high, row 2 gives y = 38 + 9 = 47. It assumes the sheet is not scrolled. A node without a
    // row gives the point 0,0.
    QPoint captionPoint(TfwDataSheetNode *node) const
    {
        for (int r = 0; r < sheet->RowCount(); ++r)
            if (sheet->RowNode(r) == node)
                return QPoint(sheet->CaptionWidth() - 20, r * sheet->RowHeight() + sheet->RowHeight() / 2);
        return QPoint();
    }

    // 60 pixels right of the caption point, which is 40 pixels past the column's edge and so
    // inside the value.
    QPoint valuePoint(TfwDataSheetNode *node) const { return captionPoint(node) + QPoint(60, 0); }

    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    // The host owns the sheet, and as a later member it is destroyed before the messages and the
    // log that the sheet may still use.
    KeyRecordingHost host;
    TfwDataSheet *sheet = nullptr;
    TfwDataSheetNode *general = nullptr, *nombre = nullptr, *importe = nullptr, *detalle = nullptr, *nota = nullptr,
                     *activo = nullptr, *vista = nullptr;
};

} // namespace

TEST_F(DataSheetWidgetTest, EscRestoresAPendingEditAndOtherwiseReachesTheWindow)
{
    // One counter serves both hooks, because restoring the old text must run neither.
    int hooks = 0;
    nombre->OnValidate = [&](TfwDataSheetNode *, QVariant &) { ++hooks; };
    nombre->OnChange = [&](TfwDataSheetNode *) { ++hooks; };
    sheet->SelectNode(nombre);
    QLineEdit *line = SheetEditor(*sheet);
    line->setFocus();
    typeOver(*sheet, QStringLiteral("Eva"));
    EXPECT_TRUE(sheet->EditPending());
    // The first Esc finds typed text not yet applied, so the sheet uses the key itself to bring
    // back "Ana".
    pressKey(line, Qt::Key_Escape);
    EXPECT_EQ(line->text(), QStringLiteral("Ana"));
    EXPECT_FALSE(sheet->EditPending());
    EXPECT_TRUE(host.keys.isEmpty());
    // With nothing pending the key travels up to the host, where a window could act on it.
    pressKey(line, Qt::Key_Escape);
    EXPECT_EQ(host.keys, QList<int> {Qt::Key_Escape});
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(nombre->GetValue(), QVariant(QStringLiteral("Ana")));
}

TEST_F(DataSheetWidgetTest, MovingToAnotherRowAppliesTheTypedText)
{
    sheet->SelectNode(nombre);
    QLineEdit *line = SheetEditor(*sheet);
    typeOver(*sheet, QStringLiteral("Eva"));
    // Down first applies the pending text and then moves. The same editor line now holds the edit
    // text of Importe, "0".
    pressKey(line, Qt::Key_Down);
    EXPECT_EQ(nombre->GetValue(), QVariant(QStringLiteral("Eva")));
    EXPECT_EQ(sheet->CurrentNode(), importe);
    EXPECT_EQ(line->text(), QStringLiteral("0"));

    typeOver(*sheet, QStringLiteral("2,5"));
    pressKey(line, Qt::Key_Return); // Enter applies too
    EXPECT_EQ(importe->GetValue(), QVariant(2.5));
    EXPECT_EQ(sheet->CurrentNode(), importe);
    // Enter applied the text without leaving the row, so Up starts from Importe.
    pressKey(line, Qt::Key_Up);
    EXPECT_EQ(sheet->CurrentNode(), nombre);
}

TEST_F(DataSheetWidgetTest, EnterTogglesAGroupAndReachesTheWindowsKeyHook)
{
    QList<QChar> pressed;
    // Return and the keypad's Enter both arrive at the hook as a carriage return, and the group is
    // still toggled after the hook has seen it.
    sheet->OnKeyPress = [&](TfwCustomDataSheet *, QChar &key) { pressed << key; };
    sheet->SelectNode(general);
    pressKey(sheet, Qt::Key_Return);
    EXPECT_FALSE(general->Expanded());
    EXPECT_EQ(rows(), (QStringList {"General", "Activo", "Vista"}));
    pressKey(sheet, Qt::Key_Enter);
    EXPECT_TRUE(general->Expanded());
    EXPECT_EQ(pressed, (QList<QChar> {u'\r', u'\r'}));
}

TEST_F(DataSheetWidgetTest, PlusMinusAndStarFoldTheCurrentNode)
{
    sheet->SelectNode(general);
    struct Step {
        const char *key;
        QStringList rows;
    };
    // The steps build on one another. Minus folds General and Detalle with it; plus opens one
    // level, so Nota stays hidden. The star folds an open node and opens a folded one with its
    // whole branch, which brings Nota back.
    const Step steps[] = {
        {"-", {"General", "Activo", "Vista"}},
        {"+", {"General", "Nombre", "Importe", "Detalle", "Activo", "Vista"}}, // Detalle stays folded
        {"*", {"General", "Activo", "Vista"}},
        {"*", {"General", "Nombre", "Importe", "Detalle", "Nota", "Activo", "Vista"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.key);
        const QString text = QString::fromLatin1(s.key);
        const int key = text == u'-' ? Qt::Key_Minus : text == u'+' ? Qt::Key_Plus : Qt::Key_Asterisk;
        // The character is sent along with the key, so an accepted event and an empty editor
        // together show that it worked as a command.
        EXPECT_TRUE(pressKey(sheet, key, Qt::NoModifier, text));
        EXPECT_EQ(rows(), s.rows);
    }
    EXPECT_EQ(SheetEditor(*sheet)->text(), QString()); // the characters were not typed
}

TEST_F(DataSheetWidgetTest, LeftAndRightFoldUnfoldAndStepIntoTheEditor)
{
    sheet->SelectNode(general);
    sheet->setFocus();
    // Left folds an open node. Right first unfolds it and stays there, and only the next Right
    // steps to its first child.
    pressKey(sheet, Qt::Key_Left);
    EXPECT_FALSE(general->Expanded());
    pressKey(sheet, Qt::Key_Right);
    EXPECT_TRUE(general->Expanded());
    EXPECT_EQ(sheet->CurrentNode(), general);
    pressKey(sheet, Qt::Key_Right);
    EXPECT_EQ(sheet->CurrentNode(), nombre);
    // The focus goes back to the sheet itself, so that finding it in the editor afterwards is the
    // work of the key.
    sheet->setFocus();
    pressKey(sheet, Qt::Key_Right); // a leaf: editing starts
    EXPECT_TRUE(SheetEditor(*sheet)->hasFocus());

    // In the editor Left only leaves the text at its start.
    QLineEdit *line = SheetEditor(*sheet);
    // Position 2 is inside "Ana", so Left is plain cursor movement and the row does not change.
    line->setCursorPosition(2);
    pressKey(line, Qt::Key_Left);
    EXPECT_EQ(line->cursorPosition(), 1);
    EXPECT_EQ(sheet->CurrentNode(), nombre);
}

TEST_F(DataSheetWidgetTest, CtrlDownJumpsToTheNextSibling)
{
    sheet->SelectNode(nombre);
    pressKey(sheet, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentNode(), importe);
    pressKey(sheet, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentNode(), detalle);
    // Detalle is the last child of General. The jump neither enters its visible child Nota nor
    // leaves the group for Activo.
    pressKey(sheet, Qt::Key_Down, Qt::ControlModifier); // the last child stays
    EXPECT_EQ(sheet->CurrentNode(), detalle);
    sheet->SelectNode(general);
    // From General the jump skips all its visible descendants and lands on Activo.
    pressKey(sheet, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentNode(), activo);
}

TEST_F(DataSheetWidgetTest, ClicksSelectRowsAndFoldNodes)
{
    QWidget *vp = sheet->viewport();
    click(vp, captionPoint(activo));
    EXPECT_EQ(sheet->CurrentNode(), activo);

    // The plus/minus button of a top-level node lies just right of the left edge.
    const QPoint button(3 + 4, captionPoint(general).y());
    // The fold button acts without selecting: Activo, chosen by the previous click, stays current.
    click(vp, button);
    EXPECT_FALSE(general->Expanded());
    EXPECT_EQ(sheet->CurrentNode(), activo);
    click(vp, button);
    EXPECT_TRUE(general->Expanded());

    // A double click on a caption folds it; a click in the current value selects the whole text.
    mouse(vp, QEvent::MouseButtonDblClick, captionPoint(detalle));
    // Folding General had folded Detalle too, so the first double click opens it and the second
    // closes it.
    EXPECT_TRUE(detalle->Expanded());
    mouse(vp, QEvent::MouseButtonDblClick, captionPoint(detalle));
    EXPECT_FALSE(detalle->Expanded());

    click(vp, captionPoint(nombre));
    EXPECT_EQ(sheet->CurrentNode(), nombre);
    // The selection is cleared first, so the selected text checked below can come only from the
    // click in the value.
    SheetEditor(*sheet)->deselect();
    click(vp, valuePoint(nombre));
    EXPECT_EQ(SheetEditor(*sheet)->selectedText(), QStringLiteral("Ana"));
}

TEST_F(DataSheetWidgetTest, CaptionColumnKeepsThirtyPixelsOnEachSide)
{
    const int client = sheet->viewport()->width();
    struct Case {
        int width;
        int expected;
    };
    // The cases run in order and a refused width leaves the one before it. 29 is below the
    // minimum, so the initial 198 stays; client - 29 would leave only 29 pixels for the values, so
    // client - 30 from the previous case stays.
    const Case cases[] = {{29, 198}, {30, 30}, {client - 30, client - 30}, {client - 29, client - 30}, {150, 150}};
    for (const Case &c : cases) {
        sheet->SetCaptionWidth(c.width);
        EXPECT_EQ(sheet->CaptionWidth(), c.expected) << c.width;
    }

    // Dragging the column's edge: too narrow is refused, a fair width taken.
    QWidget *vp = sheet->viewport();
    // Two pixels inside the column is close enough to its edge to start a drag, which the split
    // cursor announces on hover.
    const QPoint edge(sheet->CaptionWidth() - 2, 5);
    mouse(vp, QEvent::MouseMove, edge);
    EXPECT_EQ(vp->cursor().shape(), Qt::SplitHCursor);
    mouse(vp, QEvent::MouseButtonPress, edge);
    // x = 10 is under the 30 pixel minimum, so the width stays 150, but the drag goes on and the
    // next move to 120 is taken.
    mouse(vp, QEvent::MouseMove, QPoint(10, 5));
    EXPECT_EQ(sheet->CaptionWidth(), 150);
    mouse(vp, QEvent::MouseMove, QPoint(120, 5));
    mouse(vp, QEvent::MouseButtonRelease, QPoint(120, 5));
    EXPECT_EQ(sheet->CaptionWidth(), 120);
    // The mouse helper still reports the left button as held, so only the release can have ended
    // the drag.
    mouse(vp, QEvent::MouseMove, QPoint(200, 5)); // the drag is over
    EXPECT_EQ(sheet->CaptionWidth(), 120);
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DataSheetWidgetTest, ButtonsOfTheEditorRunTheNodesEventAndPickItems)
{
    int clicks = 0;
    // The handler assigns the value while the node is being edited, so the editor has to pick up
    // the new text by itself.
    vista->OnButtonClick = [&](TfwDataSheetNode *n) {
        ++clicks;
        n->SetValue(QStringLiteral("Elegida"));
    };
    sheet->SelectNode(vista);
    QLineEdit *line = SheetEditor(*sheet);
    EXPECT_TRUE(line->isReadOnly()); // its value comes from the button only
    EXPECT_EQ(line->text(), QStringLiteral("Haga clic en botón »"));
    auto *ellipsis = sheet->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(ellipsis, nullptr);
    EXPECT_TRUE(ellipsis->isVisible());
    ellipsis->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(line->text(), QStringLiteral("Elegida"));
    // Ctrl+Enter in the editor does the same as clicking the button.
    pressKey(line, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);

    // The list button drops the items; choosing one sets the node.
    sheet->SelectNode(activo);
    // The buttons follow the current node: a boolean hides the ellipsis and shows the list button.
    EXPECT_FALSE(ellipsis->isVisible());
    auto *listButton = sheet->findChild<QToolButton *>(QStringLiteral("listButton"));
    ASSERT_NE(listButton, nullptr);
    EXPECT_TRUE(listButton->isVisible());
    listButton->click();
    auto *list = sheet->findChild<QListWidget *>(QStringLiteral("itemList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0); // "No" is the value shown
    list->setCurrentRow(1);
    // The key goes to the editor line and not to the list; while the list is open, Enter there
    // takes the highlighted item. Item 1 is "Si", so the node becomes true.
    pressKey(line, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(activo->GetValue(), QVariant(true));
    EXPECT_EQ(line->text(), QStringLiteral("Si"));
}

TEST_F(DataSheetWidgetTest, APickedItemCompletesAFilterEndingInAnOperator)
{
    // Giving items to a plain string node is enough for Alt+Down to open a list on it.
    nota->Items() = QStringList {QStringLiteral("Madrid"), QStringLiteral("Lugo")};
    sheet->SelectNode(nota);
    QLineEdit *line = SheetEditor(*sheet);
    struct Case {
        QString before;
        int item;
        QString after;
    };
    // The trailing operator decides what happens to the text already there. "Madrid|" and ">=" end
    // in one, so the item is appended to them; "Otra" does not, so "Lugo" replaces it.
    const Case cases[] = {
        {"Madrid|", 1, "Madrid|Lugo"},
        {">=", 0, ">=Madrid"},
        {"Otra", 1, "Lugo"},
    };
    for (const Case &c : cases) {
        typeOver(*sheet, c.before); // typed, still pending: the pick applies it first
        pressKey(line, Qt::Key_Down, Qt::AltModifier);
        auto *list = sheet->findChild<QListWidget *>(QStringLiteral("itemList"));
        ASSERT_TRUE(list && list->isVisible());
        list->setCurrentRow(c.item);
        pressKey(line, Qt::Key_Return);
        EXPECT_EQ(nota->GetValue(), QVariant(c.after)) << c.before.toStdString();
        // The completed text is left wholly selected, ready to be typed over.
        EXPECT_EQ(line->selectedText(), c.after);
    }
}

TEST_F(DataSheetWidgetTest, ARefusedTextKeepsTheFocusInTheSheetWhenLeaving)
{
    // This local is destroyed before the fixture's host and removes itself from it, so the host
    // does not delete it a second time.
    QLineEdit outside(&host);
    host.layout()->addWidget(&outside);
    importe->OnValidate = [](TfwDataSheetNode *, QVariant &v) {
        if (v.toDouble() < 0)
            throw ENodeError(QStringLiteral("El importe no puede ser negativo"));
    };
    sheet->SelectNode(importe);
    QLineEdit *line = SheetEditor(*sheet);
    line->setFocus();
    talvo::test::settle();
    ASSERT_TRUE(line->hasFocus());
    // -1 is typed but not yet applied, so the hook has not refused anything so far.
    typeOver(*sheet, QStringLiteral("-1"));
    // Moving the focus away applies the text. The hook throws, the handler shows the message and
    // the focus returns to the sheet.
    outside.setFocus();
    talvo::test::settle();
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("El importe no puede ser negativo")});
    EXPECT_TRUE(sheet->SheetFocused());
    EXPECT_EQ(line->text(), QStringLiteral("-1"));
    // The refused text remains visible for correction but no longer counts as a pending edit, and
    // the node keeps its 0.
    EXPECT_FALSE(sheet->EditPending());
    EXPECT_EQ(importe->GetValue(), QVariant(0));
}

TEST_F(DataSheetWidgetTest, RendersCaptionsTreeAndValues)
{
    // A known caption colour lets the pixel checks below compare exact values.
    sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    activo->Enabled = false;
    // Nota is a level-3 leaf, so its row shows both the highlighted caption and the tree lines in
    // front of it.
    sheet->SelectNode(nota);
    SheetEditor(*sheet)->setFocus();
    talvo::test::settle();
    const QImage image = sheet->viewport()->grab().toImage();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datasheet.png"));
    ASSERT_TRUE(image.save(path));
    ASSERT_TRUE(QImage(path).size() == image.size());

    const int rh = sheet->RowHeight();
    // Below the last row the caption column keeps its colour to the bottom.
    EXPECT_EQ(image.pixelColor(5, image.height() - 2), QColor(0xE9, 0xE9, 0xE9));
    // The focused current caption is navy; the other captions are not.
    auto hasNavy = [&](const QImage &img, int row) {
        // Scans the caption part of one row and stops two pixels short of the column's edge. The
        // colour test is a range, dark red and green with clear blue, so that smoothed glyph edges
        // still match.
        for (int y = row * rh; y < (row + 1) * rh; ++y)
            for (int x = 0; x < sheet->CaptionWidth() - 2; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.blue() > 90 && c.red() < 60 && c.green() < 60)
                    return true;
            }
        return false;
    };
    const int notaRow = 4;
    // The image is checked by row number, so this ties row 4 to Nota before its pixels are read.
    ASSERT_EQ(sheet->RowNode(notaRow), nota);
    EXPECT_TRUE(hasNavy(image, notaRow));
    EXPECT_FALSE(hasNavy(image, 1));
    // Dotted tree lines: the vertical line of a level-3 node sits half a row
    // left of its text, every other pixel.
    const int lineX = 3 * rh - rh / 2;
    // With rows 19 high the line is at x = 57 - 9 = 48 and 9 pixels are scanned. About half of
    // them should differ from the background: none would mean no line, and all 9 a solid one.
    int dots = 0;
    for (int y = notaRow * rh; y < notaRow * rh + rh / 2; ++y)
        if (image.pixelColor(lineX, y) != QColor(0xE9, 0xE9, 0xE9))
            ++dots;
    EXPECT_GT(dots, 1);
    EXPECT_LT(dots, rh / 2);

    // With the focus elsewhere the current caption is drawn as the others.
    QLineEdit outside(&host);
    host.layout()->addWidget(&outside);
    // The selection does not change here, so the missing navy in the second grab is due to the
    // focus alone.
    outside.setFocus();
    talvo::test::settle();
    EXPECT_FALSE(sheet->SheetFocused());
    EXPECT_FALSE(hasNavy(sheet->viewport()->grab().toImage(), notaRow));
}

TEST_F(DataSheetWidgetTest, TheDroppedListSearchesAsTheUserTypes)
{
    nota->Items() = QStringList {QStringLiteral("Madrid"), QStringLiteral("Málaga"), QStringLiteral("Lugo")};
    sheet->SelectNode(nota);
    QLineEdit *line = SheetEditor(*sheet);
    pressKey(line, Qt::Key_Down, Qt::AltModifier);
    auto *list = sheet->findChild<QListWidget *>(QStringLiteral("itemList"));
    ASSERT_TRUE(list && list->isVisible());
    // The letters are sent to the editor but steer the open list. Madrid also begins with m, so it
    // is the accented second letter that leads to Málaga in row 1.
    talvo::test::typeText(line, QStringLiteral("má"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(line->text(), QString()); // the characters searched, they were not typed
    // After Backspace the l lands on Lugo in row 2, so the earlier search no longer holds it.
    pressKey(line, Qt::Key_Backspace);
    talvo::test::typeText(line, QStringLiteral("l"));
    EXPECT_EQ(list->currentRow(), 2);
    pressKey(line, Qt::Key_Escape); // closes without taking the item
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(nota->GetValue(), QVariant(QString()));
}

TEST_F(DataSheetWidgetTest, KeypadPointTypesTheDecimalSeparatorOnNumbers)
{
    sheet->SelectNode(importe);
    QLineEdit *line = SheetEditor(*sheet);
    line->selectAll();
    talvo::test::typeText(line, QStringLiteral("1"));
    // The keypad's point must become a comma on a number, because a float does not read a point as
    // its decimal separator and the typed value would be lost.
    pressKey(line, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    talvo::test::typeText(line, QStringLiteral("5"));
    EXPECT_EQ(line->text(), QStringLiteral("1,5"));
    sheet->CommitEdit();
    EXPECT_EQ(importe->GetValue(), QVariant(1.5));

    // Nombre is a string node, so the same key types a plain point.
    sheet->SelectNode(nombre); // text keeps the point
    line->selectAll();
    pressKey(line, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    EXPECT_EQ(line->text(), QStringLiteral("."));
}

TEST_F(DataSheetWidgetTest, TheNodesEditMaskShapesTheEditor)
{
    // In a Qt mask 9 demands a digit and 0 merely allows one, so the two are exchanged for the
    // editor: 90:00 turns into 09:99. The leading mark and the middle field are dropped, and the
    // blank character is kept.
    nota->EditMask = QStringLiteral("!90:00;1;_");
    sheet->SelectNode(nota);
    QLineEdit *line = SheetEditor(*sheet);
    EXPECT_EQ(line->inputMask(), QStringLiteral("09:99;_"));
    line->setCursorPosition(0);
    // Only digits are typed; the mask puts the colon in, and it becomes part of the stored value.
    talvo::test::typeText(line, QStringLiteral("1230"));
    EXPECT_EQ(line->text(), QStringLiteral("12:30"));
    sheet->CommitEdit();
    EXPECT_EQ(nota->GetValue(), QVariant(QStringLiteral("12:30")));
    sheet->SelectNode(nombre);
    // The editor is shared, so a node without a mask has to clear the previous one, or "Ana" would
    // be forced into digits.
    EXPECT_EQ(line->inputMask(), QString());
}

TEST_F(DataSheetWidgetTest, TheNodesMenuDefaultItemRunsFromTheEditor)
{
    QMenu menu;
    int defaults = 0;
    QAction *other = menu.addAction(QStringLiteral("Otra"));
    QAction *byDefault = menu.addAction(QStringLiteral("Por defecto"));
    menu.setDefaultAction(byDefault);
    QObject::connect(byDefault, &QAction::triggered, [&] { ++defaults; });
    // Adding 100 makes a run of the wrong action show up in the count.
    QObject::connect(other, &QAction::triggered, [&] { defaults += 100; });
    nota->PopupMenu = &menu;
    sheet->SelectNode(nota);
    QLineEdit *line = SheetEditor(*sheet);
    // Ctrl+Space in the editor triggers the default action directly, without opening the menu.
    pressKey(line, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(line->text(), QString()); // the space is dropped
    mouse(line, QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_EQ(defaults, 2);
    // A disabled default action is not run, so the count stays at 2.
    byDefault->setEnabled(false);
    pressKey(line, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    EXPECT_EQ(defaults, 2);
    // The node outlives this local menu, so the pointer is reset before the menu goes away.
    nota->PopupMenu = nullptr;
}

TEST_F(DataSheetWidgetTest, TheFirstNodeAddedOutsideABatchGetsTheEditor)
{
    // This second sheet starts empty and without BeginUpdate, so its first node has to become
    // current and receive the editor during AddNode itself.
    TfwDataSheet plain(&host);
    host.layout()->addWidget(&plain);
    talvo::test::settle();
    TfwDataSheetNode *n = plain.AddNode(QStringLiteral("Uno"), QStringLiteral("Uno"), ntString);
    // The node is already current, so the new value must appear in the open editor.
    n->SetValue(QStringLiteral("valor"));
    EXPECT_EQ(plain.CurrentNode(), n);
    QLineEdit *line = SheetEditor(plain);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("valor"));
}

TEST(DataSheetLifetime, CaptionWidthWaitsForTheRealWidthAndTheSheetDiesWithFocus)
{
    // The fixture shows its sheet during set-up; this test needs one that has not been shown yet,
    // hence a host of its own.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *sheet = new TfwDataSheet(&host);
    layout->addWidget(sheet);
    // Not shown yet: the stored width of a window is taken as it is.
    sheet->SetCaptionWidth(250);
    EXPECT_EQ(sheet->CaptionWidth(), 250);
    // The lower limit of 30 holds even before the sheet is shown, so 20 is refused.
    sheet->SetCaptionWidth(20);
    EXPECT_EQ(sheet->CaptionWidth(), 250);
    host.resize(200, 100);
    host.show();
    talvo::test::settle();
    // In a host 200 pixels wide, 190 leaves 10 at most for the values, so the call is refused and
    // 250 stays.
    sheet->SetCaptionWidth(190); // shown: 30 pixels stay for the values
    EXPECT_EQ(sheet->CaptionWidth(), 250);

    sheet->AddNode(QStringLiteral("Uno"), QStringLiteral("Uno"), ntString);
    SheetEditor(*sheet)->setFocus();
    talvo::test::settle();
    typeOver(*sheet, QStringLiteral("pendiente"));
    delete sheet; // a pending edit and the focus in the editor
    // Running the waiting events after the deletion brings out any that still refer to the sheet
    // or its editor; reaching the end is the result being tested.
    talvo::test::settle();
    SUCCEED();
}

TEST_F(DataSheetWidgetTest, NodeMenusPopNextToTheCurrentValue)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Limpiar"));
    // A null node and a node without a menu are both accepted and show nothing.
    sheet->ShowNodeMenu(nullptr);
    sheet->ShowNodeMenu(nota); // no menu: nothing
    nota->PopupMenu = &menu;
    sheet->SelectNode(nota);
    sheet->ShowNodeMenu(nota);
    talvo::test::settle();
    ASSERT_TRUE(menu.isVisible());
    const int row = 4;
    // The menu opens at the lower edge of the row, near the right side of the viewport. With rows
    // 19 high, row 4 ends at y = 5 * 19 - 1 = 94.
    const QPoint expected = sheet->viewport()->mapToGlobal(
        QPoint(sheet->viewport()->width() - 1 - 25, (row + 1) * sheet->RowHeight() - 1));
    EXPECT_EQ(menu.pos(), expected);
    menu.hide();

    sheet->setFocus();
    // The key acts on the current node, and the menu opens at the left edge, x = 0, at the same
    // height.
    pressKey(sheet, Qt::Key_Menu); // the Apps key: under the caption
    talvo::test::settle();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), sheet->viewport()->mapToGlobal(QPoint(0, (row + 1) * sheet->RowHeight() - 1)));
    menu.hide();
    nota->PopupMenu = nullptr;
}

TEST_F(DataSheetWidgetTest, TabStepsThroughRowsAndTheKeyHookMayEatCharacters)
{
    sheet->SelectNode(nombre);
    QLineEdit *line = SheetEditor(*sheet);
    line->setFocus();
    talvo::test::settle();
    // Tab walks through the rows with the focus still in the editor instead of moving on to the
    // next widget.
    pressKey(line, Qt::Key_Tab);
    EXPECT_EQ(sheet->CurrentNode(), importe);
    EXPECT_TRUE(line->hasFocus());
    pressKey(line, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(sheet->CurrentNode(), nombre);

    // The hook gets each typed character by reference: a null character drops it and any other
    // replaces it. Of "xaxc" both x are dropped, a becomes b and c passes, which leaves "bc".
    sheet->OnKeyPress = [](TfwCustomDataSheet *, QChar &key) {
        if (key == u'x')
            key = QChar(); // eaten
        else if (key == u'a')
            key = u'b';
    };
    line->selectAll();
    talvo::test::typeText(line, QStringLiteral("xaxc"));
    EXPECT_EQ(line->text(), QStringLiteral("bc"));
}

TEST_F(DataSheetWidgetTest, TheCurrentRowIsScrolledIntoView)
{
    // Sixty more rows are far more than the 300 pixel window can show, so the last one can be
    // reached only by scrolling.
    sheet->BeginUpdate();
    TfwDataSheetNode *last = nullptr;
    for (int i = 0; i < 60; ++i)
        last = sheet->AddNode(QStringLiteral("Fila %1").arg(i), QString(), ntInteger);
    sheet->EndUpdate();
    sheet->SelectNode(last);
    EXPECT_GT(sheet->verticalScrollBar()->value(), 0);
    // The line sits in a container that is placed over the row, so the container's rectangle is
    // the one compared with the viewport.
    const QRect editor = SheetEditor(*sheet)->parentWidget()->geometry();
    EXPECT_TRUE(sheet->viewport()->rect().contains(editor)) << editor.y() << " " << sheet->viewport()->height();
    pressKey(sheet, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentNode(), general);
    EXPECT_EQ(sheet->verticalScrollBar()->value(), 0);
    // From row 0, Page Down moves by the number of whole rows that fit: a viewport 300 high with
    // rows of 19 leads to row 15.
    pressKey(sheet, Qt::Key_PageDown);
    EXPECT_EQ(sheet->CurrentNode(), sheet->RowNode(sheet->viewport()->height() / sheet->RowHeight()));
}
