#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwWriteScope.h"
#include "platform/core/Currency.h"

// The base of header-and-lines documents, without a screen. A document joins
// a header component and one or more line sets (a component each: a card's
// line grids) by the header's key fields and keeps these rules, whoever edits
// its data sets (a card, a process, a test):
//
// - Numbering: the header's number comes from a counter through the
//   numbering's call-backs (the counters live in an area above this layer),
//   taken when the new header is started (shown at once, given back when the
//   document is cancelled, taken again when its series or date changed), when
//   the header is first written (with its first line, or alone) or as late as
//   the transaction that writes the document allows (TfwNumbering::When). A
//   number taken inside a write is undone with it: a failed document leaves
//   no gap in the counter.
// - A new header is written with its first line (of any set), in one
//   transaction: a new header alone is refused (NoLinesText) and a line that
//   fails takes its new header back with it. A document whose header is
//   stored first (SetHeaderWrite) saves its header alone, at the latest when
//   its first line is begun. A new document nobody touched is not modified,
//   so closing it asks nothing, and cancelling it gives its number back.
// - A document may have its header re-posted before every line change
//   (SetHeaderRepost), so that the header's own rules govern its lines.
// - The protected period (CheckPeriod) is checked for the header's date, the
//   old date of an edited header, every line written to a stored header and
//   before any delete; every line passes its set's check before it is
//   written; lines are numbered after the last one stored in their set (one
//   apart, or the set's step);
//   deleting the header deletes the lines of every set first, in one
//   transaction.
// - Rules answer notes (fwRuleNotes.h): a refusal raises EStop with its
//   text; warnings and questions go to Resolver, which the window installs to
//   ask the user: false stops the operation silently (EAbort). Without a
//   resolver warnings pass and a question stops. A change of the stored
//   document's state is a process unit (fwDocumentStateChange.h) answering
//   notes the same way.
//
// An area's document derives from it, creates its components, calls Attach
// (and AddLineSet for each further set) and overrides the hooks.
namespace talvo {

class TfwConnection;
class TfwDataComponent;

namespace dataset {
class DataSet;
enum class DataSetEvent : quint8;
} // namespace dataset

// How a document's number is issued.
// The document controller of class T that is `master` or one of its
// parents: how the grids and dialogs of a card find the controller they
// serve.
template<class T> T *DocumentControllerOf(const QObject *master)
{
    for (const QObject *o = master; o; o = o->parent())
        if (auto *controller = qobject_cast<T *>(const_cast<QObject *>(o)))
            return controller;
    return nullptr;
}

struct TfwNumbering {
    enum class When {
        // When the new header is started: shown at once, given back when the
        // new document is cancelled.
        OnInsert,
        // When the header is first written: with its first line, or alone
        // for a header stored first. Inside a longer transaction (a run of
        // documents) the counter stays taken to its end.
        OnFirstLine,
        // Just before the transaction that writes the document commits. The
        // document's own write takes it as OnFirstLine does; a document
        // written inside a longer transaction is stored under a provisional
        // number (negative, or "~" and digits for a text number) and
        // renumbered by NumberAtCommit, which the owner of that transaction
        // calls before committing: the counter is taken only then, and a
        // document undone meanwhile takes none.
        AtCommit,
        // The older name of OnFirstLine (the header's write, not the commit).
        OnCommit = OnFirstLine,
    };
    When TakenWhen = When::OnInsert;
    QString NumberField = QStringLiteral("Numero");
    // A header without a series or a date numbers in series 0 at a null date.
    QString SeriesField = QStringLiteral("Serie");
    QString DateField = QStringLiteral("Fecha");
    // The next number of the series in force at the date, as the counter
    // issued it. Under OnFirstLine and AtCommit it runs inside the
    // document's transaction.
    std::function<QString(int series, const QDate &date)> Take;
    // Gives back a number taken for a document that is not written; false
    // when it cannot go back (a later one was taken). May be empty.
    std::function<bool(int series, const QDate &date, const QString &text)> GiveBack;
    // The number field's value for an issued text; empty: the text itself.
    std::function<QVariant(const QString &text)> FieldValue;
    // The refusals of a new header's series and date before its write takes
    // a number for them (a series the counters need), checked with the
    // header's other rules before it is posted. May be empty.
    std::function<TfwRuleNotes(int series, const QDate &date)> Check;
    // Under OnFirstLine and AtCommit: a number the header holds when it is
    // first written (typed by the user, or taken by TakeNumber) is kept and
    // the counter is not asked.
    bool KeepsNumber = false;
    // The header's other required columns are checked before the number's
    // placeholder goes in, so that a refused first save shows no number. Only
    // for headers whose own rules fill no required column when posted.
    bool RequiredBeforeNumber = false;
};

// When a new header may be stored: with its first line (the default), or
// alone, before any line (quotes, orders, schedules).
enum class TfwHeaderWrite { WithFirstLine, Alone };

// What a line change does to its header (SetHeaderRepost).
enum class TfwHeaderRepost {
    // A line begun saves a header being edited (or a new one stored alone);
    // an edited or deleted line leaves the header alone.
    No,
    // Before a line of any set is inserted, edited or deleted the header is
    // re-posted (TfwDataComponent::RepostMaster: posted when being edited or
    // stored alone, otherwise edited and posted; nothing when it cannot be
    // modified), so that its before-edit and before-post rules run for every
    // line change: the period of its date, a new header's number, its
    // component's update stamps, a header whose edit is refused refusing its
    // lines. A new header written with its first line is left to that line.
    // The lines are not selected again meanwhile.
    BeforeLineChange,
};

// A further set of lines of a document (AddLineSet): its component, its line
// number and its hooks. The document's first set uses the document's own
// hooks (CheckLine, LineDefaults, CalculateLine).
struct TfwLineSet {
    TfwDataComponent *Lines = nullptr;
    // Empty: the set numbers no lines (their key is their own, as a
    // schedule's periods by their start date).
    QString LineNumberField = QStringLiteral("Linea");
    // The order the lines are selected in; empty: by their line number.
    QString LineOrder = {};
    // A new line's number is the last stored one plus the step.
    int LineNumberStep = 1;
    // The line about to be written (the set's current row).
    std::function<TfwRuleNotes()> Check;
    // Defaults of a new line (not counted as changes).
    std::function<void()> Defaults;
    // Line amounts before the line is checked and written.
    std::function<void()> Calculate;
    // Fields whose values tell this set's lines from another set's lines of
    // one table (a line kind): every new line of the set takes them, and the
    // set's selection, line numbers and totals keep to them.
    QList<QPair<QString, QVariant>> FixedValues = {};
};

class TfwDocument : public QObject {
    Q_OBJECT
public:
    TfwDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TfwDocument() override;

    TfwDataComponent *Header() const { return m_header; }
    // The lines of the first set.
    TfwDataComponent *Lines() const { return Lines(0); }
    // The lines of a set: 0 the first, then in the order they were added.
    TfwDataComponent *Lines(int set) const;
    int LineSetCount() const { return int(m_sets.size()); }
    TfwConnection &Connection() const { return m_connection; }
    const TfwContext &Context() const { return m_context; }
    const QStringList &KeyFields() const { return m_keyFields; }
    TfwHeaderWrite HeaderWrite() const { return m_headerWrite; }
    TfwHeaderRepost HeaderRepost() const { return m_headerRepost; }

    // Puts warnings and questions to the user; false stops the operation.
    std::function<bool(const TfwRuleNotes &)> Resolver;
    // Whether the operation the notes are about goes on: not with a
    // refusal; with warnings or questions, as Resolver answers (without one
    // warnings pass and a question stops).
    bool Resolve(const TfwRuleNotes &notes) const;

    // A new document in the header (its number taken when the numbering
    // says so).
    void NewDocument();
    // Selects the header of the key values (in the key fields' order) in the
    // context's company; raises when none is stored.
    void OpenDocument(const QVariantList &key);
    // The key values of the header's current row, in the key fields' order.
    QVariantList DocumentKey() const;
    // The number text taken for the new header, empty when none is held.
    QString TakenNumberText() const { return m_taken.taken ? m_taken.text : QString(); }
    // The next line number of a set: its step after its last stored line of
    // the header.
    int NextLineNumber(int set = 0) const;
    // Selects the lines of every set again for the header's current row.
    void ReadLines();
    // Takes the number of a new header now, whatever the numbering's moment
    // (a user's "assign" command): shown at once, given back when the new
    // document is cancelled, kept by its write when the numbering keeps a
    // number (KeepsNumber). A number taken before for it is given back
    // first. Nothing for a header that is not new.
    void TakeNumber();
    // True while the document itself writes the header's number field (a
    // number taken, a provisional one, the one before a failed write): a
    // field rule meant for a number the user types skips those.
    bool SettingNumber() const { return m_settingNumber; }
    // The sum of a line field over the stored lines of the header in a set.
    Currency LineTotal(const QString &field, int set = 0) const;

    // Under AtCommit numbering, inside a longer transaction: takes the
    // numbers of the documents written under provisional ones and still
    // stored, in the order they were written, and renumbers their headers
    // and lines. Called by whoever commits that transaction, just before.
    void NumberAtCommit();
    // Documents written under a provisional number and not yet renumbered.
    int PendingNumbers() const { return int(m_pending.size()); }

    // The rules, as notes, for the current rows.
    TfwRuleNotes CheckHeaderPost();
    TfwRuleNotes CheckHeaderDelete();
    TfwRuleNotes CheckLinePost(int set = 0);
    TfwRuleNotes CheckLineDelete(int set = 0);
    // For a change of the stored document as a whole (its state): the
    // protected period of its date.
    TfwRuleNotes CheckDocumentChange();

    static const QString NoLinesText;

signals:
    // A line of the set was stored or deleted, or the set's lines were
    // selected again: what the set totals may have changed.
    void LinesChanged(int set);

protected:
    // Joins the components (owned by the document's owner or the document)
    // and wires their events. `keyFields` are the header's key without the
    // company, shared by the lines of every set. Without `lines` the
    // document starts with no set: its lines, if any, come by AddLineSet.
    void Attach(TfwDataComponent *header, TfwDataComponent *lines, const QStringList &keyFields,
        const TfwNumbering &numbering, const QString &lineNumberField = QStringLiteral("Linea"),
        int lineNumberStep = 1);
    // A further set of lines, after Attach; answers its number.
    int AddLineSet(const TfwLineSet &set);
    void SetHeaderWrite(TfwHeaderWrite write) { m_headerWrite = write; }
    void SetHeaderRepost(TfwHeaderRepost repost) { m_headerRepost = repost; }
    // Under BeforeLineChange: true while a line change is to leave the
    // header as it is (a header rule changing the lines inside the header's
    // own edit, which stays open for the user); the change then goes as
    // under No.
    virtual bool HoldHeaderRepost() const { return false; }
    // Work that must be stored with the header's write of `kind` or not at
    // all (other rows the header's new values govern): when it answers one,
    // the header's row is written and then the work runs, in one
    // transaction; a failure of either leaves both unwritten.
    virtual std::function<void()> HeaderFollowUp(TfwWriteKind kind)
    {
        Q_UNUSED(kind);
        return {};
    }

    // Work that must be stored with a line's write of `kind` in `set` or
    // not at all (rows the line's rules decided on before it was posted):
    // when it answers one, the line's row (with a new header, that too) is
    // written and then the work runs, in one transaction; a failure of
    // either leaves both unwritten.
    virtual std::function<void()> LineFollowUp(int set, TfwWriteKind kind)
    {
        Q_UNUSED(set);
        Q_UNUSED(kind);
        return {};
    }

    // The protected period: a refusal for a date it holds.
    virtual TfwRuleNotes CheckPeriod(const QDate &date)
    {
        Q_UNUSED(date);
        return {};
    }
    // The first set's hooks. The line about to be written (the lines'
    // current row).
    virtual TfwRuleNotes CheckLine() { return {}; }
    // Defaults of a new header and a new line (not counted as changes).
    virtual void HeaderDefaults() { }
    virtual void LineDefaults() { }
    // Line amounts before the line is checked and written.
    virtual void CalculateLine() { }

    // The header's date (before the edit) and series; null and 0 for a
    // header without those fields.
    QDate HeaderDate() const;
    QDate OldHeaderDate() const;
    int HeaderSeries() const;

private:
    struct TakenNumber {
        bool taken = false;
        int series = 0;
        QDate date;
        QString text;
    };
    // A document stored under a provisional number (AtCommit).
    struct PendingNumber {
        int series = 0;
        QDate date;
        QVariant provisional;
        QVariantList key;
    };

    void wireHeader();
    void wireLines(int set);
    // Adds a handler after the one already there; the document's
    // destructor puts the old one back.
    void chainEvent(dataset::DataSet *ds, dataset::DataSetEvent event, std::function<void(dataset::DataSet &)> handler);
    void chainNewRecord(TfwDataComponent *dc, std::function<void()> handler);
    // Raises for a refusal, asks the resolver otherwise.
    void enforce(const TfwRuleNotes &notes);
    void takeNumber();
    void giveNumberBack();
    void setNumber(const QVariant &value);
    // Raises as the data set's post does for a required column without a
    // value, the number's aside.
    void checkRequiredBeforeNumber(const dataset::DataSet &header) const;
    QVariant issuedValue(const QString &text) const;
    QVariant provisionalNumber();
    bool numbersOnWrite() const;
    bool inCallersTransaction() const;
    void selectLines(int set);
    // Before a line change of the set: the header as SetHeaderRepost says.
    void prepareHeader(int set, bool inserting);
    void selectAllLines();
    void writeHeader(TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write);
    void writeNewHeader(QList<QVariant> &values, const std::function<void()> &write);
    // An edited header's row, or a deleted one with the lines of every set.
    void writeHeaderRow(TfwWriteKind kind, const std::function<void()> &write);
    void writeLine(int set, TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write);
    // After a failed first line: the header is new again, with what it held.
    void restoreNewHeader(const QList<QVariant> &values, const TakenNumber &taken);
    void renumber(const PendingNumber &pending, const QVariant &final);

    struct LineSet {
        TfwDataComponent *lines = nullptr;
        QString lineNumberField;
        QString lineOrder;
        int lineNumberStep = 1;
        std::function<TfwRuleNotes()> check;
        std::function<void()> defaults;
        std::function<void()> calculate;
        QList<QPair<QString, QVariant>> fixed;
    };

    TfwConnection &m_connection;
    TfwContext m_context;
    TfwDataComponent *m_header = nullptr;
    QList<LineSet> m_sets;
    QStringList m_keyFields;
    TfwNumbering m_numbering;
    TfwHeaderWrite m_headerWrite = TfwHeaderWrite::WithFirstLine;
    TfwHeaderRepost m_headerRepost = TfwHeaderRepost::No;
    TakenNumber m_taken;
    QList<PendingNumber> m_pending;
    int m_provisionalBand = 0;
    int m_provisionalCount = 0;
    QVariant m_numberBeforePost;
    // The placeholder the header's number holds while it is posted.
    QVariant m_placeholder;
    bool m_cancellingInsert = false;
    // The header's number is kept by its write (KeepsNumber).
    bool m_keepNumber = false;
    bool m_settingNumber = false;
    bool m_writingWithLine = false;
    bool m_lateWrite = false;
    bool m_holdLines = false;
    bool m_restoring = false;
    QList<std::function<void()>> m_unwire;
};

} // namespace talvo
