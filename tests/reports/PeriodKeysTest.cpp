// The period key the program computes for a date against the one the server
// gives the statistics' rows: the translated period expression of every
// interval under SET DATEFIRST 1, over every day of 2020 to 2027 (eight New
// Years on six different weekdays, two leap years).
#include <QDate>

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"
#include "reports/PeriodColumns.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo::reports {
namespace {

class PeriodKeysTest : public test::DataConnectionTest<PeriodKeysTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("reports_period_keys"));
        s_db->exec(QStringLiteral("CREATE TABLE rp_dias (Fecha timestamp PRIMARY KEY);"
                                  "INSERT INTO rp_dias SELECT generate_series('2020-01-01'::timestamp,"
                                  " '2027-12-31'::timestamp, interval '1 day')"));
    }
};

TEST_F(PeriodKeysTest, TheProgramsKeyOfEveryDayIsTheServers)
{
    TfwDBCommand datefirst;
    datefirst.SetDBConnection(m_conn.get());
    datefirst.SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    datefirst.Execute();
    for (const TPeriodInterval interval : {TPeriodInterval::Days, TPeriodInterval::Weeks, TPeriodInterval::Months,
             TPeriodInterval::Quarters, TPeriodInterval::Years}) {
        SCOPED_TRACE(int(interval));
        TfwQuery q;
        q.SetDBConnection(m_conn.get());
        q.SetSQLText(QStringLiteral("SELECT Fecha, ") + PeriodExpression(interval, QStringLiteral("rp_dias.Fecha"))
            + QStringLiteral(" AS Clave FROM rp_dias ORDER BY Fecha"));
        q.Open();
        int days = 0;
        QStringList differences;
        for (q.First(); !q.Eof(); q.Next(), ++days) {
            const QDate date = q.FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
            const QString server = q.FieldByName(QStringLiteral("Clave"))->AsString();
            const QString program = PeriodKeyOfDate(date, interval);
            if (program != server)
                differences << date.toString(Qt::ISODate) + u' ' + program + QStringLiteral(" <> ") + server;
        }
        EXPECT_EQ(days, QDate(2020, 1, 1).daysTo(QDate(2027, 12, 31)) + 1);
        EXPECT_TRUE(differences.isEmpty()) << differences.size() << " days differ, first:\n"
                                           << differences.mid(0, 10).join(u'\n').toStdString();
    }
}

} // namespace
} // namespace talvo::reports
