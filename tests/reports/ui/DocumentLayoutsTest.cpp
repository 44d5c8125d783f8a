// "Diseño Documentos" offscreen: the designer gets the data sets of the
// layout's kind from the registry, layout commands need the layouts grid,
// a format goes with its layouts, a copy from a format without the kind
// changes nothing, and the whole set survives a trip through its file.
#include "reports/ui/kvGN097.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/data/fwDBNavigator.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/DocumentFormatReports.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/fwQueryPageReport.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/TextFile.h"
#include "tests/support/XmlLint.h"

namespace talvo {
namespace {

using test::settle;

// A page report that offers one empty data set of the given name.
class TNamedDataSetReport : public reports::TfwQueryPageReport {
public:
    explicit TNamedDataSetReport(const QString &name)
    {
        auto *ds = new dataset::MemTable(this);
        ds->setObjectName(name);
        DataSets().Add(ds);
    }
};

// One database serves the whole suite, while format rows, recorders and registrations are set up
// again for each test. Opening the real designer would block the run, so a lambda takes its place
// and writes down what it was given.
class DocumentLayoutsTest : public test::FormsDatabaseTest<DocumentLayoutsTest> {
protected:
    static void SetUpTestSuite()
    {
        reports::RegisterReportPreviewWindows();
        OpenDatabase(QStringLiteral("reports_layouts_ui"));
    }
    void SetUp() override
    {
        test::PointSessionAt(*s_db);
        OpenMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserRights().mayDelete = true;
        // The tests compare the whole content of the format tables, so rows left by the test
        // before would make them fail.
        test::clearDocumentFormats(*s_db);
        asked.clear();
        // Types 2 and 6 get a report with "Albaranes", 3 and 8 one with "Facturas". Other types
        // stay without a factory, which the design test relies on for type 4. The lambda notes the
        // type when the report is really requested, not when it is registered.
        for (int type : {2, 3, 6, 8}) {
            const QString name = type == 2 || type == 6 ? QStringLiteral("Albaranes") : QStringLiteral("Facturas");
            reports::RegisterDocumentFormatReport(type, [this, type, name](TfwConnection *, const TfwContext &) {
                asked << type;
                return reports::TfwQueryPageReport::Create<TNamedDataSetReport>(name);
            });
        }
        // The designer is called with the layout's text by reference: it notes the data set names
        // and the incoming text, then overwrites that text as a user's edit would. A type 6 layout
        // holding "ticket" is noted as "VarsDataSet,Albaranes:ticket" and comes back as
        // "diseñado".
        reports::ReportsServices::Replace(
            &reports::TReportsServices::pageFormatDesigner,
            [this](QString &text, TfwDataSetCollection &dataSets, const QString &, const std::optional<QFont> &font) {
                designerFonts << font;
                QStringList names;
                for (int i = 0; i < dataSets.Count(); ++i)
                    names << dataSets.GetItem(i)->DataSet()->objectName();
                designed << names.join(u',') + u':' + text;
                text = QStringLiteral("diseñado");
            },
            "test");
    }
    // The factories and the designer lambda capture this fixture object, which googletest destroys
    // after the test. They have to leave the global registries here, or a later call would reach a
    // dead object.
    void TearDown() override
    {
        settle();
        for (int type : {2, 3, 6, 8})
            reports::RegisterDocumentFormatReport(type, nullptr);
        reports::ReportsServices::Replace(&reports::TReportsServices::pageFormatDesigner, nullptr, "test");
        CloseMainWindow();
    }
    // The key has to be on the link before ShowModule, so that the window opens on that format.
    // The test that calls this also releases the window with Free().
    TkvGN097 *openLayouts(const QString &code)
    {
        auto *w = static_cast<TkvGN097 *>(CreateModule(QStringLiteral("TkvGN097")));
        w->Link()->KeyValue = code;
        w->ShowModule();
        settle();
        return w;
    }
    // The layout of the type made current, with the focus in the layouts grid.
    static void focusLayout(TkvGN097 *w, int type)
    {
        // An ASSERT leaves the function it stands in, not the test: after a failure here the
        // calling test goes on with the wrong layout current.
        ASSERT_TRUE(w->Layouts()->DataSet()->Locate(QStringLiteral("TipoDoc"), type));
        // The window's commands act on the active data set, which follows the keyboard focus.
        // settle() lets the focus change take effect before it is checked.
        w->LayoutsGrid()->setFocus();
        settle();
        ASSERT_EQ(w->GetActiveDataSet(), w->Layouts()->DataSet());
    }

    // Holds the answers queued for message and file boxes and records the boxes shown. An answer
    // has to be queued before the call that opens the box.
    TfwScriptedMessages boxes;
    // Layout types whose report factory ran, in the order of the calls.
    QList<int> asked;
    // One entry for each opening of the designer: data set names joined by commas, a colon, then
    // the text it received.
    QStringList designed;
    // An entry without a value means the designer was opened with no font given.
    QList<std::optional<QFont>> designerFonts;
};

TEST_F(DocumentLayoutsTest, DesignGetsTheDataSetsOfTheLayoutsKindAndStoresTheDesign)
{
    // Types 6 and 8 have a registered report, type 4 has none, so one window shows both outcomes.
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 6, QStringLiteral("ticket"));
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 8, QStringLiteral("simplificada"));
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 4, QStringLiteral("recibo"));
    TkvGN097 *w = openLayouts(QStringLiteral("TIENDA"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Diseño Documentos"));
    EXPECT_EQ(w->Layouts()->DataSet()->RecordCount(), 3);
    EXPECT_EQ(w->Layouts()->Objeto->DisplayText(), QStringLiteral("Diseñar..."));

    focusLayout(w, 6);
    w->DesignLayout();
    focusLayout(w, 8);
    w->DesignLayout();
    EXPECT_EQ(asked, (QList<int> {6, 8}));
    EXPECT_EQ(designed,
        (QStringList {
            QStringLiteral("VarsDataSet,Albaranes:ticket"), QStringLiteral("VarsDataSet,Facturas:simplificada")}));
    // A kind no area registered opens nothing and changes nothing.
    focusLayout(w, 4);
    w->DesignLayout();
    EXPECT_EQ(designed.size(), 2);
    // Rows read as code, type and text. Type 4 still holds "recibo", while the other two took the
    // text the designer gave back.
    EXPECT_EQ(test::readDocumentFormats(*s_db),
        (QStringList {QStringLiteral("TIENDA|4|recibo"), QStringLiteral("TIENDA|6|diseñado"),
            QStringLiteral("TIENDA|8|diseñado")}));

    // The focus on the header: the warning, and nothing opens.
    boxes.messages.clear();
    w->findChild<QWidget *>(QStringLiteral("DesignPanel"))->setFocus();
    settle();
    ASSERT_EQ(w->GetActiveDataSet(), w->Formats()->DataSet());
    // Called directly, the command shows its warning and then leaves by EAbort, so code after it
    // in a caller does not run.
    EXPECT_THROW(w->DesignLayout(), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Primero seleccione el documento que desea utilizar")});
    EXPECT_EQ(designed.size(), 2);
    w->Free();
}

// The layout cell's pop-up designs as its default item; the designer opens
// in the window's font.
TEST_F(DocumentLayoutsTest, TheLayoutCellsPopUpDesignsInTheWindowsFont)
{
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 2, QStringLiteral("albaran"));
    TkvGN097 *w = openLayouts(QStringLiteral("TIENDA"));
    QFont font(QStringLiteral("Courier"), 17);
    // The font is changed after the window is open, so the designer must take it at the moment of
    // designing and not from the window's creation.
    w->setFont(font);
    auto *menu = qobject_cast<QMenu *>(FieldAnnexOf(w->Layouts()->Objeto)->PopupMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("Diseñar"));

    focusLayout(w, 2);
    menu->defaultAction()->trigger();
    EXPECT_EQ(designed, QStringList {QStringLiteral("VarsDataSet,Albaranes:albaran")});
    ASSERT_EQ(designerFonts.size(), 1);
    ASSERT_TRUE(designerFonts.at(0).has_value());
    // Qt may merge a widget's font with inherited attributes, so the comparison is with w->font()
    // and not with the local variable.
    EXPECT_EQ(*designerFonts.at(0), w->font());
    EXPECT_EQ(designerFonts.at(0)->pointSize(), 17);
    // The table is read right after the trigger with no post in between: designing by itself
    // stores the new text.
    EXPECT_EQ(test::readDocumentFormats(*s_db), QStringList {QStringLiteral("TIENDA|2|diseñado")});

    // On the header the pop-up warns as the menu does, and nothing opens.
    boxes.messages.clear();
    w->findChild<QWidget *>(QStringLiteral("DesignPanel"))->setFocus();
    settle();
    // The same refusal as the direct call, but through the menu no exception reaches the test; the
    // warning box is the only thing to check.
    menu->defaultAction()->trigger();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Primero seleccione el documento que desea utilizar")});
    EXPECT_EQ(designed.size(), 1);
    w->Free();
}

TEST_F(DocumentLayoutsTest, DeletingAFormatAsksForItsLayoutsAndDeletesThemFirst)
{
    // Three layouts for the format to be deleted and one for another format, which has to survive.
    for (int type : {0, 1, 3})
        test::writeDocumentFormat(*s_db, QStringLiteral("OFICINA"), type, QStringLiteral("x"));
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 0, QStringLiteral("y"));
    TkvGN097 *w = openLayouts(QStringLiteral("OFICINA"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->DeleteRecord();
    // A single question covers the format and its layouts. Its text ends with the number of
    // layouts, here 3, so the user knows what goes with the format.
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].text.endsWith(QStringLiteral(" 3 líneas."))) << boxes.messages[0].text.toStdString();
    EXPECT_EQ(test::readDocumentFormats(*s_db), QStringList {QStringLiteral("TIENDA|0|y")});
    w->Free();
}

TEST_F(DocumentLayoutsTest, CopyFromAFormatWithoutTheKindLeavesTheLayoutInEdit)
{
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 3, QStringLiteral("propio"));
    test::writeDocumentFormat(*s_db, QStringLiteral("MODELO"), 0, QStringLiteral("presupuesto"));
    test::writeDocumentFormat(*s_db, QStringLiteral("MODELO2"), 3, QStringLiteral("factura modelo"));
    TkvGN097 *w = openLayouts(QStringLiteral("TIENDA"));
    struct Case {
        QString model;
        QString objeto;
    };
    // MODELO has just a type 0 layout, so the type 3 layout keeps "propio". MODELO2 has a type 3
    // layout, so its text replaces it. Both cases leave the data set in edit.
    const Case cases[] = {{QStringLiteral("MODELO"), QStringLiteral("propio")},
        {QStringLiteral("MODELO2"), QStringLiteral("factura modelo")}};
    for (const Case &c : cases) {
        // The code is copied into the lambda because the window keeps the callback after this pass
        // of the loop has ended.
        w->PickModel = [model = c.model]() -> std::optional<QString> { return model; };
        focusLayout(w, 3);
        w->CopyLayout();
        EXPECT_EQ(w->Layouts()->State(), dataset::DataSetState::Edit) << c.model.toStdString();
        EXPECT_EQ(w->Layouts()->Objeto->AsString(), c.objeto);
        // Dropping the edit brings back "propio" and browse state, so the second case starts from
        // the same row as the first.
        w->Layouts()->Cancel();
    }
    // Cancelled: nothing, not even the edit.
    w->PickModel = []() -> std::optional<QString> { return std::nullopt; };
    focusLayout(w, 3);
    w->CopyLayout();
    EXPECT_EQ(w->Layouts()->State(), dataset::DataSetState::Browse);
    w->Free();
}

TEST_F(DocumentLayoutsTest, ExportAllWritesAFileThatComesBackIdentical)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("uno.xml"));
    const QString second = dir.filePath(QStringLiteral("dos.xml"));
    // The text gathers what XML handles badly: "]]>" may not appear bare in character data, angle
    // brackets and quotes are markup, and a parser turns an unescaped CR LF into a plain LF.
    test::writeDocumentFormat(*s_db, QStringLiteral("TIENDA"), 3, QStringLiteral("a ]]> b \"c\" <d>\r\n  e"));
    test::writeDocumentFormat(*s_db, QStringLiteral("OFICINA"), 8, QStringLiteral("ticket"));
    TkvGN097 *w = openLayouts(QStringLiteral("TIENDA"));
    boxes.answer(TfwScriptedMessages::file(first));
    w->ExportAll();
    QString lint;
    // A separate XML tool reads the file, so an error shared by export and import cannot hide.
    EXPECT_TRUE(testsupport::xmllintAccepts(first, &lint)) << lint.toStdString();

    test::clearDocumentFormats(*s_db);
    // Answered No, the import stores nothing.
    boxes.answer({TfwScriptedMessages::file(first), TfwScriptedMessages::result(mrNo)});
    w->ImportAll();
    EXPECT_TRUE(test::readDocumentFormats(*s_db).isEmpty());
    boxes.answer({TfwScriptedMessages::file(first), TfwScriptedMessages::result(mrYes)});
    w->ImportAll();
    // This checks just the number of rows. Their content is covered by the second export, which
    // must equal the first file.
    EXPECT_EQ(test::readDocumentFormats(*s_db).size(), 2);
    boxes.answer(TfwScriptedMessages::file(second));
    w->ExportAll();
    EXPECT_EQ(testsupport::readTextFile(second), testsupport::readTextFile(first));
    w->Free();
}

} // namespace
} // namespace talvo
