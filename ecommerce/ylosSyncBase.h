#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "ecommerce/YlosSettings.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

namespace talvo {
class TfwConnection;
namespace dataset {
class DataSet;
}
} // namespace talvo

// The base of every job that keeps program records and shop records in
// step: the two connections, the index of the other side's change list, the
// progress, status and log hooks, the confirmation before overwriting and
// the comparison of change times. Two-way jobs fill the side hooks below and
// call the Run* algorithms from their operations.
namespace talvo::ecommerce {

class TYlosConnection;
class TYlosRecord;

// What a job works with. A missing connection is made (and owned) by the
// job: the shop's from `settings`, the program's from the session.
struct TylosSyncSetup {
    TYlosConnection *platform = nullptr;
    TfwConnection *program = nullptr;
    TfwContext context = {};
    TYlosLinkSettings settings = {};
};

// The answers to the question before overwriting a record.
enum class TylosAnswer { Yes, No, Cancel, NoToAll, YesToAll };

// What a two-way job names in its lines: the shop's entity ("Articulo"), the
// program's ("Producto") and its plural ("Productos"), and the word of the
// deletion status (the shop's when empty).
struct TylosEntityWords {
    QString remote;
    QString local;
    QString localPlural;
    QString deletion;
};

// One list the engine walks: a change list (key and change time) or a
// full list of either side.
class TylosList {
public:
    virtual ~TylosList() = default;
    virtual int Count() const = 0;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual QVariant Key() const = 0;
    // Invalid for a list without times.
    virtual QDateTime Time() const = 0;
};

// The lists over a program data set and over a shop record (both left
// where they stand: the owner keeps them).
std::unique_ptr<TylosList> ListOf(dataset::DataSet &dataSet, const QString &keyField, const QString &timeField = {});
std::unique_ptr<TylosList> ListOf(TYlosRecord &record, const QString &keyColumn, const QString &timeColumn = {});

// How one record is written on one side: `open` puts it in edit or append
// (setting the key and the entity's defaults), `post` writes it (and its
// dependants), `cancel` drops what is pending.
struct TylosRowSteps {
    std::function<void()> open;
    std::function<void()> post;
    std::function<void()> cancel;
};

class TylosSyncBase : public QObject {
    Q_OBJECT
public:
    // The side names of the lines.
    static const QString PlatformName; // "ylos"
    static const QString ProgramName; // "Talvo"

    TylosSyncBase(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncBase() override;
    TylosSyncBase(const TylosSyncBase &) = delete;
    TylosSyncBase &operator=(const TylosSyncBase &) = delete;

    TYlosConnection &Platform() const { return *m_platform; }
    TfwConnection &Program() const { return *m_program; }
    const TfwContext &Context() const { return m_context; }
    const TYlosLinkSettings &Settings() const { return m_settings; }

    // Ask before overwriting a record and log the shop records changed.
    bool Interactive = false;
    // (sender, text, count): a new phase of `count` items.
    std::function<void(TylosSyncBase &sender, const QString &text, int count)> OnProgress;
    // (sender, text, step): `step` true when one item is done.
    std::function<void(TylosSyncBase &sender, const QString &text, bool step)> OnStatus;
    // (sender, text, error).
    std::function<void(TylosSyncBase &sender, const QString &text, bool error)> OnLog;
    // Puts the question before overwriting a record (Interactive only): the
    // window's message box with Yes, No, Cancel, No to all and Yes to all.
    // Unassigned, the question counts as cancelled.
    std::function<TylosAnswer(const QString &question)> OnConfirm;
    // The yes/no questions (the deletion's); unassigned, the cautious
    // reading: not deleted.
    TfwAsk Ask;

    // Reconnects the shop connection when it is open, else connects it; a
    // refusal raises the driver's text.
    void ReconnectPlatform();
    // Closes and opens the program connection.
    void ReopenProgramConnection();

    // Without OnLog raises EfwException "TylosSyncBase: " + text.
    void Log(const QString &text, bool error);
    void Progress(const QString &text, int count);
    void Status(const QString &text, bool step);

    // Mode 0: `source` earlier than `target`; 1: they differ; 2: `source`
    // later; other modes: false. Both times are taken in whole seconds (the
    // shop's DATETIME keeps no more) and closer than 1 ms counts as equal.
    static bool IsNewer(int mode, const QDateTime &source, const QDateTime &target);
    // A time as the shop's DATETIME holds it: cut to whole seconds.
    static QDateTime ShopTime(const QDateTime &time);

    // Copies the key and change time of every row of the list into the
    // index, which keeps them until the next load. Text keys match
    // whatever their letter case.
    void LoadKeyIndex(TylosList &list);
    void LoadKeyIndex(dataset::DataSet &list, const QString &keyField, const QString &timeField);
    // Whether the index holds `key`, and its change time.
    bool FindInKeyIndex(const QVariant &key, QDateTime *time = nullptr) const;
    int KeyIndexCount() const { return int(m_keyIndex.size()); }
    // A key as text: lists joined with ":", whole floats without decimals.
    static QString KeyToText(const QVariant &key);
    // The resource formats of the lines ("%s" filled in order).
    static QString Format(const char *format, const QStringList &args);

    // The operations; a job leaves empty those it does not offer.
    virtual void CreateLocal(const QVariant &key) = 0;
    virtual void UpdateLocal() = 0;
    virtual void CreateRemote(const QVariant &key) = 0;
    virtual void UpdateRemote() = 0;
    virtual void UpdateLngRows();
    virtual void WriteLngRow(const QString &language) = 0;
    virtual void DeleteLngRows();
    virtual void DeleteLngRow(const QString &language) = 0;
    virtual void FillRemote(bool isNew) = 0;
    virtual void FillLocal() = 0;
    virtual void ReceiveAll() = 0;
    virtual void ReceiveChanges(int mode, const QDateTime &since) = 0;
    virtual void ReceiveOne(const QVariant &key) = 0;
    virtual void SendAll() = 0;
    virtual void SendChanges(int mode, const QDateTime &since) = 0;
    virtual void SendOne(const QVariant &key) = 0;
    virtual void DeleteRemote(const QVariant &key, bool ask) = 0;

protected:
    // The side hooks of a two-way job, used by the Run* algorithms; the
    // base's raise std::logic_error (a job that runs an algorithm fills
    // the hooks it needs).
    virtual TylosEntityWords Words() const { return {}; }
    // The change lists (key and change time) for `since` (invalid: all).
    virtual std::unique_ptr<TylosList> OpenLocalChanges(const QDateTime &since);
    virtual std::unique_ptr<TylosList> OpenRemoteChanges(const QDateTime &since);
    // The shop's full list in read mode: its rows are the current shop record.
    virtual std::unique_ptr<TylosList> OpenRemoteList();
    // Every program record of the entity, selected in the program component.
    virtual std::unique_ptr<TylosList> SelectAllLocal();
    // Loads the shop record of the key in read mode; raises when none.
    virtual void LoadRemote(const QVariant &key);
    // Puts the shop record in update mode.
    virtual void RemoteToUpdateMode() { }
    // Locates the shop row of the key in update mode; the OrRaise form
    // raises when there is none.
    virtual bool LocateRemote(const QVariant &key);
    virtual void LocateRemoteOrRaise(const QVariant &key);
    // Selects the program record of the key; the OrRaise form raises when
    // there is none.
    virtual bool SelectLocal(const QVariant &key);
    virtual void SelectLocalOrRaise(const QVariant &key);
    // The description the deletion question shows, and the deletion of the
    // located shop row.
    virtual QString RemoteDescription() const { return {}; }
    virtual void DeleteRemoteRow();
    // Whether a shop key takes part at all (the product job passes over
    // codes too long for the program).
    virtual bool AcceptRemoteKey(const QVariant &) const { return true; }
    // The information lines of a record new to either side.
    virtual QString NewLocalLine(const QVariant &) const { return {}; }
    virtual QString NewRemoteLine(const QVariant &) const { return {}; }

    // Steps 1 and 2 of an update: false when the record is to be left alone
    // (skip-all set, or No / No to all). Cancel aborts the run silently.
    bool ConfirmOverwrite(const QString &question);
    void ClearAnswerFlags();
    // Runs one record's step; a failure of the record runs `undo`, is
    // logged as KeyToText(key) + ": " + text (error) and gives false. A lost
    // connection on either side and a silent abort go on up.
    bool RunRecordStep(const QVariant &key, const std::function<void()> &step, const std::function<void()> &undo);

    // The engine's steps of one record: confirmation (updates), status,
    // fill and post as one record step; the shop's steps then write the
    // language rows. `modifiedLine` is logged after a good update (on the
    // shop only when Interactive). True when the record was written.
    bool RunUpdateRemote(
        const QVariant &key, const QString &question, const QString &modifiedLine, const TylosRowSteps &steps);
    bool RunCreateRemote(const QVariant &key, const TylosRowSteps &steps);
    bool RunUpdateLocal(
        const QVariant &key, const QString &question, const QString &modifiedLine, const TylosRowSteps &steps);
    bool RunCreateLocal(const QVariant &key, const TylosRowSteps &steps);

    // The engine's operations over the side hooks.
    void RunReceiveChanges(int mode, const QDateTime &since);
    void RunSendChanges(int mode, const QDateTime &since);
    void RunReceiveAll();
    void RunSendAll();
    void RunReceiveOne(const QVariant &key);
    void RunSendOne(const QVariant &key);
    void RunDeleteRemote(const QVariant &key, bool ask);

    bool m_skipAll = false;
    bool m_yesToAll = false;

private:
    enum class Side { Shop, Program };
    // Status, fill and post of one record as one record step.
    bool writeRecord(const QVariant &key, const char *format, Side side, bool isNew, const TylosRowSteps &steps);
    static QString indexKey(const QVariant &key);
    // Inside a record's failure: rethrows it when the shop connection is gone.
    void rethrowWhenShopGone();

    TYlosConnection *m_platform = nullptr;
    std::unique_ptr<TYlosConnection> m_ownedPlatform;
    TfwConnection *m_program = nullptr;
    std::unique_ptr<TfwConnection> m_ownedProgram;
    TfwContext m_context;
    TYlosLinkSettings m_settings;
    QHash<QString, QDateTime> m_keyIndex;
};

} // namespace talvo::ecommerce
