// The main menu window offscreen: its gradient painter, the keyboard walk,
// greyed rows, the size rules and closing.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwPermissions.h"
#include "shell/core/MenuTree.h"
#include "shell/ui/TMainMenuForm.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

QImage paintGradient(QSize size, QColor a, QColor b, int direction, int steps)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter p(&image);
    GradientFill(p, QRect(QPoint(0, 0), size), a, b, direction, steps);
    return image;
}

// The colour of band i of n, worked out apart from the painter.
QColor band(QColor from, QColor to, int i, int n)
{
    const auto c = [&](int f, int t) { return f + static_cast<int>(std::lround(double(i) * (t - f) / (n - 1))); };
    return QColor(c(from.red(), to.red()), c(from.green(), to.green()), c(from.blue(), to.blue()));
}

const QColor kFrom(0, 10, 250);
const QColor kTo(100, 205, 3);

TEST(GradientFill, TwelvePixelsGiveTwelveOnePixelBands)
{
    const QImage image = paintGradient(QSize(7, 12), kFrom, kTo, 0, 20);
    for (int y = 0; y < 12; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image.pixelColor(0, y), band(kFrom, kTo, y, 12));
        EXPECT_EQ(image.pixelColor(6, y), image.pixelColor(0, y));
    }
    EXPECT_EQ(image.pixelColor(0, 0), kFrom);
    EXPECT_EQ(image.pixelColor(0, 11), kTo);
}

TEST(GradientFill, FiftyPixelsGiveTwentyBandsAndTheRestInTheEndColour)
{
    const QImage image = paintGradient(QSize(3, 50), kFrom, kTo, 0, 20);
    for (int y = 0; y < 40; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image.pixelColor(1, y), band(kFrom, kTo, y / 2, 20));
    }
    for (int y = 40; y < 50; ++y)
        EXPECT_EQ(image.pixelColor(1, y), kTo) << y;
    // The last band already reaches the end colour.
    EXPECT_EQ(image.pixelColor(1, 39), kTo);
    EXPECT_NE(image.pixelColor(1, 37), kTo);
}

TEST(GradientFill, DirectionsAndDegenerateCases)
{
    // Reversed and horizontal directions.
    const QImage up = paintGradient(QSize(2, 12), kFrom, kTo, 1, 20);
    EXPECT_EQ(up.pixelColor(0, 0), kTo);
    EXPECT_EQ(up.pixelColor(0, 11), kFrom);
    const QImage right = paintGradient(QSize(50, 2), kFrom, kTo, 2, 20);
    EXPECT_EQ(right.pixelColor(2, 1), band(kFrom, kTo, 1, 20));
    EXPECT_EQ(right.pixelColor(45, 0), kTo);
    const QImage left = paintGradient(QSize(50, 2), kFrom, kTo, 3, 20);
    EXPECT_EQ(left.pixelColor(0, 0), kTo);
    EXPECT_EQ(left.pixelColor(45, 0), kFrom);
    // Fewer than two steps: one colour.
    const QImage flat = paintGradient(QSize(4, 9), kFrom, kTo, 0, 1);
    EXPECT_EQ(flat.pixelColor(0, 0), kFrom);
    EXPECT_EQ(flat.pixelColor(3, 8), kFrom);
    // One pixel: no band fits, the end colour fills it.
    EXPECT_EQ(paintGradient(QSize(4, 1), kFrom, kTo, 0, 20).pixelColor(0, 0), kTo);
    // Three pixels, at most three bands.
    const QImage three = paintGradient(QSize(1, 3), kFrom, kTo, 0, 20);
    EXPECT_EQ(three.pixelColor(0, 1), band(kFrom, kTo, 1, 3));
    // An empty rectangle paints nothing.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter p(&image);
        GradientFill(p, QRect(1, 1, 0, 3), kFrom, kTo, 0, 20);
    }
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
}

TEST(GradientFill, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, result;
    };
    const Case cases[]
        = {{1, 3, 2, 2}, {1, -3, 2, -2}, {1, 5, 4, 1}, {3, 255, 11, 70}, {0, 9, 5, 0}, {2, 7, -2, -7}, {5, 5, 0, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

TEST(MenuKeys, NextRowSkipsSeparatorsInTheDirectionOfTravel)
{
    // rows: 0 "-", 1 A, 2 "-", 3 "-", 4 B, 5 C, 6 "-"
    const QList<bool> rows {true, false, true, true, false, false, true};
    struct Case {
        int from, step, to;
    };
    const Case cases[] = {
        {1, 1, 4}, // over two separators
        {4, -1, 1}, {4, 1, 5}, {5, 1, 1}, // past the end: separators at both ends are stepped over
        {1, -1, 5}, {-1, 1, 1}, // nothing chosen yet: the first row that can be
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextMenuRow(rows, c.from, c.step), c.to) << c.from << " " << c.step;
    EXPECT_EQ(NextMenuRow({true, true}, 0, 1), 0);
    EXPECT_EQ(NextMenuRow({}, 0, 1), 0);
    EXPECT_EQ(NextMenuRow({false}, 0, -1), 0);
}

// A catalogue of three areas; the second starts and ends with separators.
void fillCatalogue(TfwModulesCollection &c)
{
    const auto add
        = [&](int level, const char *code, const char *caption, bool permitted = true, bool restricted = false) {
              c.Add(static_cast<unsigned char>(level), QLatin1String(code), QString::fromUtf8(caption), restricted,
                  permitted, true, true);
          };
    add(0, "", "&Uno");
    add(1, "", "Primera");
    add(2, "AA001", "Entrar");
    add(1, "", "Segunda");
    add(2, "AA002", "Entrar");
    add(2, "", "-");
    add(2, "AA003", "Listado");
    add(2, "AA004", "Borrar", true, true);
    add(2, "", "-");
    add(1, "", "Cerrada");
    add(2, "AA005", "Entrar", false);
    add(0, "", "Dos");
    add(1, "", "-");
    add(1, "", "Alfa");
    add(2, "BB001", "Entrar");
    add(1, "", "-");
    add(1, "", "-");
    add(1, "", "Beta");
    add(2, "BB002", "Entrar");
    add(1, "", "Gamma");
    add(2, "BB003", "Entrar");
    add(1, "", "-");
    add(0, "", "Tres");
    add(1, "", "Única");
    add(2, "CC001", "Entrar");
}

void press(QWidget *target, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

class MainMenuFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        m_rights = CurrentUserRights();
        CurrentUserRights().groupName = QStringLiteral("Ventas");
        fillCatalogue(m_catalogue);
        m_main = test::ShowTestMainWindow(QSize(1000, 800));
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        CurrentUserRights() = m_rights;
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TMainMenuForm *open()
    {
        auto *f = new TMainMenuForm;
        f->AfterConstruction();
        f->SetCatalogue(&m_catalogue);
        f->BuildAreas();
        f->ShowModule();
        test::settle();
        return f;
    }
    void remember(int area, int subArea, int entry)
    {
        TfwApplicationRegistry r(TMainMenuForm::RegistryKey());
        r.WriteInteger(QStringLiteral("AreaActual"), area);
        r.WriteInteger(QStringLiteral("SubAreaActual"), subArea);
        r.WriteInteger(QStringLiteral("ModulActual"), entry);
    }

    QTemporaryDir m_dir;
    TfwUserRights m_rights;
    TfwModulesCollection m_catalogue;
    QMainWindow *m_main = nullptr;
};

TEST_F(MainMenuFormTest, OpensWhereItWasLeftAndRemembersIt)
{
    // Defaults: the second tab, its second row, the entries closed.
    TMainMenuForm *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Menú"));
    ASSERT_EQ(f->AreaCount(), 3);
    EXPECT_EQ(f->CurrentArea(), 1);
    EXPECT_EQ(f->CurrentSubArea(), 1);
    EXPECT_FALSE(f->EntriesOpen());
    f->ToggleSubArea(1);
    EXPECT_TRUE(f->EntriesOpen());
    EXPECT_EQ(f->OpenSubArea(), 1);
    EXPECT_GE(f->FrameWidget()->height(), 470);
    press(f->SubAreaGrid(), Qt::Key_Down);
    press(f->SubAreaGrid(), Qt::Key_Down);
    f->Free();
    test::settle();
    TfwApplicationRegistry r(TMainMenuForm::RegistryKey());
    EXPECT_EQ(r.ReadInteger(QStringLiteral("AreaActual"), -9), 1);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("SubAreaActual"), -9), 5);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("ModulActual"), -9), -1); // moving away closed the entries
    EXPECT_TRUE(r.ValueExists(QStringLiteral("Position")));

    // A tab that no longer exists falls back to the first; -1 keeps the entries closed.
    remember(7, 1, -1);
    f = open();
    EXPECT_EQ(f->CurrentArea(), 0);
    EXPECT_EQ(f->CurrentSubArea(), 1);
    EXPECT_FALSE(f->EntriesOpen());
    f->Free();

    // A list left open opens again.
    remember(1, 1, 0);
    f = open();
    EXPECT_TRUE(f->EntriesOpen());
    EXPECT_EQ(f->OpenSubArea(), 1);
    f->Free();
}

TEST_F(MainMenuFormTest, KeyboardWalkStepsOverSeparatorsAndWraps)
{
    remember(0, 0, -1);
    TMainMenuForm *f = open();
    TMenuRowGrid *subs = f->SubAreaGrid();
    EXPECT_EQ(subs->CurrentRow(), 0);
    press(subs, Qt::Key_Up); // wraps to the last row
    EXPECT_EQ(subs->CurrentRow(), 2);
    EXPECT_TRUE(f->KeyboardMode());
    press(subs, Qt::Key_Down);
    EXPECT_EQ(subs->CurrentRow(), 0);

    // Area "Dos" begins and ends with separators.
    press(subs, Qt::Key_Right);
    EXPECT_EQ(f->CurrentArea(), 1);
    EXPECT_EQ(subs->CurrentRow(), 1); // the first row is a separator
    const struct {
        int key;
        int row;
    } walk[]
        = {{Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Down, 1}, {Qt::Key_Up, 5}, {Qt::Key_Up, 4}, {Qt::Key_Up, 1}};
    for (const auto &w : walk) {
        press(subs, w.key);
        EXPECT_EQ(subs->CurrentRow(), w.row);
    }
    // Left and right wrap over the tabs.
    press(subs, Qt::Key_Right);
    press(subs, Qt::Key_Right);
    EXPECT_EQ(f->CurrentArea(), 0);
    press(subs, Qt::Key_Left);
    EXPECT_EQ(f->CurrentArea(), 2);

    // Enter opens the entries; walking them wraps over the separators too.
    press(subs, Qt::Key_Left);
    press(subs, Qt::Key_Left);
    ASSERT_EQ(f->CurrentArea(), 0);
    press(subs, Qt::Key_Down);
    press(subs, Qt::Key_Return);
    ASSERT_TRUE(f->EntriesOpen());
    TMenuRowGrid *entries = f->EntryGrid();
    ASSERT_EQ(entries->RowCount(), 5);
    EXPECT_EQ(entries->CurrentRow(), 0);
    press(entries, Qt::Key_Up); // last row is a separator
    EXPECT_EQ(entries->CurrentRow(), 3);
    press(entries, Qt::Key_Down);
    EXPECT_EQ(entries->CurrentRow(), 0);
    press(entries, Qt::Key_Down);
    EXPECT_EQ(entries->CurrentRow(), 2);

    QStringList run;
    QObject::connect(f, &TMainMenuForm::entryChosen, f, [&](const TfwModule &m) { run << m.Code; });
    press(entries, Qt::Key_Return);
    EXPECT_EQ(run, QStringList {QStringLiteral("AA003")});
    // Esc closes the entries and goes back to the sub-areas.
    press(entries, Qt::Key_Escape);
    EXPECT_FALSE(f->EntriesOpen());
    f->Free();
}

TEST_F(MainMenuFormTest, GreyedRowsAndClosedSubAreas)
{
    remember(0, 0, -1);
    TMainMenuForm *f = open();
    const QList<TMenuRowGrid::Row> subs = f->SubAreaGrid()->Rows();
    ASSERT_EQ(subs.size(), 3);
    EXPECT_FALSE(subs.at(1).greyed);
    EXPECT_TRUE(subs.at(2).greyed); // nothing permitted in it
    f->ToggleSubArea(2);
    EXPECT_FALSE(f->EntriesOpen());
    f->ToggleSubArea(1);
    ASSERT_TRUE(f->EntriesOpen());
    // A restricted entry is grey for a user outside "ADMIN", even when permitted.
    EXPECT_TRUE(f->EntryGrid()->Rows().at(3).greyed);
    CurrentUserRights().groupName = QStringLiteral("admin");
    f->RefreshEntries();
    EXPECT_TRUE(f->EntriesOpen());
    EXPECT_FALSE(f->EntryGrid()->Rows().at(3).greyed);
    // A second toggle of the same row closes it.
    f->ToggleSubArea(1);
    EXPECT_FALSE(f->EntriesOpen());
    // Rows without a code never run.
    QStringList run;
    QObject::connect(f, &TMainMenuForm::entryChosen, f, [&](const TfwModule &m) { run << m.Code; });
    f->ToggleSubArea(1);
    f->RunEntry(1);
    f->RunEntry(0);
    EXPECT_EQ(run, QStringList {QStringLiteral("AA002")});
    f->Free();
}

void mouse(QWidget *target, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST_F(MainMenuFormTest, OneClickOpensAListAndOnlyAWholeClickRunsAnEntry)
{
    remember(0, 0, -1);
    TMainMenuForm *f = open();
    QStringList run;
    int companies = 0;
    QObject::connect(f, &TMainMenuForm::entryChosen, f, [&](const TfwModule &m) { run << m.Code; });
    QObject::connect(f, &TMainMenuForm::openCompanyRequested, f, [&] { ++companies; });
    TMenuRowGrid *subs = f->SubAreaGrid();
    const QPoint second(20, subs->RowTop(1) + 5);
    // Keys used before do not make the mouse need a second try.
    press(subs, Qt::Key_Down);
    press(subs, Qt::Key_Up);
    ASSERT_TRUE(f->KeyboardMode());
    mouse(subs, QEvent::MouseButtonPress, second);
    EXPECT_EQ(subs->CurrentRow(), 1);
    ASSERT_TRUE(f->EntriesOpen());
    EXPECT_EQ(f->OpenSubArea(), 1);
    // The same click again closes it, a third opens it.
    mouse(subs, QEvent::MouseButtonPress, second);
    EXPECT_FALSE(f->EntriesOpen());
    mouse(subs, QEvent::MouseButtonPress, second);
    ASSERT_TRUE(f->EntriesOpen());
    // A button let go over an entry it was not pressed on (a list that came up
    // under the mouse) runs nothing.
    TMenuRowGrid *entries = f->EntryGrid();
    const QPoint listado(20, entries->RowTop(2) + 5);
    mouse(entries, QEvent::MouseButtonRelease, QPoint(20, entries->RowTop(0) + 5));
    EXPECT_TRUE(run.isEmpty());
    // A separator cannot be chosen; press and release on an entry run it.
    mouse(entries, QEvent::MouseButtonPress, QPoint(20, entries->RowTop(1) + 2));
    EXPECT_EQ(entries->CurrentRow(), 0);
    mouse(entries, QEvent::MouseButtonRelease, QPoint(20, entries->RowTop(1) + 2));
    EXPECT_TRUE(run.isEmpty());
    mouse(entries, QEvent::MouseButtonPress, listado);
    mouse(entries, QEvent::MouseButtonRelease, listado);
    EXPECT_EQ(run, QStringList {QStringLiteral("AA003")});
    // A click on the background closes the entries; F5 asks for a company.
    mouse(f->findChild<QWidget *>(QStringLiteral("PanelFondo")), QEvent::MouseButtonPress, QPoint(600, 300));
    EXPECT_FALSE(f->EntriesOpen());
    press(subs, Qt::Key_F5);
    EXPECT_EQ(companies, 1);
    f->Free();
}

TEST_F(MainMenuFormTest, EntriesWithoutTheirWindowAreGreyAndNeverRun)
{
    remember(0, 0, -1);
    auto *f = new TMainMenuForm;
    f->AfterConstruction();
    f->SetCatalogue(&m_catalogue);
    // "AA003" and the only entry of "Alfa" (BB001) are not built.
    f->SetBuiltCheck(
        [](const QString &code) { return code != QLatin1String("AA003") && code != QLatin1String("BB001"); });
    f->BuildAreas();
    f->ShowModule();
    test::settle();
    QStringList run;
    QObject::connect(f, &TMainMenuForm::entryChosen, f, [&](const TfwModule &m) { run << m.Code; });
    f->ToggleSubArea(1);
    ASSERT_TRUE(f->EntriesOpen());
    EXPECT_FALSE(f->EntryGrid()->Rows().at(0).greyed);
    EXPECT_TRUE(f->EntryGrid()->Rows().at(2).greyed);
    f->RunEntry(2);
    EXPECT_TRUE(run.isEmpty());
    f->RunEntry(0);
    EXPECT_EQ(run, QStringList {QStringLiteral("AA002")});
    // A sub-area with nothing built is grey and does not open.
    f->SelectArea(1);
    f->PlaceSubAreaPanel(1);
    EXPECT_TRUE(f->SubAreaGrid()->Rows().at(1).greyed);
    f->ToggleSubArea(1);
    EXPECT_FALSE(f->EntriesOpen());
    f->Free();
}

TEST_F(MainMenuFormTest, StoredPositionAndGrowingToTheSubAreas)
{
    TfwApplicationRegistry(TMainMenuForm::RegistryKey())
        .WriteString(QStringLiteral("Position"), QStringLiteral("10 20 650 480"));
    remember(0, 1, 2);
    TMainMenuForm *f = open();
    EXPECT_EQ(f->FrameWidget()->geometry(), QRect(10, 20, 650, 480));
    EXPECT_FALSE(f->SubWindow()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The first refresh selects the remembered entry row; later ones keep the row.
    EXPECT_EQ(f->EntryGrid()->CurrentRow(), 0);
    f->RefreshEntries();
    EXPECT_EQ(f->EntryGrid()->CurrentRow(), 2);
    press(f->EntryGrid(), Qt::Key_Up);
    f->RefreshEntries();
    EXPECT_EQ(f->EntryGrid()->CurrentRow(), 0);
    f->Free();

    // An area taller than the window makes it grow to the panel's bottom + 60.
    m_catalogue.Add(0, QString(), QStringLiteral("Larga"), false, true, true, true);
    for (int i = 0; i < 30; ++i) {
        m_catalogue.Add(1, QString(), QStringLiteral("Parte %1").arg(i), false, true, true, true);
        m_catalogue.Add(2, QStringLiteral("LL%1").arg(i), QStringLiteral("Entrar"), false, true, true, true);
    }
    remember(3, 0, -1);
    f = open();
    ASSERT_EQ(f->CurrentArea(), 3);
    QWidget *frame = f->FrameWidget();
    const int bottom = f->SubAreaPanel()->mapTo(frame, QPoint(0, f->SubAreaPanel()->height())).y();
    EXPECT_GT(bottom, 480);
    EXPECT_EQ(frame->height(), bottom + 60);
    f->Free();
}

TEST_F(MainMenuFormTest, LastTabPanelIsRightAligned)
{
    TMainMenuForm *f = open();
    TMenuAreaGrid *tabs = f->AreaGrid();
    f->SelectArea(1);
    f->PlaceSubAreaPanel(1);
    EXPECT_EQ(f->SubAreaPanel()->x(), tabs->x() + tabs->ColumnLeft(1));
    f->SelectArea(2);
    f->PlaceSubAreaPanel(2);
    // These tabs are narrower than the panel: right-aligned it would start
    // left of the window, so it starts at its edge instead.
    const int tabRight = tabs->x() + tabs->ColumnLeft(2) + tabs->ColumnWidth(2);
    ASSERT_LT(tabRight - f->SubAreaPanel()->width() - 3, 1);
    EXPECT_EQ(f->SubAreaPanel()->x(), 1);
    EXPECT_EQ(MenuSubAreaPanelLeft(10, 500, 80, 2, 3, 180), 10 + 500 + 80 - 180 - 3);
    EXPECT_EQ(MenuPanelLeftInside(MenuSubAreaPanelLeft(10, 500, 80, 2, 3, 180), 180, 715), 407);
    f->Free();
}

TEST_F(MainMenuFormTest, ShrinksInTheBackgroundAndComesBackTall)
{
    TMainMenuForm *menu = open();
    QWidget *frame = menu->FrameWidget();
    ASSERT_NE(frame, menu);
    auto *other = new TfwModuleForm;
    other->AfterConstruction();
    other->ShowModule();
    test::settle();
    EXPECT_EQ(frame->height(), 30);
    test::TestMdiArea(m_main)->setActiveSubWindow(menu->SubWindow());
    test::settle();
    EXPECT_GE(frame->height(), 470);
    other->Free();
    menu->Free();
}

TEST_F(MainMenuFormTest, ClosingTheOnlyChildEndsTheProgram)
{
    TMainMenuForm *menu = open();
    int ends = 0;
    QObject::connect(menu, &TMainMenuForm::programEndRequested, menu, [&] { ++ends; });
    auto *other = new TfwModuleForm;
    other->AfterConstruction();
    other->ShowModule();
    test::TestMdiArea(m_main)->setActiveSubWindow(menu->SubWindow());
    test::settle();
    // Another child: it is brought forward, the menu stays.
    EXPECT_FALSE(menu->CloseModule());
    test::settle();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(test::TestMdiArea(m_main)->activeSubWindow(), other->SubWindow());
    other->Free();
    test::settle();
    // The only child: minimised, and the program is asked to end.
    EXPECT_FALSE(menu->CloseModule());
    test::settle();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(menu->SubWindow()->isMinimized());
    menu->Free();
}

// Everything a user may need in the real catalogue: all entries permitted.
void fillRealCatalogue(TfwModulesCollection &catalogue)
{
    catalogue.Clear();
    TfwModule *workshop = BuildMenuTree(catalogue, TMenuSwitches());
    AdjustMenuTree(catalogue, workshop, 1, false);
    for (int i = 0; i < catalogue.Count(); ++i)
        catalogue.Items(i)->Permitted = true;
}

// `inner` lies inside `outer` (both in the same coordinates).
::testing::AssertionResult Inside(const QRect &inner, const QRect &outer)
{
    if (outer.contains(inner))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inner.x() << "," << inner.y() << " " << inner.width() << "x"
                                         << inner.height() << ") outside (" << outer.x() << "," << outer.y() << " "
                                         << outer.width() << "x" << outer.height() << ")";
}

TEST_F(MainMenuFormTest, PlacedByDefaultItIsAsWideAsItsTabs)
{
    fillRealCatalogue(m_catalogue);
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    test::CloseTestMainWindow(m_main);
    m_main = test::ShowTestMainWindow(QSize(1280, 800));
    TMainMenuForm *f = open();
    QWidget *frame = f->FrameWidget();
    EXPECT_GT(frame->width(), 715);
    EXPECT_TRUE(Inside(frame->geometry(), QRect(QPoint(0, 0), test::TestMdiArea(m_main)->viewport()->size())));
    // No scrolling needed: every tab shows whole.
    EXPECT_FALSE(f->AreaScrollRight()->isVisible());
    TMenuAreaGrid *tabs = f->AreaGrid();
    EXPECT_LE(tabs->x() + tabs->width(), f->AreaStripRight());
    f->Free();
}

TEST_F(MainMenuFormTest, EveryTabAndEntryIsReachableInANarrowWindow)
{
    fillRealCatalogue(m_catalogue);
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    TfwApplicationRegistry(TMainMenuForm::RegistryKey())
        .WriteString(QStringLiteral("Position"), QStringLiteral("0 0 715 474"));
    remember(0, 0, -1);
    TMainMenuForm *f = open();
    ASSERT_TRUE(f->AreaScrollRight()->isVisible());
    EXPECT_FALSE(f->AreaScrollLeft()->isEnabled());
    TMenuAreaGrid *tabs = f->AreaGrid();
    QWidget *background = f->Background();
    for (int n = 0; n < f->AreaCount(); ++n) {
        SCOPED_TRACE(n);
        if (n > 0)
            press(f->SubAreaGrid(), Qt::Key_Right);
        ASSERT_EQ(f->CurrentArea(), n);
        // The chosen tab shows whole, left of the scroll buttons.
        const int left = tabs->x() + tabs->ColumnLeft(n);
        EXPECT_GE(left, 10);
        EXPECT_LE(left + tabs->ColumnWidth(n), f->AreaStripRight());
        const QRect room(QPoint(0, 0), background->size());
        EXPECT_TRUE(Inside(f->SubAreaPanel()->geometry(), room));
        const QList<TMenuRowGrid::Row> rows = f->SubAreaGrid()->Rows();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).separator || rows.at(r).greyed)
                continue;
            SCOPED_TRACE(rows.at(r).caption.toStdString());
            f->SubAreaGrid()->SelectRow(r);
            f->ToggleSubArea(r);
            ASSERT_TRUE(f->EntriesOpen());
            EXPECT_TRUE(Inside(f->EntryPanel()->geometry(), QRect(QPoint(0, 0), background->size())));
            f->CloseEntries();
        }
    }
    EXPECT_FALSE(f->AreaScrollRight()->isEnabled());
    // The scroll buttons step over the tabs as well.
    f->AreaScrollLeft()->click();
    EXPECT_EQ(f->CurrentArea(), f->AreaCount() - 2);
    f->Free();
}

TEST_F(MainMenuFormTest, TheGripResizesTheWindowAndTheSizeIsKept)
{
    TfwApplicationRegistry(TMainMenuForm::RegistryKey())
        .WriteString(QStringLiteral("Position"), QStringLiteral("10 10 715 474"));
    TMainMenuForm *f = open();
    QWidget *frame = f->FrameWidget();
    const QSize before = frame->size();
    auto *grip = f->findChild<QWidget *>(QStringLiteral("SizeGripMenu"));
    ASSERT_NE(grip, nullptr);
    const QPointF at(7, 7);
    const QPointF global = grip->mapToGlobal(at);
    const auto send = [grip, at](QEvent::Type type, QPointF globalAt, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, globalAt, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grip, &e);
    };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton);
    send(QEvent::MouseMove, global + QPointF(120, 60), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + QPointF(120, 60), Qt::NoButton);
    test::settle();
    EXPECT_EQ(frame->size(), before + QSize(120, 60));
    // Closed as the last window it is minimised: the size it had is kept.
    EXPECT_FALSE(f->CloseModule());
    test::settle();
    ASSERT_TRUE(frame->isMinimized());
    f->Free();
    EXPECT_EQ(TfwApplicationRegistry(TMainMenuForm::RegistryKey()).ReadString(QStringLiteral("Position"), QString()),
        QStringLiteral("10 10 835 534"));
}

TEST_F(MainMenuFormTest, TitleAndTheRealCatalogue)
{
    m_catalogue.Clear();
    TfwModule *workshop = BuildMenuTree(m_catalogue, TMenuSwitches());
    AdjustMenuTree(m_catalogue, workshop, 1, false);
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    for (int i = 0; i < m_catalogue.Count(); ++i)
        m_catalogue.Items(i)->Permitted = true;
    remember(4, 0, 0);
    TMainMenuForm *f = open();
    int about = 0;
    QObject::connect(f, &TMainMenuForm::aboutRequested, f, [&] { ++about; });
    f->SetTitle(QStringLiteral("1. EMPRESA 1"));
    EXPECT_EQ(f->TitleText(), QStringLiteral("1. EMPRESA 1"));
    ASSERT_EQ(f->AreaCount(), 15); // "TRAVIA" only with its switch
    EXPECT_EQ(f->CurrentArea(), 4);
    // "Producción": its first sub-area, then a separator row.
    EXPECT_EQ(f->SubAreaGrid()->Rows().at(0).caption, QStringLiteral("Conjuntos"));
    EXPECT_TRUE(f->SubAreaGrid()->Rows().at(1).separator);
    ASSERT_TRUE(f->EntriesOpen());
    EXPECT_EQ(f->EntryGrid()->Rows().at(0).caption, QStringLiteral("Entrar"));
    press(f->SubAreaGrid(), Qt::Key_Right);
    press(f->SubAreaGrid(), Qt::Key_Right);
    EXPECT_EQ(f->SubAreaGrid()->Rows().at(0).caption, QStringLiteral("Vehículos"));
    QMouseEvent click(
        QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QLabel *l : f->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("1. EMPRESA 1")) {
            QApplication::sendEvent(l, &click);
            break;
        }
    EXPECT_EQ(about, 1);
    f->Free();
}

} // namespace
