/*
 * Fills a new bill from its invoice, the customer and the payment account, and stops work on a
 * cancelled bill. FillNewBill only sets fields: the bill must already be in an insert or edit
 * state, and posting it is left to the caller.
 */
#include "sales/InvoiceBills.h"

#include <QObject>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "masterdata/dmClientes.h"
#include "sales/dmFacturasVentas.h"
#include "treasury/dmEfectos.h"

namespace talvo::sales {

void FillNewBill(TdcEfectos &bill, const TdcFacturasVentas &invoice)
{
    // Owns the lookup components and destroys them on return, so only values are taken from them.
    QObject owner;
    auto *customers = TfwDataComponent::Create<TdcClientes>(&owner, QString(), bill.Connection(), invoice.Context());
    // Looked up before the first assignment, so a missing customer leaves the bill untouched.
    customers->SelectByPKOrRaise(invoice.Cliente->AsInteger());
    const QString numero = invoice.Numero->AsString();
    bill.Cartera->setAsInteger(0);
    bill.Documento->setAsString(numero);
    bill.Factura->setAsString(numero);
    bill.Situacion->setAsInteger(0);
    bill.Serie->setAsInteger(invoice.Serie->AsInteger());
    bill.Cuenta->setAsString(customers->CuentaContable->AsString());
    bill.ClienteProveedor->setAsInteger(invoice.Cliente->AsInteger());
    bill.Nombre->setAsString(invoice.Nombre->AsString());
    bill.Moneda->setValue(invoice.Moneda->Value());
    bill.Cotizacion->setValue(invoice.Cotizacion->Value());
    bill.ImporteInicial->setAsCurrency(Currency());
    bill.ImportePdte->setAsCurrency(Currency());
    bill.FechaFra->setValue(invoice.Fecha->Value());
    bill.FechaVto->setValue(invoice.Fecha->Value());
    bill.FormaPago->setValue(invoice.FormaPago->Value());
    bill.Conforme->setAsInteger(1);
    // A code made only of blanks counts as no account, and the bill's bank and mandate fields then
    // stay as they were.
    const QString ctaPago = invoice.CtaPago->AsString().trimmed();
    if (ctaPago.isEmpty())
        return;
    auto *accounts
        = TfwDataComponent::Create<TdcClientesCtaPago>(&owner, QString(), bill.Connection(), invoice.Context());
    // An account is found by customer and code together, so the code alone is not enough.
    accounts->SelectByPKOrRaise(QVariantList {invoice.Cliente->AsInteger(), ctaPago});
    bill.CCC->setValue(accounts->NumeroCuenta->Value());
    bill.Swift->setValue(accounts->Swift->Value());
    bill.SEPA_TipoMandato->setAsInteger(accounts->SEPA_TipoMandato->AsInteger());
    bill.SEPA_ReferenciaMandato->setValue(accounts->SEPA_ReferenciaMandato->Value());
    bill.SEPA_FechaFirmaMandato->setValue(accounts->SEPA_FechaFirmaMandato->Value());
    bill.SEPA_Sufijo->setValue(accounts->SEPA_Sufijo->Value());
}

void CheckNotCancelled(const TdcEfectos &bill)
{
    if (bill.Cancelado->AsInteger() == 1)
        RaiseStop(QStringLiteral("Efecto Cancelado"));
}

} // namespace talvo::sales
