// The journal-entry card, the entry search and the model entries' table
// offscreen.
#include <QPointer>

#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG521.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"

namespace talvo {
namespace {

class EntryWindowsTest : public test::MasterDataWindowTest<EntryWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_entry_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<EntryWindowsTest>::SetUp();
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::FxJournalEntry entry;
        entry.number = 4;
        entry.lines
            = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = QStringLiteral("80")},
                {.account = QStringLiteral("57200001"), .sign = QStringLiteral("H"), .amount = QStringLiteral("80")}};
        test::writeJournalEntry(*s_db, entry);
        test::FxJournalEntry older;
        older.number = 2;
        test::writeJournalEntry(*s_db, older);
    }
};

TEST_F(EntryWindowsTest, CardOpensAnEntryWithItsLines)
{
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"), QVariantList {2024, 4});
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Asiento"));
    EXPECT_EQ(w->Editor()->Cab->Numero->AsInteger(), 4);
    EXPECT_EQ(w->Editor()->Lin->DataSet()->RecordCount(), 2);
    EXPECT_EQ(w->Editor()->Variables.TotalDebe, Currency::fromInt(80));
    w->close();
}

TEST_F(EntryWindowsTest, CardWithoutAKeyStartsANewDraft)
{
    QPointer<TkvLDG521> w = open<TkvLDG521>(QStringLiteral("TkvLDG521"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->Editor()->Cab->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(w->Editor()->Cab->Tipo->AsInteger(), 1);
    EXPECT_EQ(w->Editor()->Lin->DataSet()->RecordCount(), 0);
    w->close();
    // Closing drops the unsaved entry.
    EXPECT_EQ(test::journalEntryNumbers(*s_db), (QStringList {"2", "4"}));
}

TEST_F(EntryWindowsTest, SearchListsNewestFirstAndModelsTheirTable)
{
    QPointer<TkvLDG520> w = open<TkvLDG520>(QStringLiteral("TkvLDG520"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Asientos"));
    EXPECT_EQ(test::ColumnValues(w->Entries()->DataSet(), QStringLiteral("Numero")), (QStringList {"4", "2"}));
    w->close();

    test::writeModelEntries(*s_db, {{2, QStringLiteral("Compra")}, {1, QStringLiteral("Venta")}});
    QPointer<TkvLDG513> m = open<TkvLDG513>(QStringLiteral("TkvLDG513"));
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m->ModuleCaption(), QStringLiteral("Asientos Modelo  (Tabla común para todas las empresas)"));
    EXPECT_EQ(
        test::ColumnValues(m->Models()->DataSet(), QStringLiteral("Descripcion")), (QStringList {"Venta", "Compra"}));
    m->close();
}

} // namespace
} // namespace talvo
