#pragma once

#include "reports/ui/fwModLRep.h"

// "Detalle Stock Pdt. Recibir": the open purchase-order lines of a product.
// Openers preset filters on DocumentosComprasLin (Producto, FechaEntrega,
// Almacen), or pass the key [product, warehouse].
namespace talvo::purchases {

class TkvPR002R : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::purchases
