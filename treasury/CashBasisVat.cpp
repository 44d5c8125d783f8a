/*
 * Gives callers a registrar for the VAT records of bills, made by the maker set in
 * TreasuryServices or, when none is set, by a local fallback. The fallback writes nothing: for the
 * bill the passed component stands on, it either reports a zero amount or throws EStop.
 */
#include "treasury/CashBasisVat.h"

#include <QString>

#include "framework/data/fwExceptions.h"
#include "treasury/TreasuryServices.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

bool hasAccountingInvoice(const TdcEfectos &efectos)
{
    return efectos.FraContableNumero->AsInteger() != 0;
}

// Stands in while the tax books are not there: nothing to do for bills
// without an accounting invoice, a stop for the others.
class TNoCashBasisVatRegistrar final : public TCashBasisVatRegistrar {
public:
    Currency Register(TdcEfectos &efectos) override
    {
        stopWithInvoice(efectos);
        return Currency();
    }
    Currency RegisterUnpaid(TdcEfectos &efectos) override
    {
        stopWithInvoice(efectos);
        return Currency();
    }
    void Unregister(TdcEfectos &efectos) override
    {
        // Looks at the registered VAT line before the invoice: a bill with an invoice but no
        // registered line has nothing to remove and passes without a stop.
        if (efectos.FraContableIVACajaLinea->AsInteger() != 0)
            stopWithInvoice(efectos);
    }

private:
    static void stopWithInvoice(const TdcEfectos &efectos)
    {
        if (hasAccountingInvoice(efectos))
            throw EStop(CashBasisVatMissingText());
    }
};

} // namespace

QString CashBasisVatMissingText()
{
    return QStringLiteral("El efecto está vinculado a una factura contable y el registro del IVA de caja no está "
                          "disponible en esta instalación. No es posible contabilizarlo sin sus apuntes de IVA.");
}

std::unique_ptr<TCashBasisVatRegistrar> CreateCashBasisVatRegistrar(
    TfwConnection &connection, const TfwContext &context)
{
    // The maker is looked up on each call, so one installed later serves the next registrar
    // created.
    if (const TCashBasisVatRegistrarMaker maker = TreasuryServices::Get(&TTreasuryServices::cashBasisVat))
        return maker(connection, context);
    return std::make_unique<TNoCashBasisVatRegistrar>();
}

} // namespace talvo
