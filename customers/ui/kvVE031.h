#pragma once

#include "reports/ui/fwModLRep.h"

// The sales histories of customers/SalesHistory: by customer ("Histórico
// Clientes", "Histórico Cliente") and by product ("Histórico Ventas
// Productos", "Histórico Ventas Producto"). The pre-filtered windows take
// their public texts (or a key: a code, or the map of
// customers::TSalesHistoryKey) as preset filters just before they show.
namespace talvo::customers {

class TkvVE031 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE002H : public TkvVE031 {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Periodo MEMBER Periodo)
    Q_PROPERTY(QString Producto MEMBER Producto)
    Q_PROPERTY(QString Documento MEMBER Documento)
    Q_PROPERTY(QString Proyecto MEMBER Proyecto)
public:
    using TkvVE031::TkvVE031;
    QString Cliente;
    QString Periodo;
    QString Producto;
    QString Documento;
    QString Proyecto;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

class TkvPR033 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvPR002V : public TkvPR033 {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Periodo MEMBER Periodo)
    Q_PROPERTY(QString Producto MEMBER Producto)
public:
    using TkvPR033::TkvPR033;
    QString Cliente;
    QString Periodo;
    QString Producto;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo::customers
