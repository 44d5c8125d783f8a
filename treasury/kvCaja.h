#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The cash desk as money taken or paid at the counter meets the books: the
// collection of a counter invoice's bill (TkvCaja) and the registration of a
// movement that settles documents (TkvCajaRegistar): bills settled or
// reduced, the movement's journal entry, the movement registered. Neither
// opens a transaction: the caller's, on the same connection, covers them.
namespace talvo {

class TAsiento;
class TCashBasisVatRegistrar;
class TdcCajasMovimientos;
class TdcCajasMovimientosDocumentos;
class TdcCajasMovimientosFormasPago;
class TdcContadores;
class TdcEfectos;
class TfwConnection;
class TLDGAsiento;

// One payment method of a counter sale with the amount paid through it.
struct TcxFormaPago {
    QString FormaPago = {}; // CajasFormasPago.Codigo; empty: no payment
    Currency Importe = {}; // for cash, what the customer handed over
    QString Descripcion = {};
    int Tipo = 0; // 0 cash, 1 card, 2 cheque, 3 credit, 4 other
    Currency Limite = {};
    QString Cuenta = {}; // the method's account; empty for cash and credit
};

// The cash-desk record of a counter sale: filled at the desk by the
// delivery-note editor, carried to the invoicing with its note.
struct TcxRegistroCaja {
    bool PasarPorCaja = false; // the sale went through the cash desk
    Currency TotalCaja; // the total of the sale
    int Efecto = 0; // the bill to collect; written by the invoicing
    bool Contabilizar = false; // the desk posts its movements
    QString Caja; // the desk's code
    QString CuentaCaja; // the desk's account
    QString Vendedor;
    QString Centro;
    // The amounts per payment method (at most six).
    QList<TcxFormaPago> FormasPago;
    static constexpr int MaxFormasPago = 6;
};

// Registers cash movements that settle documents.
class TkvCajaRegistar final : public QObject {
    Q_OBJECT
public:
    explicit TkvCajaRegistar(QObject *owner);
    ~TkvCajaRegistar() override;

    // Registers the movement `movimientos` stands on: settles or reduces
    // its bills, posts its entry when `contabilizar` (origin 8), sets it to
    // registered. The other components are selected in and left on their
    // last rows. Raises EStop when a bill changed since its document line
    // was written; ledger errors go on to the caller.
    bool Register(bool contabilizar, TdcCajasMovimientos &movimientos, TdcEfectos &efectos,
        TdcCajasMovimientosFormasPago &formasPago, TdcCajasMovimientosDocumentos &documentos);

private:
    std::unique_ptr<TAsiento> m_asiento;
    TLDGAsiento *m_writer = nullptr;
    std::unique_ptr<TCashBasisVatRegistrar> m_vat;
};

// The collection of a counter invoice's bill through its desk. The
// invoicing reaches it through CreateCashDesk; tests install doubles that
// override CollectInvoice.
class TkvCaja {
public:
    TkvCaja();
    TkvCaja(TfwConnection *connection, const TfwContext &context);
    virtual ~TkvCaja();
    TkvCaja(const TkvCaja &) = delete;
    TkvCaja &operator=(const TkvCaja &) = delete;

    // Writes and registers the collection movement of bill registro.Efecto
    // on the desk's connection: the cash is capped to the sale, a credit
    // part stays pending on the bill. A sale wholly on credit writes
    // nothing. Raises EStop (CashTotalMismatchText) when the bill's pending
    // amount is not what the desk took plus the credit part.
    void Register(TcxRegistroCaja &registro);
    // What the invoicing calls: Register.
    virtual void CollectInvoice(TcxRegistroCaja &registro);

private:
    struct Parts;
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    std::unique_ptr<Parts> m_parts;
};

// The text of a collection whose bill does not match the cash total.
QString CashTotalMismatchText();
// The stop of a movement whose bill was settled or changed meanwhile.
QString CashBillChangedText();
// The summary of a payment line of a movement of several documents.
QString CashMovementConcept(const QString &numero);

// The installed desk working on `connection` for `context`'s company, else
// the real one.
std::unique_ptr<TkvCaja> CreateCashDesk(TfwConnection *connection, const TfwContext &context);

} // namespace talvo
