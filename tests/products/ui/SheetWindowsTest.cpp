// The technical-sheet windows offscreen: a section under the editor's
// revision refuses edits outside "Edición" with the message-bar text, the
// focused section takes "Insertar Linea" before its current line, and the
// revisions of a product list the newest first on the one in force.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/ui/fwModules.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "products/SheetSections.h"
#include "products/TechnicalSheets.h"
#include "products/ui/kvPR051.h"
#include "products/ui/kvPR051I.h"
#include "products/ui/kvPR051IT.h"
#include "products/ui/kvPR051Sections.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/TechnicalSheetBuilders.h"

namespace talvo {
namespace {

// Each test writes revisions of product P1 straight to the database, opens the editor or the list
// on them, and compares what the windows show with the rows stored. Section and picture windows
// are opened over the editor's own sheet component, so moving that sheet to another revision moves
// them too. For that reason they are closed before the editor.
class SheetWindowsTest : public test::ProductWindowTest<SheetWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_sheet_windows")); }
    // The base set-up comes first, as the builders need its database. Sheets go before the
    // products they belong to, and each test then starts from P1 alone with no revisions.
    void SetUp() override
    {
        test::ProductWindowTest<SheetWindowsTest>::SetUp();
        test::clearSheets(*s_db);
        test::clearProducts(*s_db);
        test::writeBareProduct(*s_db, 1, QStringLiteral("P1"), QStringLiteral("Zumo"));
    }
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
};

TEST_F(SheetWindowsTest, SectionsOfARevisionNotInEditionAreLocked)
{
    // The last argument is the revision's state, where 0 is in edition. Revision 3 can therefore
    // be edited and revision 5, with state 2, cannot.
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 3, 0);
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 5, 2);
    // Two lines for revision 5 and five for revision 3: the record count alone tells which
    // revision the section is showing.
    test::writeSheetTexts(*s_db, QStringLiteral("P1"), 5, 1, 2);
    test::writeSheetTexts(*s_db, QStringLiteral("P1"), 3, 1, 5);
    auto *editor = open<TkvPR051>(QStringLiteral("TkvPR051"), QVariantList {QStringLiteral("P1"), 5});
    EXPECT_EQ(editor->ModuleCaption(), QStringLiteral("Ficha Técnica Producto"));
    // The section shares the editor's sheet instead of loading its own, which is what lets it
    // follow the editor later on.
    auto *ingredients = open<TkvPR051IN>(QStringLiteral("TkvPR051IN"), QVariant(), editor->Sheet());
    EXPECT_EQ(ingredients->ModuleCaption(), QStringLiteral("Ficha Técnica (Ingredientes)"));
    TfwDataComponent *lines = ingredients->Section()->Detail();
    EXPECT_EQ(lines->DataSet()->RecordCount(), 2);
    // The abort carries no text of its own to the test; the reason is read from the message bar of
    // the editor, not of the section.
    EXPECT_THROW(lines->Edit(), EAbort);
    EXPECT_EQ(editor->GetMessageBarText().trimmed(), SheetNotEditableText());

    // Revision 3 is in edition: the focused section takes the new line.
    editor->Sheet()->SelectByPK(QVariantList {QStringLiteral("P1"), 3});
    // The section's lines are read only after settling, so that its move to the new revision has
    // finished.
    test::settle();
    EXPECT_EQ(lines->DataSet()->RecordCount(), 5);
    lines->First();
    lines->Next();
    lines->Next();
    ingredients->InsertLine(true);
    EXPECT_EQ(test::sheetTextRows(*s_db, QStringLiteral("P1"), 3, 1),
        (QStringList {QStringLiteral("1|T1"), QStringLiteral("2|T2"), QStringLiteral("3|"), QStringLiteral("4|T3"),
            QStringLiteral("5|T4"), QStringLiteral("6|T5")}));
    close(ingredients);
    close(editor);
}

TEST_F(SheetWindowsTest, NewOnRevisionThreeProposesTheNextNumberWithThreeAsModel)
{
    // Both revisions are in edition and only 3 has texts. The next number must come from the
    // highest revision, 5 + 1 = 6 and not 3 + 1 = 4, while the texts must come from 3.
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 3, 0);
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 5, 0);
    test::writeSheetTexts(*s_db, QStringLiteral("P1"), 3, 1, 2);
    auto *editor = open<TkvPR051>(QStringLiteral("TkvPR051"), QVariantList {QStringLiteral("P1"), 3});
    struct Seen {
        int proposed = 0;
    };
    // Shared with the timer's callback, which holds its own reference, so the result stays valid
    // on both sides.
    auto seen = std::make_shared<Seen>();
    // The timers and callbacks below are tied to this context, so it has to live until NewSheet
    // has returned.
    const test::DeferredContext scope = test::NewDeferredContext();
    // NewSheet does not return while its dialog is up, so the dialog must be driven from the event
    // loop by a timer started beforehand.
    auto *poll = new QTimer(scope.get());
    QObject::connect(poll, &QTimer::timeout, scope.get(), [seen, poll] {
        TkvPR051D *dialog = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *d = qobject_cast<TkvPR051D *>(w); d && d->Shown())
                dialog = d;
        // No dialog is shown yet: the timer keeps running and looks again at the next tick.
        if (!dialog)
            return;
        // Stopped before Execute, so that a tick during it cannot run the dialog a second time.
        // The proposed number is read first as well, while the dialog is still open.
        poll->stop();
        seen->proposed = dialog->Revision();
        dialog->Execute();
    });
    poll->start(10);
    // Whatever happens, a dialog left open is closed so that the test ends.
    QTimer::singleShot(20000, scope.get(), [] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *d = qobject_cast<TkvPR051D *>(w); d && d->Shown())
                d->CloseWithResult(mrCancel);
    });
    // The dialog stored the revision: the editor drops its own new row.
    EXPECT_THROW(editor->NewSheet(), EAbort);
    test::settle();
    EXPECT_EQ(seen->proposed, 6);
    // In spite of the abort the editor stands on the stored revision 6, in edition.
    EXPECT_EQ(editor->Sheet()->Revision->AsInteger(), 6);
    EXPECT_EQ(editor->Sheet()->Estado->AsInteger(), 0);
    EXPECT_EQ(
        test::sheetTextRows(*s_db, QStringLiteral("P1"), 6, 1), test::sheetTextRows(*s_db, QStringLiteral("P1"), 3, 1));
    close(editor);
}

TEST_F(SheetWindowsTest, RevisionsListNewestFirstOnTheOneInForce)
{
    // Written oldest first, so the descending order expected below can only come from the window.
    // State 3 marks revision 2 as the one in force, although revision 3 is newer.
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 1, 4);
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 2, 3);
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 3, 0);
    auto *list = open<TkvPR050>(QStringLiteral("TkvPR050"), QStringLiteral("P1"));
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Ficha Técnica"));
    dataset::DataSet *ds = list->Revisions()->DataSet();
    QStringList order;
    // Read before the loop, because the loop moves the cursor of this same data set and leaves it
    // at the end.
    const int current = list->Revisions()->Revision->AsInteger();
    for (ds->First(); !ds->Eof(); ds->Next())
        order << ds->FieldByName(QStringLiteral("Revision"))->AsString();
    EXPECT_EQ(order, (QStringList {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(current, 2);
    close(list);
}

TEST_F(SheetWindowsTest, PicturesFollowTheRevisionAndAreDeletedOnlyInEdition)
{
    // Sends the picture folders into the test's own directory, whatever company is asked for. It
    // must be in place before the windows open.
    ReplaceService(
        &TfwServices::companyFolderReader, [this](const QString &) { return m_dir.path(); }, "companyFolderReader");
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 1, 0);
    test::writeSheetRevision(*s_db, QStringLiteral("P1"), 2, 3);
    auto *editor = open<TkvPR051>(QStringLiteral("TkvPR051"), QVariantList {QStringLiteral("P1"), 1});
    auto *logo = open<TkvPR051IL>(QStringLiteral("TkvPR051IL"), QVariant(), editor->Sheet());
    EXPECT_EQ(logo->FileName(), QStringLiteral("Logo.jpg"));
    // The test never makes this folder, so its existence shows that the picture window did, for
    // revision 1; the move to revision 2 must make another.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("Productos/P1/Ficha Tecnica/1"))).exists());
    EXPECT_TRUE(logo->CanDeletePicture());
    editor->Sheet()->SelectByPK(QVariantList {QStringLiteral("P1"), 2});
    test::settle();
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("Productos/P1/Ficha Tecnica/2"))).exists());
    // Revision 2 has state 3, so it is not in edition and its picture may not be deleted.
    EXPECT_FALSE(logo->CanDeletePicture());
    close(logo);
    close(editor);
    // The replacement reads a member of this test object, so it must be withdrawn before the
    // object goes.
    ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
}

TEST_F(SheetWindowsTest, TheCommercialPrintKeepsItsFormatsApart)
{
    auto *technical = open<kvPR051IT::TkvPR051IT>(QStringLiteral("TkvPR051IT"));
    EXPECT_EQ(technical->ModuleCaption(), QStringLiteral("Imprimir Ficha Técnica"));
    EXPECT_EQ(technical->Report()->DocumentTitle(), QStringLiteral("Imprimir Ficha Técnica"));
    close(technical);
    QPointer<kvPR051IT::TkvPR051IC> slot;
    // Created by name without being opened; the caption, the report title and the class name must
    // all be its own and not those of the technical print.
    auto *commercial = CreateModuleOfClass<kvPR051IT::TkvPR051IC>(QStringLiteral("TkvPR051IC"), slot);
    EXPECT_EQ(commercial->ModuleCaption(), QStringLiteral("Imprimir Ficha Comercial"));
    EXPECT_EQ(commercial->Report()->DocumentTitle(), QStringLiteral("Imprimir Ficha Comercial"));
    EXPECT_EQ(commercial->ClassName(), QStringLiteral("TkvPR051IC"));
    close(commercial);
}

} // namespace
} // namespace talvo
