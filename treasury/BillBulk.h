#pragma once

#include <QList>
#include <QString>
#include <functional>

// Work on many bills at once: the searches of the default search and of the
// two bulk wizards, and the loops that settle or delete the chosen bills one
// by one.
namespace talvo {

class TdcEfectos;
class TfwQueryMaker;

enum class TBillSearch {
    Defaultable, // settled receivables never defaulted
    Pending, // bills of both sides not settled
    Settled, // settled bills of both sides
};

// Fills the run query of a bill window from the user's design (sources,
// filters, columns and order) plus the search's fixed filters, keyed by the
// bill's number, and opens it. The wizards' searches always bring Numero
// and Cartera.
void BuildBillSearch(TfwQueryMaker &run, TfwQueryMaker &design, TdcEfectos &bills, TBillSearch search);

enum class TBillBulkAction { Cancel, Delete };

// The status texts of a run and the message that reports its count.
QString BillBulkPhaseText(TBillBulkAction action);
QString BillBulkTaskText(TBillBulkAction action, int number);
QString BillBulkDoneText(TBillBulkAction action, int count);

// Settles (Cancelado 1, FechaCancel now, no entry) or deletes the bills of
// `numbers` in the company, in order, each saved by itself. A bill that is
// gone, or that another user has settled (cancel) or re-opened (delete)
// since the search, is passed over and not counted. `onBill` hears each
// bill's number before it is changed. An error stops the loop there: the
// bills before it stay changed. Returns how many were changed.
int RunBillBulk(TdcEfectos &bills, int company, const QList<int> &numbers, TBillBulkAction action,
    const std::function<void(int number)> &onBill = {});

} // namespace talvo
