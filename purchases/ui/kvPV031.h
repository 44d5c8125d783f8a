#pragma once

#include "reports/ui/fwModLRep.h"

// The supplier histories: purchase delivery-note lines listed by the report
// of purchases/kvPV031.
namespace talvo::purchases {

// "Histórico Proveedores", without preset filters.
class TkvPV031 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Histórico Proveedor": the history narrowed by the filter texts of the
// supplier, the date, the product and the note's number, set before it
// shows, or given as the key (products::TPurchaseHistoryKey: a supplier
// code, the list [Proveedor, Fecha, Producto, Numero], or the map with the
// field filters of its opener).
class TkvPV002H : public TkvPV031 {
    Q_OBJECT
public:
    using TkvPV031::TkvPV031;
    QString Proveedor;
    QString Fecha;
    QString Producto;
    QString Numero;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::purchases
