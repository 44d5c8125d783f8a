/*
 * Tells the shop over SOAP that a web order has changed state. UpdateWebOrderState leads the
 * exchange: it splits the program's order number, settles the address, logs in, sends
 * "order.update" and ends the session before it judges the answer. GetYlosWS makes the clients and
 * passes their address through YlosWebServiceAddress, so the https rule holds for each of them.
 * The session is a plain text that the caller carries from login to the later calls.
 */
#include "ecommerce/YlosWebService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosSettings.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "platform/net/SoapRpc.h"
#include "sales/SalesWebOrders.h"
#include "shell/core/ProgramStart.h"

namespace talvo::ecommerce {

namespace {

const QString ServiceNamespace = QStringLiteral("urn:WSDL_API_Ylos");
const QString ServiceAction = QStringLiteral("urn:apiAction");

// Keeps no session of its own: login hands it to the caller, who gives it back with each later
// call. That is what lets one object log in and another make the call. The parameter names are
// part of the message, "session1" in endSession included.
class TYlosWebService final : public apiYlosWS {
public:
    TYlosWebService(const QString &address, const TYlosWebServiceSite &site)
    {
        m_client.URL = address;
        m_client.Namespace = ServiceNamespace;
        m_client.SOAPAction = ServiceAction;
        m_client.ExtraCAFile = site.ExtraCAFile;
        m_client.ConnectTimeout = site.ConnectTimeout;
        m_client.SendTimeout = site.SendTimeout;
        m_client.ReceiveTimeout = site.ReceiveTimeout;
    }

    QString login(const QString &user, const QString &pwd) override
    {
        return m_client.Call(QStringLiteral("login"), {{QStringLiteral("user"), user}, {QStringLiteral("pwd"), pwd}});
    }
    QString call(const QString &session, const QString &method, const QString &args) override
    {
        return m_client.Call(QStringLiteral("call"),
            {{QStringLiteral("session"), session}, {QStringLiteral("method"), method}, {QStringLiteral("args"), args}});
    }
    void endSession(const QString &session1) override
    {
        m_client.Call(QStringLiteral("endSession"), {{QStringLiteral("session1"), session1}});
    }

private:
    TSoapRpcClient m_client;
};

// The contents of a JSON string: quotes, backslashes and control characters
// escaped.
QString JsonText(const QString &value)
{
    // QJsonDocument writes whole documents, so the value travels as the only element of an array.
    // The text a"b becomes ["a\"b"], eight bytes, and the four from position 2 are a\"b. The cut
    // falls on ASCII characters, so UTF-8 text inside is not split.
    const QByteArray array = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // ["..."]: the quoted string between the brackets.
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

} // namespace

// Only the host and the authorities file come from the installation's settings; the time-outs keep
// the defaults of the structure. The settings are read again on each call, and a missing one reads
// as empty.
TYlosWebServiceSite YlosWebServiceSite()
{
    TfwApplicationRegistry registry(InstallationKey());
    TYlosWebServiceSite site;
    site.DefaultHost = registry.ReadString(QStringLiteral("YlosWebServiceHost"), QString()).trimmed();
    site.ExtraCAFile = registry.ReadString(QStringLiteral("YlosWebServiceCAFile"), QString()).trimmed();
    return site;
}

// An address in the link wins over the default host, and blanks alone count as no address. With
// neither of them there is nothing to call, and EStop tells the user which two settings are empty.
QString YlosWebServiceAddress(const QString &address, const TYlosWebServiceSite &site)
{
    if (address.trimmed().isEmpty() && site.DefaultHost.isEmpty())
        throw EStop(QStringLiteral("El enlace con Ylos no tiene la dirección del servicio web (URL WebService) y la "
                                   "instalación no indica su servidor por defecto (YlosWebServiceHost)."));
    const QString result = address.trimmed().isEmpty()
        ? QStringLiteral("https://") + site.DefaultHost + QStringLiteral("/webservice/soapserver.php")
        : address.trimmed();
    // The check runs on the final text, so an address built from the default host goes through it
    // too. The message leaves out any user and password written inside the address.
    const QUrl url(result);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        throw EStop(QStringLiteral("El usuario y la contraseña del enlace con Ylos sólo se envían a un servicio web "
                                   "https:// con su servidor verificado: ")
            + url.toDisplayString(QUrl::RemoveUserInfo));
    return result;
}

std::unique_ptr<apiYlosWS> GetYlosWS(const QString &address, const TYlosWebServiceSite &site)
{
    return std::make_unique<TYlosWebService>(YlosWebServiceAddress(address, site), site);
}

// The numbers are sent as quoted texts as well. Only can and situacion are escaped, since digits
// and a sign need no escaping; a quote in the remarks would otherwise end the JSON string early.
QString YlosOrderUpdateArgument(int numped, const QString &can, int eje, int status, const QString &situacion)
{
    return QStringLiteral("{\"order_id\":\"") + QString::number(numped) + QStringLiteral("\", \"CAN\":\"")
        + JsonText(can) + QStringLiteral("\", \"EJE\": \"") + QString::number(eje) + QStringLiteral("\",\"status\":\"")
        + QString::number(status) + QStringLiteral("\", \"situacion\": \"") + JsonText(situacion)
        + QStringLiteral("\"}");
}

void UpdateWebOrderState(const QString &numero, int estado, const QString &observaciones, const TYlosLinkSettings &link,
    const TYlosWebServiceSite &site)
{
    QString can;
    int eje = 0, numped = 0;
    sales::SplitYlosOrderNumber(numero, SalesLinkSettings(link), can, eje, numped);
    // The address is settled outside the try, so a refusal of it reaches the user in its own words
    // and not as a connection error.
    const QString address = YlosWebServiceAddress(link.URLWebService, site);

    std::unique_ptr<apiYlosWS> service;
    QString session;
    // When the login fails there is no session yet, so this path has none to end.
    try {
        service = GetYlosWS(address, site);
        session = service->login(link.ConnectUser, link.ConnectPassword);
    } catch (const MessageError &e) {
        throw EStop(QStringLiteral("Error Conectando con Web Service de Ylos. (") + e.message() + QLatin1Char(')'));
    }
    // The session ends whatever the call gave; a failure to end it does not
    // hide the outcome of the call.
    const auto endSession = [&] {
        try {
            service->endSession(session);
        } catch (const MessageError &) {
        }
    };
    QString answer;
    try {
        // A client made for this one call sends the update, tied to the login by the session text
        // alone; service is kept for ending the session.
        answer = GetYlosWS(address, site)
                     ->call(session, QStringLiteral("order.update"),
                         YlosOrderUpdateArgument(numped, can, eje, estado, observaciones));
    } catch (const MessageError &e) {
        endSession();
        throw EStop(e.message());
    }
    endSession();
    // Success is the two-character answer "", an empty JSON string. A blank answer is not a
    // confirmation and gets a message of its own, because there would be no text to show; anything
    // else is shown as it came.
    if (answer.trimmed() != QLatin1String("\"\""))
        throw EStop(answer.trimmed().isEmpty()
                ? QStringLiteral("El servicio web de Ylos no ha confirmado el cambio de estado del pedido ") + numero
                : answer);
}

} // namespace talvo::ecommerce
