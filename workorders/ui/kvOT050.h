#pragma once

#include "reports/ui/fwModLRep.h"

// The productivity and efficiency listings of the punches.
namespace talvo::workorders {

// "Informe Productividad".
class TkvOT050 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Eficiencia".
class TkvOT051 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Eficiencia (Detalle)": opened with a key of field filters
// ("FieldFilters": table, field, text) and the opener's "Incluir OT Pdtes.
// de Cerrar" ("EstadoOT"), which a saved view does not overwrite.
class TkvOT051D : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    void BeforeShowModule() override;
    void DoViewLoaded() override;

private:
    QVariant m_includeOpen;
};

} // namespace talvo::workorders
