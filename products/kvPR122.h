#pragma once

#include <QStringList>

#include "reports/fwQueryReport.h"

// "Listado Alérgenos": kits only, each with the allergens of the kit and of
// all its components at any depth; a row opens the kit card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosCategorias;
} // namespace talvo

namespace talvo::products::kvPR122 {

class TqrProductos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *Categorias = nullptr;

    bool SoloConAlergenos() const;
    void SetSoloConAlergenos(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    // Leaves out products that are no kits, and kits without allergens when
    // "Solo con Alérgenos" is on.
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // Whether `producto` has component lines.
    bool IsKit(const QString &producto);

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_kit = nullptr;
    QStringList m_allergens;
};

} // namespace talvo::products::kvPR122
