#pragma once

#include <QByteArray>
#include <QString>

#include "platform/core/MessageError.h"

class QXmlStreamReader;

namespace talvo {

// A failed exchange: transport, TLS, HTTP status or a SOAP fault (whose
// faultstring is the message).
class ESOAPError : public MessageError {
public:
    using MessageError::MessageError;
};

inline const QString SoapEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The faultstring of a SOAP 1.1 fault envelope ("SOAP Fault" when it has
// none); empty when the envelope is not a fault.
QString SoapFaultText(const QByteArray &envelope);

// Moves `reader` onto the first element inside the envelope's Body; raises
// ESOAPError when there is none.
void OpenSoapBody(QXmlStreamReader &reader);

} // namespace talvo
