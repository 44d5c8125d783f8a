// "Listado de Proyectos": the projects with their customers' columns beside
// them, in code order; a line opens the project card.
#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProjectBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "workorders/ProjectListing.h"

namespace talvo::workorders {
namespace {

// Holds two projects of the company and one of another. The database is written once for the
// suite, while the company settings are loaded and cleared around each test.
class ProjectListingTest : public test::DataConnectionTest<ProjectListingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorders_project_listing"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        // Leaves only the projects written below, so the test can compare the complete listing.
        test::clearProjects(*s_db);
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Obras Norte")});
        // B2 is written before A1, so the expected order A1, B2 cannot come from the order of
        // insertion.
        test::writeProjectRow(
            *s_db, {.code = QStringLiteral("B2"), .description = QStringLiteral("Nave"), .customer = 7});
        // Customer 99 is never written: a listing that demanded a matching customer would lose
        // this project.
        test::writeProjectRow(
            *s_db, {.code = QStringLiteral("A1"), .description = QStringLiteral("Sin cliente"), .customer = 99});
        // Belongs to company 2 and must stay out of the listing.
        test::writeProjectRow(*s_db, {.company = 2, .code = QStringLiteral("X")});
    }
    void SetUp() override
    {
        test::DataConnectionTest<ProjectListingTest>::SetUp();
        // Takes the test's connection, so it follows the base class's set-up.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProjectListingTest>::TearDown();
        ClearCompanySettings();
    }
    test::ScreenViewer m_viewer;
};

TEST_F(ProjectListingTest, ProjectsWithTheirCustomersAndTheCardBehindALine)
{
    kvPY020::TqrProyectos report(SessionContext());
    // Fixes which columns are shown and in what order, since the rows are compared as text joined
    // by bars.
    test::setViewColumns(report,
        {QStringLiteral("Proyectos.Codigo"), QStringLiteral("Proyectos.Descripcion"),
            QStringLiteral("Clientes.Nombre")});
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    QStringList lines;
    for (const QString &l : test::screenRows(*report.LineReport()))
        if (!l.startsWith(QLatin1String("B:")))
            lines << l;
    EXPECT_EQ(lines, (QStringList {"A1|Sin cliente|", "B2|Nave|Obras Norte"}))
        << "a project whose customer is missing is listed too";
    // Has to exist before the drill-downs, as it records the windows they open.
    test::RecordedWindowOpens opens;
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("B2")});
    // A line without a key opens nothing, so the list below holds B2 alone.
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvPY002=B2")});
}

} // namespace
} // namespace talvo::workorders
