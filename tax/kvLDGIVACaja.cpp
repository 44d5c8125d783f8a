/*
 * Turns an amount collected or paid on a bill into a share of its invoice's base and VAT, and
 * keeps that share as a numbered line in LDGFacturasIVACaja. The split is plain arithmetic on sums
 * read with SQL, so it sees stored lines only. The registrar moves its datasets to the bill's
 * invoice, writes or removes a line, and then records the line number in the bill. A later
 * reversal or cancellation finds the line through that number. The datasets are shared state: a
 * method that selects rows moves the cursor for the others.
 */
#include "tax/kvLDGIVACaja.h"

#include <QDate>
#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/TreasuryServices.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// `expression` and `table` are pasted into the SQL as text, so they must be literals from the
// code; the invoice key travels as parameters. An invoice without rows gives 0, through the outer
// COALESCE.
Currency sumOf(TfwConnection &connection, const QString &expression, const QString &table, int company, int year,
    int book, int number)
{
    const QVariant value = connection.ADOConnection().scalar(QStringLiteral("SELECT COALESCE(SUM(") + expression
            + QStringLiteral("), 0) FROM ") + table
            + QStringLiteral(" WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Libro = :LIBRO"
                             " AND Numero = :NUMERO"),
        {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), year}, {QStringLiteral("LIBRO"), book},
            {QStringLiteral("NUMERO"), number}});
    if (!value.isValid() || value.isNull())
        return Currency();
    // A value that already holds a Currency is taken as it is; whatever else the driver returns
    // goes through its text form.
    if (value.canConvert<Currency>() && value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    return Currency::parse(value.toString());
}

// A share of `total` as `amount` is of `invoiceTotal`, rounded half away
// from zero; computed on the raw units so that no binary fraction creeps in.
Currency shareOf(Currency total, Currency amount, Currency invoiceTotal, int decimals)
{
    // The product of two 64-bit amounts can exceed 64 bits, hence the 128-bit integers.
    // `invoiceTotal` must not be zero, because it ends up as the divisor; both callers test that
    // first.
    const __int128 numerator = static_cast<__int128>(total.raw()) * amount.raw();
    const __int128 denominator = invoiceTotal.raw();
    // Raw units carry four decimals, so `step` is the size of one rounding unit: 100 for two
    // decimals. Example: 21.00 × 50.00 / 121.00 is 105000000000 / 121000000, which gives 867 with
    // a remainder over half, so q becomes 868 and the result is 8.68.
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const __int128 unit = static_cast<__int128>(denominator) * step;
    // Integer division truncates toward zero, so the sign is set aside and the rounding works on
    // magnitudes. That is what makes -0.125 round to -0.13, just as 0.125 rounds to 0.13.
    const bool negative = (numerator < 0) != (unit < 0);
    __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = unit < 0 ? -unit : unit;
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    const auto raw = static_cast<std::int64_t>(q * step);
    return Currency::fromRaw(negative ? -raw : raw);
}

// Lets the caps in SplitCashAmount compare sizes, so that they also hold for invoices with
// negative amounts.
Currency absOf(Currency c)
{
    return c.raw() < 0 ? -c : c;
}

QVariantList cashInvoiceFields()
{
    return {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")};
}

// The operators pair by position with the fields above and with the values passed in
// selectCashLines; keep the three lists in the same order.
QVariantList cashInvoiceOps()
{
    return {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
}

} // namespace

Currency ProportionalAmount(Currency amount, Currency numerator, Currency denominator, int decimals)
{
    if (denominator.raw() == 0)
        return Currency();
    return shareOf(amount, numerator, denominator, decimals);
}

// Example: base 100.00, quota 21.00, total 121.00, with 60.00 and 12.60 already registered. An
// amount of 60.50 has shares of 50.00 and 10.50, but only 40.00 and 8.40 are left, so the split is
// (40.00, 8.40).
TCashSplit SplitCashAmount(Currency amount, Currency invoiceTotal, const TInvoiceCashSums &sums, int decimals)
{
    if (amount.raw() == 0 || invoiceTotal.raw() == 0)
        return {};
    // The VAT decides whether there is anything to register: once the quota is used up the result
    // is (0, 0), even if some base is left.
    const Currency remaining = sums.Quota - sums.CashVAT;
    if (remaining.raw() == 0)
        return {};
    TCashSplit split;
    split.Base = shareOf(sums.Base, amount, invoiceTotal, decimals);
    // The cap only ever lowers a share. Base and VAT are capped separately, so one may be cut
    // while the other is not.
    const Currency baseLeft = sums.Base - sums.CashBase;
    if (absOf(split.Base) > absOf(baseLeft))
        split.Base = baseLeft;
    split.IVA = shareOf(sums.Quota, amount, invoiceTotal, decimals);
    if (absOf(split.IVA) > absOf(remaining))
        split.IVA = remaining;
    return split;
}

TInvoiceCashSums ReadInvoiceCashSums(TfwConnection &connection, int company, int year, int book, int number)
{
    TInvoiceCashSums sums;
    const QString lines = QStringLiteral("LDGFacturasIVA");
    const QString cash = QStringLiteral("LDGFacturasIVACaja");
    sums.Base = sumOf(connection, QStringLiteral("Base"), lines, company, year, book, number);
    // The inner COALESCE works line by line: in SQL a null CuotaRE would make the whole addition
    // null, and SUM would then skip that line's CuotaIVA too.
    sums.Quota = sumOf(
        connection, QStringLiteral("COALESCE(CuotaIVA, 0) + COALESCE(CuotaRE, 0)"), lines, company, year, book, number);
    sums.CashBase = sumOf(connection, QStringLiteral("Base"), cash, company, year, book, number);
    sums.CashVAT = sumOf(connection, QStringLiteral("IVA"), cash, company, year, book, number);
    return sums;
}

// The total comes from the header's current field value, while the sums come from the database.
// Testing for zero first spares the four queries.
TCashSplit SplitCashAmount(TdcLDGFacturasCab &header, Currency amount)
{
    const Currency total = header.ImporteFactura->AsCurrency();
    if (amount.raw() == 0 || total.raw() == 0)
        return {};
    const TInvoiceCashSums sums = ReadInvoiceCashSums(*header.Connection(), header.Company(),
        header.Ejercicio->AsInteger(), header.Libro->AsInteger(), header.Numero->AsInteger());
    return SplitCashAmount(amount, total, sums, CompanySettings(header)->Decimales);
}

// Only the year of `issued` counts: an invoice of 15 March 2024 and one of 30 December 2024 both
// give 31 December 2025.
QDate LastCashLineDate(const QDate &issued)
{
    return QDate(issued.year() + 1, 12, 31);
}

// The datasets work as internal cursors on the given connection; with controls disabled, moving
// them does not refresh any linked control.
TkvLDGRegistrarMovimientoIVACaja::TkvLDGRegistrarMovimientoIVACaja(
    QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_header = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), &m_connection, context);
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), &m_connection, context);
    m_cash = TfwDataComponent::Create<TdcLDGFacturasIVACaja>(this, QString(), &m_connection, context);
    m_header->DisableControls();
    m_lines->DisableControls();
    m_cash->DisableControls();
}

TkvLDGRegistrarMovimientoIVACaja::~TkvLDGRegistrarMovimientoIVACaja() = default;

// A null or zero invoice number means the bill has no VAT-book invoice. On success m_header stands
// on the invoice, which SplitAmount, selectCashLines and nextCashLine rely on.
bool TkvLDGRegistrarMovimientoIVACaja::selectInvoice(const TdcEfectos &bill)
{
    if (bill.FraContableNumero->IsNull() || bill.FraContableNumero->AsInteger() == 0)
        return false;
    return m_header->SelectByPK(QVariantList {bill.FraContableEjercicio->AsInteger(),
        bill.FraContableLibro->AsInteger(), bill.FraContableNumero->AsInteger()});
}

// Puts m_cash on the line the bill refers to. A null or zero line number means nothing is
// registered for the bill, and callers then leave without a change.
bool TkvLDGRegistrarMovimientoIVACaja::selectBillLine(const TdcEfectos &bill)
{
    if (bill.FraContableNumero->IsNull() || bill.FraContableNumero->AsInteger() == 0
        || bill.FraContableIVACajaLinea->IsNull() || bill.FraContableIVACajaLinea->AsInteger() == 0)
        return false;
    return m_cash->SelectByPK(QVariantList {bill.FraContableEjercicio->AsInteger(), bill.FraContableLibro->AsInteger(),
        bill.FraContableNumero->AsInteger(), bill.FraContableIVACajaLinea->AsInteger()});
}

// Replaces the rows of m_cash with those of the header's invoice, so a line selected before is no
// longer current afterwards.
void TkvLDGRegistrarMovimientoIVACaja::selectCashLines()
{
    m_cash->SelectWhere(cashInvoiceFields(), 0, QStringLiteral("Lin"),
        QVariantList {m_header->Ejercicio->AsInteger(), m_header->Libro->AsInteger(), m_header->Numero->AsInteger()},
        cashInvoiceOps());
}

int TkvLDGRegistrarMovimientoIVACaja::nextCashLine()
{
    selectCashLines();
    int highest = 0;
    for (m_cash->First(); !m_cash->Eof(); m_cash->Next())
        highest = std::max(highest, m_cash->Lin->AsInteger());
    return highest + 1;
}

// Posts the bill at once. A null `line` clears the link, which selectBillLine reads as not
// registered.
void TkvLDGRegistrarMovimientoIVACaja::pointBillAt(TdcEfectos &bill, const QVariant &line)
{
    bill.Edit();
    bill.FraContableIVACajaLinea->setValue(line);
    bill.Post();
}

TCashSplit TkvLDGRegistrarMovimientoIVACaja::SplitAmount(Currency amount)
{
    return SplitCashAmount(*m_header, amount);
}

int TkvLDGRegistrarMovimientoIVACaja::AskMeans() const
{
    TfwRuleNotes notes;
    const TfwRuleNote &question
        = notes
              .Ask(QStringLiteral("¿Medio de Pago o Cobro?"),
                  {QStringLiteral("Cuenta Bancaria"), QStringLiteral("Cheque"), QStringLiteral("Otros")})
              .Default(0)
              .Cancelled(-1)
              .Shown(TfwRuleLook::Usual, QStringLiteral("Medio Pago/Cobro Factura"));
    // The answer is the position of the option, and it is stored unchanged in Medio. Anything
    // outside 0 to 2, such as the -1 of a cancelled question, aborts.
    const int chosen = AskNote(Ask, question);
    if (chosen < 0 || chosen > 2)
        Abort();
    return chosen;
}

Currency TkvLDGRegistrarMovimientoIVACaja::RegisterCollectionOrPayment(TdcEfectos &bill)
{
    // Without an invoice, or with one outside the cash basis, the bill stays untouched.
    if (!selectInvoice(bill) || !m_header->IsCashBasis())
        return Currency();
    const TCashSplit split = SplitAmount(bill.ImportePdte->AsCurrency());
    if (split.IVA.raw() == 0)
        return Currency();
    // The question comes before Append, so cancelling it leaves no half-filled row in m_cash.
    const int means = bill.MedioCobroPago->IsNull() ? AskMeans() : bill.MedioCobroPago->AsInteger();
    const int line = nextCashLine();
    m_cash->Append();
    m_cash->Ejercicio->setAsInteger(m_header->Ejercicio->AsInteger());
    m_cash->Libro->setAsInteger(m_header->Libro->AsInteger());
    m_cash->Numero->setAsInteger(m_header->Numero->AsInteger());
    m_cash->Lin->setAsInteger(line);
    // Without FechaCobroPago the date stays null; a null QDate sorts before valid ones, so the
    // check against the issue date refuses it.
    const QDate paid = bill.FechaCobroPago->IsNull() ? QDate() : bill.FechaCobroPago->AsDateTime().date();
    m_cash->Fecha->setAsDateTime(paid.startOfDay());
    m_cash->Importe->setAsCurrency(bill.ImportePdte->AsCurrency());
    m_cash->Base->setAsCurrency(split.Base);
    m_cash->IVA->setAsCurrency(split.IVA);
    m_cash->Medio->setAsInteger(means);
    m_cash->IBAN->setAsString(bill.CCC->AsString());
    m_cash->Efecto->setAsInteger(bill.Numero->AsInteger());
    // Both date limits are inclusive. Whether a check or Post fails, the pending row is cancelled
    // and the error passed on, so the dataset can be used again and the bill keeps its old link.
    try {
        const QDate issued = m_header->FechaEmision->AsDateTime().date();
        if (paid > LastCashLineDate(issued))
            RaiseFieldError(m_cash->Fecha,
                QStringLiteral("La Fecha del registro del IVA de Caja no puede ser superior a ")
                    + DateToStr(LastCashLineDate(issued)),
                m_header->Documento);
        if (paid < issued)
            RaiseFieldError(m_cash->Fecha,
                QStringLiteral("La Fecha del registro del IVA de Caja no puede ser inferior a la Fecha de Emisión"),
                m_header->Documento);
        m_cash->Post();
    } catch (...) {
        m_cash->Cancel();
        throw;
    }
    pointBillAt(bill, line);
    return split.IVA;
}

// The collection's line stays and a second one with opposite signs is added. A line of 50.00 and
// 10.50 followed by -50.00 and -10.50 sums to zero, so SplitCashAmount can assign that share
// again.
Currency TkvLDGRegistrarMovimientoIVACaja::RegisterUnpaid(TdcEfectos &bill)
{
    if (!selectBillLine(bill))
        return Currency();
    m_header->SelectByPKOrRaise(QVariantList {bill.FraContableEjercicio->AsInteger(),
        bill.FraContableLibro->AsInteger(), bill.FraContableNumero->AsInteger()});
    // Copied now because nextCashLine reloads m_cash and Append then moves to a new row.
    const Currency amount = m_cash->Importe->AsCurrency();
    const Currency base = m_cash->Base->AsCurrency();
    const Currency vat = m_cash->IVA->AsCurrency();
    const int line = nextCashLine();
    m_cash->Append();
    m_cash->Ejercicio->setAsInteger(m_header->Ejercicio->AsInteger());
    m_cash->Libro->setAsInteger(m_header->Libro->AsInteger());
    m_cash->Numero->setAsInteger(m_header->Numero->AsInteger());
    m_cash->Lin->setAsInteger(line);
    const QDate unpaid = bill.FechaImpago->IsNull() ? QDate() : bill.FechaImpago->AsDateTime().date();
    m_cash->Fecha->setAsDateTime(unpaid.startOfDay());
    m_cash->Importe->setAsCurrency(-amount);
    m_cash->Base->setAsCurrency(-base);
    m_cash->IVA->setAsCurrency(-vat);
    m_cash->Medio->setAsInteger(2);
    m_cash->IBAN->setAsString(bill.CCC->AsString());
    m_cash->Efecto->setAsInteger(bill.Numero->AsInteger());
    m_cash->Comentario->setAsString(QStringLiteral("Impagado"));
    try {
        m_cash->Post();
    } catch (...) {
        m_cash->Cancel();
        throw;
    }
    // From here on the bill refers to the reversal, and that is the line CancelRegistration would
    // delete.
    pointBillAt(bill, line);
    return -vat;
}

void TkvLDGRegistrarMovimientoIVACaja::CancelRegistration(TdcEfectos &bill)
{
    if (!selectBillLine(bill))
        return;
    const QDate settled = GetVATSettlementDate(&m_connection, bill.Company());
    const QDate date = m_cash->Fecha->IsNull() ? QDate() : m_cash->Fecha->AsDateTime().date();
    // The settlement day itself is closed: with 31 March settled, a line of 31 March is refused
    // and one of 1 April can go. Without a settlement date or a line date there is nothing to
    // compare, and the line is deleted.
    if (settled.isValid() && date.isValid() && date <= settled)
        RaiseStop(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                                 "No es posible introducir, modificar o borrar facturas con fecha anterior al %1 "
                                 "porque este periodo ya ha sido declarado.")
                      .arg(DateToStr(settled)));
    m_cash->Delete();
    pointBillAt(bill, QVariant());
}

// Each call of the factory builds a new registrar with its own copy of `ask`. It gets no QObject
// owner because the returned unique_ptr owns it.
void InstallCashBasisVatRegistrar(const TfwAsk &ask)
{
    TreasuryServices::Replace(
        &TTreasuryServices::cashBasisVat,
        [ask](TfwConnection &connection, const TfwContext &context) -> std::unique_ptr<TCashBasisVatRegistrar> {
            auto registrar = std::make_unique<TkvLDGRegistrarMovimientoIVACaja>(nullptr, connection, context);
            registrar->Ask = ask;
            return registrar;
        },
        "cashBasisVat");
}

} // namespace talvo
