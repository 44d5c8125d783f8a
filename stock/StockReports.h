#pragma once

#include "reports/fwQueryReport.h"

// The stock area's listings: their sources, columns, filters and order.
// Their windows live in stock/ui.
namespace talvo {

class TfwConnection;
class TdcMovimientos;
class TdcProductos;
class TdcProductosStocks;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;

// "Histórico Producto": the movements of products, by date and number.
class TqrHistoricoProducto : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrHistoricoProducto(TfwConnection *connection, QObject *owner = nullptr);
    TdcMovimientos *Movimientos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// "Detalle Stock Producto": the movements that make up a product's stock,
// each with its signed units ("Stock", totalled).
class TqrDetalleStockProducto : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrDetalleStockProducto(TfwConnection *connection, QObject *owner = nullptr);
    TdcMovimientos *Movimientos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// "Listado Traspasos": transfer lines with their headers.
class TqrListadoTraspasos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrListadoTraspasos(TfwConnection *connection, QObject *owner = nullptr);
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
    explicit TqrInventarioFisico(TfwConnection *connection, QObject *owner = nullptr);
    TdcProductosStocks *Stocks = nullptr;
    TdcProductos *Productos = nullptr;

    void SetAlmacen(const QString &text);
    QString Almacen() const;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo
