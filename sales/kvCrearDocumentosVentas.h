#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"
#include "sales/kvDocumentosVentas.h"

// Sales quotes and orders made from code, without a window: one call makes
// the header, further calls append lines. Nothing is posted here, no
// transaction is begun and no message is shown: the caller changes what it
// needs, posts and owns the transaction.
namespace talvo {
class TdcClientes;
class TdcContadores;
class TdcProductos;
class TdcTiposIVA;
class TkvVentasBuscarPrecioYDtos;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;

class TpuDocumentoVenta final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuDocumentoVenta)
public:
    // Works in the environment's company with its settings.
    TpuDocumentoVenta(QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment);
    ~TpuDocumentoVenta() override;

    // Lines take price and discounts from the price search instead of the
    // arguments.
    bool BuscarPrecios = false;

    // A new, unposted header of `tipoDoc` (1 quote, 2 order) for the
    // customer, numbered from counter 7 or 8 in the series the customer's
    // data leaves. A blocked or withdrawn customer stops before anything
    // is appended.
    TdcDocumentosVentasCab *CreateHeader(int tipoDoc, int serie, const QDate &fecha, int cliente, bool checkCustomer);
    // A new, unposted line of the (posted) header; empty texts count as not
    // given.
    TdcDocumentosVentasLin *AddLine(const QString &producto, const QString &atributo1, const QString &atributo2,
        const QString &atributo3, const QString &descripcion, const QString &almacen, Currency cantidad,
        Currency cantAFacturar, Currency unidades, Currency precioVenta, Currency dtoLinea1, Currency dtoLinea2,
        Currency precioCosteManual, const QString &tipoIVA);

    TdcDocumentosVentasCab *Header() const { return m_cab; }
    TdcDocumentosVentasLin *Lines() const { return m_lin; }
    TdcContadores *Counters() const { return m_contadores; }

private:
    TfwConnection *m_connection = nullptr;
    TSalesDocumentEnvironment m_env;
    TdcClientes *m_clientes = nullptr;
    TdcDocumentosVentasCab *m_cab = nullptr;
    TdcDocumentosVentasLin *m_lin = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TkvVentasBuscarPrecioYDtos *m_buscarPrecios = nullptr;
    int m_linea = 0;
};

} // namespace talvo::sales
