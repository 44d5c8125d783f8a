#pragma once

#include "reports/ui/fwModLRep.h"

// The windows of the replenishment reports: stock to replenish, movements
// per period, the needs of sales orders and quotes and the production list.
namespace talvo::manufacturing {

// "Informe Stock a Reponer" (menu PR363).
class TkvPR363 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Movimientos Periodo", opened by class name for one product and warehouse.
class TkvPR586 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The same, as the planning windows open it.
class TkvPR586DD : public TkvPR586 {
    Q_OBJECT
public:
    using TkvPR586::TkvPR586;
};

// "Calculo Necesidades Pedidos" (menu VE221).
class TkvVE221 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;

protected:
    // 2 orders, 1 quotes.
    virtual int DocumentKind() const { return 2; }
    virtual QString Caption() const { return QStringLiteral("Calculo Necesidades Pedidos"); }
};

// "Calculo Necesidad Pedido": one order, from the sales order card.
class TkvVE221D : public TkvVE221 {
    Q_OBJECT
public:
    using TkvVE221::TkvVE221;

protected:
    QString Caption() const override { return QStringLiteral("Calculo Necesidad Pedido"); }
};

// "Calculo Necesidad Presupuesto": one quote, from the sales quote card.
class TkvVE221P : public TkvVE221 {
    Q_OBJECT
public:
    using TkvVE221::TkvVE221;

protected:
    int DocumentKind() const override { return 1; }
    QString Caption() const override { return QStringLiteral("Calculo Necesidad Presupuesto"); }
};

// "Lista Producción" (menu PR361).
class TkvPR361 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
