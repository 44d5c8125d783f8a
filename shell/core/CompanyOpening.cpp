#include "shell/core/CompanyOpening.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

DBVersion ReadDBVersion(TfwConnection &connection)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SQL() << QStringLiteral("SELECT Version, Rev") << QStringLiteral("FROM") << QStringLiteral("    _Properties");
    q.Open();
    DBVersion result;
    if (!q.Eof()) {
        result.version = q.FieldByName(QStringLiteral("Version"))->AsInteger();
        result.revision = q.FieldByName(QStringLiteral("Rev"))->AsInteger();
    }
    return result;
}

void WriteDBVersion(TfwConnection &connection, int version, int revision)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetCommandTimeout(4000);
    q.SetSQLText(QStringLiteral("INSERT INTO _Properties (Version, Rev) VALUES ( %1, %2)").arg(version).arg(revision));
    q.ExecSQL();
}

QString DBVersionQuestionText(const DBVersion &database)
{
    return QStringLiteral("La versión de la aplicación no coincide con la de la Base de Datos. Versión Aplicación: "
                          "%1.%2 Versión BD: %3.%4 ¿Desea Actualizar la Base de Datos?")
        .arg(ProgramDBVersion)
        .arg(ProgramDBRevision)
        .arg(database.version)
        .arg(database.revision);
}

QString DBVersionStopText()
{
    return QStringLiteral("Para poder trabajar con esta versión de la aplicación, previamente deberá actualizar la "
                          "Base de Datos");
}

QString DBUpdateNotAllowedText()
{
    return QStringLiteral("No Tiene permisos para actualizar la BBDD. Contacte con el administrador");
}

bool IsCompanyAllowed(TfwConnection &connection, const QString &group, int company)
{
    if (IsAdminGroup(group))
        return true;
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(
        QStringLiteral("SELECT Empresa FROM UsuariosGruposEmpresa WHERE Grupo = :Grupo AND Empresa = :Empresa"));
    q.ParamByName(QStringLiteral("Grupo"))->setValue(group);
    q.ParamByName(QStringLiteral("Empresa"))->setValue(company);
    q.Open();
    return q.Eof();
}

int FirstUnrestrictedCompany(TfwConnection &connection, const QString &group)
{
    // The user's own group decides, and the lowest number comes first: a
    // company that bars some other group is still open to this one.
    TfwQuery q;
    q.SetDBConnection(&connection);
    if (IsAdminGroup(group)) {
        q.SetSQLText(QStringLiteral("SELECT TOP 1 ID FROM Empresa ORDER BY ID"));
    } else {
        q.SQL() << QStringLiteral("SELECT TOP 1 ID") << QStringLiteral("FROM Empresa")
                << QStringLiteral("WHERE ID NOT IN (SELECT Empresa FROM UsuariosGruposEmpresa WHERE Grupo = :Grupo)")
                << QStringLiteral("ORDER BY ID");
        q.ParamByName(QStringLiteral("Grupo"))->setValue(group);
    }
    q.Open();
    return q.Eof() ? -1 : q.FieldByName(QStringLiteral("ID"))->AsInteger();
}

void SaveActiveCompany(int company)
{
    TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("EmpresaActiva"), company);
}

QString NoCompanyAllowedText()
{
    return QStringLiteral("No tiene permisos para acceder a ninguna empresa. Contacte con el administrador para que "
                          "le conceda permisos de acceso a una empresa.");
}

QString CompanyNotAllowedText()
{
    return QStringLiteral("No Tiene permisos para acceder a esta empresa");
}

QString NoOpenCompanyText()
{
    return QStringLiteral("No hay ninguna empresa activa.  Pulsar Ctrl+A para seleccionar una empresa");
}

QString CompanyOpeningErrorText(int company, const QString &reason)
{
    return QStringLiteral("Error abriendo empresa: %1. %2").arg(company).arg(reason);
}

QString CompanyCaption(const QString &title, int company)
{
    return title + QStringLiteral("  -  ") + QString::number(company);
}

QString CompanyCaption(const QString &title, int company, const QString &name)
{
    return CompanyCaption(title, company) + QStringLiteral("   ") + name;
}

} // namespace talvo
