#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"
#include "sales/SalesEditor.h"

// Sales delivery notes written from code by other areas (samples, passed-on
// purchase notes, rentals, work orders...): a header from a customer and its
// product, free and text lines, with the editor's product, VAT and price
// rules. It works on the caller's connection and never commits: the caller's
// transaction covers everything, and it posts the header and product lines.
namespace talvo {
class TfwConnection;
class TdcClientes;
class TdcContadores;
class TdcProductos;
class TdcTiposIVA;
class TkvPeriodoProtegidoAlmacen2;
class TkvVentasBuscarPrecioYDtos;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;

class TpuAlbaranVenta final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuAlbaranVenta)
public:
    // The environment's company and settings.
    TpuAlbaranVenta(QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment);
    ~TpuAlbaranVenta() override;

    // Product lines take price and discounts from the price search (for the
    // quantity given) instead of the arguments. Set before adding lines.
    bool PricedMode = false;

    // A new, unposted header of the customer, numbered from counter 9 in
    // `serie` at `fecha`. Stops (EStop) on a date in the warehouse's locked
    // period and for a blocked or withdrawn customer; the line numbering
    // starts again.
    TdcAlbaranesVentasCab *CreateHeader(int serie, int cliente, const QDate &fecha, bool checkCustomer);
    // The warning text of the customer read by the last CreateHeader.
    void GetCustomerWarning(QString &text) const;
    // A new, unposted line of the (posted) header; empty texts mean "not
    // given".
    TdcAlbaranesVentasLin *AddLine(const QString &producto, const QString &atributo1, const QString &atributo2,
        const QString &atributo3, const QString &descripcion, const QString &almacen, Currency cantidad,
        Currency cantAFacturar, Currency unidades, Currency precioVenta, Currency dtoLinea1, Currency dtoLinea2,
        Currency precioCosteManual, const QString &tipoIVA);
    // A posted line with the text alone.
    void AddTextLine(const QString &text);
    // The current line's amounts against the header, after the caller
    // changed it.
    void RecalculateLine();

    TdcAlbaranesVentasCab *Header() const { return m_cab; }
    TdcAlbaranesVentasLin *Lines() const { return m_lin; }

private:
    TSalesDocumentEnvironment m_env;
    TdcClientes *m_clientes = nullptr;
    TdcAlbaranesVentasCab *m_cab = nullptr;
    TdcAlbaranesVentasLin *m_lin = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TkvVentasBuscarPrecioYDtos *m_buscarPrecios = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_periodo = nullptr;
    QString m_customerWarning;
    int m_linea = 0;
};

} // namespace talvo::sales
