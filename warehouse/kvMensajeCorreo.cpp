/*
 * Collects the parts of a mail in plain fields and turns them into a TMailMessage on demand. The
 * setters touch only those fields, so dMensaje does not reflect them until BuildMessage runs.
 */
#include "warehouse/kvMensajeCorreo.h"

namespace talvo::warehouse {

QStringList SplitMailList(const QString &text)
{
    QStringList entries;
    // For example, "x; ;y" splits into "x", a blank and "y", and the result holds just "x" and
    // "y".
    for (const QString &entry : text.split(QLatin1Char(';'))) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries << trimmed;
    }
    return entries;
}

TMensajeCorreo::TMensajeCorreo(QObject *owner)
    : QObject(owner)
{
}

TMensajeCorreo::TMensajeCorreo(QObject *owner, const QString &asunto, const QString &cuerpo, const QString &remitente,
    const QString &destinatarios, const QString &adjuntos)
    : TMensajeCorreo(owner)
{
    dAsunto = asunto;
    dCuerpo = cuerpo;
    // The sender is a single address, so it is trimmed but not split at ";".
    SetSender(QString(), remitente.trimmed());
    for (const QString &address : SplitMailList(destinatarios))
        AddRecipient(QString(), address);
    for (const QString &file : SplitMailList(adjuntos))
        AddAttachment(file);
}

void TMensajeCorreo::SetSender(const QString &nombre, const QString &correo)
{
    dRemitente = {nombre, correo};
}

void TMensajeCorreo::AddRecipient(const QString &nombre, const QString &correo)
{
    dDestinatarios.append({nombre, correo});
}

void TMensajeCorreo::AddAttachment(const QString &fichero)
{
    dFicherosAdjuntos.append(fichero);
}

void TMensajeCorreo::BuildMessage()
{
    // Starting from an empty message keeps a second build from adding the recipients twice.
    dMensaje = TMailMessage();
    dMensaje.Subject = dAsunto;
    dMensaje.HtmlBody = dCuerpo;
    dMensaje.From = {dRemitente.dNombre, dRemitente.dCorreo};
    for (const TDireccionCorreo &to : dDestinatarios)
        dMensaje.To.append({to.dNombre, to.dCorreo});
    dMensaje.Attachments = dFicherosAdjuntos;
}

} // namespace talvo::warehouse
