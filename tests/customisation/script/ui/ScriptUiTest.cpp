/*
 * Runs scripts with forms, timers, menus, grids and drawing through a TScriptCompiler host and
 * checks their effects from outside. run() blocks while a script shows a modal form, so a test
 * that must act on the form first schedules a step with whenShown. The step runs inside the form's
 * event loop, clicks or types there, and the form has to close before run() can return. Lines
 * written by the script collect in output, and errors in host.Messages.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptUi.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/support/DeferredSteps.h"

using namespace talvo;

namespace {

class ScriptUiTest : public ::testing::Test {
protected:
    // Runs once before the tests of this suite, because a script that names TForm or another
    // visual type needs them registered when it is compiled.
    static void SetUpTestSuite() { scriptui::RegisterScriptUiImports(); }

    void SetUp() override
    {
        host.ProcessMode = true;
        host.OnWriteLn = [this](const QString &line) { output << line; };
    }

    // Returns when the script has ended, modal forms included, so whatever should happen to a form
    // must be scheduled before this call. After a failure the reason is in host.Messages.
    bool run(const QString &script)
    {
        host.Script = script;
        return host.Run(true);
    }

    // Runs `step` once the script's first window is up, however long that
    // takes, unless the returned context is gone first.
    [[nodiscard]] static test::DeferredContext whenShown(std::function<void(QWidget *)> step, QWidget *below = nullptr)
    {
        // The pending timers depend on this context: when the caller lets go of it they are
        // cancelled, and with them the step's references to the caller's locals. Keep it for the
        // whole run.
        test::DeferredContext context = test::NewDeferredContext();
        QObject *scope = context.get();
        auto poll = std::make_shared<std::function<void()>>();
        // The poll holds itself through its timers only: dropped with them.
        *poll = [step, scope, below, weak = std::weak_ptr<std::function<void()>>(poll)] {
            QWidget *form = QApplication::activeModalWidget();
            // A window that was already modal before the script started doesn't count as the
            // script's form.
            if (form == below)
                form = nullptr;
            if (!form) {
                // The timer that is firing holds a strong reference, so lock() succeeds here, and
                // the new timer carries that reference on to the next try in 5 ms.
                if (auto again = weak.lock())
                    QTimer::singleShot(5, scope, [again] { (*again)(); });
                return;
            }
            step(form);
        };
        // Nothing fires yet: the first try waits for an event loop, normally the one in the
        // script's ShowModal.
        QTimer::singleShot(0, scope, [poll] { (*poll)(); });
        return context;
    }

    // Sends each character as a key press with text but no key code, straight to the widget.
    // sendEvent returns after the event is handled, so a script's OnKeyPress has run by then.
    static void typeInto(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }

    // The reverse of typeInto: a key code without text, for keys such as Escape and Return that
    // the form has to act on.
    static void pressKey(QWidget *target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    static void spin(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    TScriptCompiler host {SessionIdentity()};
    QStringList output;
};

// The Name values are what findChild looks up. The line from BotonClick proves four controls at
// once: the typed text, item 1 of the combo ('Dos', counting from 0), the 3 items made from
// 'a,b,c' and the second memo line. F has no owner and the script doesn't free it, so cleaning up
// falls to the end of the run.
const QString kDialogScript = QStringLiteral(R"(
var
  F: TForm;
  E: TEdit;
  C: TComboBox;
  L: TListBox;
  M: TMemo;
  BOk, BCancel: TButton;
  Menu: TMainMenu;
  Archivo, Saludar: TMenuItem;

procedure BotonClick(Sender: TObject);
begin
  WriteLn('Aceptar: ' + E.Text + ' / ' + C.Text + ' / ' + IntToStr(L.Items.Count) + ' / ' + M.Lines[1]);
end;

procedure SaludarClick(Sender: TObject);
begin
  WriteLn('Menú: ' + (Sender as TMenuItem).Caption);
end;

begin
  F := TForm.Create(nil);
  F.Caption := 'Datos';
  F.Width := 420;
  F.Height := 300;
  Menu := TMainMenu.Create(F);
  Archivo := TMenuItem.Create(Menu);
  Archivo.Caption := '&Archivo';
  Menu.Items.Add(Archivo);
  Saludar := TMenuItem.Create(Menu);
  Saludar.Caption := 'Saludar';
  Saludar.OnClick := @SaludarClick;
  Archivo.Add(Saludar);
  E := TEdit.Create(F);
  E.Parent := F;
  E.Name := 'Nombre';
  E.SetBounds(8, 30, 200, 21);
  C := TComboBox.Create(F);
  C.Parent := F;
  C.Top := 60;
  C.Items.Add('Uno');
  C.Items.Add('Dos');
  C.ItemIndex := 1;
  L := TListBox.Create(F);
  L.Parent := F;
  L.Top := 90;
  L.Items.CommaText := 'a,b,c';
  M := TMemo.Create(F);
  M.Parent := F;
  M.Left := 200;
  M.Top := 90;
  M.Lines.Add('primera');
  M.Lines.Add('segunda');
  BOk := TButton.Create(F);
  BOk.Parent := F;
  BOk.Name := 'Aceptar';
  BOk.Caption := 'Aceptar';
  BOk.Default := True;
  BOk.ModalResult := mrOk;
  BOk.OnClick := @BotonClick;
  BOk.Top := 240;
  BCancel := TButton.Create(F);
  BCancel.Parent := F;
  BCancel.Name := 'Cancelar';
  BCancel.Caption := 'Cancelar';
  BCancel.Cancel := True;
  BCancel.ModalResult := mrCancel;
  BCancel.Top := 240;
  BCancel.Left := 100;
  WriteLn('Resultado: ' + IntToStr(F.ShowModal));
  if F.ModalResult = mrOk then
    WriteLn('mrOk');
end.
)");

TEST_F(ScriptUiTest, ModalFormAnswersOkCancelAndEscape)
{
    enum Answer { Ok, Cancel, Escape, Enter };
    struct Case {
        Answer answer;
        QStringList expected;
    };
    // Enter must equal a click on Aceptar because that button is Default, and Escape a click on
    // Cancelar because that one has Cancel set. ShowModal gives 1 for mrOk and 2 for mrCancel. The
    // menu line comes first in the four cases since the step triggers the menu before it answers.
    const Case cases[] = {
        {Ok,
            {QStringLiteral("Menú: Saludar"), QStringLiteral("Aceptar: Hola / Dos / 3 / segunda"),
                QStringLiteral("Resultado: 1"), QStringLiteral("mrOk")}},
        {Enter,
            {QStringLiteral("Menú: Saludar"), QStringLiteral("Aceptar: Hola / Dos / 3 / segunda"),
                QStringLiteral("Resultado: 1"), QStringLiteral("mrOk")}},
        {Cancel, {QStringLiteral("Menú: Saludar"), QStringLiteral("Resultado: 2")}},
        {Escape, {QStringLiteral("Menú: Saludar"), QStringLiteral("Resultado: 2")}},
    };
    for (const Case &c : cases) {
        output.clear();
        // Turns null when the form is destroyed, which the check after the run relies on.
        QPointer<QWidget> shown;
        const test::DeferredContext answering = whenShown([&](QWidget *form) {
            ASSERT_NE(form, nullptr);
            shown = form;
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Datos"));
            auto *bar = form->findChild<QMenuBar *>();
            ASSERT_NE(bar, nullptr);
            ASSERT_EQ(bar->actions().size(), 1);
            ASSERT_NE(bar->actions()[0]->menu(), nullptr);
            bar->actions()[0]->menu()->actions().value(0)->trigger();
            auto *edit = form->findChild<QLineEdit *>(QStringLiteral("Nombre"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            typeInto(edit, QStringLiteral("Hola"));
            if (c.answer == Ok)
                form->findChild<QAbstractButton *>(QStringLiteral("Aceptar"))->click();
            else if (c.answer == Cancel)
                form->findChild<QAbstractButton *>(QStringLiteral("Cancelar"))->click();
            else
                pressKey(edit, c.answer == Escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        ASSERT_TRUE(run(kDialogScript)) << host.Messages.join(u'\n').toStdString();
        EXPECT_EQ(output, c.expected) << int(c.answer);
        EXPECT_TRUE(shown.isNull()) << "the run's form outlived it";
        EXPECT_EQ(scriptui::LiveScriptWindows(), 0);
    }
}

// The script drives itself, so no step is scheduled. Ticks arrive because ShowModal runs an event
// loop, and the third one stops the timer and closes the form from within the handler. A form
// closed without a ModalResult answers 2, as Cancel does.
TEST_F(ScriptUiTest, TimerFiresDuringShowModalUntilTheHandlerClosesTheForm)
{
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; T: TTimer; N: Integer;
procedure Tick(Sender: TObject);
begin
  N := N + 1;
  WriteLn('tick ' + IntToStr(N));
  if N = 3 then
  begin
    T.Enabled := False;
    F.Close;
  end;
end;
begin
  F := TForm.Create(nil);
  T := TTimer.Create(F);
  T.Interval := 5;
  T.OnTimer := @Tick;
  WriteLn(IntToStr(F.ShowModal));
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output,
        QStringList(
            {QStringLiteral("tick 1"), QStringLiteral("tick 2"), QStringLiteral("tick 3"), QStringLiteral("2")}));
}

// Needs no window. Colours are read as $BBGGRR, so clRed comes back as 0000FF and $FF0000 is blue.
// The probes are (60,5) on the line, (20,30) inside the rectangle and (5,60) on the untouched
// white. Large bold text has pixels of pure blue even with smoothed edges, and bsClear keeps the
// brush from filling behind it.
TEST_F(ScriptUiTest, CanvasDrawsOnABitmapInTheGivenColours)
{
    ASSERT_TRUE(run(QStringLiteral(R"(
var B: TBitmap; X, Y: Integer; Azul: Boolean;
begin
  B := TBitmap.Create;
  B.Width := 120;
  B.Height := 80;
  B.Canvas.Brush.Color := clWhite;
  B.Canvas.FillRect(0, 0, 120, 80);
  B.Canvas.Pen.Color := clRed;
  B.Canvas.MoveTo(0, 5);
  B.Canvas.LineTo(120, 5);
  B.Canvas.Pen.Color := $00FF00;
  B.Canvas.Brush.Color := $00FF00;
  B.Canvas.Rectangle(10, 20, 30, 40);
  B.Canvas.Brush.Style := bsClear;
  B.Canvas.Font.Color := $FF0000;
  B.Canvas.Font.Size := 36;
  B.Canvas.Font.Style := [fsBold];
  B.Canvas.TextOut(50, 10, 'W');
  WriteLn(IntToHex(B.Canvas.Pixels[60, 5], 6));
  WriteLn(IntToHex(B.Canvas.Pixels[20, 30], 6));
  WriteLn(IntToHex(B.Canvas.Pixels[5, 60], 6));
  Azul := False;
  for X := 50 to 119 do
    for Y := 10 to 79 do
      if B.Canvas.Pixels[X, Y] = $FF0000 then
        Azul := True;
  if Azul then
    WriteLn('texto azul');
  if fsBold in B.Canvas.Font.Style then
    WriteLn('negrita');
  B.Free;
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output,
        QStringList({QStringLiteral("0000FF"), QStringLiteral("00FF00"), QStringLiteral("FFFFFF"),
            QStringLiteral("texto azul"), QStringLiteral("negrita")}));
}

// The script's controls and the test work on one table: the navigator moves its cursor from row 1
// to row 2, and the grid and the script both see the deletion.
TEST_F(ScriptUiTest, GridShowsTheRowsAndTheNavigatorMovesAndDeletesAndTheFormIsGrabbed)
{
    dataset::MemTable table;
    table.addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::Integer);
    table.addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 20);
    table.CreateTable();
    for (int i = 1; i <= 3; ++i) {
        table.Append();
        table.FieldByName(QStringLiteral("Codigo"))->setAsInteger(i);
        table.FieldByName(QStringLiteral("Nombre"))->setAsString(QStringLiteral("Fila %1").arg(i));
        table.Post();
    }
    table.First();
    host.ProcessMode = false;
    host.SetDataSet(&table);
    TfwScriptedMessages messages;
    // Queued before the run, since the delete button asks for confirmation and the step's click
    // waits for the reply.
    messages.answer(TfwScriptedMessages::result(mrYes));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("formulario.png"));

    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        ASSERT_NE(form, nullptr);
        auto *next = form->findChild<QToolButton *>(QStringLiteral("nav2"));
        auto *remove = form->findChild<QToolButton *>(QStringLiteral("nav5"));
        ASSERT_TRUE(next && remove);
        auto *grid = form->findChild<QTableView *>(QStringLiteral("Rejilla"));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->model(), nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QStringLiteral("Fila 3"));
        EXPECT_GT(grid->height(), 100) << "a client-aligned grid fills the form";
        next->click();
        EXPECT_EQ(table.FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("2"));
        remove->click();
        EXPECT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(form->grab().save(png));
        form->close();
    });
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; S: TDataSource; N: TDBNavigator; G: TDBGrid;
begin
  F := TForm.Create(nil);
  F.Width := 500;
  F.Height := 300;
  S := TDataSource.Create(F);
  S.DataSet := DataSet;
  N := TDBNavigator.Create(F);
  N.Parent := F;
  N.Align := alTop;
  N.DataSource := S;
  G := TDBGrid.Create(F);
  G.Parent := F;
  G.Name := 'Rejilla';
  G.Align := alClient;
  G.DataSource := S;
  G.ReadOnly := True;
  F.ShowModal;
  WriteLn(IntToStr(DataSet.RecordCount));
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output, QStringList({QStringLiteral("2")}));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(png));
    // The host outlives this local table, so it has to let go of it first.
    host.SetDataSet(nullptr);
}

TEST_F(ScriptUiTest, UnhandledHandlerErrorEndsTheRunWithItsPositionAndLeavesNothingBehind)
{
    QPointer<QWidget> shown;
    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        shown = form;
        ASSERT_NE(form, nullptr);
        form->findChild<QAbstractButton *>(QStringLiteral("Boom"))->click();
    });
    const bool ok = run(QStringLiteral(R"(
var F: TForm; B: TButton; T: TTimer; Cero: Integer;
procedure Tick(Sender: TObject);
begin
  WriteLn('tick');
end;
procedure Boom(Sender: TObject);
begin
  WriteLn(IntToStr(10 div Cero));
end;
begin
  F := TForm.Create(nil);
  B := TButton.Create(F);
  B.Parent := F;
  B.Name := 'Boom';
  B.OnClick := @Boom;
  T := TTimer.Create(nil);
  T.Interval := 1;
  T.OnTimer := @Tick;
  try
    F.ShowModal;
  except
    WriteLn('capturado');
  end;
  WriteLn('no llega');
end.
)"));
    EXPECT_FALSE(ok);
    ASSERT_FALSE(host.Messages.isEmpty());
    EXPECT_TRUE(host.Messages.last().startsWith(QStringLiteral("[Error de ejecución] (9:")))
        << host.Messages.last().toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("no llega")));
    EXPECT_FALSE(output.contains(QStringLiteral("capturado")));
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(scriptui::LiveScriptWindows(), 0);
    // The timer has no owner and an interval of 1 ms, so one still alive would add lines during
    // the 30 ms below. Counts are compared because the number of ticks before the click can vary.
    const qsizetype lines = output.size();
    spin(30);
    EXPECT_EQ(output.size(), lines) << "a handler fired after its run ended";
}

// The button frees itself while its click is still being delivered, so the widget must last until
// the handler returns. The script goes on meanwhile and writes 'liberado'. Later use of B must
// raise an exception that the script can catch.
TEST_F(ScriptUiTest, ControlFreedInItsOwnHandlerGoesAfterTheHandlerReturns)
{
    QPointer<QAbstractButton> button;
    // Cancels the check below if the test ends first, since the check refers to locals.
    QObject testScope;
    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        ASSERT_NE(form, nullptr);
        button = form->findChild<QAbstractButton *>(QStringLiteral("Quitar"));
        ASSERT_NE(button, nullptr);
        button->click();
        // Looks on a later pass of the event loop, when the deferred deletion must have been done.
        // The form is held by QPointer because it may be gone too.
        QTimer::singleShot(0, &testScope, [&, form = QPointer<QWidget>(form)] {
            EXPECT_TRUE(button.isNull());
            if (form)
                form->close();
        });
    });
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; B: TButton;
procedure Quitar(Sender: TObject);
begin
  Sender.Free;
  WriteLn('liberado');
end;
begin
  F := TForm.Create(nil);
  B := TButton.Create(F);
  B.Parent := F;
  B.Name := 'Quitar';
  B.OnClick := @Quitar;
  F.ShowModal;
  try
    B.Caption := 'otra';
  except
    on E: Exception do WriteLn('error esperado');
  end;
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output, QStringList({QStringLiteral("liberado"), QStringLiteral("error esperado")}));
}

// Takes the place of the application's main window. It refuses to close and counts the requests,
// so a test can see when one arrives.
class CountingMainWindow final : public QMainWindow {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->ignore(); // as a window with unsaved edits whose user said no
    }
};

// Terminate asks the main window to close but doesn't stop the script, so 'sigue' is still
// written. The request is delivered once events run again, hence 0 right after the run and 1 after
// spin(). The No answer reaches the script as 7, and MB_ICONQUESTION arrives as a confirmation.
TEST_F(ScriptUiTest, ApplicationMessageBoxAndTerminateGoThroughTheProgram)
{
    CountingMainWindow main;
    main.setWindowTitle(QStringLiteral("Principal"));
    CustomisationServices::Replace(
        &TCustomisationServices::scriptMainWindow, [&main] { return &main; }, "test");
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrNo));
    ASSERT_TRUE(run(QStringLiteral(R"(
begin
  WriteLn(IntToStr(Application.MessageBox('¿Seguir?', 'Proceso', MB_YESNO + MB_ICONQUESTION)));
  WriteLn(Application.MainForm.Caption);
  Application.Terminate;
  WriteLn('sigue');
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output, QStringList({QStringLiteral("7"), QStringLiteral("Principal"), QStringLiteral("sigue")}));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("¿Seguir?"));
    EXPECT_EQ(messages.messages[0].type, mtConfirmation);
    EXPECT_EQ(main.closeRequests, 0) << "closing waits for the script to return";
    spin(10);
    EXPECT_EQ(main.closeRequests, 1);
    // The callback refers to the local window, so it must be removed before main is destroyed.
    CustomisationServices::Replace(&TCustomisationServices::scriptMainWindow, {}, "test");
}

// Signatures are checked at compile time, so nothing is run here. The error points at the
// routine's name after '@'. The parameters of the second case differ from those of the third by
// the missing var alone, which is enough to refuse it; nil is accepted as a handler.
TEST_F(ScriptUiTest, EventHandlersMustMatchTheEventsParameters)
{
    struct Case {
        QString script;
        QString firstMessage;
    };
    const Case cases[] = {
        {QStringLiteral("procedure P;\nbegin\nend;\nvar B: TButton;\nbegin\n  B.OnClick := @P;\nend."),
            QStringLiteral("[Error] (6:17): La rutina 'P' no tiene los parámetros de 'TNotifyEvent'")},
        {QStringLiteral("procedure P(Sender: TObject; Key: Char);\nbegin\nend;\nvar E: TEdit;\nbegin\n  E.OnKeyPress "
                        ":= @P;\nend."),
            QStringLiteral("[Error] (6:20): La rutina 'P' no tiene los parámetros de 'TKeyPressEvent'")},
        {QStringLiteral("procedure P(Sender: TObject; var Key: Char);\nbegin\nend;\nvar E: TEdit;\nbegin\n  "
                        "E.OnKeyPress := @P;\n  E.OnKeyPress := nil;\nend."),
            QString()},
    };
    for (const Case &c : cases) {
        host.Script = c.script;
        const bool ok = host.Compile();
        if (c.firstMessage.isEmpty()) {
            EXPECT_TRUE(ok) << host.Messages.join(u'\n').toStdString();
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(host.Messages.value(0), c.firstMessage);
        }
    }
}

// Key is a var parameter, so what the handler leaves in it decides what the edit receives, and #0
// drops the key. Typing a1b2 loses the digits and raises the letters, which leaves AB.
TEST_F(ScriptUiTest, KeyPressHandlerChangesOrSwallowsKeys)
{
    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        ASSERT_NE(form, nullptr);
        auto *edit = form->findChild<QLineEdit *>(QStringLiteral("Campo"));
        ASSERT_NE(edit, nullptr);
        typeInto(edit, QStringLiteral("a1b2"));
        form->close();
    });
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; E: TEdit;
procedure Tecla(Sender: TObject; var Key: Char);
begin
  if (Key >= '0') and (Key <= '9') then
    Key := #0
  else
    Key := UpCase(Key);
end;
begin
  F := TForm.Create(nil);
  E := TEdit.Create(F);
  E.Parent := F;
  E.Name := 'Campo';
  E.OnKeyPress := @Tecla;
  F.ShowModal;
  WriteLn(E.Text);
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output, QStringList({QStringLiteral("AB")}));
}

} // namespace

namespace {

// Both close() calls ask the script first. Intentos is 1 on the first, so CanClose is false and
// the form stays; on the second it is 2 and the form closes. OnClose runs just for the accepted
// one, so 'cierre' appears once.
TEST_F(ScriptUiTest, CloseQueryCanRefuseAndOnCloseSeesTheModalResult)
{
    QPointer<QWidget> shown;
    bool stillVisible = false;
    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        ASSERT_NE(form, nullptr);
        shown = form;
        form->close();
        stillVisible = form->isVisible();
        form->close();
    });
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; Intentos: Integer;
procedure Consulta(Sender: TObject; var CanClose: Boolean);
begin
  Intentos := Intentos + 1;
  CanClose := Intentos > 1;
  WriteLn('consulta ' + IntToStr(Intentos));
end;
procedure Cierra(Sender: TObject; var Action: TCloseAction);
begin
  WriteLn('cierre');
  Action := caHide;
end;
begin
  F := TForm.Create(nil);
  F.OnCloseQuery := @Consulta;
  F.OnClose := @Cierra;
  WriteLn(IntToStr(F.ShowModal));
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(stillVisible);
    EXPECT_EQ(output,
        QStringList({QStringLiteral("consulta 1"), QStringLiteral("consulta 2"), QStringLiteral("cierre"),
            QStringLiteral("2")}));
    EXPECT_TRUE(shown.isNull());
}

} // namespace

namespace {

// A process runs from a modal run window: the script's modal form stacks
// above it and blocks it, and the lines the script writes still arrive.
TEST_F(ScriptUiTest, ScriptModalFormStacksAboveTheRunWindow)
{
    QWidget runWindow;
    runWindow.setWindowTitle(QStringLiteral("Proceso"));
    runWindow.setWindowModality(Qt::ApplicationModal);
    runWindow.show();
    // The rest relies on this: the run window is the modal one before the script starts, so
    // whenShown must be told to pass over it, or the step would close the wrong window.
    ASSERT_EQ(QApplication::activeModalWidget(), &runWindow);
    QStringList outputList;
    host.OnWriteLn = [&outputList](const QString &line) { outputList << line; };
    QPointer<QWidget> above;
    const test::DeferredContext answering = whenShown(
        [&](QWidget *form) {
            above = form;
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Del script"));
            form->close();
        },
        &runWindow);
    EXPECT_TRUE(run(QStringLiteral("var F: TForm;\nbegin\n  WriteLn('antes');\n  F := TForm.Create(nil);\n"
                                   "  F.Caption := 'Del script';\n  F.ShowModal;\n  WriteLn('después');\nend.")))
        << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), &runWindow) << "the run window is on top again";
    EXPECT_EQ(outputList, QStringList({QStringLiteral("antes"), QStringLiteral("después")}));
    EXPECT_TRUE(above.isNull());
}

// F.Free runs inside a click on the form's own button, within ShowModal. The handler still
// finishes and writes 'liberada'; then the modal loop has to end by itself with 2, as for a
// cancelled form, and leave no window.
TEST_F(ScriptUiTest, FormFreedFromItsOwnHandlerEndsItsModalLoop)
{
    const test::DeferredContext answering = whenShown([&](QWidget *form) {
        ASSERT_NE(form, nullptr);
        form->findChild<QAbstractButton *>(QStringLiteral("Fin"))->click();
    });
    ASSERT_TRUE(run(QStringLiteral(R"(
var F: TForm; B: TButton;
procedure Fin(Sender: TObject);
begin
  F.Free;
  WriteLn('liberada');
end;
begin
  F := TForm.Create(nil);
  B := TButton.Create(F);
  B.Parent := F;
  B.Name := 'Fin';
  B.OnClick := @Fin;
  WriteLn(IntToStr(F.ShowModal));
end.
)"))) << host.Messages.join(u'\n').toStdString();
    EXPECT_EQ(output, QStringList({QStringLiteral("liberada"), QStringLiteral("2")}));
    EXPECT_EQ(scriptui::LiveScriptWindows(), 0);
}

} // namespace
