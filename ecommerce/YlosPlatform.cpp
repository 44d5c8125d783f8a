/*
 * Serves the sales side's requests on web orders: reading or writing an order's state in the shop
 * database, or sending a state change through UpdateWebOrderState. The settings are fetched anew
 * for each request, and each database request opens its own connection.
 */
#include "ecommerce/YlosPlatform.h"

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosPedidos.h"
#include "ecommerce/YlosSettings.h"
#include "framework/data/fwExceptions.h"
#include "sales/SalesServices.h"

namespace talvo::ecommerce {

TYlosPlatform::TYlosPlatform(TYlosLinkSource link, TYlosWebServiceSiteSource site)
    : m_link(std::move(link))
    , m_site(std::move(site))
{
}

bool TYlosPlatform::Locate(const QString &can, int numped, int eje, sales::TYlosWebOrder &order)
{
    TYlosConnection connection(m_link());
    connection.Connect();
    // Declared after the connection, so it is destroyed before the connection it uses.
    TYlosPedidosCabSyncEstado state;
    state.SetConnection(connection);
    // When the order is missing, the caller's order is left untouched.
    if (!state.LocateOrder(can, numped, eje))
        return false;
    order.Estado = state.AsInteger(QStringLiteral("ESTADO"));
    order.Situacion = state.AsString(QStringLiteral("SITUACION"));
    return true;
}

void TYlosPlatform::WriteState(const QString &can, int numped, int eje, const sales::TYlosWebOrder &order)
{
    TYlosConnection connection(m_link());
    connection.Connect();
    TYlosPedidosCabSyncEstado state;
    state.SetConnection(connection);
    // Stops before Edit, so nothing is written for an unknown order.
    if (!state.LocateOrder(can, numped, eje))
        throw EStop(sales::FormatYlosOrderKey(can, numped, eje)
            + QStringLiteral(": Pedido no encontrado en la Base de Datos de Ylos"));
    // Edit opens the located row for changes and Post sends them; only these two fields are set,
    // never the key.
    state.Edit();
    state.SetValue(QStringLiteral("ESTADO"), order.Estado);
    state.SetValue(QStringLiteral("SITUACION"), order.Situacion);
    state.Post();
}

void TYlosPlatform::UpdateOrderState(const QString &numero, int estado, const QString &texto)
{
    UpdateWebOrderState(numero, estado, texto, m_link(), m_site());
}

void RegisterYlosPlatform(TYlosLinkSource link, TYlosWebServiceSiteSource site)
{
    sales::SalesServices::Replace(&sales::TSalesServices::ylosPlatform,
        std::make_shared<TYlosPlatform>(std::move(link), std::move(site)), "ylosPlatform");
}

} // namespace talvo::ecommerce
