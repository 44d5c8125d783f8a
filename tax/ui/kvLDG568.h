#pragma once

#include "tax/ui/TaxPeriodCard.h"

// "Cuadre y Liquidación IVA": the received and issued books' summaries and
// the balances of their VAT accounts for one period (TkvLDG568SF, RF, SC,
// RC embedded), the printouts, the model files, the settlement entry and
// the period close.
namespace talvo {
class TLDGTotalesCuentasIVA;
class TLDGTotalesFacturaIVA;
} // namespace talvo

namespace talvo::tax {

class TkvLDG568 : public TkvLDGPeriodCard {
    Q_OBJECT
public:
    explicit TkvLDG568(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Asks when the period is no declaration period; No stops silently.
    void CheckPeriod();
    // Saves, checks the period unless told not to, and shows the window of
    // the class modally with the period (the listings also with the company).
    void OpenPeriodWindow(const QString &className, bool checkPeriod = true);
    void PrintSummary(const QString &className);
    void Detail(const QString &className);
    // Re-imports the VAT windows' designs, forgets their stored values and closes.
    void ReloadVatForms();

protected:
    void mfOnCreate() override;
};

// The invoice summaries of a book.
class TkvLDG568FBase : public TkvLDGTotalsGrid {
    Q_OBJECT
public:
    TLDGTotalesFacturaIVA *Totals() const { return m_totals; }
    void DrillDown() override;

protected:
    TkvLDG568FBase(QWidget *owner, bool embedded, QObject *master, bool issued);
    void mfOnCreate() override;

private:
    bool m_issued;
    TLDGTotalesFacturaIVA *m_totals = nullptr;
};

class TkvLDG568SF : public TkvLDG568FBase {
    Q_OBJECT
public:
    explicit TkvLDG568SF(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG568RF : public TkvLDG568FBase {
    Q_OBJECT
public:
    explicit TkvLDG568RF(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// The balances of a side's VAT accounts.
class TkvLDG568CBase : public TkvLDGTotalsGrid {
    Q_OBJECT
public:
    TLDGTotalesCuentasIVA *Totals() const { return m_totals; }
    void DrillDown() override;

protected:
    TkvLDG568CBase(QWidget *owner, bool embedded, QObject *master, bool issued);
    void mfOnCreate() override;

private:
    bool m_issued;
    TLDGTotalesCuentasIVA *m_totals = nullptr;
};

class TkvLDG568SC : public TkvLDG568CBase {
    Q_OBJECT
public:
    explicit TkvLDG568SC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvLDG568RC : public TkvLDG568CBase {
    Q_OBJECT
public:
    explicit TkvLDG568RC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// The preset filters of an invoice summary's drill-down for a row of that
// type, rectifying kind (0 ordinary, 1 rectifying, 2 credit note) and rates
// (empty: none), with the period.
QList<TPresetFilter> InvoiceSummaryFilters(
    const QString &period, int kind, int rectifying, const QString &vatRate, const QString &surchargeRate);

void RegisterVatCheckWindows();

} // namespace talvo::tax
