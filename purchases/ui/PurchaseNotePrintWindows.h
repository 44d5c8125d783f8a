#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"

// The printouts of purchase delivery notes (reports of
// purchases/PurchaseNoteReports) and their line listing (purchases/kvPV320).
namespace talvo::purchases {

// "Etiquetas Compras": a label per unit of every line chosen, printed
// without the print dialog.
class TkvPV302E : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

// "Imprimir Albarán de Compra".
class TkvPV302I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Imprimir Línea".
class TkvPV302DI : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Listado Albaranes Compras".
class TkvPV320 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::purchases
