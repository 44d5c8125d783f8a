/*
 * Ties one database table to a query: it declares the fields, builds the selects, and puts stamps,
 * validation, audit and customer scripts around each write. Construct takes the table's
 * description from GetParams, then binds the query through SetDataSet, which installs
 * DispatchDataSetEvent as its event handler and creates the fields. Before a post or delete an
 * audit entry is prepared in m_pendingAudit; TfwDCQuery takes it and writes it together with the
 * row. Customer fields and scripts come from a process-wide cache guarded by a mutex. The selects
 * and shortcuts use m_query without checking it, so Construct must have run first.
 */
#include "framework/data/fwDataComponent.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <algorithm>
#include <stdexcept>

#include "framework/data/fwAudit.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwScriptHost.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwWriteScope.h"
#include "framework/util/fwUiThread.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "platform/core/VariantList.h"

namespace talvo {

using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;
using dataset::FieldType;

namespace {

// The write wrappers of components that have one (few do: documents);
// components on other threads read it, hence the lock.
struct WriteScopes {
    QMutex lock;
    // Keyed by the component's address, which serves only for lookup and is never followed through
    // this table.
    QHash<const TfwDataComponent *, TfwWriteScope> scopes;
};

WriteScopes &writeScopes()
{
    static WriteScopes scopes;
    return scopes;
}

// Returns a copy, so the lock is free again before the scope runs. A scope that writes through
// another component, or calls SetWriteScope, would otherwise block on the non-recursive mutex. A
// component without an entry gets an empty scope, which the callers test as false.
TfwWriteScope writeScopeOf(const TfwDataComponent *dc)
{
    WriteScopes &all = writeScopes();
    const QMutexLocker locker(&all.lock);
    return all.scopes.value(dc);
}

} // namespace

// An empty scope removes the entry and a filled one replaces whatever was there.
void SetWriteScope(TfwDataComponent &component, TfwWriteScope scope)
{
    WriteScopes &all = writeScopes();
    const QMutexLocker locker(&all.lock);
    if (!scope) {
        all.scopes.remove(&component);
        return;
    }
    // Connected only when there is no entry yet, so replacing a scope adds no second handler. The
    // entry must go with the component: a later component could be created at the same address and
    // would inherit the scope.
    if (!all.scopes.contains(&component))
        QObject::connect(&component, &QObject::destroyed, [key = &component] {
            WriteScopes &all = writeScopes();
            const QMutexLocker locker(&all.lock);
            all.scopes.remove(key);
        });
    all.scopes.insert(&component, std::move(scope));
}

// The component's own query: writes the audit row of a change in the same
// transaction as the change, and only once the change went through.
class TfwDCQuery final : public TfwDataQuery {
public:
    TfwDCQuery(TfwDataComponent *dc)
        : TfwDataQuery(dc)
        , m_dc(dc)
    {
    }

protected:
    // With a scope the row is written only if and when the scope calls the function it is given.
    // That function holds `values` by reference, so it writes what they contain at the moment of
    // the call.
    void internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting) override
    {
        if (const TfwWriteScope scope = writeScopeOf(m_dc)) {
            scope(inserting ? TfwWriteKind::Insert : TfwWriteKind::Update, values,
                [&] { postAudited(values, oldValues, inserting); });
            return;
        }
        postAudited(values, oldValues, inserting);
    }
    void internalDelete(const QList<QVariant> &values) override
    {
        if (const TfwWriteScope scope = writeScopeOf(m_dc)) {
            // The scope receives a copy of the row. The delete itself still runs with `values`, so
            // nothing the scope does to the copy changes which row is deleted.
            QList<QVariant> row = values;
            scope(TfwWriteKind::Delete, row, [&] { audited([&] { TfwDataQuery::internalDelete(values); }, nullptr); });
            return;
        }
        audited([&] { TfwDataQuery::internalDelete(values); }, nullptr);
    }

private:
    void postAudited(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
    {
        audited([&] { TfwDataQuery::internalPost(values, oldValues, inserting); },
            [&] {
                // The row as written: an identity key is known only now.
                QStringList parts;
                // `values` is indexed by the field's position in the data set. Key values A and 15
                // give "A;15", the same form prepareAudit gives the key text.
                for (const dataset::Field *f : KeyFields())
                    parts << values.value(f->Index()).toString();
                return parts.join(u';');
            });
    }
    // Runs `write` and then the audit entry belonging to it. `writtenKey` matters for inserts
    // only; deletes pass null and updates keep the key prepared before the post.
    template<class Write> void audited(Write write, const std::function<QString()> &writtenKey)
    {
        std::optional<TfwDataComponent::PendingAudit> audit;
        // Taken off the component before the write, so AfterPost and AfterDelete find nothing
        // pending and write no second audit row. If the write throws, the entry is dropped with
        // it.
        audit.swap(m_dc->m_pendingAudit);
        sql::SqlSession *session = Session();
        // Without an entry one statement needs no transaction, and without a session there is none
        // to open it on. In the second case the audit simply follows the write.
        if (!audit || !session) {
            write();
            if (audit)
                m_dc->writeAudit(*audit);
            return;
        }
        // If the write or the audit throws, control leaves before Commit, so the row is not
        // committed without its audit entry.
        TfwTransaction transaction(*session);
        write();
        if (audit->action == TAuditComponent::Insert && writtenKey)
            audit->keyText = writtenKey();
        m_dc->writeAudit(*audit);
        transaction.Commit();
    }

    TfwDataComponent *m_dc;
};

namespace {

// A QStringList is a type of its own inside a QVariant, so testing for QVariantList alone would
// take a list of names for a single value.
bool isList(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

// Serves field names, operators and key values, which callers may give as one value or as a list.
QStringList toNames(const QVariant &v)
{
    QStringList out;
    for (const QVariant &x : valueList(v))
        out << x.toString();
    return out;
}

// Keeps controls disabled for a scope when asked to.
class ControlsGuard {
public:
    explicit ControlsGuard(dataset::DataSet *ds)
        : m_ds(ds)
    {
    }
    // Repeated calls count once, so the single EnableControls in the destructor balances them.
    void disable()
    {
        if (!m_disabled && m_ds) {
            m_ds->DisableControls();
            m_disabled = true;
        }
    }
    // Also runs when an exception leaves the scope, so a failed select does not leave the controls
    // disabled. The data set must outlive the guard.
    ~ControlsGuard()
    {
        if (m_disabled && m_ds)
            m_ds->EnableControls();
    }

private:
    dataset::DataSet *m_ds;
    bool m_disabled = false;
};

// ---- customer definitions, read once per session connection and table

struct CustomerFieldDef {
    QString fieldName;
    // Codes 0 to 7 pick the field class in AddCustomerFields; with another code, such as this -1,
    // no field is created.
    int fieldType = -1;
    QString displayLabel;
    bool required = false;
    QString lookupModule;
    QString displayFormat;
    // Items separated by ";", which AddCustomerFields rewrites with "|" for the enum field.
    QString enumText;
    // Zero or less leaves the field's own width.
    int displayWidth = 0;
};

// The customer definitions read once per database and table, shared by
// every component of the process; any thread reads them under `mutex`.
struct CustomerDefinitionsCache {
    QMutex mutex;
    QHash<QString, QList<CustomerFieldDef>> fields;
    // For each table key, the script text by event code.
    QHash<QString, QMap<int, QString>> scripts;
};

CustomerDefinitionsCache &definitionsCache()
{
    static CustomerDefinitionsCache cache;
    return cache;
}

// The cached value of `key` in `cache` (a member of definitionsCache());
// `read` runs only when there is none yet.
template<class T, class Read> T cached(QHash<QString, T> &cache, const QString &key, Read read)
{
    // The lock is not held while `read` queries the database, so a slow read does not stop other
    // threads. Two threads may therefore read the same key at once, and the later insert replaces
    // the earlier. If `read` throws, nothing is stored and the next call tries again. The value is
    // returned as a copy, so it survives ClearCustomerDefinitionsCache.
    QMutex &mutex = definitionsCache().mutex;
    {
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    const T value = read();
    QMutexLocker lock(&mutex);
    cache.insert(key, value);
    return value;
}

// The session's connection belongs to the user-interface thread: a
// component made on another thread reads through its own.
sql::SqlSession *definitionsSession(TfwConnection *fallback)
{
    // `fallback` is the component's own connection, used off the user-interface thread or while
    // there is no session connection. With neither, the result is null and the callers load no
    // definitions.
    TfwConnection *c = SessionConnection && IsUiThread() ? SessionConnection : fallback;
    return c ? &c->ADOConnection() : nullptr;
}

// Definitions belong to a database, so a later connection to the same one
// shares them and one to another database does not.
QString cacheKey(const sql::SqlSession *session, const QString &table)
{
    // Host "srv", port 1433, database "ventas" and table "Clientes" give
    // "srv|1433|ventas|CLIENTES". The table is upper-cased so that different spellings of one name
    // share an entry.
    const QSqlDatabase db = session->database();
    return db.hostName() + u'|' + QString::number(db.port()) + u'|' + db.databaseName() + u'|' + table.toUpper();
}

} // namespace

// Components already built keep their fields and scripts; only definitions loaded afterwards are
// read from the database again.
void ClearCustomerDefinitionsCache()
{
    CustomerDefinitionsCache &cache = definitionsCache();
    QMutexLocker lock(&cache.mutex);
    cache.fields.clear();
    cache.scripts.clear();
}

// ---- audit texts

QString AuditOldValueText(const Field *field)
{
    const QVariant v = field->OldValue();
    if (!v.isValid())
        return QString();
    switch (field->DataType()) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString s = v.toString();
        // A text of 15 characters is kept whole; one of 16 is cut to its first 15 followed by
        // "...".
        return sql::quotedString(s.size() < 16 ? s : s.left(15) + QStringLiteral("..."));
    }
    case FieldType::Smallint:
    case FieldType::Word: {
        const QString text = v.toString();
        // For these types a display format is taken as the list of enum items, so the audit shows
        // the item's text instead of its number. A value that is no whole number, or a field
        // without a format, keeps its plain text.
        bool whole = false;
        const int n = text.toInt(&whole);
        if (!field->DisplayFormat().isEmpty() && whole)
            return EnumItemText(n, field->DisplayFormat());
        return text;
    }
    case FieldType::Currency:
    case FieldType::BCD:
        return v.value<Currency>().toString(4);
    case FieldType::DateTime:
    case FieldType::Date: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight counts as no time, so date-only values do not end in
        // "00:00:00".
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd-MM-yyyy"))
                                        : dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

// Used for deletes, where the row has no earlier value to show. It takes the display text, so
// formats apply as on screen, and cuts strings later than AuditOldValueText: 31 characters become
// 30 and "...".
QString AuditCurrentValueText(const Field *field)
{
    if (field->IsNull())
        return QString();
    const QString text = field->DisplayText();
    if (field->DataType() == FieldType::String || field->DataType() == FieldType::Memo)
        return u'\'' + (text.size() <= 30 ? text : text.left(30) + QStringLiteral("...")) + u'\'';
    return text;
}

bool AuditFieldChanged(const Field *field)
{
    // Calculated fields are derived from others, so a difference in them is no change to the
    // stored row.
    if (field->IsCalculated())
        return false;
    const QVariant oldV = field->OldValue();
    const QVariant newV = field->Value();
    if (field->DataType() == FieldType::DateTime && newV.isValid()) {
        // A time stamp set to "now" by the program is no change of the user's.
        QDateTime a = newV.toDateTime();
        // Milliseconds are dropped on both sides, so the test below means "the same second". A
        // value of 10:15:30.200 checked at 10:15:30.900 counts as now and is ignored; checked at
        // 10:15:31 it is 1000 ms away and goes on to the comparison with the old value.
        QDateTime b = QDateTime::currentDateTime();
        a.setTime(QTime(a.time().hour(), a.time().minute(), a.time().second()));
        b.setTime(QTime(b.time().hour(), b.time().minute(), b.time().second()));
        if (std::abs(a.msecsTo(b)) < 1)
            return false;
    }
    // Values are compared as text, so a difference in variant type alone is no change. Null gives
    // empty text, which makes going from null to an empty string no change either. Currency is
    // written with four decimals on both sides.
    const auto text = [&](const QVariant &v) {
        if (!v.isValid())
            return QString();
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toString(4);
        return v.toString();
    };
    return text(oldV) != text(newV);
}

// ---- construction

TfwDataComponent::TfwDataComponent(QObject *owner)
    : QObject(owner)
{
}

TfwDataComponent::~TfwDataComponent()
{
    // An outside data set may outlive the component, so its connections are cut here, before the
    // members its handlers use are gone.
    DestroyObjects();
    if (m_dataSet && m_dataSet != m_query)
        disconnect(m_dataSet, nullptr, this, nullptr);
}

// With a parent the fields belong to that parent, not to the component; only a component without
// one owns them itself.
QObject *TfwDataComponent::FieldOwner() const
{
    return parent() ? parent() : const_cast<TfwDataComponent *>(this);
}

TfwDataQuery *TfwDataComponent::Query() const
{
    return m_query;
}

// Leaves the parameters empty, and Construct raises an error on an empty table name or key, so a
// concrete component has to fill in at least those two.
void TfwDataComponent::GetParams(TfwDCParams &params)
{
    Q_UNUSED(params);
}

// Must run once before the component is used. The order matters: parameters, connection, binding
// of the data set with its fields, scripts, and AfterCreate last, when all of these are in place.
void TfwDataComponent::Construct(const QString &dataSetName, TfwConnection *connection)
{
    m_query = new TfwDCQuery(this);
    m_query->SetCursorType(2);
    TfwDCParams params;
    // Set before GetParams so that it can still switch either of them off.
    AuditEnabled = true;
    Customizable = true;
    GetParams(params);
    if (params.TableName.isEmpty())
        RaiseError(QStringLiteral("Param.TableName can't be null"));
    if (params.PrimaryKeyFields.isEmpty())
        RaiseError(QStringLiteral("Param.PrimaryKeyFields can't be null"));
    m_tableName = params.TableName;
    m_primaryKeyFields = params.PrimaryKeyFields;
    m_perCompany = params.PerCompany;
    m_stamp = params.Stamp;
    if (!connection)
        RaiseError(QStringLiteral("Connection is nil."));
    // Needed before SetDataSet, because creating the customer fields reads their definitions
    // through this connection.
    m_connection = connection;
    m_query->SetDBConnection(connection);
    QString name = dataSetName;
    if (name.isEmpty()) {
        // Spaces and dots become underscores: table "dbo.Lineas Venta" gives "dcdbo_Lineas_Venta".
        name = QStringLiteral("dc") + m_tableName;
        name.replace(u' ', u'_').replace(u'.', u'_');
    }
    m_query->setName(name);
    SetDataSet(m_query);
    // String fields take their sizes from the columns the server reports, again at each cursor
    // opened, since another select may return other sizes.
    m_query->SetAfterOpenCursor([this](TfwQuery &) { adjustStringSizes(m_query->FieldDefs()); });
    m_query->SetPrimaryKeyFields(m_primaryKeyFields);
    // After SetDataSet, because a script for data changes is connected to the bound data set.
    if (Customizable)
        LoadEventScripts();
    AfterCreate();
}

// Binds the component to its own query or to one from outside, and adds the component's fields to
// it. Binding the same data set again does nothing, so the fields are not created twice.
void TfwDataComponent::SetDataSet(dataset::DataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet && m_dataSet != m_query)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    try {
        // Only a TfwDataQuery gets the event handler. It is installed before the fields are
        // created, because CreateFields may reopen the data set and the events of that opening
        // must be dispatched.
        if (auto *q = qobject_cast<TfwDataQuery *>(dataSet))
            q->SetAllEventHandlers([this](quint8 event) { DispatchDataSetEvent(event); });
        CreateFields();
        DataSetBound();
        // An outside data set can be destroyed first; the pointer is cleared then so that the
        // later checks of m_dataSet see it is gone.
        if (dataSet && dataSet != m_query)
            connect(dataSet, &QObject::destroyed, this, [this] { m_dataSet = nullptr; });
    } catch (...) {
        // A binding that fails part way leaves the component without a data set rather than with
        // one whose fields are incomplete.
        m_dataSet = nullptr;
        throw;
    }
}

void TfwDataComponent::CreateFields()
{
    if (!m_dataSet)
        return;
    // Fields are added with the data set closed, and it is reopened afterwards only if it was open
    // before.
    const bool wasActive = m_dataSet->Active();
    if (wasActive)
        m_dataSet->Close();
    // The company field comes first, hidden and not editable. prepareAudit relies on that position
    // when it skips the company and the keys.
    if (m_perCompany) {
        m_companyField = AddSmallintField(QStringLiteral("Empresa"));
        m_companyField->setDisplayLabel(QStringLiteral("Empresa"));
        m_companyField->setVisible(false);
        m_companyField->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    }
    DefineFields();
    if (Customizable)
        AddCustomerFields();
    if (wasActive)
        m_dataSet->Open();
}

// The field is created under its owner and then bound. If naming or binding throws, it is deleted
// here, or the owner would keep a field that belongs to no data set.
template<class F> F *TfwDataComponent::addField(const QString &name)
{
    auto *f = new F(FieldOwner());
    try {
        f->setFieldName(name);
        f->setDataSet(m_dataSet);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

// This and the following Add methods differ only in the field class they hand to addField.
TfwStringField *TfwDataComponent::AddStringField(const QString &n)
{
    return addField<TfwStringField>(n);
}
TfwSmallintField *TfwDataComponent::AddSmallintField(const QString &n)
{
    return addField<TfwSmallintField>(n);
}
TfwIntegerField *TfwDataComponent::AddIntegerField(const QString &n)
{
    return addField<TfwIntegerField>(n);
}
TfwLargeintField *TfwDataComponent::AddLargeintField(const QString &n)
{
    return addField<TfwLargeintField>(n);
}
TfwWordField *TfwDataComponent::AddWordField(const QString &n)
{
    return addField<TfwWordField>(n);
}
TfwFloatField *TfwDataComponent::AddFloatField(const QString &n)
{
    return addField<TfwFloatField>(n);
}
TfwBCDField *TfwDataComponent::AddBCDField(const QString &n)
{
    return addField<TfwBCDField>(n);
}
TfwDateTimeField *TfwDataComponent::AddDateTimeField(const QString &n)
{
    return addField<TfwDateTimeField>(n);
}
TfwTimeField *TfwDataComponent::AddTimeField(const QString &n)
{
    return addField<TfwTimeField>(n);
}
TfwAutoIncField *TfwDataComponent::AddAutoIncField(const QString &n)
{
    return addField<TfwAutoIncField>(n);
}
TfwBlobField *TfwDataComponent::AddBlobField(const QString &n)
{
    return addField<TfwBlobField>(n);
}
TfwMemoField *TfwDataComponent::AddMemoField(const QString &n)
{
    return addField<TfwMemoField>(n);
}

// Returns the existing field when the name is already taken, without comparing type or size, so
// calling it again is harmless. `size` applies to strings and blobs only.
Field *TfwDataComponent::AddCalcField(const QString &name, FieldType type, int size)
{
    if (m_dataSet) {
        if (Field *existing = m_dataSet->FindField(name))
            return existing;
    }
    // Checked before the field is created, so there is nothing to clean up on this path.
    if (type == FieldType::Unknown)
        throw dataset::DatabaseError(QStringLiteral("El campo '%1' es de tipo desconocido").arg(name));
    Field *f = dataset::createField(type, FieldOwner());
    try {
        f->setFieldName(name);
        f->setKind(dataset::FieldKind::Calculated);
        if (type == FieldType::String || type == FieldType::Blob)
            f->setSize(size);
        f->setDataSet(m_dataSet);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

void TfwDataComponent::adjustStringSizes(const QList<dataset::FieldDef> &defs)
{
    // A key's text is never cut to its column: cut, it would name another row.
    const QStringList keys = m_primaryKeyFields.split(u';', Qt::SkipEmptyParts);
    // Key names may have spaces around the semicolons, hence the trim; a key without a field in
    // the query is skipped.
    for (const QString &key : keys)
        if (Field *f = m_query->FindField(key.trimmed()))
            f->setCutsToSize(false);
    for (Field *f : m_query->Fields()) {
        auto *sf = dynamic_cast<TfwStringField *>(f);
        if (!sf)
            continue;
        for (const dataset::FieldDef &d : defs) {
            // Columns are matched without regard to case. A size of zero or less says nothing
            // about the width, so the field keeps the one it has.
            if (d.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0 && d.size > 0) {
                sf->AdjustSize(d.size);
                break;
            }
        }
    }
}

// ---- errors

void TfwDataComponent::RaiseError(const QString &text) const
{
    // The user reads the class as it is named, without the C++ namespace.
    const QString name = QString::fromLatin1(metaObject()->className());
    // "talvo::TfwClientes" becomes "TfwClientes"; a name without "::" is used whole. This method
    // always throws, and callers count on not continuing after it.
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    throw EfwDCError::forObject(text, separator < 0 ? name : name.mid(separator + 2));
}

// Arguments fill the numbered places in turn: "%1 en %2" with A and B gives "A en B".
void TfwDataComponent::RaiseErrorFmt(const QString &format, const QStringList &args) const
{
    QString text = format;
    for (const QString &a : args)
        text = text.arg(a);
    RaiseError(text);
}

// ---- selects

bool TfwDataComponent::SelectByPK(const QVariant &values)
{
    // -1 stands for no company condition, since SelectWhere adds one only from 0 upwards.
    return SelectByPKInCompany(m_perCompany ? Company() : -1, values);
}

bool TfwDataComponent::SelectByPKInCompany(int company, const QVariant &values)
{
    const QStringList keys = m_primaryKeyFields.split(u';', Qt::SkipEmptyParts);
    if (keys.isEmpty())
        RaiseError(QStringLiteral("SelectByPK, No PrimaryKeyFields Defined for ") + m_tableName);
    QVariantList ops;
    for (qsizetype i = 0; i < keys.size(); ++i)
        ops << QStringLiteral("=");
    // Forgotten before the select and recorded only after it, so a select that throws leaves no
    // text for SelectBlankKey to recognise.
    m_keySelectText.clear();
    const bool found = SelectWhere(company, keys, 0, QString(), values, ops.size() == 1 ? ops.first() : QVariant(ops));
    m_keySelectText = m_query->SQL().Text();
    m_keySelectCompany = company;
    return found;
}

// Shows no record for a blank key without running the key select again, provided that select is
// the one now open. Otherwise it falls back to SelectByPK.
void TfwDataComponent::SelectBlankKey(const QVariant &blank)
{
    const QStringList keys = m_primaryKeyFields.split(u';', Qt::SkipEmptyParts);
    const QVariantList values = isList(blank) ? blank.toList() : QVariantList {blank};
    // There must be one value for each key field, all with empty text. A numeric 0 has the text
    // "0" and so is not blank.
    const bool blankKey = !keys.isEmpty() && values.size() == keys.size()
        && std::all_of(values.cbegin(), values.cend(), [](const QVariant &v) { return v.toString().isEmpty(); });
    // Any later select through SelectWhere, SelectAll or OpenSQL with another text makes this
    // comparison fail, as does a change of the current company.
    if (!blankKey || !m_query->Active() || m_keySelectText.isEmpty() || m_query->SQL().Text() != m_keySelectText
        || m_keySelectCompany != (m_perCompany ? Company() : -1)) {
        SelectByPK(blank);
        return;
    }
    // The parameters name the blank key, for a later requery to find nothing
    // too (cleared, as a select clears them, when a key cannot take it).
    try {
        for (qsizetype i = 0; i < keys.size(); ++i)
            m_query->ParamByName(u'@' + keys[i])->setValue(values[i]);
    } catch (const dataset::DatabaseError &) {
        for (TfwParameter *p : m_query->Params())
            p->Clear();
    }
    m_query->RequeryEmpty();
}

// For callers that cannot go on without the row: finding none becomes an exception that names the
// key and the component's caption.
void TfwDataComponent::SelectByPKOrRaise(const QVariant &values)
{
    if (!SelectByPK(values))
        throw EfwDCRecordNotFound::forKey(valueList(values), GetCaption());
}

void TfwDataComponent::SelectByPKInCompanyOrRaise(int company, const QVariant &values)
{
    if (!SelectByPKInCompany(company, values)) {
        // The exception is built first for its message and then again with the company added, so
        // the text ends in " (De la Empresa: 3)" for company 3.
        const EfwDCRecordNotFound e = EfwDCRecordNotFound::forKey(valueList(values), GetCaption());
        throw EfwDCRecordNotFound(e.message() + QStringLiteral(" (De la Empresa: ") + QString::number(company) + u')');
    }
}

bool TfwDataComponent::SelectWhere(
    const QVariant &fields, int top, const QString &order, const QVariant &values, const QVariant &operators)
{
    return SelectWhere(m_perCompany ? Company() : -1, fields, top, order, values, operators);
}

// Builds a parameterised select and runs it. Top 5, company 3 and field Codigo with "=" give
// "Select Top 5 *", the table, and "Where Empresa = 3 AND Codigo = :@Codigo". While the text stays
// the same the prepared statement is kept and only the parameter values change. Returns whether
// there is a row.
bool TfwDataComponent::SelectWhere(int company, const QVariant &fields, int top, const QString &order,
    const QVariant &values, const QVariant &operators)
{
    const QStringList names = toNames(fields);
    const qsizetype n = names.size();
    QVariantList vals;
    if (isList(values)) {
        const QVariantList given = values.toList();
        // A list may hold more values than fields, and the extra ones are ignored; fewer is an
        // error of the caller.
        if (given.size() < n)
            throw std::out_of_range("Range check error");
        vals = given.mid(0, n);
    } else {
        // A single value goes to the first field and the others get null: 5 for two fields becomes
        // 5 and null.
        vals << values;
        while (vals.size() < n)
            vals << QVariant();
    }
    const QStringList ops = toNames(operators);
    // A single operator is not spread over several fields; there must be exactly one for each.
    if (ops.size() != n)
        RaiseError(QStringLiteral("Select Where: Invalid Number of Arguments"));

    QString cond = QStringLiteral("   Where ");
    bool any = false;
    // The company is part of the text and not a parameter, so another company means a new text and
    // a new preparation.
    if (company >= 0) {
        cond += QStringLiteral(" Empresa = ") + QString::number(company);
        any = true;
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (any)
            cond += QStringLiteral(" AND ");
        // Field name and operator become part of the SQL text, while the value travels as a
        // parameter called "@" plus the field name. The code below finds it by that name.
        cond += names[i] + u' ' + ops[i] + QStringLiteral(" :@") + names[i];
        any = true;
    }
    QStringList lines;
    lines << (top > 0 ? QStringLiteral("Select Top %1 *").arg(top) : QStringLiteral("Select *"));
    lines << QStringLiteral("   From ") + SqlName(m_tableName);
    if (any)
        lines << cond;
    if (!order.trimmed().isEmpty())
        lines << QStringLiteral("   Order By ") + order;
    const QString text = lines.join(u'\n');

    ControlsGuard controls(m_query);
    const bool replaced = text != m_query->SQL().Text();
    if (replaced) {
        controls.disable();
        m_query->Close();
        m_query->SQL().Clear();
        m_query->SetSQLText(text);
        // Parameters take the type of their field before Prepare. A condition on a column without
        // a field keeps the type its parameter already has.
        for (qsizetype i = 0; i < n; ++i) {
            if (Field *f = m_query->FindField(names[i]))
                m_query->ParamByName(u'@' + names[i])->setDataType(f->DataType());
        }
        m_query->Prepare();
    }
    // A value its parameter cannot take (text for a number) matches no row;
    // anything the server reports reaches the caller.
    try {
        for (qsizetype i = 0; i < n; ++i)
            m_query->ParamByName(u'@' + names[i])->setValue(vals[i]);
    } catch (const dataset::DatabaseError &) {
        // One refused value clears all the parameters, not just its own. A comparison with null is
        // never true in SQL, so the select then returns nothing.
        for (TfwParameter *p : m_query->Params())
            p->Clear();
    }
    if (replaced)
        m_query->Close();
    // The same select, already open, is run again in place; a new or closed one is opened.
    if (!replaced && m_query->Active())
        requery();
    else
        m_query->Open();
    return !m_query->IsEmpty();
}

// Reads the whole table, or all the rows of one company. `company` has no effect on a table that
// is not kept per company. It closes and opens even when the text is unchanged, so the rows are
// read afresh on each call.
bool TfwDataComponent::SelectAll(int company, const QString &order)
{
    ControlsGuard controls(m_query);
    controls.disable();
    QStringList lines {QStringLiteral("Select *"), QStringLiteral("   From ") + SqlName(m_tableName)};
    if (m_perCompany)
        lines << QStringLiteral("   Where Empresa = ") + QString::number(company);
    if (!order.trimmed().isEmpty())
        lines << QStringLiteral("   Order By ") + order;
    const QString text = lines.join(u'\n');
    if (text != m_query->SQL().Text()) {
        m_query->Close();
        m_query->SetSQLText(text);
        m_query->Prepare();
    }
    m_query->Close();
    m_query->Open();
    return !m_query->IsEmpty();
}

bool TfwDataComponent::SelectAll(const QString &order)
{
    return SelectAll(Company(), order);
}

// The text runs as given: no company condition is added and no parameter is set here.
bool TfwDataComponent::OpenSQL(const QString &text)
{
    const bool replaced = text != m_query->SQL().Text();
    if (replaced) {
        m_query->Close();
        m_query->SetSQLText(text);
    }
    if (!replaced && m_query->Active())
        requery();
    else
        m_query->Open();
    return !m_query->IsEmpty();
}

// Gives the string fields their column sizes before the first select, by asking for a result that
// can hold no rows. An open query already got its sizes when its cursor opened, so it is left
// alone.
void TfwDataComponent::ReadColumnSizes()
{
    if (m_query->Active() || m_tableName.isEmpty() || !m_connection)
        return;
    TfwQuery columns;
    columns.SetDBConnection(m_connection);
    columns.SetSQLText(QStringLiteral("Select * From ") + SqlName(m_tableName) + QStringLiteral(" Where 1 = 0"));
    try {
        columns.OpenFieldInfoOnly();
    } catch (const std::exception &) {
        // Without the table's description the fields keep the sizes they have.
        return;
    }
    adjustStringSizes(columns.FieldDefs());
    columns.Close();
}

void TfwDataComponent::Refresh()
{
    if (m_query->Active())
        requery();
}

// Runs the open select again; one the server will not run again is opened afresh.
void TfwDataComponent::requery()
{
    try {
        m_query->Requery();
    } catch (...) {
        // Opened afresh below; an error of that reaches the caller.
        ControlsGuard controls(m_query);
        // Controls are disabled only for this second attempt, so that they do not show the moment
        // in which the query is closed.
        controls.disable();
        m_query->Close();
        m_query->Open();
    }
}

// Works on the bound data set, which may come from outside, whereas the selects work on the
// component's own query.
bool TfwDataComponent::LocateByPK(const QVariant &values)
{
    return m_dataSet && m_dataSet->Locate(m_primaryKeyFields, values);
}

void TfwDataComponent::OpenAndAppend()
{
    // A query must be open to take a new row. The null key matches nothing, so the new row starts
    // in an empty set; an open query keeps its rows and the new one is added to them.
    if (!m_query->Active())
        SelectByPK(QVariant());
    m_query->Append();
}

void TfwDataComponent::SetSort(const QString &text)
{
    m_query->setSort(text);
}

void TfwDataComponent::SetMaxRecords(int count)
{
    m_query->setMaxRecords(count);
}

bool TfwDataComponent::Navigate(int direction)
{
    return NavigateRecord(direction);
}

bool TfwDataComponent::NavigateRecord(int direction)
{
    // No movement is defined at this level, so the answer is that there was none.
    Q_UNUSED(direction);
    return false;
}

TfwSQLNavigator *TfwDataComponent::GetNavigator()
{
    // Created on first use and owned by the component. The company is passed as a function, so the
    // navigator follows a later change of company instead of keeping the one from its creation.
    if (!m_navigator) {
        m_navigator = new TfwSQLNavigator(this);
        m_navigator->SetDBConnection(m_connection);
        m_navigator->SetTableName(m_tableName);
        m_navigator->SetPerCompany(m_perCompany);
        m_navigator->SetCompany([this] { return Company(); });
    }
    return m_navigator;
}

// ---- keys and master-detail

QList<Field *> TfwDataComponent::GetKeyFieldList() const
{
    return m_query->KeyFields();
}

QVariant TfwDataComponent::GetPKValues() const
{
    return m_query->GetKeyValues();
}

void TfwDataComponent::SetMasterDataSet(dataset::DataSet *master)
{
    m_masterDataSet = master;
    // Source and connections are made once; a later master is only put in its place.
    if (!m_masterSource) {
        m_masterSource = new dataset::DataSource(this);
        // A null field means that the record as a whole changed. An edit of one master field
        // arrives with that field and does not touch the detail.
        connect(m_masterSource, &dataset::DataSource::dataChange, this, [this](Field *field) {
            if (!field)
                MasterChanged();
        });
        // Opening the master is a record change of its own for the detail.
        connect(m_masterSource, &dataset::DataSource::stateChange, this, [this] {
            // Only the step from closed to open counts, so going from browsing to editing does not
            // announce the master again.
            const bool active = m_masterDataSet && m_masterDataSet->Active();
            if (active && !m_masterWasActive)
                MasterChanged();
            m_masterWasActive = active;
        });
    }
    // Set before the source gets the master, so that one already open is not taken for one that
    // has just opened.
    m_masterWasActive = master && master->Active();
    if (master) {
        m_masterSource->setDataSet(master);
        // Only a TfwTableQuery brings its own key names. For other masters the list ends up empty
        // until SetMasterFields is called.
        auto *table = qobject_cast<TfwTableQuery *>(master);
        SetMasterFields(table ? table->PrimaryKeyFields() : QString());
    } else {
        m_masterSource->setDataSet(nullptr);
    }
}

// The order of the names matters: DataNewRecord copies the first master field to the detail's
// first key, the second to the second, and so on. The master must be set before, or no name is
// found and the error is raised.
void TfwDataComponent::SetMasterFields(const QString &names)
{
    m_masterFieldsText = names;
    m_masterFieldList.clear();
    for (const QString &raw : names.split(u';', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        Field *f = m_masterDataSet ? m_masterDataSet->FindField(name) : nullptr;
        if (!f)
            RaiseErrorFmt(QStringLiteral("MasterField %1 not Found."), {name});
        m_masterFieldList << f;
    }
}

void TfwDataComponent::MasterChanged()
{
    if (!m_masterDataSet || !m_masterDataSet->Active())
        return;
    QVariant values;
    // One key field gives its plain value and several give a list, the two forms SelectByPK
    // accepts.
    if (m_masterFieldList.size() == 1) {
        values = m_masterFieldList.first()->Value();
    } else {
        QVariantList list;
        for (Field *f : std::as_const(m_masterFieldList))
            list << f->Value();
        values = list;
    }
    // m_masterValues changes only after the handler returns, so during the call it still holds the
    // previous key. It also keeps that key if the handler throws.
    if (OnMasterChange)
        OnMasterChange(*this);
    m_masterValues = values;
}

// Saves the master and then posts it once more without a change from the user, so that its post
// events run again.
void TfwDataComponent::RepostMaster()
{
    // Restores m_reposting on every way out, including the early return and exceptions.
    const QScopedValueRollback<bool> busy(m_reposting, true);
    dataset::DataSet *master = m_masterDataSet;
    if (!master || !master->CanModify())
        return;
    // The user's pending changes are saved first, before the tag is set, so they are audited like
    // any other update.
    if (master->IsEditing())
        master->Post();
    struct Tag {
        dataset::DataSet *ds;
        // Tag 1 makes prepareAudit skip updates. It has to be reset even when the post throws, or
        // later changes to the master would go unaudited.
        ~Tag() { ds->setTag(0); }
    } tag {master};
    master->setTag(1);
    if (master->State() == DataSetState::Browse)
        master->Edit();
    master->Post();
}

void TfwDataComponent::DataNewRecord()
{
    if (m_perCompany && m_companyField)
        m_companyField->setValue(Company());
    if (!m_masterFieldList.isEmpty()) {
        const QList<Field *> keys = m_query->KeyFields();
        // Pairs by position and stops at the shorter list. With master keys Serie and Numero and
        // detail keys Serie, Numero and Linea, the first two are filled and Linea is left for the
        // caller.
        for (qsizetype i = 0; i < m_masterFieldList.size() && i < keys.size(); ++i)
            keys[i]->setValue(m_masterFieldList[i]->Value());
    }
}

void TfwDataComponent::DoOnNewRecord()
{
    if (OnNewRecord)
        OnNewRecord(*this);
}

void TfwDataComponent::DataBeforeDelete()
{
    // Taken before the delete, while the row's values can still be read; the entry is written only
    // once the delete went through.
    prepareAudit(TAuditComponent::Delete);
}

// ---- events

void TfwDataComponent::applyUpdateStamp()
{
    if (!m_dataSet)
        return;
    // Stamp columns are optional: an empty name or one without a field gives null, and that stamp
    // is skipped.
    const auto field = [this](const QString &name) { return name.isEmpty() ? nullptr : m_dataSet->FindField(name); };
    const QDateTime now = QDateTime::currentDateTime();
    // Background work on a copy of the session stamps the copy's user.
    const int user = m_connection ? m_connection->ProgramUserId() : int(CurrentUserId);
    dataset::Field *createdAt = field(m_stamp.CreatedAt);
    dataset::Field *createdBy = field(m_stamp.CreatedBy);
    // Creation is filled in only where it is missing, so an update does not replace who created
    // the row or when.
    if (createdAt && createdAt->IsNull())
        createdAt->setValue(now);
    if (createdBy && createdBy->IsNull())
        createdBy->setValue(user);
    // With the creation set when the row was started, a row's first post
    // takes its creation as its last change.
    const bool inserting = m_stamp.CreatedWhenStarted && m_dataSet->State() == DataSetState::Insert;
    // With CreatedWhenStarted, a row started at 10:00 and first posted at 10:05 gets 10:00 as its
    // last change; without it, 10:05. KeepUpdateStamp holds back the time only, and the user below
    // is still set.
    if (dataset::Field *at = field(m_stamp.At); at && !KeepUpdateStamp)
        at->setValue(inserting && createdAt ? createdAt->Value() : QVariant(now));
    if (dataset::Field *by = field(m_stamp.By))
        by->setValue(inserting && createdBy ? createdBy->Value() : QVariant(user));
}

void TfwDataComponent::applyCreationStamp()
{
    if (!m_dataSet || !m_stamp.CreatedWhenStarted)
        return;
    // A new row shows who creates it and when from the start.
    if (dataset::Field *createdAt = m_stamp.CreatedAt.isEmpty() ? nullptr : m_dataSet->FindField(m_stamp.CreatedAt))
        createdAt->setValue(QDateTime::currentDateTime());
    if (dataset::Field *createdBy = m_stamp.CreatedBy.isEmpty() ? nullptr : m_dataSet->FindField(m_stamp.CreatedBy))
        createdBy->setValue(m_connection ? m_connection->ProgramUserId() : int(CurrentUserId));
}

// For each event the component's own method runs first and the customer's script for the same
// event last, so the script sees its result. An exception in the method keeps the script from
// running.
void TfwDataComponent::DispatchDataSetEvent(quint8 event)
{
    switch (DataSetEvent(event)) {
    case DataSetEvent::BeforeEdit:
        DataBeforeEdit();
        break;
    case DataSetEvent::AfterEdit:
        DataAfterEdit();
        break;
    case DataSetEvent::BeforeInsert:
        DataBeforeInsert();
        break;
    case DataSetEvent::AfterInsert:
        DataAfterInsert();
        break;
    case DataSetEvent::BeforeDelete:
        // Drops an entry left by an earlier write that did not go through, so it cannot be written
        // along with this one.
        m_pendingAudit.reset();
        DataBeforeDelete();
        break;
    case DataSetEvent::AfterDelete:
        // For the component's own query the entry has already been taken by TfwDCQuery, and this
        // does nothing.
        writePendingElsewhere();
        DataAfterDelete();
        break;
    case DataSetEvent::BeforePost:
        m_pendingAudit.reset();
        // Stamps come before DataBeforePost and Validate so that both see them. The audit comes
        // after both, to record the values they leave.
        applyUpdateStamp();
        DataBeforePost();
        if (!SkipValidation)
            Validate();
        // The state must be read here: after the post the data set is no longer inserting.
        prepareAudit(m_dataSet && m_dataSet->State() == DataSetState::Insert ? TAuditComponent::Insert
                                                                             : TAuditComponent::Update);
        break;
    case DataSetEvent::AfterPost:
        writePendingElsewhere();
        DataAfterPost();
        break;
    case DataSetEvent::BeforeCancel:
        m_pendingAudit.reset();
        DataBeforeCancel();
        break;
    case DataSetEvent::AfterCancel:
        DataAfterCancel();
        break;
    case DataSetEvent::OnCalcFields:
        DataCalcFields();
        // Returns instead of breaking, so no script is looked up for calculated fields.
        return;
    case DataSetEvent::OnNewRecord:
        // Stamps first, then company and master keys, then the OnNewRecord handler, which can
        // therefore read or replace all of them.
        applyCreationStamp();
        DataNewRecord();
        DoOnNewRecord();
        break;
    case DataSetEvent::BeforeScroll:
        DataBeforeScroll();
        break;
    case DataSetEvent::AfterScroll:
        DataAfterScroll();
        break;
    case DataSetEvent::BeforeOpen:
        DataBeforeOpen();
        break;
    case DataSetEvent::AfterOpen:
        DataAfterOpen();
        break;
    }
    if (const std::optional<TfwScriptEvent> script = ScriptEventOf(DataSetEvent(event)))
        RunScriptEvent(*script);
}

// A data set bound from outside writes its rows without the component's
// query: its audit row follows the change that went through.
void TfwDataComponent::writePendingElsewhere()
{
    if (!m_pendingAudit)
        return;
    const PendingAudit audit = *m_pendingAudit;
    // Cleared before writing, so an entry whose write fails is not tried again at the next event.
    m_pendingAudit.reset();
    writeAudit(audit);
}

// ---- audit

void TfwDataComponent::prepareAudit(qint16 action)
{
    // Both the program-wide switch and the component's own must be on.
    if (!AuditDataChanges || !AuditEnabled || !m_dataSet)
        return;
    // The second post of RepostMaster carries no change of the user's. Only updates are skipped
    // for it.
    if (action == TAuditComponent::Update && m_dataSet->Tag() == 1)
        return;
    PendingAudit a;
    a.action = action;
    // The company is read from the row itself, not from the current session, and is -1 for tables
    // that have none.
    a.company = m_perCompany && m_companyField ? qint16(m_companyField->AsInteger()) : qint16(-1);
    QString comment;
    const QStringList hidden = AuditHiddenFields.split(u';', Qt::SkipEmptyParts);
    // Adds "label=text" and tells whether it did. Secret columns and those in AuditHiddenFields
    // are left out, and the delete branch below does not count them.
    const auto add = [&](const Field *f, const QString &text) {
        if (IsSecretColumn(f))
            return false;
        for (const QString &name : hidden) {
            if (f->FieldName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return false;
        }
        if (!comment.isEmpty())
            comment += u';';
        comment += f->DisplayLabel() + u'=' + text;
        return true;
    };
    // An update records the old values of the changed fields, for instance
    // "Ciudad='Madrid';Precio=12.5000". An insert matches neither branch and is recorded with its
    // key alone.
    if (action == TAuditComponent::Update) {
        for (const Field *f : m_dataSet->Fields()) {
            if (AuditFieldChanged(f))
                add(f, AuditOldValueText(f));
        }
    } else if (action == TAuditComponent::Delete) {
        if (!AuditFields.isEmpty()) {
            for (const QString &name : AuditFields.split(u';', Qt::SkipEmptyParts)) {
                if (const Field *f = m_dataSet->FindField(name.trimmed()))
                    add(f, AuditCurrentValueText(f));
            }
        } else {
            // Without AuditFields, a delete is described by the first two visible fields after the
            // company and the keys. A per-company table with two keys starts at index 3.
            const qsizetype start = (m_perCompany ? 1 : 0) + m_primaryKeyFields.split(u';', Qt::SkipEmptyParts).size();
            int taken = 0;
            const QList<Field *> &fields = m_dataSet->Fields();
            for (qsizetype i = start; i < fields.size() && taken < 2; ++i) {
                if (fields[i]->Visible() && add(fields[i], AuditCurrentValueText(fields[i])))
                    ++taken;
            }
        }
    }
    a.comment = comment;
    // For an insert through the component's query, TfwDCQuery replaces this text after the write,
    // when an identity key has its value.
    a.keyText = toNames(GetPKValues()).join(u';');
    m_pendingAudit = a;
}

void TfwDataComponent::writeAudit(const PendingAudit &a)
{
    // Without an audit component installed, the entry is silently dropped.
    if (AuditComponent)
        AuditComponent->WriteEntry(
            a.company, qint16(CurrentUserId), false, a.comment, a.keyText, m_tableName, a.action);
}

// ---- customer scripts and fields

bool TfwDataComponent::HasScript(TfwScriptEvent event) const
{
    return m_scripts[size_t(event)] != nullptr;
}

// `field` is the one that changed, given for OnDataChange; events coming from DispatchDataSetEvent
// pass none.
void TfwDataComponent::RunScriptEvent(TfwScriptEvent event, Field *field)
{
    if (!HasScript(event))
        return;
    const size_t slot = size_t(event);
    TfwScriptHost *host = m_scripts[slot].get();
    // Set again before each run, because either data set may have been replaced since the last
    // one.
    host->SetDataSet(m_dataSet);
    host->SetMasterDataSet(m_masterDataSet);
    host->SetChangedField(field);
    // The host is asked to compile only until a run succeeds. A failed run clears the mark, so the
    // next one compiles again.
    if (host->Run(!m_scriptCompiled[slot])) {
        m_scriptCompiled[slot] = true;
        return;
    }
    m_scriptCompiled[slot] = false;
    QString message;
    for (const QString &line : host->MessageLines())
        message += line + u'\n';
    message += QStringLiteral("\n\n[Script Personalizado en Tabla: ") + m_tableName + QStringLiteral(" y Evento: ")
        + ScriptEventName(event) + u']';
    // The exception passes through DispatchDataSetEvent to whoever raised the event, with the
    // table and event named so that the customer can find the script.
    throw EStop(message);
}

void TfwDataComponent::LoadEventScripts()
{
    sql::SqlSession *session = definitionsSession(m_connection);
    if (!session)
        return;
    // An empty result is cached too, so a table without scripts is asked about only once.
    const QMap<int, QString> scripts = cached(definitionsCache().scripts, cacheKey(session, m_tableName), [&] {
        QMap<int, QString> read;
        TfwQuery q;
        q.SetSession(session);
        q.SetCursorType(1);
        q.SetSQLText(QStringLiteral("SELECT Event, ScriptText FROM _CustomerDCEvents WHERE TableName = ")
            + sql::quotedString(m_tableName));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int e = q.FieldByName(QStringLiteral("Event"))->AsInteger();
            const QString text = q.FieldByName(QStringLiteral("ScriptText"))->AsString();
            // A later row of the same event takes the slot.
            if (ScriptEventFromCode(e) && !text.isEmpty())
                read.insert(e, text);
        }
        return read;
    });
    const ScriptHostFactory factory = GetScriptHostFactory();
    if (!factory)
        return;
    for (auto it = scripts.constBegin(); it != scripts.constEnd(); ++it) {
        // Each component gets hosts of its own, as a host is tied to its component's data sets;
        // only the script text is shared through the cache.
        std::unique_ptr<TfwScriptHost> host = factory(this);
        host->SetScriptText(it.value());
        m_scripts[it.key()] = std::move(host);
        m_scriptCompiled[it.key()] = false;
    }
    // The extra data source exists only when there is such a script, so other components do not
    // pay for following every change.
    if (HasScript(TfwScriptEvent::OnDataChange) && m_dataSet) {
        m_changeSource = new dataset::DataSource(this);
        m_changeSource->setDataSet(m_dataSet);
        connect(m_changeSource, &dataset::DataSource::dataChange, this, [this](Field *field) {
            // A null field is a change of the whole record, not of a value. Calculated fields are
            // left out, so recalculating them does not start the script.
            if (field && field->Kind() == dataset::FieldKind::Data)
                RunScriptEvent(TfwScriptEvent::OnDataChange, field);
        });
    }
}

// Adds the customer's fields after the component's own, in the order of the Pos column.
void TfwDataComponent::AddCustomerFields()
{
    sql::SqlSession *session = definitionsSession(m_connection);
    if (!session)
        return;
    const QList<CustomerFieldDef> defs = cached(definitionsCache().fields, cacheKey(session, m_tableName), [&] {
        QList<CustomerFieldDef> read;
        TfwQuery q;
        q.SetSession(session);
        q.SetCursorType(1);
        q.SetSQLText(QStringLiteral("SELECT FieldName, FieldType, DisplayLabel, Required, LookukModule, "
                                    "DisplayFormat, EnumText, DisplayWidth FROM _CustomerDCFields WHERE TableName = ")
            + sql::quotedString(m_tableName) + QStringLiteral(" ORDER BY Pos"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            CustomerFieldDef d;
            d.fieldName = q.FieldByName(QStringLiteral("FieldName"))->AsString();
            d.fieldType = q.FieldByName(QStringLiteral("FieldType"))->AsInteger();
            d.displayLabel = q.FieldByName(QStringLiteral("DisplayLabel"))->AsString();
            d.required = q.FieldByName(QStringLiteral("Required"))->AsInteger() == 1;
            d.lookupModule = q.FieldByName(QStringLiteral("LookukModule"))->AsString();
            d.displayFormat = q.FieldByName(QStringLiteral("DisplayFormat"))->AsString();
            d.enumText = q.FieldByName(QStringLiteral("EnumText"))->AsString();
            d.displayWidth = q.FieldByName(QStringLiteral("DisplayWidth"))->AsInteger();
            read << d;
        }
        return read;
    });
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const CustomerFieldDef &d = defs[i];
        // A leading Empresa is skipped because a per-company table already has that field from
        // CreateFields. Only the first definition is tested.
        if (i == 0 && d.fieldName.compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0)
            continue;
        Field *f = nullptr;
        TfwEnumCapable *enumField = nullptr;
        switch (d.fieldType) {
        case 0:
            f = AddStringField(d.fieldName);
            break;
        case 1:
            f = AddSmallintField(d.fieldName);
            break;
        case 2:
            f = AddIntegerField(d.fieldName);
            break;
        case 3:
            f = AddLargeintField(d.fieldName);
            break;
        case 4:
            f = AddWordField(d.fieldName);
            break;
        case 5:
            f = AddFloatField(d.fieldName);
            break;
        case 6:
            f = AddBCDField(d.fieldName);
            break;
        case 7:
            f = AddDateTimeField(d.fieldName);
            break;
        default:
            // An unknown type code skips the whole definition and the remaining ones are still
            // added.
            continue;
        }
        // Null when the field class has no enum items; a definition's EnumText is then ignored.
        enumField = dynamic_cast<TfwEnumCapable *>(f);
        f->setDisplayLabel(d.displayLabel);
        if (d.required)
            f->setRequired(true);
        if (d.displayWidth > 0)
            f->setDisplayWidth(d.displayWidth);
        if (!d.lookupModule.isEmpty())
            FieldAnnexOf(f)->EditModule = d.lookupModule;
        // Type 0, the string field, takes no display format.
        if (!d.displayFormat.isEmpty() && d.fieldType >= 1)
            f->setDisplayFormat(d.displayFormat);
        // "Alta;Baja" becomes "|Alta|Baja". The text is copied first because replace changes it in
        // place and the definition is const.
        if (!d.enumText.isEmpty() && enumField)
            enumField->SetEnumText(u'|' + QString(d.enumText).replace(u';', u'|'));
    }
}

// ---- shortcuts

bool TfwDataComponent::Eof() const
{
    // This and the following shortcuts act on the component's own query, even while another data
    // set is bound.
    return m_query->Eof();
}
bool TfwDataComponent::Bof() const
{
    return m_query->Bof();
}
bool TfwDataComponent::IsEmpty() const
{
    return m_query->IsEmpty();
}
bool TfwDataComponent::Active() const
{
    return m_query->Active();
}
DataSetState TfwDataComponent::State() const
{
    return m_query->State();
}
bool TfwDataComponent::IsEditing() const
{
    return m_query->IsEditing();
}
void TfwDataComponent::EnableControls()
{
    m_query->EnableControls();
}
void TfwDataComponent::DisableControls()
{
    m_query->DisableControls();
}
void TfwDataComponent::Post()
{
    m_query->Post();
}
void TfwDataComponent::Cancel()
{
    m_query->Cancel();
}
void TfwDataComponent::Edit()
{
    m_query->Edit();
}
void TfwDataComponent::Delete()
{
    m_query->Delete();
}
void TfwDataComponent::Append()
{
    m_query->Append();
}
void TfwDataComponent::First()
{
    m_query->First();
}
void TfwDataComponent::Last()
{
    m_query->Last();
}
void TfwDataComponent::Next()
{
    m_query->Next();
}
void TfwDataComponent::Prior()
{
    m_query->Prior();
}
void TfwDataComponent::Close()
{
    m_query->Close();
}
// Closes and opens again in every case, whereas Refresh first tries to run the open select in
// place. A closed query stays closed.
void TfwDataComponent::Reopen()
{
    if (!m_query->Active())
        return;
    // Controls come back on even if Open throws, in which case the query stays closed.
    ControlsGuard controls(m_query);
    controls.disable();
    m_query->Close();
    m_query->Open();
}

} // namespace talvo
