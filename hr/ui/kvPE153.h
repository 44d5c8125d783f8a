#pragma once

#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"

// The payroll listings: payroll lines, employees' amounts over a period and
// the remittances' transfer lines; the cheques and receipts.
namespace talvo::hr {

// "Listado Nóminas": payroll lines.
class TkvPE153 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The same listing, as the payroll card prints its payroll.
class TkvPE153D : public TkvPE153 {
    Q_OBJECT
public:
    using TkvPE153::TkvPE153;
};

// "Listado Nóminas": employees with their amounts over "Periodo Calculo".
class TkvPE154 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Remesas Nóminas".
class TkvPE163 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Impresión Cheques / Recibos": the transfer lines printed as cheques or
// receipts.
class TkvPE161I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::hr
