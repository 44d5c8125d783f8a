#include "framework/data/uTALVOClasses.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo {

TTALVO::TTALVO(QObject *owner)
    : QObject(owner)
    , m_usuario(new TTALVOUsuario(this))
    , m_empresa(new TTALVOEmpresa(this))
    , m_connection(SessionConnection)
{
    m_usuario->setCodigo(CurrentUserId);
    m_usuario->setNombre(CurrentUserName);
    m_empresa->setNumero(CurrentCompany);
    m_empresa->setNombre(CurrentCompanyName);
}

} // namespace talvo
