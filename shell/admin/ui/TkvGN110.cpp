/*
 * Builds two audit listings on one report class. TqrAudit creates the audit and user components,
 * adds both as sources and offers the database's table names as a pick list; TqrAuditAccess
 * inherits all this and relabels the columns for access events. DoSetupQuery decides which entries
 * a listing holds, and the two window classes only set their caption and create the matching
 * report on the session's connection.
 */
#include "shell/admin/ui/TkvGN110.h"

#include <QSqlDatabase>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

TqrAudit::TqrAudit(TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_audit = TfwDataComponent::Create<TdcAudit>(this, QStringLiteral("Audit"), connection, SessionContext());
    m_users = TfwDataComponent::Create<TdcUsuariosLogin>(
        this, QStringLiteral("UsuariosLogin"), connection, SessionContext());
    // The whole user component is a source of the listing, so its password field is hidden here.
    m_users->Password->setVisible(false);
    m_audit->Company->GetAnnex()->LookupListClass = &TluEmpresa::staticMetaObject;
    m_audit->UserCode->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    GetSources().Add(m_audit);
    GetSources().Add(m_users);
    // The user picks a table by name: the database's tables, read once.
    if (connection) {
        // Names beginning with an underscore are skipped, so _Audit itself is not offered.
        for (const QString &name : connection->Database().tables(QSql::Tables))
            if (!name.startsWith(u'_'))
                m_tableNames << name;
        m_tableNames.sort(Qt::CaseInsensitive);
        m_audit->TableName->GetAnnex()->GetEnumItems() = m_tableNames;
    }
}

void TqrAudit::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps an entry whose UserCode matches no row in Usuarios; its user columns are
    // then empty.
    maker->Joins().Add(
        QStringLiteral("_Audit"), QStringLiteral("UserCode"), QStringLiteral("Usuarios"), QStringLiteral("ID"), jtLeft);
    // TableId is virtual and is read when the query is set up, so this one line filters on 0 for
    // TqrAudit and on 1 for TqrAuditAccess.
    maker->Filters().Add(QStringLiteral("_Audit"), QStringLiteral("TableId"))->Expression = QString::number(TableId());
}

TqrAuditAccess::TqrAuditAccess(TfwConnection *connection, QObject *owner)
    : TqrAudit(connection, owner)
{
    // The base constructor has already filled this list with table names, which do not fit a
    // column shown as a module id.
    m_audit->TableName->GetAnnex()->GetEnumItems().clear();
    m_audit->TableName->setDisplayLabel(QStringLiteral("Id. Modulo"));
    m_audit->KeyId->setVisible(false);
    m_audit->Action->setDisplayLabel(QStringLiteral("Tipo Acceso"));
    m_audit->Action->SetEnumText(MakeEnumText({QStringLiteral("Aplicación"), QStringLiteral("Empresa"),
        QStringLiteral("Sistema"), QStringLiteral("Módulo")}));
}

void TkvGN110::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Auditoría de Cambios en Tablas"));
    SetReport(new TqrAudit(Session().Connection(), this));
}

void TkvGN110A::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Auditoría de Accesos"));
    SetReport(new TqrAuditAccess(Session().Connection(), this));
}

} // namespace talvo
