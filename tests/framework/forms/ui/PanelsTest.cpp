/*
 * Drives small form widgets directly: a drop-down bar, a frame, a movable panel and a speed
 * button. Mouse input is made up by two helpers that hand QMouseEvent objects straight to the
 * widget, so no real pointer is needed and the handlers have run by the time sendEvent returns.
 * Results are read from geometry and from counters that lambdas raise on the widgets' signals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/ui/fwSpeedButton.h"

using namespace talvo;

namespace {

// Sends the press without a release, so what a test sees afterwards comes from the press handler
// alone.
void click(QWidget *w, QPoint at = QPoint(5, 5))
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void drag(QWidget *w, QPoint from, QPoint delta)
{
    // Taken once, before the press. The panel can move during the drag, and mapping again later
    // would add its own shift to the delta.
    const QPoint g = w->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, from + delta, g + delta, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(
        QEvent::MouseButtonRelease, from + delta, g + delta, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST(ViewBar, DefaultsAndTwoStepDropDown)
{
    QWidget host;
    TfwViewBar bar(&host);
    EXPECT_EQ(bar.size(), QSize(185, 21));
    EXPECT_EQ(bar.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(bar.ArrowAlignment, vbLeftCenter);
    EXPECT_TRUE(bar.Arrow3D);
    int dropDowns = 0;
    QObject::connect(&bar, &TfwViewBar::OnDropDown, [&] { ++dropDowns; });
    click(&bar); // arms it
    EXPECT_TRUE(bar.isHot());
    EXPECT_EQ(bar.arrowColor(), bar.ColorArrowIn);
    click(&bar); // no menu, but the owner still hears of it
    EXPECT_EQ(dropDowns, 1);
    EXPECT_FALSE(bar.isHot());

    bar.setEnabled(false);
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
    // A disabled bar ignores its accelerator, so the count stays at 1. Once enabled, one call is
    // enough where the mouse needed two clicks.
    bar.AcceleratorPressed();
    EXPECT_EQ(dropDowns, 1);
    bar.setEnabled(true);
    bar.AcceleratorPressed(); // opens at once
    EXPECT_EQ(dropDowns, 2);
}

TEST(ViewBar, ArrowPlaces)
{
    TfwViewBar bar;
    bar.resize(185, 21);
    // The arrow is 8 x 5, 5 pixels from the side; centred in a height of 21 its top is (21 - 5) /
    // 2 = 8.
    EXPECT_EQ(bar.arrowRect(), QRect(5, 8, 8, 5));
    bar.ArrowAlignment = vbRightTop;
    EXPECT_EQ(bar.arrowRect(), QRect(185 - 13, 2, 8, 5));
    bar.ArrowAlignment = vbLeftBottom;
    EXPECT_EQ(bar.arrowRect(), QRect(5, 21 - 2 - 5, 8, 5));
}

TEST(Frame, ChildrenStartInsideBandsAndEdges)
{
    TfwFrame frame;
    EXPECT_EQ(frame.size(), QSize(200, 150));
    EXPECT_EQ(frame.clientArea(), frame.rect());
    TfwCustomFrame::Sizes sizes;
    sizes.Left = 3;
    frame.SetFrameSizes(sizes);
    frame.SetOuterEdges(TfwCustomFrame::Left);
    frame.SetInnerEdges(TfwCustomFrame::Left);
    // The band takes 3 pixels and the two left edges the other 2.
    EXPECT_EQ(frame.clientArea().left(), 5);
    auto *layout = new QVBoxLayout(&frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *child = new QWidget(&frame);
    layout->addWidget(child);
    frame.show();
    // Applies the layout at once, so the child's position can be read on the next line. The layout
    // has no margins, so the whole offset comes from the frame.
    layout->activate();
    EXPECT_EQ(child->x(), 5);
}

TEST(SizeGrip, FreeStandingPanelMovesAndReturnsToItsFrozenTop)
{
    QWidget host;
    host.resize(400, 300);
    TSizeGripPanel panel(&host);
    panel.setGeometry(10, 100, 120, 40);
    panel.FreezeTop = true;
    panel.FreezeTopAt = 100;
    int moves = 0;
    int sizes = 0;
    QObject::connect(&panel, &TSizeGripPanel::OnMove, [&] { ++moves; });
    QObject::connect(&panel, &TSizeGripPanel::OnSize, [&] { ++sizes; });
    host.show();
    // The x follows the drag, 10 + 30 = 40. The y would become 125 but goes back to the frozen
    // 100.
    drag(&panel, QPoint(10, 10), QPoint(30, 25));
    EXPECT_EQ(panel.pos(), QPoint(40, 100));
    EXPECT_EQ(moves, 1);
    // The point lies 8 pixels from the right and bottom of the 120 x 40 panel; the drag there adds
    // its delta to the size, giving 140 x 50.
    drag(&panel, QPoint(112, 32), QPoint(20, 10)); // the grip square
    EXPECT_EQ(panel.size(), QSize(140, 50));
    EXPECT_EQ(sizes, 1);
}

TEST(SpeedButton, ModuleThatFailsToOpenDoesNothingVisible)
{
    class TkvHost : public TfwModuleDBForm {
    public:
        using TfwModuleDBForm::TfwModuleDBForm;
    };
    auto *host = new TkvHost(nullptr, false, nullptr);
    QObject master;
    host->SetDockMaster(&master);
    auto *button = new TfwSpeedButton(host->ClientArea());
    // No module is registered under this name here, so there is nothing to open, yet the click
    // must still be reported.
    button->Module = QStringLiteral("TkvNoExiste");
    int clicks = 0;
    QObject::connect(button, &QToolButton::clicked, [&] { ++clicks; });
    button->click();
    // Runs what the click may have queued, so that a late attempt to open the module falls inside
    // the test.
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    host->Free();
}
