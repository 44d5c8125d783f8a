#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// The lines of the companies' bank statements, the links that reconcile them
// with journal lines, and the balances the treasury asks about them. The
// rows are written by the statement import and the reconciliation windows.
namespace talvo {

class TfwConnection;
class TfwQuery;

// One row per statement line; NumOperacion is numbered by the server.
class TdcBancosMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcBancosMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwAutoIncField *NumOperacion = nullptr;
    TfwStringField *Banco = nullptr;
    TfwDateTimeField *FechaOperacion = nullptr;
    TfwDateTimeField *FechaValorOperacion = nullptr;
    TfwStringField *CodConceptoComun = nullptr;
    TfwStringField *ConceptoComun = nullptr;
    TfwStringField *CodConceptoPropio = nullptr;
    TfwStringField *ConceptoPropio = nullptr;
    TfwStringField *SignoOperacion = nullptr; // "D" debit, "H" credit
    TfwBCDField *ImporteOperacion = nullptr; // unsigned
    TfwStringField *DocumentoOperacion = nullptr;
    TfwStringField *Referencia1 = nullptr;
    TfwStringField *Referencia2 = nullptr;
    TfwStringField *ConceptoOperacion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Statement line NumOperacion reconciled with one journal line; many to many.
class TdcBancosMovimientosConciliacion : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcBancosMovimientosConciliacion(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *NumOperacion = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwIntegerField *AsientoLinea = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The query objects below work on the given connection, or on a read-mode
// connection of their own when given none. A blank code gives 0 (or no date)
// without asking the server.

// The date of a bank's last statement line; a null date when there is none.
class TkvBancoTieneMovimientos final : public QObject {
    Q_OBJECT
public:
    explicit TkvBancoTieneMovimientos(QObject *owner, TfwConnection *connection = nullptr);
    QDateTime Execute(int empresa, const QString &banco);

private:
    TfwQuery *m_query = nullptr;
};

// A bank's statement balance, debits minus credits, read from the bank
// balance summary.
class TkvSaldoActualBanco final : public QObject {
    Q_OBJECT
public:
    explicit TkvSaldoActualBanco(QObject *owner, TfwConnection *connection = nullptr);
    Currency Execute(int empresa, const QString &banco);

private:
    TfwQuery *m_query = nullptr;
};

// Debits minus credits of a bank's statement lines that are, or are not,
// reconciled; a line linked several times counts once.
class TkvSaldoBancoConciliado final : public QObject {
    Q_OBJECT
public:
    explicit TkvSaldoBancoConciliado(QObject *owner, TfwConnection *connection = nullptr);
    Currency Reconciled(int empresa, const QString &banco);
    Currency Unreconciled(int empresa, const QString &banco);

private:
    Currency balance(int empresa, const QString &banco, bool reconciled);
    TfwQuery *m_query = nullptr;
};

// Debits minus credits of the journal lines of a ledger account (the bank's)
// that are, or are not, reconciled: drafts and every fiscal year included.
class TkvSaldoCuentaBancoConciliado final : public QObject {
    Q_OBJECT
public:
    explicit TkvSaldoCuentaBancoConciliado(QObject *owner, TfwConnection *connection = nullptr);
    Currency Reconciled(int empresa, const QString &cuenta);
    Currency Unreconciled(int empresa, const QString &cuenta);

private:
    Currency balance(int empresa, const QString &cuenta, bool reconciled);
    TfwQuery *m_query = nullptr;
};

// Rebuilds VistaBancosSaldos from the statement lines in one transaction
// without a time-out: readers see the old rows or the new ones, never none,
// and a failure leaves the old rows.
void RegenerateBankBalanceView(TfwConnection &connection);

// Fills the company window's bank-view slot.
void RegisterBankStatementData();

} // namespace talvo
