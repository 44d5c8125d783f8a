#include "framework/forms/ui/fwGrids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>

#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using dataset::FieldType;

namespace {

void gridKey(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(w, &e);
}

// A memory table of numbered lines shown in a framework grid.
class GridMemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        t.addFieldDef(QStringLiteral("Linea"), FieldType::Integer);
        t.addFieldDef(QStringLiteral("Texto"), FieldType::String, 20);
        t.CreateTable();
        for (int i = 1; i <= 5; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("Linea"))->setValue(i);
            t.FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("t%1").arg(i));
            t.Post();
        }
        t.First();
        source.setDataSet(&t);
        panel.resize(500, 300);
        panel.CreateGrid();
        panel.SetDataSource(&source);
        panel.show();
        test::settle();
    }
    TfwDBGrid *grid() { return panel.Grid(); }
    int line() { return t.FieldByName(QStringLiteral("Linea"))->AsInteger(); }

    dataset::MemTable t;
    dataset::DataSource source;
    TfwGridPanel panel;
    TfwScriptedMessages boxes;
};

TEST_F(GridMemTest, ShowsTheDataSetAndFollowsTheCurrentRowBothWays)
{
    // A fresh grid holds one empty column (no layout); defaults give every field.
    ASSERT_EQ(grid()->Columns().count(), 1);
    ApplyDefaultColumns(QString(), grid());
    ASSERT_EQ(grid()->ColumnCount(), 2);
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    EXPECT_EQ(grid()->model()->index(2, 1).data().toString(), QStringLiteral("t3"));

    t.setRecNo(4);
    test::settle();
    EXPECT_EQ(grid()->currentIndex().row(), 3);

    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    EXPECT_EQ(line(), 2);
}

TEST_F(GridMemTest, ColumnMaskWinsOverTheFieldMaskAndAssignLeavesFormatAndMask)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    TColumn *texto = grid()->ColumnAt(1);
    t.FieldByName(QStringLiteral("Texto"))->setEditMask(QStringLiteral("LL;1;_"));
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("LL;1;_"));
    texto->Mask = QStringLiteral("000 000 000");
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("000 000 000"));
    texto->Mask.clear();
    EXPECT_EQ(grid()->GetEditMask(texto), QStringLiteral("LL;1;_"));

    TColumn source;
    source.setFieldName(QStringLiteral("Texto"));
    source.setWidth(40);
    source.Format = QStringLiteral("#,##0");
    source.Mask = QStringLiteral("000");
    TColumn copy;
    copy.Format = QStringLiteral("keep");
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 40);
    EXPECT_EQ(copy.Format, QStringLiteral("keep"));
    EXPECT_EQ(copy.Mask, QString());
}

TEST_F(GridMemTest, LooksTitleHeightsAndCurrentRowColours)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    EXPECT_TRUE(grid()->IsClassicLook());
    EXPECT_EQ(grid()->horizontalHeader()->height(), 40); // 24 / 3 * 5
    grid()->SetOptions(grid()->Options() & ~dgRowLines);
    EXPECT_FALSE(grid()->IsClassicLook());
    EXPECT_EQ(grid()->horizontalHeader()->height(), 48);
    grid()->SetOptions(grid()->Options() | dgRowLines);

    const QColor columnColour(0x11, 0x22, 0x33);
    grid()->ColumnAt(1)->setColor(TColor::fromRgb(0x11, 0x22, 0x33));
    grid()->CurrentRowColor = TColor::fromRgb(0xFF, 0xFF, 0xC4);
    t.setRecNo(2);
    test::settle();
    const auto pixel = [&](int row) {
        QImage img(grid()->viewport()->size(), QImage::Format_ARGB32);
        img.fill(Qt::black);
        grid()->viewport()->render(&img);
        const QRect r = grid()->visualRect(grid()->model()->index(row, 1));
        return img.pixelColor(r.right() - 4, r.bottom() - 3);
    };
    // An editable classic grid that always shows its editor keeps the column colour.
    EXPECT_TRUE(grid()->HasOption(dgAlwaysShowEditor));
    EXPECT_EQ(pixel(1), columnColour);
    grid()->SetOptions(grid()->Options() & ~dgAlwaysShowEditor);
    EXPECT_EQ(pixel(1), QColor(0xFF, 0xFF, 0xC4));
    EXPECT_EQ(pixel(0), columnColour);
    // A selected row takes the highlight colours whatever its column colour.
    t.setRecNo(1);
    grid()->SelectedRows()->setCurrentRowSelected(true);
    t.setRecNo(2);
    EXPECT_EQ(pixel(0), GridQColor(colors::clHighlight));
}

TEST_F(GridMemTest, F8CopiesTheValueOfTheRowAbove)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    t.setRecNo(3);
    grid()->SetSelectedIndex(1);
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Edit);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("t2"));
    t.Cancel();
    t.First(); // the first row has nothing above it
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
    grid()->SetReadOnly(true);
    t.setRecNo(3);
    CopyValueFromPriorRow(grid());
    EXPECT_EQ(t.State(), dataset::DataSetState::Browse);
}

TEST_F(GridMemTest, AnInsertedRowOpensTheEditorAndShiftArrowsSelect)
{
    ApplyDefaultColumns(QStringLiteral("Linea;Texto"), grid());
    grid()->setFocus();
    t.Append();
    test::settle();
    EXPECT_TRUE(grid()->EditorMode());
    t.Cancel();
    test::settle();
    grid()->CloseEditor();
    t.First();
    gridKey(grid(), Qt::Key_Down, Qt::ShiftModifier);
    gridKey(grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid()->SelectedRows()->Count(), 3);
    gridKey(grid(), Qt::Key_Up); // a plain move empties the selection
    EXPECT_EQ(grid()->SelectedRows()->Count(), 0);
    EXPECT_EQ(line(), 2);
}

} // namespace
