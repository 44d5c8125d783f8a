#pragma once

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The needs of open sales orders (or quotes) per product and warehouse,
// set against the stock of that warehouse and what purchases and
// production are still to bring or take.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosStocks;
class TdcClientes;

namespace sales {
class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
} // namespace sales

namespace manufacturing::kvVE221 {

class TqrNecesidadesSegunPedidos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `kind`: 2 orders, 1 quotes.
    TqrNecesidadesSegunPedidos(
        TfwConnection *connection, const TfwContext &context, int kind, QObject *owner = nullptr);
    ~TqrNecesidadesSegunPedidos() override;

    TdcProductos *Productos = nullptr;
    sales::TdcDocumentosVentasCab *Cabecera = nullptr;
    sales::TdcDocumentosVentasLin *Lineas = nullptr;
    TdcProductosStocks *ProductosStocks = nullptr;
    TdcClientes *Clientes = nullptr;

    int Kind() const { return m_kind; }
    void SetKind(int kind);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

private:
    int m_kind = 2;
    Currency m_stock;
    Currency m_units;
    Currency m_quantity;
    Currency m_pendingIn, m_pendingOut, m_toServe, m_toReceive;
};

} // namespace manufacturing::kvVE221
} // namespace talvo
