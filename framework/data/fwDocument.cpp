/*
 * Ties a header data set and its line sets into one document by chaining handlers onto their
 * events and wrapping their row writes. Starting a record fills company, defaults and keys;
 * posting runs the rules in the before-post handlers, and the wrapped write then opens a
 * transaction where one is needed, takes the number if it is due and stores the rows. Posting the
 * first line of an unstored header posts that header from inside the line's write, so the header's
 * handlers run nested in the line's. Flags shared by the handlers (lines held, writing with a
 * line, restoring) tell those nested runs what to leave alone. Attach must come first, since the
 * wiring and the rules read the header it sets.
 */
#include "framework/data/fwDocument.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;
using dataset::FieldType;

// Spanish for "The document has no lines: it is not saved."
const QString TfwDocument::NoLinesText = QStringLiteral("El documento no tiene líneas: no se guarda.");

namespace {

// Provisional numbers of one document object: a band chosen at random, so
// that documents written at once by other sessions do not meet its keys.
constexpr int kProvisionalBand = 100000;

// A date-time loses its time of day, so the period rules and the comparison with a taken number's
// date work by whole days. Null gives a null date.
QDate dateValue(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}

// Decides how a number field is treated: whether zero counts as blank, and whether a provisional
// number is negative or a "~" text.
bool integerField(const Field *f)
{
    switch (f->DataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// " AND k = :K0 ..." over the key fields, with their parameters.
QString keyCondition(const QStringList &keyFields, const QVariantList &key, sql::SqlParams &params)
{
    // For the key fields Serie and Numero it gives " AND Serie = :K0 AND Numero = :K1". The
    // leading AND means the caller's WHERE must already hold a condition. Values are matched to
    // names by position, so the key must follow the order of keyFields.
    QString sql;
    for (qsizetype i = 0; i < keyFields.size(); ++i) {
        const QString name = QStringLiteral("K%1").arg(i);
        sql += QStringLiteral(" AND ") + keyFields.at(i) + QStringLiteral(" = :") + name;
        params.emplace_back(name, key.value(i));
    }
    return sql;
}

// " AND f = :F0 ..." over a line set's fixed values.
QString fixedCondition(const QList<QPair<QString, QVariant>> &fixed, sql::SqlParams &params)
{
    // The F names keep clear of the K names of keyCondition, because both conditions share one
    // parameter list in NextLineNumber and LineTotal.
    QString sql;
    for (qsizetype i = 0; i < fixed.size(); ++i) {
        const QString name = QStringLiteral("F%1").arg(i);
        sql += QStringLiteral(" AND ") + fixed.at(i).first + QStringLiteral(" = :") + name;
        params.emplace_back(name, fixed.at(i).second);
    }
    return sql;
}

// No number yet: null, blank or (an integer number) zero.
bool blankNumber(const Field *f)
{
    // Zero is blank in an integer field only: the text "0" counts as a number, while a text of
    // spaces does not.
    if (f->IsNull())
        return true;
    return integerField(f) ? f->AsInteger() == 0 : f->AsString().trimmed().isEmpty();
}

} // namespace

// The connection is held by reference and must outlive the document; the context is copied.
// Nothing is wired until Attach runs.
TfwDocument::TfwDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
}

// Undoing runs from the last hook to the first: where two handlers were chained on one event, the
// last restore must be the one that puts back the handler found originally.
TfwDocument::~TfwDocument()
{
    // The components may outlive the document (owned by a window): they get
    // their own handlers back and no longer write through it.
    for (auto it = m_unwire.rbegin(); it != m_unwire.rend(); ++it)
        (*it)();
}

TfwDataComponent *TfwDocument::Lines(int set) const
{
    // Out of range answers null, so Lines() is null for a document attached without lines.
    return set >= 0 && set < m_sets.size() ? m_sets.at(set).lines : nullptr;
}

void TfwDocument::chainEvent(DataSet *ds, DataSetEvent event, std::function<void(DataSet &)> handler)
{
    // The previous handler is captured by value and called first; if it throws, the document's
    // handler does not run and the operation stops there. The undo step holds a QPointer because
    // the data set may be destroyed before the document.
    DataSet::EventHandler previous = ds->event(event);
    ds->setEvent(event, [previous, handler](DataSet &d) {
        if (previous)
            previous(d);
        handler(d);
    });
    m_unwire << [ds = QPointer<DataSet>(ds), event, previous] {
        if (ds)
            ds->setEvent(event, previous);
    };
}

// A component's new-record hook runs after the component's own defaults.
void TfwDocument::chainNewRecord(TfwDataComponent *dc, std::function<void()> handler)
{
    auto previous = dc->OnNewRecord;
    dc->OnNewRecord = [previous, handler](TfwDataComponent &c) {
        if (previous)
            previous(c);
        handler();
    };
    m_unwire << [dc = QPointer<TfwDataComponent>(dc), previous] {
        if (dc)
            dc->OnNewRecord = previous;
    };
}

void TfwDocument::Attach(TfwDataComponent *header, TfwDataComponent *lines, const QStringList &keyFields,
    const TfwNumbering &numbering, const QString &lineNumberField, int lineNumberStep)
{
    // The header and numbering are stored before any wiring, because the handlers and wireLines
    // read them. The first set's hooks are lambdas over virtual methods, so the overrides of the
    // derived class are found when an event fires, even if Attach was called from its constructor.
    m_header = header;
    m_keyFields = keyFields;
    m_numbering = numbering;
    wireHeader();
    if (!lines)
        return;
    m_sets.append({lines, lineNumberField, QString(), lineNumberStep, [this] { return CheckLine(); },
        [this] { LineDefaults(); }, [this] { CalculateLine(); }, {}});
    wireLines(0);
}

int TfwDocument::AddLineSet(const TfwLineSet &set)
{
    // Checked before the list changes, so a wrong call leaves the document as it was.
    if (!m_header || !set.Lines)
        throw std::logic_error("TfwDocument::AddLineSet before Attach or without lines");
    m_sets.append({set.Lines, set.LineNumberField, set.LineOrder, set.LineNumberStep, set.Check, set.Defaults,
        set.Calculate, set.FixedValues});
    // The handlers capture this index rather than a pointer to the entry, since the list may move
    // its entries as it grows. Sets must therefore never be removed or reordered.
    const int index = int(m_sets.size()) - 1;
    wireLines(index);
    return index;
}

QDate TfwDocument::HeaderDate() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.DateField);
    return f ? dateValue(f->Value()) : QDate();
}

QDate TfwDocument::OldHeaderDate() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.DateField);
    // The value before the edit, so a date moved out of a protected period can still be refused by
    // the period it came from.
    return f ? dateValue(f->OldValue()) : QDate();
}

int TfwDocument::HeaderSeries() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.SeriesField);
    return f ? f->AsInteger() : 0;
}

QVariantList TfwDocument::DocumentKey() const
{
    // Reads the row as it stands: for a header not yet stored, the number may still be blank or a
    // placeholder.
    QVariantList key;
    for (const QString &name : m_keyFields)
        key << m_header->DataSet()->FieldByName(name)->Value();
    return key;
}

void TfwDocument::selectLines(int set)
{
    DataSet *header = m_header->DataSet();
    if (!header->Active())
        return;
    // The three lists run in parallel, one entry per condition. With the key fields Serie and
    // Numero and one fixed value there are three entries in each, all compared with "=".
    QVariantList fields;
    QVariantList values;
    QVariantList operators;
    for (const QString &name : std::as_const(m_keyFields)) {
        fields << name;
        values << header->FieldByName(name)->Value();
        operators << QStringLiteral("=");
    }
    const LineSet &lines = m_sets.at(set);
    for (const auto &[name, value] : lines.fixed) {
        fields << name;
        values << value;
        operators << QStringLiteral("=");
    }
    lines.lines->SelectWhere(m_context.Company, fields, 0,
        lines.lineOrder.isEmpty() ? lines.lineNumberField : lines.lineOrder, values, operators);
    // Sent only after a selection was made; a closed header returns above without a signal.
    emit LinesChanged(set);
}

void TfwDocument::selectAllLines()
{
    for (int set = 0; set < m_sets.size(); ++set)
        selectLines(set);
}

void TfwDocument::ReadLines()
{
    selectAllLines();
}

void TfwDocument::NewDocument()
{
    // Either branch starts a new record, which fires the new-record hook set in wireHeader;
    // company, defaults and an on-insert number are filled there, not here.
    DataSet *ds = m_header->DataSet();
    if (!ds->Active())
        m_header->OpenAndAppend();
    else
        ds->Append();
}

void TfwDocument::OpenDocument(const QVariantList &key)
{
    // A key of one field is passed as the bare value, a longer one as a list: {12} goes as 12, {1,
    // 12} as the list of both.
    m_header->SelectByPKInCompanyOrRaise(m_context.Company, key.size() == 1 ? key.first() : QVariant(key));
}

int TfwDocument::NextLineNumber(int set) const
{
    const LineSet &lines = m_sets.at(set);
    if (lines.lineNumberField.isEmpty())
        return 0;
    sql::SqlParams params {{QStringLiteral("Empresa"), m_context.Company}};
    const QString sql = QStringLiteral("SELECT MAX(") + lines.lineNumberField + QStringLiteral(") FROM ")
        + lines.lines->TableName() + QStringLiteral(" WHERE Empresa = :Empresa")
        + keyCondition(m_keyFields, DocumentKey(), params) + fixedCondition(lines.fixed, params);
    // No stored line makes MAX null, which converts to 0. With step 10, a last line of 30 gives 40
    // and an empty set gives 10; a step of zero or less counts as 1. Lines begun but not yet
    // posted are not seen, as the query reads the table.
    return m_connection.ADOConnection().scalar(sql, params).toInt() + std::max(1, lines.lineNumberStep);
}

Currency TfwDocument::LineTotal(const QString &field, int set) const
{
    // Summed by the database over stored rows, so an edit still open in the grid does not count. A
    // set without lines gives a null sum, answered as a default Currency.
    sql::SqlParams params {{QStringLiteral("Empresa"), m_context.Company}};
    const QString sql = QStringLiteral("SELECT SUM(") + field + QStringLiteral(") FROM ")
        + m_sets.at(set).lines->TableName() + QStringLiteral(" WHERE Empresa = :Empresa")
        + keyCondition(m_keyFields, DocumentKey(), params) + fixedCondition(m_sets.at(set).fixed, params);
    const QVariant total = m_connection.ADOConnection().scalar(sql, params);
    return total.isNull() ? Currency() : Currency::parse(total.toString());
}

// ---- rules

TfwRuleNotes TfwDocument::CheckHeaderPost()
{
    const DataSet *ds = m_header->DataSet();
    TfwRuleNotes notes = CheckPeriod(HeaderDate());
    // Moving a document out of the protected period moves its lines too.
    if (ds->State() == DataSetState::Edit)
        notes.Append(CheckPeriod(OldHeaderDate()));
    // Under WithFirstLine a new header gets past this only when writeLine posts it, because
    // writeLine sets m_writingWithLine around that post. A direct post by a user or a process is
    // refused.
    if (ds->State() == DataSetState::Insert && !m_writingWithLine && m_headerWrite == TfwHeaderWrite::WithFirstLine)
        notes.Refuse(NoLinesText);
    // The write is to take a number: the numbering's own refusals.
    if (ds->State() == DataSetState::Insert && numbersOnWrite() && m_numbering.Check
        && !(m_numbering.KeepsNumber && !blankNumber(ds->FieldByName(m_numbering.NumberField))))
        notes.Append(m_numbering.Check(HeaderSeries(), HeaderDate()));
    return notes;
}

TfwRuleNotes TfwDocument::CheckHeaderDelete()
{
    return CheckPeriod(HeaderDate());
}

TfwRuleNotes TfwDocument::CheckLinePost(int set)
{
    // The period is skipped for a header in insert because writeLine posts that header before the
    // line's row is written, and CheckHeaderPost checks the date there.
    TfwRuleNotes notes;
    // A line of a new header: the header's own post checks the period.
    if (m_header->DataSet()->State() != DataSetState::Insert) {
        notes = CheckPeriod(HeaderDate());
        // A refusal by the period ends the checks, so the set's own check does not run for a line
        // that cannot be written anyway.
        if (notes.Refused())
            return notes;
    }
    if (const auto &check = m_sets.at(set).check)
        notes.Append(check());
    return notes;
}

TfwRuleNotes TfwDocument::CheckLineDelete(int set)
{
    Q_UNUSED(set);
    return CheckPeriod(HeaderDate());
}

TfwRuleNotes TfwDocument::CheckDocumentChange()
{
    return CheckPeriod(HeaderDate());
}

bool TfwDocument::Resolve(const TfwRuleNotes &notes) const
{
    // The order matters: a refusal is final and must not reach Resolver, and with no notes at all
    // there is nothing to ask the user.
    if (notes.Refused())
        return false;
    if (notes.IsEmpty())
        return true;
    if (Resolver)
        return Resolver(notes);
    return !notes.Has(TfwRuleKind::Question);
}

void TfwDocument::enforce(const TfwRuleNotes &notes)
{
    // Called from the before-post and before-delete handlers, so either exception stops the
    // operation before a row is written.
    if (notes.Refused())
        throw EStop(notes.RefusalText());
    if (!Resolve(notes))
        throw EAbort();
}

// ---- numbering

QVariant TfwDocument::issuedValue(const QString &text) const
{
    return m_numbering.FieldValue ? m_numbering.FieldValue(text) : QVariant(text);
}

void TfwDocument::checkRequiredBeforeNumber(const DataSet &header) const
{
    // Passes over what the user could not fill in or the write supplies: the number itself,
    // read-only and non-data fields, and auto-increment ones. A value is missing only when its
    // variant is invalid, so an empty text passes.
    for (const Field *f : header.Fields())
        if (f->FieldName().compare(m_numbering.NumberField, Qt::CaseInsensitive) != 0 && f->Required() && !f->ReadOnly()
            && f->Kind() == dataset::FieldKind::Data && !f->Value().isValid() && f->DataType() != FieldType::AutoInc)
            throw dataset::DatabaseError(dataset::requiredFieldText(f->DisplayName()));
}

void TfwDocument::setNumber(const QVariant &value)
{
    // The rollback clears the flag even when setting the value throws; otherwise field rules would
    // go on taking the user's typing for the document's own writes.
    const QScopedValueRollback<bool> setting(m_settingNumber, true);
    m_header->DataSet()->FieldByName(m_numbering.NumberField)->setValue(value);
}

void TfwDocument::takeNumber()
{
    if (!m_numbering.Take)
        return;
    const int series = HeaderSeries();
    const QDate date = HeaderDate();
    const QString text = m_numbering.Take(series, date);
    // Recorded before the field is set: if setting it raises, the number is still known as held
    // and can be given back. If Take itself raises, nothing is recorded.
    m_taken = {true, series, date, text};
    setNumber(issuedValue(text));
}

void TfwDocument::TakeNumber()
{
    if (!m_header || m_header->DataSet()->State() != DataSetState::Insert)
        return;
    giveNumberBack();
    takeNumber();
}

void TfwDocument::giveNumberBack()
{
    if (!m_taken.taken)
        return;
    // The record is cleared before the call-back runs, so a call-back that raises or leads back
    // here cannot return the same number twice.
    const TakenNumber taken = m_taken;
    m_taken = TakenNumber();
    // Only the counter's last number can go back; a later one taken by
    // someone else leaves this one as a gap.
    if (m_numbering.GiveBack)
        m_numbering.GiveBack(taken.series, taken.date, taken.text);
}

bool TfwDocument::numbersOnWrite() const
{
    // Without a Take call-back there is no counter to ask, and the header is written with the
    // number it holds.
    return m_numbering.Take && m_numbering.TakenWhen != TfwNumbering::When::OnInsert;
}

bool TfwDocument::inCallersTransaction() const
{
    return m_connection.InTransaction();
}

QVariant TfwDocument::provisionalNumber()
{
    // A fresh band is drawn on first use and once 99999 numbers of the current one are used, so
    // the count never spills into the next band.
    if (m_provisionalBand == 0 || m_provisionalCount + 1 >= kProvisionalBand) {
        // The upper bound is exclusive: 2147483647 / 100000 is 21474, so bands run from 1 to
        // 21473. The largest magnitude is 21473 * 100000 + 99999 = 2147399999, which still fits a
        // 32-bit integer.
        m_provisionalBand
            = int(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max() / kProvisionalBand));
        m_provisionalCount = 0;
    }
    const int count = ++m_provisionalCount;
    // Band 7 with count 3 gives -700003 in an integer field and "~7.3" in a text one.
    if (integerField(m_header->DataSet()->FieldByName(m_numbering.NumberField)))
        return -(m_provisionalBand * kProvisionalBand + count);
    return QStringLiteral("~%1.%2").arg(m_provisionalBand).arg(count);
}

void TfwDocument::NumberAtCommit()
{
    // The list is emptied before the first number is taken, so a second call finds nothing to
    // renumber.
    const QList<PendingNumber> pending = std::exchange(m_pending, {});
    // -1 when the number is not part of the key; the key then stays valid after renumbering.
    const qsizetype numberAt = m_keyFields.indexOf(m_numbering.NumberField);
    DataSet *header = m_header->DataSet();
    // Remembers the number on screen only while the header is being browsed. A header being edited
    // or inserted is not reopened below, which would lose the user's changes.
    const QVariant shown = header->Active() && !header->IsEmpty() && header->State() == DataSetState::Browse
        ? header->FieldByName(m_numbering.NumberField)->Value()
        : QVariant();
    QVariantList reopen;
    for (const PendingNumber &p : pending) {
        sql::SqlParams params {{QStringLiteral("Empresa"), m_context.Company}};
        // The key was saved with the provisional number in it (when the number is a key field), so
        // it finds the row as it is stored now.
        const QString where = keyCondition(m_keyFields, p.key, params);
        // Undone with a level of the caller's transaction: it takes no number.
        if (m_connection.ADOConnection()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_header->TableName()
                        + QStringLiteral(" WHERE Empresa = :Empresa") + where,
                    params)
                .toInt()
            == 0)
            continue;
        const QVariant final = issuedValue(m_numbering.Take(p.series, p.date));
        renumber(p, final);
        // The data sets still hold the provisional number. If this document is the one shown, its
        // key is rebuilt for reopening: (1, -700003) with final number 58 becomes (1, 58).
        if (!shown.isNull() && shown == p.provisional) {
            reopen = p.key;
            if (numberAt >= 0)
                reopen[numberAt] = final;
        }
    }
    // Reopened after the loop, once every pending document has its final number.
    if (!reopen.isEmpty())
        OpenDocument(reopen);
}

void TfwDocument::renumber(const PendingNumber &pending, const QVariant &final)
{
    // The lines carry the number only when it is part of the key they share.
    QStringList tables {m_header->TableName()};
    if (m_keyFields.contains(m_numbering.NumberField))
        for (const LineSet &set : std::as_const(m_sets))
            tables << set.lines->TableName();
    // Each UPDATE finds its rows by the old key and sets the number column: Numero becomes 58
    // where Numero = -700003. The old value in the condition and the new one have separate
    // parameter names, so one column can appear in both places.
    for (const QString &table : std::as_const(tables)) {
        sql::SqlParams params {{QStringLiteral("Empresa"), m_context.Company}, {QStringLiteral("Final"), final}};
        const QString where = keyCondition(m_keyFields, pending.key, params);
        m_connection.ADOConnection().execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                + m_numbering.NumberField + QStringLiteral(" = :Final WHERE Empresa = :Empresa") + where,
            params);
    }
}

// ---- events

void TfwDocument::wireHeader()
{
    DataSet *ds = m_header->DataSet();
    // While restoreNewHeader refills a header, the hook does nothing: defaults would mix with the
    // values put back, and a second number would be taken.
    chainNewRecord(m_header, [this] {
        if (m_restoring)
            return;
        if (TfwSmallintField *company = m_header->GetCompanyField())
            company->setValue(m_context.Company);
        // Defaults come before the number because the counter is chosen by the series and date
        // they set.
        HeaderDefaults();
        m_taken = TakenNumber();
        if (m_numbering.TakenWhen == TfwNumbering::When::OnInsert)
            takeNumber();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &d) {
        // The rules run before the number is touched, so a post refused here neither takes a
        // number nor puts in a placeholder.
        enforce(CheckHeaderPost());
        if (d.State() != DataSetState::Insert)
            return;
        if (numbersOnWrite()) {
            const Field *number = d.FieldByName(m_numbering.NumberField);
            // A placeholder left by a post refused after this rule is no
            // number of the document's: the number before it is.
            if (m_placeholder.isValid() && number->Value() == m_placeholder)
                setNumber(m_numberBeforePost);
            m_placeholder = QVariant();
            if (m_numbering.RequiredBeforeNumber)
                checkRequiredBeforeNumber(d);
            // Read after a leftover placeholder has been replaced, so this is the number the user
            // saw. writeNewHeader puts it back if the write fails.
            m_numberBeforePost = number->Value();
            m_keepNumber = m_numbering.KeepsNumber && !blankNumber(number);
            if (m_keepNumber)
                return;
            // A number taken before and cleared since goes back; the write
            // takes the one of the document as it is saved.
            giveNumberBack();
            // Holds the place of the number the write takes (a required
            // field is checked before it).
            m_placeholder = provisionalNumber();
            setNumber(m_placeholder);
            return;
        }
        // The series or the date changed since the number was taken: the
        // number must come from the counter of the document as it is saved.
        const bool current = m_taken.taken && m_taken.series == HeaderSeries() && m_taken.date == HeaderDate();
        // Example: a number taken in series 1 goes back to that counter when the user changes the
        // header to series 2, and one from series 2 replaces it. With the same series and date the
        // number is kept.
        if (m_numbering.TakenWhen == TfwNumbering::When::OnInsert && !current) {
            giveNumberBack();
            takeNumber();
        }
    });
    // The number now belongs to a stored document: forgetting it here keeps a later cancel from
    // giving it back to the counter.
    chainEvent(ds, DataSetEvent::AfterPost, [this](DataSet &) {
        m_placeholder = QVariant();
        m_taken = TakenNumber();
        m_keepNumber = false;
    });
    chainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) { enforce(CheckHeaderDelete()); });
    // The state is noted before the cancel, because afterwards the data set no longer shows that
    // the record was a new one. Cancelling an edit of a stored header must not return a number.
    chainEvent(
        ds, DataSetEvent::BeforeCancel, [this](DataSet &d) { m_cancellingInsert = d.State() == DataSetState::Insert; });
    chainEvent(ds, DataSetEvent::AfterCancel, [this](DataSet &) {
        // A number is held only when taken before the write (on insert, or
        // by TakeNumber).
        if (m_cancellingInsert)
            giveNumberBack();
        m_cancellingInsert = false;
    });
    // The scope receives the row's values and a function that writes them. The document decides on
    // the transaction around that call and may change the values first, which is how the issued
    // number replaces the placeholder.
    SetWriteScope(*m_header, [this](TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write) {
        writeHeader(kind, values, write);
    });
    m_unwire << [header = QPointer<TfwDataComponent>(m_header)] {
        if (header)
            SetWriteScope(*header, {});
    };
}

void TfwDocument::wireLines(int set)
{
    TfwDataComponent *component = m_sets.at(set).lines;
    // The component's own reaction to the header's row follows the lines
    // selected for it.
    auto previous = component->OnMasterChange;
    // With the lines held, a change of the header's row is ignored. Selecting again at that moment
    // would drop the line being inserted or edited.
    component->OnMasterChange = [this, set, previous](TfwDataComponent &c) {
        if (m_holdLines)
            return;
        selectLines(set);
        if (previous)
            previous(c);
    };
    // Linked after the handler is in place, so a notification caused by the link already finds it.
    component->SetMasterDataSet(m_header->DataSet());
    m_unwire << [lines = QPointer<TfwDataComponent>(component), previous] {
        if (lines)
            lines->OnMasterChange = previous;
    };

    DataSet *ds = component->DataSet();
    // Lines belong to a header being written or stored.
    chainEvent(ds, DataSetEvent::BeforeInsert, [this, set](DataSet &) {
        DataSet *header = m_header->DataSet();
        // No header to belong to: the insert stops silently, with nothing shown to the user.
        if (!header->Active() || (header->IsEmpty() && header->State() != DataSetState::Insert))
            throw EAbort();
        prepareHeader(set, true);
    });
    chainEvent(ds, DataSetEvent::BeforeEdit, [this, set](DataSet &) { prepareHeader(set, false); });
    chainNewRecord(component, [this, set] {
        const LineSet &lines = m_sets.at(set);
        DataSet *line = lines.lines->DataSet();
        DataSet *header = m_header->DataSet();
        if (TfwSmallintField *company = lines.lines->GetCompanyField())
            company->setValue(m_context.Company);
        // The key of a new header may be incomplete here, as its number can be taken later;
        // writeLine then puts the final key into the row's values.
        for (const QString &name : std::as_const(m_keyFields))
            line->FieldByName(name)->setValue(header->FieldByName(name)->Value());
        for (const auto &[name, value] : lines.fixed)
            line->FieldByName(name)->setValue(value);
        if (!lines.lineNumberField.isEmpty())
            line->FieldByName(lines.lineNumberField)->setValue(NextLineNumber(set));
        // The set's defaults run last, so they find the key, fixed values and line number already
        // filled and may change them.
        if (lines.defaults)
            lines.defaults();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this, set](DataSet &) {
        // Calculated first, so that the check sees the amounts that will be stored.
        if (const auto &calculate = m_sets.at(set).calculate)
            calculate();
        enforce(CheckLinePost(set));
    });
    chainEvent(ds, DataSetEvent::AfterPost, [this, set](DataSet &) { emit LinesChanged(set); });
    chainEvent(ds, DataSetEvent::BeforeDelete, [this, set](DataSet &) {
        // The header is re-posted, if the document asks for it, before the period is checked; a
        // header whose re-post raises keeps its lines.
        prepareHeader(set, false);
        enforce(CheckLineDelete(set));
    });
    chainEvent(ds, DataSetEvent::AfterDelete, [this, set](DataSet &) {
        // Silent while the document deletes the lines of a header being deleted, so listeners do
        // not recompute totals after each one.
        if (!m_holdLines)
            emit LinesChanged(set);
    });
    SetWriteScope(
        *component, [this, set](TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write) {
            writeLine(set, kind, values, write);
        });
    m_unwire << [lines = QPointer<TfwDataComponent>(component)] {
        if (lines)
            SetWriteScope(*lines, {});
    };
}

void TfwDocument::prepareHeader(int set, bool inserting)
{
    DataSet *header = m_header->DataSet();
    const bool isNew = header->State() == DataSetState::Insert;
    if (m_headerRepost == TfwHeaderRepost::BeforeLineChange && !HoldHeaderRepost()) {
        // A new header written with its first line goes with it; lines the
        // document itself changes (those of a header being deleted) leave
        // it alone.
        if ((isNew && m_headerWrite == TfwHeaderWrite::WithFirstLine) || m_holdLines)
            return;
        // A stored header keeps its lines, and the one about to change stays
        // current; a new one stored now shows its (no) lines.
        const QScopedValueRollback<bool> hold(m_holdLines, !isNew);
        m_sets.at(set).lines->RepostMaster();
        return;
    }
    // A stored header being edited is saved first, and so is a new header
    // stored alone.
    if (inserting && (header->State() == DataSetState::Edit || (isNew && m_headerWrite == TfwHeaderWrite::Alone)))
        header->Post();
}

void TfwDocument::writeHeader(TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write)
{
    // The follow-up is asked for before the write and run after it, inside one transaction; an
    // exception from either leaves before Commit is reached.
    if (const std::function<void()> followUp = HeaderFollowUp(kind)) {
        TfwTransaction transaction(m_connection);
        if (kind == TfwWriteKind::Insert)
            writeNewHeader(values, write);
        else
            writeHeaderRow(kind, write);
        followUp();
        transaction.Commit();
        return;
    }
    if (kind == TfwWriteKind::Insert) {
        writeNewHeader(values, write);
        return;
    }
    writeHeaderRow(kind, write);
}

void TfwDocument::writeHeaderRow(TfwWriteKind kind, const std::function<void()> &write)
{
    // An edited row needs no transaction of its own here; the work below is for deletes.
    if (kind != TfwWriteKind::Delete) {
        write();
        return;
    }
    // The lines of every set go first (the last set first), each through
    // its component (and its table's triggers); a failure keeps them all,
    // and shows them again once undone.
    try {
        TfwTransaction transaction(m_connection);
        for (auto set = m_sets.crbegin(); set != m_sets.crend(); ++set) {
            DataSet *lines = set->lines->DataSet();
            if (!lines->Active())
                continue;
            // An unfinished insert or edit is dropped first, so that the loop meets stored rows
            // only.
            if (lines->IsEditing())
                lines->Cancel();
            // Holding the lines also makes prepareHeader return early under BeforeLineChange: the
            // header being deleted must not be re-posted for each of its lines.
            const QScopedValueRollback<bool> hold(m_holdLines, true);
            // Relies on each Delete either removing a row or raising. The loop works on the rows
            // selected in the data set, and a closed set is passed over above.
            while (!lines->IsEmpty()) {
                lines->First();
                lines->Delete();
            }
        }
        write();
        transaction.Commit();
    } catch (...) {
        // The data sets have already lost the deleted rows although the database kept them, so
        // they are read again before the error goes on.
        selectAllLines();
        throw;
    }
}

void TfwDocument::writeNewHeader(QList<QVariant> &values, const std::function<void()> &write)
{
    // With an on-insert number or no counter, the row already holds its final number.
    if (!numbersOnWrite()) {
        write();
        return;
    }
    // Alone, the header is written in a transaction of its own; with its
    // first line, in the line's.
    const bool own = !m_writingWithLine;
    // A number kept is the document's: neither taken nor provisional.
    const bool late = !m_keepNumber
        && (own ? m_numbering.TakenWhen == TfwNumbering::When::AtCommit && inCallersTransaction() : m_lateWrite);
    DataSet *header = m_header->DataSet();
    // The position of the number in the row's values; the issued number is put there and not in
    // the field, which holds the placeholder during the post.
    const int numberAt = header->FieldByName(m_numbering.NumberField)->Index();
    try {
        std::optional<TfwTransaction> transaction;
        if (own)
            transaction.emplace(m_connection);
        // Cases: under OnFirstLine the number is always taken here unless one is kept. A late
        // write takes none and stores the provisional number, such as -700003, for NumberAtCommit
        // to replace.
        if (!late && !m_keepNumber)
            values[numberAt] = issuedValue(m_numbering.Take(HeaderSeries(), HeaderDate()));
        write();
        if (transaction)
            transaction->Commit();
    } catch (...) {
        // Shows again what the header held before the post, not the placeholder, and forgets the
        // placeholder so the next post starts afresh.
        setNumber(m_numberBeforePost);
        m_placeholder = QVariant();
        throw;
    }
    if (late) {
        // Queued only after the write succeeded. The key is built from the written values, so it
        // holds the provisional number by which the row is found later.
        QVariantList key;
        for (const QString &name : std::as_const(m_keyFields))
            key << values.value(header->FieldByName(name)->Index());
        m_pending.append({HeaderSeries(), HeaderDate(), values.at(numberAt), key});
    }
}

void TfwDocument::writeLine(int set, TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write)
{
    DataSet *header = m_header->DataSet();
    const std::function<void()> followUp = LineFollowUp(set, kind);
    // An edited or deleted line, or one of a stored header, goes by itself; it needs a transaction
    // only when follow-up work must be stored with it.
    if (kind != TfwWriteKind::Insert || header->State() != DataSetState::Insert) {
        if (!followUp) {
            write();
            return;
        }
        TfwTransaction transaction(m_connection);
        write();
        followUp();
        transaction.Commit();
        return;
    }
    // The new header goes with its first line.
    QList<QVariant> headerValues;
    // Copied before the header is posted, while its number is still the one from before the
    // placeholder.
    for (const Field *f : header->Fields())
        headerValues << f->Value();
    // Both are saved because the header's post changes them: its after-post handler clears the
    // taken number, and a late write adds to the pending list.
    const TakenNumber taken = m_taken;
    const QList<PendingNumber> pending = m_pending;
    // Tells the two failures apart. If the header's post fails, the header is still new and
    // nothing needs rebuilding; if the line or the commit fails after it, the data set shows a
    // stored header that the undo removed.
    bool headerWritten = false;
    try {
        // Asked before the transaction below opens, since afterwards the connection is in one in
        // any case. writeNewHeader runs inside it and reads the answer from this flag.
        m_lateWrite = m_numbering.TakenWhen == TfwNumbering::When::AtCommit && inCallersTransaction();
        TfwTransaction transaction(m_connection);
        {
            // Lets the new header past the no-lines refusal and makes writeNewHeader use this
            // transaction. Both flags last only for the header's post.
            const QScopedValueRollback<bool> with(m_writingWithLine, true);
            const QScopedValueRollback<bool> hold(m_holdLines, true);
            header->Post();
            headerWritten = true;
        }
        // A number taken only now is the line's key too.
        DataSet *line = m_sets.at(set).lines->DataSet();
        // The row's values were gathered before the header had its number, so the key fields are
        // overwritten with what the header now holds; otherwise the line would be stored under the
        // old key.
        for (const QString &name : std::as_const(m_keyFields))
            values[line->FieldByName(name)->Index()] = header->FieldByName(name)->Value();
        write();
        if (followUp)
            followUp();
        transaction.Commit();
    } catch (...) {
        if (headerWritten) {
            // The pending entry of the undone header goes too, or NumberAtCommit would look for a
            // document that was never kept.
            m_pending = pending;
            restoreNewHeader(headerValues, taken);
        }
        throw;
    }
}

void TfwDocument::restoreNewHeader(const QList<QVariant> &values, const TakenNumber &taken)
{
    // Keeps the new-record hook from filling defaults and taking another number, while the held
    // lines keep the failed line in place for the user to correct.
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    const QScopedValueRollback<bool> hold(m_holdLines, true);
    DataSet *header = m_header->DataSet();
    // The row the failed transaction undid leaves the data set with it.
    header->Close();
    m_header->OpenAndAppend();
    const QList<Field *> &fields = header->Fields();
    // Values go back by position, as both lists come from the same data set's fields. Calculated
    // and read-only fields are skipped because they cannot be assigned here.
    for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i)
        if (!fields.at(i)->IsCalculated() && !fields.at(i)->ReadOnly())
            fields.at(i)->setValue(values.at(i));
    // An issued number survives only when it was taken before (on insert,
    // or by TakeNumber and kept): one taken inside the undone transaction
    // went back with it.
    if (m_numbering.TakenWhen == TfwNumbering::When::OnInsert || m_keepNumber)
        m_taken = taken;
    else
        m_taken = TakenNumber();
}

} // namespace talvo
