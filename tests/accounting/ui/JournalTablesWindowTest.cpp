// The journal's code-table windows offscreen.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "accounting/dmLDGAsientos.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDGJournalTables.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"

namespace talvo {
namespace {

// Opens the journal and free code tables in their windows on a test database and compares what
// they show with what is stored. Each test first writes rows for companies 1 and 2, then opens a
// window by its class name or builds the lookup list, and checks that only company 1's rows
// appear. New rows go in by keys sent to the grid or by setting fields, are posted through the
// window's data module, and are read back straight from the table.
class JournalTablesWindowTest : public test::MasterDataWindowTest<JournalTablesWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_journal_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<JournalTablesWindowTest>::SetUp();
        // The tests compare the table's whole contents, so a row left by an earlier test would
        // break them.
        test::clearCodeTables(*s_db);
    }
    // Types `text` into the grid's current cell and leaves it with Tab.
    static void typeCell(TfwDBGrid *grid, const QString &text)
    {
        for (const QChar c : text) {
            // The target is chosen again for each character: the grid while it has no editor, then
            // the editor's line once one exists.
            QWidget *target = grid;
            if (grid->InplaceEditor())
                target = test::InplaceLine(grid->InplaceEditor());
            // The character travels as the event's text; the key code itself carries nothing.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
            test::settle();
        }
        QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
        // A failed assertion leaves typeCell only, so the calling test still runs on.
        ASSERT_NE(line, nullptr);
        emit line->textEdited(line->text());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &tab);
        test::settle();
    }
};

TEST_F(JournalTablesWindowTest, JournalsShowTheCompanysRowsAndSaveATypedRow)
{
    // Code 2 is written before code 1, so the expected order General, Compras cannot come from the
    // order of insertion.
    test::writeCodeRows(*s_db, test::FxCodeTable::Journals,
        {{1, QStringLiteral("2"), QStringLiteral("Compras")}, {1, QStringLiteral("1"), QStringLiteral("General")},
            {2, QStringLiteral("3"), QStringLiteral("Otra empresa")}});
    QPointer<TkvLDG523> w = open<TkvLDG523>(QStringLiteral("TkvLDG523"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla de Diarios"));
    dataset::DataSet *ds = w->Journals()->DataSet();
    EXPECT_EQ(test::ColumnValues(ds, QStringLiteral("Descripcion")), (QStringList {"General", "Compras"}));

    TfwDBGrid *grid = w->Grid();
    grid->setFocus();
    // The row is appended first; the selected field then decides which of its cells takes the
    // typing.
    ds->Append();
    grid->SetSelectedField(ds->FieldByName(QStringLiteral("Codigo")));
    typeCell(grid, QStringLiteral("7"));
    grid->SetSelectedField(ds->FieldByName(QStringLiteral("Descripcion")));
    typeCell(grid, QStringLiteral("Ventas"));
    // The test never enters a company, yet the stored row must read 1|7|Ventas.
    w->Journals()->Post();
    EXPECT_EQ(test::readCodeRows(*s_db, test::FxCodeTable::Journals),
        (QStringList {"1|1|General", "1|2|Compras", "1|7|Ventas", "2|3|Otra empresa"}));
    w->Free();
    test::settle();
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(JournalTablesWindowTest, AnEmptyFreeTableTakesANewRow)
{
    test::writeCodeRows(
        *s_db, test::FxCodeTable::FreeTable, {{2, QStringLiteral("X"), QStringLiteral("Otra empresa")}});
    QPointer<TkvLDG524> w = open<TkvLDG524>(QStringLiteral("TkvLDG524"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla Libre"));
    dataset::DataSet *ds = w->FreeTable()->DataSet();
    // The table does hold a row, but of company 2, so the count must be 0.
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->Append();
    ds->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("A1"));
    ds->FieldByName(QStringLiteral("Descripcion"))->setAsString(QStringLiteral("Clave uno"));
    w->FreeTable()->Post();
    // With the last argument false the rows come back without their description, as in 1|A1.
    EXPECT_EQ(test::readCodeRows(*s_db, test::FxCodeTable::FreeTable, false), (QStringList {"1|A1", "2|X"}));
    w->Free();
    test::settle();
}

// The lookups other areas name by class resolve once the ledger registers.
TEST_F(JournalTablesWindowTest, TheJournalLookupListsTheCompanysJournals)
{
    test::writeCodeRows(*s_db, test::FxCodeTable::Journals,
        {{1, QStringLiteral("1"), QStringLiteral("General")},
            {2, QStringLiteral("3"), QStringLiteral("Otra empresa")}});
    TluLDGDiarios list;
    // The company is set before the list is prepared and opened, since it decides which journals
    // are listed.
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Descripcion")), QStringList {"General"});
    EXPECT_EQ(list.EditModule(), QStringLiteral("TkvLDG523"));
    list.CloseListEntry();
}

} // namespace
} // namespace talvo
