#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/net/SoapEnvelope.h"

namespace talvo {

struct TSoapRpcArgument {
    QString Name;
    QString Value; // sent as xsd:string
};

// The request envelope of a SOAP 1.1 rpc/encoded call: the element `method`
// of `ns` holding one element per argument, written in ISO-8859-1 with every
// character outside it as a character reference. A text holding a control
// character XML cannot carry raises ESOAPError.
QByteArray SoapRpcEnvelope(const QString &ns, const QString &method, const QList<TSoapRpcArgument> &arguments);

// A client of a SOAP 1.1 rpc service over the HTTPS transport (HttpsPost.h).
class TSoapRpcClient final {
public:
    QString URL;
    QString Namespace;
    QString SOAPAction;
    QString ExtraCAFile;
    int ConnectTimeout = 60000;
    int SendTimeout = 60000;
    int ReceiveTimeout = 120000;

    // Posts the call and returns the text of its return value (the first
    // element inside the answer's response element; empty when there is
    // none). A failed exchange, an answer that is not a SOAP envelope, a
    // SOAP fault or an HTTP error status raise ESOAPError.
    QString Call(const QString &method, const QList<TSoapRpcArgument> &arguments) const;
};

} // namespace talvo
