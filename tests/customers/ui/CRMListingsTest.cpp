// The CRM listings on PostgreSQL: the results analysis's lines, columns and
// totals whatever the view's order, the listing its cells open, and the
// salesman restriction of the activity and customer listings.
#include <gtest/gtest.h>

#include <vector>

#include "customers/CRMListings.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customers {
namespace {

// Runs the CRM reports on a test database and compares what they print as text rows, with the
// cells of a row joined by a bar. Tests write activities through the fixture's helper, run a
// report through rows and then look at its columns or result names. Windows that a drill-down
// would open are not shown: the fixture swaps the module opener for one that stores the class name
// and key of the request. Opener and user rights are shared session state, so SetUp saves them and
// TearDown puts them back.
struct FxOpened {
    QString className;
    QVariant key;
};

class CRMListingsTest : public test::DataConnectionTest<CRMListingsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_crm_listings")); }
    void SetUp() override
    {
        test::DataConnectionTest<CRMListingsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::writeCompany(*s_db, test::FxMasterCompany());
        s_db->clearTables({QStringLiteral("CRMActividades")});
        // The recorder captures the fixture itself, so it must be taken out again before the
        // fixture is destroyed. It returns an empty value, as no window answers.
        m_previousOpener = SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool) {
            opened.push_back({cls, key});
            return QVariant();
        });
        m_rights = State().UserRights();
    }
    void TearDown() override
    {
        State().SetUserRights(m_rights);
        SetModuleWindowOpener(m_previousOpener);
        test::DataConnectionTest<CRMListingsTest>::TearDown();
    }
    // Writes one activity; an estado of 1 is finished and 0 is pending. The result is read as
    // UTF-8, so it may hold accents, while salesman and type are taken as Latin-1.
    void activity(const char *salesman, const char *type, int estado, const char *result)
    {
        test::writeCRMActivity(*s_db,
            {.vendedor = QLatin1String(salesman),
                .tipo = QLatin1String(type),
                .estado = estado,
                .resultado = QString::fromUtf8(result)});
    }
    // The example of the analysis: V1 offered twice with two results and sold once.
    void writeExample()
    {
        // "PEDIDO." and "PEDIDO" differ by the full stop and must end up in two separate columns.
        activity("V1", "OFERTAR", 1, "PEDIDO.");
        activity("V1", "OFERTAR", 1, "FINALIZADA");
        activity("V1", "VENDER", 1, "PEDIDO");
        activity("V1", "VENDER", 0, "PEDIDO"); // pending: not counted
    }
    // Runs the report and returns its printed rows. A run that leaves no line report gives the
    // marker row, so a comparison fails with a readable text instead of a null access.
    QStringList rows(reports::TfwQueryLineReport &report)
    {
        report.Run();
        return report.LineReport() ? test::screenRows(*report.LineReport()) : QStringList {QStringLiteral("<no run>")};
    }
    // Reads the titles from the line report of the last run, so rows has to be called first.
    static QStringList columnNames(reports::TfwQueryLineReport &report)
    {
        QStringList out;
        for (int i = 0; i < report.LineReport()->ColumnCount(); ++i)
            out << report.LineReport()->GetColumn(i)->Title().Caption();
        return out;
    }

    test::ScreenViewer m_viewer;
    // Requests in the order they were made, one entry for each call of the opener.
    std::vector<FxOpened> opened;
    TfwModuleWindowOpener m_previousOpener;
    // Rights as they stood before the test; the restriction cases also start from this copy.
    UserSessionRights m_rights;
};

TEST_F(CRMListingsTest, AnalysisGivesALinePerSalesmanAndTypeWhateverTheOrder)
{
    writeExample();
    // Ordering by result could pull the two OFERTAR activities of V1 apart, yet they must stay one
    // line. The empty string stands for a view without an order.
    for (const char *order : {"", "Resultado"}) {
        SCOPED_TRACE(order);
        kvCRM030::TqrInforme report(m_conn.get(), SessionContext());
        if (*order)
            report.GetOrder().Add(QStringLiteral("CRMActividades"), QLatin1String(order));
        // After salesman and type come the total and then FINALIZADA, PEDIDO and "PEDIDO.".
        // OFERTAR has 2 = 1 + 0 + 1 and VENDER 1 = 0 + 1 + 0, which add up to 3, 1, 1 and 1 in the
        // totals row.
        EXPECT_EQ(rows(report),
            (QStringList {QStringLiteral("V1|OFERTAR|2|1|0|1"), QStringLiteral("V1|VENDER|1|0|1|0"),
                QStringLiteral("B:TOTALES (2)|||3|1|1|1")}));
        EXPECT_EQ(columnNames(report),
            (QStringList {QStringLiteral("Vendedor"), QStringLiteral("Tipo"), QStringLiteral("Total Actividades"),
                QStringLiteral("FINALIZADA"), QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO.")}));
        // The view keeps its own order.
        EXPECT_EQ(report.GetOrder().Count(), *order ? 1 : 0);
    }
}

TEST_F(CRMListingsTest, AnalysisFoldsTheCaseOfResultsAndSkipsMissingOnes)
{
    activity("V1", "VENDER", 1, "Pedido");
    activity("V1", "VENDER", 1, "PEDIDO");
    activity("V1", "VENDER", 1, "");
    kvCRM030::TqrInforme report(m_conn.get(), SessionContext());
    // Three activities are finished but the total is 2: the one with an empty result is left out
    // of the line's total as well as of the columns. "Pedido" and "PEDIDO" share one column.
    EXPECT_EQ(rows(report).value(0), QStringLiteral("V1|VENDER|2|2"));
    EXPECT_EQ(report.ResultNames(), QStringList {QStringLiteral("PEDIDO")});

    // Without finished activities nothing is printed and no column is made.
    s_db->clearTables({QStringLiteral("CRMActividades")});
    activity("V1", "VENDER", 0, "PEDIDO");
    // The same report object runs a second time, so the result names of the first run must be gone
    // afterwards.
    rows(report);
    EXPECT_TRUE(report.ResultNames().isEmpty());
}

// A result's cell opens the finished activities of the line with that
// result; any other column without the result; the analysis's own filters follow.
TEST_F(CRMListingsTest, AnalysisCellsOpenTheActivityListingFiltered)
{
    writeExample();
    kvCRM030::TqrInforme report(m_conn.get(), SessionContext());
    report.Filters()->Find(QStringLiteral("CRMActividades"), QStringLiteral("Tipo"))->Expression
        = QStringLiteral("OFERTAR");
    rows(report);
    // The column is looked up by its title, since the result columns depend on which results the
    // data holds.
    reports::TLineReportCol *pedido = nullptr;
    for (int i = 0; i < report.LineReport()->ColumnCount(); ++i)
        if (report.LineReport()->GetColumn(i)->Title().Caption() == QStringLiteral("PEDIDO."))
            pedido = report.LineReport()->GetColumn(i);
    ASSERT_NE(pedido, nullptr);
    // The line's key holds the salesman first and the type second, the order in which the filters
    // below repeat them.
    const QVariant line = QVariantList {QStringLiteral("V1"), QStringLiteral("OFERTAR")};
    report.DoDrillDown(pedido, nullptr, line);
    report.DoDrillDown(report.LineReport()->GetColumn(0), nullptr, line);
    ASSERT_EQ(opened.size(), 2u);
    // Turns the preset filters of a key into "table.field=expression" texts and keeps their order.
    const auto filters = [](const QVariant &key) {
        QStringList out;
        for (const auto &f : treasury::PresetFiltersOf(key))
            out << f.table + u'.' + f.field + u'=' + f.expression;
        return out;
    };
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvCRM005D"));
    // The type appears twice: the second filter comes from the line's key, the last one from the
    // analysis's own filter set above.
    EXPECT_EQ(filters(opened[0].key),
        (QStringList {QStringLiteral("CRMActividades.Vendedor=V1"), QStringLiteral("CRMActividades.Tipo=OFERTAR"),
            QStringLiteral("CRMActividades.Estado=1"), QStringLiteral("CRMActividades.Resultado=PEDIDO."),
            QStringLiteral("CRMActividades.Tipo=OFERTAR")}));
    // The filter on the result keeps its place for a column that is not a result, but with an
    // empty expression.
    EXPECT_EQ(filters(opened[1].key).value(3), QStringLiteral("CRMActividades.Resultado="));
}

// A user held to his salesman lists only his activities; a quote in his
// code reaches the statement as a literal.
TEST_F(CRMListingsTest, ActivityListingKeepsARestrictedUserToHisSalesman)
{
    activity("V1", "OFERTAR", 0, "");
    activity("V2", "OFERTAR", 0, "");
    activity("O'B", "OFERTAR", 0, "");
    // With three activities in the table, a code restricts only when the flag is on too: V1
    // without it sees 3 lines, and an empty code sees 3 even with it.
    const struct {
        const char *salesman;
        bool restricted;
        int lines;
    } cases[] = {{"V1", true, 1}, {"V1", false, 3}, {"O'B", true, 1}, {"", true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.salesman);
        // Starting from the saved rights keeps one case from leaking into the next.
        UserSessionRights rights = m_rights;
        rights.crmUser = QLatin1String(c.salesman);
        rights.crmActivities = c.restricted;
        State().SetUserRights(rights);
        kvCRM005::TqrClientes report(m_conn.get(), SessionContext());
        // Cutting the design to the salesman column makes a printed row equal to the salesman's
        // code, which the check below relies on.
        report.DesignColumns()->clear();
        report.DesignColumns()->Add(QStringLiteral("Vendedor"), QStringLiteral("CRMActividades"));
        QStringList shown = rows(report);
        // Band rows such as the totals begin with "B:" and are not activities, so they must not be
        // counted.
        shown.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
        EXPECT_EQ(shown.size(), c.lines) << shown.join(u',').toStdString();
        if (c.lines == 1) {
            EXPECT_EQ(shown.value(0), QLatin1String(c.salesman));
        }
    }
    // The rights of the last case still stand here, with an empty code and the flag on, and they
    // yield no condition at all.
    EXPECT_EQ(CRMActivitySalesmanCondition(State().UserRights()), QString());
}

} // namespace
} // namespace talvo::customers
