/*
 * Walks the lists of the shop and the program and decides for each key whether the receiving side
 * gets an update, a new record or nothing. The entity's own work sits in virtual hooks: a Run*
 * walk calls UpdateLocal, CreateRemote and the like, which are meant to come back through
 * RunUpdate* or RunCreate* into writeRecord, where the row is opened, filled and posted. Update
 * hooks take no key and rely on the records made current just before. The key index and the
 * answers for all last from one record to the next.
 */
#include "ecommerce/ylosSyncBase.h"

#include <QSqlError>
#include <limits>
#include <stdexcept>
#include <QSqlQuery>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosRecord.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo::ecommerce {

const QString TylosSyncBase::PlatformName = QStringLiteral("ylos");
const QString TylosSyncBase::ProgramName = QStringLiteral("Talvo");

namespace {

[[noreturn]] void raiseSyncError(const QString &text)
{
    throw EfwException(text);
}

} // namespace

namespace {

// Resolves its fields once, then reads the row the data set stands on. It owns neither the data
// set nor the fields, which must outlive it.
class DataSetList final : public TylosList {
public:
    DataSetList(dataset::DataSet &dataSet, const QString &keyField, const QString &timeField)
        : m_dataSet(dataSet)
        , m_key(dataSet.FieldByName(keyField))
        , m_time(timeField.isEmpty() ? nullptr : dataSet.FieldByName(timeField))
    {
    }
    int Count() const override { return m_dataSet.RecordCount(); }
    void First() override { m_dataSet.First(); }
    bool Eof() const override { return m_dataSet.Eof(); }
    void Next() override { m_dataSet.Next(); }
    QVariant Key() const override { return m_key->Value(); }
    QDateTime Time() const override { return m_time ? m_time->AsDateTime() : QDateTime(); }

private:
    dataset::DataSet &m_dataSet;
    dataset::Field *m_key;
    dataset::Field *m_time;
};

// Walks the record's own cursor, so moving the record during a walk moves the list too.
// RunReceiveAll depends on this link: the listed row is also the shop record being read.
class RecordList final : public TylosList {
public:
    RecordList(TYlosRecord &record, const QString &keyColumn, const QString &timeColumn)
        : m_record(record)
        , m_key(keyColumn)
        , m_time(timeColumn)
    {
    }
    int Count() const override { return m_record.RecordCount(); }
    void First() override { m_record.First(); }
    bool Eof() const override { return m_record.Eof(); }
    void Next() override { m_record.Next(); }
    QVariant Key() const override { return m_record.Value(m_key); }
    QDateTime Time() const override { return m_time.isEmpty() ? QDateTime() : m_record.AsDateTime(m_time); }

private:
    TYlosRecord &m_record;
    QString m_key;
    QString m_time;
};

} // namespace

std::unique_ptr<TylosList> ListOf(dataset::DataSet &dataSet, const QString &keyField, const QString &timeField)
{
    return std::make_unique<DataSetList>(dataSet, keyField, timeField);
}

std::unique_ptr<TylosList> ListOf(TYlosRecord &record, const QString &keyColumn, const QString &timeColumn)
{
    return std::make_unique<RecordList>(record, keyColumn, timeColumn);
}

TylosSyncBase::TylosSyncBase(QObject *owner, const TylosSyncSetup &setup)
    : QObject(owner)
    , m_platform(setup.platform)
    , m_program(setup.program)
    , m_context(setup.context)
    , m_settings(setup.settings)
{
    // Afterwards both raw pointers are set, so the class uses them without a null check. A
    // connection passed in stays the caller's; one made here is destroyed with the job.
    if (!m_platform) {
        m_ownedPlatform = std::make_unique<TYlosConnection>(m_settings);
        m_platform = m_ownedPlatform.get();
    }
    if (!m_program) {
        m_ownedProgram = std::make_unique<TfwConnection>();
        m_program = m_ownedProgram.get();
    }
}

// Defined here and not in the header, where both connection classes are only forward declared:
// unique_ptr needs the complete type to delete its object.
TylosSyncBase::~TylosSyncBase() = default;

void TylosSyncBase::ReconnectPlatform()
{
    if (m_platform->Connected())
        m_platform->Reconnect();
    else
        m_platform->Connect();
}

void TylosSyncBase::ReopenProgramConnection()
{
    m_program->Close();
    m_program->Open();
}

void TylosSyncBase::Log(const QString &text, bool error)
{
    if (!OnLog)
        raiseSyncError(QStringLiteral("TylosSyncBase: ") + text);
    OnLog(*this, text, error);
}

void TylosSyncBase::Progress(const QString &text, int count)
{
    if (OnProgress)
        OnProgress(*this, text, count);
}

void TylosSyncBase::Status(const QString &text, bool step)
{
    if (OnStatus)
        OnStatus(*this, text, step);
}

QDateTime TylosSyncBase::ShopTime(const QDateTime &time)
{
    if (!time.isValid())
        return time;
    // Cuts and does not round: 10:15:30.750 becomes 10:15:30.000.
    QDateTime cut = time;
    cut.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return cut;
}

bool TylosSyncBase::IsNewer(int mode, const QDateTime &source, const QDateTime &target)
{
    // A missing time counts as the earliest of all.
    const qint64 s = source.isValid() ? ShopTime(source).toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
    // Half the minimum leaves room for the subtraction below: the full minimum less a present-day
    // time of about 1.7e12 ms would overflow qint64. With both times missing the difference is 0,
    // so they count as equal.
    const qint64 t = target.isValid() ? ShopTime(target).toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
    const qint64 difference = s - t;
    // For whole numbers this means exactly 0. Source 10:00:05 against target 10:00:03 gives 2000:
    // mode 0 answers false, modes 1 and 2 true.
    const bool equal = difference > -1 && difference < 1;
    switch (mode) {
    case 0:
        return !equal && difference < 0;
    case 1:
        return !equal;
    case 2:
        return !equal && difference > 0;
    default:
        return false;
    }
}

QString TylosSyncBase::KeyToText(const QVariant &key)
{
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant &part : key.toList())
            parts << KeyToText(part);
        return parts.join(u':');
    }
    // With 15 significant digits 1200.0 becomes "1200", the same text as an integer 1200, so a key
    // read from a floating column still finds its partner.
    if (key.typeId() == QMetaType::Double || key.typeId() == QMetaType::Float)
        return QString::number(key.toDouble(), 'g', 15);
    return key.toString();
}

QString TylosSyncBase::indexKey(const QVariant &key)
{
    // Storing and searching both pass through here, which lets 7, 7.0 and "7" share one entry, as
    // do "AB1" and "ab1".
    return KeyToText(key).toCaseFolded();
}

void TylosSyncBase::LoadKeyIndex(TylosList &list)
{
    // The index describes one list at a time. For a repeated key the later row's time replaces the
    // earlier one.
    m_keyIndex.clear();
    m_keyIndex.reserve(list.Count());
    for (list.First(); !list.Eof(); list.Next())
        m_keyIndex.insert(indexKey(list.Key()), list.Time());
}

void TylosSyncBase::LoadKeyIndex(dataset::DataSet &list, const QString &keyField, const QString &timeField)
{
    LoadKeyIndex(*ListOf(list, keyField, timeField));
}

bool TylosSyncBase::FindInKeyIndex(const QVariant &key, QDateTime *time) const
{
    const auto found = m_keyIndex.constFind(indexKey(key));
    // A miss leaves *time untouched. A hit may deliver an invalid time, so only the return value
    // tells whether the key exists.
    if (found == m_keyIndex.constEnd())
        return false;
    if (time)
        *time = found.value();
    return true;
}

QString TylosSyncBase::Format(const char *format, const QStringList &args)
{
    // Each argument takes the first "%s" still in the text; surplus arguments are dropped and
    // unfilled places stay visible.
    QString text = QString::fromUtf8(format);
    for (const QString &arg : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, arg);
    }
    return text;
}

void TylosSyncBase::UpdateLngRows()
{
    Status(QStringLiteral("Modificando en Tabla _LNG"), false);
    WriteLngRow(QStringLiteral("1"));
}

void TylosSyncBase::DeleteLngRows()
{
    Status(QStringLiteral("Borrando en Tabla _LNG"), false);
    DeleteLngRow(QStringLiteral("1"));
}

namespace {
// A std::logic_error matches none of the handlers in RunRecordStep, so a hook left out stops the
// run instead of being logged as one record's failure.
[[noreturn]] void missingHook(const char *name)
{
    throw std::logic_error(std::string("TylosSyncBase: the job does not offer ") + name);
}
} // namespace

std::unique_ptr<TylosList> TylosSyncBase::OpenLocalChanges(const QDateTime &)
{
    missingHook("OpenLocalChanges");
}

std::unique_ptr<TylosList> TylosSyncBase::OpenRemoteChanges(const QDateTime &)
{
    missingHook("OpenRemoteChanges");
}

std::unique_ptr<TylosList> TylosSyncBase::OpenRemoteList()
{
    missingHook("OpenRemoteList");
}

std::unique_ptr<TylosList> TylosSyncBase::SelectAllLocal()
{
    missingHook("SelectAllLocal");
}

void TylosSyncBase::LoadRemote(const QVariant &)
{
    missingHook("LoadRemote");
}

bool TylosSyncBase::LocateRemote(const QVariant &)
{
    missingHook("LocateRemote");
}

// The send walks call this outside any record step, so a missing row ends the whole walk.
void TylosSyncBase::LocateRemoteOrRaise(const QVariant &key)
{
    if (!LocateRemote(key))
        raiseSyncError(QStringLiteral("No existe %1 con código: %2").arg(Words().remote, KeyToText(key)));
}

bool TylosSyncBase::SelectLocal(const QVariant &)
{
    missingHook("SelectLocal");
}

void TylosSyncBase::SelectLocalOrRaise(const QVariant &key)
{
    if (!SelectLocal(key))
        raiseSyncError(QStringLiteral("No existe %1 con código: %2").arg(Words().local, KeyToText(key)));
}

void TylosSyncBase::DeleteRemoteRow()
{
    missingHook("DeleteRemoteRow");
}

// Both change walks call this first, so an answer for all given in an earlier run does not decide
// for them.
void TylosSyncBase::ClearAnswerFlags()
{
    m_skipAll = false;
    m_yesToAll = false;
}

bool TylosSyncBase::ConfirmOverwrite(const QString &question)
{
    // No to all is tested first and holds even if Interactive is switched off afterwards;
    // otherwise a job that is not interactive overwrites without asking.
    if (m_skipAll)
        return false;
    if (!Interactive || m_yesToAll)
        return true;
    const TylosAnswer answer = OnConfirm ? OnConfirm(question) : TylosAnswer::Cancel;
    switch (answer) {
    case TylosAnswer::Yes:
        return true;
    case TylosAnswer::No:
        return false;
    case TylosAnswer::NoToAll:
        m_skipAll = true;
        return false;
    case TylosAnswer::YesToAll:
        m_yesToAll = true;
        return true;
    case TylosAnswer::Cancel:
        break;
    }
    // Reached on Cancel or without OnConfirm. RunUpdateRemote and RunUpdateLocal ask before
    // opening the row, so no edit of theirs is pending here.
    Abort();
}

// Must be called from inside a handler: a bare throw repeats the exception being handled, and with
// none active it terminates the program. The query makes a round trip because a connection can
// count as open after the server dropped it.
void TylosSyncBase::rethrowWhenShopGone()
{
    if (!m_platform->Connected())
        throw;
    QSqlQuery probe(m_platform->Database());
    if (!probe.exec(QStringLiteral("SELECT 1")))
        throw;
}

bool TylosSyncBase::RunRecordStep(
    const QVariant &key, const std::function<void()> &step, const std::function<void()> &undo)
{
    QString failure;
    try {
        step();
        return true;
    } catch (const sql::SqlError &e) {
        // Goes up at once, without undo: the following records would fail on the same dead
        // connection.
        if (e.kind() == sql::SqlError::Kind::LostConnection)
            throw;
        if (undo)
            undo();
        failure = e.message();
    } catch (const EAbort &) {
        throw;
    } catch (const MessageError &e) {
        // Undo precedes the probe, so the pending edit is dropped even when the error then goes on
        // up.
        if (undo)
            undo();
        // A shop that went away stops the run with its own error.
        rethrowWhenShopGone();
        failure = e.message();
    }
    // Logged outside the handler: a job without a log hook raises here.
    Log(KeyToText(key) + QStringLiteral(": ") + failure, true);
    return false;
}

bool TylosSyncBase::writeRecord(
    const QVariant &key, const char *format, Side side, bool isNew, const TylosRowSteps &steps)
{
    const TylosEntityWords words = Words();
    const bool shop = side == Side::Shop;
    Status(
        Format(format, {KeyToText(key), shop ? words.remote : words.local, shop ? PlatformName : ProgramName}), false);
    // The row must be in edit or append before the fill writes to it, and the fill may overwrite
    // defaults set by open. Cancel also runs when open itself fails, so it must cope with a row
    // that never entered editing.
    return RunRecordStep(
        key,
        [&] {
            steps.open();
            if (shop)
                FillRemote(isNew);
            else
                FillLocal();
            steps.post();
        },
        steps.cancel);
}

bool TylosSyncBase::RunUpdateRemote(
    const QVariant &key, const QString &question, const QString &modifiedLine, const TylosRowSteps &steps)
{
    if (!ConfirmOverwrite(question))
        return false;
    const bool written = writeRecord(key, "Modificando registro: %s de %s en %s", Side::Shop, false, steps);
    if (written && Interactive)
        Log(modifiedLine, false);
    // The language row follows the shop record as it now stands, written or not.
    UpdateLngRows();
    return written;
}

bool TylosSyncBase::RunCreateRemote(const QVariant &key, const TylosRowSteps &steps)
{
    const bool written = writeRecord(key, "Creando registro: %s de %s en %s", Side::Shop, true, steps);
    // Without its record a language row would stand alone on the shop.
    if (written)
        UpdateLngRows();
    return written;
}

bool TylosSyncBase::RunUpdateLocal(
    const QVariant &key, const QString &question, const QString &modifiedLine, const TylosRowSteps &steps)
{
    if (!ConfirmOverwrite(question))
        return false;
    const bool written = writeRecord(key, "Modificando registro: %s de %s en %s", Side::Program, false, steps);
    if (written)
        Log(modifiedLine, false);
    return written;
}

bool TylosSyncBase::RunCreateLocal(const QVariant &key, const TylosRowSteps &steps)
{
    return writeRecord(key, "Creando registro: %s de %s en %s", Side::Program, true, steps);
}

void TylosSyncBase::RunReceiveChanges(int mode, const QDateTime &since)
{
    ClearAnswerFlags();
    const TylosEntityWords words = Words();
    Status(Format("Extrayendo Datos de %s", {ProgramName}), false);
    LoadKeyIndex(*OpenLocalChanges(since));
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    const std::unique_ptr<TylosList> remote = OpenRemoteChanges(since);
    Progress(Format("Recibiendo los cambios de %s en %s", {words.remote, PlatformName}), remote->Count());
    for (remote->First(); !remote->Eof(); remote->Next()) {
        const QVariant key = remote->Key();
        Status(Format("Leyendo %s", {KeyToText(key)}), true);
        // The step was already reported, so passed-over keys still count towards the total
        // announced to Progress.
        if (!AcceptRemoteKey(key))
            continue;
        QDateTime localTime;
        if (FindInKeyIndex(key, &localTime)) {
            // The shop is the source here: in mode 2 its record is taken only when it is later
            // than the program's.
            if (!IsNewer(mode, remote->Time(), localTime))
                continue;
            // UpdateLocal receives no key, so both sides must be standing on this one before the
            // call.
            LoadRemote(key);
            SelectLocalOrRaise(key);
            UpdateLocal();
        } else {
            LoadRemote(key);
            Log(NewLocalLine(key), false);
            CreateLocal(key);
        }
    }
}

void TylosSyncBase::RunSendChanges(int mode, const QDateTime &since)
{
    ClearAnswerFlags();
    const TylosEntityWords words = Words();
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    // One switch serves the whole walk, since LocateRemote works on a shop record in update mode.
    RemoteToUpdateMode();
    LoadKeyIndex(*OpenRemoteChanges(since));
    Status(Format("Extrayendo Datos de %s", {ProgramName}), false);
    const std::unique_ptr<TylosList> local = OpenLocalChanges(since);
    Progress(Format("Enviando los cambios de %s en %s", {words.local, ProgramName}), local->Count());
    for (local->First(); !local->Eof(); local->Next()) {
        const QVariant key = local->Key();
        Status(Format("Leyendo %s", {KeyToText(key)}), true);
        QDateTime remoteTime;
        if (FindInKeyIndex(key, &remoteTime)) {
            if (!IsNewer(mode, local->Time(), remoteTime))
                continue;
            LocateRemoteOrRaise(key);
            SelectLocalOrRaise(key);
            UpdateRemote();
        } else {
            SelectLocalOrRaise(key);
            Log(NewRemoteLine(key), false);
            CreateRemote(key);
        }
    }
}

void TylosSyncBase::RunReceiveAll()
{
    const TylosEntityWords words = Words();
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    const std::unique_ptr<TylosList> remote = OpenRemoteList();
    Progress(Format("Recibiendo %s de %s", {words.remote, PlatformName}), remote->Count());
    for (remote->First(); !remote->Eof(); remote->Next()) {
        const QVariant key = remote->Key();
        Status(Format("Leyendo %s", {KeyToText(key)}), true);
        if (!AcceptRemoteKey(key))
            continue;
        // The listed row is already the current shop record, so no LoadRemote is needed. Times
        // play no part in the choice.
        if (SelectLocal(key))
            UpdateLocal();
        else
            CreateLocal(key);
    }
}

void TylosSyncBase::RunSendAll()
{
    const TylosEntityWords words = Words();
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    RemoteToUpdateMode();
    // An invalid time asks for every shop record, so the index serves purely as a test of
    // existence and its times are not read.
    LoadKeyIndex(*OpenRemoteChanges(QDateTime()));
    Status(Format("Extrayendo Datos de %s", {ProgramName}), false);
    const std::unique_ptr<TylosList> local = SelectAllLocal();
    Progress(Format("Enviando %s a %s", {words.localPlural, PlatformName}), local->Count());
    for (local->First(); !local->Eof(); local->Next()) {
        const QVariant key = local->Key();
        Status(Format("Leyendo %s", {KeyToText(key)}), true);
        // SelectAllLocal listed the component's own rows, so each step already makes the program
        // record current and no SelectLocal follows.
        if (FindInKeyIndex(key)) {
            LocateRemoteOrRaise(key);
            UpdateRemote();
        } else {
            CreateRemote(key);
        }
    }
}

void TylosSyncBase::RunReceiveOne(const QVariant &key)
{
    LoadRemote(key);
    if (SelectLocal(key))
        UpdateLocal();
    else
        CreateLocal(key);
}

void TylosSyncBase::RunSendOne(const QVariant &key)
{
    RemoteToUpdateMode();
    // The program record comes first: an unknown key raises before any shop row is located or
    // written.
    SelectLocalOrRaise(key);
    if (LocateRemote(key))
        UpdateRemote();
    else
        CreateRemote(key);
}

void TylosSyncBase::RunDeleteRemote(const QVariant &key, bool ask)
{
    RemoteToUpdateMode();
    if (!LocateRemote(key))
        return;
    if (ask
        && !AskYes(
            Ask, RemoteDescription() + QLatin1Char('\n') + QStringLiteral("¿Desea también borrarlo en ylos?"), 1))
        return;
    // Language rows go first, so none is left without its record. A failure here is outside the
    // record step and goes up.
    DeleteLngRows();
    const TylosEntityWords words = Words();
    RunRecordStep(key,
        [&] {
            // The status follows the deletion and so appears only on success.
            DeleteRemoteRow();
            Status(Format("Borrado registro: %s de %s en %s",
                       {KeyToText(key), words.deletion.isEmpty() ? words.remote : words.deletion, PlatformName}),
                false);
        },
        {});
}

} // namespace talvo::ecommerce
