#include "platform/sql/SqlSession.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <QTimeZone>

#include <list>

#include "platform/core/Currency.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/Translator.h"

namespace talvo::sql {

SqlError::SqlError(Kind kind, QString sqlState, QString statement, QString serverMessage)
    : MessageError(serverMessage + QStringLiteral("\n") + statement)
    , m_kind(kind)
    , m_sqlState(std::move(sqlState))
    , m_statement(std::move(statement))
    , m_serverMessage(std::move(serverMessage))
{
}

SqlError::Kind SqlError::kindOf(const QString &sqlState)
{
    if (sqlState == u"23505")
        return Kind::UniqueViolation;
    if (sqlState == u"23503")
        return Kind::ForeignKeyViolation;
    if (sqlState == u"40001" || sqlState == u"40P01")
        return Kind::SerializationFailure;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == u"57P01" || sqlState == u"57P02"
        || sqlState == u"57P03")
        return Kind::LostConnection;
    return Kind::Other;
}

namespace {

// Values as PostgreSQL reads them exactly: money as numeric text, dates
// without a time zone, Booleans as the 0/1 the schema stores.
QVariant toDatabase(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return v;
    }
}

QString normalName(QString name)
{
    if (name.startsWith(u':'))
        name.remove(0, 1);
    return name.toLower();
}

} // namespace

// ------------------------------------------------------------------ statement

struct SqlStatement::Data {
    // One PostgreSQL statement of the text: prepared on first run when it
    // has markers, else run as it is.
    struct Part {
        QSqlQuery query;
        QString sql;
        std::vector<int> positions; // marker -> index in names
        bool prepared = false;
    };
    SqlSession *session = nullptr;
    std::vector<Part> parts;
    QString text;
    Translation translation;
    QStringList names; // distinct lower-case names, first use order
    std::vector<QVariant> values; // per distinct name
};

SqlStatement::SqlStatement(std::unique_ptr<Data> data)
    : d(std::move(data))
{
}
SqlStatement::SqlStatement(SqlStatement &&) noexcept = default;
SqlStatement &SqlStatement::operator=(SqlStatement &&) noexcept = default;
SqlStatement::~SqlStatement() = default;

void SqlStatement::bind(const QString &name, const QVariant &value)
{
    const qsizetype i = d->names.indexOf(normalName(name));
    if (i < 0)
        throw SqlError(SqlError::Kind::Other, QString(), d->text,
            QStringLiteral("El parámetro %1 no existe en la sentencia").arg(name));
    d->values[size_t(i)] = value;
}

void SqlStatement::bind(const SqlParams &params)
{
    for (const auto &[name, value] : params)
        bind(name, value);
}

void SqlStatement::exec()
{
    Data &x = *d;
    for (size_t i = 0; i < x.parts.size(); ++i) {
        Data::Part &part = x.parts[i];
        const QStringList &prelude = i == 0 ? x.translation.prelude : QStringList();
        x.session->runGuarded(part.query, x.text, prelude, [&x, &part] {
            if (part.positions.empty())
                return part.query.exec(part.sql);
            if (!part.prepared) {
                if (!part.query.prepare(part.sql))
                    return false;
                part.prepared = true;
            }
            for (size_t m = 0; m < part.positions.size(); ++m)
                part.query.bindValue(int(m), toDatabase(x.values[size_t(part.positions[m])]));
            return part.query.exec();
        });
    }
}

QSqlQuery &SqlStatement::query()
{
    return d->parts.back().query;
}

int SqlStatement::rowsAffected() const
{
    const QSqlQuery &q = d->parts.back().query;
    return q.isActive() ? q.numRowsAffected() : -1;
}

void SqlStatement::releaseResult()
{
    for (Data::Part &part : d->parts) {
        if (part.prepared && part.query.size() < 1000)
            continue;
        part.query = QSqlQuery(d->session->m_db);
        part.prepared = false;
    }
}

QString SqlStatement::text() const
{
    return d->text;
}

QStringList SqlStatement::parameterNames() const
{
    QStringList out;
    for (const QString &p : d->translation.parameters)
        if (!out.contains(p, Qt::CaseInsensitive))
            out << p;
    return out;
}

// ------------------------------------------------------------------ session

// Parameterised writes keep their server-side prepared statement between
// runs, so a repeated write costs one round trip instead of three (prepare,
// execute, deallocate). Only statements without result rows, and the query
// itself never leaves the cache: a caller holding it would see it run again.
struct SqlSession::WriteCache {
    static constexpr size_t capacity = 64;
    using Entry = std::pair<QString, QSqlQuery>;
    std::list<Entry> entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> index;

    QSqlQuery *find(const QString &sql)
    {
        const auto it = index.find(sql);
        if (it == index.end())
            return nullptr;
        entries.splice(entries.begin(), entries, it.value());
        return &it.value()->second;
    }
    void put(const QString &sql, QSqlQuery &&q)
    {
        if (index.contains(sql))
            return;
        entries.emplace_front(sql, std::move(q));
        index.insert(sql, entries.begin());
        if (entries.size() > capacity) {
            index.remove(entries.back().first);
            entries.pop_back();
        }
    }
    void drop(const QString &sql)
    {
        const auto it = index.find(sql);
        if (it == index.end())
            return;
        entries.erase(it.value());
        index.erase(it);
    }
    void clear()
    {
        index.clear();
        entries.clear();
    }

    // INSERT, UPDATE or DELETE that hands back no rows.
    static bool cacheable(const QString &sql)
    {
        qsizetype i = 0;
        while (i < sql.size() && sql.at(i).isSpace())
            ++i;
        const QStringView head = QStringView(sql).mid(i, 7);
        const bool write = head.startsWith(QLatin1String("INSERT "), Qt::CaseInsensitive)
            || head.startsWith(QLatin1String("UPDATE "), Qt::CaseInsensitive)
            || head.startsWith(QLatin1String("DELETE "), Qt::CaseInsensitive);
        return write && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    }
};

SqlSession::SqlSession(QSqlDatabase db)
    : SqlSession(std::move(db), Options())
{
}

SqlSession::SqlSession(QSqlDatabase db, Options options)
    : m_db(std::move(db))
    , m_options(std::move(options))
    , m_writes(std::make_unique<WriteCache>())
{
    // numeric columns (money) arrive as exact text, never through a double.
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (m_db.isOpen())
        setUp();
}

SqlSession::~SqlSession() = default;

void SqlSession::open()
{
    if (!m_db.isOpen()) {
        m_level = 0;
        m_undone = false;
        forgetStatementState();
        if (!m_db.open()) {
            const QSqlError e = m_db.lastError();
            throw SqlError(SqlError::Kind::LostConnection, e.nativeErrorCode(), QString(), e.databaseText());
        }
    }
    setUp();
}

void SqlSession::close()
{
    // Prepared statements go while the connection can still deallocate them.
    forgetStatementState();
    m_db.close();
    m_level = 0;
    m_undone = false;
}

// What belongs to one physical connection: its prepared writes and the
// statement savepoint still to be released.
void SqlSession::forgetStatementState()
{
    m_releasePending = false;
    m_writes->clear();
}

// The release of the last statement savepoint, to go in front of the next
// command in the same simple query (empty when none is pending).
QString SqlSession::takePendingRelease()
{
    if (!m_releasePending)
        return QString();
    m_releasePending = false;
    return QStringLiteral("RELEASE SAVEPOINT talvo_stmt; ");
}

bool SqlSession::isOpen() const
{
    return m_db.isOpen();
}

void SqlSession::setUp()
{
    // A connection just (re)opened holds none of the statements prepared on
    // the one before.
    m_writes->clear();
    QString name = m_options.applicationTitle;
    if (!m_options.login.isEmpty())
        name += QStringLiteral(" - ") + m_options.login;
    simple(QStringLiteral("SET application_name = ") + quotedString(name));
    simple(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    // The server's notices ("... does not exist, skipping") are not for the
    // user's terminal; warnings and errors still come through.
    simple(QStringLiteral("SET client_min_messages = warning"));
    // String literals are written for a server that reads a backslash as an
    // ordinary character. A server, database or role set otherwise would let
    // a backslash in a value end the literal: the setting is made here, and a
    // connection where it does not hold goes no further.
    simple(QStringLiteral("SET standard_conforming_strings = on"));
    QSqlQuery strings(m_db);
    if (!strings.exec(QStringLiteral("SHOW standard_conforming_strings")) || !strings.next()
        || strings.value(0).toString().compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
        throw SqlError(SqlError::Kind::Other, QString(), QStringLiteral("SET standard_conforming_strings = on"),
            QStringLiteral("El servidor no admite standard_conforming_strings = on; la conexión no sigue"));
    // getdate() reads the server clock in this workstation's zone.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty() && QTimeZone(zone).isValid()) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SET TimeZone = ") + quotedString(QString::fromLatin1(zone)));
    }
    // Errors are classified by SQLSTATE; a fixed language keeps logs alike.
    // Only privileged logins may choose it, so a refusal is not an error.
    QSqlQuery lang(m_db);
    lang.exec(QStringLiteral("SET lc_messages = 'C'"));
    setCommandTimeout(m_options.commandTimeoutSeconds);
}

QSqlDatabase SqlSession::database() const
{
    return m_db;
}

SqlSession::Options SqlSession::options() const
{
    return m_options;
}

void SqlSession::setCommandTimeout(int seconds)
{
    m_options.commandTimeoutSeconds = seconds < 0 ? 0 : seconds;
    if (m_db.isOpen())
        simple(QStringLiteral("SET statement_timeout = %1").arg(qint64(m_options.commandTimeoutSeconds) * 1000));
}

int SqlSession::BeginTrans()
{
    refuseWhenUndone(QStringLiteral("BEGIN"));
    if (m_level == 0)
        simple(QStringLiteral("BEGIN"));
    else
        simple(takePendingRelease() + QStringLiteral("SAVEPOINT talvo_level_%1").arg(m_level + 1));
    return ++m_level;
}

void SqlSession::CommitTrans()
{
    if (m_level == 0)
        throw SqlError(SqlError::Kind::Other, QString(), QStringLiteral("COMMIT"),
            QStringLiteral("No hay ninguna transacción activa"));
    refuseWhenUndone(QStringLiteral("COMMIT"));
    // COMMIT, and the release of the level's savepoint, end the statement
    // savepoint made after it too.
    m_releasePending = false;
    if (m_level == 1)
        simple(QStringLiteral("COMMIT"));
    else
        simple(QStringLiteral("RELEASE SAVEPOINT talvo_level_%1").arg(m_level));
    --m_level;
}

void SqlSession::RollbackTrans()
{
    if (m_level == 0)
        throw SqlError(SqlError::Kind::Other, QString(), QStringLiteral("ROLLBACK"),
            QStringLiteral("No hay ninguna transacción activa"));
    const int level = m_level--;
    // Undoing the level undoes the statement savepoint made inside it.
    m_releasePending = false;
    if (m_undone) {
        // The server has undone the whole transaction already: the outer
        // levels only end here.
        if (m_level == 0)
            m_undone = false;
        return;
    }
    try {
        if (level == 1) {
            simple(QStringLiteral("ROLLBACK"));
        } else {
            simple(QStringLiteral("ROLLBACK TO SAVEPOINT talvo_level_%1").arg(level));
            simple(QStringLiteral("RELEASE SAVEPOINT talvo_level_%1").arg(level));
        }
    } catch (const SqlError &error) {
        if (error.kind() != SqlError::Kind::LostConnection)
            undoWholeTransaction();
        throw;
    }
}

// A level that could not be undone may have left its work in the
// transaction, where a commit of an outer level would keep it. The whole
// transaction goes instead; the outer levels stay counted so that their
// owners end them, and until the last one ends every statement and commit
// is refused. When not even that works the connection is closed: the server
// then discards the transaction, and the next statement fails as a lost
// connection.
void SqlSession::undoWholeTransaction()
{
    m_releasePending = false;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("ROLLBACK"))) {
        close();
        return;
    }
    m_undone = m_level > 0;
}

void SqlSession::refuseWhenUndone(const QString &statementText) const
{
    if (m_undone)
        throw SqlError(SqlError::Kind::Other, QString(), statementText,
            QStringLiteral("La transacción se ha deshecho entera porque no se pudo deshacer una parte de ella; "
                           "no admite más operaciones hasta que termine"));
}

bool SqlSession::InTransaction() const
{
    return m_level > 0;
}

int SqlSession::transactionLevel() const
{
    return m_level;
}

QSqlQuery SqlSession::exec(const QString &tsql, const SqlParams &params)
{
    const Translation t = translate(tsql);
    QSqlQuery q(m_db);
    if (t.statementCount == 0) {
        m_rowsAffected = 0;
        return q;
    }
    const auto valueOf = [&](const QString &marker) {
        const QString wanted = normalName(marker);
        const auto it
            = std::find_if(params.begin(), params.end(), [&](const auto &p) { return normalName(p.first) == wanted; });
        if (it == params.end())
            throw SqlError(
                SqlError::Kind::Other, QString(), tsql, QStringLiteral("Falta el valor del parámetro %1").arg(marker));
        return toDatabase(it->second);
    };
    std::vector<std::vector<QVariant>> values;
    for (const QStringList &markers : t.statementParameters) {
        values.emplace_back();
        for (const QString &marker : markers)
            values.back().push_back(valueOf(marker));
    }
    // A batch runs statement by statement; its rows are the last one's.
    for (qsizetype s = 0; s < t.statements.size(); ++s) {
        const QString &sql = t.statements[s];
        const std::vector<QVariant> &v = values[size_t(s)];
        const QStringList &prelude = s == 0 ? t.prelude : QStringList();
        if (!v.empty() && WriteCache::cacheable(sql)) {
            runWrite(sql, v, tsql, prelude);
            q = QSqlQuery(m_db);
            continue;
        }
        q = QSqlQuery(m_db);
        runGuarded(q, tsql, prelude, [&] {
            if (v.empty())
                return q.exec(sql);
            if (!q.prepare(sql))
                return false;
            for (size_t i = 0; i < v.size(); ++i)
                q.bindValue(int(i), v[i]);
            return q.exec();
        });
    }
    return q;
}

// A parameterised write through its cached prepared statement. Whatever
// goes wrong, the statement is dropped (after the failed statement has been
// undone) and the next run prepares it afresh.
void SqlSession::runWrite(
    const QString &sql, const std::vector<QVariant> &values, const QString &statementText, const QStringList &prelude)
{
    QSqlQuery *cached = m_writes->find(sql);
    QSqlQuery fresh;
    if (!cached)
        fresh = QSqlQuery(m_db);
    QSqlQuery &q = cached ? *cached : fresh;
    try {
        runGuarded(q, statementText, prelude, [&] {
            if (!cached && !q.prepare(sql))
                return false;
            for (size_t i = 0; i < values.size(); ++i)
                q.bindValue(int(i), values[i]);
            return q.exec();
        });
    } catch (...) {
        if (cached)
            m_writes->drop(sql);
        throw;
    }
    if (!cached)
        m_writes->put(sql, std::move(fresh));
}

int SqlSession::execute(const QString &tsql, const SqlParams &params)
{
    exec(tsql, params);
    return m_rowsAffected < 0 ? 0 : m_rowsAffected;
}

QVariant SqlSession::scalar(const QString &tsql, const SqlParams &params)
{
    QSqlQuery q = exec(tsql, params);
    if (q.isActive() && q.isSelect() && q.next())
        return q.value(0);
    return QVariant();
}

SqlStatement SqlSession::prepare(const QString &tsql)
{
    auto data = std::make_unique<SqlStatement::Data>();
    data->session = this;
    data->text = tsql;
    data->translation = translate(tsql);
    const Translation &t = data->translation;
    for (qsizetype s = 0; s < t.statements.size(); ++s) {
        SqlStatement::Data::Part part;
        part.query = QSqlQuery(m_db);
        part.sql = t.statements[s];
        for (const QString &p : t.statementParameters[s]) {
            const QString n = normalName(p);
            int i = int(data->names.indexOf(n));
            if (i < 0) {
                i = int(data->names.size());
                data->names << n;
                data->values.emplace_back();
            }
            part.positions.push_back(i);
        }
        data->parts.push_back(std::move(part));
    }
    if (data->parts.empty()) {
        // Only options (SET NOCOUNT ON): a statement that does nothing.
        SqlStatement::Data::Part part;
        part.query = QSqlQuery(m_db);
        part.sql = QStringLiteral("SELECT 1 WHERE false");
        data->parts.push_back(std::move(part));
    }
    return SqlStatement(std::move(data));
}

int SqlSession::rowsAffected() const
{
    return m_rowsAffected;
}

QVariant SqlSession::lastIdentity()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT scope_identity()")) || !q.next() || q.value(0).isNull())
        return QVariant();
    return q.value(0);
}

// Runs `run` on q; inside a transaction a savepoint around it keeps a failed
// statement from aborting the transaction, as SQL Server does.
void SqlSession::runGuarded(
    QSqlQuery &q, const QString &statementText, const QStringList &prelude, const std::function<bool()> &run)
{
    refuseWhenUndone(statementText);
    const bool guarded = m_level > 0;
    if (guarded)
        simple(takePendingRelease() + QStringLiteral("SAVEPOINT talvo_stmt"));
    const auto fail = [&](const QSqlError &e) {
        SqlError error = classify(e, statementText);
        if (error.kind() == SqlError::Kind::LostConnection) {
            m_level = 0;
            forgetStatementState();
        } else if (guarded) {
            QSqlQuery undo(m_db);
            undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT talvo_stmt"));
            undo.exec(QStringLiteral("RELEASE SAVEPOINT talvo_stmt"));
        }
        throw error;
    };
    for (const QString &sql : prelude) {
        QSqlQuery lock(m_db);
        if (!lock.exec(sql))
            fail(lock.lastError());
    }
    if (!run())
        fail(q.lastError());
    m_rowsAffected = q.numRowsAffected();
    m_releasePending = guarded;
}

SqlError SqlSession::classify(const QSqlError &e, const QString &statementText)
{
    const QString state = e.nativeErrorCode();
    SqlError::Kind kind = SqlError::kindOf(state);
    if (kind == SqlError::Kind::Other && (state.isEmpty() || e.type() == QSqlError::ConnectionError)) {
        // libpq reports a broken link without a SQLSTATE: ask the server.
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT 1")))
            kind = SqlError::Kind::LostConnection;
    }
    QString message = e.databaseText();
    if (message.isEmpty())
        message = e.driverText();
    return SqlError(kind, state, statementText, message.trimmed());
}

// Runs one of the session's own control statements.
void SqlSession::simple(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        SqlError error = classify(q.lastError(), sql);
        if (error.kind() == SqlError::Kind::LostConnection) {
            m_level = 0;
            forgetStatementState();
        }
        throw error;
    }
}

} // namespace talvo::sql
