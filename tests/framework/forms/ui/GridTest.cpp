#include "framework/forms/ui/fwGrids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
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

} // namespace
