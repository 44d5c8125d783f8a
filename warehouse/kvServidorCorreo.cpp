/*
 * Holds the mail server's settings and sends mails with them. Send refreshes the client and
 * rebuilds the message every time, so changes made to either object since the last sending take
 * effect.
 */
#include "warehouse/kvServidorCorreo.h"

#include "warehouse/kvMensajeCorreo.h"

namespace talvo::warehouse {

TServidorCorreo::TServidorCorreo(QObject *owner)
    : QObject(owner)
{
}

TServidorCorreo::TServidorCorreo(
    QObject *owner, const QString &servidor, int puerto, const QString &usuario, const QString &contrasena)
    : TServidorCorreo(owner)
{
    dNombreServidor = servidor;
    dPuerto = puerto;
    dUsuario = usuario;
    dContrasena = contrasena;
}

void TServidorCorreo::Configure()
{
    m_cliente.Host = dNombreServidor.trimmed();
    m_cliente.Port = dPuerto;
    m_cliente.User = dUsuario;
    m_cliente.Password = dContrasena;
    // Derived from the port alone: 465 gives true, the default 25 gives false.
    m_cliente.ImplicitTls = dPuerto == 465;
    m_cliente.ExtraCAFile = dFicheroCA;
}

void TServidorCorreo::Send(TMensajeCorreo &mensaje)
{
    Configure();
    mensaje.BuildMessage();
    SendMail(m_cliente, mensaje.dMensaje);
}

} // namespace talvo::warehouse
