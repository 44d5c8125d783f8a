#pragma once

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The windows of the order printouts (manufacturing/ProductionOrderPrintouts),
// the production listings (manufacturing/ProductionListings), the analyses
// (manufacturing/ProductionAnalyses) and the sections table.
namespace talvo {
class TdcOrdenesProduccionSecciones;
}

namespace talvo::manufacturing {

// "Imprimir Orden Producción".
class TkvPR510P : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Imprimir O.P. (Resultado)".
class TkvPR510E : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Listado Consumos de O.P.".
class TkvPR514 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Resultados de O.P.".
class TkvPR518 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Tabla Secciones Producción".
class TkvPR519 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcOrdenesProduccionSecciones *Sections() const { return m_sections; }
    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TdcOrdenesProduccionSecciones *m_sections = nullptr;
};

// "Analisis Costos Producción" (detailed).
class TkvPR535 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Analisis Productividad".
class TkvPR536 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Analisis Plazos Producción".
class TkvPR538 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Analisis Costos Producción" (summarised), on the program's connection.
class TkvPR540 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
