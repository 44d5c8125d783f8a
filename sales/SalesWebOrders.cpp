/*
 * Translates between the program's order numbers and the keys of the web shops, opens the matching
 * back-office pages and changes the state of a web order on both sides. An order number is a
 * series letter, three digits of EJE and six of NUMPED; MakeWebOrderNumber builds it and
 * SplitYlosOrderNumber takes it apart. For a state change, Prepare must run first: it stores the
 * number and the platform key that Accept writes to.
 */
#include "sales/SalesWebOrders.h"

#include <QUrl>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/WebShopParams.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/Routines.h"

namespace talvo::sales {

namespace {

// Spaces around the digits are tolerated, but an empty or non-numeric piece throws, so a number
// that is too short is rejected here.
int numberPart(const QString &numero, int from, int length)
{
    bool ok = false;
    const int value = numero.mid(from, length).trimmed().toInt(&ok);
    if (!ok)
        throw EStop(QStringLiteral("El número de pedido ") + numero
            + QStringLiteral(" no tiene la forma de un pedido de Ylos."));
    return value;
}

} // namespace

QString FormatYlosOrderKey(const QString &can, int numped, int eje)
{
    return can + QLatin1Char(':') + QString::number(eje) + QLatin1Char(':') + QString::number(numped);
}

// "A025000123" gives eje 25 and numped 123. The letter is not looked at: `can` comes from the
// link's settings.
void SplitYlosOrderNumber(
    const QString &numero, const TECommerceLinkSettings &link, QString &can, int &eje, int &numped)
{
    can = link.PedidosSerieYlos;
    eje = numberPart(numero, 1, 3);
    numped = numberPart(numero, 4, 6);
}

QString MakeWebOrderNumber(const TECommerceLinkSettings &link, int eje, int numped)
{
    const QString letter = SeriesLetter(link.PedidosSerieTalvo);
    if (letter.isEmpty())
        throw EStop(FormatYlosOrderKey(link.PedidosSerieYlos, numped, eje)
            + QStringLiteral(": no se recibe porque el enlace con Ylos no tiene la Serie Destino Talvo."));
    // arg() pads but does not cut, so 1000 would take four places and push the digits out of the
    // positions SplitYlosOrderNumber reads. Within range, 25 and 123 become 025 and 000123.
    if (eje < 0 || eje > 999 || numped < 0 || numped > 999999)
        throw EStop(FormatYlosOrderKey(link.PedidosSerieYlos, numped, eje)
            + QStringLiteral(": no se recibe porque su año (EJE) debe estar entre 0 y 999 y su número (NUMPED) "
                             "entre 0 y 999999 para formar el número de pedido."));
    return letter + QStringLiteral("%1%2").arg(eje, 3, 10, QLatin1Char('0')).arg(numped, 6, 10, QLatin1Char('0'));
}

QString YlosOrderAddress(const QString &numero, const TECommerceLinkSettings &link)
{
    QString can;
    int eje = 0, numped = 0;
    SplitYlosOrderNumber(numero, link, can, eje, numped);
    // EJE is sent with four decimals, 25 as 25.0000, while NUMPED goes as a plain integer.
    return link.URLBackoffice + QStringLiteral("msg=PedclicaEdit&NUMPED=") + QString::number(numped)
        + QStringLiteral("&CAN=") + QString::fromLatin1(QUrl::toPercentEncoding(can)) + QStringLiteral("&EJE=")
        + QString::number(eje, 'f', 4);
}

void OpenYlosOrder(const QString &numero, const TECommerceLinkSettings &link)
{
    const QString address = YlosOrderAddress(numero, link);
    OpenBackOfficePage(address, address);
}

QString PrestaShopOrderAddress(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    // Checked before the conversion, since toLongLong would turn a null id into 0 and address an
    // order 0.
    if (!eCommerceId.isValid() || eCommerceId.isNull())
        throw EStop(QStringLiteral("Pedido no vinculado con PrestaShop"));
    return PrestaShopPageAddress(shop, TPrestaShopArea::Orders, QString::number(eCommerceId.toLongLong()));
}

void OpenPrestaShopOrder(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    if (!eCommerceId.isValid() || eCommerceId.isNull())
        throw EStop(QStringLiteral("Pedido no vinculado con PrestaShop"));
    OpenPrestaShopPage(shop, TPrestaShopArea::Orders, QString::number(eCommerceId.toLongLong()));
}

QStringList WebOrderStateNames()
{
    // The position is the state's number; the empty text fills place 3 so that Facturado stays at
    // 4.
    return {QStringLiteral("Pendiente"), QStringLiteral("Tramitado"), QStringLiteral("Anulado"), QString(),
        QStringLiteral("Facturado"), QStringLiteral("Cobrado, Pendiente Entrega"), QStringLiteral("Especial")};
}

int ClampWebState(int state)
{
    // Limits the upper end only: a state beyond wosEspecial is taken as wosEspecial, and lower
    // ones pass unchanged.
    return qMin(state, int(wosEspecial));
}

const QString TSalesWebOrderState::ObservacionesCaption = QStringLiteral("Obs. Seguimento Web");

// Opens a connection of its own, owned through the QObject parent, so Accept's transaction does
// not run on the caller's connection. It must be open before the order component is created on it.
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

// Loads what the dialog proposes. Throws if the number cannot be split or the platform does not
// have the order; an order missing from the local table is accepted.
void TSalesWebOrderState::Prepare(const QString &numero, bool proposeTramitado)
{
    m_numero = numero;
    m_found = selectOrder();
    SplitYlosOrderNumber(numero, m_link, m_can, m_eje, m_numped);
    TYlosWebOrder web;
    if (!m_platform.Locate(m_can, m_numped, m_eje, web))
        throw EStop(FormatYlosOrderKey(m_can, m_numped, m_eje)
            + QStringLiteral(": Pedido no encontrado en la Base de Datos de Ylos"));
    // Without a local order the proposal starts from wosPendiente, whatever state the platform
    // reports.
    NuevoEstado = m_found ? ClampWebState(web.Estado) : wosPendiente;
    // Only a pending order is moved on; one already invoiced or cancelled keeps its state.
    if (proposeTramitado && NuevoEstado == wosPendiente)
        NuevoEstado = wosTramitado;
    Observaciones = web.Situacion;
}

// Both refusals come before the transaction, so they leave the order and the platform untouched.
void TSalesWebOrderState::Accept(int estado, const QString &observaciones)
{
    if (estado == wosEspecial)
        throw EStop(QStringLiteral("No es posible cambiar a Estado Especial desde TALVO"));
    if (estado == wosTramitado && observaciones.trimmed().isEmpty())
        throw EStop(QStringLiteral("Debe rellenar el campo \"") + ObservacionesCaption
            + QStringLiteral("\" cuando el nuevo estado es Tramitado "));
    TfwTransaction transaction(*m_connection);
    // Selects the order again inside the transaction instead of relying on the row read by
    // Prepare. If it is not there, only the platform is updated.
    if (selectOrder()) {
        m_cab->Edit();
        m_cab->WebEstatus->setAsInteger(estado);
        m_cab->ComentarioCliente->setAsString(observaciones);
        m_cab->Post();
    }
    // With a web service configured the state goes by order number, otherwise by the platform key
    // from Prepare. The call precedes Commit so that an exception from the platform leaves the
    // local change uncommitted.
    if (!m_link.URLWebService.isEmpty())
        m_platform.UpdateOrderState(m_numero, estado, observaciones);
    else
        m_platform.WriteState(m_can, m_numped, m_eje, TYlosWebOrder {.Estado = estado, .Situacion = observaciones});
    transaction.Commit();
}

} // namespace talvo::sales
