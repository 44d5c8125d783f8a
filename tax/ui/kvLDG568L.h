#pragma once

#include <QString>

#include "framework/forms/queries/fwModulePageReport.h"
#include "platform/core/Currency.h"

// The printouts of "Cuadre y Liquidación IVA": the settlement
// ("Liquidación IVA", TkvLDG568L) and the VAT summary ("Imprimir Resumen
// IVA", TkvLDG568R). The card hands each its period with SetPeriod and
// filters the company record to the current company.
namespace talvo::tax {

class TqrLiquidacionIVA;
class TqrResumenIVA;

// True for a carried credit of 0 or more; a negative one only once the user
// confirms it (No preselected).
bool ConfirmCarriedCredit(Currency carried);

class TkvLDG568L : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

    // The period, and the debtor account's balance as the proposed carried credit.
    Q_INVOKABLE void SetPeriod(const QString &periodFilter);
    TqrLiquidacionIVA *Settlement() const;
    // A negative carried credit runs only once confirmed.
    bool RunReport() override;

protected:
    void mfOnCreate() override;
};

class TkvLDG568R : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

    Q_INVOKABLE void SetPeriod(const QString &periodFilter);
    TqrResumenIVA *Summary() const;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::tax
