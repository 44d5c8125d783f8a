#include "platform/sql/SqlSession.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <libpq-fe.h>

#include "platform/core/Currency.h"
#include "platform/sql/SqlCancel.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/Translator.h"

namespace talvo::sql {

SqlError::SqlError(Kind kind, QString sqlState, QString statement, QString message)
    : MessageError(message)
    , m_kind(kind)
    , m_sqlState(std::move(sqlState))
    , m_statement(std::move(statement))
    , m_serverMessage(std::move(message))
{
}

SqlError::SqlError(Kind kind, QString sqlState, QString statement, QString serverMessage, Diagnostics diagnostics)
    : MessageError(userText(kind, sqlState, statement, serverMessage, diagnostics))
    , m_kind(kind)
    , m_sqlState(std::move(sqlState))
    , m_statement(std::move(statement))
    , m_serverMessage(std::move(serverMessage))
    , m_diagnostics(std::move(diagnostics))
    , m_reportedByServer(true)
{
}

QString SqlError::logText() const
{
    QString text = m_sqlState.isEmpty()
        ? m_serverMessage
        : QStringLiteral("SQLSTATE ") + m_sqlState + QStringLiteral(": ") + m_serverMessage;
    if (!m_diagnostics.detail.isEmpty())
        text += u' ' + m_diagnostics.detail;
    if (!m_statement.isEmpty())
        text += u' ' + m_statement;
    return text;
}

namespace {

QString quotedName(const QString &name)
{
    return u'"' + name + u'"';
}

// The key of the server's detail ("Key (empresa, codigo)=(1, 5) already
// exists.") as "(empresa, codigo) = (1, 5)"; empty when the detail has none.
QString keyOfDetail(const QString &detail)
{
    static const QRegularExpression key(QStringLiteral("\\(([^()]*)\\)=\\((.*)\\)"));
    const QRegularExpressionMatch m = key.match(detail);
    return m.hasMatch() ? QStringLiteral("(%1) = (%2)").arg(m.captured(1), m.captured(2)) : QString();
}

} // namespace

QString SqlError::userText(
    Kind kind, const QString &sqlState, const QString &statement, const QString &serverMessage, const Diagnostics &d)
{
    const QString ofTable = d.table.isEmpty() ? QString() : QStringLiteral(" de la tabla ") + quotedName(d.table);
    switch (kind) {
    case Kind::UniqueViolation: {
        QString text = QStringLiteral("Ya existe otro registro con la misma clave");
        if (!d.table.isEmpty())
            text += QStringLiteral(" en la tabla ") + quotedName(d.table);
        if (const QString key = keyOfDetail(d.detail); !key.isEmpty())
            text += QStringLiteral(": ") + key;
        else if (!d.constraint.isEmpty())
            text += QStringLiteral(" (clave ") + quotedName(d.constraint) + u')';
        return text + u'.';
    }
    case Kind::ForeignKeyViolation:
        // The server names the table whose rows refer to the other.
        if (statement.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            return QStringLiteral("No se puede borrar el registro porque otros registros")
                + (d.table.isEmpty() ? QString() : QStringLiteral(" de la tabla ") + quotedName(d.table))
                + QStringLiteral(" hacen referencia a él.");
        return QStringLiteral("Un valor del registro") + ofTable
            + QStringLiteral(" hace referencia a un registro que no existe")
            + (d.constraint.isEmpty() ? QString() : QStringLiteral(" (relación ") + quotedName(d.constraint) + u')')
            + u'.';
    case Kind::ValueTooLong: {
        // The server names no column here; the size is the number of its
        // type ("character varying(30)") in any language.
        static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
        const QRegularExpressionMatch m = size.match(serverMessage);
        return QStringLiteral("Un texto es más largo de lo que admite su campo")
            + (m.hasMatch() ? QStringLiteral(": admite como máximo %1 caracteres").arg(m.captured(1)) : QString())
            + u'.';
    }
    case Kind::NotNullViolation:
        if (d.column.isEmpty())
            return QStringLiteral("Falta un valor obligatorio.");
        return QStringLiteral("Falta un valor obligatorio: el campo ") + quotedName(d.column) + ofTable
            + QStringLiteral(" no puede quedar vacío.");
    case Kind::SerializationFailure:
        return QStringLiteral("Otro usuario estaba modificando los mismos datos a la vez y la operación no se ha "
                              "completado. Vuelva a intentarlo.");
    case Kind::Canceled:
        return QString::fromUtf8(StoppedByUserMessage);
    case Kind::LostConnection:
        return QStringLiteral("Se ha perdido la conexión con el servidor de base de datos.");
    case Kind::Other:
        break;
    }
    // A function of the program's own schema stops with its own text.
    if (sqlState == u"P0001" && !serverMessage.isEmpty())
        return serverMessage;
    if (sqlState == u"57014")
        return QStringLiteral("La operación se ha cancelado: ha superado el tiempo de espera.");
    if (sqlState == u"55P03")
        return QStringLiteral("Los datos están bloqueados por otro usuario. Vuelva a intentarlo en unos momentos.");
    if (sqlState == u"42703" || sqlState == u"42P01") {
        // The server quotes the missing name first ("column "nada" does not
        // exist"); a script's author needs it to find the mistake.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        const QRegularExpressionMatch m = quoted.match(serverMessage);
        const QString what = sqlState == u"42703" ? QStringLiteral("el campo ") : QStringLiteral("la tabla ");
        if (m.hasMatch())
            return QStringLiteral("La base de datos no tiene ") + what + quotedName(m.captured(1))
                + QStringLiteral(" que la operación necesita: puede ser de otra versión del programa.");
        return QStringLiteral("La base de datos no tiene una tabla o un campo que la operación necesita: puede ser "
                              "de otra versión del programa.");
    }
    if (sqlState == u"3D000")
        return QStringLiteral("La base de datos no existe.");
    if (sqlState.startsWith(QLatin1String("23")))
        return QStringLiteral("Un valor del registro") + ofTable
            + QStringLiteral(" no cumple una regla de la base de datos")
            + (d.constraint.isEmpty() ? QString() : QStringLiteral(" (") + quotedName(d.constraint) + u')') + u'.';
    if (sqlState.isEmpty())
        return QStringLiteral("Error de la base de datos.");
    return QStringLiteral("Error de la base de datos (código %1).").arg(sqlState);
}

SqlError::Kind SqlError::kindOf(const QString &sqlState)
{
    if (sqlState == u"23505")
        return Kind::UniqueViolation;
    if (sqlState == u"23503")
        return Kind::ForeignKeyViolation;
    if (sqlState == u"40001" || sqlState == u"40P01")
        return Kind::SerializationFailure;
    if (sqlState == u"22001")
        return Kind::ValueTooLong;
    if (sqlState == u"23502")
        return Kind::NotNullViolation;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == u"57P01" || sqlState == u"57P02"
        || sqlState == u"57P03")
        return Kind::LostConnection;
    return Kind::Other;
}

SqlError SqlError::stopped(const QString &statement)
{
    return SqlError(Kind::Canceled, QStringLiteral("57014"), statement, QString::fromUtf8(StoppedByUserMessage));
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

// The server keeps the generic plan it made of a prepared statement, made
// from the table sizes of that moment: a lookup first prepared over a
// nearly empty table keeps scanning it whole while a long transaction fills
// it (an invoicing run writes thousands of invoices in one). A statement is
// prepared again when its runs reach 64, 256, 1 024... so that its plan
// follows the tables at a cost that stays small however long the run.
struct ReplanCount {
    quint64 runs = 0;
    quint64 next = 64;
    // Counts one run; true when the statement is to be prepared again first.
    bool due()
    {
        if (++runs < next)
            return false;
        next *= 4;
        return true;
    }
};

QString normalName(QString name)
{
    if (name.startsWith(u':'))
        name.remove(0, 1);
    return name.toLower();
}

// Functions a read may call without changing anything: the server's own
// and the helpers of the program's runtime schema that translated
// statements call. Any other function may write, lock or change a setting.
bool changesNothing(const QString &function)
{
    static const QSet<QString> pure = [] {
        QSet<QString> names;
        for (const char *name :
            {"abs", "age", "array_agg", "avg", "bool_and", "bool_or", "btrim", "ceil", "ceiling", "char_length",
                "charindex", "coalesce", "concat", "concat_ws", "count", "date_part", "date_trunc", "dense_rank",
                "every", "exp", "extract", "first_value", "floor", "format", "getdate", "greatest", "isnumeric", "lag",
                "last_value", "lead", "least", "left", "len", "length", "ln", "log", "lower", "lpad", "ltrim",
                "make_date", "max", "md5", "min", "mod", "now", "nullif", "octet_length", "position", "power", "rank",
                "regexp_replace", "repeat", "replace", "reverse", "right", "round", "row_number", "rpad", "rtrim",
                "scope_identity", "sign", "space", "split_part", "sqrt", "str", "string_agg", "strpos", "stuff",
                "substr", "substring", "sum", "talvo_datefirst", "talvo_datetime_text", "talvo_fold", "talvo_like",
                "talvo_like_regex", "talvo_replace", "talvo_textcat", "talvo_to_datetime", "talvo_ts_minus_days",
                "talvo_ts_plus_days", "to_char", "to_date", "to_number", "to_timestamp", "trim", "trunc", "upper",
                // Words of the language written before a parenthesis.
                "all", "and", "any", "as", "between", "by", "case", "cast", "char", "character", "decimal", "distinct",
                "else", "except", "exists", "filter", "from", "having", "ilike", "in", "intersect", "is", "join",
                "like", "not", "numeric", "on", "or", "over", "select", "some", "then", "timestamp", "union", "using",
                "values", "varchar", "when", "where", "within"})
            names.insert(QString::fromLatin1(name));
        return names;
    }();
    if (function.startsWith(QLatin1String("datepart_")) || function.startsWith(QLatin1String("dateadd_"))
        || function.startsWith(QLatin1String("datediff_")))
        return true;
    return pure.contains(function);
}

// Functions of the database that areas declare as changing nothing.
std::mutex g_declaredMutex;
QSet<QString> g_declaredChangingNothing;

bool declaredChangingNothing(const QString &function)
{
    const std::lock_guard lock(g_declaredMutex);
    return g_declaredChangingNothing.contains(function);
}

// A query on the same result as `q` (its rows and its position), for the
// read memo: the copy Qt keeps for that, whose use it discourages since the
// two move together; the memo puts a taken result back before its first row.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QSqlQuery sharedResult(const QSqlQuery &q)
{
    return QSqlQuery(q);
}
QT_WARNING_POP

// How a read is judged: for its savepoint, with the functions known here;
// for the read memo, with those declared as changing nothing too.
enum class ReadCheck { Savepoint, Memo };

// True for a SELECT (PostgreSQL text) that changes nothing on the server:
// no row locks, no SELECT INTO, no function that might write or change a
// setting. Undoing it undoes nothing, so it needs no savepoint of its own.
// Whatever is not plainly such a read counts as a change.
bool readsOnly(const QString &sql, ReadCheck check = ReadCheck::Savepoint)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    bool first = true;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name; a doubled quote stays inside.
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close + 1;
            // A function named in quotes is not known.
            if (c == u'"' && i < n && sql.at(i) == u'(')
                return false;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' || sql.at(i) == u'$'))
                ++i;
            const QString word = sql.mid(start, i - start).toLower();
            if (first && word != u"select")
                return false;
            first = false;
            // A prefixed literal (E'..', B'..') is not read through.
            if (word == u"for" || word == u"into" || (i < n && sql.at(i) == u'\''))
                return false;
            qsizetype next = i;
            while (next < n && sql.at(next).isSpace())
                ++next;
            if (next < n && sql.at(next) == u'('
                && ((start > 0 && sql.at(start - 1) == u'.')
                    || !(changesNothing(word) || (check == ReadCheck::Memo && declaredChangingNothing(word)))))
                return false;
            continue;
        }
        // Comments, dollar quoting and a second statement are not read
        // through.
        if (c == u'$' || c == u';'
            || ((c == u'-' || c == u'/') && i + 1 < n && (sql.at(i + 1) == u'-' || sql.at(i + 1) == u'*')))
            return false;
        ++i;
    }
    return !first;
}

// True for an INSERT (PostgreSQL text) of one row of values that reads
// nothing: INSERT INTO ... VALUES (...) and nothing after, no SELECT in it.
// Its count is one whenever it succeeds.
bool insertsOneRow(const QString &sql)
{
    if (!sql.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive))
        return false;
    const qsizetype n = sql.size();
    int depth = 0;
    bool values = false; // inside the row of values, or past it
    bool ended = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (ended && !c.isSpace())
            return false;
        if (c == u'\'' || c == u'"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close;
            continue;
        }
        if (c.isLetter() && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))) {
            qsizetype end = i;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            if (word.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
                return false;
            if (depth == 0 && word.compare(QLatin1String("values"), Qt::CaseInsensitive) == 0)
                values = true;
            i = end - 1;
            continue;
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0 && values)
                ended = true;
        } else if (c == u';' || c == u'$') {
            return false;
        }
    }
    return ended;
}

} // namespace

// ------------------------------------------------------------------ statement

struct SqlStatement::Data {
    // One PostgreSQL statement of the text: run through the session's
    // prepared statements when it has markers, else run as it is.
    struct Part {
        QSqlQuery query;
        QString sql;
        std::vector<int> positions; // marker -> index in names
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
        SqlSession &session = *x.session;
        if (part.positions.empty()) {
            session.runGuarded(part.query, x.text, prelude, QString(), part.sql, readsOnly(part.sql));
            continue;
        }
        std::vector<QVariant> values;
        values.reserve(part.positions.size());
        for (const int position : part.positions)
            values.push_back(toDatabase(x.values[size_t(position)]));
        // Its count is read from its query: it runs at once.
        session.runCached(part.query, part.sql, values, x.text, prelude, false);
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
    for (Data::Part &part : d->parts)
        part.query = QSqlQuery(d->session->m_db);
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

// Parameterised statements stay prepared on the server, by their text, so
// that a repeated one costs one round trip instead of three (prepare,
// execute, deallocate). The least recently run goes when the cache is full.
struct SqlSession::StatementCache {
    struct Entry {
        QString sql;
        QString name;
        ReplanCount replan;
    };
    std::list<Entry> entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> index;

    Entry *find(const QString &sql)
    {
        const auto it = index.find(sql);
        if (it == index.end())
            return nullptr;
        entries.splice(entries.begin(), entries, it.value());
        return &*it.value();
    }
    // Returns the name of the statement it let go to make room (empty when none).
    QString put(const QString &sql, const QString &name)
    {
        if (index.contains(sql))
            return QString();
        entries.push_front({sql, name, {}});
        index.insert(sql, entries.begin());
        if (entries.size() <= size_t(SqlSession::PreparedStatementCapacity))
            return QString();
        QString evicted = entries.back().name;
        index.remove(entries.back().sql);
        entries.pop_back();
        return evicted;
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
    static bool writesWithoutRows(const QString &sql)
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
    , m_statements(std::make_unique<StatementCache>())
{
    // numeric columns (money) arrive as exact text, never through a double.
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (m_db.isOpen())
        setUp();
}

SqlSession::~SqlSession()
{
    // A scope that outlives its session has nothing left to end.
    for (StopScope *scope = m_stopScope; scope; scope = scope->m_previous)
        scope->m_session = nullptr;
    // Sessions may share one physical connection: one that stays open keeps
    // none of the statements this session prepared.
    if (m_db.isOpen() && m_level == 0 && !m_running) {
        for (const StatementCache::Entry &entry : m_statements->entries)
            m_deallocations << entry.name;
        QStringList names;
        if (const QString text = takeDeallocations(names); !text.isEmpty()) {
            QSqlQuery q(m_db);
            q.exec(text);
        }
    }
}

// The helper thread of a stop scope: it runs one statement at a time for
// the session's thread, which waits for it to end.
struct SqlSession::StopScope::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool done = false;
    bool quit = false;
    std::thread thread;

    Worker()
        : thread([this] { loop(); })
    {
    }
    ~Worker()
    {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }
    void loop()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return quit || job; });
            if (!job)
                return;
            const std::function<void()> run = std::exchange(job, nullptr);
            lock.unlock();
            run();
            lock.lock();
            done = true;
            wake.notify_all();
        }
    }
    void start(std::function<void()> run)
    {
        const std::lock_guard lock(mutex);
        done = false;
        job = std::move(run);
        wake.notify_all();
    }
    // True once the job has ended, waiting at most `ms` for it.
    bool waitFor(int ms)
    {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

SqlSession::StopScope::StopScope(SqlSession &session, std::function<bool()> stopRequested)
    : m_session(&session)
    , m_previous(session.m_stopScope)
    , m_stopRequested(std::move(stopRequested))
{
    session.m_stopScope = this;
}

// Scopes end in the reverse order of their making.
SqlSession::StopScope::~StopScope()
{
    if (m_session)
        m_session->m_stopScope = m_previous;
}

// `work` on the scope's helper thread, the session's thread asking the
// scope whether to stop while it waits. The connection is used by one
// thread at a time: this one touches it again only once the helper is done.
bool SqlSession::RunStoppable(const std::function<void()> &work)
{
    m_cancelSent = false;
    StopScope *scope = m_stopScope;
    if (!scope) {
        work();
        return false;
    }
    if (!scope->m_worker)
        scope->m_worker = std::make_unique<StopScope::Worker>();
    StopScope::Worker &worker = *scope->m_worker;
    const SqlCancel cancel(m_db);
    std::exception_ptr failure;
    m_running = true;
    m_runningCancel = &cancel;
    m_runningWorker = &worker;
    worker.start([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    bool stop = false;
    while (!worker.waitFor(50)) {
        if (!stop) {
            try {
                stop = scope->m_stopRequested && scope->m_stopRequested();
            } catch (...) {
                // A poll that fails cannot keep the stop window alive: the
                // statement is stopped instead of waited for blindly.
                stop = true;
            }
        }
        // A request that could not be delivered is tried again.
        if (stop && !m_cancelSent)
            m_cancelSent = cancel.send();
    }
    m_running = false;
    m_runningCancel = nullptr;
    m_runningWorker = nullptr;
    if (failure)
        std::rethrow_exception(failure);
    return m_cancelSent;
}

int SqlSession::runStoppable(QSqlQuery &q, const QString &text, int commands)
{
    int ran = 0;
    RunStoppable([&] { ran = runWithHead(q, text, commands); });
    if (ran < 0)
        m_cancelSent = false;
    return ran;
}

void SqlSession::refuseWhileRunning(const QString &statementText) const
{
    if (m_running)
        throw SqlError(SqlError::Kind::Other, QString(), statementText,
            QStringLiteral("La conexión está ejecutando otra sentencia; espere a que termine o deténgala"));
}

// Asked from inside the wait of a statement under way (the connection is
// being closed): the statement is cancelled and waited for.
void SqlSession::stopRunning() noexcept
{
    if (!m_running || !m_runningWorker)
        return;
    if (m_runningCancel && !m_cancelSent)
        m_cancelSent = m_runningCancel->send();
    while (!m_runningWorker->waitFor(50)) { }
}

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
    stopRunning();
    // The server lets go of the connection's prepared statements with it.
    forgetStatementState();
    m_db.close();
    m_level = 0;
    m_undone = false;
}

// What belongs to one physical connection: its prepared statements, those
// still to be let go, and the statement savepoint still to be released.
void SqlSession::forgetStatementState()
{
    m_designs.clear();
    m_reads.clear();
    m_pending.clear();
    m_skippedLevels.clear();
    m_statements->clear();
    m_deallocations.clear();
    m_savepointClean = false;
    ++m_connection;
    ++m_lockScope;
}

// Unique in the process: sessions may share one physical connection.
QString SqlSession::newStatementName()
{
    static std::atomic<quint64> names {0};
    return QStringLiteral("talvo_p%1").arg(++names);
}

// The translation marks its values with '?'; the server numbers them. A '?'
// inside a string literal is text.
QString SqlSession::prepareText(const QString &name, const QString &sql)
{
    QString text = QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ");
    text.reserve(text.size() + sql.size() + 16);
    bool inString = false;
    int marker = 0;
    for (const QChar ch : sql) {
        if (ch == u'?' && !inString) {
            text += u'$';
            text += QString::number(++marker);
            continue;
        }
        if (ch == u'\'')
            inString = !inString;
        text += ch;
    }
    return text;
}

// EXECUTE with the values written as literals by the driver, exactly as the
// driver's own prepared queries send them; a value that is null for the
// driver (a null string, date...) goes as NULL.
QString SqlSession::executeText(const QString &name, const std::vector<QVariant> &values) const
{
    QString text = QStringLiteral("EXECUTE ") + name;
    if (values.empty())
        return text;
    const QSqlDriver *driver = m_db.driver();
    text += QStringLiteral(" (");
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        QSqlField field(QString(), v.metaType());
        const bool null = v.isNull() || (v.metaType() == QMetaType::fromType<QString>() && v.toString().isNull())
            || (v.metaType() == QMetaType::fromType<QByteArray>() && v.toByteArray().isNull());
        if (!null)
            field.setValue(v);
        if (i > 0)
            text += QStringLiteral(", ");
        text += driver->formatValue(field);
    }
    text += u')';
    return text;
}

// The statements let go of since the last statement that carried them, as
// commands to go in front of the next one whose text cannot fail to parse.
// A prepared statement is no part of a transaction: its DEALLOCATE holds
// whatever becomes of the transaction it is sent in.
QString SqlSession::takeDeallocations(QStringList &writes)
{
    QString text;
    for (const QString &name : std::as_const(m_deallocations)) {
        text += QStringLiteral("DEALLOCATE ") + name + QStringLiteral("; ");
        writes << QString();
    }
    m_deallocations.clear();
    return text;
}

// The commands not sent yet, to go in front of the next command in the same
// simple query (empty when none is pending); `writes` gets, for each, the
// program's text of a deferred write, empty for the session's own.
QString SqlSession::takePending(QStringList &writes)
{
    QString text;
    for (const Pending &p : m_pending) {
        switch (p.kind) {
        case Pending::Kind::ReleaseLevel:
            text += QStringLiteral("RELEASE SAVEPOINT talvo_level_%1; ").arg(p.level);
            break;
        case Pending::Kind::ReleaseStatement:
            text += QStringLiteral("RELEASE SAVEPOINT talvo_stmt; ");
            break;
        case Pending::Kind::StartLevel:
            text += QStringLiteral("SAVEPOINT talvo_level_%1; ").arg(p.level);
            break;
        case Pending::Kind::Write:
            text += p.command + QStringLiteral("; ");
            break;
        }
        writes << (p.kind == Pending::Kind::Write ? p.statement : QString());
    }
    m_pending.clear();
    return text;
}

QString SqlSession::takePendingBeforeInnermostLevel(bool *levelSkipped, QStringList &writes)
{
    const auto start = pendingStart(m_level);
    *levelSkipped = start != m_pending.end();
    if (!*levelSkipped)
        return takePending(writes);
    // What follows the innermost level's savepoint was done inside it and
    // stays pending with it.
    std::vector<Pending> kept(start, m_pending.end());
    m_pending.erase(start, m_pending.end());
    QString text = takePending(writes);
    m_pending = std::move(kept);
    return text;
}

// A write that cannot fail but for the server itself (an unguarded one),
// which hands back nothing but its count, known before it runs: it goes in
// front of the session's next command, in the same round trip, where it
// would have run had it been sent now. Its failure undoes the whole
// transaction then, as it would have now.
void SqlSession::deferWrite(const QString &command, const QString &statementText)
{
    const auto start = pendingStart(m_level);
    if (start != m_pending.end()
        && std::find(m_skippedLevels.begin(), m_skippedLevels.end(), m_level) == m_skippedLevels.end())
        m_skippedLevels.push_back(m_level);
    m_pending.insert(start, {Pending::Kind::Write, m_level, command, statementText});
    m_rowsAffected = 1;
}

bool SqlSession::writesPending() const
{
    return std::any_of(
        m_pending.begin(), m_pending.end(), [](const Pending &p) { return p.kind == Pending::Kind::Write; });
}

// Runs `text`: `commands` commands each ended by "; " (the session's own,
// and a PREPARE of the statement) and then the statement, in one simple
// query; the driver hands their results one by one. Answers how many of the
// commands ran before a failure (all of them and the statement's own result
// read when it answers -1).
int SqlSession::runWithHead(QSqlQuery &q, const QString &text, int commands)
{
    if (!q.exec(text))
        return 0;
    for (int done = 1; done <= commands; ++done)
        if (!q.nextResult())
            return done;
    return -1;
}

bool SqlSession::isOpen() const
{
    return m_db.isOpen();
}

void SqlSession::setUp()
{
    // A connection just (re)opened holds none of the statements prepared on
    // the one before, nor its locks, nor anything still to be sent to it.
    forgetStatementState();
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
    // Only privileged logins may choose it (the embedded server has it
    // already), so a refusal is not an error, nor one in the server's log.
    QSqlQuery lang(m_db);
    lang.exec(QStringLiteral("DO $talvo$ BEGIN IF current_setting('lc_messages') <> 'C' THEN PERFORM "
                             "set_config('lc_messages', 'C', false); END IF; EXCEPTION WHEN "
                             "insufficient_privilege THEN NULL; END $talvo$"));
    // The areas' schemas come after the path the server gives the session;
    // one that does not exist (yet) is passed over by the server.
    if (const QStringList schemas = SearchSchemas(); !schemas.isEmpty()) {
        QSqlQuery path(m_db);
        path.exec(QStringLiteral("SELECT set_config('search_path', current_setting('search_path') || ', ")
            + schemas.join(QStringLiteral(", ")) + QStringLiteral("', false)"));
    }
    setCommandTimeout(m_options.commandTimeoutSeconds);
}

namespace {

std::mutex &searchSchemasMutex()
{
    static std::mutex m;
    return m;
}

QStringList &searchSchemaList()
{
    static QStringList schemas;
    return schemas;
}

} // namespace

void AddSearchSchema(const QString &schema)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!plain.match(schema).hasMatch())
        throw std::invalid_argument("AddSearchSchema: not a plain schema name");
    const std::lock_guard lock(searchSchemasMutex());
    if (!searchSchemaList().contains(schema))
        searchSchemaList() << schema;
}

QStringList SearchSchemas()
{
    const std::lock_guard lock(searchSchemasMutex());
    return searchSchemaList();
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

// The transaction starts on the server at once. An inner level's savepoint
// goes in front of the level's first command instead, in its round trip: a
// level in which nothing is sent costs nothing. Whoever works on the
// connection beside the session asks for it first (sendPendingLevels).
int SqlSession::BeginTrans()
{
    refuseWhenUndone(QStringLiteral("BEGIN"));
    m_reads.clear();
    if (m_level == 0)
        simple(QStringLiteral("BEGIN"));
    else
        m_pending.push_back({Pending::Kind::StartLevel, m_level + 1, {}, {}});
    return ++m_level;
}

// The savepoint of level `level` when it is still to be sent; the pending
// commands after it were done inside that level.
std::vector<SqlSession::Pending>::iterator SqlSession::pendingStart(int level)
{
    return std::find_if(m_pending.begin(), m_pending.end(),
        [level](const Pending &p) { return p.kind == Pending::Kind::StartLevel && p.level == level; });
}

void SqlSession::sendPendingLevels()
{
    // What runs beside the session may change data after the statement
    // savepoint still to be released: a read may not share it any more.
    m_savepointClean = false;
    if (std::any_of(m_pending.begin(), m_pending.end(),
            [](const Pending &p) { return p.kind == Pending::Kind::StartLevel || p.kind == Pending::Kind::Write; }))
        simple(QString(), 0);
}

void SqlSession::CommitTrans()
{
    if (m_level == 0)
        throw SqlError(SqlError::Kind::Other, QString(), QStringLiteral("COMMIT"),
            QStringLiteral("No hay ninguna transacción activa"));
    refuseWhenUndone(QStringLiteral("COMMIT"));
    m_reads.clear();
    // An unguarded write of this level is in its parent already.
    std::erase(m_skippedLevels, m_level);
    const auto control = [](const Pending &p) { return p.kind != Pending::Kind::Write; };
    if (m_level > 1) {
        // A level that never reached the server ends without a trace; its
        // deferred writes go on into the level around it.
        if (const auto start = pendingStart(m_level); start != m_pending.end()) {
            m_pending.erase(std::remove_if(start, m_pending.end(), control), m_pending.end());
            --m_level;
            return;
        }
    }
    // What is pending was done inside the level (no savepoint is pending
    // any more: the level's own was sent, and those before it with it):
    // COMMIT, and the release of the level's savepoint (sent with the next
    // command), end it too. Its deferred writes go first.
    std::erase_if(m_pending, control);
    if (m_level == 1) {
        ++m_lockScope;
        simple(QStringLiteral("COMMIT"));
    } else {
        m_pending.push_back({Pending::Kind::ReleaseLevel, m_level, {}, {}});
    }
    --m_level;
}

void SqlSession::RollbackTrans()
{
    if (m_level == 0)
        throw SqlError(SqlError::Kind::Other, QString(), QStringLiteral("ROLLBACK"),
            QStringLiteral("No hay ninguna transacción activa"));
    const int level = m_level--;
    // Undoing the level lets go of the locks taken in it, and of any design
    // changed in it.
    ++m_lockScope;
    m_designs.clear();
    m_reads.clear();
    if (std::find(m_skippedLevels.begin(), m_skippedLevels.end(), level) != m_skippedLevels.end() && !m_undone) {
        // Part of its work lies outside its savepoint: only the whole
        // transaction can undo it.
        std::erase(m_skippedLevels, level);
        if (level > 1) {
            undoWholeTransaction();
            return;
        }
    }
    if (m_undone) {
        // The server has undone the whole transaction already: the outer
        // levels only end here.
        m_pending.clear();
        if (m_level == 0)
            m_undone = false;
        return;
    }
    if (level > 1) {
        // Nothing of a level still to start is on the server.
        if (const auto start = pendingStart(level); start != m_pending.end()) {
            m_pending.erase(start, m_pending.end());
            return;
        }
    }
    // What is pending was done inside the level, and is undone with it.
    m_pending.clear();
    try {
        if (level == 1)
            simple(QStringLiteral("ROLLBACK"));
        else
            simple(
                QStringLiteral("ROLLBACK TO SAVEPOINT talvo_level_%1; RELEASE SAVEPOINT talvo_level_%1").arg(level), 2);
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
    m_pending.clear();
    m_skippedLevels.clear();
    ++m_lockScope;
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

quint64 SqlSession::lockScope() const
{
    return m_lockScope;
}

std::shared_ptr<const void> SqlSession::tableDesign(const QString &key) const
{
    return m_designs.value(key);
}

void SqlSession::keepTableDesign(const QString &key, std::shared_ptr<const void> design)
{
    m_designs.insert(key, std::move(design));
}

void SqlSession::forgetDesignsChangedBy(const Translation &translation)
{
    if (m_designs.isEmpty())
        return;
    static const QRegularExpression changesDesign(
        QStringLiteral("^\\s*(CREATE|ALTER|DROP|COMMENT|DO)\\b"), QRegularExpression::CaseInsensitiveOption);
    // A #table made or dropped changes no other table's design (no table of
    // the database is named so): only its own is forgotten. A run that
    // works through one every time keeps the designs it has read.
    static const QRegularExpression ownTemporary(
        QStringLiteral(
            "^\\s*(?:CREATE\\s+TEMP\\s+TABLE|DROP\\s+TABLE(?:\\s+IF\\s+EXISTS)?)\\s+\"(#[^\"]+)\"\\s*(?:\\(|;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : translation.statements) {
        if (const QRegularExpressionMatch own = ownTemporary.match(statement); own.hasMatch()) {
            const QString name = own.captured(1);
            for (auto it = m_designs.begin(); it != m_designs.end();)
                it = it.key() == name || it.key().endsWith(u'.' + name) ? m_designs.erase(it) : std::next(it);
            continue;
        }
        if (changesDesign.match(statement).hasMatch()) {
            m_designs.clear();
            return;
        }
    }
}

QSqlQuery SqlSession::exec(const QString &tsql, const SqlParams &params)
{
    const Translation t = translate(tsql);
    forgetDesignsChangedBy(t);
    QSqlQuery q(m_db);
    if (t.statementCount == 0) {
        m_rowsAffected = 0;
        return q;
    }
    // Names folded once (the first of a name wins): a row's write has as
    // many values as columns.
    QHash<QString, qsizetype> byName;
    byName.reserve(qsizetype(params.size()));
    for (qsizetype i = qsizetype(params.size()) - 1; i >= 0; --i)
        byName.insert(normalName(params[size_t(i)].first), i);
    const auto valueOf = [&](const QString &marker) {
        const auto it = byName.constFind(normalName(marker));
        if (it == byName.cend())
            throw SqlError(
                SqlError::Kind::Other, QString(), tsql, QStringLiteral("Falta el valor del parámetro %1").arg(marker));
        return toDatabase(params[size_t(*it)].second);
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
        q = QSqlQuery(m_db);
        if (v.empty()) {
            runGuarded(q, tsql, prelude, QString(), sql, readsOnly(sql));
            continue;
        }
        runCached(q, sql, v, tsql, prelude, true);
        // A write's count is in rowsAffected(); the query goes empty.
        if (StatementCache::writesWithoutRows(sql))
            q = QSqlQuery(m_db);
    }
    return q;
}

// Runs a statement with values through its prepared statement, preparing it
// first when the cache has none (or it is due to be prepared again). One
// that the server no longer holds as it was prepared (dropped behind the
// session's back, or its result changed by a change of its tables) is
// prepared afresh and run again, when its failure left the transaction as
// it was; any other failure keeps what was prepared for the next run.
void SqlSession::runCached(QSqlQuery &q, const QString &sql, const std::vector<QVariant> &values,
    const QString &statementText, const QStringList &prelude, bool mayDefer)
{
    const bool write = StatementCache::writesWithoutRows(sql);
    const bool readOnly = !write && prelude.isEmpty() && readsOnly(sql);
    // A read the memo may keep: taken again when it holds one, kept after
    // its run otherwise. Anything else makes the memo forget.
    QString memo;
    if (m_readMemos > 0 && !write && prelude.isEmpty() && m_readBack.isEmpty() && readsOnly(sql, ReadCheck::Memo)) {
        memo = memoKey(sql, values);
        if (const auto kept = m_reads.find(memo); kept != m_reads.end()) {
            refuseWhileRunning(statementText);
            refuseWhenUndone(statementText);
            q = sharedResult(kept->second);
            q.seek(-1);
            m_rowsAffected = q.numRowsAffected();
            return;
        }
    } else {
        m_reads.clear();
    }
    m_cachedWrite = write;
    m_memoRead = !memo.isEmpty();
    const auto done = qScopeGuard([this] {
        m_cachedWrite = false;
        m_memoRead = false;
    });
    for (bool retried = false;;) {
        const quint64 connection = m_connection;
        StatementCache::Entry *entry = m_statements->find(sql);
        bool prepare = true;
        QString name;
        if (!entry) {
            name = newStatementName();
        } else if (entry->replan.due()) {
            // Prepared again under a new name; the entry keeps its count.
            m_deallocations << entry->name;
            name = entry->name = newStatementName();
        } else {
            name = entry->name;
            prepare = false;
        }
        if (!prepare && mayDefer && prelude.isEmpty() && m_readBack.isEmpty() && m_level > 0 && m_guarded == 0
            && m_unguardedWrites > 0 && insertsOneRow(sql)) {
            refuseWhileRunning(statementText);
            refuseWhenUndone(statementText);
            deferWrite(executeText(name, values), statementText);
            return;
        }
        try {
            runGuarded(q, statementText, prelude, prepare ? prepareText(name, sql) : QString(),
                executeText(name, values), readOnly);
        } catch (const SqlError &error) {
            if (m_connection != connection)
                throw; // the statements went with the connection
            if (prepare) {
                if (m_prepared)
                    keepPrepared(sql, name);
                else
                    m_statements->drop(sql);
                throw;
            }
            const bool stale = error.sqlState() == u"0A000" || error.sqlState() == u"26000";
            if (!stale || retried || !m_failureUndone)
                throw;
            m_statements->drop(sql);
            if (error.sqlState() == u"0A000")
                m_deallocations << name;
            retried = true;
            continue;
        }
        if (prepare && m_connection == connection)
            keepPrepared(sql, name);
        if (!memo.isEmpty() && m_connection == connection && q.isActive() && q.isSelect())
            m_reads.insert_or_assign(memo, sharedResult(q));
        return;
    }
}

QString SqlSession::memoKey(const QString &sql, const std::vector<QVariant> &values) const
{
    QString key = sql;
    for (const QVariant &v : values) {
        key += QChar(0x1f);
        if (v.isNull())
            continue;
        key += QString::number(v.typeId()) + u':'
            + (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString());
    }
    return key;
}

void SqlSession::DeclareFunctionChangingNothing(const QString &name)
{
    const std::lock_guard lock(g_declaredMutex);
    g_declaredChangingNothing.insert(name.toLower());
}

// Takes a statement just prepared into the cache; the one it pushes out is
// let go with the next statement.
void SqlSession::keepPrepared(const QString &sql, const QString &name)
{
    if (const StatementCache::Entry *entry = m_statements->find(sql)) {
        if (entry->name != name)
            m_deallocations << name;
        return;
    }
    const QString evicted = m_statements->put(sql, name);
    if (!evicted.isEmpty())
        m_deallocations << evicted;
}

int SqlSession::execute(const QString &tsql, const SqlParams &params)
{
    exec(tsql, params);
    return m_rowsAffected < 0 ? 0 : m_rowsAffected;
}

int SqlSession::execute(const QString &tsql, const SqlParams &params, QVariant &identity)
{
    QVariantList row;
    const int rows = execute(tsql, params, QStringLiteral("SELECT scope_identity()"), row);
    identity = row.isEmpty() || row.first().isNull() ? QVariant() : row.first();
    return rows;
}

int SqlSession::execute(const QString &tsql, const SqlParams &params, const QString &readBack, QVariantList &row)
{
    row.clear();
    m_readBackRow.clear();
    m_readBack = readBack;
    const auto done = qScopeGuard([this] { m_readBack.clear(); });
    exec(tsql, params);
    row = std::move(m_readBackRow);
    m_readBackRow.clear();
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
    forgetDesignsChangedBy(t);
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
    refuseWhileRunning(QStringLiteral("SELECT scope_identity()"));
    if (writesPending())
        simple(QString(), 0);
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT scope_identity()")) || !q.next() || q.value(0).isNull())
        return QVariant();
    return q.value(0);
}

// Runs `sql` on q, after `prepare` when there is one; inside a transaction a
// savepoint keeps a failed statement from aborting the transaction, as SQL
// Server does. The savepoint of an EXECUTE of a statement already on the
// server rides in front of it in the same simple query: that text cannot
// fail to parse, which would fail the savepoint with it. Any other text, and
// a statement still to be prepared, get the savepoint in a round trip of its
// own. A read that changes nothing (`readOnly`) takes no savepoint of its
// own while the one still to be released has seen only such reads: going
// back to it then undoes nothing but the failed read, and a statement that
// cannot fail to parse carries nothing in front, so that its PREPARE goes in
// the same round trip as its EXECUTE.
void SqlSession::runGuarded(QSqlQuery &q, const QString &statementText, const QStringList &prelude,
    const QString &prepare, const QString &sql, bool readOnly)
{
    // A statement run for the memo's read (runCached) leaves it.
    if (!readOnly && !m_memoRead)
        m_reads.clear();
    refuseWhileRunning(statementText);
    m_prepared = false;
    m_failureUndone = false;
    refuseWhenUndone(statementText);
    const bool unguarded = unguardedNow();
    const bool guarded = m_level > 0 && !unguarded;
    const bool shares = guarded && readOnly && prelude.isEmpty() && sharesStatementSavepoint();
    const bool rides = prelude.isEmpty() && prepare.isEmpty() && sql.startsWith(QLatin1String("EXECUTE "));
    // The commands in front of the statement, and the program's text of
    // those that are deferred writes.
    QStringList writes;
    QString head = rides ? takeDeallocations(writes) : QString();
    if (shares) {
        // The savepoint still to be released is this statement's too.
    } else if (guarded) {
        if (rides) {
            head += takePending(writes) + QStringLiteral("SAVEPOINT talvo_stmt; ");
            writes << QString();
        } else {
            simple(QStringLiteral("SAVEPOINT talvo_stmt"));
        }
    } else if (unguarded) {
        bool skipped = false;
        head += takePendingBeforeInnermostLevel(&skipped, writes);
        if (skipped && std::find(m_skippedLevels.begin(), m_skippedLevels.end(), m_level) == m_skippedLevels.end())
            m_skippedLevels.push_back(m_level);
        if (!rides && !head.isEmpty()) {
            // The commands in front go in a round trip of their own.
            QSqlQuery commands(m_db);
            int done = 0;
            bool ok = commands.exec(head);
            while (ok && ++done < writes.size())
                ok = commands.nextResult();
            head.clear();
            if (!ok) {
                const QString failed = writes.value(done);
                const SqlError error = classify(commands, failed.isEmpty() ? statementText : failed);
                if (error.kind() == SqlError::Kind::LostConnection) {
                    m_level = 0;
                    forgetStatementState();
                } else {
                    undoWholeTransaction();
                }
                throw error;
            }
            writes.clear();
        }
    }
    const int headCommands = int(writes.size());
    // `savepointMade`: the statement's savepoint is there to go back to;
    // `ran`: the commands in front that ran before the failure.
    const auto fail = [&](const QSqlQuery &failed, bool savepointMade, int ran = -1) {
        const QString failedWrite = ran >= 0 ? writes.value(ran) : QString();
        SqlError error = classify(failed, failedWrite.isEmpty() ? statementText : failedWrite);
        if (error.kind() == SqlError::Kind::LostConnection) {
            m_level = 0;
            forgetStatementState();
        } else if (guarded && savepointMade) {
            // Back to the savepoint, which stays with nothing done after it.
            QSqlQuery undo(m_db);
            if (!undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT talvo_stmt"))) {
                undoWholeTransaction();
                throw error;
            }
            if (!shares)
                m_pending.push_back({Pending::Kind::ReleaseStatement, m_level, {}, {}});
            m_savepointClean = true;
            m_failureUndone = true;
        } else if (guarded || unguarded) {
            // One of the session's own commands failed, or a statement with
            // no savepoint to go back to: what the transaction holds is not
            // known any more.
            undoWholeTransaction();
        } else {
            m_failureUndone = true;
        }
        throw error;
    };
    for (const QString &text : prelude) {
        QSqlQuery lock(m_db);
        if (!lock.exec(text))
            fail(lock, true);
    }
    QString text = head;
    if (!prepare.isEmpty())
        text += prepare + QStringLiteral("; ");
    text += sql;
    const bool readBack = !m_readBack.isEmpty();
    if (readBack)
        text += QStringLiteral("; ") + m_readBack;
    const int ran = runStoppable(q, text, headCommands + (prepare.isEmpty() ? 0 : 1));
    if (ran >= 0) {
        m_prepared = !prepare.isEmpty() && ran > headCommands;
        fail(q, shares || ran >= headCommands, ran);
    }
    m_prepared = !prepare.isEmpty();
    m_rowsAffected = q.numRowsAffected();
    if (readBack) {
        m_readBackRow.clear();
        if (!q.nextResult())
            fail(q, true);
        if (q.next())
            for (int i = 0, n = q.record().count(); i < n; ++i)
                m_readBackRow << q.value(i);
    }
    if (guarded && !shares) {
        m_pending.push_back({Pending::Kind::ReleaseStatement, m_level, {}, {}});
        m_savepointClean = readOnly;
    }
}

// The statement about to run goes without a savepoint of its own.
bool SqlSession::unguardedNow() const
{
    return m_level > 0 && m_guarded == 0 && (m_unguarded > 0 || (m_unguardedWrites > 0 && m_cachedWrite));
}

// True when the savepoint still to be released was made in the innermost
// level and only reads that change nothing ran after it.
bool SqlSession::sharesStatementSavepoint() const
{
    return m_savepointClean && !m_pending.empty() && m_pending.back().kind == Pending::Kind::ReleaseStatement
        && m_pending.back().level == m_level;
}

namespace {

// The server's own account of a failed statement, read from the driver's
// libpq result; empty when the driver kept none.
const PGresult *errorResultOf(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    // The driver names the type after libpq's struct (PGresult is a typedef).
    const QVariant h = r->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(h.constData());
}

QString errorField(const PGresult *res, int code)
{
    const char *value = res ? PQresultErrorField(res, code) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

SqlError SqlSession::classify(const QSqlQuery &q, const QString &statementText)
{
    const QSqlError e = q.lastError();
    const QString state = e.nativeErrorCode();
    if (m_cancelSent && state == u"57014") {
        m_cancelSent = false;
        return SqlError::stopped(statementText);
    }
    SqlError::Kind kind = SqlError::kindOf(state);
    if (kind == SqlError::Kind::Other && (state.isEmpty() || e.type() == QSqlError::ConnectionError)) {
        // libpq reports a broken link without a SQLSTATE: ask the server.
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT 1")))
            kind = SqlError::Kind::LostConnection;
    }
    const PGresult *res = errorResultOf(q);
    if (res && errorField(res, PG_DIAG_SQLSTATE) != state)
        res = nullptr; // not the failure's own result
    SqlError::Diagnostics diagnostics;
    diagnostics.table = errorField(res, PG_DIAG_TABLE_NAME);
    diagnostics.column = errorField(res, PG_DIAG_COLUMN_NAME);
    diagnostics.constraint = errorField(res, PG_DIAG_CONSTRAINT_NAME);
    diagnostics.detail = errorField(res, PG_DIAG_MESSAGE_DETAIL);
    QString message = errorField(res, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = e.databaseText();
    if (message.isEmpty())
        message = e.driverText();
    return SqlError(kind, state, statementText, message.trimmed(), diagnostics);
}

// Runs one of the session's own control statements (`commands` of them,
// separated by "; "), after the commands still pending. A deferred write
// that fails among those undoes the whole transaction, with its own text.
void SqlSession::simple(const QString &sql, int commands)
{
    refuseWhileRunning(sql);
    QStringList writes;
    const QString head = takePending(writes);
    const int results = int(writes.size()) + commands;
    QSqlQuery q(m_db);
    int done = 0;
    bool ok = q.exec(head + sql);
    while (ok && ++done < results)
        ok = q.nextResult();
    if (!ok) {
        const QString failed = done < writes.size() ? writes[done] : QString();
        SqlError error = classify(q, failed.isEmpty() ? sql : failed);
        if (error.kind() == SqlError::Kind::LostConnection) {
            m_level = 0;
            forgetStatementState();
        } else if (!failed.isEmpty()) {
            undoWholeTransaction();
        }
        throw error;
    }
}

} // namespace talvo::sql
