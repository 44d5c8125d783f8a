#pragma once

#include <functional>
#include <memory>

#include "platform/core/Currency.h"

// The cash-basis VAT of the bills: every collection, payment and default of
// a bill whose accounting invoice is under the cash-basis scheme keeps the
// VAT books up to date through a registrar. The tax-books area fills the
// maker (TTreasuryServices::cashBasisVat) at start; the portfolio only calls it.
namespace talvo {

class TdcEfectos;
class TfwConnection;
struct TfwContext;

class TCashBasisVatRegistrar {
public:
    virtual ~TCashBasisVatRegistrar() = default;
    // Registers the collection or payment of the bill `efectos` stands on;
    // the VAT amount it registered (0 when the bill's invoice does not use
    // the scheme).
    virtual Currency Register(TdcEfectos &efectos) = 0;
    // Registers the reversal of the bill's last record on its default; the
    // negated VAT amount, 0 when there is none.
    virtual Currency RegisterUnpaid(TdcEfectos &efectos) = 0;
    // Removes the bill's last record; nothing when it has none.
    virtual void Unregister(TdcEfectos &efectos) = 0;
};

// The installed registrar, or while none is installed one that knows only
// bills without an accounting invoice (FraContableNumero 0 or null): it
// registers 0 and writes nothing for them, and stops (EStop,
// CashBasisVatMissingText) for a bill with one rather than let its entry go
// without the VAT lines. Unregister does nothing for a bill without a
// registered record.
std::unique_ptr<TCashBasisVatRegistrar> CreateCashBasisVatRegistrar(
    TfwConnection &connection, const TfwContext &context);

// The stop of a bill with an accounting invoice while no registrar is installed.
QString CashBasisVatMissingText();

} // namespace talvo
