#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/core/Currency.h"
#include "sales/cCreditoDisponibleCliente.h"

namespace talvo {
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
class TdcClientes;
class TfwConnection;
class TfwQuery;
class TLDGSaldoActualSubCuenta;
} // namespace talvo

// The figures of the customer explorer: what is open and what has happened
// for one customer, one document number or one project (quotes, orders,
// delivery notes, invoices, the ledger, the bills receivable, the available
// credit, CRM activities, the workshop and the rentals), each with a count,
// an amount and the latest date; how each line is drawn and what opens
// behind it.
namespace talvo::customers {

// The explorer's three filters; blank means "not given".
struct TCustomerExplorerFilter {
    QString Cliente;
    QString Documento; // `*` stands for any characters
    QString Proyecto; // `*` stands for any characters

    TCustomerExplorerFilter Trimmed() const;
};

// One line of the result, as the explorer's result table holds it.
struct TCustomerExplorerRow {
    int Codigo = 0;
    QString Tipo;
    qint64 Registros = 0;
    Currency Importe;
    QDateTime Fecha;
};

// An exploration: a stop text (nothing else is filled), or the customer's
// name and account (when a customer was given), the lines in order and the
// warnings met on the way.
struct TCustomerExploration {
    QString Stop;
    QString Nombre;
    QString CuentaContable;
    QList<TCustomerExplorerRow> Rows;
    QStringList Warnings;

    const TCustomerExplorerRow *Row(int codigo) const;
};

// The extra condition of a document number or a project on `column`: empty
// without a text; otherwise " AND <column> = :<param>", or LIKE when the
// text (its `*` read as `%`) holds a `%`. `Value` is the parameter's text.
struct TCustomerFilterCondition {
    QString Sql;
    QString Value;
};
TCustomerFilterCondition CustomerFilterCondition(const QString &text, const QString &column, const QString &param);

// A line of `codigo` with its text, nothing counted yet.
TCustomerExplorerRow ExplorerLine(int codigo, const char *text);
// A count or a latest date read from a grouped statement: sums and maxima
// over no rows are NULL, nothing counted.
qint64 ExplorerCount(const dataset::Field *field);
QDateTime ExplorerDate(const dataset::Field *field);
// The current line of an explorer window's result table.
TCustomerExplorerRow ExplorerResultRow(const dataset::DataSet &table);

// Adds a count and an amount to the line of `codigo` and raises its date to
// `fecha` when later (a null date changes nothing); a code without a line
// gives the warning "No se ha definido el Origen: <code>" instead.
void AddToCustomerExplorerRow(TCustomerExploration &exploration, int codigo, qint64 registros, Currency importe,
    const QDateTime &fecha = QDateTime());

class TCustomerExplorer : public QObject {
    Q_OBJECT
public:
    TCustomerExplorer(QObject *owner, TfwConnection *connection, const TCreditCheckSettings &credit);

    // Runs an exploration of `filter` (already trimmed) in `company`, whose
    // amounts have `decimales` decimals. A customer that does not exist
    // raises the framework's "not found" error.
    TCustomerExploration Explore(int company, int decimales, const TCustomerExplorerFilter &filter);

private:
    void open(const QString &sql, const QList<std::pair<QString, QVariant>> &params);

    TfwConnection *m_connection;
    TCreditCheckSettings m_creditSettings;
    // The queries by statement text; `m_query` the one last opened.
    QHash<QString, TfwQuery *> m_queries;
    TfwQuery *m_query = nullptr;
    TdcClientes *m_customers;
    TLDGSaldoActualSubCuenta *m_balance;
    // Made on first need, for the company it was made in.
    TcCreditoDisponibleCliente *m_credit = nullptr;
    int m_creditCompany = 0;
};

// How a result line is drawn.
enum class TCustomerExplorerLook {
    Heading, // black, plain: headings and spacers
    Empty, // grey: nothing counted
    Alert, // red: old pending bills, unpaid bills, no credit left
    Good, // green: credit left
    Normal,
};
// `diasCirculante`: the company's "DiasCirculante".
TCustomerExplorerLook CustomerExplorerLook(const TCustomerExplorerRow &row, const QDate &today, int diasCirculante);

// A preset filter of the window opened behind a line.
struct TCustomerExplorerFieldFilter {
    QString Table;
    QString Field;
    QString Value;
    bool operator==(const TCustomerExplorerFieldFilter &) const = default;
};

// The window behind a line: its class, its key, its preset filters, whether
// it is shown modally, and the module the user must be allowed first
// (empty: none).
struct TCustomerExplorerDetail {
    QString ClassName;
    QVariant Key;
    QList<TCustomerExplorerFieldFilter> Filters;
    bool Modal = false;
    QString RequiredModule;
    bool operator==(const TCustomerExplorerDetail &) const = default;
};

// The refusal of the ledger line to a user without the account statement.
QString CustomerExplorerLedgerRefusal();

// The window behind the line `row` for the node texts of `filter` and the
// customer's account (empty without a customer); nothing for headings,
// spacers and the credit line without a customer.
std::optional<TCustomerExplorerDetail> CustomerExplorerDetail(
    const TCustomerExplorerRow &row, const TCustomerExplorerFilter &filter, const QString &cuentaContable);

} // namespace talvo::customers
