#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Lista Producción": what the pending sales orders ask for per warehouse
// and product, against the stock there and in a cold-room warehouse, split
// into the two delivery trips, with cut products folded into the product
// they are cut from.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosStocks;
class TdcClientes;
class TkvGetStock;
class TspGetUnidadesPorMedida;

namespace sales {
class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
} // namespace sales

namespace manufacturing::kvPR361 {

// The rows of one cut product in one warehouse.
struct TProductoCortado {
    QString Origen; // the product it is cut from
    QString Producto;
    QString Almacen;
    bool OrigenPresente = false; // the source has rows of its own there
    Currency Unidades = {}, Cantidad = {}, Viaje1 = {}, Viaje2 = {};
};

class TqrNecesidadesSegunPedidos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrNecesidadesSegunPedidos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrNecesidadesSegunPedidos() override;

    TdcProductos *Productos = nullptr;
    sales::TdcDocumentosVentasCab *Cabecera = nullptr;
    sales::TdcDocumentosVentasLin *Lineas = nullptr;
    TdcProductosStocks *ProductosStocks = nullptr;
    TdcClientes *Clientes = nullptr;

    const QList<TProductoCortado> &Cortados() const { return m_cut; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

private:
    struct Line {
        Currency Unidades = {}, Cantidad = {}, Stock = {}, StockCamara = {}, Viaje1 = {}, Viaje2 = {}, Cortados = {};
        double UnidadesPorMedida = 0;
    };
    Currency figure(const QString &name, bool &empty) const;

    TfwConnection *m_connection;
    TkvGetStock *m_stock;
    TspGetUnidadesPorMedida *m_units;
    QList<TProductoCortado> m_cut;
    Line m_line;
};

} // namespace manufacturing::kvPR361
} // namespace talvo
