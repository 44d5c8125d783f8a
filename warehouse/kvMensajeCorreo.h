#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/mail/SmtpMail.h"

namespace talvo::warehouse {

// One mail address: display name (may be empty) and address.
struct TDireccionCorreo {
    QString dNombre;
    QString dCorreo;
};

// A mail being put together: subject, HTML body, sender, recipients and
// attached files. BuildMessage turns it into the message the server sends.
class TMensajeCorreo : public QObject {
    Q_OBJECT
public:
    explicit TMensajeCorreo(QObject *owner = nullptr);
    // The sender with an empty name; every entry of `destinatarios` and
    // `adjuntos` (separated by ";") as a recipient with an empty name or an
    // attached file. Blank entries are passed over: an empty address would
    // make the server refuse the whole mail.
    TMensajeCorreo(QObject *owner, const QString &asunto, const QString &cuerpo, const QString &remitente,
        const QString &destinatarios, const QString &adjuntos);

    void SetSender(const QString &nombre, const QString &correo);
    void AddRecipient(const QString &nombre, const QString &correo);
    void AddAttachment(const QString &fichero);
    // The subject, the body as the one "text/html" part of a
    // "multipart/mixed" mail, the sender as From and as the envelope's
    // sender, the recipients and one part per attached file.
    void BuildMessage();

    TMailMessage dMensaje;
    QString dAsunto;
    QString dCuerpo;
    TDireccionCorreo dRemitente;
    QList<TDireccionCorreo> dDestinatarios;
    QStringList dFicherosAdjuntos;
};

// The entries of a ";"-separated list, blank ones left out.
QStringList SplitMailList(const QString &text);

} // namespace talvo::warehouse
