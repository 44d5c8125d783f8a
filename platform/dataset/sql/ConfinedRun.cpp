/*
 * Runs one SQL statement in a read-only PostgreSQL transaction under a restricted role and leaves
 * its rows in m_query. The constructor does all the work in a fixed order: open the transaction,
 * check the role, switch to it, describe the columns, execute. The transaction stays open until
 * the destructor rolls it back. A constructor that throws gets no destructor call, so refuse and
 * failed call end() themselves before throwing.
 */
#include "platform/dataset/sql/ConfinedRun.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <libpq-fe.h>

#include "platform/sql/ConfinedRole.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "platform/sql/Translator.h"

namespace talvo::dataset {

namespace {

// PGconn is libpq's typedef for struct pg_conn, so the handle's type name may take either form.
// Any other driver gives null, which columnList refuses.
PGconn *connectionOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!driver)
        return nullptr;
    const QVariant h = driver->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

// A libpq result freed on every path.
struct Result {
    PGresult *r = nullptr;
    ~Result() { PQclear(r); }
};

// The modifier carries a type's length or precision, and -1 means none: a varchar(20) column has
// modifier 24.
struct Column {
    QString name;
    Oid type = 0;
    int modifier = -1;
};

} // namespace

ConfinedRun::ConfinedRun(sql::SqlSession &session, const QString &statement, int timeoutSeconds)
    : m_db(session.database())
    , m_statement(statement)
    , m_timeoutSeconds(timeoutSeconds < 0 ? 0 : timeoutSeconds)
    , m_query(m_db)
{
    // The BEGIN and ROLLBACK below would otherwise act on the caller's transaction. m_open is
    // still false here, so refuse leaves that one alone.
    if (session.InTransaction())
        refuse(QStringLiteral("La consulta no se ejecuta mientras la conexión tiene una transacción abierta."));
    const sql::Translation t = sql::translate(statement);
    if (t.statementCount > 1 || t.statements.size() != 1)
        refuse(QStringLiteral("La consulta contiene más de una sentencia y no se abre"));
    if (!t.parameters.isEmpty())
        refuse(QStringLiteral("La consulta no puede llevar parámetros."));
    m_sql = t.statements.first();
    if (!session.isOpen())
        session.open();
    begin();
    bool ready = false;
    try {
        ready = sql::confinedRoleReady(m_db);
        if (!ready) {
            // prepareConfinedRole has to run outside the read-only transaction; the role is then
            // checked again in a new one.
            end();
            sql::prepareConfinedRole(m_db);
            begin();
            ready = sql::confinedRoleReady(m_db);
        }
    } catch (const sql::SqlError &) {
        throw;
    } catch (const std::exception &e) {
        refuse(sql::confinedRoleMissingText(m_db.userName(), QString::fromUtf8(e.what())));
    }
    if (!ready)
        refuse(sql::confinedRoleMissingText(m_db.userName(),
            QStringLiteral("el rol tiene derechos, pertenencias u objetos propios que no debe tener")));
    // SET LOCAL lasts only as long as the transaction, so the rollback in end() also restores the
    // session's own role.
    exec(QStringLiteral("SET LOCAL ROLE ") + sql::quoteIdentifier(sql::confinedRoleName()));
    const QString columns = columnList();
    m_query.setForwardOnly(false);
    // The statement travels as a quoted literal, and the column list tells PostgreSQL the shape of
    // the result: a statement returning one integer a ends in AS r(a integer), with the name
    // quoted by quoteIdentifier.
    const QString run = QStringLiteral("SELECT * FROM ") + sql::confinedRunFunction() + u'(' + sql::quotedString(m_sql)
        + QStringLiteral(") AS r(") + columns + u')';
    bool ran = false;
    // "Detener" may cancel it as it cancels the session's own statements.
    const bool stopped = session.RunStoppable([this, &run, &ran] { ran = m_query.exec(run); });
    // PostgreSQL reports 57014 for a statement timeout as well, so the code alone does not prove a
    // stop by the user; a timeout goes on to failed().
    if (!ran && stopped && m_query.lastError().nativeErrorCode() == QLatin1String("57014")) {
        end();
        throw sql::SqlError::stopped(m_statement);
    }
    if (!ran)
        failed(m_query);
}

ConfinedRun::~ConfinedRun()
{
    end();
}

void ConfinedRun::begin()
{
    exec(QStringLiteral("BEGIN"));
    // Set as soon as BEGIN succeeds, so that a failure in the next two statements is rolled back
    // through failed().
    m_open = true;
    exec(QStringLiteral("SET TRANSACTION READ ONLY"));
    exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qint64(m_timeoutSeconds) * 1000));
}

// The rollback also undoes every setting the statement changed; a lock it
// took for the session is let go.
void ConfinedRun::end() noexcept
{
    if (!m_open)
        return;
    // Cleared first, so a repeated call does nothing. ROLLBACK must precede the unlock, because a
    // failed transaction accepts no other query, and a rollback alone keeps session-level advisory
    // locks.
    m_open = false;
    try {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    } catch (...) {
        // A lost connection has ended the transaction anyway.
    }
}

void ConfinedRun::refuse(const QString &text)
{
    end();
    throw sql::SqlError(sql::SqlError::Kind::Other, QString(), m_statement, text);
}

void ConfinedRun::failed(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    const QString state = e.nativeErrorCode();
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    end();
    throw sql::SqlError(sql::SqlError::kindOf(state), state, m_statement, text);
}

void ConfinedRun::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        failed(q);
}

// The result's columns as the run function's column list: the names the
// statement gives them and their exact types, read from the statement's
// description, which runs nothing.
QString ConfinedRun::columnList()
{
    PGconn *conn = connectionOf(m_db);
    if (!conn)
        refuse(QStringLiteral("La conexión no permite ejecutar la consulta de forma restringida."));
    QList<Column> columns;
    {
        // Preparing under the empty name replaces the previous unnamed statement, so nothing has
        // to be deallocated.
        Result prepared {PQprepare(conn, "", m_sql.toUtf8().constData(), 0, nullptr)};
        if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
            const QString state = QString::fromLatin1(PQresultErrorField(prepared.r, PG_DIAG_SQLSTATE));
            const QString text = QString::fromUtf8(PQresultErrorField(prepared.r, PG_DIAG_MESSAGE_PRIMARY));
            end();
            throw sql::SqlError(sql::SqlError::kindOf(state), state, m_statement, text);
        }
        Result described {PQdescribePrepared(conn, "")};
        if (PQresultStatus(described.r) != PGRES_COMMAND_OK)
            refuse(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        for (int i = 0; i < PQnfields(described.r); ++i)
            columns.append(
                {QString::fromUtf8(PQfname(described.r, i)), PQftype(described.r, i), PQfmod(described.r, i)});
    }
    // An UPDATE without RETURNING, for example, describes no columns and ends here before it is
    // run.
    if (columns.isEmpty())
        refuse(QStringLiteral("La consulta solo puede leer datos: debe ser una sola sentencia SELECT que devuelva "
                              "filas."));
    QStringList oids;
    QStringList modifiers;
    for (const Column &c : std::as_const(columns)) {
        oids << QString::number(c.type);
        modifiers << QString::number(c.modifier);
    }
    // Type ids 23 and 1043 with modifiers -1 and 24 give integer and character varying(20).
    // Ordering by position keeps the rows in step with the columns in the loop below.
    QSqlQuery types(m_db);
    if (!types.exec(QStringLiteral("SELECT format_type(t.o, t.m) FROM unnest('{%1}'::oid[], '{%2}'::int[]) WITH "
                                   "ORDINALITY AS t(o, m, i) ORDER BY t.i")
                        .arg(oids.join(u','), modifiers.join(u','))))
        failed(types);
    // A repeated name is numbered as the data set numbers it.
    QStringList list;
    QSet<QString> used;
    for (const Column &c : std::as_const(columns)) {
        if (!types.next())
            failed(types);
        QString name = c.name;
        // Names are compared without case, and the number is added to the original name each time:
        // a, A, a become a, A_1, a_2.
        for (int n = 1; used.contains(name.toLower()); ++n)
            name = c.name + u'_' + QString::number(n);
        used.insert(name.toLower());
        list << sql::quoteIdentifier(name) + u' ' + types.value(0).toString();
    }
    return list.join(QStringLiteral(", "));
}

} // namespace talvo::dataset
