#include "platform/sql/SqlSession.h"

namespace talvo::sql {

SqlError::SqlError(Kind kind, QString sqlState, QString statement, QString serverMessage)
    : std::runtime_error(QString(serverMessage + QStringLiteral("\n") + statement).toStdString())
    , m_kind(kind)
    , m_sqlState(std::move(sqlState))
    , m_statement(std::move(statement))
    , m_serverMessage(std::move(serverMessage))
{
}

SqlError::Kind SqlError::kindOf(const QString &)
{
    return Kind::Other;
}

struct SqlStatement::Data {
    QSqlQuery query;
    QString text;
};

SqlStatement::SqlStatement(std::unique_ptr<Data> data)
    : d(std::move(data))
{
}
SqlStatement::SqlStatement(SqlStatement &&) noexcept = default;
SqlStatement &SqlStatement::operator=(SqlStatement &&) noexcept = default;
SqlStatement::~SqlStatement() = default;
void SqlStatement::bind(const QString &, const QVariant &)
{
}
void SqlStatement::bind(const SqlParams &)
{
}
void SqlStatement::exec()
{
}
QSqlQuery &SqlStatement::query()
{
    return d->query;
}
int SqlStatement::rowsAffected() const
{
    return -1;
}
QString SqlStatement::text() const
{
    return d->text;
}
QStringList SqlStatement::parameterNames() const
{
    return {};
}

SqlSession::SqlSession(QSqlDatabase db)
    : SqlSession(std::move(db), Options())
{
}

SqlSession::SqlSession(QSqlDatabase db, Options options)
    : m_db(std::move(db))
    , m_options(std::move(options))
{
}
SqlSession::~SqlSession() = default;
void SqlSession::open()
{
}
void SqlSession::close()
{
}
bool SqlSession::isOpen() const
{
    return m_db.isOpen();
}
void SqlSession::setUp()
{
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
    m_options.commandTimeoutSeconds = seconds;
}
int SqlSession::BeginTrans()
{
    return ++m_level;
}
void SqlSession::CommitTrans()
{
    --m_level;
}
void SqlSession::RollbackTrans()
{
    --m_level;
}
bool SqlSession::InTransaction() const
{
    return m_level > 0;
}
int SqlSession::transactionLevel() const
{
    return m_level;
}
QSqlQuery SqlSession::exec(const QString &, const SqlParams &)
{
    return QSqlQuery(m_db);
}
int SqlSession::execute(const QString &, const SqlParams &)
{
    return 0;
}
QVariant SqlSession::scalar(const QString &, const SqlParams &)
{
    return {};
}
SqlStatement SqlSession::prepare(const QString &tsql)
{
    auto data = std::make_unique<SqlStatement::Data>();
    data->text = tsql;
    return SqlStatement(std::move(data));
}
int SqlSession::rowsAffected() const
{
    return m_rowsAffected;
}
QVariant SqlSession::lastIdentity()
{
    return {};
}
void SqlSession::runGuarded(QSqlQuery &, const QString &, bool)
{
}
void SqlSession::raise(const QSqlQuery &, const QString &statementText) const
{
    throw SqlError(SqlError::Kind::Other, QString(), statementText, QString());
}

} // namespace talvo::sql
