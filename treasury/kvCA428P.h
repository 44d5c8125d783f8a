#pragma once

#include <QDate>
#include <QString>

#include "framework/forms/data/fwMemData.h"

// The user's periodic payments and receipts of the financial planning: tax
// settlements, salaries, rents... that no bill records. The list lives in
// memory and is stored as JSON text (DataSetJSON.h) per user.
namespace talvo {

class TfwConnection;
class TLDGSaldoActualCuentas;
class TLDGGetNombreCuenta;
namespace dataset {
class Field;
}

// The next date a tax settlement falls due, seen from `today`: kind 1
// quarterly (30 January, 20 April, 20 July, 20 October), any other kind
// monthly (the 20th, or 30 January for January's).
QDate NextTaxDate(int kind, const QDate &today);

class TdcPeriodicos : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    // Tipo
    enum { tpSaldoCuenta = 0, tpImporteFijo = 1 };
    // PagoCobro
    enum { pcNinguno = 0, pcPago = 1, pcCobro = 2 };
    // Liquidacion
    enum { lqNinguna = 0, lqTrimestral = 1, lqMensual = 2, lqFinMes = 3, lqFinTrimestre = 4 };

    TdcPeriodicos(QObject *owner, const QString &name);

    // The balances and titles are read on this connection (none: the session's).
    void SetConnection(TfwConnection *connection) { m_connection = connection; }
    // The company whose accounts the balances and titles are read from.
    void SetCompany(int company) { m_company = company; }
    // The day the dates are computed from; a null date is the real today.
    QDate FixedToday;

    dataset::Field *Tipo = nullptr;
    dataset::Field *Cuenta = nullptr;
    dataset::Field *Descripcion = nullptr;
    dataset::Field *PagoCobro = nullptr;
    dataset::Field *Importe = nullptr;
    dataset::Field *Liquidacion = nullptr;
    dataset::Field *Fecha = nullptr;

    // Of the current row, which must be in edit or insert state: a "Saldo
    // Cuenta" row takes the debit minus credit balance of every account its
    // `Cuenta` text selects (0 when blank or none); "Importe Fijo" keeps its
    // amount.
    void ComputeAmount();
    // Of the current row (in edit state): the date `Liquidacion` gives; 0
    // leaves it as it is.
    void ComputeDate();
    // Both computations on every row; ends on the first.
    void RecalculateAll();
    // Replaces the rows by the five default "Saldo Cuenta" rows.
    void ResetDefaults();
    void EmptyTable();
    int RecordCount() const;
    // Appends every row of `source` (same fields) in its order.
    void CopyRowsFrom(TdcPeriodicos &source);
    // The title of an account; empty when it does not exist.
    QString AccountTitle(const QString &account);

    QDate TodayDate() const;

protected:
    void CreateFields() override;

private:
    TfwConnection *connection() const;

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TLDGSaldoActualCuentas *m_balances = nullptr;
    TLDGGetNombreCuenta *m_titles = nullptr;
};

// The rule a row of the list breaks, in the edit window's words: the field
// and the message for RaiseFieldError (with `Cuenta` as second field); no
// field when the row is sound.
struct TPeriodicRowError {
    dataset::Field *field = nullptr;
    QString message {};
};
TPeriodicRowError CheckPeriodicRow(const TdcPeriodicos &list);

} // namespace talvo
