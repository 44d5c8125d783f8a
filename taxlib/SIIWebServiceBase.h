#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

class QXmlStreamWriter;

namespace talvo {

class TSoapClient;
class TSoapRequest;

// The agency's and the EU's services and where each one answers.
enum class TSIIEndpoint {
    FactEmitidas,
    FactRecibidas,
    CobrosMetalico,
    FactRecibidasPagos,
    FactEmitidasCobros,
    ValidarNIF, // production host only
    ValidarNIF_IVA, // EU host
};

struct TSIIEndpointInfo {
    const char *path;
    const char *testPort; // also the service name of the two checks
    const char *productionPort;
};
const TSIIEndpointInfo &SIIEndpointInfo(TSIIEndpoint endpoint);
// The address of a service in test or production mode, hosts from the settings.
QString SIIEndpointURL(TSIIEndpoint endpoint, bool modoPruebas);

// Namespace of the SII schema SuministroInformacion.xsd.
QString SuministroInformacionNamespace();

// Writes `data` to `path` readable by the owner only, never through a
// symbolic link. Raises with the file system's message.
void WritePrivateFile(const QString &path, const QByteArray &data);

// Common base of the SII services: titular, certificate, endpoint, the copies
// of the last request and answer beside the exchange file, and the optional
// log "Tributor.log" beside the library.
class TSIIWebServiceBase {
public:
    TSIIWebServiceBase();
    virtual ~TSIIWebServiceBase();
    TSIIWebServiceBase(const TSIIWebServiceBase &) = delete;
    TSIIWebServiceBase &operator=(const TSIIWebServiceBase &) = delete;

    QString URL;
    QString TitularNIF;
    QString TitularNombre;
    QString FicheroDataSet;
    QString DebugPath; // with trailing separator
    QString FicheroCertificado;
    QString ContrasenyaCertificado;

    bool ModoPruebas() const { return m_modoPruebas; }
    // Chooses the endpoint: each service sets URL and the port name.
    virtual void SetModoPruebas(bool value) = 0;

    bool ActiveLog() const { return m_activeLog; }
    void SetActiveLog(bool value);
    void Log(const QString &text);
    static QString LogFileName();

    TSoapClient &Client() { return *m_client; }

protected:
    virtual void SaveRequestCopy(const QString &method, QByteArray &request);
    void SaveResponseCopy(const QString &method, const QByteArray &answer);
    void AttachClientCertificate(TSoapRequest &request);
    // Sets the endpoint of the client from the table.
    void SelectEndpoint(TSIIEndpoint endpoint, bool modoPruebas);
    // One call of the service: DebugPath becomes the folder of the exchange
    // file, then the request goes out through the client with the hooks.
    QByteArray Invoke(const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody);
    // Invoke as a function object, for the helpers that build and read a port's messages.
    std::function<QByteArray(const QString &, const std::function<void(QXmlStreamWriter &)> &)> Invoker()
    {
        return [this](const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody) {
            return Invoke(method, writeBody);
        };
    }

    bool m_modoPruebas = true;

private:
    void CloseLog();
    std::unique_ptr<TSoapClient> m_client;
    bool m_activeLog = false;
    std::FILE *m_logFile = nullptr;
};

// Base of the collections and payments services: each bare "<Cobro>" or
// "<Pago>" tag of the request gets the SII information namespace.
class TSIIWebServiceBaseCobrosPagos : public TSIIWebServiceBase {
public:
    QString FTipo; // "Cobro" or "Pago"

protected:
    void SaveRequestCopy(const QString &method, QByteArray &request) override;
};

} // namespace talvo
