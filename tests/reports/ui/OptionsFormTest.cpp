/*
 * Drives a report options window through a subclass that logs its runs instead of printing. The
 * fixture installs scripted message, printer-name and printer-device services before each test and
 * puts the earlier ones back afterwards. A test opens the form by its registered class name,
 * presses buttons or Enter, and compares the logged runs, the recorded printer requests or the
 * settings that a later form reads back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/print/Printers.h"
#include "reports/ui/fwModulOptions.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::test::settle;

namespace {

// A printer the tests' dialog "chooses".
class ChosenPrinter final : public TPageDevice {
public:
    ChosenPrinter(QString name, int copies)
        : m_name(std::move(name))
        , m_copies(copies)
    {
    }
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return m_name; }
    int copies() const override { return m_copies; }

private:
    QString m_name;
    int m_copies;
};

// An options window that records its runs; "Fallar" makes the run fail.
class TkvFxOpciones : public TfwModuleOptionsForm {
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;
    QList<TfwOptionsOutputKind> runs;
    bool fail = false;
    void Execute() override
    {
        // The kind is logged before the stop is raised, so a failed run still counts as one.
        runs << OutputKind();
        if (fail)
            RaiseStop(QStringLiteral("Fallar"));
    }

protected:
    void mfOnCreate() override
    {
        // "Desde" has to stay the first node: SheetWidthIsKeptPerUser expects it to be the current
        // one when the window opens.
        DataSheet()->AddNode(QStringLiteral("Desde"), QStringLiteral("Desde"), ntString);
        DataSheet()->AddNode(QStringLiteral("Hasta"), QStringLiteral("Hasta"), ntString);
    }
};

class OptionsFormTest : public ::talvo::test::FormsDatabaseTest<OptionsFormTest> {
protected:
    static void SetUpTestSuite()
    {
        // open() creates the form by this name, so the registration has to come before the first
        // test of the suite.
        RegisterModuleClass<TkvFxOpciones>(QStringLiteral("TkvFxOpciones"));
        OpenDatabase(QStringLiteral("reports_options"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(800, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        // Each of these setters returns what was installed before; the three results are kept so
        // that TearDown can reinstall them.
        m_messages = SetMessageService(&messages);
        m_names = SetPrinterNamesSource([] {
            return QStringList {QStringLiteral("Oficina"), QStringLiteral("Almacén")};
        });
        // Takes the place of the printer dialog. Every request is logged, then an empty chosen
        // gives no device, which is how a test cancels. The lambda holds this fixture's pointer,
        // so it must not stay installed after TearDown.
        m_factory = SetPrinterDeviceFactory([this](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> {
            requests << request;
            if (chosen.isEmpty())
                return nullptr;
            return std::make_unique<ChosenPrinter>(chosen, chosenCopies);
        });
    }
    void TearDown() override
    {
        // The window is closed while the scripted services are still in place, so anything that
        // closing sets off meets them and not the reinstalled ones.
        settle();
        CloseMainWindow();
        SetPrinterDeviceFactory(m_factory);
        SetPrinterNamesSource(m_names);
        SetMessageService(m_messages);
    }
    TkvFxOpciones *open(int buttonsKind)
    {
        // The static cast holds only because the name was registered for exactly this class.
        auto *form = static_cast<TkvFxOpciones *>(CreateModule(QStringLiteral("TkvFxOpciones")));
        form->SetButtonsKind(buttonsKind);
        form->ShowModule();
        settle();
        return form;
    }
    static void pressEnter(TkvFxOpciones *form)
    {
        form->DataSheet()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // sendEvent() delivers at once instead of queueing, so the caller can check runs straight
        // after.
        QApplication::sendEvent(form->DataSheet(), &press);
    }

    TfwScriptedMessages messages;
    QList<TPrinterRequest> requests;
    QString chosen;
    int chosenCopies = 1;
    TfwMessageService *m_messages = nullptr;
    TPrinterNamesSource m_names;
    TPrinterDeviceFactory m_factory;
};

TEST(OptionsOutputKinds, TagsGiveTheOutputKind)
{
    // Tags 0 to 3 have a kind each; a tag outside that range, here 4 and -1, falls back to okView.
    struct Case {
        int tag;
        TfwOptionsOutputKind kind;
    } cases[] = {{0, okPrint}, {1, okView}, {2, okPDF}, {3, okXML}, {4, okView}, {-1, okView}};
    for (const Case &c : cases)
        EXPECT_EQ(OptionsOutputKindOfTag(c.tag), c.kind) << c.tag;
}

TEST_F(OptionsFormTest, ButtonsKindShowsItsButtons)
{
    // Kind 7 has no button set of its own and shows the same as kind 0.
    struct Case {
        int kind;
        QStringList shown;
    } cases[] = {
        {0, {"btnStart"}},
        {1, {"btnOk", "btnCancel"}},
        {2, {"btnPDF", "btnView", "btnPrint", "btnCancel"}},
        {7, {"btnStart"}},
    };
    for (const Case &c : cases) {
        TkvFxOpciones *form = open(c.kind);
        QStringList shown;
        // isVisibleTo(form) tells whether a button would show when the form does, so the result
        // does not depend on the window really being on screen.
        for (QPushButton *b : {form->btnOk(), form->btnStart(), form->btnXML(), form->btnPDF(), form->btnView(),
                 form->btnPrint(), form->btnCancel(), form->btnUser()})
            if (b->isVisibleTo(form))
                shown << b->objectName();
        QStringList expected = c.shown;
        expected.sort();
        shown.sort();
        EXPECT_EQ(shown, expected) << c.kind;
        form->Free();
        settle();
    }
}

TEST_F(OptionsFormTest, EachButtonRunsWithTheKindOfItsTag)
{
    TkvFxOpciones *form = open(2);
    form->btnXML()->show(); // a descendant's e-invoice button
    // Start and OK do not show with buttons kind 2, but click() needs a button to be enabled, not
    // visible, so their tags can be checked here too.
    struct Case {
        QPushButton *button;
        TfwOptionsOutputKind kind;
    } cases[] = {{form->btnView(), okView}, {form->btnStart(), okView}, {form->btnOk(), okView},
        {form->btnPrint(), okPrint}, {form->btnPDF(), okPDF}, {form->btnXML(), okXML}};
    for (const Case &c : cases) {
        // Cleared for each press, so a size of 1 means that this press ran once.
        form->runs.clear();
        c.button->click();
        ASSERT_EQ(form->runs.size(), 1) << c.button->objectName().toStdString();
        EXPECT_EQ(form->runs.first(), c.kind) << c.button->objectName().toStdString();
        EXPECT_EQ(form->OutputKind(), c.kind);
    }
    EXPECT_TRUE(form->isVisible()) << "several presses are allowed";
}

TEST_F(OptionsFormTest, EnterInTheSheetRunsThePrintOrOkButton)
{
    // Kind 2 has no OK button, so Enter falls to Print and the run gets okPrint. Kinds 0 and 1 run
    // as okView.
    struct Case {
        int buttonsKind;
        TfwOptionsOutputKind kind;
    } cases[] = {{0, okView}, {1, okView}, {2, okPrint}};
    for (const Case &c : cases) {
        TkvFxOpciones *form = open(c.buttonsKind);
        EXPECT_EQ(form->btnOk()->isVisibleTo(form), c.buttonsKind == 1);
        pressEnter(form);
        ASSERT_EQ(form->runs.size(), 1) << c.buttonsKind;
        EXPECT_EQ(form->runs.first(), c.kind) << c.buttonsKind;
        form->Free();
        settle();
    }
}

TEST_F(OptionsFormTest, AFailedRunIsShownAndTheWindowStays)
{
    TkvFxOpciones *form = open(2);
    form->fail = true;
    // The answer must be queued before the click, since the error box asks for it when the run
    // fails.
    messages.answer(TfwScriptedMessages::enter());
    form->btnPrint()->click();
    settle();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("Fallar"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(OptionsFormTest, SelectPrinterStartsOnTheStoredPrinterWhenInstalled)
{
    // "Oficina" is in the names the fixture supplies and is passed on as the preset. "Retirada" is
    // not, so the request goes out with an empty name, the same as when nothing is stored.
    struct Case {
        QString stored;
        QString asked; // the dialog's preset (empty: the default printer)
    } cases[] = {{QString(), QString()}, {QStringLiteral("Oficina"), QStringLiteral("Oficina")},
        {QStringLiteral("Retirada"), QString()}};
    for (const Case &c : cases) {
        TkvFxOpciones *form = open(2);
        if (!c.stored.isEmpty())
            form->WriteString(QStringLiteral("PrinterName"), c.stored);
        // The copies travel both ways: 2 goes out in the request, and the 3 reported by the chosen
        // device replaces it.
        form->Copies = 2;
        requests.clear();
        chosen = QStringLiteral("Almacén");
        chosenCopies = 3;
        ASSERT_TRUE(form->SelectPrinter());
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().printerName, c.asked) << c.stored.toStdString();
        EXPECT_EQ(requests.first().copies, 2);
        EXPECT_TRUE(requests.first().ask);
        EXPECT_EQ(form->PrinterName(), QStringLiteral("Almacén"));
        EXPECT_EQ(form->Copies, 3);
        EXPECT_EQ(form->ReadString(QStringLiteral("PrinterName"), QString()), QStringLiteral("Almacén"));
        auto device = form->TakeChosenPrinter();
        ASSERT_TRUE(device);
        EXPECT_EQ(device->targetName(), QStringLiteral("Almacén"));
        // Every case leaves "Almacén" stored; blanking it keeps the choice from carrying over to
        // the next form.
        form->WriteString(QStringLiteral("PrinterName"), QString());
        form->Free();
        settle();
    }
}

TEST_F(OptionsFormTest, CancelledPrinterDialogKeepsEverything)
{
    TkvFxOpciones *form = open(2);
    form->WriteString(QStringLiteral("PrinterName"), QStringLiteral("Oficina"));
    chosen.clear();
    EXPECT_FALSE(form->SelectPrinter());
    EXPECT_EQ(form->Copies, 1);
    EXPECT_EQ(form->ReadString(QStringLiteral("PrinterName"), QString()), QStringLiteral("Oficina"));
    EXPECT_FALSE(form->TakeChosenPrinter());
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(OptionsFormTest, SheetWidthIsKeptPerUser)
{
    TkvFxOpciones *form = open(0);
    EXPECT_EQ(form->DataSheet()->CaptionWidth(), 220);
    form->DataSheet()->SetCaptionWidth(160);
    // The first form has to be gone before the second opens, so that 160 can only come from the
    // stored setting.
    form->Free();
    settle();
    form = open(0);
    EXPECT_EQ(form->DataSheet()->CaptionWidth(), 160);
    EXPECT_EQ(form->DataSheet()->CurrentNode(), form->DataSheet()->NodeByName(QStringLiteral("Desde")));
}

} // namespace
