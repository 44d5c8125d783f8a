/*
 * Sends one HTML mail with optional attachments over SMTP, using libcurl. SendMail checks the
 * server name, addresses and files first, so bad input fails before any connection is opened; it
 * then builds the envelope, headers and MIME parts and performs the transfer. The call blocks
 * until the transfer ends, and a failed transfer is reported as an EMailError with a text for the
 * user. During the TLS set-up libcurl calls back into AddExtraAuthorities, which shares a TlsState
 * on SendMail's stack to receive the file name and hand back its failure.
 */
#include "platform/mail/SmtpMail.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace talvo {

namespace {

// These deleters let unique_ptr own libcurl's objects, so they are freed on a throw as well as on
// a normal return.
struct CurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
struct MimeFree {
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};

void InitCurl()
{
    static std::once_flag once;
    // libcurl's global set-up must precede the first handle; call_once also makes a second thread
    // wait until it has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Adds the extra authorities to each connection's store.
struct TlsState {
    QByteArray caFile;
    // Set by the callback when the file cannot be loaded; SendMail prefers it to libcurl's more
    // general message.
    QString failure;
};

// libcurl calls this before the TLS handshake with its own context, which is an SSL_CTX only when
// libcurl uses OpenSSL. The file is added to the authorities already in the store, not put in
// their place. A result other than CURLE_OK aborts the connection.
CURLcode AddExtraAuthorities(CURL *, void *sslContext, void *user)
{
    auto *state = static_cast<TlsState *>(user);
    if (state->caFile.isEmpty())
        return CURLE_OK;
    auto *ctx = static_cast<SSL_CTX *>(sslContext);
    if (X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), state->caFile.constData()) != 1) {
        // OpenSSL keeps its errors in a queue per thread; an entry left there could be taken for
        // the failure of a later TLS call.
        ERR_clear_error();
        state->failure = QStringLiteral("no se puede leer el fichero de autoridades %1")
                             .arg(QString::fromLocal8Bit(state->caFile));
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

// An address the envelope and the headers can carry as it is: no blank, no
// control character and nothing that would end or split the address.
bool IsPlainAddress(const QString &address)
{
    // Exactly one '@' is required, with something on both sides: "a@b" passes, while "@b", "a@"
    // and "a@b@c" do not.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("<>(),;:\"\\[]").contains(c))
            return false;
    }
    return true;
}

QByteArray HeaderAddress(const TMailAddress &a)
{
    const QByteArray address = "<" + a.Address.toUtf8() + ">";
    if (a.Name.trimmed().isEmpty())
        return address;
    return EncodeMailHeaderText(a.Name) + " " + address;
}

QString ServerText(const TSmtpServer &server)
{
    return server.Host + QLatin1Char(':') + QString::number(server.Port);
}

} // namespace

// Line breaks become blanks first, so the text cannot end its header and begin another. Plain
// ASCII is then returned as it is; anything else is coded as UTF-8 in base64 words.
QByteArray EncodeMailHeaderText(const QString &text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool plain = true;
    for (const QChar c : flat) {
        // These ASCII characters also force coding: quotes, angle brackets, commas and semicolons
        // have a meaning in address headers, and '=' could begin something a reader takes for an
        // encoded word.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"') || c == QLatin1Char('=')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return flat.toLatin1();
    // Encoded words of at most 45 bytes of text each (75 characters coded),
    // never splitting a character.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // A line break followed by a blank folds the header. Readers drop the blank between
        // neighbouring encoded words, so the text joins up again without a gap.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < flat.size(); ++i) {
        // A surrogate pair is taken as one character of two units. An emoji has 4 bytes in UTF-8,
        // so with 43 bytes waiting it would make 47, and the chunk is flushed before it is added.
        qsizetype length = flat.at(i).isHighSurrogate() && i + 1 < flat.size() ? 2 : 1;
        const QByteArray bytes = flat.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return out;
}

void SendMail(const TSmtpServer &server, const TMailMessage &message)
{
    if (server.Host.trimmed().isEmpty())
        throw EMailError(QStringLiteral("No se ha indicado el servidor de correo."));
    if (!IsPlainAddress(message.From.Address))
        throw EMailError(QStringLiteral("La dirección del remitente '%1' no es válida.").arg(message.From.Address));
    if (message.To.isEmpty())
        throw EMailError(QStringLiteral("El correo no tiene destinatarios."));
    for (const TMailAddress &to : message.To) {
        if (!IsPlainAddress(to.Address))
            throw EMailError(QStringLiteral("La dirección del destinatario '%1' no es válida.").arg(to.Address));
    }
    for (const QString &file : message.Attachments) {
        if (!QFileInfo(file).isFile())
            throw EMailError(QStringLiteral("No se encuentra el fichero adjunto '%1'.").arg(file));
    }

    InitCurl();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        throw EMailError(QStringLiteral("No se pudo preparar el envío del correo."));
    CURL *c = curl.get();

    std::unique_ptr<curl_slist, SlistFree> recipients;
    QByteArrayList toHeader;
    for (const TMailAddress &to : message.To) {
        const QByteArray rcpt = "<" + to.Address.toUtf8() + ">";
        // curl_slist_append copies the string, so `rcpt` may go out of scope; the pointer it
        // returns is the head of the list, which the unique_ptr takes back.
        recipients.reset(curl_slist_append(recipients.release(), rcpt.constData()));
        toHeader << HeaderAddress(to);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::unique_ptr<curl_slist, SlistFree> headers;
    // The C locale gives the English day and month names mail dates require, whatever the user's
    // language; the time is taken in UTC, which is why the offset is fixed at +0000.
    const QByteArrayList headerLines {
        "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000",
        "From: " + HeaderAddress(message.From),
        "To: " + toHeader.join(", "),
        "Subject: " + EncodeMailHeaderText(message.Subject),
        "MIME-Version: 1.0",
    };
    for (const QByteArray &h : headerLines)
        headers.reset(curl_slist_append(headers.release(), h.constData()));

    std::unique_ptr<curl_mime, MimeFree> mime(curl_mime_init(c));
    const QByteArray body = message.HtmlBody.toUtf8();
    curl_mimepart *text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/html; charset=utf-8");
    curl_mime_encoder(text, "base64");
    QByteArrayList files;
    for (const QString &file : message.Attachments)
        files << QFile::encodeName(file);
    for (const QByteArray &file : files) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        // Only the name is handed over here. The content is read during the transfer, so a file
        // removed after the earlier check makes the sending fail.
        curl_mime_filedata(part, file.constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }

    const QByteArray url = (server.ImplicitTls ? QByteArray("smtps://") : QByteArray("smtp://"))
        + server.Host.trimmed().toUtf8() + ":" + QByteArray::number(server.Port);
    const QByteArray from = "<" + message.From.Address.toUtf8() + ">";
    const QByteArray user = server.User.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    TlsState tls;
    tls.caFile = QFile::encodeName(server.ExtraCAFile);
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // With a user, encrypted or not at all: without STARTTLS the session ends
    // before AUTH. A mail with no user to send may go to a server of the
    // company's network that offers none; one that offers it is still
    // verified.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Zero turns off libcurl's cached authority store, so what the callback adds is not carried
    // over to another connection.
    curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, AddExtraAuthorities);
    // libcurl keeps only the address, so `tls` must live until curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &tls);
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.Timeout));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // There is no limit on the whole transfer, only on a stall, so a large attachment may take its
    // time while bytes move. Timeout is in milliseconds: 30000 gives 30 seconds, while 500 divides
    // to 0 and is raised to 1, because 0 would switch the check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, server.Timeout / 1000)));

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return;
    const QString where = ServerText(server);
    // The most specific text wins: the callback's own, then libcurl's error buffer, then the
    // general text for the code.
    const QString detail = !tls.failure.isEmpty()
        ? tls.failure
        : QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
    // Failures the user can act on get their own message. A bad authority file is grouped with the
    // TLS errors, since the callback returns that code during the TLS set-up; other codes fall to
    // the default with their detail.
    switch (result) {
    case CURLE_USE_SSL_FAILED:
        throw EMailError(QStringLiteral("El servidor de correo %1 no ofrece una conexión cifrada (STARTTLS): no se "
                                        "le envían el usuario, la contraseña ni el correo.")
                             .arg(where));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        throw EMailError(QStringLiteral("No se pudo establecer una conexión segura con el servidor de correo %1: %2")
                             .arg(where, detail));
    case CURLE_LOGIN_DENIED:
        throw EMailError(
            QStringLiteral("El servidor de correo %1 no ha aceptado el usuario o la contraseña.").arg(where));
    default:
        throw EMailError(QStringLiteral("No se pudo enviar el correo por el servidor %1: %2").arg(where, detail));
    }
}

} // namespace talvo
