#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/forms/ui/fwModuleCalendar.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;

namespace {

class TkvCalendarTest : public TfwModuleCalendar {
public:
    using TfwModuleCalendar::TfwModuleCalendar;
    void MonthChanged() override { captions << ViewBar()->Caption(); }
    void DayChosen(const QDate &date) override { chosen << date; }
    QStringList captions;
    QList<QDate> chosen;
};

class ModuleCalendarTest : public test::FormsDatabaseTest<ModuleCalendarTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvCalendarTest>(QStringLiteral("TkvCalendarTest"));
        OpenDatabase(QStringLiteral("fwforms_calendar"));
    }
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        form = static_cast<TkvCalendarTest *>(OpenModule(QStringLiteral("TkvCalendarTest")));
        test::settle();
    }
    void TearDown() override
    {
        if (form)
            form->Free();
        test::settle();
        CloseMainWindow();
    }
    TkvCalendarTest *form = nullptr;
};

} // namespace

TEST_F(ModuleCalendarTest, ViewBarMenuAndReadOnlyCommands)
{
    ASSERT_TRUE(form);
    TfwCalendar *cal = form->Calendar();
    EXPECT_EQ(cal->StartOfWeek(), 1);
    EXPECT_TRUE(cal->DayBoxes());
    cal->SetCalendarDate(QDate(2026, 3, 10));
    EXPECT_EQ(form->ViewBar()->Caption(), "Marzo 2026");
    EXPECT_EQ(form->captions.last(), "Marzo 2026");

    const QList<QAction *> items = form->MonthMenu()->actions();
    ASSERT_EQ(items.size(), 1 + 1 + 12 + 1 + 5);
    EXPECT_EQ(items[0]->text(), "Hoy");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), formatSettings().longMonthNames.at(0));
    items[2 + 6]->trigger(); // July of the shown year
    EXPECT_EQ(cal->CalendarDate(), QDate(2026, 7, 1));
    EXPECT_EQ(form->ViewBar()->Caption(), "Julio 2026");
    const int next = QDate::currentDate().year() + 1;
    EXPECT_EQ(items[15]->text(), QString::number(next));
    EXPECT_EQ(items[19]->text(), QString::number(next - 4));
    items[19]->trigger();
    EXPECT_EQ(cal->CalendarDate(), QDate(next - 4, 7, 1));

    EXPECT_FALSE(form->actNew->isEnabled());
    EXPECT_FALSE(form->actSave->isEnabled());
    EXPECT_FALSE(form->actDelete->isEnabled());
    EXPECT_TRUE(form->actSaveAndClose->isEnabled());
    EXPECT_TRUE(form->actRefresh->isEnabled());
    EXPECT_GE(form->PanOptions()->minimumHeight(), TfwModuleCalendar::MinOptionsHeight);

    test::pressKey(cal, Qt::Key_Space);
    EXPECT_EQ(form->chosen, QList<QDate>({QDate(next - 4, 7, 1)}));
}

TEST_F(ModuleCalendarTest, TheCalendarTakesTheWindowBelowItsOptions)
{
    // Shown for the first time: the options keep their height, the month
    // gets the rest (not none).
    ASSERT_TRUE(form);
    EXPECT_GT(form->Calendar()->height(), 200);
    EXPECT_LE(form->PanOptions()->height(), 2 * TfwModuleCalendar::MinOptionsHeight);
}
