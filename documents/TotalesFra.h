#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/core/Currency.h"

// The totals of a sales or purchase document: its VAT groups, commissions,
// financing, withholding and total. Callers add the amounts of their lines;
// nothing here reads the lines themselves.
namespace talvo {

class TfwConnection;
class TfwQuery;

// One VAT group of a document.
struct TBaseIVA {
    QString Codigo; // the VAT type
    Currency PorcIVA;
    Currency PorcRE;
    Currency Base; // as the lines added it
    Currency ImporteConIVA; // the lines' amounts with VAT
    bool Retencion = false; // subject to withholding
    // Filled by TTotalesFra's calculation.
    Currency BaseImponible; // the taxed base (after financing)
    Currency CuotaIVA;
    Currency CuotaRE;
};

class TBasesIVAFra final {
public:
    // Whether a VAT type is subject to withholding (RetencionIRPF of TiposIVA).
    using RetentionLookup = std::function<bool(const QString &code)>;
    void SetRetentionLookup(RetentionLookup lookup) { m_retention = std::move(lookup); }
    const RetentionLookup &GetRetentionLookup() const { return m_retention; }

    // Adds to the group of the code, made in first-seen order. A new group
    // takes the VAT type's withholding flag when checkType, else it is
    // subject to withholding. False, adding nothing, when the group exists
    // with other percentages.
    bool AddBase(
        const QString &code, bool checkType, Currency base, Currency porcIVA, Currency porcRE, Currency importeConIVA);

    int Count() const { return int(m_items.size()); }
    const TBaseIVA &GetItem(int i) const { return m_items.at(i); }
    TBaseIVA &Item(int i) { return m_items[i]; }
    int IndexOf(const QString &code) const;
    void Clear() { m_items.clear(); }

    // VAT plus surcharge of every group as last calculated.
    Currency TaxTotal() const;

private:
    QList<TBaseIVA> m_items;
    RetentionLookup m_retention;
};

// The commission of one agent at one percentage in a document (an invoice
// keeps one row per agent and percentage).
struct TComision {
    QString Vendedor;
    Currency Base;
    Currency PorcComision;
    // Base x percentage / 100 rounded to the decimals.
    Currency GetAmount(int decimals) const;
};

class TComisionesFra final {
public:
    // Adds to the group of the agent and percentage (first-seen order).
    void Add(const QString &vendedor, Currency base, Currency porcComision);
    int Count() const { return int(m_items.size()); }
    const TComision &GetItem(int i) const { return m_items.at(i); }
    void Clear() { m_items.clear(); }

private:
    QList<TComision> m_items;
};

class TTotalesFra final {
public:
    // Without a connection no VAT type is subject to withholding.
    TTotalesFra();
    // AddBase with checkType reads the withholding flag of the VAT types of
    // `company` on `connection` (none given: as the constructor above).
    TTotalesFra(TfwConnection *connection, int company);
    ~TTotalesFra();
    TTotalesFra(const TTotalesFra &) = delete;
    TTotalesFra &operator=(const TTotalesFra &) = delete;

    // Resets groups, commissions, sums, financing and withholding.
    void Clear();
    void SetDecimals(int decimals);
    int Decimals() const { return m_decimals; }
    void SetRetentionPercent(Currency percent) { m_retentionPercent = percent; }
    Currency RetentionPercent() const { return m_retentionPercent; }

    int RetentionOnTaxes = 0; // 1: the withholding also takes the taxes
    bool PricesIncludeVAT = false;
    double ExchangeRate = 1;

    // Sums the callers add to.
    Currency NetAmount; // bases
    Currency GrossAmount; // amounts with VAT
    Currency DiscountAmount;
    Currency IPVAmount;
    Currency OutlaysAmount;
    Currency CostAmount;

    TBasesIVAFra Bases;
    TComisionesFra Commissions;

    // Each group's taxed base, VAT and surcharge. With prices including VAT
    // the base comes out of the amount with VAT, so that base and taxes
    // add up to it exactly.
    void CalculateTaxes();
    void CalculateGroups() { CalculateTaxes(); }

    // Financing (a prompt-payment discount when positive, a charge when
    // negative) as a percentage of the bases. A positive one lowers the
    // taxed bases; a negative one is an extra base without VAT type.
    // Throws MessageError when that base cannot be made.
    void SetFinancing(Currency percent);
    Currency FinancingPercent() const { return m_financingPercent; }
    Currency FinancingAmount();

    // Bases + VAT + surcharge - withholding - financing + outlays.
    Currency GetTotal();
    Currency GetTaxTotal();
    Currency GetRetention();
    Currency GetCommissionTotal() const;
    // The bases as GetTotal adds them (with prices including VAT, those
    // taken out of the amounts with VAT), after CalculateTaxes.
    Currency BaseSum() const { return baseSum(); }

private:
    Currency baseSum() const;

    int m_decimals = 2;
    Currency m_retentionPercent;
    Currency m_financingPercent;
    Currency m_financingAmount;
    Currency m_vatIncludedBaseSum;
    TfwQuery *m_vatTypes = nullptr;
    int m_company = 0;
};

} // namespace talvo
