#include "framework/data/fwDocument.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

const QString TfwDocument::NoLinesText = QStringLiteral("El documento no tiene líneas: no se guarda.");

namespace {

QDate dateValue(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}

bool inEdit(const DataSet *ds)
{
    return ds->State() == DataSetState::Insert || ds->State() == DataSetState::Edit;
}

} // namespace

TfwDocument::TfwDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
}

TfwDocument::~TfwDocument()
{
    // The components may outlive the document (owned by a window): they get
    // their own handlers back and no longer write through it.
    for (auto it = m_unwire.rbegin(); it != m_unwire.rend(); ++it)
        (*it)();
}

void TfwDocument::chainEvent(DataSet *ds, DataSetEvent event, std::function<void(DataSet &)> handler)
{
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
    const TfwNumbering &numbering, const QString &lineNumberField)
{
    m_header = header;
    m_lines = lines;
    m_keyFields = keyFields;
    m_numbering = numbering;
    m_lineNumberField = lineNumberField;
    auto previous = m_lines->OnMasterChange;
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_holdLines)
            selectLines();
    };
    m_lines->SetMasterDataSet(m_header->DataSet());
    m_unwire << [lines = QPointer<TfwDataComponent>(m_lines), previous] {
        if (lines)
            lines->OnMasterChange = previous;
    };
    wireHeader();
    wireLines();
}

QDate TfwDocument::HeaderDate() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.DateField);
    return f ? dateValue(f->Value()) : QDate();
}

QDate TfwDocument::OldHeaderDate() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.DateField);
    return f ? dateValue(f->OldValue()) : QDate();
}

int TfwDocument::HeaderSeries() const
{
    const Field *f = m_header->DataSet()->FindField(m_numbering.SeriesField);
    return f ? f->AsInteger() : 0;
}

void TfwDocument::selectLines()
{
    DataSet *header = m_header->DataSet();
    if (!header->Active())
        return;
    QVariantList fields;
    QVariantList values;
    QVariantList operators;
    for (const QString &name : std::as_const(m_keyFields)) {
        fields << name;
        values << header->FieldByName(name)->Value();
        operators << QStringLiteral("=");
    }
    m_lines->SelectWhere(m_context.Company, fields, 0, m_lineNumberField, values, operators);
}

void TfwDocument::NewDocument()
{
    DataSet *ds = m_header->DataSet();
    if (!ds->Active())
        m_header->OpenAndAppend();
    else
        ds->Append();
}

void TfwDocument::OpenDocument(const QVariantList &key)
{
    m_header->SelectByPKInCompanyOrRaise(m_context.Company, key.size() == 1 ? key.first() : QVariant(key));
}

int TfwDocument::NextLineNumber() const
{
    TfwQuery q;
    q.SetDBConnection(&m_connection);
    QString sql = QStringLiteral("SELECT MAX(") + m_lineNumberField + QStringLiteral(") AS Ultima FROM ")
        + m_lines->TableName() + QStringLiteral(" WHERE Empresa = :Empresa");
    for (const QString &name : m_keyFields)
        sql += QStringLiteral(" AND ") + name + QStringLiteral(" = :") + name;
    q.SetSQLText(sql);
    q.ParamByName(QStringLiteral("Empresa"))->setValue(m_context.Company);
    for (const QString &name : m_keyFields)
        q.ParamByName(name)->setValue(m_header->DataSet()->FieldByName(name)->Value());
    q.Open();
    const int last = q.FieldByName(QStringLiteral("Ultima"))->AsInteger();
    q.Close();
    return last + 1;
}

// ---- rules

TfwRuleNotes TfwDocument::CheckHeaderPost()
{
    const DataSet *ds = m_header->DataSet();
    TfwRuleNotes notes = CheckPeriod(HeaderDate());
    // Moving a document out of the protected period moves its lines too.
    if (ds->State() == DataSetState::Edit)
        notes.Append(CheckPeriod(OldHeaderDate()));
    if (ds->State() == DataSetState::Insert && !m_writingWithLine)
        notes.Refuse(NoLinesText);
    return notes;
}

TfwRuleNotes TfwDocument::CheckHeaderDelete()
{
    return CheckPeriod(HeaderDate());
}

TfwRuleNotes TfwDocument::CheckLinePost()
{
    return CheckLine();
}

TfwRuleNotes TfwDocument::CheckLineDelete()
{
    return CheckPeriod(HeaderDate());
}

void TfwDocument::enforce(const TfwRuleNotes &notes)
{
    if (notes.Refused())
        throw EStop(notes.RefusalText());
    if (notes.IsEmpty())
        return;
    if (Resolver) {
        if (!Resolver(notes))
            throw EAbort();
        return;
    }
    if (notes.Has(TfwRuleKind::Question))
        throw EAbort();
}

// ---- numbering

void TfwDocument::takeNumber()
{
    if (!m_numbering.Take)
        return;
    DataSet *ds = m_header->DataSet();
    const int series = HeaderSeries();
    const QDate date = HeaderDate();
    const QString text = m_numbering.Take(series, date);
    m_taken = {true, series, date, text};
    ds->FieldByName(m_numbering.NumberField)->setValue(m_numbering.FieldValue ? m_numbering.FieldValue(text) : text);
}

void TfwDocument::giveNumberBack()
{
    if (!m_taken.taken)
        return;
    const TakenNumber taken = m_taken;
    m_taken = TakenNumber();
    // Only the counter's last number can go back; a later one taken by
    // someone else leaves this one as a gap.
    if (m_numbering.GiveBack)
        m_numbering.GiveBack(taken.series, taken.date, taken.text);
}

// ---- events

void TfwDocument::wireHeader()
{
    DataSet *ds = m_header->DataSet();
    chainNewRecord(m_header, [this] {
        if (m_restoring)
            return;
        if (TfwSmallintField *company = m_header->GetCompanyField())
            company->setValue(m_context.Company);
        HeaderDefaults();
        m_taken = TakenNumber();
        if (m_numbering.TakenWhen == TfwNumbering::When::OnInsert)
            takeNumber();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &d) {
        enforce(CheckHeaderPost());
        if (d.State() != DataSetState::Insert)
            return;
        // The series or the date changed since the number was taken: the
        // number must come from the counter of the document as it is saved.
        const bool current = m_taken.taken && m_taken.series == HeaderSeries() && m_taken.date == HeaderDate();
        if (m_numbering.TakenWhen == TfwNumbering::When::OnCommit || !current) {
            giveNumberBack();
            takeNumber();
        }
    });
    chainEvent(ds, DataSetEvent::AfterPost, [this](DataSet &) { m_taken = TakenNumber(); });
    chainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) { enforce(CheckHeaderDelete()); });
    chainEvent(
        ds, DataSetEvent::BeforeCancel, [this](DataSet &d) { m_cancellingInsert = d.State() == DataSetState::Insert; });
    chainEvent(ds, DataSetEvent::AfterCancel, [this](DataSet &) {
        if (m_cancellingInsert && m_numbering.TakenWhen == TfwNumbering::When::OnInsert)
            giveNumberBack();
        m_cancellingInsert = false;
    });
    SetWriteScope(*m_header,
        [this](TfwWriteKind kind, QList<QVariant> &, const std::function<void()> &write) { writeHeader(kind, write); });
    m_unwire << [header = QPointer<TfwDataComponent>(m_header)] {
        if (header)
            SetWriteScope(*header, {});
    };
}

void TfwDocument::wireLines()
{
    DataSet *ds = m_lines->DataSet();
    // Lines belong to a header being written or stored; a stored header
    // being edited is saved first.
    chainEvent(ds, DataSetEvent::BeforeInsert, [this](DataSet &) {
        DataSet *header = m_header->DataSet();
        if (!header->Active() || (header->IsEmpty() && header->State() != DataSetState::Insert))
            throw EAbort();
        if (header->State() == DataSetState::Edit)
            header->Post();
    });
    chainNewRecord(m_lines, [this] {
        DataSet *line = m_lines->DataSet();
        DataSet *header = m_header->DataSet();
        if (TfwSmallintField *company = m_lines->GetCompanyField())
            company->setValue(m_context.Company);
        for (const QString &name : std::as_const(m_keyFields))
            line->FieldByName(name)->setValue(header->FieldByName(name)->Value());
        line->FieldByName(m_lineNumberField)->setValue(NextLineNumber());
        LineDefaults();
    });
    chainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) {
        CalculateLine();
        enforce(CheckLinePost());
    });
    chainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) { enforce(CheckLineDelete()); });
    SetWriteScope(*m_lines, [this](TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write) {
        writeLine(kind, values, write);
    });
    m_unwire << [lines = QPointer<TfwDataComponent>(m_lines)] {
        if (lines)
            SetWriteScope(*lines, {});
    };
}

void TfwDocument::writeHeader(TfwWriteKind kind, const std::function<void()> &write)
{
    if (kind != TfwWriteKind::Delete) {
        write();
        return;
    }
    // The lines go first, each through its component (and its table's
    // triggers); a failure keeps them all, and shows them again once undone.
    try {
        TfwTransaction transaction(m_connection);
        DataSet *lines = m_lines->DataSet();
        if (lines->Active()) {
            if (inEdit(lines))
                lines->Cancel();
            const QScopedValueRollback<bool> hold(m_holdLines, true);
            while (!lines->IsEmpty()) {
                lines->First();
                lines->Delete();
            }
        }
        write();
        transaction.Commit();
    } catch (...) {
        selectLines();
        throw;
    }
}

void TfwDocument::writeLine(TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write)
{
    DataSet *header = m_header->DataSet();
    if (kind != TfwWriteKind::Insert || header->State() != DataSetState::Insert) {
        write();
        return;
    }
    // The new header goes with its first line.
    QList<QVariant> headerValues;
    for (const Field *f : header->Fields())
        headerValues << f->Value();
    const TakenNumber taken = m_taken;
    bool headerWritten = false;
    try {
        TfwTransaction transaction(m_connection);
        {
            const QScopedValueRollback<bool> with(m_writingWithLine, true);
            const QScopedValueRollback<bool> hold(m_holdLines, true);
            header->Post();
            headerWritten = true;
        }
        // A number taken only now is the line's key too.
        DataSet *line = m_lines->DataSet();
        for (const QString &name : std::as_const(m_keyFields))
            values[line->FieldByName(name)->Index()] = header->FieldByName(name)->Value();
        write();
        transaction.Commit();
    } catch (...) {
        if (headerWritten)
            restoreNewHeader(headerValues, taken);
        throw;
    }
}

void TfwDocument::restoreNewHeader(const QList<QVariant> &values, const TakenNumber &taken)
{
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    const QScopedValueRollback<bool> hold(m_holdLines, true);
    DataSet *header = m_header->DataSet();
    // The row the failed transaction undid leaves the data set with it.
    header->Close();
    m_header->OpenAndAppend();
    const QList<Field *> &fields = header->Fields();
    for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i)
        if (!fields.at(i)->IsCalculated() && !fields.at(i)->ReadOnly())
            fields.at(i)->setValue(values.at(i));
    // An issued number survives only when it was taken before (on insert):
    // one taken inside the undone transaction went back with it.
    if (m_numbering.TakenWhen == TfwNumbering::When::OnInsert)
        m_taken = taken;
    else
        m_taken = TakenNumber();
}

} // namespace talvo
