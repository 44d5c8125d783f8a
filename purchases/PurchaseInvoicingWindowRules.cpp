/*
 * Checks the input of a batch invoicing run and fills a payable bill from an invoice and its
 * supplier's data. The check returns its refusal as text, while a missing master record raises.
 * FillNewPurchaseBill sets fields without opening or posting the record, so the caller must have
 * the bill in an insert or edit state and post it afterwards.
 */
#include "purchases/PurchaseInvoicingWindowRules.h"

#include <QObject>

#include "framework/data/fwFields.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/Currency.h"
#include "purchases/dmFacturasCompras.h"
#include "treasury/dmEfectos.h"

namespace talvo::purchases {

QString PurchaseInvoicingRefusal(const QString &numeroFra, const QDate &fechaFra, const QList<int> &suppliers)
{
    if (numeroFra.trimmed().isEmpty())
        return QStringLiteral("Debe rellenar el campo Numero de Factura.");
    if (fechaFra.isNull())
        return QStringLiteral("Debe rellenar el campo Fecha Factura.");
    // Each supplier is compared with the first: 7, 7, 9 is refused at the 9. An empty list skips
    // the loop, so first() is not called on it.
    for (int supplier : suppliers)
        if (supplier != suppliers.first())
            return QStringLiteral("Solo es posible seleccionar albaranes de un solo proveedor.");
    return {};
}

void FillNewPurchaseBill(TdcEfectos &bill, const TdcFacturasCompras &invoice)
{
    // Local owner of the companion datasets, which are needed no longer than this call.
    QObject owner;
    auto *suppliers = bill.CreateCompanion<TdcProveedores>(&owner, QString());
    // Looked up before the first write, so a missing supplier raises while the bill is still
    // untouched.
    suppliers->SelectByPKOrRaise(invoice.Proveedor->AsInteger());
    bill.Cartera->setAsInteger(1);
    bill.Factura->setAsString(invoice.Numero->AsString());
    bill.Documento->setValue(invoice.FraProveedor->Value());
    bill.Situacion->setAsInteger(0);
    bill.Serie->setAsInteger(invoice.Serie->AsInteger());
    bill.Cuenta->setValue(suppliers->CuentaContable->Value());
    bill.ClienteProveedor->setAsInteger(invoice.Proveedor->AsInteger());
    bill.Banco->setValue(suppliers->Banco->Value());
    bill.Nombre->setValue(invoice.Nombre->Value());
    bill.Moneda->setValue(invoice.Moneda->Value());
    bill.Cotizacion->setValue(invoice.Cotizacion->Value());
    bill.ImporteInicial->setAsCurrency(Currency());
    bill.ImportePdte->setAsCurrency(Currency());
    bill.FechaFra->setValue(invoice.FechaFra->Value());
    // The due date starts out equal to the invoice date.
    bill.FechaVto->setValue(invoice.FechaFra->Value());
    bill.Conforme->setAsInteger(1);
    bill.FormaPago->setValue(invoice.FormaPago->Value());
    const QString ctaPago = invoice.CtaPago->AsString().trimmed();
    if (ctaPago.isEmpty())
        return;
    auto *accounts = bill.CreateCompanion<TdcProveedoresCtaPago>(&owner, QString());
    // Accounts are keyed by supplier and account code together. A raise here comes after the
    // fields above have been set.
    accounts->SelectByPKOrRaise(QVariantList {invoice.Proveedor->AsInteger(), ctaPago});
    bill.CCC->setValue(accounts->NumeroCuenta->Value());
}

} // namespace talvo::purchases
