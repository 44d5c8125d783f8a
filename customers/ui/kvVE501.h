#pragma once

#include "reports/ui/fwModLRep.h"

// The sales statistics with period comparison of customers/SalesStatistics
// ("Ventas Clientes", "Ventas Productos") and the consumption analysis of
// customers/SalesConsumption ("Consumos Clientes/Productos", "Consumos
// Productos/Clientes" and the pre-filtered "Consumo Cliente" and "Consumo
// Producto/Cliente").
namespace talvo::customers {

class TkvVE501 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE504 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE502 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE503 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The customer's consumption: its code in `Cliente` (or the key).
class TkvVE002C : public TkvVE502 {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
public:
    using TkvVE502::TkvVE502;
    QString Cliente;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

// The product's consumption: its code in `Producto` (or the key).
class TkvPR002C : public TkvVE503 {
    Q_OBJECT
    Q_PROPERTY(QString Producto MEMBER Producto)
public:
    using TkvVE503::TkvVE503;
    QString Producto;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::customers
