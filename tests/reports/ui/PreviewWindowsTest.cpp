/*
 * Opens the page and line preview windows inside a test main window and drives them with key,
 * mouse and tile events, then checks what they show, store and pass on. The page preview draws
 * from a synthetic page source that records what it was asked to paint and print. The line preview
 * gets its content from a real report whose OnShowViewer handler hands the report to the window.
 * Questions to the user go to scripted messages, and a test frees its windows and lets events
 * settle before it looks at what closing did.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>

#include "../LineReportTestSupport.h"
#include "framework/data/fwDBSear.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/PreparedPages.h"
#include "reports/ui/GridMenu.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "reports/ui/fwModulLReport.h"
#include "reports/ui/fwModulPReport.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::test::settle;

namespace {

// A4 pages in three colours; more can be added while the preview shows them.
class SyntheticPages final : public TfwPreparedPages {
public:
    int PageCount() const override { return count; }
    bool PageCountKnown() const override { return known; }
    // A4 at 96 dpi, in logical pixels.
    QSizeF PageSize(int) const override { return QSizeF(794, 1123); }
    void PaintPage(int page, QPainter &painter, const QRectF &target) override
    {
        painted << page;
        // The inset leaves a border of 20 around the colour. The hue turns by 90 degrees a page,
        // so pages 1, 2 and 3 get 90, 180 and 270 and cannot be confused.
        painter.fillRect(target.adjusted(20, 20, -20, -20), QColor::fromHsv((page * 90) % 360, 200, 220));
    }
    QString Title() const override { return QStringLiteral("Factura A-17"); }
    QString PrinterName() const override { return QStringLiteral("Oficina"); }
    // Nothing is printed; the printer name and copies are kept as one text, such as "Almacén x2",
    // so a test can compare both at once.
    void Print(const QString &printer, int copies) override
    {
        printed << QStringLiteral("%1 x%2").arg(printer).arg(copies);
    }
    void PreviewClosed() override { ++closed; }
    // The count is raised before the callback, because a listener reads PageCount() to update its
    // status. The callback may be unset when no preview is attached.
    void add()
    {
        ++count;
        if (OnPagesChanged)
            OnPagesChanged();
    }
    int count = 3;
    // False stands for a source that is still producing pages, whose count may yet grow.
    bool known = true;
    QList<int> painted;
    QStringList printed;
    int closed = 0;
};

// A printer as the user might have changed it in the dialog: its name and its 2 copies differ from
// what the preview asked for, so a test can tell which values were used. It has no paint device,
// because the synthetic pages do not draw on it.
class PreviewPrinter final : public TPageDevice {
public:
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return QStringLiteral("Almacén"); }
    int copies() const override { return 2; }
};

class PreviewWindowsTest : public ::talvo::test::FormsDatabaseTest<PreviewWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // The tests create the windows by class name, so the names have to be registered before
        // the first CreateModule call.
        RegisterReportPreviewWindows();
        OpenDatabase(QStringLiteral("reports_previews"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 700));
        m_messages = SetMessageService(&messages);
    }
    // The scripted messages stay in place until the main window is closed, so a question raised
    // while closing is still answered by the test.
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        SetMessageService(m_messages);
    }
    // The pages are attached before the window is shown, so its caption and status are right from
    // the start. The cast relies on the registered name and the class being the same. The window
    // keeps using the caller's pages, which therefore have to outlive it.
    TfwModulePReportPreview *openPages(SyntheticPages &pages)
    {
        auto *form = static_cast<TfwModulePReportPreview *>(CreateModule(QStringLiteral("TfwModulePReportPreview")));
        form->SetQRPrinter(&pages);
        form->ShowModule();
        settle();
        return form;
    }
    TfwModuleLReportPreview *openLines()
    {
        auto *form = static_cast<TfwModuleLReportPreview *>(CreateModule(QStringLiteral("TfwModuleLReportPreview")));
        form->ShowModule();
        settle();
        return form;
    }
    // sendEvent delivers the key before it returns, so a test can read the new page on the next
    // line.
    static void key(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(w, &e);
    }

    TfwScriptedMessages messages;
    TfwMessageService *m_messages = nullptr;
    // Outlives the windows the main window frees in TearDown.
    SyntheticPages pages;
};

// The steps form one chain: each starts on the page where the one before it ended. The third, a
// PageDown on the last page, shows that the preview stays there instead of moving past the end.
TEST_F(PreviewWindowsTest, PagePreviewMovesWithTheKeys)
{
    TfwModulePReportPreview *form = openPages(pages);
    EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Factura A-17"));
    EXPECT_EQ(form->StatusPanel()->text(), QStringLiteral("Página 1 de 3"));
    QWidget *area = form->PreviewArea();
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int page;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageDown, Qt::ControlModifier, 3},
        {Qt::Key_PageDown, Qt::NoModifier, 3}, {Qt::Key_PageUp, Qt::NoModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1}, {Qt::Key_End, Qt::NoModifier, 3}, {Qt::Key_Home, Qt::NoModifier, 1},
        {Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier, 2}, // not Ctrl alone: one page
    };
    for (const Step &s : steps) {
        key(area, s.key, s.mods);
        EXPECT_EQ(form->CurrentPage(), s.page) << s.key << " " << int(s.mods);
    }
    EXPECT_EQ(form->StatusPanel()->text(), QStringLiteral("Página 2 de 3"));
    // Rendering the window to an image forces a paint, which proves that the page shown is the one
    // drawn from the source and not just the one named in the status.
    form->grab();
    EXPECT_TRUE(pages.painted.contains(2));
}

TEST_F(PreviewWindowsTest, PagePreviewFollowsThePagesAsTheyArrive)
{
    // Set before the window opens, so it starts with a single page and an open count.
    pages.count = 1;
    pages.known = false;
    TfwModulePReportPreview *form = openPages(pages);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Página 1 de 1"));
    pages.add();
    EXPECT_EQ(form->StatusText(), QStringLiteral("Página 1 de 2"));
    // Going to the last page is ignored while more pages may come; going to the next one works as
    // soon as that page exists.
    form->LastPage(); // the count is not final yet
    EXPECT_EQ(form->CurrentPage(), 1);
    form->NextPage();
    EXPECT_EQ(form->StatusText(), QStringLiteral("Página 2 de 2"));
    pages.add();
    // Now that the count is final, the same call that had no effect above reaches page 3.
    pages.known = true;
    form->LastPage();
    EXPECT_EQ(form->StatusText(), QStringLiteral("Página 3 de 3"));
}

TEST_F(PreviewWindowsTest, PagePreviewKeepsTheZoomPerUser)
{
    TfwModulePReportPreview *form = openPages(pages);
    EXPECT_EQ(form->Zoom(), TfwModulePReportPreview::zPage);
    const int pageFitWidth = form->PreviewArea()->widget()->width();
    form->SetZoom(TfwModulePReportPreview::zWidth);
    // Fitting to the width makes the page as wide as the viewport, while its height may exceed it
    // and be scrolled.
    EXPECT_EQ(form->PreviewArea()->widget()->width(), form->PreviewArea()->viewport()->width());
    EXPECT_GE(form->PreviewArea()->widget()->height(), form->PreviewArea()->viewport()->height());
    Q_UNUSED(pageFitWidth);
    // Freeing the window must tell the page source exactly once that the preview is gone.
    form->Free();
    settle();
    EXPECT_EQ(pages.closed, 1);

    // A new window has to come up with the zoom the last one stored. The default of 0 passed below
    // matches neither 3 nor 1, so a value that was not stored would fail the check.
    form = openPages(pages);
    EXPECT_EQ(form->Zoom(), TfwModulePReportPreview::zWidth);
    EXPECT_EQ(form->ReadInteger(QStringLiteral("ZoomSate"), 0), 3);
    // A click on the page switches to the whole page, stored as 1.
    QWidget *page = form->PreviewArea()->widget();
    // A bare release is enough to switch the zoom; no press is sent. The event is addressed to the
    // page widget, since the click has to land on the page and not on the area around it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), page->mapToGlobal(QPointF(30, 30)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page, &release);
    EXPECT_EQ(form->Zoom(), TfwModulePReportPreview::zPage);
    form->Free();
    settle();
    form = openPages(pages);
    EXPECT_EQ(form->ReadInteger(QStringLiteral("ZoomSate"), 0), 1);
}

TEST_F(PreviewWindowsTest, PagePreviewPrintsOnThePreviewPrinter)
{
    QList<TPrinterRequest> requests;
    bool cancel = false;
    const TPrinterDeviceFactory previous
        = SetPrinterDeviceFactory([&](const TPrinterRequest &r) -> std::unique_ptr<TPageDevice> {
              requests << r;
              if (cancel)
                  return nullptr;
              return std::make_unique<PreviewPrinter>();
          });
    TfwModulePReportPreview *form = openPages(pages);
    cancel = true;
    // The cancelled request must reach the factory but print nothing, which is why two requests
    // are counted below and just one print.
    form->PrintPages();
    EXPECT_TRUE(pages.printed.isEmpty());
    cancel = false;
    form->PrintPages();
    // The factory refers to locals of this test, so it is taken out before they are gone.
    SetPrinterDeviceFactory(previous);
    ASSERT_EQ(requests.size(), 2);
    // The request proposes the source's own printer and one copy. The print then uses the name and
    // copies of the device that came back.
    EXPECT_EQ(requests.last().printerName, QStringLiteral("Oficina"));
    EXPECT_EQ(requests.last().copies, 1);
    EXPECT_EQ(pages.printed, QStringList {QStringLiteral("Almacén x2")});
}

// A single "&" marks a shortcut letter and is dropped, while "&&" stands for a real "&", so
// "&&Más" becomes "&Más". Separators give no tile, and ticked entries carry the tag "1". A menu of
// nothing but separators still shows the panel, with an empty board.
TEST_F(PreviewWindowsTest, DrillDownMenuBecomesTiles)
{
    struct Case {
        QStringList entries; // "-" a separator, "*" first: ticked
        QStringList tiles;
        QStringList tags;
    } cases[] = {
        {{"&Ver Cliente", "-", "*Ver &Documentos", "&&Más"}, {"Ver Cliente", "Ver Documentos", "&Más"}, {"", "1", ""}},
        {{"-", "-"}, {}, {}},
    };
    for (const Case &c : cases) {
        TfwModuleLReportPreview *form = openLines();
        EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Informe"));
        EXPECT_FALSE(form->DrillDownPanel()->isVisibleTo(form));
        QMenu menu;
        for (QString entry : c.entries) {
            if (entry == QStringLiteral("-")) {
                menu.addSeparator();
                continue;
            }
            const bool ticked = entry.startsWith(u'*');
            QAction *a = menu.addAction(ticked ? entry.mid(1) : entry);
            a->setCheckable(ticked);
            a->setChecked(ticked);
        }
        form->SetDrillDownMenu(&menu);
        EXPECT_TRUE(form->DrillDownPanel()->isVisibleTo(form));
        ASSERT_TRUE(form->TileBoard());
        QStringList tiles, tags;
        for (int i = 0; i < form->TileBoard()->Tiles().Count(); ++i) {
            tiles << form->TileBoard()->Tiles().Items(i).Caption;
            tags << form->TileBoard()->Tiles().Items(i).Tag;
        }
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(form->TileBoard()->TileHeight(), 44);
        // The window is freed inside the pass, before the local menu it was given is destroyed.
        form->Free();
        settle();
    }
}

// An entry normally acts on the current line, so without one the user is told to select a line and
// the action does not run. A ticked entry runs regardless.
TEST_F(PreviewWindowsTest, DrillDownTilesNeedALineUnlessTicked)
{
    TfwModuleLReportPreview *form = openLines();
    QMenu menu;
    int plain = 0, ticked = 0;
    QObject::connect(menu.addAction(QStringLiteral("Ver Cliente")), &QAction::triggered, [&] { ++plain; });
    QAction *all = menu.addAction(QStringLiteral("Todos"));
    all->setCheckable(true);
    all->setChecked(true);
    QObject::connect(all, &QAction::triggered, [&] { ++ticked; });
    form->SetDrillDownMenu(&menu);
    // The answer is queued before the click that raises the message, so nothing waits for a user.
    messages.answer(TfwScriptedMessages::enter());
    form->TileClick(form->TileBoard()->Tiles().Items(0));
    form->TileClick(form->TileBoard()->Tiles().Items(1));
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(ticked, 1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("Seleccione primero una línea"));

    // With a line of a shown report, the plain entry runs.
    reports::test::SalesTable data({{"Norte", "ana", "10"}, {"Sur", "luis", "2"}});
    TLineReport report;
    data.bindGrouped(report, true, false);
    // Hands the finished report to the window already open, so the menu set before and the lines
    // shown now belong to the same preview.
    report.OnShowViewer = [form](TCustomLineReport &r) { form->SetReport(&r); };
    report.Execute();
    settle();
    // Puts the grid on a line, which is what the plain entry lacked before.
    form->Viewer()->Grid()->DataSet()->setRecNo(2);
    form->TileClick(form->TileBoard()->Tiles().Items(0));
    EXPECT_EQ(plain, 1);
    form->Free();
    settle();
}

TEST_F(PreviewWindowsTest, LinePreviewRefreshesAtTheSameLineAndSearchesWhenTyping)
{
    reports::test::SalesTable data({{"Norte", "ana", "10"}, {"Norte", "eva", "3"}, {"Sur", "luis", "2"}});
    TLineReport report;
    data.bindGrouped(report, true, false);
    TfwModuleLReportPreview *form = openLines();
    report.OnShowViewer = [form](TCustomLineReport &r) { form->SetReport(&r); };
    QList<QPair<int, int>> refreshes;
    // Stores the position at the moment of the request, as the report's own fields may change
    // later.
    report.OnRefreshRequest = [&](TCustomLineReport &r) { refreshes << qMakePair(r.ViewerRecNo, r.ViewerRowOffset); };
    report.Execute();
    settle();
    TLineReportGrid *grid = form->Viewer()->Grid();
    grid->DataSet()->setRecNo(3);
    settle();
    // The window reacts to the release of F5, not to the press. Command 4 is a second way to the
    // same refresh, so two requests are expected.
    QKeyEvent f5(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(form, &f5);
    form->ExecuteCommand(4);
    ASSERT_EQ(refreshes.size(), 2);
    // The request carries the record number 3 as well as its row offset 2, so a refresh can return
    // to the line and to its place on the screen.
    EXPECT_EQ(refreshes.first(), qMakePair(3, 2));

    QStringList searched;
    // The hook takes the place of the search window and notes the text it would open with. It is
    // removed before the local list it writes to is gone.
    TfwDBSearch::SetWindowHook([&](TfwDBSearch &s) { searched << s.SearchText; });
    grid->setFocus();
    // The event carries the text "e" besides the key code, and the search has to start with that
    // letter so the first keystroke is not lost.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    QApplication::sendEvent(grid, &typed);
    TfwDBSearch::SetWindowHook(nullptr);
    EXPECT_EQ(searched, QStringList {QStringLiteral("e")});
    ASSERT_TRUE(form->Search());
    EXPECT_EQ(form->Search()->DataSet(), grid->DataSet());
    form->Free();
    settle();
}

// Cancel keeps the window open and saves nothing, Yes saves once and closes, No closes without
// saving.
TEST_F(PreviewWindowsTest, ChangedColumnWidthsAskBeforeClosing)
{
    struct Case {
        int answer;
        bool stays;
        int saved;
    } cases[] = {{mrCancel, true, 0}, {mrYes, false, 1}, {mrNo, false, 0}};
    for (const Case &c : cases) {
        reports::test::SalesTable data({{"Norte", "ana", "10"}});
        TLineReport report;
        data.bindGrouped(report, true, false);
        int saved = 0;
        report.OnColumnWidthsChanged = [&](TCustomLineReport &) { ++saved; };
        // A QPointer turns null when the window is deleted, so the checks after closing can ask
        // whether it still exists without touching freed memory.
        QPointer<TfwModuleLReportPreview> form = openLines();
        report.OnShowViewer = [f = form.data()](TCustomLineReport &r) { f->SetReport(&r); };
        report.Execute();
        settle();
        // Set by hand in place of dragging a column edge.
        form->DesignChanged = true;
        // Empties what earlier passes left, so the count of 1 below belongs to this pass.
        messages.messages.clear();
        messages.answer(TfwScriptedMessages::result(c.answer));
        form->CloseModule();
        settle();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.first().text, QStringLiteral("¿Desea guardar los cambios del Diseño?"));
        EXPECT_EQ(bool(form) && form->isVisible(), c.stays) << c.answer;
        EXPECT_EQ(saved, c.saved) << c.answer;
        // After a cancel the window is still there; the change flag is cleared first, so no
        // unsaved change is pending when it is freed.
        if (form) {
            form->DesignChanged = false;
            form->Free();
            settle();
        }
    }
}

} // namespace

namespace {

// Runs once with the page preview and once with the line preview. The caller has to be the active
// window first, because the new preview blocks the window it was opened from. Once the preview has
// closed, the caller must be free again.
TEST_F(PreviewWindowsTest, PreviewsBlockTheWindowThatOpenedThem)
{
    for (int kind = 0; kind < 2; ++kind) {
        TfwModuleLReportPreview *caller = openLines();
        ASSERT_EQ(ActiveModuleForm(), caller);
        TfwModuleForm *preview = nullptr;
        if (kind == 0)
            preview = openPages(pages);
        else
            preview = openLines();
        EXPECT_EQ(caller->BlockingWindow(), preview) << kind;
        preview->CloseModule();
        settle();
        EXPECT_EQ(caller->BlockingWindow(), nullptr) << kind;
        caller->Free();
        settle();
    }
}

} // namespace
