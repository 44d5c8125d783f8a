/*
 * Compares rows that a data set reads directly from a PostgreSQL result with the same rows read
 * through QSqlQuery, and checks the text-to-currency parser on its own. The suite shares one
 * database and one session, opened after the time zone is set and closed before it is restored.
 * Each database test starts from a rebuilt table of limit values, opens data sets on it and walks
 * them in key order. Values are compared in type, null state and content, and one test also writes
 * them back and lets the server look for differences.
 */
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "platform/dataset/sql/PgRows.h"
#include "platform/dataset/sql/SqlColumns.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

using namespace talvo::dataset;
using talvo::Currency;

namespace {

// Every column type the program stores, at its limits and NULL, read through
// the libpq rows of the data set and through QSqlQuery. The suite runs in a
// zone with daylight saving, so timestamps on each side of a change show
// whether a conversion moved them.
class PgRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The old zone is kept, along with whether it was set at all, since an unset variable and
        // an empty one read the same through qgetenv. The new zone is in place before the database
        // and session are created.
        s_oldTz = qgetenv("TZ");
        s_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Madrid");
        ::tzset();
        // The session is built on a connection of this database, so the database is created first
        // and, in the teardown, deleted last.
        db = new talvo::test::TestDatabase(QStringLiteral("pgrows"));
        session = new talvo::sql::SqlSession(db->connection(QStringLiteral("pgrows")));
    }
    static void TearDownTestSuite()
    {
        delete session;
        delete db;
        // Putting an empty TZ back where there was none would leave the process with a different
        // environment; tzset then makes the C library read it again.
        if (s_hadTz)
            qputenv("TZ", s_oldTz);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    // Rebuilt before each test, because one of them empties the rows and leaves a copy of the
    // table behind.
    void SetUp() override
    {
        // Rows 1 and 2 hold the integer limits, and the largest amounts that fit 64 bits at four
        // decimals. Madrid clocks jump from 02:00 to 03:00 on 29 March 2026 and go back an hour on
        // 25 October, so rows 1 and 2 stand on either side of the first change and rows 3 and 4
        // around the second. Row 5 is null except for its key.
        db->exec(QStringLiteral(
            "DROP TABLE IF EXISTS dstipos, dstipos_leido;"
            "CREATE TABLE dstipos (Id integer PRIMARY KEY, Corto smallint, Entero integer, Largo bigint, "
            "Importe numeric(19,4), Nombre varchar(40) COLLATE es_ci, Nota text, Dia date, Momento timestamp(3), "
            "Marca boolean, Cantidad float8, Datos bytea);"
            "INSERT INTO dstipos VALUES "
            "(1, -32768, -2147483648, -9223372036854775808, -922337203685477.5807, 'Peñíscola Ñandú ÁÉÍÓÚü', "
            "'Línea uno\nlínea dos con «comillas» y €', '0001-01-01', '2026-03-29 01:59:59.999', true, 0.1, "
            "'\\x00ff5c27'),"
            "(2, 32767, 2147483647, 9223372036854775807, 922337203685477.5807, '', '', '9999-12-31', "
            "'2026-03-29 03:00:00', false, -1e300, '\\x'),"
            "(3, 0, 0, 0, 0.0001, ' espacios ', 'x', '2026-10-25', '2026-10-25 01:59:59', true, 0, '\\x41'),"
            "(4, 1, -1, 1, -0.0001, 'a''b', 'ñ', '2024-02-29', '2026-10-25 03:00:00.5', false, 2.5, '\\x5c'),"
            "(5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    }
    // Returns an open data set owned by the caller. The session and the text have to be set before
    // Open, which runs the query.
    static std::unique_ptr<SqlDataSet> open(const QString &text)
    {
        auto ds = std::make_unique<SqlDataSet>();
        ds->setSession(session);
        ds->setCommandText(text);
        ds->Open();
        return ds;
    }

    static talvo::test::TestDatabase *db;
    static talvo::sql::SqlSession *session;
    static QByteArray s_oldTz;
    static bool s_hadTz;
};

talvo::test::TestDatabase *PgRowsTest::db = nullptr;
talvo::sql::SqlSession *PgRowsTest::session = nullptr;
QByteArray PgRowsTest::s_oldTz;
bool PgRowsTest::s_hadTz = false;

// Both readers use the same ORDER BY, so they can be walked in step and a mismatch belongs to one
// row and one field.
TEST_F(PgRowsTest, EveryTypeReadsAsThroughTheQuery)
{
    const QString select = QStringLiteral("SELECT * FROM dstipos ORDER BY Id");
    auto ds = open(select);
    QSqlQuery q = session->exec(select);
    int row = 0;
    while (q.next()) {
        ASSERT_FALSE(ds->Eof());
        ++row;
        for (Field *f : ds->Fields()) {
            // The driver's value is first brought to the field's type; without that, a numeric
            // column could differ in representation alone.
            const QVariant expected = valueFromSql(q.value(f->FieldName()), f->DataType());
            const QVariant actual = f->Value();
            // Compared apart from the value, because QVariant may find two numbers of different
            // types equal.
            EXPECT_EQ(actual.metaType(), expected.metaType()) << "fila " << row << " " << f->FieldName().toStdString();
            EXPECT_EQ(actual, expected) << "fila " << row << " " << f->FieldName().toStdString();
        }
        ds->Next();
    }
    EXPECT_EQ(row, 5);
    // The loop ends when the query does; this catches a data set with rows left over.
    EXPECT_TRUE(ds->Eof());
    // The data set's rows came from libpq's result, not through the query.
    QSqlQuery direct = session->exec(select);
    RowStore store;
    QList<int> columns;
    // Field i is filled from result column i, as SELECT * gives them in the same order.
    for (int i = 0; i < ds->FieldCount(); ++i)
        columns << i;
    // The last argument limits the fetch: 3 of the 5 rows arrive, and the third has Id 3.
    ASSERT_TRUE(fetchRowsFromResult(direct, store, ds->Fields(), columns, 3));
    EXPECT_EQ(store.rows.size(), 3u);
    EXPECT_EQ(store.rows[2]->value(0), QVariant(3));

    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 1));
    // An amount is held as a count of ten-thousandths, so -922337203685477.5807 is the raw number
    // without its decimal point.
    EXPECT_EQ(ds->FieldByName("Importe")->AsCurrency(), Currency::fromRaw(-9223372036854775807LL));
    EXPECT_EQ(ds->FieldByName("Nombre")->AsString(), QStringLiteral("Peñíscola Ñandú ÁÉÍÓÚü"));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(ds->FieldByName("Datos")->Value().toByteArray(), QByteArray("\x00\xff\x5c\x27", 4));
    // Local wall-clock times as stored, one millisecond apart across the change.
    const QDateTime before = ds->FieldByName("Momento")->AsDateTime();
    EXPECT_EQ(before, QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59, 999)));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 2));
    const QDateTime after = ds->FieldByName("Momento")->AsDateTime();
    EXPECT_EQ(after, QDateTime(QDate(2026, 3, 29), QTime(3, 0)));
    // By the clock face the two times are an hour and a millisecond apart, but that hour does not
    // exist on this day. A conversion through UTC that shifted either one would break this or the
    // comparisons above.
    EXPECT_EQ(before.msecsTo(after), 1);
    EXPECT_EQ(ds->FieldByName("Importe")->AsCurrency(), Currency::fromRaw(9223372036854775807LL));
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), 4));
    EXPECT_EQ(ds->FieldByName("Momento")->AsDateTime(), QDateTime(QDate(2026, 10, 25), QTime(3, 0, 0, 500)));
}

// A result of many rows whose texts repeat: each row reads its own value,
// among values alike but for case, an accent or a trailing blank, empty
// texts and NULLs, beside a column whose values never repeat.
TEST_F(PgRowsTest, RepeatedTextsReadAsEachRowHoldsThem)
{
    // PostgreSQL arrays count from 1, hence the + 1: row 1 takes entry 2, 'norte', row 5 takes
    // entry 6, NULL, and row 6 starts over with 'Norte'.
    db->exec(QStringLiteral("DROP TABLE IF EXISTS dsrepetidos;"
                            "CREATE TABLE dsrepetidos AS SELECT g AS Id, "
                            "(ARRAY['Norte', 'norte', 'Nórte', 'Norte ', '', NULL])[g % 6 + 1]::varchar(10) AS Zona, "
                            "('Código ' || g)::varchar(20) AS Codigo FROM generate_series(1, 2000) g;"));
    const QString select = QStringLiteral("SELECT * FROM dsrepetidos ORDER BY Id");
    auto ds = open(select);
    QSqlQuery q = session->exec(select);
    int row = 0;
    while (q.next()) {
        ASSERT_FALSE(ds->Eof());
        ++row;
        for (const char *name : {"Zona", "Codigo"}) {
            const QVariant expected = valueFromSql(q.value(QLatin1String(name)), FieldType::String);
            const QVariant actual = ds->FieldByName(QLatin1String(name))->Value();
            // Checked separately because a NULL and an empty text both give an empty string from
            // toString.
            EXPECT_EQ(actual.isNull(), expected.isNull()) << "fila " << row << " " << name;
            EXPECT_EQ(actual.toString(), expected.toString()) << "fila " << row << " " << name;
        }
        ds->Next();
    }
    EXPECT_EQ(row, 2000);
    db->exec(QStringLiteral("DROP TABLE dsrepetidos;"));
}

// Values read through the data set and written back by key into rows the
// server emptied leave the table exactly as it was. (The session writes
// Booleans as the 0/1 of the schema's flag columns, which a boolean column
// refuses: Marca stays as it is.)
TEST_F(PgRowsTest, ValuesWrittenBackByKeyAreUnchanged)
{
    db->exec(QStringLiteral("CREATE TABLE dstipos_leido AS SELECT * FROM dstipos;"));
    // Opened before the rows are emptied and read afterwards, so it has to serve the values as
    // they were when it opened.
    auto read = open(QStringLiteral("SELECT * FROM dstipos ORDER BY Id"));
    db->exec(QStringLiteral("UPDATE dstipos SET Corto = NULL, Entero = NULL, Largo = NULL, Importe = NULL, "
                            "Nombre = NULL, Nota = NULL, Dia = NULL, Momento = NULL, Cantidad = NULL, Datos = NULL;"));
    // Opened after the update, so its fields start out null and each non-null value assigned is a
    // real change to be written.
    auto write = open(QStringLiteral("SELECT * FROM dstipos ORDER BY Id"));
    while (!read->Eof()) {
        // The row is found by key and not by position, then edited and posted before the reader
        // moves on.
        ASSERT_TRUE(write->Locate(QStringLiteral("Id"), read->FieldByName("Id")->Value()));
        write->Edit();
        for (Field *f : read->Fields())
            if (f->FieldName().compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0
                && f->FieldName().compare(QLatin1String("Marca"), Qt::CaseInsensitive) != 0)
                write->FieldByName(f->FieldName())->setValue(f->Value());
        write->Post();
        read->Next();
    }
    QSqlQuery differ(db->connection());
    // EXCEPT treats two NULLs as equal, so row 5 does not count as a difference. Running it both
    // ways finds a row present on one side alone; a changed row would count twice.
    ASSERT_TRUE(differ.exec(QStringLiteral("SELECT count(*) FROM ((SELECT * FROM dstipos EXCEPT SELECT * FROM "
                                           "dstipos_leido) UNION ALL (SELECT * FROM dstipos_leido EXCEPT SELECT * "
                                           "FROM dstipos)) d")));
    ASSERT_TRUE(differ.next());
    EXPECT_EQ(differ.value(0).toInt(), 0);
}

// When `read` is false the text must be refused, and `raw` is not looked at.
struct CurrencyTextCase {
    const char *text;
    bool read;
    qint64 raw;
};

class CurrencyText : public ::testing::TestWithParam<CurrencyTextCase> { };

TEST_P(CurrencyText, ReadsExactlyOrLeavesItToTheQuery)
{
    const CurrencyTextCase &c = GetParam();
    qint64 raw = 0;
    const QByteArray text(c.text);
    // The parser gets a pointer and a length and reports refusal by its result, which leaves the
    // value to the slower path through the query.
    EXPECT_EQ(parseCurrencyText(text.constData(), int(text.size()), &raw), c.read) << c.text;
    if (c.read) {
        EXPECT_EQ(raw, c.raw) << c.text;
    }
}

// At four decimals "12.34" is 123400 and ".5" is 5000; "-0.0001" keeps its sign although its whole
// part is zero. "922337203685477.5808" is one step past the 64-bit maximum. A fifth decimal is
// refused, not rounded, and so are exponents, "NaN", a lone sign and empty text.
INSTANTIATE_TEST_SUITE_P(PgRows, CurrencyText,
    ::testing::Values(CurrencyTextCase {"0", true, 0}, CurrencyTextCase {"12.34", true, 123400},
        CurrencyTextCase {"-0.0001", true, -1}, CurrencyTextCase {"922337203685477.5807", true, 9223372036854775807LL},
        CurrencyTextCase {"-922337203685477.5807", true, -9223372036854775807LL},
        CurrencyTextCase {"922337203685477.5808", false, 0}, CurrencyTextCase {"999999999999999.9999", false, 0},
        CurrencyTextCase {"1.23456", false, 0}, CurrencyTextCase {"NaN", false, 0}, CurrencyTextCase {"", false, 0},
        CurrencyTextCase {"-", false, 0}, CurrencyTextCase {"1e5", false, 0}, CurrencyTextCase {".5", true, 5000}));

} // namespace
