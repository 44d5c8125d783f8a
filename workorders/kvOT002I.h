#pragma once

#include <memory>

#include "reports/fwQueryPageReport.h"

// The printout of workshop documents (work orders, appointments, quotes):
// one page report over the headers of one class with their lines, the
// master data around them and a VAT breakdown, over a page format the users
// design. Printing a document stamps it: the order printout its first-print
// date, the delivery sheet its phase "Entregado".
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProductos;
class TdcProductosStocks;
class TdcFormasPago;
class TdcProyectos;
class TTotalesFra;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTExpedientes;
class TdcOTAsesores;
class TdcOTOperaciones;

// "Copias" outside 1 to 100 prints one.
int WorkOrderPrintCopies(int copias);

// The stop of a VAT type whose lines carry other percentages.
QString MixedVatPercentText(const QString &tipoIVA, const QString &numero, const QString &descripcion);

namespace kvOT002I {

// The print modes: the document itself, or the sheet handed over with the
// vehicle or machine.
enum TPrintMode : quint8 { pmOrden = 0, pmHojaEntrega = 1 };

class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

    // The class of the documents offered and printed.
    void SetOrderClass(int clase);
    int OrderClass() const;
    quint8 PrintMode = pmOrden;

    TdcOTOrdenCab *Cabecera = nullptr;
    TdcOTOrdenLin *Lineas = nullptr;
    TdcOTExpedientes *Expedientes = nullptr;
    TdcOTAsesores *Asesores = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcOTOperaciones *Operaciones = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosStocks *Stocks = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcProyectos *Proyectos = nullptr;

    // Positions the product and its stock, or the operation, of the
    // current line.
    void LoadLineMasterData();
    // The sums, the first three VAT groups and the total of the selected
    // lines into the variables.
    void CalculateOrderTotals();

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void DoReadOptions() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void BeforeExecute() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    bool printProducts() const;
    void stampDocument();

    std::unique_ptr<TTotalesFra> m_totals;
    bool m_busy = false;
};

} // namespace kvOT002I
} // namespace talvo::workorders
