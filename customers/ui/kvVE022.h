#pragma once

#include "reports/ui/fwModLRep.h"

// The customers' price, discount and credit listings, each on a connection
// of its own.
namespace talvo::customers {

// "Listado Dtos. Clientes/Productos".
class TkvVE022 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Dtos. Categorias Productos".
class TkvVE023 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Crédito Disponible Clientes".
class TkvVE024 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::customers
