/*
 * Restores a module's standard designs and removes its stored values, using an importer and a
 * prepared delete command that are both children of this object and die with it.
 */
#include "framework/forms/store/fwResetModules.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/store/fwModulesXML.h"

namespace talvo {

TResetearModulos::TResetearModulos(QObject *owner)
    : QObject(owner)
    , m_xml(new TfwModulesXML(this))
    , m_command(new TfwDBCommand(this))
{
    m_command->SetDBConnection(connection());
    m_command->SetCommandText(QStringLiteral("DELETE FROM _ModulesUser WHERE ID = :@ID"));
}

TResetearModulos::~TResetearModulos() = default;

TfwConnection *TResetearModulos::connection() const
{
    return m_connection ? m_connection : Session().Connection();
}

void TResetearModulos::ResetModule(const QString &className)
{
    const QString name = className.trimmed();
    if (name.isEmpty())
        return;
    // A missing file imports nothing; the stored values go all the same.
    m_xml->ImportDesignsByPrefix(DesignFileName, name, connection());
    // Set again on each reset, since the connection chosen, or the session's own, may have changed
    // after the constructor ran.
    m_command->SetDBConnection(connection());
    m_command->Execute({{QStringLiteral("@ID"), name}});
}

} // namespace talvo
