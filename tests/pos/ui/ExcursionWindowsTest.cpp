// The excursion-sales windows offscreen: each reached under the menu's class
// name and its own; the import from the clipboard (refusals shown, the
// listing of the last report opened) and the deletion wizard with its
// confirmation, which is never remembered.
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>

#include "framework/forms/ui/fwDataSheet.h"
#include "pos/ExcursionSales.h"
#include "pos/ui/ExcursionWindows.h"
#include "pos/ui/PosArea.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ExcursionBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"

namespace talvo::pos {
namespace {

// Drives the excursion import and deletion windows through their buttons and checks the result in
// the database and in the recorded message boxes. This text is the shared input: a guide line, a
// header line, two sales and a closing row of tabs that adds no sale. It goes through the
// clipboard into the import window, becomes the reports Z100 and Z101 with two entry totals, and
// the deletion test imports it again to have something to remove. The fixture resets the tables
// before each test, because the counts are exact and the database is opened once for the suite.
const char *const kClipboard
    = "PEDRO\t\r\n"
      "ZReprt\tZr.Date\tSale Tar.\tTur Tar.\tOnline Voc.\tExcursion\tHotel\tRoom\tMarket\t"
      "Adl\tChd\tInf\tCnclStatus\tPayment\tDiscount\tRefund\r\n"
      "Z100\t14/03/2024\t15/03/2024\t16/03/2024\tV1\tSAFARI\tSOL\t1\tES\t2\t1\t0\t\t110\t\t\r\n"
      "Z101\t14/03/2024\t15/03/2024\t16/03/2024\tV2\tSAFARI\tSOL\t2\tES\t1\t0\t0\t\t33\t\t\r\n"
      "\t\t\r\n";

class ExcursionWindowsTest : public test::AreaWindowTest<ExcursionWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<ExcursionWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_excursions_ui")); }
    // The base set-up runs first, then the accounts, centre and fiscal year are written before the
    // guide and tour. Journal entries and excursions are cleared here too, since the tests expect
    // exactly two of each after an import and none after a refusal or deletion.
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeSmallChart(*s_db);
        test::writeExcursionChart(*s_db);
        test::writeCentre(*s_db, 1, QStringLiteral("C1"));
        test::clearJournalEntries(*s_db);
        test::writeFiscalYear(*s_db, {});
        test::clearExcursions(s_db->connection());
        test::writeGuide(s_db->connection(), {});
        test::writeTour(s_db->connection(), {.priceAdult = QStringLiteral("30"), .priceChild = QStringLiteral("20")});
    }
    // "Importar" on the text; the window when it stays open.
    TkvEX003 *importClipboard(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        QPointer<TkvEX003> w = open<TkvEX003>(QStringLiteral("TkvOD003"));
        EXPECT_EQ(w->btnStart()->text(), QStringLiteral("Importar"));
        w->btnStart()->click();
        test::settle();
        return w.data();
    }
    QStringList zReports() { return test::excursionSales(s_db->connection(), QStringLiteral("ZReport")); }
    // The shown window of a class, if any.
    TfwModuleForm *shown(const QString &className)
    {
        // allWidgets also returns hidden widgets, hence the visibility check next to the class
        // name. Null means that no such window is on screen.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *form = qobject_cast<TfwModuleForm *>(widget))
                if (form->ClassName() == className && form->isVisible())
                    return form;
        return nullptr;
    }
};

TEST_F(ExcursionWindowsTest, EachWindowUnderTheMenuNameAndItsOwn)
{
    // The last row repeats one name because that listing has no separate menu name; it is simply
    // opened twice.
    const struct {
        const char *menuName, *ownName, *caption;
    } cases[] = {
        {"TkvOD001", "TkvEX001", "Guides"},
        {"TkvOD002", "TkvEX002", "Tours"},
        {"TkvOD003", "TkvEX003", "Importar Ventas"},
        {"TkvOD004", "TkvEX004", "Informes Ventas"},
        {"TkvOD005", "TkvEX005", "Borrar Ventas"},
        {"TkvEX004D", "TkvEX004D", "Informes Ventas"},
    };
    for (const auto &c : cases) {
        for (const char *name : {c.menuName, c.ownName}) {
            // Adds the class name to a failure message, as the same checks run for twelve
            // openings.
            SCOPED_TRACE(name);
            auto *w = open<TfwModuleForm>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
            // Each window is closed and its events are settled before the next one opens, so that
            // windows don't pile up.
            w->CloseModule();
            test::settle();
        }
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(ExcursionWindowsTest, ImportShowsItsRefusalsAndOpensTheLastReport)
{
    // Without the guide, then nothing under the header: the window stays.
    const QStringList header = QString::fromUtf8(kClipboard).split(QStringLiteral("\r\n")).mid(0, 2);
    for (const QString &text :
        QStringList {QString(), header.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\t\r\n")}) {
        TkvEX003 *w = importClipboard(text);
        ASSERT_NE(w, nullptr);
        w->CloseModule();
        test::settle();
    }
    // One box per refused text, in loop order: the empty clipboard gives the guide message and the
    // header-only text gives the nothing-to-import one.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(
        boxes.texts().at(0), QStringLiteral("La primera linea debe seleccionar el Guia") + ExcursionInstructions());
    EXPECT_EQ(boxes.texts().at(1), NothingToImportText());
    EXPECT_TRUE(zReports().isEmpty());

    // The returned pointer is ignored, because a successful import closes the window.
    importClipboard(QString::fromUtf8(kClipboard));
    EXPECT_EQ(zReports(), (QStringList {"Z100", "Z101"}));
    EXPECT_EQ(test::excursionEntryTotals(s_db->connection()).size(), 2);
    EXPECT_NE(shown(QStringLiteral("TkvEX004D")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("TkvOD003")), nullptr);
    // Still the two earlier refusals: a successful import shows no box of its own.
    EXPECT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(ExcursionWindowsTest, DeletionOnlyWhenConfirmed)
{
    importClipboard(QString::fromUtf8(kClipboard));
    ASSERT_EQ(zReports().size(), 2);
    auto *w = open<TkvEX005>(QStringLiteral("TkvOD005"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Confirmed());
    // Walks the wizard from its first page to the end: Next, select every row, Next again, set the
    // confirmation and finish. It must start on the first page, or the two Next clicks would land
    // elsewhere.
    const auto finish = [&](bool confirm) {
        w->NextButton()->click();
        test::settle();
        w->SelectAll();
        w->NextButton()->click();
        test::settle();
        w->FinishSheet()->FindNode(QStringLiteral("Confirma"))->SetValue(confirm);
        w->FinishButton()->click();
        test::settle();
    };
    // The count is taken just before finishing, so boxes from the import or the opening can't
    // affect the comparison.
    const qsizetype before = boxes.messages.size();
    finish(false);
    EXPECT_EQ(boxes.messages.size(), before) << "not confirmed: nothing happens";
    EXPECT_EQ(zReports().size(), 2);

    // An unconfirmed finish leaves the wizard on its last page, so two steps back undo the two
    // Next clicks and finish can run again from the start.
    w->PriorButton()->click();
    test::settle();
    w->PriorButton()->click();
    test::settle();
    finish(true);
    // The number is that of the sales removed, here both imported ones. The wizard stays open and
    // returns to its filters, and the entry totals go together with the sales.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("2 Borrados"));
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);
    EXPECT_TRUE(zReports().isEmpty());
    EXPECT_TRUE(test::excursionEntryTotals(s_db->connection()).isEmpty());

    // The user's last values bring the confirmation back unticked.
    w->SetConfirmed(true);
    w->RestoreUserValues();
    EXPECT_FALSE(w->Confirmed());
}

} // namespace
} // namespace talvo::pos
