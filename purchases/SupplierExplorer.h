#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/core/Currency.h"

namespace talvo {
class TdcProveedores;
class TfwConnection;
struct TfwContext;
class TfwQuery;
class TLDGSaldoActualSubCuenta;
} // namespace talvo

// The figures of the supplier explorer: what is open with one supplier or
// one document number (pending orders, delivery notes to invoice, invoices,
// the ledger and the pending bills), each with a count, an amount and the
// latest date; how each line is drawn and what opens behind it.
namespace talvo::purchases {

// The explorer's two filters; blank means "not given".
struct TSupplierExplorerFilter {
    QString Proveedor;
    QString Documento; // `*` stands for any characters

    TSupplierExplorerFilter Trimmed() const;
};

// One line of the result, as the explorer's result table holds it.
struct TSupplierExplorerRow {
    int Codigo = 0;
    QString Tipo;
    qint64 Registros = 0;
    Currency Importe;
    QDateTime Fecha;
};

// An exploration: a stop text (nothing else is filled), or the supplier's
// name and account (when a supplier was given), the lines in order and the
// warnings met on the way.
struct TSupplierExploration {
    QString Stop;
    QString Nombre;
    QString CuentaContable;
    QList<TSupplierExplorerRow> Rows;
    QStringList Warnings;

    const TSupplierExplorerRow *Row(int codigo) const;
};

// The extra condition of a document number on `column`: empty without a
// number; otherwise " AND <column> = :PAM_DOCUMENTO", or LIKE when the
// number (its `*` read as `%`) holds a `%`. `Value` is the parameter's text.
struct TSupplierDocumentCondition {
    QString Sql;
    QString Value;
};
TSupplierDocumentCondition SupplierDocumentCondition(const QString &document, const QString &column);

// Adds a count and an amount to the line of `codigo` and raises its date to
// `fecha` when later (a null date changes nothing); a code without a line
// gives the warning "No se ha definido el Origen: <code>" instead.
void AddToSupplierExplorerRow(TSupplierExploration &exploration, int codigo, qint64 registros, Currency importe,
    const QDateTime &fecha = QDateTime());

class TSupplierExplorer : public QObject {
    Q_OBJECT
public:
    TSupplierExplorer(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Runs an exploration of `filter` (already trimmed) in `company`. A
    // supplier that does not exist raises the framework's "not found" error.
    TSupplierExploration Explore(int company, const TSupplierExplorerFilter &filter);

private:
    void open(const QString &sql, const QList<std::pair<QString, QVariant>> &params);

    TfwQuery *m_query;
    TdcProveedores *m_suppliers;
    TLDGSaldoActualSubCuenta *m_balance;
};

// How a result line is drawn.
enum class TSupplierExplorerLook {
    Heading, // black, plain: headings and spacers
    Empty, // grey: nothing counted
    Overdue, // red: pending bills whose latest invoice is older than the circulating days
    Normal,
};
// `diasCirculante`: the company's "DiasCirculante".
TSupplierExplorerLook SupplierExplorerLook(const TSupplierExplorerRow &row, const QDate &today, int diasCirculante);

// A preset filter of the window opened behind a line.
struct TSupplierExplorerFieldFilter {
    QString Table;
    QString Field;
    QString Value;
    bool operator==(const TSupplierExplorerFieldFilter &) const = default;
};

// The window behind a line: its class, its key and its preset filters, and
// the module the user must be allowed first (empty: none).
struct TSupplierExplorerDetail {
    QString ClassName;
    QVariant Key;
    QList<TSupplierExplorerFieldFilter> Filters;
    QString RequiredModule;
};

// The refusal of the ledger line to a user without the account statement.
QString SupplierExplorerLedgerRefusal();

// The window behind the line `row` for the node texts of `filter` and the
// supplier's account (empty without a supplier); nothing for headings and
// spacers.
std::optional<TSupplierExplorerDetail> SupplierExplorerDetail(
    const TSupplierExplorerRow &row, const TSupplierExplorerFilter &filter, const QString &cuentaContable);

} // namespace talvo::purchases
