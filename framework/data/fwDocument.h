#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwWriteScope.h"

// The base of header-and-lines documents, without a screen. A document joins
// a header component and a lines component by the header's key fields and
// keeps these rules, whoever edits its data sets (a card, a process, a test):
//
// - Numbering: the header's number comes from a counter through the
//   numbering's call-backs (the counters live in an area above this layer),
//   taken when the new header is started (shown at once, given back when the
//   document is cancelled, taken again when its series or date changed) or
//   when it is written (no number shown before, none ever given back).
// - A header is written with its first line, in one transaction: a new
//   header alone is refused (NoLinesText) and a line that fails takes its new
//   header back with it. A new document nobody touched is not modified, so
//   closing it asks nothing, and cancelling it gives its number back.
// - The protected period (CheckPeriod) is checked for the header's date, the
//   old date of an edited header, and before any delete; every line passes
//   CheckLine before it is written; lines are numbered after the last one
//   stored; deleting the header deletes its lines first, in one transaction.
// - Rules answer notes (fwRuleNotes.h): a refusal raises EStop with its
//   text; warnings and questions go to Resolver, which the window installs to
//   ask the user: false stops the operation silently (EAbort). Without a
//   resolver warnings pass and a question stops.
//
// An area's document derives from it, creates its components, calls Attach
// and overrides the hooks.
namespace talvo {

class TfwConnection;
class TfwDataComponent;

namespace dataset {
class DataSet;
enum class DataSetEvent : quint8;
} // namespace dataset

// How a document's number is issued.
struct TfwNumbering {
    enum class When { OnInsert, OnCommit };
    When TakenWhen = When::OnInsert;
    QString NumberField = QStringLiteral("Numero");
    // A header without a series or a date numbers in series 0 at a null date.
    QString SeriesField = QStringLiteral("Serie");
    QString DateField = QStringLiteral("Fecha");
    // The next number of the series in force at the date, as the counter
    // issued it. Under OnCommit it runs inside the document's transaction.
    std::function<QString(int series, const QDate &date)> Take;
    // Gives back a number taken for a document that is not written; false
    // when it cannot go back (a later one was taken). May be empty.
    std::function<bool(int series, const QDate &date, const QString &text)> GiveBack;
    // The number field's value for an issued text; empty: the text itself.
    std::function<QVariant(const QString &text)> FieldValue;
};

class TfwDocument : public QObject {
    Q_OBJECT
public:
    TfwDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TfwDocument() override;

    TfwDataComponent *Header() const { return m_header; }
    TfwDataComponent *Lines() const { return m_lines; }
    TfwConnection &Connection() const { return m_connection; }
    const TfwContext &Context() const { return m_context; }
    const QStringList &KeyFields() const { return m_keyFields; }

    // Puts warnings and questions to the user; false stops the operation.
    std::function<bool(const TfwRuleNotes &)> Resolver;

    // A new document in the header (its number taken when the numbering
    // says so).
    void NewDocument();
    // Selects the header of the key values (in the key fields' order) in the
    // context's company; raises when none is stored.
    void OpenDocument(const QVariantList &key);
    // The number text taken for the new header, empty when none is held.
    QString TakenNumberText() const { return m_taken.taken ? m_taken.text : QString(); }
    // The next line number: one after the last stored line of the header.
    int NextLineNumber() const;

    // The rules, as notes, for the current rows.
    TfwRuleNotes CheckHeaderPost();
    TfwRuleNotes CheckHeaderDelete();
    TfwRuleNotes CheckLinePost();
    TfwRuleNotes CheckLineDelete();

    static const QString NoLinesText;

protected:
    // Joins the components (owned by the document's owner or the document)
    // and wires their events. `keyFields` are the header's key without the
    // company, shared by the lines.
    void Attach(TfwDataComponent *header, TfwDataComponent *lines, const QStringList &keyFields,
        const TfwNumbering &numbering, const QString &lineNumberField = QStringLiteral("Linea"));

    // The protected period: a refusal for a date it holds.
    virtual TfwRuleNotes CheckPeriod(const QDate &date)
    {
        Q_UNUSED(date);
        return {};
    }
    // The line about to be written (the lines' current row).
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

    void wireHeader();
    void wireLines();
    // Adds a handler after the one already there; the document's
    // destructor puts the old one back.
    void chainEvent(dataset::DataSet *ds, dataset::DataSetEvent event, std::function<void(dataset::DataSet &)> handler);
    void chainNewRecord(TfwDataComponent *dc, std::function<void()> handler);
    // Raises for a refusal, asks the resolver otherwise.
    void enforce(const TfwRuleNotes &notes);
    void takeNumber();
    void giveNumberBack();
    void selectLines();
    void writeHeader(TfwWriteKind kind, const std::function<void()> &write);
    void writeLine(TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write);
    // After a failed first line: the header is new again, with what it held.
    void restoreNewHeader(const QList<QVariant> &values, const TakenNumber &taken);

    TfwConnection &m_connection;
    TfwContext m_context;
    TfwDataComponent *m_header = nullptr;
    TfwDataComponent *m_lines = nullptr;
    QStringList m_keyFields;
    QString m_lineNumberField;
    TfwNumbering m_numbering;
    TakenNumber m_taken;
    bool m_cancellingInsert = false;
    bool m_writingWithLine = false;
    bool m_holdLines = false;
    bool m_restoring = false;
    QList<std::function<void()>> m_unwire;
};

} // namespace talvo
