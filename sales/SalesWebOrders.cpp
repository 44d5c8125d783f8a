#include "sales/SalesWebOrders.h"

#include <QUrl>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwExecut.h"
#include "masterdata/WebShopParams.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo::sales {

namespace {

int numberPart(const QString &numero, int from, int length)
{
    bool ok = false;
    const int value = numero.mid(from, length).trimmed().toInt(&ok);
    if (!ok)
        throw EStop(QStringLiteral("El número de pedido ") + numero
            + QStringLiteral(" no tiene la forma de un pedido de Ylos."));
    return value;
}

// Hands the address to the browser; `shown` is what a failure may name.
void openAddress(const QString &address, const QString &shown)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && Desktop()->OpenUrl(url))
        return;
    throw EStop(QStringLiteral("No se ha podido abrir la dirección: ") + shown);
}

} // namespace

QString FormatYlosOrderKey(const QString &can, int numped, int eje)
{
    return can + QLatin1Char(':') + QString::number(eje) + QLatin1Char(':') + QString::number(numped);
}

void SplitYlosOrderNumber(
    const QString &numero, const TECommerceLinkSettings &link, QString &can, int &eje, int &numped)
{
    can = link.PedidosSerieYlos;
    eje = numberPart(numero, 1, 3);
    numped = numberPart(numero, 4, 6);
}

QString YlosOrderAddress(const QString &numero, const TECommerceLinkSettings &link)
{
    QString can;
    int eje = 0, numped = 0;
    SplitYlosOrderNumber(numero, link, can, eje, numped);
    return link.URLBackoffice + QStringLiteral("msg=PedclicaEdit&NUMPED=") + QString::number(numped)
        + QStringLiteral("&CAN=") + QString::fromLatin1(QUrl::toPercentEncoding(can)) + QStringLiteral("&EJE=")
        + QString::number(eje);
}

void OpenYlosOrder(const QString &numero, const TECommerceLinkSettings &link)
{
    const QString address = YlosOrderAddress(numero, link);
    openAddress(address, address);
}

QString PrestaShopOrderAddress(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    if (!eCommerceId.isValid() || eCommerceId.isNull())
        throw EStop(QStringLiteral("Pedido no vinculado con PrestaShop"));
    return PrestaShopPageAddress(shop, TPrestaShopArea::Orders, QString::number(eCommerceId.toLongLong()));
}

void OpenPrestaShopOrder(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    TPrestaShopParams withoutToken = shop;
    withoutToken.TokenPedidos.clear();
    openAddress(PrestaShopOrderAddress(shop, eCommerceId), PrestaShopOrderAddress(withoutToken, eCommerceId));
}

QStringList WebOrderStateNames()
{
    return {QStringLiteral("Pendiente"), QStringLiteral("Tramitado"), QStringLiteral("Anulado"), QString(),
        QStringLiteral("Facturado"), QStringLiteral("Cobrado, Pendiente Entrega"), QStringLiteral("Especial")};
}

const QString TSalesWebOrderState::ObservacionesCaption = QStringLiteral("Obs. Seguimento Web");

TSalesWebOrderState::TSalesWebOrderState(
    QObject *owner, int company, const TECommerceLinkSettings &link, IYlosPlatform &platform)
    : QObject(owner)
    , m_company(company)
    , m_link(link)
    , m_platform(platform)
    , m_connection(new TfwConnection(this))
{
    m_connection->Open();
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QString(), m_connection, TfwContext {.Company = company});
    m_cab->SetTipoDoc(sdkOrder);
}

TSalesWebOrderState::~TSalesWebOrderState() = default;

bool TSalesWebOrderState::selectOrder()
{
    return m_cab->SelectByPKInCompany(m_company, QVariantList {sdkOrder, m_numero}) && !m_cab->IsEmpty();
}

void TSalesWebOrderState::Prepare(const QString &numero, bool proposeTramitado)
{
    m_numero = numero;
    m_found = selectOrder();
    SplitYlosOrderNumber(numero, m_link, m_can, m_eje, m_numped);
    TYlosWebOrder web;
    if (!m_platform.Locate(m_can, m_numped, m_eje, web))
        throw EStop(FormatYlosOrderKey(m_can, m_numped, m_eje)
            + QStringLiteral(": Pedido no encontrado en la Base de Datos de Ylos"));
    NuevoEstado = m_found ? qMin(web.Estado, int(wosEspecial)) : wosPendiente;
    if (proposeTramitado && NuevoEstado == wosPendiente)
        NuevoEstado = wosTramitado;
    Observaciones = web.Situacion;
}

void TSalesWebOrderState::Accept(int estado, const QString &observaciones)
{
    if (estado == wosEspecial)
        throw EStop(QStringLiteral("No es posible cambiar a Estado Especial desde TALVO"));
    if (estado == wosTramitado && observaciones.trimmed().isEmpty())
        throw EStop(QStringLiteral("Debe rellenar el campo \"") + ObservacionesCaption
            + QStringLiteral("\" cuando el nuevo estado es Tramitado "));
    TfwTransaction transaction(*m_connection);
    if (selectOrder()) {
        m_cab->Edit();
        m_cab->WebEstatus->setAsInteger(estado);
        m_cab->ComentarioCliente->setAsString(observaciones);
        m_cab->Post();
    }
    if (!m_link.URLWebService.isEmpty())
        m_platform.UpdateOrderState(m_numero, estado, observaciones);
    else
        m_platform.WriteState(m_can, m_numped, m_eje, TYlosWebOrder {.Estado = estado, .Situacion = observaciones});
    transaction.Commit();
}

} // namespace talvo::sales
