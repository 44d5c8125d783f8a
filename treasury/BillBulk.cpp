/*
 * Builds the bill searches and settles or deletes a list of bills one at a time. BuildBillSearch
 * turns the user's design into an open query with the fixed filters of the chosen search.
 * RunBillBulk takes bill numbers and reads each bill again before changing it, so it does not
 * depend on that query still being current. The text functions word the progress and the result
 * for the same two actions.
 */
#include "treasury/BillBulk.h"

#include "framework/data/fwQuery.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kBills = QStringLiteral("Efectos");

void addBillFilter(TfwQueryMaker &run, const char *field, const char *expression)
{
    run.Filters().Add(kBills, QString::fromLatin1(field))->Expression = QString::fromLatin1(expression);
}

} // namespace

// The run query is closed before it is filled, and prepared and opened only once sources, filters,
// columns, order and keys are in place. The fixed filters are added next to the user's own, not in
// their place.
void BuildBillSearch(TfwQueryMaker &run, TfwQueryMaker &design, TdcEfectos &bills, TBillSearch search)
{
    run.Close();
    run.Sources().Add(&bills, kBills);
    run.Filters().AddCopiesOf(design.Filters());
    switch (search) {
    case TBillSearch::Defaultable:
        addBillFilter(run, "Cartera", "0");
        addBillFilter(run, "Cancelado", "1");
        addBillFilter(run, "ImpagoNuevoEfecto", "NULL");
        break;
    case TBillSearch::Pending:
        addBillFilter(run, "Cancelado", "0");
        break;
    case TBillSearch::Settled:
        addBillFilter(run, "Cancelado", "1");
        break;
    }
    run.Cols().AddFieldsOf(design.Cols());
    // Each column is added only if the design lacks it, so one the user already chose does not
    // appear twice.
    if (search != TBillSearch::Defaultable)
        for (const char *field : {"Numero", "Cartera"})
            if (!run.Cols().Find(kBills, QString::fromLatin1(field)))
                run.Cols().Add(kBills, QString::fromLatin1(field));
    run.Order().AddCopiesOf(design.Order());
    run.KeyCols().AssignKeyFields(&bills);
    run.Prepare();
    run.Open();
}

QString BillBulkPhaseText(TBillBulkAction action)
{
    return action == TBillBulkAction::Cancel ? QStringLiteral("Cancelando...") : QStringLiteral("Borrando...");
}

QString BillBulkTaskText(TBillBulkAction action, int number)
{
    const QString prefix = action == TBillBulkAction::Cancel ? QStringLiteral("Cancelando Efecto Número: ")
                                                             : QStringLiteral("Borrando Efecto Número: ");
    return prefix + QString::number(number);
}

QString BillBulkDoneText(TBillBulkAction action, int count)
{
    return QString::number(count)
        + (action == TBillBulkAction::Cancel ? QStringLiteral(" Efectos Cancelados")
                                             : QStringLiteral(" Efectos Borrados"));
}

int RunBillBulk(TdcEfectos &bills, int company, const QList<int> &numbers, TBillBulkAction action,
    const std::function<void(int number)> &onBill)
{
    // The state the search found the bills in; a bill read back in another
    // one was changed by someone else meanwhile and is left alone.
    const int expected = action == TBillBulkAction::Cancel ? 0 : 1;
    int count = 0;
    for (const int number : numbers) {
        // The state is read only once the bill has been found. A number listed twice counts once:
        // when cancelling {7, 7}, the second read finds Cancelado at 1 instead of 0.
        if (!bills.SelectByPKInCompany(company, number) || bills.Cancelado->AsInteger() != expected)
            continue;
        // Called after the check, so a bill that is passed over is not announced.
        if (onBill)
            onBill(number);
        ++count;
        if (action == TBillBulkAction::Cancel) {
            bills.Edit();
            bills.Cancelado->setAsInteger(1);
            bills.Post();
        } else {
            bills.Delete();
        }
    }
    return count;
}

} // namespace talvo
