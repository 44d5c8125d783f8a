#include "taxlib/SIIValidarNIF.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/core/MessageError.h"
#include "taxlib/SIICertificate.h"
#include "taxlib/SIIWebServiceBase.h"
#include "taxlib/SoapClient.h"
#include "taxlib/TributorSettings.h"

namespace talvo {

namespace {

const QString VNifFolder = QStringLiteral(
    "http://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/burt/jdit/ws/");

// Texts of the children of the current element, by local name; the reader
// ends on the element's end.
template<class Handler> void ReadChildren(QXmlStreamReader &reader, Handler &&handler)
{
    while (reader.readNextStartElement())
        handler(reader);
}

void CheckAnswer(QXmlStreamReader &reader)
{
    if (reader.hasError())
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.errorString());
}

void PrepareClient(TSoapClient &client, TSIIEndpoint endpoint)
{
    const TSIIEndpointInfo &info = SIIEndpointInfo(endpoint);
    client.ServiceName = QString::fromLatin1(info.testPort);
    client.PortName = QString::fromLatin1(info.productionPort);
    client.ExtraCAFile = TTributorSettings::Load().ExtraCAFile;
}

} // namespace

QString VNifV2EntNamespace()
{
    return VNifFolder + QStringLiteral("VNifV2Ent.xsd");
}

QString VNifV2SalNamespace()
{
    return VNifFolder + QStringLiteral("VNifV2Sal.xsd");
}

QString CheckVatTypesNamespace()
{
    return QStringLiteral("urn:ec.europa.eu:taxud:vies:services:checkVat:types");
}

TSIIValidarNIF::TSIIValidarNIF()
    : m_client(std::make_unique<TSoapClient>())
{
    PrepareClient(*m_client, TSIIEndpoint::ValidarNIF);
    m_client->OnBeforePost = [this](TSoapRequest &request) {
        if (!FicheroCertificado.isEmpty())
            LoadCertificateFromFile(FicheroCertificado, ContrasenyaCertificado, request);
        else
            FindCertificateInStore(TitularNIF, request);
    };
}

TSIIValidarNIF::~TSIIValidarNIF()
{
    ContrasenyaCertificado.fill(QChar(0));
}

bool TSIIValidarNIF::ValidarNIF(const QString &nif, const QString &nombre, QString &nombreSII)
{
    nombreSII.clear();
    bool result = false;
    try {
        m_client->URL = SIIEndpointURL(TSIIEndpoint::ValidarNIF, false);
        const QByteArray answer = m_client->Invoke(QStringLiteral("VNifV2"), [&](QXmlStreamWriter &w) {
            const QString ns = VNifV2EntNamespace();
            w.writeNamespace(ns, QStringLiteral("vnif"));
            w.writeStartElement(ns, QStringLiteral("VNifV2Ent"));
            w.writeStartElement(ns, QStringLiteral("Contribuyente"));
            w.writeTextElement(ns, QStringLiteral("Nif"), nif);
            w.writeTextElement(ns, QStringLiteral("Nombre"), nombre);
            w.writeEndElement();
            w.writeEndElement();
        });
        QXmlStreamReader reader(answer);
        OpenSoapBody(reader);
        if (reader.name() != QLatin1String("VNifV2Sal"))
            throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.name().toString());
        ReadChildren(reader, [&](QXmlStreamReader &r) {
            if (r.name() != QLatin1String("Contribuyente")) {
                r.skipCurrentElement();
                return;
            }
            QString name, resultado;
            ReadChildren(r, [&](QXmlStreamReader &c) {
                if (c.name() == QLatin1String("Nombre"))
                    name = c.readElementText();
                else if (c.name() == QLatin1String("Resultado"))
                    resultado = c.readElementText();
                else
                    c.skipCurrentElement();
            });
            // With several identified entries the last one's name stays.
            if (resultado.compare(QLatin1String("IDENTIFICADO"), Qt::CaseInsensitive) == 0) {
                nombreSII = name;
                result = true;
            }
        });
        CheckAnswer(reader);
    } catch (const MessageError &e) {
        nombreSII.clear();
        throw MessageError(QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF ") + e.message());
    }
    return result;
}

TSIIValidarNIF_IVA::TSIIValidarNIF_IVA()
    : m_client(std::make_unique<TSoapClient>())
{
    PrepareClient(*m_client, TSIIEndpoint::ValidarNIF_IVA);
}

TSIIValidarNIF_IVA::~TSIIValidarNIF_IVA()
{
    ContrasenyaCertificado.fill(QChar(0));
}

bool TSIIValidarNIF_IVA::ValidarNIF_IVA(const QString &nif, const QString &, QString &nombreOficial)
{
    nombreOficial.clear();
    m_client->URL = SIIEndpointURL(TSIIEndpoint::ValidarNIF_IVA, false);
    const QByteArray answer = m_client->Invoke(QStringLiteral("checkVat"), [&](QXmlStreamWriter &w) {
        const QString ns = CheckVatTypesNamespace();
        w.writeNamespace(ns, QStringLiteral("tns1"));
        w.writeStartElement(ns, QStringLiteral("checkVat"));
        w.writeTextElement(ns, QStringLiteral("countryCode"), nif.left(2));
        w.writeTextElement(ns, QStringLiteral("vatNumber"), nif.mid(2));
        w.writeEndElement();
    });
    QXmlStreamReader reader(answer);
    OpenSoapBody(reader);
    if (reader.name() != QLatin1String("checkVatResponse"))
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.name().toString());
    bool valid = false;
    QString name;
    ReadChildren(reader, [&](QXmlStreamReader &r) {
        if (r.name() == QLatin1String("valid")) {
            const QString v = r.readElementText().trimmed();
            valid = v == QLatin1String("true") || v == QLatin1String("1");
        } else if (r.name() == QLatin1String("name")) {
            name = r.readElementText();
        } else {
            r.skipCurrentElement();
        }
    });
    CheckAnswer(reader);
    if (!valid)
        return false;
    nombreOficial = name;
    return true;
}

} // namespace talvo
