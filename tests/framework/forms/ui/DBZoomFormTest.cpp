/*
 * Checks the zoom window, which lists the fields of a data set's current row as read-only nodes of
 * a sheet. Most tests open it on a memory table from makeCustomers() and compare captions and
 * texts with that row, then move the row, delete the table or switch the user. The last one opens
 * it through the command of a host window instead. The suite shares one database, while the main
 * window, the current user and the table are set up anew for each test, and settle() runs after
 * steps whose effect is awaited.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwDBZoomForm.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// Builds an open two-row table owned by the given object and standing on its first row. "Nombre
// Fiscal" and "Nombre_Fiscal" differ only in the space, so their node names would clash once the
// space is replaced.
dataset::MemTable *makeCustomers(QObject *owner)
{
    auto *t = new dataset::MemTable(owner);
    t->addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::Integer);
    t->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 40);
    // Names a query may give that cannot name a sheet node.
    t->addFieldDef(QStringLiteral("Nombre Fiscal"), dataset::FieldType::String, 40);
    t->addFieldDef(QStringLiteral("Nombre_Fiscal"), dataset::FieldType::String, 40);
    t->CreateTable();
    t->FieldByName(QStringLiteral("Nombre"))->setDisplayLabel(QStringLiteral("Nombre Comercial"));
    const QStringList names {QStringLiteral("Ferretería Sol"), QStringLiteral("Bodegas Norte")};
    for (int i = 0; i < names.size(); ++i) {
        t->Append();
        t->FieldByName(QStringLiteral("Codigo"))->setValue(i + 1);
        t->FieldByName(QStringLiteral("Nombre"))->setValue(names[i]);
        t->FieldByName(QStringLiteral("Nombre Fiscal"))->setValue(QString(names[i] + QStringLiteral(" S.L.")));
        // Gives "B0" and "B1", unlike the "... S.L." texts of the field with the space, so a node
        // bound to the wrong one of the two shows up in the comparison.
        t->FieldByName(QStringLiteral("Nombre_Fiscal"))->setValue(QStringLiteral("B%1").arg(i));
        t->Post();
    }
    t->First();
    return t;
}

class DBZoomFormTest : public test::FormsDatabaseTest<DBZoomFormTest> {
protected:
    static void SetUpTestSuite()
    {
        InstallDBZoomForm();
        OpenDatabase(QStringLiteral("fwforms_zoom"));
    }
    void SetUp() override
    {
        // The database lives as long as the suite. Emptying this table keeps settings stored for a
        // user in one test from reaching the next.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        OpenMainWindow(QSize(1000, 700));
        CurrentUserId = 7;
        // The main window owns the table, so a test that does not delete it can leave it alone.
        table = makeCustomers(m_main);
    }
    void TearDown() override
    {
        // The main window closes while the test's user is still the current one; the id is reset
        // only afterwards.
        CloseMainWindow();
        CurrentUserId = 0;
    }
    TfwDBZoomForm *openZoom(QObject *master)
    {
        auto *zoom = static_cast<TfwDBZoomForm *>(CreateModule(QStringLiteral("TfwDBZoomForm"), master, false));
        zoom->ShowModule();
        settle();
        return zoom;
    }
    // Returns the captions or the display texts of the field nodes in sheet order. Item 0 is
    // skipped because it is not a field: four fields give an ItemCount() of 5.
    static QStringList column(TfwCustomDataSheet *sheet, bool captions)
    {
        QStringList out;
        for (int i = 1; i < sheet->ItemCount(); ++i)
            out << (captions ? sheet->GetItem(i)->GetCaption() : sheet->GetItem(i)->GetDisplayText());
        return out;
    }

    dataset::MemTable *table = nullptr;
    TfwScriptedMessages boxes;
};

TEST_F(DBZoomFormTest, ShowsEveryFieldOfTheCurrentRowReadOnly)
{
    TfwDBZoomForm *zoom = openZoom(table);
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Zoom"));
    EXPECT_EQ(zoom->GetDataSet(), table);
    TfwCustomDataSheet *sheet = zoom->Sheet();
    EXPECT_EQ(column(sheet, true),
        QStringList({QStringLiteral("Código"), QStringLiteral("Nombre Comercial"), QStringLiteral("Nombre Fiscal"),
            QStringLiteral("Nombre_Fiscal")}));
    EXPECT_EQ(column(sheet, false),
        QStringList({QStringLiteral("1"), QStringLiteral("Ferretería Sol"), QStringLiteral("Ferretería Sol S.L."),
            QStringLiteral("B0")}));

    table->Next(); // the sheet follows the row
    settle();
    EXPECT_EQ(column(sheet, false),
        QStringList({QStringLiteral("2"), QStringLiteral("Bodegas Norte"), QStringLiteral("Bodegas Norte S.L."),
            QStringLiteral("B1")}));

    // Item 2 is the node of Nombre. On an editable sheet CanEditModify() would put the data set
    // into edit mode, so the state is checked as well as the result.
    sheet->SetSelectedItem(2);
    EXPECT_TRUE(sheet->ReadOnly());
    EXPECT_FALSE(sheet->CanEditModify());
    EXPECT_EQ(table->State(), dataset::DataSetState::Browse);

    QTemporaryDir dir;
    // The folder is removed on exit unless TALVO_KEEP_PNG holds a non-empty value, which keeps the
    // picture for viewing.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("TALVO_KEEP_PNG"));
    const QString png = QDir(dir.path()).filePath(QStringLiteral("zoom.png"));
    ASSERT_TRUE(zoom->grab().toImage().save(png));
    zoom->Free();
}

TEST_F(DBZoomFormTest, NodeNamesAreValidAndUnique)
{
    QHash<QString, bool> taken;
    const struct {
        const char *field;
        const char *node;
    } cases[] = {
        {"Codigo", "Codigo"},
        {"Nombre Fiscal", "Nombre_Fiscal"},
        {"Nombre_Fiscal", "Nombre_Fiscal_2"},
        {"NOMBRE_FISCAL", "NOMBRE_FISCAL_3"},
        {"2Direccion", "_2Direccion"},
        {"Año", "A_o"},
        {"", "_"},
    };
    // The order of the cases matters, as each name is recorded in lower case before the next is
    // asked for. "Nombre_Fiscal" finds nombre_fiscal taken and gets _2; "NOMBRE_FISCAL" finds both
    // taken, whatever their case, and gets _3. A leading digit gets an underscore in front, the
    // one character ñ becomes one underscore, and an empty name still yields a usable one.
    for (const auto &c : cases) {
        const QString name = TfwDBZoomForm::NodeNameFor(QString::fromUtf8(c.field), taken);
        EXPECT_EQ(name, QString::fromUtf8(c.node)) << c.field;
        taken.insert(name.toLower(), true);
    }
}

TEST_F(DBZoomFormTest, EmptiesWhenTheDataSetGoesAway)
{
    auto *empty = new dataset::MemTable(m_main);
    TfwDBZoomForm *zoom = openZoom(empty);
    EXPECT_EQ(zoom->Sheet()->ItemCount(), 0); // a data set without fields: an empty sheet
    zoom->SetDataSet(table);
    EXPECT_EQ(zoom->Sheet()->ItemCount(), 5);

    // Deleting a QObject also takes it out of its parent's children, so the main window will not
    // delete the table a second time. The pointer is cleared because the fixture keeps it.
    delete table;
    table = nullptr;
    settle();
    EXPECT_EQ(zoom->GetDataSet(), nullptr);
    EXPECT_EQ(zoom->Sheet()->ItemCount(), 0);
    zoom->update();
    settle(); // painting after the data set went must not touch it
    zoom->Free();
}

TEST_F(DBZoomFormTest, CaptionWidthIsRememberedPerUser)
{
    TfwDBZoomForm *zoom = openZoom(table);
    const int initial = zoom->Sheet()->CaptionWidth();
    zoom->Sheet()->SetCaptionWidth(initial + 40);
    ASSERT_EQ(zoom->Sheet()->CaptionWidth(), initial + 40);
    // The first window is freed and its events are run before the next one opens, so the width
    // seen below comes from what was stored and not from a living window.
    zoom->Free();
    settle();

    zoom = openZoom(table);
    EXPECT_EQ(zoom->Sheet()->CaptionWidth(), initial + 40);
    zoom->Free();
    settle();

    // The user changes while no zoom window is open, so the width of user 7 cannot be stored under
    // user 8.
    CurrentUserId = 8; // another user starts from the default
    zoom = openZoom(table);
    EXPECT_EQ(zoom->Sheet()->CaptionWidth(), initial);
    zoom->Free();
}

// A data-editing window's "Zoom" opens the window on its active data set.
class TkvZoomHost : public TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Clientes"));
        // The form owns the table, so both go together. It is added to the form's data sets and
        // made the main one, which is what the zoom is expected to open on.
        customers = makeCustomers(this);
        DataSets()->Add(customers);
        SetMainDataSet(customers);
    }
    dataset::MemTable *customers = nullptr;
};

TEST_F(DBZoomFormTest, ZoomCommandOpensTheWindowOnTheActiveDataSet)
{
    RegisterModuleClass<TkvZoomHost>(QStringLiteral("TkvZoomHost"));
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    auto *host = static_cast<TkvZoomHost *>(OpenModule(QStringLiteral("TkvZoomHost")));
    settle();
    QMdiArea *area = test::TestMdiArea(m_main);
    const int before = int(area->subWindowList().size());
    host->actZoom->setEnabled(true); // as the list and card windows do
    host->actZoom->trigger();
    settle();
    ASSERT_EQ(int(area->subWindowList().size()), before + 1);
    // subWindowList() is in creation order by default, so the last entry is the window just
    // opened. QPointer turns null when its object is destroyed, which the final check relies on
    // after the host is freed.
    QPointer<TfwDBZoomForm> zoom = qobject_cast<TfwDBZoomForm *>(area->subWindowList().last()->widget());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetDataSet(), host->customers);
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Zoom"));
    EXPECT_TRUE(boxes.messages.isEmpty());

    host->Free(); // a window opened on a master goes with the window that opened it
    settle();
    EXPECT_TRUE(zoom.isNull());
}

} // namespace
