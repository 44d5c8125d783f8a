#pragma once

#include "reports/fwQueryReport.h"

// "Alérgenos Conjunto": each component line of each kit with the allergens
// of its component.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosCategorias;
class TdcProductosConjuntos;
} // namespace talvo

namespace talvo::products {

class TqrConjuntosAlergenos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrConjuntosAlergenos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductosConjuntos *Conjuntos = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *Categorias = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    // The product card on the line's component.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The allergens of the current line's component, ", "-joined.
    QString ComponentAllergens() const;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::products
