#pragma once

#include <QObject>
#include <QString>

#include "platform/mail/SmtpMail.h"

namespace talvo::warehouse {

class TMensajeCorreo;

// The SMTP server the run's error report goes through. With a user the
// connection is encrypted (STARTTLS, or TLS from the start on port 465) and
// the server verified; user and password never go in the clear. With no
// user a server offering no STARTTLS takes the mail unencrypted. `dFicheroCA` adds
// authorities to the system's (a server of the company's own authority).
class TServidorCorreo : public QObject {
    Q_OBJECT
public:
    explicit TServidorCorreo(QObject *owner = nullptr);
    TServidorCorreo(
        QObject *owner, const QString &servidor, int puerto, const QString &usuario, const QString &contrasena);

    // Copies the settings into the client.
    void Configure();
    // Configure, build the message and send it: connection, sending and
    // closing in one exchange, closed also when the sending fails. Raises
    // EMailError with the Spanish cause.
    void Send(TMensajeCorreo &mensaje);

    QString dNombreServidor;
    int dPuerto = 25;
    QString dUsuario;
    QString dContrasena; // a secret: never logged
    QString dFicheroCA;

    const TSmtpServer &Cliente() const { return m_cliente; }

private:
    TSmtpServer m_cliente;
};

} // namespace talvo::warehouse
