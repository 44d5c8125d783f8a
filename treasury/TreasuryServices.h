#pragma once

#include <functional>
#include <memory>

#include "framework/util/fwAreaServices.h"

// What the portfolio, the cash desk and the bank reconciliation call but
// another area supplies; each member says who fills it.
namespace talvo {

class TCashBasisVatRegistrar;
class TfwConnection;
class TkvCaja;
struct TfwContext;

// Makes a cash-basis VAT registrar (CashBasisVat.h) working on the VAT books
// of `connection` for the context's company.
using TCashBasisVatRegistrarMaker
    = std::function<std::unique_ptr<TCashBasisVatRegistrar>(TfwConnection &, const TfwContext &)>;
// Makes a desk (kvCaja.h) in place of the real one.
using TkvCajaFactory = std::function<std::unique_ptr<TkvCaja>(TfwConnection *connection, const TfwContext &context)>;

struct TTreasuryServices {
    // Tax books: the cash-basis VAT registrar of the bills. Empty: one that
    // knows only bills without an accounting invoice (CreateCashBasisVatRegistrar).
    TCashBasisVatRegistrarMaker cashBasisVat;
    // Tests: a desk in place of the real one. Empty: the real one (CreateCashDesk).
    TkvCajaFactory cashDesk;
    // Tests: run before each reconciliation pair is posted, with its index
    // (to inject failures). Empty: nothing.
    std::function<void(TfwConnection &connection, int index)> beforePairPost;
};

using TreasuryServices = TfwAreaServices<TTreasuryServices>;

} // namespace talvo
