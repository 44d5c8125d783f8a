#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwSession.h"

// One run of the batch invoicing over a list of delivery notes, one invoice
// each, posted as it is made: what the invoicing window does, without it.
namespace talvo::endtoend {

struct FxInvoicingRun {
    QStringList notes;
    // The session the run works in, copied on the user-interface thread
    // (ForUser); its user stamps what the run writes.
    TfwSessionValues session;
    QDate date = QDate(2024, 5, 31);
    // Called after each invoice is made (before the run commits), with the
    // count made so far.
    std::function<void(int made)> afterInvoice = {};
};

struct InvoicingOutcome {
    bool committed = false;
    QStringList incidences; // every incidence's text, in order
    QStringList errors() const; // the texts but the blank lines and the closing "Proceso Abortado!"
};

// A copy of the session with `user` as its user (user-interface thread).
TfwSessionValues ForUser(int user);

// Runs the invoicing process on a connection of its own, made from the run's
// session, for its company; any thread.
InvoicingOutcome RunInvoicing(const FxInvoicingRun &run);

} // namespace talvo::endtoend
