#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The journal entries of the portfolio: the collection of receivables, the
// payment of payables (one bill or a remittance) and the default of a
// collected receivable. A builder reads its bills and bank on the connection
// it is given, fills an in-memory entry, registers the bills' cash-basis VAT
// and hands the entry to the ledger's writer. None opens a transaction: the
// caller wraps the call together with its own changes of the bills. A
// builder changes bills only through the cash-basis VAT registrar.
namespace talvo {

class TCashBasisVatRegistrar;
class TdcBancos;
class TdcEfectos;
class TfwConnection;

// What the three builders share: the bank, the date, the entry and its writer.
class TAsientoCartera : public QObject {
    Q_OBJECT
public:
    TAsientoCartera(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TAsientoCartera() override;

    QDate Fecha; // the entry's date; today when the builder is made
    QString Banco; // the bank (Bancos) whose ledger account receives or pays
    TResultadoAsiento Resultado; // the written entry; Numero 0: none

    // The entry as last built (for callers that show or check it).
    const TAsiento &Asiento() const { return m_asiento; }

protected:
    enum class Party { Customer, Supplier };
    void startEntry();
    void selectBank();
    void selectBill(const QVariant &numero);
    // The ledger account of the customer or supplier of the current bill, to
    // be created or refreshed by the writer; nothing when nobody has it.
    void addAccountToCreate(Party party, bool withVatRegime);
    TLineaAsiento *addLine(const QString &cuenta, char signo, Currency importe, const QString &concepto,
        const QString &documento, int efecto = 0);
    // Through Write when analytics are on (the entry stays a draft for its
    // distribution), else WriteAndCheck.
    void write(int empresa, TOrigenAsiento origen, const QString &origenDocumento);
    // The due date of the current bill as the entries' texts show it.
    QString dueDateText() const;

    TfwConnection &m_connection;
    TfwContext m_context;
    TdcEfectos *m_efectos = nullptr;
    TdcBancos *m_bancos = nullptr;
    std::unique_ptr<TCashBasisVatRegistrar> m_vat;
    TAsiento m_asiento;
    TLDGAsiento *m_writer = nullptr;
};

// The collection of one receivable (from its card) or of a collection
// remittance.
class TAsientoCobro final : public TAsientoCartera {
    Q_OBJECT
public:
    using TAsientoCartera::TAsientoCartera;

    QStringList Efectos; // bill numbers, in posting order
    QString Remesa; // empty for a single bill
    QDate FechaRemesa; // shown in the bank line of a remittance
    bool AlDescuento = false; // a discounted remittance: the discounted-bills lines

    void Post();
    // Undoes the collection of the bills of Efectos (their cash-basis VAT;
    // a defaulted bill stops) and deletes the entry.
    void Unpost(int empresa, int ejercicio, int numero);
};

// The payment of one payable or of a payment remittance.
class TAsientoPago final : public TAsientoCartera {
    Q_OBJECT
public:
    using TAsientoCartera::TAsientoCartera;

    QStringList Efectos;
    QString Remesa;
    bool LineaBancoUnica = false; // one bank line for the total

    void Post();
    void Unpost(int empresa, int ejercicio, int numero);
};

// The default of one collected receivable, with its bank charges.
class TAsientoImpagoCobro final : public TAsientoCartera {
    Q_OBJECT
public:
    using TAsientoCartera::TAsientoCartera;

    int Efecto = 0;
    Currency Gastos; // 0: none
    QString CuentaGastos; // the charges' account when not charged to the customer
    bool CargarGastosCliente = false;

    void Post();
};

} // namespace talvo
