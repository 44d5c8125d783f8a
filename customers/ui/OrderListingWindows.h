#pragma once

#include "reports/ui/fwModLRep.h"

// The quote and order listings, the delivery route list and the delivery
// lead-time analysis, each on a report and a connection of its own.
namespace talvo::customers {

// "Lista de Presupuestos".
class TkvVE120 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Lista de Pedidos".
class TkvVE220 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Lista Reparto".
class TkvVE260 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Analisis Plazos Entrega".
class TkvVE295 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// TkvVE120, TkvVE220, TkvVE260 and TkvVE295 under their menu codes.
void RegisterOrderListingWindows();

} // namespace talvo::customers
