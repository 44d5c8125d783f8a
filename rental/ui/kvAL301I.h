#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// The printout windows of a rental contract (the reports of
// rental/RentalContractReports): both close themselves once the report ran.
namespace talvo::rental {

// "Imprimir Contrato Alquiler"; Prepared (a property too, for a caller that
// opened it by class name) tells the card whether a contract was read, so
// that it goes on to confirm it.
class TkvAL301I : public TfwModulePageReport {
    Q_OBJECT
    Q_PROPERTY(bool Prepared READ Prepared)
public:
    using TfwModulePageReport::TfwModulePageReport;
    bool Prepared() const;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

// "Imprimir Informe Devolución".
class TkvAL301FI : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

} // namespace talvo::rental
