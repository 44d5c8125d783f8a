#pragma once

#include <QString>

#include "reports/ui/fwModLRep.h"

// "Balance": the trial balance of the accounts a statement line names. The
// caller sets the four values below and a field filter on LDGCuentas.Cuenta
// before showing it, or hands them over as its key (SingleBalanceKey of
// kvCalcularInforme) when it opens it by class name; every view loaded
// takes the four values, whatever it stored.
namespace talvo {

namespace kvLDG541 {
class TqrLDGBalances;
} // namespace kvLDG541

class TkvLDG542DC : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG541::TqrLDGBalances *Balances() const { return m_report; }

    int Ejercicio = 0;
    QString Mes;
    QString Centro;
    bool ImputarIndirectos = false;

    void DoViewLoaded() override;

protected:
    void mfOnCreate() override;

private:
    kvLDG541::TqrLDGBalances *m_report = nullptr;
    bool m_keyRead = false;
};

} // namespace talvo
