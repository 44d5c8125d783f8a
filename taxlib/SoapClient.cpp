#include "taxlib/SoapClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <chrono>
#include <mutex>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "taxlib/ClientCertificate.h"

namespace talvo {

namespace {

const QString SoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

struct CallState {
    QByteArray answer;
    QByteArray caFile;
    std::shared_ptr<const TClientCertificate> certificate;
    QString tlsFailure; // set when the TLS context refused our settings
    QString certificateFailureText;
    // Progress watch: the longest stretch without a byte either way.
    int sendTimeout = 0;
    int receiveTimeout = 0;
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    bool timedOut = false;
};

int WatchProgress(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    (void)downTotal;
    auto *state = static_cast<CallState *>(user);
    const auto now = std::chrono::steady_clock::now();
    if (upNow != state->lastUp || downNow != state->lastDown) {
        state->lastUp = upNow;
        state->lastDown = downNow;
        state->lastProgress = now;
        return 0;
    }
    // Still sending: the send time-out; then waiting for or reading the answer.
    const int limit = upTotal > 0 && upNow < upTotal ? state->sendTimeout : state->receiveTimeout;
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - state->lastProgress).count();
    if (limit > 0 && idle >= limit) {
        state->timedOut = true;
        return 1;
    }
    return 0;
}

size_t CollectAnswer(char *data, size_t size, size_t count, void *user)
{
    static_cast<CallState *>(user)->answer.append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Runs just before each TLS connection: extra authorities and the client
// certificate go straight into the context, from memory.
CURLcode PrepareTls(CURL *, void *sslContext, void *user)
{
    auto *state = static_cast<CallState *>(user);
    auto *ctx = static_cast<SSL_CTX *>(sslContext);
    if (!state->caFile.isEmpty()) {
        if (X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), state->caFile.constData()) != 1) {
            state->tlsFailure = TakeOpenSslError(QStringLiteral("cannot read ")) + QStringLiteral(": ")
                + QString::fromLocal8Bit(state->caFile);
            return CURLE_SSL_CACERT_BADFILE;
        }
    }
    if (const auto &cert = state->certificate) {
        bool ok = SSL_CTX_use_certificate(ctx, cert->Certificate()) == 1
            && SSL_CTX_use_PrivateKey(ctx, cert->Key()) == 1 && SSL_CTX_check_private_key(ctx) == 1;
        if (ok && cert->Chain()) {
            for (int i = 0; ok && i < sk_X509_num(cert->Chain()); ++i)
                ok = SSL_CTX_add1_chain_cert(ctx, sk_X509_value(cert->Chain(), i)) == 1;
        }
        if (!ok) {
            ERR_clear_error();
            state->tlsFailure = state->certificateFailureText;
            return CURLE_SSL_CERTPROBLEM;
        }
    }
    return CURLE_OK;
}

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

QString FaultText(const QByteArray &envelope)
{
    QXmlStreamReader reader(envelope);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Fault") && reader.namespaceUri() == SoapEnvelopeNs) {
            QString faultString;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("faultstring"))
                    faultString = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    reader.skipCurrentElement();
            }
            return faultString.isEmpty() ? QStringLiteral("SOAP Fault") : faultString;
        }
        if (reader.name() != QLatin1String("Envelope") && reader.name() != QLatin1String("Body"))
            return QString();
    }
    return QString();
}

} // namespace

void TSoapRequest::SetClientCertificate(
    std::shared_ptr<const TClientCertificate> certificate, const QString &failureText)
{
    m_certificate = std::move(certificate);
    m_failureText = failureText;
}

TSoapClient::TSoapClient()
{
    InitCurl();
}

TSoapClient::~TSoapClient() = default;

QByteArray TSoapClient::Invoke(const QString &method, const std::function<void(QXmlStreamWriter &)> &writeBody)
{
    QByteArray request;
    {
        QXmlStreamWriter writer(&request);
        writer.writeStartDocument();
        writer.writeNamespace(SoapEnvelopeNs, QStringLiteral("SOAP-ENV"));
        writer.writeStartElement(SoapEnvelopeNs, QStringLiteral("Envelope"));
        writer.writeStartElement(SoapEnvelopeNs, QStringLiteral("Body"));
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

    CallState state;
    state.caFile = ExtraCAFile.toLocal8Bit();
    state.certificate = httpRequest.ClientCertificate();
    state.certificateFailureText = httpRequest.CertificateFailureText();

    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        throw ESOAPError(QStringLiteral("libcurl could not start a request"));
    std::unique_ptr<curl_slist, SlistFree> headers;
    for (const char *h : {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\"", "Expect:"})
        headers.reset(curl_slist_append(headers.release(), h));

    const QByteArray url = URL.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The extra authorities are added per call, never to a shared store.
    curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, PrepareTls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &state);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout));
    state.sendTimeout = SendTimeout;
    state.receiveTimeout = ReceiveTimeout;
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, WatchProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        if (!state.tlsFailure.isEmpty())
            throw ESOAPError(state.tlsFailure);
        if (state.timedOut)
            throw ESOAPError(QStringLiteral("The operation timed out"));
        const QString detail
            = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
        throw ESOAPError(detail.trimmed());
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);

    if (OnAfterExecute)
        OnAfterExecute(method, state.answer);

    const QString fault = FaultText(state.answer);
    if (!fault.isEmpty())
        throw ESOAPError(fault);
    if (status < 200 || status >= 300)
        throw ESOAPError(QStringLiteral("HTTP ") + QString::number(status));
    return state.answer;
}

void OpenSoapBody(QXmlStreamReader &reader)
{
    if (reader.readNextStartElement() && reader.name() == QLatin1String("Envelope")
        && reader.namespaceUri() == SoapEnvelopeNs) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Body") && reader.namespaceUri() == SoapEnvelopeNs) {
                if (reader.readNextStartElement())
                    return;
                break;
            }
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.errorString());
    throw ESOAPError(QStringLiteral("Invalid SOAP answer: no body element"));
}

} // namespace talvo
