#pragma once

#include <QString>
#include <memory>

#include "ecommerce/ylosSyncOneWay.h"

// One installation's export of the sale price and the nine tariff prices of
// every shop article the program also has. It changes price columns of
// existing shop articles only and writes nothing to the program.
namespace talvo {
class TdcProductos;
class TdcProductosTarifas;
} // namespace talvo

namespace talvo::ecommerce {

class TYlosArticulo;
class TYlosArticuloSync;

// The installation switch of the special export (default off): the export
// window shows its tariff and stock nodes only when it is on.
bool ExportacionTarifasStocksEspecial(const QString &installationKey);

class TylosSyncTarifasEspeciales final : public TylosSyncOneWay {
    Q_OBJECT
public:
    TylosSyncTarifasEspeciales(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncTarifasEspeciales() override;

    // Every ERP_SYNC article of the shop the program has: its prices.
    void SendAll() override;
    // One article: raises when the program has no product of the code.
    void SendOne(const QVariant &key) override;
    void UpdateRemote() override;
    void FillRemote(bool isNew) override;

private:
    int decimals() const;

    TdcProductos *m_products = nullptr;
    TdcProductosTarifas *m_tariffs = nullptr;
    std::unique_ptr<TYlosArticulo> m_remote;
    std::unique_ptr<TYlosArticuloSync> m_list;
    // The code of the shop row located last: empty before the first locate
    // and after one that found nothing.
    QString m_located;
};

} // namespace talvo::ecommerce
