#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/core/Currency.h"

using talvo::sql::SqlError;
using talvo::sql::SqlSession;

namespace {

class Session : public talvo::test::SqlFixtureSuite {
protected:
    static void SetUpTestSuite() { openFixture(QStringLiteral("session")); }
    void TearDown() override
    {
        while (s().InTransaction())
            s().RollbackTrans();
        s().execute(QStringLiteral("DELETE FROM Nombres"));
    }
    // Rows as another session sees them (committed data only).
    static int committedNames()
    {
        QSqlDatabase other = fx->db.connection(QStringLiteral("observer"));
        QSqlQuery q(other);
        q.exec(QStringLiteral("SELECT count(*) FROM fx.Nombres"));
        q.next();
        return q.value(0).toInt();
    }
    static SqlError errorOf(const QString &sql, const talvo::sql::SqlParams &params = {})
    {
        try {
            s().exec(sql, params);
        } catch (const SqlError &e) {
            return e;
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return SqlError(SqlError::Kind::Other, QString(), QString(), QString());
    }
};

TEST_F(Session, SetUpOnConnect)
{
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
        QStringLiteral("TALVOsql - prueba"));
    EXPECT_EQ(
        s().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("1d"));
    s().setCommandTimeout(0);
    EXPECT_EQ(
        s().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("0"));
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT current_setting('lc_messages')")).toString(), QStringLiteral("C"));
}

TEST_F(Session, CommandTimeOutStopsAStatement)
{
    s().setCommandTimeout(1);
    const SqlError e = errorOf(QStringLiteral("SELECT pg_sleep(3)"));
    s().setCommandTimeout(86400);
    EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    EXPECT_EQ(e.statement(), QStringLiteral("SELECT pg_sleep(3)"));
}

TEST_F(Session, NestedTransactionsUseSavepoints)
{
    EXPECT_EQ(s().BeginTrans(), 1);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('uno')"));
    EXPECT_EQ(s().BeginTrans(), 2);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('dos')"));
    EXPECT_EQ(s().BeginTrans(), 3);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('tres')"));
    s().CommitTrans(); // level 3 folds into level 2
    s().RollbackTrans(); // undoes levels 2 and 3
    EXPECT_EQ(s().transactionLevel(), 1);
    EXPECT_EQ(committedNames(), 0);
    s().CommitTrans();
    EXPECT_FALSE(s().InTransaction());
    EXPECT_EQ(committedNames(), 1);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT Nombre FROM Nombres")).toString(), QStringLiteral("uno"));
    EXPECT_THROW(s().CommitTrans(), SqlError);
    EXPECT_THROW(s().RollbackTrans(), SqlError);
}

TEST_F(Session, AFailedStatementDoesNotPoisonTheTransaction)
{
    s().BeginTrans();
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('abc')"));
    const SqlError dup = errorOf(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('ABC')"));
    EXPECT_EQ(dup.kind(), SqlError::Kind::UniqueViolation);
    EXPECT_EQ(dup.sqlState(), QStringLiteral("23505"));
    EXPECT_EQ(dup.statement(), QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('ABC')"));
    EXPECT_THROW(s().exec(QStringLiteral("SELECT 1 / 0")), SqlError);
    EXPECT_THROW(s().exec(QStringLiteral("SELECT nada FROM Nombres")), SqlError);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('def')"));
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

TEST_F(Session, ErrorsAreClassifiedBySqlState)
{
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'NO', 1)")).kind(),
        SqlError::Kind::ForeignKeyViolation);
    const struct {
        const char *state;
        SqlError::Kind kind;
    } cases[] = {
        {"23505", SqlError::Kind::UniqueViolation},
        {"23503", SqlError::Kind::ForeignKeyViolation},
        {"40001", SqlError::Kind::SerializationFailure},
        {"40P01", SqlError::Kind::SerializationFailure},
        {"08006", SqlError::Kind::LostConnection},
        {"57P01", SqlError::Kind::LostConnection},
        {"23502", SqlError::Kind::Other},
        {"", SqlError::Kind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlError::kindOf(QString::fromLatin1(c.state)), c.kind) << c.state;
}

TEST_F(Session, RowsAffectedAndIdentity)
{
    s().BeginTrans();
    EXPECT_EQ(s().execute(QStringLiteral("UPDATE Clientes SET Activo = 1 WHERE Empresa = 1 AND Activo = 0")), 2);
    EXPECT_EQ(s().rowsAffected(), 2);
    EXPECT_EQ(s().execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 'ninguno'")), 0);
    EXPECT_EQ(s().execute(QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C3', :T)"),
                  {{QStringLiteral("T"), QVariant::fromValue(talvo::Currency::parse(QStringLiteral("12.3456")))}}),
        1);
    const QVariant id = s().lastIdentity();
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT Total FROM Facturas WHERE Id = :Id"), {{QStringLiteral("Id"), id}})
                  .toString(),
        QStringLiteral("12.3456"));
    EXPECT_EQ(id.toInt(), s().scalar(QStringLiteral("SELECT MAX(Id) FROM Facturas")).toInt());
    s().RollbackTrans();
}

TEST_F(Session, PreparedStatementRunsWithNewValues)
{
    auto st = s().prepare(QStringLiteral("SELECT Nombre FROM Clientes WHERE Empresa = :PARAM_EMPRESA AND Codigo = "
                                         ":@Codigo OR Codigo = :@Codigo AND 1 = 0"));
    EXPECT_EQ(st.parameterNames(), (QStringList {QStringLiteral("PARAM_EMPRESA"), QStringLiteral("@Codigo")}));
    st.bind(QStringLiteral("PARAM_EMPRESA"), 1);
    st.bind(QStringLiteral("@codigo"), QStringLiteral("C1"));
    st.exec();
    ASSERT_TRUE(st.query().next());
    EXPECT_EQ(st.query().value(0).toString(), QStringLiteral("García"));
    st.bind({{QStringLiteral("PARAM_EMPRESA"), 2}});
    st.exec();
    ASSERT_TRUE(st.query().next());
    EXPECT_EQ(st.query().value(0).toString(), QStringLiteral("Otra Empresa"));
    EXPECT_THROW(st.bind(QStringLiteral("Otro"), 1), SqlError);
    EXPECT_EQ(st.text().left(6), QStringLiteral("SELECT"));
}

TEST_F(Session, PreparedBatchRunsEachStatementWithItsValues)
{
    auto st = s().prepare(QStringLiteral(
        "IF OBJECT_ID('tempdb..#K') IS NOT NULL DROP TABLE #K\nCREATE TABLE #K (Codigo varchar(10))\n"
        "INSERT INTO #K SELECT Codigo FROM Clientes WHERE Empresa = :E\nSELECT COUNT(*) FROM #K WHERE Codigo <> :X"));
    EXPECT_EQ(st.parameterNames(), (QStringList {QStringLiteral("E"), QStringLiteral("X")}));
    const struct {
        int empresa;
        const char *excluded;
        int count;
    } runs[] = {{1, "C1", 6}, {2, "C1", 0}, {1, "c9", 7}};
    for (const auto &r : runs) {
        st.bind({{QStringLiteral("E"), r.empresa}, {QStringLiteral("X"), QString::fromLatin1(r.excluded)}});
        st.exec();
        ASSERT_TRUE(st.query().next());
        EXPECT_EQ(st.query().value(0).toInt(), r.count);
    }
}

TEST_F(Session, ValuesBindExactly)
{
    const struct {
        const char *sql;
        QVariant value;
        const char *expected;
    } cases[] = {
        {"SELECT Codigo FROM Clientes WHERE Saldo = :V",
            QVariant::fromValue(talvo::Currency::parse(QStringLiteral("7.25"))), "C5"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Alta = :V",
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 99)), "C2"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Alta = :V", QDate(2023, 12, 31), "C4"},
        {"SELECT MIN(Codigo) FROM Clientes WHERE Empresa = 1 AND Activo = :V", false, "C2"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre = :V", QStringLiteral("o'brien') OR ('1' = '1"), ""},
    };
    for (const auto &c : cases) {
        const QVariant v = s().scalar(QString::fromUtf8(c.sql), {{QStringLiteral("V"), c.value}});
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.expected)) << c.sql;
    }
    EXPECT_FALSE(s().scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Apellido = :V"),
                        {{QStringLiteral("V"), QVariant()}})
                     .isValid());
}

TEST_F(Session, UpdateLockedReadersWaitForEachOther)
{
    const QString next = QStringLiteral("SELECT MAX(Id) FROM Facturas f WITH (UPDLOCK, HOLDLOCK) WHERE Empresa = :E");
    QSqlDatabase c = fx->db.connection(QStringLiteral("second"));
    QSqlQuery path(c);
    path.exec(QStringLiteral("SET search_path = fx, public"));
    SqlSession other(c);
    other.execute(QStringLiteral("SET LOCK_TIMEOUT 300"));
    s().BeginTrans();
    EXPECT_EQ(s().scalar(next, {{QStringLiteral("E"), 1}}).toInt(), 3);
    try {
        other.scalar(next, {{QStringLiteral("E"), 1}});
        ADD_FAILURE() << "the second reader did not wait";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.what();
    }
    // Readers without the hint do not wait.
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT MAX(Id) FROM Facturas")).toInt(), 3);
    s().CommitTrans();
    EXPECT_EQ(other.scalar(next, {{QStringLiteral("E"), 1}}).toInt(), 3);
}

TEST_F(Session, TextColumnSizesReachTheResult)
{
    QSqlQuery q = s().exec(QStringLiteral("SELECT TOP 1 Codigo, Nombre, [Apellido] FROM Clientes"));
    EXPECT_EQ(q.record().field(0).length(), 10);
    EXPECT_EQ(q.record().field(1).length(), 60);
    EXPECT_EQ(q.record().field(2).length(), 60);
}

TEST_F(Session, MissingParameterValueIsAnError)
{
    const SqlError e = errorOf(QStringLiteral("SELECT Codigo FROM Clientes WHERE Codigo = :Falta"));
    EXPECT_TRUE(e.serverMessage().contains(QStringLiteral("Falta")));
}

TEST_F(Session, LostConnectionIsReportedAsSuch)
{
    talvo::sql::SqlSession::Options o;
    o.applicationTitle = QStringLiteral("victima");
    SqlSession victim(fx->db.connection(QStringLiteral("victim")), o);
    const int pid = victim.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    victim.BeginTrans();
    s().scalar(QStringLiteral("SELECT pg_terminate_backend(:P)"), {{QStringLiteral("P"), pid}});
    try {
        victim.exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.kind(), SqlError::Kind::LostConnection) << e.what();
    }
    EXPECT_FALSE(victim.InTransaction());
}

} // namespace
