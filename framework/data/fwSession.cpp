#include "framework/data/fwSession.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwRegist.h"
#include "framework/util/fwClass.h"

namespace talvo {

bool TfwUserRights::hasRight(const QString &right) const
{
    if (right.compare(QLatin1String("PermisoDisenyar"), Qt::CaseInsensitive) == 0)
        return mayDesign;
    if (right.compare(QLatin1String("PermisoBorrar"), Qt::CaseInsensitive) == 0)
        return mayDelete;
    return false;
}

TfwSession::TfwSession()
    : m_catalogue(std::make_unique<TfwModulesCollection>())
{
}

TfwSession::~TfwSession() = default;

void TfwSession::SetValues(const TfwSessionValues &values)
{
    if (CheckUiThreadWrite("TfwSessionValues"))
        m_values = values;
}

TfwSessionValues &TfwSession::EditValues(const char *what)
{
    CheckUiThreadWrite(what);
    return m_values;
}

void TfwSession::SetConnection(TfwConnection *connection)
{
    if (CheckUiThreadWrite("SessionConnection"))
        m_connection = connection;
}

void TfwSession::SetAuditWriter(TAuditComponent *audit)
{
    if (CheckUiThreadWrite("AuditComponent"))
        m_audit = audit;
}

void TfwSession::SetFormsStore(sql::SqlSession *session)
{
    if (CheckUiThreadWrite("FormsStoreSession"))
        m_formsStore = session;
}

TfwModulesCollection &TfwSession::ModuleCatalogue()
{
    CheckUiThreadWrite("ModuleCatalogue");
    return *m_catalogue;
}

TfwSession &Session()
{
    static TfwSession session;
    return session;
}

TfwContext SessionContext()
{
    TfwContext context {int(CurrentCompany), 0, int(CurrentUserId)};
    context.Rights.Administrator = Session().Values().CurrentUserRights.isAdmin();
    if (!context.Rights.Administrator) {
        const TfwModulesCollection &catalogue = Session().ModuleCatalogue();
        for (int i = 0; i < catalogue.Count(); ++i)
            if (const TfwModule *m = catalogue.Items(i); m->Permitted)
                context.Rights.Modules.insert(m->Code);
    }
    return context;
}

TTALVOIdentity SessionIdentity()
{
    return TTALVOIdentity {int(CurrentCompany), CurrentCompanyName(), int(CurrentUserId), CurrentUserName()};
}

QString InstallationDefaultDBPassword(const QString &installationKey)
{
    return TfwApplicationRegistry(installationKey).ReadString(QStringLiteral("DefaultDBPassword"), QString());
}

} // namespace talvo
