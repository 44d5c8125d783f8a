/*
 * Gathers a document's amounts into VAT groups and commission groups and works out taxes,
 * financing, withholding and total from them. Callers add to the groups and to the public sums;
 * the getters for taxes, withholding, financing and total then run CalculateTaxes again, so they
 * follow later additions. CalculateTaxes writes its results into the groups and into two members,
 * which the total reads afterwards.
 */
#include "documents/TotalesFra.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/MessageError.h"

namespace talvo {

namespace {

Currency percentOf(int decimals, Currency amount, Currency percent)
{
    return PercentOfAmount(decimals, amount, percent, Currency());
}

} // namespace

int TBasesIVAFra::IndexOf(const QString &code) const
{
    // Codes differing only in case share a group. The empty code is a valid one: the financing
    // charge is kept under it.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).Codigo.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TBasesIVAFra::AddBase(
    const QString &code, bool checkType, Currency base, Currency porcIVA, Currency porcRE, Currency importeConIVA)
{
    const int i = IndexOf(code);
    if (i >= 0) {
        TBaseIVA &group = m_items[i];
        if (group.PorcIVA != porcIVA || group.PorcRE != porcRE)
            return false;
        group.Base += base;
        group.ImporteConIVA += importeConIVA;
        return true;
    }
    TBaseIVA group;
    group.Codigo = code;
    group.PorcIVA = porcIVA;
    group.PorcRE = porcRE;
    group.Base = base;
    group.ImporteConIVA = importeConIVA;
    // With checkType but no lookup set, the group is not subject to withholding.
    group.Retencion = checkType ? (m_retention && m_retention(code)) : true;
    m_items.append(group);
    return true;
}

Currency TBasesIVAFra::TaxTotal() const
{
    Currency total;
    for (const TBaseIVA &g : m_items)
        total += g.CuotaIVA + g.CuotaRE;
    return total;
}

Currency TComision::GetAmount(int decimals) const
{
    return percentOf(decimals, Base, PorcComision);
}

void TComisionesFra::Add(const QString &vendedor, Currency base, Currency porcComision)
{
    for (TComision &c : m_items) {
        if (c.PorcComision == porcComision && c.Vendedor.compare(vendedor, Qt::CaseInsensitive) == 0) {
            c.Base += base;
            return;
        }
    }
    m_items.append({vendedor, base, porcComision});
}

TTotalesFra::TTotalesFra()
    : TTotalesFra(nullptr, 0)
{
}

TTotalesFra::TTotalesFra(TfwConnection *connection, int company)
    : m_company(company)
{
    if (!connection)
        return;
    m_vatTypes = new TfwQuery(nullptr);
    m_vatTypes->SetDBConnection(connection);
    m_vatTypes->SQL() << QStringLiteral("SELECT RetencionIRPF FROM TiposIVA")
                      << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Nombre = :PARAM_TIPO");
    // The lookup captures this, so the object must stay where it was built; the class cannot be
    // copied. It closes the query first so that each code is read anew, and a VAT type without a
    // row counts as not subject.
    Bases.SetRetentionLookup([this](const QString &code) {
        m_vatTypes->Close();
        m_vatTypes->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
        m_vatTypes->ParamByName(QStringLiteral("PARAM_TIPO"))->setValue(code);
        m_vatTypes->Open();
        return !m_vatTypes->IsEmpty() && m_vatTypes->FieldByName(QStringLiteral("RetencionIRPF"))->AsInteger() == 1;
    });
}

TTotalesFra::~TTotalesFra()
{
    delete m_vatTypes;
}

void TTotalesFra::Clear()
{
    Bases.Clear();
    Commissions.Clear();
    // The decimals, PricesIncludeVAT, ExchangeRate and the withholding lookup outlive a Clear, so
    // an object reused for another document needs them set again if they differ.
    NetAmount = GrossAmount = DiscountAmount = IPVAmount = OutlaysAmount = CostAmount = Currency();
    m_retentionPercent = m_financingPercent = m_financingAmount = Currency();
    RetentionOnTaxes = 0;
}

void TTotalesFra::SetDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, 4);
}

void TTotalesFra::SetFinancing(Currency percent)
{
    m_financingPercent = percent;
    if (percent.raw() >= 0)
        return;
    // A charge needs a group of its own under the empty code, at 0 % VAT and surcharge. AddBase
    // refuses when the lines already made that group with other percentages; the percentage then
    // goes back to 0 before the throw.
    const bool existed = Bases.IndexOf(QString()) >= 0;
    if (!Bases.AddBase(QString(), false, Currency(), Currency(), Currency(), Currency())) {
        m_financingPercent = Currency();
        throw MessageError(QStringLiteral("Error al crear la base del IVA para la Financiación"));
    }
    // AddBase marks a new group as subject to withholding. The charge is not, but a group the
    // lines had made keeps its flag.
    if (!existed)
        Bases.Item(Bases.IndexOf(QString())).Retencion = false;
}

// Results are assigned from Base and ImporteConIVA, which stay untouched, so repeated calls do not
// accumulate.
void TTotalesFra::CalculateTaxes()
{
    const bool financed = m_financingPercent.raw() > 0;
    m_financingAmount = Currency();
    Currency sum;
    for (int i = 0; i < Bases.Count(); ++i) {
        TBaseIVA &g = Bases.Item(i);
        Currency base = g.Base;
        if (PricesIncludeVAT) {
            // The amount with VAT carries VAT and surcharge: take both out.
            base = g.ImporteConIVA.raw() == 0
                ? Currency()
                : RoundCurrency(m_decimals, CalcPriceWithoutTaxes(g.ImporteConIVA, g.PorcIVA, g.PorcRE, Currency()));
        }
        sum += base;
        g.BaseImponible = base;
        if (financed) {
            // A discount is cut and rounded group by group: 2 % of a base of 1000 cuts 20 and
            // leaves 980 taxed. The financing amount is the sum of these cuts.
            const Currency cut = percentOf(m_decimals, base, m_financingPercent);
            g.BaseImponible = base - cut;
            m_financingAmount += cut;
        }
        g.CuotaRE = percentOf(m_decimals, g.BaseImponible, g.PorcRE);
        // VAT is the remainder here, not a percentage: 100 with 21 % included gives base 82.64 and
        // VAT 17.36, while 21 % of 82.64 would round to 17.35 and lose a cent. A discount breaks
        // that equality, so VAT is then computed from the reduced base.
        if (PricesIncludeVAT && !financed)
            g.CuotaIVA = g.ImporteConIVA - base - g.CuotaRE;
        else
            g.CuotaIVA = percentOf(m_decimals, g.BaseImponible, g.PorcIVA);
    }
    m_vatIncludedBaseSum = sum;
    if (m_financingPercent.raw() < 0) {
        // A charge needs the sum of all the bases, hence its place after the loop. At -5 % of 1000
        // the amount is -50, and subtracting it raises the empty-code group's taxed base by 50.
        m_financingAmount = percentOf(m_decimals, sum, m_financingPercent);
        const int i = Bases.IndexOf(QString());
        if (i >= 0)
            Bases.Item(i).BaseImponible -= m_financingAmount;
    }
}

Currency TTotalesFra::baseSum() const
{
    // With prices including VAT, the bases taken out of the amounts with
    // VAT (before financing), so that the total is their sum.
    return PricesIncludeVAT ? m_vatIncludedBaseSum : NetAmount;
}

Currency TTotalesFra::FinancingAmount()
{
    CalculateTaxes();
    return m_financingAmount;
}

Currency TTotalesFra::GetTaxTotal()
{
    CalculateTaxes();
    return Bases.TaxTotal();
}

Currency TTotalesFra::GetRetention()
{
    CalculateTaxes();
    // This test comes after the calculation because GetTotal relies on this method to refresh the
    // groups even without withholding.
    if (m_retentionPercent.raw() == 0)
        return Currency();
    Currency subject;
    for (int i = 0; i < Bases.Count(); ++i) {
        const TBaseIVA &g = Bases.GetItem(i);
        if (!g.Retencion)
            continue;
        subject += g.BaseImponible;
        if (RetentionOnTaxes == 1)
            subject += g.CuotaIVA + g.CuotaRE;
    }
    return percentOf(m_decimals, subject, m_retentionPercent);
}

Currency TTotalesFra::GetTotal()
{
    const Currency retention = GetRetention(); // recalculates the groups
    // The bases go in before financing, which is subtracted once here. Net 1000 with a 2 %
    // discount and 21 % VAT gives 1000 + 205.80 - 20 = 1185.80, without withholding or outlays.
    return CalcInvoiceTotal(baseSum(), Bases.TaxTotal(), retention, m_financingAmount, OutlaysAmount);
}

Currency TTotalesFra::GetCommissionTotal() const
{
    Currency total;
    // Each commission is rounded before it is added, so the total equals the sum of the rounded
    // rows.
    for (int i = 0; i < Commissions.Count(); ++i)
        total += Commissions.GetItem(i).GetAmount(m_decimals);
    return total;
}

} // namespace talvo
