#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// The listings of sales quotes and orders: the document lines with their
// amounts in local currency, margin and weights ("Lista de Presupuestos",
// "Lista de Pedidos"), the delivery route list (the quantities of the orders
// by warehouse and product, one column per customer) and the lead-time
// analysis of the delivery notes served from an order.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProductos;
class TdcProyectos;
class TkvGetStock;
namespace sales {
class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcAlbaranesVentasCab;
} // namespace sales
} // namespace talvo

namespace talvo::customers {

namespace kvVE220 {

// The quote and order lines; a line opens its document's card on that line.
class TqrDocumentosVentas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrDocumentosVentas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcDocumentosVentasCab *Cabecera = nullptr;
    sales::TdcDocumentosVentasLin *Lineas = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProyectos *Proyectos = nullptr;

    // 1 quotes, 2 orders.
    void SetDocumentKind(int kind);
    int DocumentKind() const { return m_kind; }
    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    // Opens the quote or order card on the line; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The current line's figures.
    struct Amounts {
        Currency sumaImportes; // amount, sent, surcharge and outlays, document currency
        Currency importeDL; // amount × rate
        Currency benefBrutoDL; // amount × rate − quantity × unit cost
        Currency coste; // ImporteCoste
        double pesoBruto = 0;
        double pesoNeto = 0;
        double volumen = 0;
    };
    Amounts CurrentAmounts() const;

private:
    int m_kind = 2;
    products::TLevelSums<Currency> m_costSums;
    products::TLevelSums<Currency> m_saleSums;
};

} // namespace kvVE220

namespace kvVE260 {

// "Lista Reparto": one line per warehouse and product of the orders, one
// column per customer (at most MaxCustomers, in alias order) with the sum of
// its rows, then the line's total, the current stock and the shortage.
class TqrPrepararPedidos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    static constexpr int MaxCustomers = 250;

    explicit TqrPrepararPedidos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrPrepararPedidos() override;

    TdcProductos *Productos = nullptr;
    sales::TdcDocumentosVentasCab *Cabecera = nullptr;
    sales::TdcDocumentosVentasLin *Lineas = nullptr;
    TdcClientes *Clientes = nullptr;

    void SetDocumentKind(int kind);
    // The "Mostrar" item (0 to 5).
    void SetMagnitud(int item);
    // The summed expression of a "Mostrar" item; other values take item 5.
    static QString QuantityExpression(int item);

    // One customer column of the last run.
    struct CustomerColumn {
        int codigo = 0;
        QString caption;
    };
    const QList<CustomerColumn> &CustomerColumns() const { return m_customers; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

private:
    TfwConnection *m_connection;
    TkvGetStock *m_stock;
    int m_kind = 2;
    QList<CustomerColumn> m_customers;
    QHash<int, int> m_slotOfCustomer;
    // The current line: the customers' sums, whether a customer has rows in
    // it, its total of every row, the stock.
    QList<Currency> m_amounts;
    QList<bool> m_hasRows;
    Currency m_total;
    Currency m_currentStock;
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace kvVE260

namespace kvVE295 {

// "Analisis Plazos Entrega": the delivery notes served from an order with
// the days from the order's free date to the note's date; a line opens its
// delivery note.
class TqrAnalisis : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrAnalisis(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcDocumentosVentasCab *Pedidos = nullptr;
    sales::TdcAlbaranesVentasCab *Albaranes = nullptr;
    TdcClientes *Clientes = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvVE295

} // namespace talvo::customers
