#pragma once

#include <QString>
#include <memory>

// The shop's order-state web service: a SOAP 1.1 rpc service (namespace
// "urn:WSDL_API_Ylos", SOAP action "urn:apiAction", service
// "WSDL_API_YlosService", port "apiPort") over the program's HTTPS
// transport. The user and password of the link go only to an https://
// address whose server is verified.
namespace talvo::ecommerce {

struct TYlosLinkSettings;

// The calls of the service the program makes. A failed exchange raises
// ESOAPError (platform/net/SoapEnvelope.h).
class apiYlosWS {
public:
    virtual ~apiYlosWS() = default;
    // The session of the user.
    virtual QString login(const QString &user, const QString &pwd) = 0;
    virtual QString call(const QString &session, const QString &method, const QString &args) = 0;
    virtual void endSession(const QString &session1) = 0;
};

// Where the service is reached from this installation.
struct TYlosWebServiceSite {
    // The host the service address defaults to (installation setting
    // "YlosWebServiceHost"): an empty address means "https://" + host +
    // "/webservice/soapserver.php".
    QString DefaultHost = {};
    // Authorities trusted beside the system's for the service's server
    // (installation setting "YlosWebServiceCAFile").
    QString ExtraCAFile = {};
    // Time-outs in milliseconds: connecting, and a send or an answer
    // without progress.
    int ConnectTimeout = 60000;
    int SendTimeout = 60000;
    int ReceiveTimeout = 120000;
};
// The installation's.
TYlosWebServiceSite YlosWebServiceSite();

// The service's address for the link's `URLWebService` (see
// TYlosWebServiceSite::DefaultHost); an address that is not https:// stops
// with a message, before anything is sent.
QString YlosWebServiceAddress(const QString &address, const TYlosWebServiceSite &site);

// The client of the service at `address` (the WSDL is not read: the calls
// are those above).
std::unique_ptr<apiYlosWS> GetYlosWS(const QString &address, const TYlosWebServiceSite &site);

// The argument of "order.update": {"order_id":"15", "CAN":"IN", "EJE": "24",
// "status":"1", "situacion": "..."}, the values escaped as JSON strings.
QString YlosOrderUpdateArgument(int numped, const QString &can, int eje, int status, const QString &situacion);

// Reports the new state of the web order behind the program order `numero`
// through the service of the link's `URLWebService`. Login failures stop
// with "Error Conectando con Web Service de Ylos. (" + the error + ")"; a
// refusal (any answer but an empty JSON string) with the answer; the session
// opened is always ended.
void UpdateWebOrderState(const QString &numero, int estado, const QString &observaciones, const TYlosLinkSettings &link,
    const TYlosWebServiceSite &site);

} // namespace talvo::ecommerce
