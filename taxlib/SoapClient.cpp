/*
 * Builds a SOAP envelope, posts it over HTTPS and turns transport errors, SOAP faults and bad
 * statuses into ESOAPError. Invoke runs OnBeforeExecute, then OnBeforePost, then the post, then
 * OnAfterExecute. A certificate that a hook stores in TSoapRequest reaches OpenSSL through a
 * callback handed to PostHttps.
 */
#include "taxlib/SoapClient.h"

#include <QXmlStreamWriter>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/net/HttpsPost.h"
#include "taxlib/ClientCertificate.h"

namespace talvo {

void TSoapRequest::SetClientCertificate(
    std::shared_ptr<const TClientCertificate> certificate, const QString &failureText)
{
    m_certificate = std::move(certificate);
    m_failureText = failureText;
}

TSoapClient::TSoapClient() = default;

TSoapClient::~TSoapClient() = default;

QByteArray TSoapClient::Invoke(const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody)
{
    QByteArray request;
    {
        QXmlStreamWriter writer(&request);
        writer.writeStartDocument();
        writer.writeNamespace(SoapEnvelopeNamespace, QStringLiteral("SOAP-ENV"));
        writer.writeStartElement(SoapEnvelopeNamespace, QStringLiteral("Envelope"));
        writer.writeStartElement(SoapEnvelopeNamespace, QStringLiteral("Body"));
        writeBody(writer);
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    if (OnBeforeExecute)
        OnBeforeExecute(method, request);

    TSoapRequest httpRequest;
    if (OnBeforePost)
        OnBeforePost(httpRequest);

    THttpsPost post;
    post.URL = URL;
    // Taken after OnBeforeExecute, so a rewrite by the hook is what goes out.
    post.Body = request;
    post.Headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""};
    post.ExtraCAFile = ExtraCAFile;
    post.ConnectTimeout = ConnectTimeout;
    post.SendTimeout = SendTimeout;
    post.ReceiveTimeout = ReceiveTimeout;
    // The client certificate goes straight into the context, from memory.
    if (const auto &cert = httpRequest.ClientCertificate()) {
        const QString failureText = httpRequest.CertificateFailureText();
        // The lambda holds its own shared pointer, which keeps the certificate alive for as long
        // as the callback exists.
        post.PrepareTls = [cert, failureText](void *sslContext) {
            auto *ctx = static_cast<SSL_CTX *>(sslContext);
            bool ok = SSL_CTX_use_certificate(ctx, cert->Certificate()) == 1
                && SSL_CTX_use_PrivateKey(ctx, cert->Key()) == 1 && SSL_CTX_check_private_key(ctx) == 1;
            if (ok && cert->Chain()) {
                // The add1 form takes its own reference, so the chain still belongs to cert.
                for (int i = 0; ok && i < sk_X509_num(cert->Chain()); ++i)
                    ok = SSL_CTX_add1_chain_cert(ctx, sk_X509_value(cert->Chain(), i)) == 1;
            }
            if (ok)
                return QString();
            // Empties OpenSSL's per-thread error queue, so that a later call does not report these
            // errors as its own.
            ERR_clear_error();
            return failureText;
        };
    }
    THttpsAnswer answer;
    try {
        answer = PostHttps(post);
    } catch (const EHttpsError &e) {
        throw ESOAPError(e.message());
    }
    const long status = answer.Status;
    // Runs before the checks below, so the hook also sees faults and error pages.
    if (OnAfterExecute)
        OnAfterExecute(method, answer.Body);

    // The fault is looked for before the status, because SOAP 1.1 sends faults with HTTP 500 and
    // their text says more than the number.
    const QString fault = SoapFaultText(answer.Body);
    if (!fault.isEmpty())
        throw ESOAPError(fault);
    if (status < 200 || status >= 300)
        throw ESOAPError(QStringLiteral("HTTP ") + QString::number(status));
    return answer.Body;
}

} // namespace talvo
