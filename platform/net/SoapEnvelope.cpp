/*
 * Reads SOAP 1.1 envelopes as a forward-only stream. SoapFaultText looks for a fault with a reader
 * of its own, so the same bytes can afterwards be given to a fresh reader for OpenSoapBody, which
 * leaves it on the payload.
 */
#include "platform/net/SoapEnvelope.h"

#include <QXmlStreamReader>

namespace talvo {

QString SoapFaultText(const QByteArray &envelope)
{
    QXmlStreamReader reader(envelope);
    while (reader.readNextStartElement()) {
        // Name and namespace are compared, not the prefix, which each server chooses freely.
        if (reader.name() == QLatin1String("Fault") && reader.namespaceUri() == SoapEnvelopeNamespace) {
            QString faultString;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("faultstring"))
                    faultString = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    reader.skipCurrentElement();
            }
            // A fault without a text still gives a non-empty result, because callers take empty to
            // mean no fault.
            return faultString.isEmpty() ? QStringLiteral("SOAP Fault") : faultString;
        }
        if (reader.name() != QLatin1String("Envelope") && reader.name() != QLatin1String("Body"))
            return QString();
    }
    return QString();
}

void OpenSoapBody(QXmlStreamReader &reader)
{
    if (reader.readNextStartElement() && reader.name() == QLatin1String("Envelope")
        && reader.namespaceUri() == SoapEnvelopeNamespace) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Body") && reader.namespaceUri() == SoapEnvelopeNamespace) {
                if (reader.readNextStartElement())
                    return;
                break;
            }
            // Steps over a whole sibling such as Header, so that its children are not taken for
            // the Body.
            reader.skipCurrentElement();
        }
    }
    // Malformed XML is reported with the parser's own text; a well-formed answer without a payload
    // gets the message below.
    if (reader.hasError())
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.errorString());
    throw ESOAPError(QStringLiteral("Invalid SOAP answer: no body element"));
}

} // namespace talvo
