/*
 * Runs one statement and keeps its result in memory as the rows of a data set. Opening and
 * requerying both go through withRows, which chooses the confined or the ordinary run and lends
 * the live query to a callback that copies the rows out. The prepared statement is made on first
 * use and dropped when the text or the session changes. Posts and deletes are passed to a
 * resolver, which exists only while a session is set.
 */
#include "platform/dataset/sql/SqlDataSet.h"

#include <QSqlField>
#include <QSqlRecord>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/sql/ConfinedRun.h"
#include "platform/dataset/sql/PgRows.h"
#include "platform/dataset/sql/Resolver.h"
#include "platform/dataset/sql/SqlColumns.h"
#include "platform/sql/SqlSession.h"
#include "platform/sql/Translator.h"

namespace talvo::dataset {

// With a type set, a temporary field of that type converts the value. The result is assigned only
// after the conversion, so a refused value leaves the previous one in place. A later setDataType
// does not convert a value already held.
void SqlParameter::setValue(const QVariant &value)
{
    if (m_type == FieldType::Unknown || !value.isValid() || value.isNull()) {
        m_value = value.isNull() ? QVariant() : value;
        return;
    }
    const std::unique_ptr<Field> probe(createField(m_type));
    probe->setFieldName(m_name);
    m_value = probe->convert(value);
}

SqlDataSet::SqlDataSet(QObject *parent)
    : DataSet(parent)
{
}

SqlDataSet::~SqlDataSet()
{
    // Closing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class's internalClose.
    Close();
}

void SqlDataSet::setSession(sql::SqlSession *session)
{
    if (session == m_session)
        return;
    // The statement and the resolver were made from the old session, so they go before the pointer
    // changes. The rows are left alone.
    m_statement.reset();
    m_resolver.reset();
    m_session = session;
    if (session)
        m_resolver = std::make_unique<Resolver>(*session);
}

void SqlDataSet::Detach()
{
    setSession(nullptr);
}

// The same text still closes the data set but keeps the prepared statement and the parameter
// values. A different text rebuilds the parameters, so values must be set afterwards and pointers
// obtained from FindParam before it are no longer valid.
void SqlDataSet::setCommandText(const QString &text)
{
    Close();
    if (text == m_text)
        return;
    m_text = text;
    m_statement.reset();
    m_params.clear();
    QStringList names;
    try {
        // A name used several times, even in different case ("Id" and "ID"), gives a single
        // parameter with the first spelling.
        for (const QString &n : sql::translate(text).parameters)
            if (!names.contains(n, Qt::CaseInsensitive))
                names << n;
    } catch (const sql::TranslationError &) {
        // Reported when the statement is prepared.
    }
    for (const QString &n : std::as_const(names))
        m_params.push_back(std::make_unique<SqlParameter>(n));
}

SqlParameter *SqlDataSet::FindParam(const QString &name) const
{
    QString wanted = name;
    if (wanted.startsWith(QLatin1Char(':')))
        wanted.remove(0, 1);
    for (const auto &p : m_params)
        if (p->Name().compare(wanted, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

SqlParameter *SqlDataSet::ParamByName(const QString &name) const
{
    SqlParameter *p = FindParam(name);
    if (!p)
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return p;
}

bool SqlDataSet::CanModify() const
{
    return DataSet::CanModify() && m_lockType != talvo::dataset::LockType::ReadOnly;
}

sql::SqlStatement &SqlDataSet::statement()
{
    if (!m_session)
        throw DatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
    if (!m_statement) {
        // If prepare throws, m_statement stays empty and the count unchanged, so the next call
        // tries again.
        m_statement = std::make_unique<sql::SqlStatement>(m_session->prepare(m_text));
        ++m_prepareCount;
    }
    return *m_statement;
}

void SqlDataSet::execute()
{
    sql::SqlStatement &st = statement();
    for (const auto &p : m_params)
        st.bind(p->Name(), p->Value());
    // The data set's own time-out for this statement only.
    const int sessionTimeout = m_session->options().commandTimeoutSeconds;
    // The session may serve other statements, so its time-out is changed only when it differs and
    // is put back whether exec succeeds or throws.
    const bool ownTimeout = sessionTimeout != m_commandTimeout;
    if (ownTimeout)
        m_session->setCommandTimeout(m_commandTimeout);
    try {
        st.exec();
    } catch (...) {
        if (ownTimeout)
            m_session->setCommandTimeout(sessionTimeout);
        throw;
    }
    if (ownTimeout)
        m_session->setCommandTimeout(sessionTimeout);
}

void SqlDataSet::internalOpen(bool fieldInfoOnly)
{
    // A data set reads the rows of one statement. A text that holds more
    // (a name from a stored design that ends the statement and goes on) is
    // refused before anything runs.
    if (sql::translate(m_text).statementCount > 1)
        throw DatabaseError(QStringLiteral("La consulta contiene más de una sentencia y no se abre"));
    withRows([&](QSqlQuery &q) {
        const QSqlRecord rec = q.record();
        QList<FieldDef> defs;
        defs.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            defs << fieldDefFromSql(rec.field(i));
        // Fields are bound before the rows are read, because reading needs each field's type and
        // column. With fieldInfoOnly the statement still runs, but no row is copied.
        bindFields(defs);
        store()->rows.clear();
        if (!fieldInfoOnly)
            readRows(q);
    });
}

// The query is only lent: the confined run ends with its block, and the ordinary result is
// released after the callback. `read` must therefore copy whatever it wants to keep.
void SqlDataSet::withRows(const std::function<void(QSqlQuery &)> &read)
{
    if (m_confined) {
        if (!m_session)
            throw DatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
        ConfinedRun run(*m_session, m_text, m_commandTimeout);
        read(run.query());
        return;
    }
    execute();
    read(m_statement->query());
    m_statement->releaseResult();
}

// Rows come straight from the driver's result where there is one.
void SqlDataSet::readRows(QSqlQuery &q)
{
    if (!fetchRowsFromResult(q, *store(), Fields(), fieldToColumn(), m_maxRecords))
        fetchRows(q, *store(), Fields(), fieldToColumn(), m_maxRecords);
}

void SqlDataSet::internalClose()
{
    store()->rows.clear();
}

void SqlDataSet::refetch()
{
    withRows([this](QSqlQuery &q) {
        // Clearing inside the callback means that a statement that fails to run leaves the old
        // rows in place.
        store()->rows.clear();
        readRows(q);
    });
    rebuildOrder();
}

void SqlDataSet::Requery()
{
    if (!Active()) {
        Open();
        return;
    }
    CheckBrowseMode();
    refetch();
    resetPositionToFirst();
    dataEvent(DataEvent::DataSetChange);
}

void SqlDataSet::Refresh()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // The record number is taken before the refetch replaces the rows it refers to.
    const int recNo = RecNo();
    refetch();
    resetPositionToFirst();
    if (recNo > 1 && RecordCount() > 0) {
        DisableControls();
        try {
            // If rows have gone, the position is cut to the last one: record 8 with only 5 rows
            // left becomes record 5.
            setRecNo(std::min(recNo, RecordCount()));
        } catch (...) {
            // A scroll handler refused the move: the controls must not stay frozen.
            EnableControls();
            throw;
        }
        EnableControls();
    }
    dataEvent(DataEvent::DataSetChange);
}

void SqlDataSet::RequeryEmpty()
{
    if (!Active()) {
        Open();
        return;
    }
    CheckBrowseMode();
    store()->rows.clear();
    rebuildOrder();
    resetPositionToFirst();
    dataEvent(DataEvent::DataSetChange);
}

int SqlDataSet::ExecSQL()
{
    if (m_confined)
        throw DatabaseError(QStringLiteral("Una consulta de solo lectura no ejecuta sentencias"));
    execute();
    // The count is read before finish() ends the result; a negative count, meaning unknown, is
    // returned as 0.
    const int n = m_statement->rowsAffected();
    m_statement->query().finish();
    return n < 0 ? 0 : n;
}

void SqlDataSet::internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
{
    // Without a resolver, or with a batch lock, nothing is sent to the server and the change stays
    // in memory. internalDelete follows the same rule.
    if (m_resolver && m_lockType != talvo::dataset::LockType::BatchOptimistic)
        m_resolver->post(*this, values, oldValues, inserting);
}

void SqlDataSet::internalDelete(const QList<QVariant> &values)
{
    if (m_resolver && m_lockType != talvo::dataset::LockType::BatchOptimistic)
        m_resolver->remove(*this, values);
}

} // namespace talvo::dataset
