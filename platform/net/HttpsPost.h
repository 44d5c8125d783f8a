#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/core/MessageError.h"

namespace talvo {

// A failed exchange: a refused address, the connection, TLS or a time-out.
class EHttpsError : public MessageError {
public:
    using MessageError::MessageError;
};

// One POST over HTTPS. The server is verified (chain and host name) against
// the system authorities plus `ExtraCAFile`; libcurl refuses any other
// scheme.
struct THttpsPost {
    QString URL;
    QByteArray Body;
    QList<QByteArray> Headers; // "Name: value"
    QString ExtraCAFile;
    // Time-outs in milliseconds: connecting, and any stretch of a send or an
    // answer without progress (0: none).
    int ConnectTimeout = 1200000;
    int SendTimeout = 1200000;
    int ReceiveTimeout = 1200000;
    // Runs on each connection's TLS context (an OpenSSL SSL_CTX) after the
    // extra authorities are in: the refusal text, empty when it is fine.
    std::function<QString(void *sslContext)> PrepareTls = {};
};

struct THttpsAnswer {
    long Status = 0;
    QByteArray Body;
};

// Blocks until the answer, a failure (EHttpsError) or a time-out; any HTTP
// status is an answer.
THttpsAnswer PostHttps(const THttpsPost &post);

// The text of the oldest error in OpenSSL's queue of this thread, which is
// emptied; `fallback` when there is none.
QString TakeOpenSslError(const QString &fallback);

} // namespace talvo
