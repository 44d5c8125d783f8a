/*
 * Sends one HTTPS POST through libcurl and blocks until the whole answer is in memory. PostHttps
 * keeps a CallState on its stack and gives its address to three callbacks, which prepare the TLS
 * context, gather the body and watch for stalls. An exception must not cross libcurl's C code, so
 * a callback that gives up leaves its reason in the state and returns an error code. PostHttps
 * reads that reason once the transfer has ended and raises EHttpsError from it.
 */
#include "platform/net/HttpsPost.h"

#include <chrono>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace talvo {

namespace {

// One per call, on the stack of PostHttps, so calls on different threads share nothing through it.
struct CallState {
    QByteArray answer;
    QByteArray caFile;
    // Borrowed from the caller's THttpsPost, which outlives the call because PostHttps blocks.
    const std::function<QString(void *)> *prepareTls = nullptr;
    QString tlsFailure; // set when the TLS context refused our settings
    // Progress watch: the longest stretch without a byte either way.
    int sendTimeout = 0;
    int receiveTimeout = 0;
    // No real byte count is -1, so the first report counts as progress and restarts the clock.
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    bool timedOut = false;
};

// libcurl calls this regularly during the transfer, also when no data moves; a return other than 0
// aborts the transfer.
int WatchProgress(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    (void)downTotal;
    auto *state = static_cast<CallState *>(user);
    const auto now = std::chrono::steady_clock::now();
    // Any change in either count restarts the clock, so a slow transfer that keeps moving is not
    // stopped, however long it takes in total.
    if (upNow != state->lastUp || downNow != state->lastDown) {
        state->lastUp = upNow;
        state->lastDown = downNow;
        state->lastProgress = now;
        return 0;
    }
    // Still sending: the send time-out; then waiting for or reading the answer.
    const int limit = upTotal > 0 && upNow < upTotal ? state->sendTimeout : state->receiveTimeout;
    // With a limit of 60000, an idle stretch of 59999 ms goes on and one of 60000 ms ends the
    // call; a limit of 0 never ends it.
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - state->lastProgress).count();
    if (limit > 0 && idle >= limit) {
        state->timedOut = true;
        return 1;
    }
    return 0;
}

// The body may come in many pieces, which are appended in order. Returning a number other than the
// size received would make libcurl fail the transfer.
size_t CollectAnswer(char *data, size_t size, size_t count, void *user)
{
    static_cast<CallState *>(user)->answer.append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Runs just before each TLS connection: the extra authorities go straight
// into the context, then the caller's own settings.
CURLcode PrepareContext(CURL *, void *sslContext, void *user)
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
    // Tests the pointer and then the function behind it, since calling an empty std::function
    // throws.
    if (state->prepareTls && *state->prepareTls) {
        state->tlsFailure = (*state->prepareTls)(sslContext);
        if (!state->tlsFailure.isEmpty())
            return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

void InitCurl()
{
    // Global initialisation must be done before the first handle is made; call_once makes other
    // threads wait until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

QString TakeOpenSslError(const QString &fallback)
{
    unsigned long code = ERR_get_error();
    QString text = fallback;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text = QString::fromUtf8(buffer);
    }
    // Drops the later entries too, so that the next failure on this thread is not explained by a
    // stale one.
    ERR_clear_error();
    return text;
}

THttpsAnswer PostHttps(const THttpsPost &post)
{
    InitCurl();
    CallState state;
    state.caFile = post.ExtraCAFile.toLocal8Bit();
    state.prepareTls = &post.PrepareTls;
    state.sendTimeout = post.SendTimeout;
    state.receiveTimeout = post.ReceiveTimeout;

    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        throw EHttpsError(QStringLiteral("libcurl could not start a request"));
    std::unique_ptr<curl_slist, SlistFree> headers;
    // Append returns the head of the list, the same node once there is one. It is therefore
    // released before reset, which would otherwise free the list it is about to hold.
    for (const QByteArray &h : post.Headers)
        headers.reset(curl_slist_append(headers.release(), h.constData()));
    // A name without a value removes the header that libcurl may add by itself, so the body is
    // sent without waiting for a "100 Continue".
    headers.reset(curl_slist_append(headers.release(), "Expect:"));

    const QByteArray url = post.URL.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body, so post.Body must stay unchanged
    // until the transfer ends.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post.Body.constData());
    // The explicit size lets a body with zero bytes in it go out whole; without it libcurl would
    // measure the text with strlen.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post.Body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // The extra authorities are added per call, never to a shared store.
    curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, PrepareContext);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &state);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(post.ConnectTimeout));
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, WatchProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // Despite its name this option switches the progress callback on; without it WatchProgress
    // would not run and stalls would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // Our own reasons come first: for a refused setting or a stall, libcurl's text would only
        // describe the callback's error code.
        if (!state.tlsFailure.isEmpty())
            throw EHttpsError(state.tlsFailure);
        if (state.timedOut)
            throw EHttpsError(QStringLiteral("The operation timed out"));
        const QString detail
            = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
        throw EHttpsError(detail.trimmed());
    }
    THttpsAnswer answer;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
    answer.Body = std::move(state.answer);
    return answer;
}

} // namespace talvo
