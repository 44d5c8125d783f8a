#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// The pallet label and pallet list windows (the reports are the logic
// library's, kvPR553I).
namespace talvo::manufacturing {

// "Imprimir Etiqueta Palet": closes itself after the report has run.
class TkvPR553I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

// "Imprimir Lista de Palets".
class TkvPR553IL : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
