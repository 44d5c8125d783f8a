#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// ESOAPError and OpenSoapBody, which read the answers.
#include "platform/net/SoapEnvelope.h"

class QXmlStreamWriter;

namespace talvo {

class TClientCertificate;

// The HTTP request of one call, as the before-post hook sees it.
class TSoapRequest final {
public:
    // The certificate presented to the server; `failureText` is the error
    // raised when the TLS layer refuses it.
    void SetClientCertificate(std::shared_ptr<const TClientCertificate> certificate, const QString &failureText);
    const std::shared_ptr<const TClientCertificate> &ClientCertificate() const { return m_certificate; }
    const QString &CertificateFailureText() const { return m_failureText; }

private:
    std::shared_ptr<const TClientCertificate> m_certificate;
    QString m_failureText;
};

// SOAP 1.1 document/literal client over HTTPS (libcurl + OpenSSL). The body
// is the literal root element the caller writes; the server is verified
// (chain and host name) against the system authorities plus `ExtraCAFile`.
// A call blocks until the answer, a failure or a time-out.
class TSoapClient final {
public:
    TSoapClient();
    ~TSoapClient();
    TSoapClient(const TSoapClient &) = delete;
    TSoapClient &operator=(const TSoapClient &) = delete;

    QString ServiceName;
    QString PortName;
    QString URL;
    QString ExtraCAFile;
    // Time-outs in milliseconds: connecting, and any stretch of a send or an
    // answer without progress.
    int ConnectTimeout = 1200000;
    int SendTimeout = 1200000;
    int ReceiveTimeout = 1200000;

    // Hooks: the whole request envelope before it goes out (it may be
    // rewritten), the answer as it came, and the HTTP request before posting.
    std::function<void(const QString &method, QByteArray &request)> OnBeforeExecute;
    std::function<void(const QString &method, const QByteArray &answer)> OnAfterExecute;
    std::function<void(TSoapRequest &request)> OnBeforePost;

    // Posts an envelope around the body element that `writeBody` writes and
    // returns the answer envelope. Raises ESOAPError (and whatever a hook raises).
    QByteArray Invoke(const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody);
};

} // namespace talvo
