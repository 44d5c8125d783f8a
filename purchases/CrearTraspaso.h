#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// Stock transfers written from code: a numbered header from one warehouse to
// another and its lines, each line of a product carrying the product's own
// name, variants and unit. It works on the caller's connection and never
// commits or posts: the caller fills in the rest, posts and commits.
namespace talvo {
class TfwConnection;
class TdcContadores;
class TdcProductos;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;
class TkvPeriodoProtegidoAlmacen2;
} // namespace talvo

namespace talvo::purchases {

// The product's name, variants, base unit and the free fields it has set.
void FillTransferLineFromProduct(TdcTraspasosProductosLin &line, const TdcProductos &product);

class TpuTraspaso final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuTraspaso)
public:
    // The transfers of `company`; new headers take the user's work centre.
    TpuTraspaso(QObject *owner, TfwConnection *connection, int company, const QString &centroUsuario);
    ~TpuTraspaso() override;

    // A new, unposted header numbered from counter 15 in `serie` at
    // `fecha`. A date inside the protected stock period stops (EStop); the
    // line numbering starts again.
    TdcTraspasosProductosCab *CreateHeader(
        int serie, const QString &almacenOrigen, const QDate &fecha, const QString &almacenDestino);
    // A new, unposted line of the (posted) header, numbered 10000 after the
    // last one. A product that does not exist stops it.
    TdcTraspasosProductosLin *AddLine(const QString &producto, const QString &descripcion, Currency unidades,
        Currency cantidad, const QString &almacenDestino, const QString &almacenOrigen);

    TdcTraspasosProductosCab *Header() const { return m_cab; }
    TdcTraspasosProductosLin *Lines() const { return m_lin; }

private:
    int m_company;
    QString m_centroUsuario;
    TdcTraspasosProductosCab *m_cab = nullptr;
    TdcTraspasosProductosLin *m_lin = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcProductos *m_productos = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_periodo = nullptr;
    int m_linea = 0;
};

} // namespace talvo::purchases
