/*
 * Takes a document's state change from its unsaved edits to an outcome told in notes. Run posts
 * the pending edits, reads the document's key, collects the notes, lets the document resolve them
 * and only then executes the process that Work returns. When that process is the change itself,
 * the work comes back through ProcessItem into Change. The key, the notes and the withdrawal text
 * are shared by these steps and start afresh with each Run.
 */
#include "framework/forms/core/fwDocumentStateChange.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetState;

const QString TfwDocumentStateChange::NoDocumentText = QStringLiteral("No hay ningún documento guardado.");

namespace {

void postPending(DataSet *ds)
{
    if (ds && ds->Active() && ds->IsEditing())
        ds->Post();
}

} // namespace

TfwDocumentStateChange::TfwDocumentStateChange(QObject *owner, TfwDocument &document)
    : TfwProcessUnit(owner)
    , m_document(document)
{
    // Parented to the change, which is how UseDocumentConnection later tells it from a connection
    // a caller put in its place.
    ProcessConnection = new TfwConnection(this);
    // The outcome goes back as notes; the window shows them.
    ShowIncidencesAtEnd = false;
}

TfwDocumentStateChange::~TfwDocumentStateChange() = default;

void TfwDocumentStateChange::UseDocumentConnection()
{
    // Only a connection owned by this change is deleted; one with another parent is merely let go.
    if (ProcessConnection && ProcessConnection->parent() == this)
        delete ProcessConnection.data();
    ProcessConnection = &m_document.Connection();
    LeaveConnectionOpen = true;
}

TfwRuleNotes TfwDocumentStateChange::Notes()
{
    TfwRuleNotes notes;
    if (ChecksPeriod) {
        notes = m_document.CheckDocumentChange();
        // A refused period ends the matter here, so Check is not called for it.
        if (notes.Refused())
            return notes;
    }
    notes.Append(Check());
    return notes;
}

bool TfwDocumentStateChange::Run()
{
    m_notes = TfwRuleNotes();
    m_key.clear();
    m_withdrawn.clear();
    DataSet *header = m_document.Header()->DataSet();
    try {
        postPending(header);
        for (int set = 0; set < m_document.LineSetCount(); ++set)
            postPending(m_document.Lines(set)->DataSet());
    } catch (const EAbort &) {
        // No note is added: false with no notes means the user stopped it.
        return false;
    } catch (const MessageError &e) {
        m_notes.Refuse(e.message());
        return false;
    }
    // Tested after the posts, so a new document saved just above counts as stored.
    if (!header->Active() || header->IsEmpty()) {
        m_notes.Refuse(NoDocumentText);
        return false;
    }
    m_key = m_document.DocumentKey();
    m_notes = Notes();
    if (!m_document.Resolve(m_notes))
        return false;
    TfwProcessUnit &work = Work();
    const bool committed = work.Execute(true);
    // Undone with nothing to change: the change's own word alone.
    if (!committed && !m_withdrawn.isEmpty()) {
        m_notes.Warn(m_withdrawn);
        return false;
    }
    TfwIncidenceCollection *incidences = work.Incidences();
    // Adds to the notes of the checks; incidences without text or of other kinds are dropped.
    for (int i = 0; i < incidences->Count(); ++i) {
        const TfwIncidenceItem *item = incidences->Items(i);
        if (item->Text.isEmpty())
            continue;
        if (item->Kind == ikError)
            m_notes.Refuse(item->Text);
        else if (item->Kind == ikWarning)
            m_notes.Warn(item->Text);
    }
    if (committed)
        ShowChanged();
    return committed;
}

void TfwDocumentStateChange::ShowChanged()
{
    m_document.OpenDocument(m_key);
}

void TfwDocumentStateChange::Withdraw(const QString &text)
{
    // Stored before the throw because Run reads it once the process has ended, to tell a
    // withdrawal from a failure.
    m_withdrawn = text;
    // The process undoes its transaction on any exception.
    throw EAbort();
}

void TfwDocumentStateChange::ProcessItem()
{
    Change();
}

TfwDocumentProcessChange::TfwDocumentProcessChange(QObject *owner, TfwDocument &document, TfwProcessUnit &process)
    : TfwDocumentStateChange(owner, document)
    , m_process(process)
{
}

TfwDocumentProcessChange::~TfwDocumentProcessChange() = default;

TfwRuleNotes TfwDocumentProcessChange::Check()
{
    // Calling an empty std::function would throw, so no function means no notes.
    return Checks ? Checks() : TfwRuleNotes();
}

bool TfwDocumentProcessChange::RunOrRaise()
{
    if (Run())
        return true;
    // Stopped before the process, which shows its own incidences.
    if (m_process.Incidences()->Count() == 0 && LastNotes().Refused())
        RaiseStop(LastNotes().RefusalText());
    return false;
}

} // namespace talvo
