// "Diagnosis Asientos Borrador" offscreen: drafts checked and moved to the
// journal, the first faulty one shown in the entry card.
#include <QPointer>
#include <QPushButton>

#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG522.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Runs the draft diagnosis wizard over six entries of 2024, five drafts and one already in the
// journal, and checks which of them change state. A test may overwrite some drafts with a one-line
// entry, which the diagnosis rejects. Next computes the grid and Finish moves the ticked drafts,
// whereas with Directo set Next does it all. Results are read from the entry states, the messages
// and the list of windows asked for.
const std::vector<test::FxEntryLine> kBalanced {{"43000001", "D", "100"}, {"57200001", "H", "100"}};
// A debit with nothing against it, which the diagnosis reports as "Asiento Incompleto".
const std::vector<test::FxEntryLine> kOneLine {{"43000001", "D", "100"}};
const QString kDone = QStringLiteral("Proceso de Diagnosis y traspaso de asientos al diario finalizado correctamente.");

// Replaces the window opener by a recorder, so a test sees which entry would open without the
// entry card being created.
class DraftDiagnosisWindowTest : public test::MasterDataWindowTest<DraftDiagnosisWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_draft_diagnosis"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<DraftDiagnosisWindowTest>::SetUp();
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {});
        // State 0 is a draft and state 1 is in the journal. Entry 6 below has state 1 from the
        // start and must stay out of the grid.
        for (int number = 1; number <= 5; ++number)
            test::writeJournalEntry(*s_db, {.number = number, .state = 0, .lines = kBalanced});
        test::writeJournalEntry(*s_db, {.number = 6, .state = 1, .lines = kBalanced});
        // Keeps the class name and the key, as in "TkvLDG521 2024/3". The lambda holds this
        // fixture's address, so it must not remain installed after the test.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u' ' + key.toStringList().join(u'/');
            return QVariant();
        });
    }
    void TearDown() override
    {
        // Put back before the fixture is destroyed, as the recorder writes into its list.
        SetModuleWindowOpener(m_previousOpener);
        test::MasterDataWindowTest<DraftDiagnosisWindowTest>::TearDown();
    }
    // Stops at the grid, before anything is moved. Callers keep the result in a QPointer because
    // Finish may destroy the window.
    TkvLDG522 *openAndRun()
    {
        TkvLDG522 *w = open<TkvLDG522>(QStringLiteral("TkvLDG522"));
        w->NextButton()->click();
        test::settle();
        return w;
    }
    QStringList resultNumbers(TkvLDG522 *w)
    {
        return test::ColumnValues(w->RunMaker()->GetQuery(), QStringLiteral("Numero"));
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(DraftDiagnosisWindowTest, DraftsStartTickedAndCorrectOnesReachTheJournal)
{
    QPointer<TkvLDG522> w = openAndRun();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Diagnosis Asientos Borrador"));
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Grid);
    EXPECT_EQ(resultNumbers(w), QStringList({"1", "2", "3", "4", "5"})) << "drafts only";
    EXPECT_EQ(w->Selection()->Count(), 5);

    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList({kDone}));
    // The texts read "year/number:state". Entries 1 to 5 went from 0 to 1, and 6 already had 1.
    EXPECT_EQ(test::entryStates(*s_db),
        QStringList({"2024/1:1", "2024/2:1", "2024/3:1", "2024/4:1", "2024/5:1", "2024/6:1"}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(w.isNull()) << "the window closes when done";
}

// The first faulty entry stops the run: the ones before it are in the
// journal, it opens in the entry card on its error's key, the rest wait.
TEST_F(DraftDiagnosisWindowTest, TheFirstFaultyEntryStopsAndOpens)
{
    // Writes over draft 3 from SetUp; the expected states further down still show six entries.
    test::writeJournalEntry(*s_db, {.number = 3, .state = 0, .lines = kOneLine});
    test::writeJournalEntry(*s_db, {.number = 4, .state = 0, .lines = kOneLine});
    QPointer<TkvLDG522> w = openAndRun();
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(opened, QStringList({"TkvLDG521 2024/3"}));
    EXPECT_EQ(boxes.texts(), QStringList({"Asiento Incompleto"}));
    // Entries 1 and 2 were moved and 3 stopped the run. Entry 5 is correct but stays a draft
    // because it comes after the fault, and 4 is never reported.
    EXPECT_EQ(test::entryStates(*s_db),
        QStringList({"2024/1:1", "2024/2:1", "2024/3:0", "2024/4:0", "2024/5:0", "2024/6:1"}));
    EXPECT_FALSE(w.isNull()) << "the window stays to mend and try again";
}

// Set by an opener, Directo transfers every draft without showing the grid
// and counts the failures; the user's next opening shows the grid again.
TEST_F(DraftDiagnosisWindowTest, DirectoTransfersEverythingOnce)
{
    test::writeJournalEntry(*s_db, {.number = 2, .state = 0, .lines = kOneLine});
    test::writeJournalEntry(*s_db, {.number = 4, .state = 0, .lines = kOneLine});
    // Opened without the helper, since Directo has to be set before Next is pressed.
    QPointer<TkvLDG522> w = open<TkvLDG522>(QStringLiteral("TkvLDG522"));
    w->SetDirecto(true);
    w->NextButton()->click();
    test::settle();
    EXPECT_TRUE(w.isNull());
    // Entries 2 and 4 fail, hence the 2. Unlike the normal run, this one goes on after a fault, so
    // 3 and 5 are moved too.
    EXPECT_EQ(
        boxes.texts(), QStringList({"2 Asientos no se han podido traspasar al Diario debido a que contienen errores"}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(test::entryStates(*s_db),
        QStringList({"2024/1:1", "2024/2:0", "2024/3:1", "2024/4:0", "2024/5:1", "2024/6:1"}));

    QPointer<TkvLDG522> again = openAndRun();
    EXPECT_FALSE(again->Directo());
    EXPECT_EQ(again->CurrentPage(), TfwWizardPage::Grid);
    // Only the two rejected entries are still drafts.
    EXPECT_EQ(resultNumbers(again), QStringList({"2", "4"}));
    again->SetDirecto(true);
    // Directo is switched on just before, so the false below comes from the restore and not from a
    // fresh window.
    again->RestoreUserValues();
    EXPECT_FALSE(again->Directo()) << "restored values never keep it on";
}

TEST_F(DraftDiagnosisWindowTest, DetailOpensTheRowsEntry)
{
    QPointer<TkvLDG522> w = openAndRun();
    // The rows are in number order, so the second one is entry 2 and its key is 2024/2.
    w->RunMaker()->GetQuery()->setRecNo(2);
    w->DetailButton()->click();
    test::settle();
    EXPECT_EQ(opened, QStringList({"TkvLDG521 2024/2"}));
}

} // namespace
} // namespace talvo
