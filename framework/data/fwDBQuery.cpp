#include "framework/data/fwDBQuery.h"

#include <QSqlField>
#include <QSqlRecord>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "platform/core/Currency.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/sql/Translator.h"

namespace talvo {

using dataset::DatabaseError;
using dataset::FieldType;

namespace {

[[noreturn]] void conversionError(const QVariant &v, FieldType type)
{
    throw DatabaseError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QString::fromLatin1(v.typeName()), dataset::fieldTypeName(type)));
}

// A value in the form the data set keeps for a field of `type`; Null stays
// an invalid variant. Throws when the value does not fit.
QVariant convertTo(const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    bool ok = true;
    switch (type) {
    case FieldType::Unknown:
        return v;
    case FieldType::String:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: {
        const int n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
        if (!ok)
            conversionError(v, type);
        return n;
    }
    case FieldType::Largeint: {
        const qlonglong n
            = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok)
            conversionError(v, type);
        return n;
    }
    case FieldType::Float: {
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toDouble();
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            conversionError(v, type);
        return d;
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v;
        Currency c;
        switch (v.typeId()) {
        case QMetaType::QString:
            if (!Currency::tryParse(v.toString().trimmed(), &c))
                conversionError(v, type);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            c = Currency::fromInt(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            c = Currency::fromDouble(v.toDouble());
            break;
        default:
            conversionError(v, type);
        }
        return QVariant::fromValue(c);
    }
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"true" || s == u"1" || s == u"t")
                return true;
            if (s == u"false" || s == u"0" || s == u"f")
                return false;
            conversionError(v, type);
        }
        return v.toBool();
    case FieldType::Date: {
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (!d.isValid())
            conversionError(v, type);
        return d;
    }
    case FieldType::Time: {
        const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
        if (!t.isValid())
            conversionError(v, type);
        return t;
    }
    case FieldType::DateTime: {
        const QDateTime d = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!d.isValid())
            conversionError(v, type);
        return d;
    }
    case FieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

// PostgreSQL type oids of the columns the program reads.
dataset::FieldDef fieldDefOf(const QSqlField &f)
{
    dataset::FieldDef d;
    d.name = f.name();
    switch (f.typeID()) {
    case 21:
        d.type = FieldType::Smallint;
        break;
    case 23:
    case 26:
        d.type = FieldType::Integer;
        break;
    case 20:
        d.type = FieldType::Largeint;
        break;
    case 16:
        d.type = FieldType::Boolean;
        break;
    case 700:
    case 701:
        d.type = FieldType::Float;
        break;
    case 1700:
        // numeric(19,4) is money; other numerics are reals.
        d.type = f.precision() == 4 ? FieldType::Currency : FieldType::Float;
        break;
    case 1042:
    case 1043:
        d.type = FieldType::String;
        d.size = f.length() > 0 ? f.length() : 0;
        break;
    case 25:
        d.type = FieldType::Memo;
        break;
    case 1082:
        d.type = FieldType::Date;
        break;
    case 1083:
        d.type = FieldType::Time;
        break;
    case 1114:
    case 1184:
        d.type = FieldType::DateTime;
        break;
    case 17:
        d.type = FieldType::Blob;
        break;
    default:
        switch (f.metaType().id()) {
        case QMetaType::Int:
            d.type = FieldType::Integer;
            break;
        case QMetaType::LongLong:
            d.type = FieldType::Largeint;
            break;
        case QMetaType::Double:
            d.type = FieldType::Float;
            break;
        case QMetaType::Bool:
            d.type = FieldType::Boolean;
            break;
        case QMetaType::QDate:
            d.type = FieldType::Date;
            break;
        case QMetaType::QTime:
            d.type = FieldType::Time;
            break;
        case QMetaType::QDateTime:
            d.type = FieldType::DateTime;
            break;
        case QMetaType::QByteArray:
            d.type = FieldType::Blob;
            break;
        default:
            d.type = FieldType::String;
            break;
        }
    }
    d.required = f.requiredStatus() == QSqlField::Required;
    return d;
}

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
    m_lines = t.isEmpty() ? QStringList() : t.split(u'\n');
    changed();
}

void TfwSQLText::changed()
{
    if (OnChange)
        OnChange();
}

// ---- TfwParameter --------------------------------------------------------

void TfwParameter::setValue(const QVariant &value)
{
    m_value = convertTo(value, m_dataType);
}

// ---- TfwQuery ------------------------------------------------------------

TfwQuery::TfwQuery(QObject *owner)
    : dataset::DataSet(owner)
    , m_commandTimeout(DefaultCommandTimeout)
{
    m_sql.OnChange = [this] { sqlChanged(); };
    AfterOpenCursor = [this](dataset::DataSet &) { cursorOpened(); };
}

TfwQuery::~TfwQuery()
{
    AfterOpenCursor = nullptr;
}

void TfwQuery::SetDBConnection(TfwConnection *connection)
{
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    Close();
    Unprepare();
    m_connection = connection;
    m_session = nullptr;
    // A statement must not outlive its session.
    if (connection)
        connect(connection, &QObject::destroyed, this, [this] {
            Unprepare();
            m_connection = nullptr;
        });
}

void TfwQuery::SetSession(sql::SqlSession *session)
{
    Close();
    Unprepare();
    m_session = session;
}

sql::SqlSession *TfwQuery::Session() const
{
    return sessionOf(m_connection, m_session);
}

void TfwQuery::sqlChanged()
{
    Close();
    Unprepare();
    m_params.clear();
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        return;
    QStringList names;
    try {
        names = sql::translate(text).parameters;
    } catch (const sql::TranslationError &) {
        // Reported when the statement runs.
    }
    for (const QString &n : std::as_const(names))
        if (!FindParam(n))
            m_params.push_back(std::make_unique<TfwParameter>(n));
}

TfwParameter *TfwQuery::FindParam(const QString &name)
{
    for (const auto &p : m_params)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TfwParameter *TfwQuery::ParamByName(const QString &name)
{
    if (TfwParameter *p = FindParam(name))
        return p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QList<TfwParameter *> TfwQuery::Params()
{
    QList<TfwParameter *> list;
    for (const auto &p : m_params)
        list << p.get();
    return list;
}

void TfwQuery::SetCursorType(quint8 code)
{
    const int c = code & 0x7F;
    if (c <= 4)
        m_cursorType = c;
}

sql::SqlStatement &TfwQuery::statement()
{
    sql::SqlSession *s = Session();
    if (!s)
        noConnection();
    if (!m_statement || m_preparedOn != s) {
        m_statement.reset();
        m_statement.emplace(s->prepare(m_sql.Text()));
        m_preparedOn = s;
    }
    return *m_statement;
}

void TfwQuery::Prepare()
{
    statement();
}

void TfwQuery::Unprepare()
{
    m_statement.reset();
    m_preparedOn = nullptr;
}

void TfwQuery::bindParams(sql::SqlStatement &st)
{
    for (const auto &p : m_params)
        st.bind(p->Name(), p->Value());
}

void TfwQuery::internalOpen(bool fieldInfoOnly)
{
    m_trace = std::make_unique<TfwTraceStatement>(
        m_sql.Text(), fieldInfoOnly ? QStringLiteral("[InfoQuery]: ") : QString());
    try {
        sql::SqlStatement &st = statement();
        bindParams(st);
        st.exec();
        QSqlQuery &q = st.query();
        const QSqlRecord rec = q.record();
        QList<dataset::FieldDef> defs;
        defs.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            defs << fieldDefOf(rec.field(i));
        bindFields(defs);
        auto &rows = store()->rows;
        rows.clear();
        if (fieldInfoOnly)
            return;
        const QList<int> map = fieldToColumn();
        const QList<dataset::Field *> &fields = Fields();
        const int width = FieldCount();
        while (q.next()) {
            dataset::RowPtr row = store()->newRow(width);
            for (int i = 0; i < width; ++i)
                if (map[i] >= 0)
                    row->values[i] = convertTo(q.value(map[i]), fields[i]->DataType());
            rows.push_back(std::move(row));
        }
    } catch (...) {
        m_trace.reset();
        throw;
    }
}

void TfwQuery::cursorOpened()
{
    if (m_afterOpenCursor)
        m_afterOpenCursor(*this);
    if (m_trace) {
        m_trace->Finish();
        m_trace.reset();
    }
}

void TfwQuery::internalClose()
{
    store()->rows.clear();
}

void TfwQuery::Requery()
{
    if (!Active()) {
        Open();
        return;
    }
    Close();
    Open();
}

int TfwQuery::ExecSQL()
{
    TfwTraceStatement trace(m_sql.Text());
    sql::SqlStatement &st = statement();
    bindParams(st);
    st.exec();
    m_rowsAffected = qMax(0, st.rowsAffected());
    trace.Finish();
    return m_rowsAffected;
}

// ---- TfwTableQuery -------------------------------------------------------

TfwTableQuery::TfwTableQuery(QObject *owner)
    : TfwQuery(owner)
{
    SetCursorType(2);
}

void TfwTableQuery::SetPrimaryKeyFields(const QString &names)
{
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
    for (EventSlot &s : m_slots)
        s = handler;
}

void TfwDataQuery::eventFired(dataset::DataSetEvent event)
{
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
    m_rowsAffected = s->execute(m_text, params);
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
    return search(fields, values, operators, false);
}

bool TfwSQLNavigator::Next(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    return search(fields, values, operators, false);
}

bool TfwSQLNavigator::Prior(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    return search(fields, values, operators, true);
}

bool TfwSQLNavigator::Last(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators)
{
    return search(fields, values, operators, true);
}

bool TfwSQLNavigator::search(
    const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators, bool descending)
{
    QStringList names;
    for (const dataset::Field *f : fields)
        names << f->FieldName();
    const TfwNavigatorStatement st
        = BuildNavigatorStatement(names, values, operators, descending, m_tableName, m_perCompany, CurrentCompany);
    try {
        const QString text = st.lines.join(u'\n');
        const bool replaced = text != m_query->SQL().Text();
        if (replaced) {
            m_query->Close();
            m_query->SQL().Clear();
            m_query->SetSQLText(text);
            const QList<TfwParameter *> params = m_query->Params();
            // Each parameter takes the type of the field it compares.
            for (int j = 0; j < params.size() && j < st.parameterFields.size(); ++j)
                params[j]->setDataType(fields[st.parameterFields[j]]->DataType());
            m_query->Prepare();
        }
        const QList<TfwParameter *> params = m_query->Params();
        try {
            for (int j = 0; j < params.size() && j < st.parameterFields.size(); ++j)
                params[j]->setValue(st.values.value(st.parameterFields[j]));
        } catch (const std::exception &) {
            for (TfwParameter *p : params)
                p->Clear();
        }
        if (m_query->Active())
            m_query->Requery();
        else
            m_query->Open();
        if (m_query->IsEmpty())
            return false;
        QVariantList found;
        for (const QString &n : std::as_const(names))
            found << m_query->FieldByName(n)->Value();
        m_keyValues = found.size() == 1 ? found.first() : QVariant(found);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace talvo
