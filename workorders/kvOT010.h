#pragma once

#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// The work-order listing: one line per document line with its header,
// customer, file and operator, the line's cost, gross profit and margin,
// total lines at every level (their margin from the level's sums) and a
// jump from a row to its document's card. The listing, the history and
// the appointment and quote listings bind it to their class.
namespace talvo {
class TfwConnection;
class TfwQueryFilters;
struct TfwContext;
class TdcClientes;
namespace hr {
class TdcRHEmpleados;
} // namespace hr
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTExpedientes;

// The derived table "PC": the cost of the products loaded into each line of
// the company's documents of the class, under the user's filters on the
// header's Numero, Fecha, Expediente and VenCliente (through the filter
// parser; a text it refuses stops with its message).
QString LoadedProductsCostSubQuery(int company, int clase, const TfwQueryFilters &filters);

// The cost of a listed line: in work orders a product line costs what was
// loaded into it (0 when nothing was) and an operation its own cost; in
// appointments and quotes every line its own cost.
Currency WorkOrderLineCost(int clase, int tipoLinea, Currency importeCoste, Currency loadedCost);

namespace kvOT010 {

class TqrOTOrden : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrOTOrden(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcOTOrdenCab *Cabecera = nullptr;
    TdcOTOrdenLin *Lineas = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcOTExpedientes *Expedientes = nullptr;
    hr::TdcRHEmpleados *Operarios = nullptr;

    // The class of documents listed (the header's labels follow it).
    void SetClass(int clase);
    int Clase() const { return m_clase; }
    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    // The current row's cost, as the columns and totals read it.
    Currency CurrentCost() const;
    Currency CurrentImporte() const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    // Opens the card of the listed class on the row's document.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Currency selected(const QString &table, const QString &field) const;
    int m_clase = 2;
    products::TLevelSums<Currency> m_costSums;
    products::TLevelSums<Currency> m_saleSums;
};

} // namespace kvOT010

} // namespace talvo::workorders
