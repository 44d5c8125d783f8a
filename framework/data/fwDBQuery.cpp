/*
 * Runs SQL text on a connection's session, or on one bound directly, and reports statements to the
 * trace. In TfwQuery a change to the text lines closes the cursor and passes the new text to the
 * base class; an open starts a trace that the cursor hook finishes. TfwTableQuery adds key fields
 * and TfwDataQuery event slots. TfwDBCommand and TfwDBStoredProc look up their session at each
 * run. TfwSQLNavigator owns a TfwQuery and reuses its statement from one search to the next.
 */
#include "framework/data/fwDBQuery.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo {

using dataset::DatabaseError;

namespace {

// A directly bound session wins over the connection. The result is null when neither is set, and
// callers must test for that.
sql::SqlSession *sessionOf(TfwConnection *connection, sql::SqlSession *session)
{
    if (session)
        return session;
    return connection ? &connection->ADOConnection() : nullptr;
}

[[noreturn]] void noConnection()
{
    throw DatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
}

} // namespace

// ---- TfwSQLText ----------------------------------------------------------

void TfwSQLText::Add(const QString &line)
{
    m_lines << line;
    changed();
}

void TfwSQLText::Clear()
{
    m_lines.clear();
    changed();
}

void TfwSQLText::SetText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty text would give one empty line, so it is turned into no lines at all.
    // "A\r\nB" gives two lines, and a final line break leaves an empty last one.
    m_lines = t.isEmpty() ? QStringList() : t.split(u'\n');
    changed();
}

void TfwSQLText::changed()
{
    if (OnChange)
        OnChange();
}

// ---- TfwQuery ------------------------------------------------------------

TfwQuery::TfwQuery(QObject *owner)
    : dataset::SqlDataSet(owner)
{
    setCommandTimeout(DefaultCommandTimeout);
    // From here on each edit of the lines goes through sqlChanged, so a statement built with
    // several Add calls sets the command text once per line.
    m_sql.OnChange = [this] { sqlChanged(); };
    AfterOpenCursor = [this](dataset::DataSet &) { cursorOpened(); };
}

TfwQuery::~TfwQuery()
{
    // The hook captures this object, and the base destructor runs when the members it uses are
    // already gone.
    AfterOpenCursor = nullptr;
}

void TfwQuery::SetDBConnection(TfwConnection *connection)
{
    // Without this the old connection's Destroying would still detach the query from its new
    // session. It also keeps a repeated call with the same connection from connecting twice.
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    // The cursor is closed while the query still has the session it was opened on.
    Close();
    m_connection = connection;
    setSession(connection ? &connection->ADOConnection() : nullptr);
    // Moves the baseline of Prepared() up to now, so that preparations made on the former session
    // don't count.
    m_preparesBeforeText = prepareCount();
    // A prepared statement must not outlive its session.
    if (connection)
        connect(connection, &TfwConnection::Destroying, this, [this] {
            // Cleared so that a later SetDBConnection or SetSession does not call disconnect on a
            // destroyed object.
            m_connection = nullptr;
            Detach();
        });
}

void TfwQuery::SetSession(sql::SqlSession *session)
{
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = nullptr;
    Close();
    setSession(session);
    m_preparesBeforeText = prepareCount();
}

sql::SqlSession *TfwQuery::Session() const
{
    return session();
}

// Any change closes the query, also one that leaves the same text.
void TfwQuery::sqlChanged()
{
    Close();
    setCommandText(m_sql.Text());
    // Taken after the new text is set. If the count is 3 here, Prepared() stays false until a run
    // raises it to 4.
    m_preparesBeforeText = prepareCount();
}

bool TfwQuery::Prepared() const
{
    return session() && prepareCount() > m_preparesBeforeText;
}

void TfwQuery::Requery()
{
    // An inactive query takes the open path, where internalOpen makes the trace; starting one here
    // as well would show the statement twice.
    if (!Active()) {
        Open();
        return;
    }
    TfwTraceStatement trace(m_sql.Text());
    dataset::SqlDataSet::Requery();
    trace.Finish();
}

QList<TfwParameter *> TfwQuery::Params() const
{
    QList<TfwParameter *> list;
    for (const auto &p : Parameters())
        list << p.get();
    return list;
}

void TfwQuery::SetCursorType(quint8 code)
{
    // The high bit is dropped before the range test: 0x82 becomes 2, keyset, while 5 is out of
    // range and leaves the type as it was.
    const int c = code & 0x7F;
    if (c <= 4)
        setCursorType(static_cast<dataset::CursorType>(c));
}

void TfwQuery::internalOpen(bool fieldInfoOnly)
{
    // Held in a member because the trace outlives this call: cursorOpened finishes it once the
    // cursor is open.
    m_trace = std::make_unique<TfwTraceStatement>(
        m_sql.Text(), fieldInfoOnly ? QStringLiteral("[InfoQuery]: ") : QString());
    try {
        dataset::SqlDataSet::internalOpen(fieldInfoOnly);
    } catch (...) {
        // A failed open drops its trace without Finish, and the error goes on to the caller.
        m_trace.reset();
        throw;
    }
}

void TfwQuery::cursorOpened()
{
    // The caller's hook runs before the trace is finished, so its work falls inside the traced
    // span.
    if (m_afterOpenCursor)
        m_afterOpenCursor(*this);
    if (m_trace) {
        m_trace->Finish();
        m_trace.reset();
    }
}

int TfwQuery::ExecSQL()
{
    TfwTraceStatement trace(m_sql.Text());
    // Assigned only on success; after an error RowsAffected() still gives the count of the run
    // before.
    m_rowsAffected = dataset::SqlDataSet::ExecSQL();
    trace.Finish();
    return m_rowsAffected;
}

// ---- TfwTableQuery -------------------------------------------------------

TfwTableQuery::TfwTableQuery(QObject *owner)
    : TfwQuery(owner)
{
    setCursorType(dataset::CursorType::Keyset);
    setLockType(dataset::LockType::Optimistic);
}

void TfwTableQuery::SetPrimaryKeyFields(const QString &names)
{
    // The text is stored and the old key list emptied before the names are checked, so after a
    // throw PrimaryKeyFields() returns the new text while KeyFields() is empty. "Empresa; Codigo"
    // gives two trimmed names.
    m_primaryKeyFields = names;
    m_keyNames.clear();
    if (names.trimmed().isEmpty())
        return;
    QStringList list;
    for (const QString &n : names.split(u';')) {
        const QString name = n.trimmed();
        if (!FindField(name))
            throw DatabaseError(QStringLiteral("PrimaryKeyField %1 not Found.").arg(name));
        list << name;
    }
    m_keyNames = list;
}

// Resolved by name each time: default fields are rebuilt at every open.
QList<dataset::Field *> TfwTableQuery::KeyFields() const
{
    QList<dataset::Field *> fields;
    for (const QString &n : m_keyNames) {
        dataset::Field *f = FindField(n);
        if (!f)
            throw DatabaseError(QStringLiteral("PrimaryKeyField %1 not Found.").arg(n));
        fields << f;
    }
    return fields;
}

QVariant TfwTableQuery::GetKeyValues() const
{
    const QList<dataset::Field *> fields = KeyFields();
    // A single key is returned bare, not as a list of one, the same form TfwSQLNavigator gives its
    // KeyValues().
    if (fields.size() == 1)
        return fields.first()->Value();
    if (fields.isEmpty())
        return QVariantList {QVariant()};
    QVariantList values;
    for (dataset::Field *f : fields)
        values << f->Value();
    return values;
}

// ---- TfwDataQuery --------------------------------------------------------

TfwDataQuery::TfwDataQuery(QObject *owner)
    : TfwTableQuery(owner)
{
}

void TfwDataQuery::SetEventHandler(dataset::DataSetEvent event, EventSlot handler)
{
    m_slots[size_t(event)] = std::move(handler);
}

void TfwDataQuery::SetAllEventHandlers(const EventSlot &handler)
{
    // Replaces handlers set earlier for single events; an empty handler silences them all.
    for (EventSlot &s : m_slots)
        s = handler;
}

void TfwDataQuery::eventFired(dataset::DataSetEvent event)
{
    // The event's number is the index of its slot, and an empty slot is skipped.
    if (const EventSlot &slot = m_slots[size_t(event)])
        slot(quint8(event));
}

// ---- TfwDBCommand --------------------------------------------------------

TfwDBCommand::TfwDBCommand(QObject *owner)
    : QObject(owner)
    , m_commandTimeout(DefaultCommandTimeout)
{
}

void TfwDBCommand::SetDBConnection(TfwConnection *connection)
{
    m_connection = connection;
    // A session left here would still win in sessionOf, and the new connection would be ignored.
    // To bind a session directly, call SetSession after this.
    m_session = nullptr;
}

int TfwDBCommand::Execute(const sql::SqlParams &params)
{
    sql::SqlSession *s = sessionOf(m_connection, m_session);
    if (!s)
        noConnection();
    TfwTrace *trace = fwTrace();
    if (trace->Active())
        trace->AddLine(m_text);
    // The command's own time-out holds for this command only; the session
    // keeps the one of its connection.
    const int sessionTimeout = s->options().commandTimeoutSeconds;
    // With 30 on the session and 60 here, the session is set to 60, the text runs, and 30 is put
    // back. Equal values leave the session alone.
    const bool own = m_commandTimeout != sessionTimeout;
    if (own)
        s->setCommandTimeout(m_commandTimeout);
    try {
        m_rowsAffected = s->execute(m_text, params);
    } catch (...) {
        if (own) {
            try {
                s->setCommandTimeout(sessionTimeout);
            } catch (...) {
                // A lost connection cannot take the setting back; the
                // statement's own error is the one to report.
            }
        }
        throw;
    }
    // Outside the try block, so after a successful statement a failure to restore the time-out
    // does reach the caller.
    if (own)
        s->setCommandTimeout(sessionTimeout);
    return m_rowsAffected;
}

// ---- TfwDBStoredProc -----------------------------------------------------

TfwDBStoredProc::TfwDBStoredProc(QObject *owner)
    : QObject(owner)
    , m_commandTimeout(DefaultCommandTimeout)
{
}

void TfwDBStoredProc::SetDBConnection(TfwConnection *connection)
{
    m_connection = connection;
    m_session = nullptr;
}

QVariant TfwDBStoredProc::ExecProc()
{
    sql::SqlSession *s = sessionOf(m_connection, m_session);
    if (!s)
        noConnection();
    QStringList args;
    sql::SqlParams params;
    for (const TfwProcParameter &p : std::as_const(m_parameters)) {
        // Names are accepted with or without "@": both "Codigo" and "@Codigo" produce "@Codigo =
        // :@Codigo", and the value is bound under "@Codigo".
        const QString name = p.name.startsWith(u'@') ? p.name : u'@' + p.name;
        args << name + QStringLiteral(" = :") + name;
        params.emplace_back(name, p.value);
    }
    QString text = QStringLiteral("EXEC ") + m_name;
    if (!args.isEmpty())
        text += u' ' + args.join(QStringLiteral(", "));
    return s->scalar(text, params);
}

// ---- TfwSQLNavigator -----------------------------------------------------

TfwSQLNavigator::TfwSQLNavigator(QObject *owner)
    : QObject(owner)
    , m_query(new TfwQuery(this))
{
}

TfwSQLNavigator::~TfwSQLNavigator() = default;

void TfwSQLNavigator::SetDBConnection(TfwConnection *connection)
{
    m_query->SetDBConnection(connection);
}

void TfwSQLNavigator::SetSession(sql::SqlSession *session)
{
    m_query->SetSession(session);
}

bool TfwSQLNavigator::First(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    // Same ascending search as Next; the two differ only in the values and operators passed. Value
    // 5 with ">" finds the lowest key above 5.
    return search(fields, values, operators, false);
}

bool TfwSQLNavigator::Next(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    return search(fields, values, operators, false);
}

bool TfwSQLNavigator::Prior(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    // Descending, so value 5 with "<" finds the highest key below 5, the nearest row before it.
    return search(fields, values, operators, true);
}

bool TfwSQLNavigator::Last(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    return search(fields, values, operators, true);
}

bool TfwSQLNavigator::search(
    const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators, bool descending)
{
    // This check and the building of the statement stand outside the try block, so a missing
    // company or a wrong number of arguments reaches the caller as an exception instead of false.
    if (m_perCompany && !m_company)
        throw DatabaseError(QStringLiteral("Búsqueda en la tabla %1 sin empresa").arg(m_tableName));
    QStringList names;
    for (const dataset::Field *f : fields)
        names << f->FieldName();
    const TfwNavigatorStatement st = BuildNavigatorStatement(
        names, values, operators, descending, m_tableName, m_perCompany, m_perCompany ? m_company() : 0);
    try {
        const QString text = st.lines.join(u'\n');
        // Values are parameters and not part of the text, so stepping from key to key keeps the
        // statement. Other operators, fields, table, direction or company number change it.
        // Setting an equal text would still close the query.
        const bool replaced = text != m_query->SQL().Text();
        if (replaced) {
            m_query->Close();
            m_query->SQL().Clear();
            m_query->SetSQLText(text);
            const QList<TfwParameter *> params = m_query->Params();
            // Each parameter takes the type of the field it compares.
            for (int j = 0; j < params.size() && j < st.parameterFields.size(); ++j)
                params[j]->setDataType(fields[st.parameterFields[j]]->DataType());
        }
        const QList<TfwParameter *> params = m_query->Params();
        try {
            // Parameters are matched by position: parameterFields turns parameter j into the index
            // of its field, which skips fields without an operator.
            for (int j = 0; j < params.size() && j < st.parameterFields.size(); ++j)
                params[j]->setValue(st.values.value(st.parameterFields[j]));
        } catch (const std::exception &) {
            // One refused value clears all the parameters, so none keeps a value from this search
            // or the last; the query is then run with them cleared.
            for (TfwParameter *p : params)
                p->Clear();
        }
        if (m_query->Active())
            m_query->Requery();
        else
            m_query->Open();
        // Leaves m_keyValues alone, so KeyValues() still holds the key of the last row that was
        // found.
        if (m_query->IsEmpty())
            return false;
        QVariantList found;
        for (const QString &n : std::as_const(names))
            found << m_query->FieldByName(n)->Value();
        m_keyValues = found.size() == 1 ? found.first() : QVariant(found);
        return true;
    } catch (const std::exception &) {
        // A database error in the search reads as "no row found", again with the former key kept.
        return false;
    }
}

} // namespace talvo
