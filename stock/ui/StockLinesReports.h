#pragma once

#include "reports/ui/fwModLRep.h"

// The stock area's listing windows. Openers create them by class name and
// preset filters through FieldFilters(), or pass the key each one reads.
namespace talvo {

class TqrInventarioFisico;

// "Histórico Producto". Key: a product code or [product, warehouse] (filters
// on Movimientos.Producto and Movimientos.Almacen).
class TkvPR002H : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

// "Detalle Stock Producto": set Producto, Almacen (a warehouse filter text)
// and Periodo (a date filter text) before showing it, or pass the key
// [product, warehouse, period].
class TkvPR002S : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    QString Producto;
    QString Almacen;
    QString Periodo;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

// "Listado Traspasos"; openers preset filters on TraspasosProductosCab and
// TraspasosProductosLin.
class TkvPR336 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Inventario Físico". SetAlmacen (or a text key) sets the warehouse option.
class TkvPR374 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    void BeforeShowModule() override;
    void ModuleShown() override;
    void SetAlmacen(const QString &text);
    TqrInventarioFisico *Inventario() const { return m_report; }

private:
    void applyAlmacen();

    TqrInventarioFisico *m_report = nullptr;
    // The opener's warehouse wins over the one the user's view restores.
    QString m_almacen;
    bool m_almacenSet = false;
};

// The physical inventory opened from other windows on some products (a
// filter on Productos.Codigo); its views are its own.
class TkvPR374DrillDown : public TkvPR374 {
    Q_OBJECT
public:
    using TkvPR374::TkvPR374;
};

} // namespace talvo
