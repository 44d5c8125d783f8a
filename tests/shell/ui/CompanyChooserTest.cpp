// The company chooser: what a search lists for each group, the open company
// selected first, and the start-up company.
#include "shell/ui/TkvGN900.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/ProgramStart.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Opens TkvGN900 as a module on a database of four companies and compares its query rows, grid
// headings and result link after searches and choices. The tests go through open(), which sets the
// user's group and then shows the window, so the opening search already runs for that group. SetUp
// points the session globals (connection, user, open company) at test values and TearDown puts
// them back, because the window reads them rather than taking arguments.
class CompanyChooserTest : public test::DataConnectionTest<CompanyChooserTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN900>(QStringLiteral("TkvGN900"), {TfwModuleAccess::Free, {}, {}});
        // Only company 2 is tied to a group. The row works as an exclusion: Ventas, which has it,
        // no longer sees company 2, while a group without rows sees all four.
        OpenDatabase(QStringLiteral("shell_chooser"),
            QStringLiteral("DELETE FROM Empresa; INSERT INTO Empresa (ID, Nombre) VALUES (1, 'Alfa'), (2, 'Vacas'),"
                           " (3, 'Tractores'), (12, 'Placas');"
                           " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('Ventas', 2)"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserId = 5;
        // Company 3 is neither the first nor the last row, so a window that just stayed on the
        // first row would fail the selection checks.
        CurrentCompany = 3;
    }
    void TearDown() override
    {
        // The main window closes while the session connection is still the one its modules were
        // opened with.
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        CurrentCompany = 1;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TkvGN900 *open(const QString &group)
    {
        CurrentUserRights().groupName = group;
        auto *w = static_cast<TkvGN900 *>(CreateModule(QStringLiteral("TkvGN900")));
        w->ShowModule();
        test::settle();
        return w;
    }
    // Walks the cursor to the end, so a check on the selected row has to come before this call. A
    // closed query gives the same empty list as a search without matches.
    static QStringList ids(TkvGN900 *w)
    {
        QStringList out;
        dataset::DataSet *rows = w->Maker()->QueryData();
        if (!rows->Active())
            return out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("ID"))->AsString();
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(CompanyChooserTest, SearchesByNumberOrNameWithinTheGroupsCompanies)
{
    struct Case {
        const char *group;
        const char *text;
        QStringList ids;
    };
    // A number is a lower bound on ID: "2" gives Ventas 3 and 12, and "1" gives Otro all four.
    // Other text matches inside the name, so "ac" finds Vacas, Tractores and Placas. Quotes in the
    // group or the text must stay plain characters; the last two rows would list differently if
    // they became part of the SQL.
    const Case cases[] = {
        {"Ventas", "", {"1", "3", "12"}},
        {"Ventas", "2", {"3", "12"}},
        {"Ventas", "ac", {"3", "12"}},
        {"Ventas", "Vacas", {}},
        {"ADMIN", "", {"1", "2", "3", "12"}},
        {"admin", "ac", {"2", "3", "12"}},
        {"Otro", "1", {"1", "2", "3", "12"}},
        {"x' OR 'a' = 'a", "", {"1", "2", "3", "12"}},
        {"Ventas", "a' OR 1=1 --", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.group) + " / " + c.text);
        TkvGN900 *w = open(QString::fromUtf8(c.group));
        w->RunSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(ids(w), c.ids);
        w->CloseModule();
        test::settle();
    }
}

TEST_F(CompanyChooserTest, OpensListingTheCompaniesUnderTheirFieldsLabels)
{
    // Shown without a search typed: every company the group may open, the
    // columns titled in Spanish, not with the query's table names.
    TkvGN900 *w = open(QStringLiteral("ADMIN"));
    EXPECT_EQ(ids(w), (QStringList {"1", "2", "3", "12"}));
    QStringList headings;
    const QAbstractItemModel *model = w->Grid()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList {QStringLiteral("Nº"), QStringLiteral("Nombre")}));
    w->CloseModule();
    test::settle();
}

TEST_F(CompanyChooserTest, OpenCompanySelectedFirstAndAcceptedAsTheKey)
{
    // The search of the opening selects the open company.
    TkvGN900 *w = open(QStringLiteral("Ventas"));
    EXPECT_EQ(w->Maker()->QueryData()->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    EXPECT_EQ(w->windowTitle().section(u' ', 0, 1), QStringLiteral("Seleccionar Empresa"));
    // A later search keeps to the first row.
    w->RunSearch(QStringLiteral("1"));
    // Company 3 is in this list too (1, 3, 12), yet the open company is not selected again.
    EXPECT_EQ(w->Maker()->QueryData()->FieldByName(QStringLiteral("ID"))->AsInteger(), 1);
    QPointer<TkvGN900> guard = w;
    w->AcceptRow();
    EXPECT_EQ(w->Link()->ResultValue.toInt(), 1);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    test::settle();
}

TEST_F(CompanyChooserTest, InitialCompanyIsRememberedOnlyOnYes)
{
    TfwApplicationRegistry registry(InstallationKey());
    TkvGN900 *w = open(QStringLiteral("ADMIN"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->SetInitialCompany();
    // -1 is the default passed in, so it shows that answering No wrote no value at all.
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("EmpresaActiva"), -1), -1);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->SetInitialCompany();
    // Index 1 is the second question; index 0 is the one answered No. It names company 3, the row
    // selected on opening.
    EXPECT_EQ(boxes.texts().value(1), InitialCompanyQuestionText(3));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("EmpresaActiva"), -1), 3);
    // Yes also hands the company back as the window's result, as accepting the row does.
    EXPECT_EQ(w->Link()->ResultValue.toInt(), 3);
    test::settle();
}

} // namespace
