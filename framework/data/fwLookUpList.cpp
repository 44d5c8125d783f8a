#include "framework/data/fwLookUpList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <QMetaObject>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The monotonic clock: milliseconds since system start on Linux.
qint64 systemClock()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

qint64 clockNow()
{
    const TfwLookUpList::Clock clock = Service(&TfwServices::lookupClock);
    return clock ? clock() : systemClock();
}

// One value for every list: two lists searched in turn share the timing.
// User-interface thread only.
qint64 &lastSearchKey()
{
    static qint64 time = 0;
    return time;
}

// The read connection of one thread and who uses it.
struct ReadConnectionHolder {
    std::unique_ptr<TfwConnection> connection;
    QString target; // the server, database and login it was made for
    std::unique_ptr<QTimer> idleTimer;
    int lists = 0; // lists that took the connection
    int using_ = 0; // lists showing rows now
    qint64 lastUse = 0;
};

ReadConnectionHolder &threadReadConnection()
{
    // Destroyed at the thread's end, before any static object.
    thread_local ReadConnectionHolder holder;
    return holder;
}

bool isBlank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

void TfwLookUpList::SetClock(Clock c)
{
    ReplaceService(&TfwServices::lookupClock, std::move(c), "LookUpListClock");
}

qint64 TfwLookUpList::LastSearchKeyTime()
{
    return lastSearchKey();
}

void TfwLookUpList::ResetLastSearchKeyTime()
{
    lastSearchKey() = 0;
}

void TfwLookUpList::SetModuleOpener(ModuleOpener opener)
{
    ReplaceService(&TfwServices::lookupModuleOpener, std::move(opener), "LookUpListModuleOpener");
}

TfwLookUpList::TfwLookUpList(QObject *owner)
    : QObject(owner)
{
}

TfwLookUpList::~TfwLookUpList()
{
    if (!m_tookReadConnection)
        return;
    // The list's data sets go first: they still refer to the connection.
    while (!children().isEmpty())
        delete children().constFirst();
    releaseReadConnection();
    ReadConnectionHolder &h = threadReadConnection();
    if (--h.lists == 0) {
        if (h.connection && h.connection->Connected())
            h.connection->Close();
        if (h.idleTimer)
            h.idleTimer->stop();
    }
}

QStringList TfwLookUpList::ListFieldNames() const
{
    QStringList names;
    for (const QString &n : m_listField.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

void TfwLookUpList::SetKeyValue(const QVariant &value)
{
    m_keyValue = value;
    emit keyValueChanged(value);
}

void TfwLookUpList::SetListDataSet(dataset::DataSet *dataSet)
{
    if (!m_listSource)
        m_listSource = new dataset::DataSource(this);
    m_listSource->setDataSet(dataSet);
}

dataset::DataSet *TfwLookUpList::GetListDataSet() const
{
    return m_listSource ? m_listSource->dataSet() : nullptr;
}

void TfwLookUpList::SetMeasures(int zeroCharWidth, int parentWidth)
{
    m_zeroCharWidth = zeroCharWidth;
    m_parentWidth = parentWidth;
}

void TfwLookUpList::ShowList()
{
    // A list that reads on the shared connection takes it up again: it may
    // have been closed while idle.
    if (m_tookReadConnection)
        ReadConnection();
    SetKeyValue(QVariant());
    PrepareList();
    OpenList();

    m_popupItems.clear();
    if (!m_editModule.isEmpty())
        m_popupItems << EditItemText();

    if (m_widthMode == -1) {
        int width = 0;
        bool measured = false;
        if (dataset::DataSet *ds = GetListDataSet()) {
            for (const QString &name : ListFieldNames()) {
                if (dataset::Field *f = ds->FindField(name)) {
                    width += m_zeroCharWidth * f->DisplayWidth() + 7;
                    measured = true;
                }
            }
        }
        if (!measured)
            width = DefaultWidth;
        if (m_parentWidth > width)
            width = m_parentWidth;
        m_clientWidth = width;
    } else if (m_widthMode == 0) {
        m_clientWidth = m_parentWidth >= 0 ? m_parentWidth : DefaultWidth;
    } else {
        m_clientWidth = m_widthMode;
    }
    m_rowCount = m_dropDownRows;
}

void TfwLookUpList::EditItemChosen()
{
    const ModuleOpener opener = Service(&TfwServices::lookupModuleOpener);
    if (m_editModule.isEmpty() || !opener)
        return;
    opener(m_editModule, m_annex ? m_annex->GetLookupKey() : QVariant());
}

bool TfwLookUpList::IsForeignControl(QObject *control) const
{
    return control && control != m_popupMenuObject.data();
}

bool TfwLookUpList::CanModify() const
{
    const dataset::DataSet *ds = GetListDataSet();
    return ds && ds->Active() && !m_readOnly;
}

bool TfwLookUpList::LocateKey()
{
    try {
        dataset::DataSet *ds = GetListDataSet();
        if (isBlank(m_keyValue) || !ds || !ds->Active())
            return false;
        dataset::Field *key = ds->FindField(m_keyField);
        if (!key)
            return false;
        const dataset::LocateOptions options
            = key->DataType() == dataset::FieldType::String ? dataset::LocateCaseInsensitive : 0;
        if (!ds->Locate(m_keyField, m_keyValue, options))
            return false;
        SetKeyValue(m_keyValue);
        return true;
    } catch (...) {
        // A key the list cannot search for (a value its field cannot take)
        // simply is not in the list.
        return false;
    }
}

bool TfwLookUpList::SelectRecord(int recNo)
{
    try {
        dataset::DataSet *ds = GetListDataSet();
        if (!ds || !ds->Active() || recNo < 1 || recNo > ds->RecordCount())
            return false;
        ds->setRecNo(recNo);
        dataset::Field *key = ds->FindField(m_keyField);
        SetKeyValue(key ? key->Value() : QVariant());
        return true;
    } catch (...) {
        // As a search: a row the list cannot reach is not chosen.
        return false;
    }
}

bool TfwLookUpList::searchOn(dataset::Field *field, const QString &text)
{
    dataset::DataSet *ds = GetListDataSet();
    if (!ds->Locate(field->FieldName(), text, dataset::LocateCaseInsensitive | dataset::LocatePartialKey))
        return false;
    dataset::Field *key = ds->FindField(m_keyField);
    SetKeyValue(key ? key->Value() : QVariant());
    return true;
}

void TfwLookUpList::ProcessSearchKey(QChar c)
{
    const ushort code = c.unicode();
    if (code == 8 || code == 27) {
        m_searchText.clear();
        return;
    }
    // Every printable character of the ANSI range and beyond.
    if (code < 32 || !CanModify())
        return;
    const qint64 now = clockNow();
    if (now - lastSearchKey() > SearchResetMs)
        m_searchText.clear();
    lastSearchKey() = now;
    if (m_searchText.size() >= MaxSearchLength)
        return;

    dataset::DataSet *ds = GetListDataSet();
    const QStringList names = ListFieldNames();
    dataset::Field *field = names.isEmpty() ? nullptr : ds->FindField(names.first());
    // A text column is searched as shown; anything else by its key.
    const bool textList = field && field->DataType() == dataset::FieldType::String
        && (field->Kind() == dataset::FieldKind::Data || field->Kind() == dataset::FieldKind::InternalCalc);
    if (!textList)
        field = ds->FindField(m_keyField);

    const QString s = m_searchText + c;
    try {
        if (field && searchOn(field, s))
            m_searchText = s;
    } catch (...) {
        // Typing must go on whatever the list data set makes of the text.
        m_searchText = s;
    }
}

void TfwLookUpList::PrepareList()
{
    if (!m_listSource)
        m_listSource = new dataset::DataSource(this);
}

void TfwLookUpList::CloseList()
{
    try {
        if (dataset::DataSet *ds = GetListDataSet())
            ds->Close();
    } catch (...) {
        // A list that fails to close is let go of all the same: the control
        // is closing its drop-down, not working on the rows.
    }
    if (m_listSource)
        m_listSource->setDataSet(nullptr);
    releaseReadConnection();
}

TfwLookUpList *TfwLookUpList::CreateLookupListForControl(QObject *control, const QMetaObject *listClass)
{
    if (!listClass)
        return nullptr;
    QObject *created = listClass->newInstance(Q_ARG(QObject *, control));
    auto *list = qobject_cast<TfwLookUpList *>(created);
    if (!list)
        delete created;
    return list;
}

// ---- distinct values of a column

TfwLookUpListFieldDistinct::TfwLookUpListFieldDistinct(QObject *owner)
    : TfwLookUpList(owner)
{
}

TfwLookUpListFieldDistinct::~TfwLookUpListFieldDistinct() = default;

void TfwLookUpListFieldDistinct::PrepareList()
{
    QString table;
    QString field;
    GetDistinctSource(table, field);
    TfwLookUpList::PrepareList();
    if (!m_query) {
        if (!SessionConnection)
            throw dataset::DatabaseError(QStringLiteral("No hay conexión con la base de datos"));
        m_query = new TfwQuery(this);
        m_query->SetSession(&SessionConnection->ADOConnection());
        m_query->SQL() << QStringLiteral("SELECT DISTINCT ") + field << QStringLiteral("FROM ") + table
                       << QStringLiteral("WHERE") << QStringLiteral("    (")
                       << QStringLiteral("\t    Empresa = :PARAM_EMPRESA") << QStringLiteral("    )")
                       << QStringLiteral("ORDER BY ") + field;
        m_companyParam = m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"));
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    SetKeyField(field);
    SetListField(field);
}

bool TfwLookUpListFieldDistinct::OpenList()
{
    m_companyParam->setValue(Company());
    if (m_query->Active()) {
        try {
            m_query->Requery();
        } catch (...) {
            // A statement the server will not run again is opened afresh;
            // an error of that reaches the caller.
            m_query->Close();
            m_query->Open();
        }
    } else {
        m_query->Open();
    }
    return !m_query->IsEmpty();
}

TfwConnection *TfwLookUpList::ThreadReadConnection()
{
    return threadReadConnection().connection.get();
}

void TfwLookUpList::CloseIdleReadConnection()
{
    ReadConnectionHolder &h = threadReadConnection();
    if (!h.connection || h.using_ > 0 || clockNow() - h.lastUse < ReadConnectionIdleMs)
        return;
    if (h.connection->Connected())
        h.connection->Close();
    if (h.idleTimer)
        h.idleTimer->stop();
}

namespace {

// The thread's read connection, made anew for the session's current target
// when nobody uses it.
TfwConnection *takeThreadReadConnection()
{
    ReadConnectionHolder &h = threadReadConnection();
    // Made anew when the session has moved to another server or database
    // since: lists must never read the old one.
    const TfwSessionValues &session = Session().Values();
    const QString target = session.DBServerName + u'\n' + session.DBName + u'\n' + session.DBUserId;
    if (h.connection && h.target != target && h.using_ == 0) {
        if (h.connection->Connected())
            h.connection->Close();
        h.connection.reset();
    }
    if (!h.connection) {
        h.connection = std::make_unique<TfwConnection>();
        h.connection->SetMode(1);
        h.target = target;
    }
    return h.connection.get();
}

} // namespace

TfwConnection *TfwLookUpList::ReadConnection()
{
    takeThreadReadConnection();
    ReadConnectionHolder &h = threadReadConnection();
    if (!m_tookReadConnection) {
        m_tookReadConnection = true;
        ++h.lists;
    }
    if (!m_usingReadConnection) {
        m_usingReadConnection = true;
        ++h.using_;
    }
    h.lastUse = clockNow();
    if (!h.connection->Connected())
        h.connection->Open();
    return h.connection.get();
}

void TfwLookUpList::releaseReadConnection()
{
    if (!m_usingReadConnection)
        return;
    m_usingReadConnection = false;
    ReadConnectionHolder &h = threadReadConnection();
    --h.using_;
    h.lastUse = clockNow();
    if (h.using_ == 0 && QCoreApplication::instance()) {
        if (!h.idleTimer) {
            h.idleTimer = std::make_unique<QTimer>();
            h.idleTimer->setInterval(int(ReadConnectionIdleMs));
            QObject::connect(h.idleTimer.get(), &QTimer::timeout, [] { CloseIdleReadConnection(); });
        }
        h.idleTimer->start();
    }
}

TfwReadConnectionUse::TfwReadConnectionUse(QObject *owner)
    : QObject(owner)
{
    m_connection = takeThreadReadConnection();
    ReadConnectionHolder &h = threadReadConnection();
    ++h.lists;
    ++h.using_;
    h.lastUse = clockNow();
    if (!m_connection->Connected())
        m_connection->Open();
}

TfwReadConnectionUse::~TfwReadConnectionUse()
{
    ReadConnectionHolder &h = threadReadConnection();
    --h.using_;
    h.lastUse = clockNow();
    if (--h.lists == 0) {
        if (h.connection && h.connection->Connected())
            h.connection->Close();
        if (h.idleTimer)
            h.idleTimer->stop();
    }
}

} // namespace talvo
