/*
 * Builds the session object given to scripts: it creates the user and company objects as its
 * children, then fills their codes and names from the identity.
 */
#include "framework/data/uTALVOClasses.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo {

TTALVO::TTALVO(const TTALVOIdentity &identity, QObject *owner)
    : QObject(owner)
    , m_usuario(new TTALVOUsuario(this))
    , m_empresa(new TTALVOEmpresa(this))
    , m_connection(SessionConnection)
{
    m_usuario->setCodigo(identity.User);
    m_usuario->setNombre(identity.UserName);
    m_empresa->setNumero(identity.Company);
    m_empresa->setNombre(identity.CompanyName);
}

} // namespace talvo
