#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

// The cash desk as the documents that are paid at the counter see it. The
// treasury area installs the real desk; while none is installed, a collection
// asked for is refused instead of being skipped.
namespace talvo {

class TfwConnection;

// One payment method of a counter sale with the amount paid through it.
struct TcxFormaPago {
    QString FormaPago;
    Currency Importe;
};

// The cash-desk record of a counter sale: filled at the desk by the
// delivery-note editor, carried to the invoicing with its note.
struct TcxRegistroCaja {
    bool PasarPorCaja = false; // collect the invoice through the cash desk at once
    Currency TotalCaja; // the cash total taken at the desk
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

class TkvCaja {
public:
    virtual ~TkvCaja() = default;
    // Registers the collection of the record's bill; raises when its pending
    // amount differs from the cash total.
    virtual void CollectInvoice(TcxRegistroCaja &registro) = 0;
};

// The text of a collection whose bill does not match the cash total.
QString CashTotalMismatchText();

using TkvCajaFactory = std::function<std::unique_ptr<TkvCaja>(TfwConnection *connection)>;
// Installs the desk (empty: none); returns the one installed before.
TkvCajaFactory InstallCashDesk(TkvCajaFactory factory);
// A desk working on `connection`; raises when none is installed.
std::unique_ptr<TkvCaja> CreateCashDesk(TfwConnection *connection);

} // namespace talvo
