#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"

// "Crear Orden de Producción" from a sales order line: one planned order of
// the line's kit, its component list taken from the line's own component
// rows, and the line linked to it, all in one transaction or nothing.
namespace talvo {

class TfwConnection;
class TdcContadores;
class TdcProductos;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCabComponentes;
namespace sales {
class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcDocumentosVentasLinComponentes;
} // namespace sales

QString NoKitsToProduceText(); // "No hay Conjuntos Pendientes de Producir para esta OP"

class TOrderFromSalesLine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOrderFromSalesLine)
public:
    // Works on `connection` (the window's own) for the context's company.
    TOrderFromSalesLine(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TOrderFromSalesLine() override;

    // Creates the order of line `linea` of sales order `pedido`, dated
    // `fecha`, produced in `almacen`, and links the line to it, committed;
    // the new number, empty when the line has nothing to produce (already
    // linked, no product, no units, or no components and no kit). Any error
    // rolls everything back and passes on.
    QString Create(const QString &pedido, int linea, const QDate &fecha, const QString &almacen);

    TdcContadores *Contadores() const { return m_contadores; }

private:
    QString create(const QString &pedido, int linea, const QDate &fecha, const QString &almacen);
    QString appendHeader(const QDate &fecha, const QString &almacen);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    sales::TdcDocumentosVentasCab *m_cab = nullptr;
    sales::TdcDocumentosVentasLin *m_lin = nullptr;
    sales::TdcDocumentosVentasLinComponentes *m_linComp = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcOrdenesProduccionCab *m_op = nullptr;
    TdcOrdenesProduccionCabComponentes *m_opComp = nullptr;
    TdcContadores *m_contadores = nullptr;
};

} // namespace talvo
