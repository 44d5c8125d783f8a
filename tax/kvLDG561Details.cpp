/*
 * Lets typed values in VAT and cash-basis lines fill the related fields, checks cash lines and
 * bills before they change, and carries values from one bill of an invoice to the next. The hooks
 * are installed once and run later from field changes; they hold references to the header and line
 * components, which must therefore outlive them. The bill proposer keeps state between calls:
 * FillNewBill starts the amount to distribute on the first bill, and BillPosted has to follow a
 * written bill so that the next proposal is reduced.
 */
#include "tax/kvLDG561Details.h"

#include <QDate>
#include <functional>
#include <memory>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/kvLDGUltimosDatos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGIVACaja.h"
#include "treasury/dmEfectos.h"

namespace talvo {

// The entry amount already contains the taxes, so the base is amount * 100 / (100 + both rates):
// 121.00 at 21 without surcharge gives 100.00, and 126.20 at 21 plus 5.2 also gives 100.00.
Currency BaseFromEntryAmount(Currency entryAmount, Currency vatRate, Currency surchargeRate, int decimals)
{
    return ProportionalAmount(
        entryAmount, Currency::fromInt(100), Currency::fromInt(100) + vatRate + surchargeRate, decimals);
}

void HookVatLineFields(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines)
{
    // What a change computes sets other fields: their own hooks stay quiet
    // meanwhile, so the deductible quota and percentage never go round.
    auto busy = std::make_shared<bool>(false);
    // The flag sits in a shared_ptr because the lambdas live on in the fields after this function
    // returns, and their copies must all see the same flag.
    const auto guarded = [busy](const std::function<void()> &step) {
        if (*busy)
            return;
        *busy = true;
        // A step that throws must still lower the flag, or the hooks of these lines would stay
        // silent from then on.
        try {
            step();
        } catch (...) {
            *busy = false;
            throw;
        }
        *busy = false;
    };
    const auto quotas = [&lines, guarded](dataset::Field &) { guarded([&lines] { lines.RecalcQuotas(); }); };
    lines.Base->OnChange = quotas;
    lines.PorcRE->OnChange = quotas;
    lines.PorcIVA->OnChange = [&header, &lines, guarded](dataset::Field &) {
        guarded([&header, &lines] {
            const Currency entry = header.EntryAmount;
            const Currency rate = lines.PorcIVA->AsCurrency();
            // The invoice's other lines: the one being added is not counted yet.
            dataset::DataSet *ds = lines.DataSet();
            // A saved line being edited is part of the count and is taken off: 1 - 1 = 0 proposes
            // a base, while inserting a second line gives 1 - 0 = 1 and proposes none.
            const int others = ds->RecordCount() - (ds->State() == dataset::DataSetState::Insert ? 0 : 1);
            if (others <= 0 && entry.raw() != 0 && rate.raw() != 0 && header.Tipo->AsInteger() != 2)
                lines.Base->setAsCurrency(
                    BaseFromEntryAmount(entry, rate, lines.PorcRE->AsCurrency(), CompanySettings(lines)->Decimales));
            // Called directly because the hook of Base is muted while this step runs.
            lines.RecalcQuotas();
        });
    };
    const auto deductible = [&lines, guarded](dataset::Field &) { guarded([&lines] { lines.RecalcDeductible(); }); };
    lines.CuotaIVA->OnChange = deductible;
    lines.CuotaRE->OnChange = deductible;
    lines.PorcDeducible->OnChange = deductible;
    // The opposite direction: a deductible quota typed by hand gives the percentage, and the guard
    // keeps that percentage from recalculating the quota just typed.
    lines.CuotaDeducible->OnChange
        = [&lines, guarded](dataset::Field &) { guarded([&lines] { lines.RecalcDeductiblePercent(); }); };
}

void HookCashLineFields(TdcLDGFacturasCab &header, TdcLDGFacturasIVACaja &cash)
{
    cash.Importe->OnChange = [&header, &cash](dataset::Field &) {
        const TCashSplit split = SplitCashAmount(header, cash.Importe->AsCurrency());
        cash.Base->setAsCurrency(split.Base);
        cash.IVA->setAsCurrency(split.IVA);
    };
}

void CheckCashLineChange(const TdcLDGFacturasCab &header, const TdcLDGFacturasIVACaja &cash, bool existingLine)
{
    if (!header.IsCashBasis())
        RaiseStop(QStringLiteral("No es una factura con Regimen de Criterio IVA de Caja"));
    // A line being inserted passes false here, so for it the kind of invoice is the one condition.
    if (existingLine)
        cash.CheckNotKnownToSII();
}

void CheckCashLineBeforePost(const TdcLDGFacturasCab &header, TdcLDGFacturasIVACaja &cash)
{
    const QDate date = cash.Fecha->AsDateTime().date();
    const QDate issued = header.FechaEmision->AsDateTime().date();
    const QDate last = LastCashLineDate(issued);
    // A null date passes both range checks, and the two limits themselves are accepted.
    if (!cash.Fecha->IsNull() && date > last)
        RaiseFieldError(cash.Fecha,
            QStringLiteral("La Fecha del registro del IVA de Caja no puede ser superior a ") + DateToStr(last),
            header.Numero);
    if (!cash.Fecha->IsNull() && date < issued)
        RaiseFieldError(cash.Fecha,
            QStringLiteral("La Fecha del registro del IVA de Caja no puede ser inferior a la Fecha de Emisión"),
            header.Numero);
    const Currency vat = cash.IVA->AsCurrency();
    const Currency amount = cash.Importe->AsCurrency();
    if (vat.raw() == 0)
        RaiseFieldError(cash.IVA, QStringLiteral("No puede ser 0"), header.Numero);
    if (amount.raw() == 0)
        RaiseFieldError(cash.Importe, QStringLiteral("No puede ser 0"), header.Numero);
    if (cash.Medio->IsNull())
        RaiseFieldError(cash.Medio, QStringLiteral("No puede quedarse sin rellenar."), header.Numero);
    if (cash.Medio->AsInteger() == 0 && cash.IBAN->AsString().trimmed().isEmpty())
        RaiseFieldError(cash.IBAN, QStringLiteral("No puede quedarse sin rellenar."), header.Numero);
    // Zeros were refused above, so this compares signs: -21 with -121 passes, -21 with 121 stops.
    if ((vat.raw() < 0 && amount.raw() >= 0) || (vat.raw() >= 0 && amount.raw() <= 0))
        RaiseStop(QStringLiteral("Los importes introducidos no son correctos"));
}

QString CashAmountLabel(bool issued)
{
    return issued ? QStringLiteral("Importe Cobrado") : QStringLiteral("Importe Pagado");
}

QString InvoicePdfSubFolder(int year, bool issued)
{
    return QStringLiteral("LDGFacturas/") + QString::number(year)
        + (issued ? QStringLiteral("/Venta") : QStringLiteral("/Compra"));
}

// ---- TInvoiceBillProposer

TInvoiceBillProposer::TInvoiceBillProposer(TdcLDGFacturasCab &header, TdcEfectos &bills, TfwConnection &connection)
    : m_header(header)
    , m_bills(bills)
    , m_connection(connection)
{
}

void TInvoiceBillProposer::FillNewBill()
{
    TdcLDGFacturasCab &h = m_header;
    // No bill yet means a new distribution. With an entry amount of 300.00 the first bill proposes
    // 300.00; once it is posted at 100.00, the next one proposes 200.00.
    if (m_bills.DataSet()->RecordCount() == 0) {
        m_remaining = h.EntryAmount;
        TkvBuscarDatosUltimoEfecto last(nullptr, &m_connection, h.Company());
        const TLastBillData data = last.Find(h.Cuenta->AsString());
        m_billType = data.TipoEfecto;
        m_bank = data.Banco;
    }
    m_bills.Documento->setAsString(h.Documento->AsString());
    m_bills.Cuenta->setAsString(h.Cuenta->AsString());
    m_bills.Nombre->setAsString(h.Nombre->AsString());
    m_bills.FechaFra->setValue(h.FechaEmision->Value());
    m_bills.FraContableLibro->setAsInteger(h.Libro->AsInteger());
    m_bills.FraContableEjercicio->setAsInteger(h.Ejercicio->AsInteger());
    m_bills.FraContableNumero->setAsInteger(h.Numero->AsInteger());
    // With nothing remembered, the bill keeps whatever bank and type it already has.
    if (!m_bank.isEmpty())
        m_bills.Banco->setAsString(m_bank);
    if (!m_billType.isEmpty())
        m_bills.TipoEfecto->setAsString(m_billType);
    m_bills.ImportePdte->setAsCurrency(m_remaining);
}

void TInvoiceBillProposer::BillPosted()
{
    // Once nothing is left, or if the amount was negative from the start, neither the amount nor
    // the remembered type and bank change.
    if (m_remaining.raw() <= 0)
        return;
    // The bill just written must still be the current row, since its amount, type and bank are
    // read from there.
    m_remaining -= m_bills.ImportePdte->AsCurrency();
    m_billType = m_bills.TipoEfecto->AsString();
    m_bank = m_bills.Banco->AsString();
}

void TInvoiceBillProposer::CopyAccount(TdcLDGCuentas &accounts)
{
    const QString account = m_bills.Cuenta->AsString();
    // A blank or unknown account leaves the bill's columns untouched.
    if (account.trimmed().isEmpty() || !accounts.SelectByPK(account))
        return;
    m_bills.IBAN->setValue(accounts.IBAN->Value());
    m_bills.CCC->setValue(accounts.CuentaBanco->Value());
    m_bills.Swift->setValue(accounts.Swift->Value());
    m_bills.SEPA_TipoMandato->setValue(accounts.SEPA_TipoMandato->Value());
    m_bills.SEPA_ReferenciaMandato->setValue(accounts.SEPA_ReferenciaMandato->Value());
    if (!accounts.SEPA_FechaFirmaMandato->IsNull())
        m_bills.SEPA_FechaFirmaMandato->setValue(accounts.SEPA_FechaFirmaMandato->Value());
    m_bills.SEPA_Sufijo->setValue(accounts.SEPA_Sufijo->Value());
}

void TInvoiceBillProposer::CheckBillEditable(const TdcEfectos &bills)
{
    if (bills.Cancelado->AsInteger() == 1 || bills.Estado->AsInteger() >= 2)
        RaiseStop(QStringLiteral("Efecto Cancelado o Remesado"));
}

} // namespace talvo
