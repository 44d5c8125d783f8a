/*
 * Runs the conditions written by the filter parser against a real table, so that the rows they
 * select are checked and not their spelling. A typed text goes through Parse, select wraps the
 * condition in a query and has it translated to the database's dialect, and the ids that come back
 * are compared with the expected ones. The table is created once for the suite and shared through
 * a static pointer; no test writes to it on purpose. The second test types texts shaped like SQL
 * and expects them to find nothing and leave the table whole.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "framework/data/fwFilterParser.h"
#include "platform/core/FormatSettings.h"
#include "platform/sql/Translator.h"
#include "tests/framework/data/fwTestStreams.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;
using ft = talvo::FilterFieldType;

namespace {

// The conditions the parser writes, run through the dialect layer on rows
// chosen to show SQL Server's case-insensitive, accent-sensitive collation:
// each text must select the rows SQL Server would.
class FieldFilterOnDatabase : public ::testing::Test {
protected:
    // Called once before the first test of the suite, so the tests share these rows and must not
    // depend on changing them.
    static void SetUpTestSuite()
    {
        s_db = new test::TestDatabase(QStringLiteral("fwfilter"));
        // Both text columns use the es_ci collation, which has to exist in the test database
        // before this statement runs.
        s_db->exec(QStringLiteral(
            "CREATE TABLE FiltroPrueba (Id integer PRIMARY KEY, Nombre varchar(60) COLLATE es_ci, "
            "Notas text COLLATE es_ci, Cantidad integer, Importe numeric(19,4), Fecha timestamp(3), Activo smallint)"));
        // The rows come in groups that tell near misses apart: case in 1 and 2, accents in 3 and
        // 4, empty, blank and null in 5 to 7, LIKE wildcards in 9 to 12, comment marks in 13 and
        // 14, ñ against n in 15 and 16. Row 2 lies in the last second of its day, to test the end
        // of a day. Activo is 1 on the odd ids.
        s_db->exec(
            QStringLiteral("INSERT INTO FiltroPrueba (Id, Nombre, Notas, Cantidad, Importe, Fecha, Activo) VALUES "
                           "(1, 'Ana', 'Ana', 1, 3.5, '2024-02-29 00:00:00', 1), "
                           "(2, 'ANA MARÍA', NULL, 2, 3.4, '2024-02-29 23:59:59.050', 0), "
                           "(3, 'Ángel', NULL, 3, -1.25, '2024-03-01 00:00:00', 1), "
                           "(4, 'angel', NULL, 4, 1000, '2024-02-01 10:00:00', 0), "
                           "(5, '', '', 5, NULL, '2024-02-01 00:00:00', 1), "
                           "(6, '   ', '   ', 6, NULL, '2023-02-28 12:00:00', 0), "
                           "(7, NULL, NULL, NULL, NULL, NULL, 1), "
                           "(8, 'O''Brien', NULL, 8, NULL, NULL, 0), "
                           "(9, '100%', NULL, 9, NULL, NULL, 1), "
                           "(10, '100x', NULL, 10, NULL, NULL, 0), "
                           "(11, 'a_b', NULL, 11, NULL, NULL, 1), "
                           "(12, 'axb', NULL, 12, NULL, NULL, 0), "
                           "(13, '/*x*/', NULL, 13, NULL, NULL, 1), "
                           "(14, 'a--b', NULL, 14, NULL, NULL, 0), "
                           "(15, 'Peña', NULL, 15, NULL, NULL, 1), "
                           "(16, 'Pena', NULL, 16, NULL, NULL, 0), "
                           "(17, 'Martínez López', NULL, 17, NULL, NULL, 1)"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // The settings are program-wide. The amounts in the cases, such as 3,5, are typed with a
    // decimal comma and depend on them.
    void SetUp() override { setFormatSettings(FormatSettings::spanish()); }

    // Ids of the rows the condition selects, or a failure text.
    static std::vector<int> select(const QString &condition, QString *error)
    {
        // The parentheses keep a condition with OR in one piece, and the ordering lets the result
        // be compared with a plain ascending list.
        const QString tsql
            = QStringLiteral("SELECT Id FROM FiltroPrueba WHERE (") + condition + QStringLiteral(") ORDER BY Id");
        std::vector<int> ids;
        QString pg;
        try {
            pg = sql::translate(tsql).sql;
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
            // The list is empty after a failure as well, so callers check the error text before
            // they trust an empty result.
            return ids;
        }
        QSqlQuery q(s_db->connection());
        // The error carries the translated statement, since that is the text the database refused.
        if (!q.exec(pg)) {
            *error = q.lastError().text() + QStringLiteral(" in ") + pg;
            return ids;
        }
        while (q.next())
            ids.push_back(q.value(0).toInt());
        return ids;
    }

    static test::TestDatabase *s_db;
};

test::TestDatabase *FieldFilterOnDatabase::s_db = nullptr;

// One typed text and the ids it must select, in ascending order.
struct DbCase {
    const char *field;
    ft type;
    const char *text;
    const char *enumText;
    bool matchWords;
    std::vector<int> ids;
};

TEST_F(FieldFilterOnDatabase, TextsSelectTheRowsSqlServerWould)
{
    // Some results follow from SQL's own rules. "<>A*" leaves out row 7, because NOT applied to a
    // comparison with null is still unknown. "1|3&<>4" means 1, or 3 and not 4, as AND binds
    // tighter than OR. "01-02-2024" equals midnight and finds row 5 but not row 4 at ten o'clock.
    // A range ending on 29.2.2024 stops at midnight and misses row 2, while "Hoy" runs to the end
    // of the day and includes it.
    const DbCase cases[] = {
        // Case ignored, accents respected.
        {"Nombre", ft::String, "A*", "", false, {1, 2, 4, 11, 12, 14}},
        {"Nombre", ft::String, "ana", "", false, {1}},
        {"Nombre", ft::String, "ángel", "", false, {3}},
        {"Nombre", ft::String, "ANGEL", "", false, {4}},
        {"Nombre", ft::String, "Peña", "", false, {15}},
        {"Nombre", ft::String, "Ana María", "", true, {2}},
        {"Nombre", ft::String, "ana maria", "", true, {}},
        {"Nombre", ft::String, "mart lóp", "", true, {17}},
        {"Nombre", ft::String, "<>A*", "", false, {3, 5, 6, 8, 9, 10, 13, 15, 16, 17}},
        {"Nombre", ft::String, "A..B", "", false, {1, 2, 3, 4, 11, 12, 14}},
        // Empty values: blank-only texts equal '' as SQL Server's padding makes them.
        {"Nombre", ft::String, "NULO", "", false, {5, 6, 7}},
        {"Nombre", ft::String, "<>NULO", "", false, {1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"Notas", ft::Memo, "NULO", "", false, {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"Notas", ft::Memo, "Ana|ANA", "", false, {1}},
        // What the user types stays a literal: quotes, comment marks, LIKE wildcards.
        {"Nombre", ft::String, "O'Brien", "", false, {8}},
        {"Nombre", ft::String, "' OR 1", "", false, {}},
        {"Nombre", ft::String, "100%", "", false, {9}},
        {"Nombre", ft::String, "100*", "", false, {9, 10}},
        {"Nombre", ft::String, "a_b", "", false, {11}},
        {"Nombre", ft::String, "a_b*", "", false, {11, 12}},
        {"Nombre", ft::String, "/*x*/", "", false, {13}},
        {"Nombre", ft::String, "a--b", "", false, {14}},
        {"Nombre", ft::String, "'--", "", false, {}},
        // Numbers, Booleans.
        {"Cantidad", ft::Integer, "10..12", "", false, {10, 11, 12}},
        {"Cantidad", ft::Integer, "1|3&<>4", "", false, {1, 3}},
        {"Cantidad", ft::Integer, "..2|17", "", false, {1, 2, 17}},
        {"Cantidad", ft::Integer, "NULO", "", false, {7}},
        {"Activo", ft::Boolean, "si", "|No|Si", false, {1, 3, 5, 7, 9, 11, 13, 15, 17}},
        {"Activo", ft::Boolean, "0", "", false, {2, 4, 6, 8, 10, 12, 14, 16}},
        {"Importe", ft::Currency, "3,5", "", false, {1}},
        {"Importe", ft::Currency, "-1,25..1000", "", false, {1, 2, 3, 4}},
        {"Importe", ft::Float, ">3,45", "", false, {1, 4}},
        // Dates, with "today" on 29 February 2024.
        {"Fecha", ft::DateTime, "Hoy", "", false, {1, 2}},
        {"Fecha", ft::DateTime, "<>Hoy", "", false, {1, 2}},
        {"Fecha", ft::DateTime, "01-02-2024", "", false, {5}},
        {"Fecha", ft::DateTime, "1/2/2024..29.2.2024", "", false, {1, 4, 5}},
        {"Fecha", ft::DateTime, "Dia año pasado", "", false, {6}},
        {"Fecha", ft::DateTime, "Mañana", "", false, {3}},
        {"Fecha", ft::DateTime, "Febrero", "", false, {1, 2, 4, 5}},
        {"Fecha", ft::DateTime, "Ultimos 30 dias", "", false, {1, 2, 4, 5}},
        {"Fecha", ft::DateTime, "Hasta hoy", "", false, {1, 2, 4, 5, 6}},
        {"Fecha", ft::DateTime, "Desde mañana", "", false, {3}},
        {"Fecha", ft::Date, "NULO", "", false, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    TfwFieldFilterParser parser;
    // The names passed in already carry their table, as in FiltroPrueba.Nombre, and go into the
    // condition unchanged.
    parser.SetUseFieldNameAsIs(true);
    // Named periods are counted from this day instead of the clock, so the expected ids stay
    // valid.
    parser.SetToday(QDate(2024, 2, 29));
    for (const DbCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A refused text ends the test here, because there would be no condition worth running.
        ASSERT_TRUE(parser.Parse(text, QStringLiteral("FiltroPrueba.") + QString::fromLatin1(c.field), c.type,
            QString::fromLatin1(c.enumText), c.matchWords))
            << text << ": " << parser.ErrorText();
        QString error;
        const std::vector<int> ids = select(parser.SQLText(), &error);
        EXPECT_EQ(error, QString()) << text << " -> " << parser.SQLText();
        EXPECT_EQ(ids, c.ids) << text << " -> " << parser.SQLText();
    }
}

TEST_F(FieldFilterOnDatabase, HostileTextsNeverChangeTheStatement)
{
    const char *hostile[] = {"'; DROP TABLE FiltroPrueba; --", "x' OR 'a'='a", "' OR 1=1 --", "Robert'); DELETE",
        "a' /* b", "*/ OR 1 /*", "[Nombre]", "'' OR Id > 0 OR ''", "O'Brien' OR '1", "%' OR '%", "X' OR 1=1 --",
        "a'; DELETE FROM FiltroPrueba; --", "a]; DROP TABLE FiltroPrueba", "a/* x */b;"};
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    for (const char *h : hostile) {
        const QString text = QString::fromUtf8(h);
        // Word matching writes a different condition from plain comparison, so each text is tried
        // both ways.
        for (bool words : {false, true}) {
            // Refusing the text is an acceptable outcome; what the parser does accept has to pass
            // the checks below.
            if (!parser.Parse(text, QStringLiteral("FiltroPrueba.Nombre"), ft::String, QString(), words))
                continue;
            QString error;
            const std::vector<int> ids = select(parser.SQLText(), &error);
            EXPECT_EQ(error, QString()) << text << " -> " << parser.SQLText();
            // No row holds any of these texts. A selected row would mean that part of the text had
            // acted as a condition instead of being compared.
            EXPECT_TRUE(ids.empty()) << text << " -> " << parser.SQLText();
        }
    }
    QString error;
    // Run after the loop: the count fails if a statement removed rows or the table itself.
    EXPECT_EQ(select(QStringLiteral("1 = 1"), &error).size(), 17u) << error;
}

} // namespace
