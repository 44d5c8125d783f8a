#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "sales/SalesDocumentServices.h"

// Orders that came from the e-commerce platforms: the Ylos key of a web
// order, the back-office pages of an order and the change of its web state
// ("Cambiar Estado en web ylos"). The platform's database and order-state
// service are reached through IYlosPlatform, which the e-commerce link puts
// in the area's services (SalesServices.h); tests put a fake.
namespace talvo {
class TfwConnection;
struct TPrestaShopParams;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;

// CAN + ":" + EJE + ":" + NUMPED.
QString FormatYlosOrderKey(const QString &can, int numped, int eje);
// CAN is the link's PedidosSerieYlos; EJE the characters 2 to 4 of the
// number as a number, NUMPED the characters 5 to 10 as an integer. A number
// whose parts do not read as numbers stops with a message.
void SplitYlosOrderNumber(
    const QString &numero, const TECommerceLinkSettings &link, QString &can, int &eje, int &numped);
// The program order number of the web order EJE/NUMPED: the letter of the
// series PedidosSerieTalvo, EJE as "000" and NUMPED as "000000" (series 9,
// year 24, number 15: "I024000015"), which SplitYlosOrderNumber reads back.
// A series without letter, a year outside 0..999 or a number outside
// 0..999999 would give a number that reads back as another web order (or
// none): it stops with a message naming the order's key.
QString MakeWebOrderNumber(const TECommerceLinkSettings &link, int eje, int numped);
// The platform's back-office page of the order; EJE with four decimals
// after a point ("24.0000").
QString YlosOrderAddress(const QString &numero, const TECommerceLinkSettings &link);
void OpenYlosOrder(const QString &numero, const TECommerceLinkSettings &link);
// The shop's back-office page of the order `eCommerceId` (null: stops with
// "Pedido no vinculado con PrestaShop"). The shop's token goes only into
// the address handed to the browser: a failure to open it names the page
// without the token.
QString PrestaShopOrderAddress(const TPrestaShopParams &shop, const QVariant &eCommerceId);
void OpenPrestaShopOrder(const TPrestaShopParams &shop, const QVariant &eCommerceId);

// One row of the platform's order table PEDCLICA.
struct TYlosWebOrder {
    int Estado = 0;
    QString Situacion;
};

class IYlosPlatform {
public:
    virtual ~IYlosPlatform() = default;
    // The web order of the key; false when the platform has none.
    virtual bool Locate(const QString &can, int numped, int eje, TYlosWebOrder &order) = 0;
    // Writes ESTADO and SITUACION of the web order of the key.
    virtual void WriteState(const QString &can, int numped, int eje, const TYlosWebOrder &order) = 0;
    // Sends the state through the platform's order-state service; a
    // refusal or a failure to connect raises EStop.
    virtual void UpdateOrderState(const QString &numero, int estado, const QString &texto) = 0;
};

// The one in the area's services (SalesServices.h); null: none.
std::shared_ptr<IYlosPlatform> YlosPlatform();

// The web states, by value: "Pendiente", "Tramitado", "Anulado", "",
// "Facturado", "Cobrado, Pendiente Entrega", "Especial".
QStringList WebOrderStateNames();
enum : int { wosPendiente = 0, wosTramitado = 1, wosEspecial = 6 };
// The smaller of `state` and "Especial".
int ClampWebState(int state);

// The state change of one web order, on a connection of its own.
class TSalesWebOrderState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSalesWebOrderState)
public:
    TSalesWebOrderState(QObject *owner, int company, const TECommerceLinkSettings &link, IYlosPlatform &platform);
    ~TSalesWebOrderState() override;

    // The caption of the follow-up text, named by its refusal.
    static const QString ObservacionesCaption;

    // Reads the order and its web order: the proposed state (the web
    // order's, capped at "Especial"; "Pendiente" when the order is not
    // here; "Tramitado" over "Pendiente" when asked) and the follow-up text.
    // A web order the platform does not have stops.
    void Prepare(const QString &numero, bool proposeTramitado);
    int NuevoEstado = 0;
    QString Observaciones;
    bool OrderFound() const { return m_found; }

    // Stores the state in the order and in the platform in one transaction;
    // "Especial" and "Tramitado" without a text are refused first.
    void Accept(int estado, const QString &observaciones);

    TfwConnection *Connection() const { return m_connection; }

private:
    bool selectOrder();

    int m_company = 0;
    TECommerceLinkSettings m_link;
    IYlosPlatform &m_platform;
    TfwConnection *m_connection = nullptr;
    TdcDocumentosVentasCab *m_cab = nullptr;
    QString m_numero;
    QString m_can;
    int m_eje = 0;
    int m_numped = 0;
    bool m_found = false;
};

} // namespace talvo::sales
