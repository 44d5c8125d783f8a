#pragma once

#include <functional>

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosWebService.h"
#include "sales/SalesWebOrders.h"

// The ylos shop as the sales area reaches it (SalesServices): the link's
// settings for the sales documents (IECommerceLink) and the state of a web
// order (IYlosPlatform), written straight into the shop's order header
// (TYlosPedidosCabSyncEstado) or, when the link has `URLWebService`, sent
// through the order-state service.
namespace talvo::ecommerce {

struct TYlosLinkSettings;

using TYlosWebServiceSiteSource = std::function<TYlosWebServiceSite()>;

class TYlosPlatform final : public sales::IYlosPlatform {
public:
    TYlosPlatform(TYlosLinkSource link, TYlosWebServiceSiteSource site);

    // On a connection of their own, made from the settings of the moment.
    bool Locate(const QString &can, int numped, int eje, sales::TYlosWebOrder &order) override;
    // Re-reads the row, then writes ESTADO and SITUACION; a row gone stops
    // with the key and ": Pedido no encontrado en la Base de Datos de Ylos".
    void WriteState(const QString &can, int numped, int eje, const sales::TYlosWebOrder &order) override;
    void UpdateOrderState(const QString &numero, int estado, const QString &texto) override;

private:
    TYlosLinkSource m_link;
    TYlosWebServiceSiteSource m_site;
};

// Puts the shop in the sales area's services (TSalesServices::ylosPlatform).
void RegisterYlosPlatform(TYlosLinkSource link, TYlosWebServiceSiteSource site);

} // namespace talvo::ecommerce
