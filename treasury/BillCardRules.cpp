/*
 * Holds the rules a bill card applies to its amount, its settlement date and the data it takes
 * from an account. SelectBillAccount has to run before FillBillFromAccount, which reads whatever
 * row sources.accounts stands on. The filling goes from general to specific: ledger account first,
 * then the supplier or customer of that account, then that party's payment account, each
 * overwriting what came before. The functions only set fields on the bill and leave posting to the
 * caller.
 */
#include "treasury/BillCardRules.h"

#include <QDateTime>

#include "accounting/dmLDG.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

bool billRowFound(const TfwDataComponent *dc)
{
    return dc && dc->Active() && !dc->IsEmpty();
}

// Copies a mandate's signing date only when the source has one.
void copyDateWhenSet(dataset::Field *target, const dataset::Field *source)
{
    if (!source->IsNull())
        target->setValue(source->Value());
}

} // namespace

// An empty string means the amount is accepted. Situation 2 requires an amount below zero and the
// others forbid it: -50 passes only with 2, and 0 is refused with 2 but passes with 1.
QString BillAmountRefusal(const Currency &amount, int situacion)
{
    if (amount < Currency() && situacion != 2)
        return QStringLiteral("El campo situación debe ser Abono si el importe es negativo");
    if (situacion == 2 && amount >= Currency())
        return QStringLiteral("El Importe debe ser negativo si la situación es Abono");
    return QString();
}

void ApplyCardSettlementDate(TdcEfectos &bill)
{
    if (bill.Cancelado->AsInteger() == 1) {
        // A date already present is kept, so applying the rule again does not move the settlement
        // to today. The null QTime makes Qt use midnight.
        if (bill.FechaCancel->IsNull())
            bill.FechaCancel->setAsDateTime(QDateTime(Today(), QTime()));
    } else if (!bill.FechaCancel->IsNull()) {
        bill.FechaCancel->Clear();
    }
}

bool SelectBillAccount(const TBillAccountSources &sources, int company, const QString &account)
{
    return sources.accounts->SelectWhere(
        company, QStringLiteral("Cuenta"), 1, QStringLiteral("Cuenta"), account, QStringLiteral("="));
}

void FillBillFromAccount(TdcEfectos &bill, const TBillAccountSources &sources, int company)
{
    const TdcLDGCuentas *ledger = sources.accounts;
    const bool found = billRowFound(ledger);
    // Without a ledger row the text fields are blanked, so the bill does not keep the name or bank
    // details of an earlier account.
    const auto text = [found](const TfwStringField *f) { return found ? f->AsString() : QString(); };
    bill.Nombre->setAsString(text(ledger->Titulo));
    bill.CCC->setAsString(text(ledger->CuentaBanco));
    bill.Swift->setAsString(text(ledger->Swift));
    bill.SEPA_TipoMandato->setValue(found ? ledger->SEPA_TipoMandato->Value() : QVariant());
    bill.SEPA_ReferenciaMandato->setAsString(text(ledger->SEPA_ReferenciaMandato));
    bill.SEPA_Sufijo->setAsString(text(ledger->SEPA_Sufijo));
    if (found)
        copyDateWhenSet(bill.SEPA_FechaFirmaMandato, ledger->SEPA_FechaFirmaMandato);

    const QString account = bill.Cuenta->AsString();
    const QString byAccount = QStringLiteral("CuentaContable");
    // GetCartera decides where the party is looked up: 1 among suppliers, 0 among customers. With
    // no dataset given for that side, the ledger values stand.
    if (bill.GetCartera() == 1 && sources.suppliers) {
        TdcProveedores *suppliers = sources.suppliers;
        if (!suppliers->SelectWhere(company, byAccount, 1, QStringLiteral("Codigo"), account, QStringLiteral("=")))
            return;
        const int code = suppliers->Codigo->AsInteger();
        bill.ClienteProveedor->setAsInteger(code);
        const QString payment = suppliers->CtaPago->AsString();
        TdcProveedoresCtaPago *payments = sources.supplierAccounts;
        // The party's code is already on the bill here. Without a payment account to read, the
        // bank details from the ledger account remain. supplierAccounts is used only when CtaPago
        // is filled, and must then be set.
        if (payment.isEmpty() || !payments->SelectByPKInCompany(company, QVariantList {code, payment}))
            return;
        bill.CCC->setAsString(payments->NumeroCuenta->AsString());
        bill.Swift->setAsString(payments->Swift->AsString());
    } else if (bill.GetCartera() == 0 && sources.customers) {
        TdcClientes *customers = sources.customers;
        if (!customers->SelectWhere(company, byAccount, 1, QStringLiteral("Codigo"), account, QStringLiteral("=")))
            return;
        const int code = customers->Codigo->AsInteger();
        bill.ClienteProveedor->setAsInteger(code);
        const QString payment = customers->CtaPago->AsString();
        TdcClientesCtaPago *payments = sources.customerAccounts;
        if (payment.isEmpty() || !payments->SelectByPKInCompany(company, QVariantList {code, payment}))
            return;
        bill.CCC->setAsString(payments->NumeroCuenta->AsString());
        bill.Swift->setAsString(payments->Swift->AsString());
        // Unlike the supplier branch, this one also replaces the mandate data taken from the
        // ledger account. The signing date is replaced only when the payment account has one.
        bill.SEPA_TipoMandato->setValue(payments->SEPA_TipoMandato->Value());
        bill.SEPA_ReferenciaMandato->setAsString(payments->SEPA_ReferenciaMandato->AsString());
        copyDateWhenSet(bill.SEPA_FechaFirmaMandato, payments->SEPA_FechaFirmaMandato);
        bill.SEPA_Sufijo->setAsString(payments->SEPA_Sufijo->AsString());
    }
}

} // namespace talvo
