/*
 * Tests the message boxes, the options form, the file dialog's starting point, key codes and the
 * progress window. A modal box blocks its caller, so the input is scheduled beforehand on a
 * zero-delay timer that fires inside the box's own event loop. The message service is shared by
 * the whole program, so tests that install the dialog service put null back at the end. The
 * progress tests step the bars directly and read their positions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProgress.h"
#include "framework/forms/ui/fwDlgs.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "framework/util/fwExecut.h"

#include <memory>

using namespace talvo;

namespace {

// Presses keys on the box that is up, once it is up.
void pressOnModal(QList<int> keys)
{
    // The timer cannot fire until an event loop runs, which happens inside exec(), so this must be
    // called before the box is opened. The keys are captured by value because the calling function
    // has returned by then.
    QTimer::singleShot(0, [keys] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (int k : keys) {
            // Looked up again for each key, since the one before may have moved the focus.
            QWidget *target = box->focusWidget() ? box->focusWidget() : box;
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
            QApplication::sendEvent(target, &press);
            QKeyEvent release(
                QEvent::KeyRelease, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
            QApplication::sendEvent(target, &release);
        }
    });
}

// The default button is counted from 1: with Yes and No, 2 means No. Zero asks for a box without a
// default.
TfwMessageRequest request(TMsgDlgButtons buttons, int defaultButton, TMsgDlgType type = mtConfirmation)
{
    TfwMessageRequest r = CreateMessageRequest(QStringLiteral("¿Borrar?"), type, buttons);
    r.defaultButton = defaultButton;
    return r;
}

} // namespace

TEST(MessageForm, ButtonsInFixedOrderWithNamesAndCaptions)
{
    // The buttons are listed out of order on purpose; the box must arrange them itself. Starting
    // lastX at -1 lets the first button sit at x = 0, and each later one must lie further right.
    TMessageForm form(request(MsgButtons({mbCancel, mbNo, mbYes, mbHelp}), 1));
    QStringList names;
    QStringList captions;
    int lastX = -1;
    for (QPushButton *b : form.buttons()) {
        names << b->objectName();
        captions << b->text();
        EXPECT_GT(b->x(), lastX);
        lastX = b->x();
    }
    EXPECT_EQ(names, (QStringList {"Yes", "No", "Cancel", "Help"}));
    EXPECT_EQ(captions, (QStringList {"&Si", "&No", "Cancelar", "A&yuda"}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirmación"));
    EXPECT_NE(form.findChild<QLabel *>(QStringLiteral("Message")), nullptr);
    EXPECT_NE(form.findChild<QLabel *>(QStringLiteral("Image")), nullptr);
    EXPECT_NE(form.findChild<QWidget *>(QStringLiteral("PanelButtons")), nullptr);
    EXPECT_GE(form.width(), 300);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(222, 222, 239));
}

TEST(MessageForm, EnterPressesTheDefaultOrTheFocusedButton)
{
    struct Case {
        TMsgDlgButtons buttons;
        int defaultButton;
        int expected;
    };
    const Case cases[] = {
        {MsgButtons({mbYes, mbNo}), 1, mrYes},
        {MsgButtons({mbYes, mbNo}), 2, mrNo},
        {MsgButtons({mbYes, mbNo, mbCancel}), 3, mrCancel},
        {MsgButtons({mbOK, mbCancel}), 1, mrOk},
        // Out of range: no default flag, the first button keeps the focus.
        {MsgButtons({mbYes, mbNo}), 5, mrYes},
        {MsgButtons({mbYes, mbNo}), -1, mrYes},
    };
    // Each case needs a new form and a newly scheduled key press, because one press ends one
    // exec().
    for (const Case &c : cases) {
        TMessageForm form(request(c.buttons, c.defaultButton));
        pressOnModal({Qt::Key_Return});
        EXPECT_EQ(form.exec(), c.expected) << c.defaultButton;
    }
}

TEST(MessageForm, WithoutDefaultButtonOnlyEscCloses)
{
    // Enter and Space are refused with a beep each, and the letter without one. Esc then answers
    // No, as there is no Cancel button.
    TMessageForm form(request(MsgButtons({mbYes, mbNo}), 0, mtWarning));
    pressOnModal({Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_Escape});
    EXPECT_EQ(form.exec(), mrNo);
    EXPECT_EQ(form.beeps(), 2); // Enter and Space; letters are swallowed silently
}

TEST(MessageForm, EscWithoutCancelButtonKeepsTheBoxUp)
{
    // Esc has no button to stand for here, so the box stays up and Return gives the answer. It is
    // Retry for default button 1 although mbAbort is listed first, so the number does not follow
    // the order of this list.
    TMessageForm form(request(MsgButtons({mbAbort, mbRetry, mbIgnore}), 1, mtError));
    pressOnModal({Qt::Key_Escape, Qt::Key_Return});
    EXPECT_EQ(form.exec(), mrRetry);
}

TEST(MessageForm, RealServiceShowsTheBox)
{
    InstallDialogMessageService();
    pressOnModal({Qt::Key_Return});
    // Return accepts the default, which is No for 2 and Yes for 1, so the same key gives false
    // here and true below.
    EXPECT_FALSE(ConfirmYes(QStringLiteral("¿Seguro?"), QString(), 2));
    pressOnModal({Qt::Key_Return});
    EXPECT_TRUE(ConfirmYes(QStringLiteral("¿Seguro?"), QString(), 1));
    SetMessageService(nullptr);
}

// A file dialog asked for a bare name opens in the user's documents folder
// with that name, not in the program's working folder; a full path opens
// where it points.
TEST(FileDialog, BareNamesStartInTheDocumentsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Works out the expected folder, falling back to the home folder where the machine has no
    // documents folder.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    const struct {
        QString asked, folder, name;
    } cases[] = {
        {QStringLiteral("Ventas - TALVO S.L.xlsx"), documents, QStringLiteral("Ventas - TALVO S.L.xlsx")},
        {QString(), documents, QString()},
        {home.filePath(QStringLiteral("copia.bak")), home.path(), QStringLiteral("copia.bak")},
    };
    EXPECT_EQ(
        FileDialogStartPath(QStringLiteral("informe.pdf")), QDir(documents).filePath(QStringLiteral("informe.pdf")));
    InstallDialogMessageService();
    for (const auto &c : cases) {
        // Ties the timer to this round of the loop: if OpenDialog returned without running an
        // event loop, the pending call would be dropped with context instead of firing in the next
        // case.
        QObject context;
        auto seen = std::make_shared<std::pair<QString, QString>>();
        QTimer::singleShot(0, &context, [seen] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen->first = QDir(dialog->directory()).absolutePath();
            const QStringList selected = dialog->selectedFiles();
            seen->second = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            // Closes the dialog so that OpenDialog can return; the values were read before this.
            dialog->reject();
        });
        OpenDialog(QString(), c.asked);
        EXPECT_EQ(seen->first, QDir(c.folder).absolutePath()) << c.asked.toStdString();
        // With no name asked for, only the folder is checked.
        if (!c.name.isEmpty()) {
            EXPECT_EQ(seen->second, c.name) << c.asked.toStdString();
        }
    }
    SetMessageService(nullptr);
}

TEST(OptionsForm, OptionsWithDisabledEntryAndPreselection)
{
    TfwOptionsRequest r;
    r.caption = QStringLiteral("Producto asociado");
    r.message = QStringLiteral("¿Añadir el producto asociado?");
    // A leading "!" disables an option and is not shown. The entry keeps its place in the count,
    // so the disabled one is still rbt1 and index 2 is No.
    r.options = QStringList {
        QStringLiteral("&Si, con las mismas unidades"), QStringLiteral("!&Si, con 1 unidad"), QStringLiteral("&No")};
    r.optionIndex = 2;
    TfwOptionsForm form(r);
    auto *disabled = form.findChild<QRadioButton *>(QStringLiteral("rbt1"));
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(disabled->text(), QStringLiteral(" &Si, con 1 unidad "));
    EXPECT_EQ(form.chosenIndex(), 2);
    form.findChild<QRadioButton *>(QStringLiteral("rbt0"))->setChecked(true);
    EXPECT_EQ(form.chosenIndex(), 0);

    // Index 3 lies past the last of the three options, and chosenIndex gives it back unchanged.
    r.optionIndex = 3;
    TfwOptionsForm none(r);
    EXPECT_EQ(none.chosenIndex(), 3);
}

TEST(VirtualKeys, MapQtKeys)
{
    // The expected numbers are Windows virtual-key codes. Qt uses the same value for letters, 65
    // for A, but not for keys such as Return or F1, which need a real mapping.
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Return), 13);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_A), 65);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F1), 112);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Alt), 18);
}

TEST(ProcessDialog, BarPositionsOnTheThousandScale)
{
    auto *dlg = new TfwProcessDialog;
    // A total of zero is allowed: the bar stays hidden, and steps leave it at 0.
    dlg->BeginProgress(0);
    dlg->StepProgress();
    dlg->StepProgress();
    EXPECT_EQ(dlg->progressBar()->value(), 0);
    EXPECT_TRUE(dlg->progressBar()->isHidden());

    dlg->BeginProgress(3);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        dlg->StepProgress();
        seen << dlg->progressBar()->value();
    }
    // Positions are rounded thousandths of the total: 1 of 3 gives 333 and 2 of 3 gives 667. The
    // fourth step is one too many and stays at 1000.
    EXPECT_EQ(seen, (QList<int> {333, 667, 1000, 1000}));

    dlg->BeginProgress(100000);
    // Read after BeginProgress, so that an update made by the start itself is not counted.
    const int updates = dlg->barUpdates();
    dlg->StepProgress(); // 0.01 of a thousandth: no new position, no repaint
    EXPECT_EQ(dlg->barUpdates(), updates);

    EXPECT_TRUE(dlg->progressBar2()->isHidden());
    dlg->BeginProgress2(2);
    EXPECT_FALSE(dlg->progressBar2()->isHidden());
    dlg->StepProgress2();
    EXPECT_EQ(dlg->progressBar2()->value(), 500);
    delete dlg;
}

TEST(ProcessDialog, CancelAsksFirstAndIsOnlyRecorded)
{
    TfwScriptedMessages messages;
    // Answers are used up in order: the first click on Cancel is told No, the second Yes. Only the
    // second sets the flag, and the window is still there for the test to delete.
    messages.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    auto *dlg = new TfwProcessDialog;
    ASSERT_NE(dlg->CancelButton(), nullptr);
    EXPECT_EQ(dlg->CancelButton()->text(), QStringLiteral("Cancelar"));
    dlg->CancelButton()->click();
    EXPECT_FALSE(dlg->Cancelled());
    dlg->CancelButton()->click();
    EXPECT_TRUE(dlg->Cancelled());
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("¿Confirma la orden de Cancelación?"));
    delete dlg;
}

TEST(ProcessDialog, StatusBarDrivesOneProgressWindowThatBlocksTheProgram)
{
    QMainWindow main;
    main.show();
    TfwModuleStatusBar &status = TfwModuleStatusBar::Instance();
    // The status bar object outlives this test, while main does not. The pointer is therefore
    // reset to null on the last line, before main is destroyed.
    status.SetStatusBar(main.statusBar());
    status.StepProgress(); // nothing without a process
    EXPECT_EQ(status.GetProgressTotal(), 0);

    status.BeginProcess();
    ASSERT_NE(status.ProcessDialog(), nullptr);
    EXPECT_FALSE(main.isEnabled());
    status.SetProcessPhase(QStringLiteral("Facturando"));
    status.SetProcessTask(QStringLiteral("Albarán 12"));
    EXPECT_EQ(status.GetProcessPhase(), QStringLiteral("Facturando"));
    status.BeginProgress(4);
    EXPECT_EQ(status.GetProgressTotal(), 4);
    status.StepProgress();
    EXPECT_EQ(status.ProcessDialog()->progressBar()->value(), 250);

    // Hiding gives the main window back without ending the process, and showing blocks it again.
    status.HideProcess(); // a question in the middle of the process
    EXPECT_TRUE(main.isEnabled());
    status.ShowProcess();
    EXPECT_FALSE(main.isEnabled());

    status.ShowStatus(QStringLiteral("Procesando"));
    EXPECT_EQ(status.GetStatusText(), QStringLiteral("Procesando"));
    // Ending the process removes the window, enables the main window and clears the status text as
    // well.
    status.EndProcess();
    EXPECT_EQ(status.ProcessDialog(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(status.GetStatusText().isEmpty());
    status.SetStatusBar(nullptr);
}
