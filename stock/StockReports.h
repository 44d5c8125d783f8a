#pragma once

#include "reports/fwQueryReport.h"

// The stock area's listings: their sources, columns, filters and order,
// each for the company of the context it is made with. Their windows live in
// stock/ui.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcMovimientos;
class TdcProductos;
class TdcProductosStocks;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;

// "Histórico Producto": the movements of products, by date and number.
class TqrHistoricoProducto : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrHistoricoProducto(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcMovimientos *Movimientos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// "Detalle Stock Producto": the movements that make up a product's stock,
// each with its signed units ("Stock", totalled).
class TqrDetalleStockProducto : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrDetalleStockProducto(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcMovimientos *Movimientos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// "Listado Traspasos": transfer lines with their headers.
class TqrListadoTraspasos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrListadoTraspasos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcTraspasosProductosCab *Cabecera = nullptr;
    TdcTraspasosProductosLin *Lineas = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// "Inventario Físico": each product's stock row in a warehouse with the
// stock its movements give and an empty column to write the count in. The
// option "Almacen" is a filter text on the warehouse.
class TqrInventarioFisico : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrInventarioFisico(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcProductosStocks *Stocks = nullptr;
    TdcProductos *Productos = nullptr;

    void SetAlmacen(const QString &text);
    QString Almacen() const;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo
