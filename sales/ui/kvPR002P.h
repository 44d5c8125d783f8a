#pragma once

#include "reports/ui/fwModLRep.h"

// "Detalle Stock Pdt. Servir": the order lines of a product still to serve.
// Set Producto and Almacen before showing it, or pass the key [product,
// warehouse]; openers may preset filters on DocumentosVentasLin (Producto,
// Almacen, FechaEntrega, Atributo1..Atributo4) and DocumentosVentasCab
// (Estado: "Edición" unless an opener says otherwise).
namespace talvo::sales {

class TkvPR002P : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    QString Producto;
    QString Almacen;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::sales
