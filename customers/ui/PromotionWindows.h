#pragma once

#include "reports/ui/fwModLRep.h"

// The promotion listings: by promotion, by product and by customer.
namespace talvo::customers {

// "Listado de Promociones de Ventas".
class TkvVE084 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Productos en Promoción".
class TkvVE085 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Clientes con Promociones".
class TkvVE086 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// TkvVE084, TkvVE085 and TkvVE086.
void RegisterPromotionWindows();

} // namespace talvo::customers
