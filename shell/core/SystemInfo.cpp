#include "shell/core/SystemInfo.h"

#include <QSqlDatabase>
#include <QtGlobal>

#include "framework/data/fwDBQuery.h"
#include "framework/util/fwUtilsSystem.h"
#include "framework/util/fwWorkStation.h"
#include "shell/core/DatabaseCreation.h"

namespace talvo {

QString GetSqlServerVersion(TfwConnection *connection)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("Select @@Version"));
    q.Open();
    QString text;
    if (!q.Fields().isEmpty() && !q.Eof())
        text = q.Fields().first()->AsString();
    q.Close();
    return text;
}

QString ClientLibraryVersionText()
{
    const bool driver = QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
    return QStringLiteral("Qt %1, controlador QPSQL%2")
        .arg(QString::fromLatin1(qVersion()), driver ? QString() : QStringLiteral(" (no disponible)"));
}

QString AboutCaption(const QString &applicationTitle)
{
    return QStringLiteral("Acerca de ") + applicationTitle;
}

QString AboutNameText(const QString &applicationTitle)
{
    return applicationTitle + QStringLiteral(" - Gestión Empresarial y Financiera");
}

QString AboutProgramVersionText()
{
    return QStringLiteral("Versión Aplicación: ") + ProgramVersionText();
}

QString AboutDatabaseVersionText(const QString &databaseName)
{
    const CreateDatabaseRequest expected;
    return QStringLiteral("Versión Base Datos (") + databaseName + QStringLiteral("): ")
        + QString::number(expected.version) + u'.' + QString::number(expected.revision);
}

QString RemoteSessionText()
{
    return TWorkStationInfo::IsRemoteSession() ? QStringLiteral(" Sí") : QStringLiteral(" No");
}

} // namespace talvo
