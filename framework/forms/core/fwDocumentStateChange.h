#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/core/fwProcessUnit.h"

// A change of a stored document's state (confirming an order, closing a
// production order, cancelling a quote) as a process of one item: the
// document's pending edits are saved first, the change's rules answer notes
// before anything is written (the document's Resolver puts warnings and
// questions to the user), and its work runs in one transaction on a
// connection of its own (or on the document's, when it goes through the
// document's own components and rules), committed whole or not at all; the
// document then shows its header as stored. A change an area's process
// already makes whole (invoicing a delivery note) hands its work to that
// process (Work).
namespace talvo {

class TfwDocument;

class TfwDocumentStateChange : public TfwProcessUnit {
    Q_OBJECT
public:
    // The change of `document`'s current header. The process runs on a
    // connection the change makes (ProcessConnection, which a caller may
    // replace).
    TfwDocumentStateChange(QObject *owner, TfwDocument &document);
    ~TfwDocumentStateChange() override;

    TfwDocument &Document() const { return m_document; }
    // The key of the header the change works on, from Run on.
    const QVariantList &Key() const { return m_key; }

    // The notes of the change for the document's current header: the
    // protected period of its date (unless ChecksPeriod is off), then the
    // change's own (Check).
    TfwRuleNotes Notes();
    // Saves the pending edits, checks and runs the change. True when it was
    // committed; otherwise LastNotes says why: a refusal (of the checks, of
    // the save or of the run's failure), a warning when the change found
    // nothing to change (Withdraw), or none when the user stopped it.
    bool Run();
    // The notes of the last Run: its checks' and what the run recorded
    // (errors as refusals, warnings as warnings).
    const TfwRuleNotes &LastNotes() const { return m_notes; }

    static const QString NoDocumentText;

protected:
    // Off for a change that writes nothing the protected period holds (an
    // invoice made of a delivery note leaves its stock movements alone), or
    // whose writes go through the document's posts, which check it.
    bool ChecksPeriod = true;
    // The change runs on the document's connection, through its components
    // and their rules, and leaves it open; set in the subclass's
    // constructor.
    void UseDocumentConnection();

    // The change's own rules, for the document as its data sets hold it.
    virtual TfwRuleNotes Check() { return {}; }
    // The change, inside the process's transaction on ProcessConnection.
    // What another session may have changed since the checks it checks
    // again under the lock it takes; a refusal there is raised (EStop).
    virtual void Change() = 0;
    // From Change: the change finds nothing to change (the document went
    // meanwhile). What it wrote is undone whole, and Run answers false with
    // `text` as a warning, not a refusal: the window informs the user.
    [[noreturn]] void Withdraw(const QString &text);
    // The process that carries the change out: the change itself (Change
    // in its transaction), or a process of the area that does the whole
    // work in a transaction of its own, whose incidences become the notes.
    virtual TfwProcessUnit &Work() { return *this; }
    // After the commit: the document shows its header as stored.
    virtual void ShowChanged();

private:
    void ProcessItem() final;

    TfwDocument &m_document;
    QVariantList m_key;
    TfwRuleNotes m_notes;
    QString m_withdrawn;
};

// A state change that an area's process carries out whole (serving a quote
// or an order, invoicing a delivery note): the process is the work, in a
// transaction of its own, and shows its own incidences as it always does;
// the change adds the document's side (its pending edits saved, the
// protected period and the given check answered as notes before the
// process runs). Whoever runs it shows the document afterwards: what the
// process made may have taken the document away (a quote served and not
// kept).
class TfwDocumentProcessChange : public TfwDocumentStateChange {
    Q_OBJECT
public:
    // `process` is not owned and outlives the change.
    TfwDocumentProcessChange(QObject *owner, TfwDocument &document, TfwProcessUnit &process);
    ~TfwDocumentProcessChange() override;

    // The change's own rules before the process runs (none when empty).
    std::function<TfwRuleNotes()> Checks;
    // Off for a process that writes nothing the protected period holds.
    void SetChecksPeriod(bool on) { ChecksPeriod = on; }

    // Runs the change: true when the process committed. A refusal before
    // the process ran (the checks, the save of a pending edit) raises
    // (EStop) with its text; the process's own outcome it has shown itself.
    bool RunOrRaise();

protected:
    TfwRuleNotes Check() override;
    void Change() override { }
    TfwProcessUnit &Work() override { return m_process; }
    void ShowChanged() override { }

private:
    TfwProcessUnit &m_process;
};

} // namespace talvo
