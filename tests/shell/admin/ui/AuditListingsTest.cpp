// The audit listings: each lists its own group of entries with the user's
// row when there is one, the change listing offers the database's tables.
#include "shell/admin/ui/TkvGN110.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwModules.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "shell/admin/ui/AdminWindows.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Runs the reports without any window and reads their query directly, which separates the
// selection of entries from the way they are displayed.
class AuditListingsTest : public test::DataConnectionTest<AuditListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        // TableId parts the two listings: 0 marks the entries expected in the change listing, 1
        // those expected in the access listing. The change without a UserCode checks that an entry
        // is still listed when no user row belongs to it.
        OpenDatabase(QStringLiteral("admin_gn110"),
            QStringLiteral("INSERT INTO Usuarios (ID, Nombre, Login, Grupo) VALUES (3, 'Ana', 'ana', 'ADMIN');"
                           " INSERT INTO _Audit (UserCode, TableId, Action, TableName, KeyId) VALUES"
                           " (3, 0, 1, 'Clientes', 'C1'), (NULL, 0, 2, 'Clientes', 'C2'),"
                           " (3, 1, 3, 'TkvVE302', ''), (3, 1, 0, 'Login', '')"));
    }
    // Takes either report class, since both offer the same design columns, order and maker.
    // Columns and order must be set before Run, as the query is built from them. Sorting by Id
    // keeps the rows in a fixed order for the comparison.
    template<class R> QStringList run(R &report)
    {
        report.DesignColumns()->Add(QStringLiteral("TableName"), QStringLiteral("_Audit"));
        report.DesignColumns()->Add(QStringLiteral("Login"), QStringLiteral("Usuarios"));
        report.GetOrder().Add(QStringLiteral("_Audit"), QStringLiteral("Id"));
        // The owner takes the result itself with this output, so the rows can be read from the
        // maker's query after Run. The loop starts wherever Run left the cursor, with no First()
        // before it.
        report.Output = reports::TfwLineReportOutput::lroOwner;
        report.Run();
        QStringList out;
        for (TfwQuery *q = report.Maker()->QueryData(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("TableName"))->AsString() + u'|'
                    + q->FieldByName(QStringLiteral("Login"))->AsString();
        return out;
    }
};

TEST_F(AuditListingsTest, ChangesWithTheirUsersAndTheTablesOffered)
{
    TqrAudit report(m_conn.get());
    // The second text ends at the separator because the missing user yields an empty login.
    EXPECT_EQ(run(report), (QStringList {QStringLiteral("Clientes|ana"), QStringLiteral("Clientes|")}));
    // The comparison ignores case because the database may report an unquoted table name in other
    // letters than the script used.
    EXPECT_TRUE(report.TableNames().contains(QStringLiteral("usuarios"), Qt::CaseInsensitive));
    // Names with a leading underscore, such as _Audit itself, must not be offered for choice.
    for (const QString &name : report.TableNames())
        EXPECT_FALSE(name.startsWith(u'_')) << name.toStdString();
    EXPECT_FALSE(report.Users()->Password->Visible());
}

TEST_F(AuditListingsTest, AccessesWithTheirOwnLabels)
{
    TqrAuditAccess report(m_conn.get());
    EXPECT_EQ(run(report), (QStringList {QStringLiteral("TkvVE302|ana"), QStringLiteral("Login|ana")}));
    // The access listing reads the same _Audit columns as the change listing, but there TableName
    // holds a module such as "TkvVE302". Hence the other headings, and the key column is hidden.
    EXPECT_EQ(report.Audit()->TableName->DisplayLabel(), QStringLiteral("Id. Modulo"));
    EXPECT_EQ(report.Audit()->Action->DisplayLabel(), QStringLiteral("Tipo Acceso"));
    EXPECT_FALSE(report.Audit()->KeyId->Visible());
}

// The listings as the menu opens them on a new database: the shipped view
// of each shows its columns, with their headings and whole dates.
class AuditListingWindowsTest : public test::DataConnectionTest<AuditListingWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // The test creates its windows by name, so they have to be registered before the first
        // CreateModule. Once for the suite is enough.
        RegisterAdministrationWindows();
        reports::RegisterReportPreviewWindows();
        reports::InstallReportEngineWindows();
        // One change and one access leave each listing with a single row. Day, month, hour and
        // minute all have two digits, so the column width is checked against a date text of full
        // length.
        OpenDatabase(QStringLiteral("admin_gn110_windows"),
            QStringLiteral("INSERT INTO Usuarios (ID, Nombre, Login, Grupo) VALUES (3, 'Ana', 'ana', 'ADMIN');"
                           " INSERT INTO _Audit (Date, UserCode, Device, TableId, Action, TableName, KeyId, Comment)"
                           " VALUES ('2026-12-18 20:37:00', 3, 'PC1', 0, 1, 'Clientes', 'C1', 'Nombre=x'),"
                           " ('2026-12-18 20:38:00', 3, 'PC1', 1, 3, 'TkvVE302', '', 'Clientes')"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // The rights are a global as well; TearDown replaces them with a default object so that
        // the group doesn't reach later tests.
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
    }
    void TearDown() override
    {
        test::settle();
        test::CloseTestMainWindow(m_main);
        CurrentUserRights() = TfwUserRights();
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The designs the program ships beside its database script.
    static QString shippedDesigns()
    {
        // The file is looked for in the folder of the script: with TALVO_DB_SCRIPT set to
        // /db/create.sql the result is /db/TalvoModules.xml. When the variable isn't set the
        // folder is the working directory, and the test's first assertion reports the path it
        // tried.
        return QFileInfo(qEnvironmentVariable("TALVO_DB_SCRIPT")).dir().filePath(QStringLiteral("TalvoModules.xml"));
    }

    QTemporaryDir m_dir;
    TfwScriptedMessages m_boxes;
    QMainWindow *m_main = nullptr;
    TfwConnection *m_previousSession = nullptr;
};

TEST_F(AuditListingWindowsTest, TheShippedViewShowsItsColumnsWithHeadingsAndWholeDates)
{
    ASSERT_TRUE(QFileInfo::exists(shippedDesigns())) << shippedDesigns().toStdString();
    // The order of the headings counts, since they are compared by column index. The change
    // listing has seven columns; the access listing has six, as it goes without the key.
    const struct {
        const char *window;
        QStringList headings;
    } cases[] = {
        {"TkvGN110", {"Fecha", "Nombre Tabla", "Clave", "Acción", "Detalles", "Usuario (Login)", "Dispositivo"}},
        {"TkvGN110A", {"Fecha", "Id. Modulo", "Tipo Acceso", "Detalles", "Usuario (Login)", "Dispositivo"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // Stored views are cleared for both windows, so that the second one also starts as on a
        // new database and takes its view from the shipped file. That file must be named before
        // ShowModule.
        s_db->exec(QStringLiteral("DELETE FROM _Modules; DELETE FROM _ModulesUser"));
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QString::fromLatin1(c.window)));
        w->Views()->DefaultsFile = shippedDesigns();
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->ActiveView(), QStringLiteral("Estandard"));
        EXPECT_EQ(w->Report()->DesignColumns()->Count(), c.headings.size());
        w->StartButton()->click();
        test::settle();
        EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'\n').toStdString();
        // The cast gives null when the preview is missing or of another class, and the assertion
        // then stops the test before the pointer is used.
        auto *preview = qobject_cast<reports::TfwModuleLReportPreview *>(w->Report()->Preview.data());
        ASSERT_NE(preview, nullptr);
        reports::TLineReportGrid *grid = preview->Viewer()->Grid();
        // This has to be an assertion: with more columns than headings the loop below would read
        // past the end of the list.
        ASSERT_EQ(grid->ColumnCount(), c.headings.size());
        // Each heading is painted in a colour the white title row shows.
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(grid->ColumnAt(i)->Title()->Caption(), c.headings.at(i));
            // The minimum of 20 pixels keeps the image valid even for a column of no width, on
            // which nothing could be painted.
            QImage image(qMax(grid->columnWidth(i), 20), grid->horizontalHeader()->height(), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The painter lives in its own block so that it has finished with the image before
                // the pixels are read.
                QPainter painter(&image);
                grid->DrawTitle(painter, image.rect(), i);
            }
            int dark = 0;
            // Counts the pixels darker than middle grey on the white ground. White text would
            // leave the count at zero although the caption is correct. The two bottom rows are
            // left out so that a line along the lower edge can't pass for text.
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height() - 2; ++y)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 0);
        }
        // The date and time fit their column.
        const QString date = grid->model()->index(0, 0).data().toString();
        EXPECT_TRUE(date.contains(QStringLiteral("2026"))) << date.toStdString();
        // Four pixels are added for the cell's margins: a date 110 pixels wide needs a column of
        // at least 114.
        EXPECT_LE(QFontMetrics(grid->CellFont(grid->ColumnAt(0))).horizontalAdvance(date) + 4, grid->columnWidth(0))
            << date.toStdString();
        // The preview is closed, and pending events are handled, before the window whose report it
        // belongs to is freed.
        preview->CloseModule();
        test::settle();
        w->Free();
        test::settle();
    }
}

} // namespace
