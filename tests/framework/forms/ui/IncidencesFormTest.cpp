/*
 * Checks the window that lists incidences: how it lays out a collection or a text, which icon and
 * caption it shows, and how services and processes open it. Layout tests create the form and fill
 * it directly, then read the memo back as a list of simple paragraph records. Tests that show it
 * modally go through a helper that queues an inspection step first, since the showing call blocks
 * until the window closes. The fixture saves the global services before installing the form and
 * puts the two it may have changed back afterwards. Two further tests cover the status text
 * service and the incidence list module.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>

#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwServices.h"
#include "framework/data/fwDB.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// One paragraph of the memo as the user sees it.
struct Paragraph {
    QString text;
    int number = 0; // 0: not numbered
    bool bold = false;
    QColor color;
    // First-line indent of the block; the collection test expects 10 for message texts.
    qreal indent = 0;
};

// Reads the document block by block, so tests compare text, numbering and colour without knowing
// how the memo was filled.
QList<Paragraph> paragraphs(QTextEdit *memo)
{
    QList<Paragraph> out;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        // Skips empty filler blocks but keeps an empty block that belongs to a list, since that
        // would be visible as a bare number.
        if (b.text().isEmpty() && !b.textList())
            continue;
        Paragraph p;
        p.text = b.text();
        // Qt counts list items from 0, so 1 is added; that leaves 0 free to mean a paragraph
        // outside any list.
        p.number = b.textList() ? b.textList()->itemNumber(b) + 1 : 0;
        // The first fragment stands for the whole paragraph: formatting that changes further along
        // the line goes unnoticed here.
        const QTextCharFormat chars = b.begin().fragment().charFormat();
        p.bold = chars.fontWeight() == QFont::Bold;
        p.color = chars.foreground().color();
        p.indent = b.blockFormat().textIndent();
        out << p;
    }
    return out;
}

// Searches all widgets of the application, so a form that has been created but is not shown is
// passed over; null means none is open.
TfwIncidencesForm *openIncidencesForm()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *form = qobject_cast<TfwIncidencesForm *>(w); form && form->Shown())
            return form;
    return nullptr;
}

class IncidencesFormTest : public test::FormsDatabaseTest<IncidencesFormTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("fwforms_incidences")); }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 600));
        // Has to precede the installation below, or the copy would already hold the new services
        // and TearDown would restore nothing.
        m_saved = Services();
        InstallIncidencesForm();
    }
    void TearDown() override
    {
        // Lets pending events run while the services and the main window are still there.
        settle();
        ReplaceService(&TfwServices::incidencesWindow, m_saved.incidencesWindow, "test");
        ReplaceService(&TfwServices::statusText, m_saved.statusText, "test");
        CloseMainWindow();
    }
    TfwIncidencesForm *create()
    {
        // The cast is unchecked: the name must stay registered for this very class.
        return static_cast<TfwIncidencesForm *>(CreateModule(QStringLiteral("TfwIncidencesForm")));
    }
    // Runs `show` (which shows the window modally) and hands the open window
    // to `inspect`, which must close it.
    void whileShown(const std::function<void()> &show, const std::function<void(TfwIncidencesForm *)> &inspect)
    {
        // Set by the queued step, so a call that returns without ever opening the window fails the
        // test instead of passing silently.
        bool seen = false;
        // `inspect` may use the caller's locals: the steps go when this returns.
        QObject callScope;
        QTimer::singleShot(0, &callScope, [&] {
            if (TfwIncidencesForm *form = openIncidencesForm()) {
                seen = true;
                inspect(form);
            }
        });
        // Fallback for a step that leaves the window open: after ten seconds it is closed, so the
        // test fails or goes on rather than blocking for good. When the window closes in time,
        // this timer goes with the scope object.
        QTimer::singleShot(10000, &callScope, [] {
            if (TfwIncidencesForm *form = openIncidencesForm())
                form->CloseModule();
        });
        // Blocks here until the window is closed; both timers fire inside its event loop.
        show();
        EXPECT_TRUE(seen) << "the window was shown";
        // Events left over from closing are processed before the search for a form still open.
        settle();
        EXPECT_EQ(openIncidencesForm(), nullptr) << "the window closes";
    }

    TfwServices m_saved;
};

} // namespace

// Covers three kinds of entry and a blank one. The blank error leaves no trace, not even a number,
// so the headings count 1 and 2 and five paragraphs result: two for the warning, one for the plain
// text, two for the error.
TEST_F(IncidencesFormTest, CollectionShowsNumberedRedErrorsAndBlueWarningsBeforeTheirTexts)
{
    TfwIncidenceCollection incidences;
    incidences.Add(QStringLiteral("Falta el precio"), ikWarning);
    // Kind 0 is neither error nor warning, so its text appears without a heading and does not
    // advance the numbering.
    incidences.Add(QStringLiteral("Albarán 12"), 0);
    incidences.Add(QStringLiteral("   "), ikError);
    incidences.Add(QStringLiteral("Sin cliente"), ikError);
    QPointer<TfwIncidencesForm> form = create();
    form->ShowCollection(&incidences);

    const QList<Paragraph> shown = paragraphs(form->Memo());
    ASSERT_EQ(shown.size(), 5);
    const struct {
        const char *text;
        int number;
        bool bold;
        QColor color;
    } expected[] = {
        {"Aviso ", 1, true, Qt::blue},
        {"Falta el precio", 0, false, Qt::black},
        {"Albarán 12", 0, false, Qt::black},
        {"Error ", 2, true, Qt::red},
        {"Sin cliente", 0, false, Qt::black},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(shown[i].number, expected[i].number);
        EXPECT_EQ(shown[i].bold, expected[i].bold);
        EXPECT_EQ(shown[i].color, expected[i].color);
        // Number 0 marks the message texts; the headings are numbered by their list and their
        // indent is not checked.
        if (!expected[i].number) {
            EXPECT_EQ(shown[i].indent, 10);
        }
    }
    EXPECT_TRUE(form->ShowsErrorIcon());

    TfwIncidenceCollection warnings;
    warnings.Add(QStringLiteral("Stock negativo"), ikWarning);
    // Filling the same form again replaces the earlier content: two paragraphs, not seven, and the
    // error icon is gone.
    form->ShowCollection(&warnings);
    EXPECT_EQ(paragraphs(form->Memo()).size(), 2) << "the memo starts empty";
    EXPECT_FALSE(form->ShowsErrorIcon());
    form->Free();
}

// Plain text has no headings, so the lines themselves are numbered. Of the three lines the middle
// one is blank and uses up no number, which makes "  Sin IBAN" number 2 with its leading spaces
// kept.
TEST_F(IncidencesFormTest, TextShowsEveryNonBlankLineNumberedAndUntrimmed)
{
    QPointer<TfwIncidencesForm> form = create();
    // A null collection is accepted and leaves the form usable for the text that follows.
    form->ShowCollection(nullptr);
    form->ShowText(QStringLiteral("Cuenta errónea\r\n   \r\n  Sin IBAN\r\n"));
    const QList<Paragraph> shown = paragraphs(form->Memo());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cuenta errónea"));
    EXPECT_EQ(shown[0].number, 1);
    EXPECT_EQ(shown[1].text, QStringLiteral("  Sin IBAN"));
    EXPECT_EQ(shown[1].number, 2);
    EXPECT_FALSE(form->ShowsErrorIcon());

    form->ShowText(QStringLiteral("\r\n  \r\n"));
    EXPECT_TRUE(paragraphs(form->Memo()).isEmpty());
    EXPECT_FALSE(form->ShowsErrorIcon());
    form->Free();
}

// Opens the window through the service, as a process does, once for each way of closing it. An
// empty title gives the bare caption, without the " - " separator.
TEST_F(IncidencesFormTest, ProcessesShowTheWindowUnderTheirTitleAndConformeOrEscClosesIt)
{
    TfwIncidenceCollection incidences;
    incidences.Add(QStringLiteral("Sin cliente"), ikError);
    const struct {
        const char *name;
        QString title;
        QString caption;
        std::function<void(TfwIncidencesForm *)> close;
    } cases[] = {
        {"Conforme", QStringLiteral("Facturación"), QStringLiteral("Facturación - Incidencias"),
            [](TfwIncidencesForm *f) { f->findChild<QAction *>(QStringLiteral("OkMenuItem"))->trigger(); }},
        {"Esc", QString(), QStringLiteral("Incidencias"),
            [](TfwIncidencesForm *f) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // Sent to the memo rather than to the form, so it checks that Esc works from
                // inside the text.
                QApplication::sendEvent(f->Memo(), &esc);
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        whileShown([&] { Service (&TfwServices::incidencesWindow)(incidences, c.title); },
            [&](TfwIncidencesForm *form) {
                EXPECT_EQ(form->windowTitle(), c.caption);
                EXPECT_TRUE(form->ShowsErrorIcon());
                // One error yields two paragraphs: its heading and its text.
                EXPECT_EQ(paragraphs(form->Memo()).size(), 2);
                c.close(form);
            });
    }
}

TEST_F(IncidencesFormTest, ShowIncidencesShowsTheTextWithTheWarningIcon)
{
    whileShown([] { ShowIncidences(QStringLiteral("Remesa"), QStringLiteral("Falta el BIC")); },
        [](TfwIncidencesForm *form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Remesa - Incidencias"));
            EXPECT_FALSE(form->ShowsErrorIcon());
            EXPECT_EQ(paragraphs(form->Memo()).size(), 1);
            form->CloseModule();
        });
}

TEST_F(IncidencesFormTest, TheStatusTextOfProcessesIsTheMainStatusBars)
{
    // The status bar belongs to the fixture's main window, which TearDown closes, so the shared
    // instance is detached again at the end of the test.
    TfwModuleStatusBar::Instance().SetStatusBar(m_main->statusBar());
    {
        // The inner block limits the lifetime of this object; the service is read while it still
        // exists.
        TfwStatusText status(QStringLiteral("Procesando pedido 4"));
        const auto statusText = Service(&TfwServices::statusText);
        ASSERT_TRUE(statusText);
        EXPECT_EQ(statusText(), QStringLiteral("Procesando pedido 4"));
    }
    TfwModuleStatusBar::Instance().SetStatusBar(nullptr);
}

TEST_F(IncidencesFormTest, IncidenceListAnswersWhetherItHoldsRowsOfAKind)
{
    QPointer<TkvIncidencias> list = static_cast<TkvIncidencias *>(CreateModule(QStringLiteral("TkvIncidencias")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Incidencias"));
    EXPECT_EQ(list->GridMode(), 1);
    EXPECT_EQ(list->EditMode(), 1);
    EXPECT_EQ(list->MainDataSet(), list->Table());
    EXPECT_FALSE(list->HasIncidences());
    EXPECT_FALSE(list->HasIncidenceOfKind(1));
    list->AddIncidence(QStringLiteral("Pedido 3 sin stock"), 2);
    list->AddIncidence(QStringLiteral("Pedido 4 servido"), 0);
    EXPECT_TRUE(list->HasIncidences());
    const struct {
        int kind;
        bool found;
    } cases[] = {{2, true}, {0, true}, {1, false}};
    // Kind 0 is looked up like the others: it is found because a row was added with 0, not because
    // 0 stands for any kind. Kind 1 has no row even though the list is not empty.
    for (const auto &c : cases)
        EXPECT_EQ(list->HasIncidenceOfKind(c.kind), c.found) << "kind " << c.kind;
    list->Free();
}

namespace {
// Smallest process that fails: its one step reports an error and does nothing else.
class TpuCierre : public TfwProcessUnit {
public:
    using TfwProcessUnit::TfwProcessUnit;

protected:
    void ProcessItem() override { Incidences()->Add(QStringLiteral("Asiento descuadrado"), ikError); }
};
} // namespace

TEST_F(IncidencesFormTest, AProcessShowsItsIncidencesInTheWindowAtTheEnd)
{
    // Declared first and therefore destroyed last, after the process and the connection that work
    // in the redirected session.
    test::SessionGuard guard;
    test::PointSessionAt(*s_db);
    TfwConnection connection;
    TpuCierre process;
    process.ProcessConnection = &connection;
    process.IncidencesTitle = QStringLiteral("Cierre");
    // Starts as true, so the false expected at the end can only come from Execute.
    bool committed = true;
    whileShown([&] { committed = process.Execute(true); },
        [](TfwIncidencesForm *form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Cierre - Incidencias"));
            EXPECT_TRUE(form->ShowsErrorIcon());
            const QList<Paragraph> shown = paragraphs(form->Memo());
            // Two entries with a heading and a text each: the error added by the step, then the
            // abort notice the process adds itself. The texts are thus at positions 1 and 3.
            ASSERT_EQ(shown.size(), 4);
            EXPECT_EQ(shown[1].text, QStringLiteral("Asiento descuadrado"));
            EXPECT_EQ(shown[3].text, QStringLiteral("Proceso Abortado!"));
            form->CloseModule();
        });
    EXPECT_FALSE(committed);
}
