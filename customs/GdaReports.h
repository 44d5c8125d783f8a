#pragma once

#include <QVariant>

#include "reports/LevelBalances.h"
#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"

// The container deposit's printed output: the documents of one movement
// (sheet, request, exit delivery note), the package labels of an entry, and
// the container listing, the movement journal and the container inventory.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcTransportistas;
namespace goodsstorage {
class TdcMFSProductos;
}
namespace hr {
class TdcRHEmpleados;
}
} // namespace talvo

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAMovimientos;

// The data sets of one movement's print: the movement, its container, the
// container's deposit entries ("dcGDAMovimientoEntradaDeposito"), the RPA
// exit a return comes from ("dcGDAMovimientoRPASalida"), the customer, the
// control operator, the carrier and the storage product.
class TGdaMovementPrintSets {
public:
    void Attach(reports::TfwQueryPageReport &report, const TfwContext &context, bool withMovementSets);
    // The movement of `keys` and what hangs from it; `skip` when it is gone.
    void Load(const QVariant &keys, bool &skip);

    TdcGDAMovimientos *Movement = nullptr;
    TdcGDAContenedores *Container = nullptr;
    TdcGDAMovimientos *DepositEntries = nullptr;
    TdcGDAMovimientos *RpaExit = nullptr;
    TdcClientes *Customer = nullptr;
    hr::TdcRHEmpleados *Operator = nullptr;
    TdcTransportistas *Carrier = nullptr;
    goodsstorage::TdcMFSProductos *Product = nullptr;
};

namespace kvGD031IBase {
// One movement (key Numero, Linea) a record, "Copias" copies of each (1
// outside 1 to 100).
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    const TGdaMovementPrintSets &Sets() const { return m_sets; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TGdaMovementPrintSets m_sets;
};
} // namespace kvGD031IBase

namespace kvGD031IE {
// One movement a record, as many labels as its units (half to even), the
// variable CodigoBarras.
class TqrEntradasSalidasEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    explicit TqrEntradasSalidasEtiquetas(const TfwContext &context, QObject *owner = nullptr);

protected:
    void DoAfterCollectRecords() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TGdaMovementPrintSets m_sets;
};
} // namespace kvGD031IE

// "Listado de Contenedores": containers with their customer and product; a
// row opens its container.
class TqrGDAReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrGDAReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

namespace kvGD037 {
// The dated movements with entries, exits and the running balances of
// packages, units and quantity per summary level; a row opens its container.
class TqrConsultaMovimientos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrConsultaMovimientos(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Currency movementValue(const QString &field) const;
    int movementKind() const;
    reports::TLevelBalances m_bultos;
    reports::TLevelBalances m_unidades;
    reports::TLevelBalances m_cantidades;
};
} // namespace kvGD037

namespace kvGD038 {
// The stock per the view's groups (entry minus exit sums, groups whose
// three balances are all 0 left out); a detail row opens the statement.
class TqrIventario : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrIventario(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};
} // namespace kvGD038

// The key TkvGD037S opens with from an inventory row's drill-down values
// (Producto, Cliente, Matricula[, Envase]): the filters on the container's
// Cliente, the movement's Producto, the container's Matricula and the
// movement's Envase (empty with three values); null for anything else.
QVariant GdaStatementKey(const QVariant &drillDownValues);

} // namespace talvo::customs
