#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace talvo::test {

// What the first peer of `server` sent until it closed (a minute at the
// most); empty when none connected.
inline QByteArray receiveFromFirstPeer(QTcpServer &server)
{
    if (!server.hasPendingConnections() && !server.waitForNewConnection(60000))
        return QByteArray();
    QTcpSocket *peer = server.nextPendingConnection();
    if (!peer)
        return QByteArray();
    QByteArray received;
    QDeadlineTimer deadline(60000);
    while (peer->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        peer->waitForReadyRead(1000);
        received += peer->readAll();
    }
    return received + peer->readAll();
}

} // namespace talvo::test
