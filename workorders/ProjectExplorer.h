#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

#include "customers/CustomerExplorer.h"

// The project explorer's figures: one line per kind of record hanging on a
// project (sales, ledger, bills receivable, stock movements, workshop,
// rentals, CRM) with its count, amount and latest date, each statement
// grouped on the server; how a line is drawn and which window opens
// behind it. The result rows, their sums and the windows' filters are the
// customer explorer's kinds.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::workorders {

using customers::TCustomerExploration;
using customers::TCustomerExplorerDetail;
using customers::TCustomerExplorerRow;

class TProjectExplorer : public QObject {
    Q_OBJECT
public:
    TProjectExplorer(QObject *owner, TfwConnection *connection);

    // The exploration of `proyecto` (trimmed) in `company`: a stop text for
    // an empty project, otherwise every line in order with what the
    // statements found and the warnings of rows without a line. The caller
    // checks that the project exists.
    TCustomerExploration Explore(int company, const QString &proyecto);

private:
    void open(const QString &sql, const QString &param, const QString &proyecto);

    TfwConnection *m_connection;
    // One forward-only, read-only query, its text changed per statement.
    TfwQuery *m_query;
};

// The lines of every exploration, in order, all empty.
QList<TCustomerExplorerRow> ProjectExplorerLines();

// "Debe rellenar al menos uno de los Filtros".
QString ProjectExplorerEmptyStop();

// How a line is drawn: titles and separators plain, empty detail lines
// grey, pending bills older than `diasCirculante` days and unpaid bills red.
customers::TCustomerExplorerLook ProjectExplorerLook(
    const TCustomerExplorerRow &row, const QDate &today, int diasCirculante);

// The window behind line `row` for `proyecto`, with its preset filters and
// the module the user must be allowed first; nothing for titles,
// separators and the stock title.
std::optional<TCustomerExplorerDetail> ProjectExplorerDetail(const TCustomerExplorerRow &row, const QString &proyecto);

} // namespace talvo::workorders
