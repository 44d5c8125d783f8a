/*
 * Puts together the version texts for the About window and the system-information dialog. The
 * client side comes from the libraries loaded in the process, the server side from a query on the
 * caller's connection. The two functions ending in OrError turn a standard exception into its
 * message, so a dialog can show their result either way; GetSqlServerVersion lets errors through.
 */
#include "shell/core/SystemInfo.h"

#include <QSqlDatabase>
#include <QtGlobal>
#include <libpq-fe.h>

#include "framework/data/fwDB.h"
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
    // A result without columns or rows leaves the text empty, which callers get as a normal answer
    // and not as an error.
    if (!q.Fields().isEmpty() && !q.Eof())
        text = q.Fields().first()->AsString();
    q.Close();
    return text;
}

QString ClientLibraryVersionText()
{
    // A missing driver only adds a remark: the libpq version comes from the program's own link to
    // the library and is shown in both cases.
    const bool driver = QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
    return QStringLiteral("Qt %1, controlador QPSQL%2, libpq %3")
        .arg(QString::fromLatin1(qVersion()), driver ? QString() : QStringLiteral(" (no disponible)"),
            PostgreSqlClientVersion(PQlibVersion()));
}

QString PostgreSqlClientVersion(int libVersion)
{
    // From version 10 on the number is major * 10000 + minor; before, major,
    // minor and patch took two digits each.
    if (libVersion >= 100000)
        return QStringLiteral("%1.%2").arg(libVersion / 10000).arg(libVersion % 10000);
    // 90624 gives 9, then 906 % 100 = 6, then 24, so "9.6.24".
    return QStringLiteral("%1.%2.%3").arg(libVersion / 10000).arg(libVersion / 100 % 100).arg(libVersion % 100);
}

QString ClientVersionOrError()
{
    try {
        return ClientLibraryVersionText();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

QString ServerVersionOrError(TfwConnection &connection)
{
    // Remembered before anything is opened, so that a connection the caller already had open is
    // left open on both ways out.
    const bool wasOpen = connection.Connected();
    try {
        if (!wasOpen)
            connection.Open();
        const QString text = GetSqlServerVersion(&connection);
        if (!wasOpen)
            connection.Close();
        return text;
    } catch (const std::exception &e) {
        // Open itself may have failed, so the connection is closed only if it really got opened
        // here.
        if (!wasOpen && connection.Connected())
            connection.Close();
        return QString::fromUtf8(e.what());
    }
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
    // A default-made request carries the version and revision the program creates databases with,
    // so no database is asked.
    const CreateDatabaseRequest expected;
    return QStringLiteral("Versión Base Datos (") + databaseName + QStringLiteral("): ")
        + QString::number(expected.version) + u'.' + QString::number(expected.revision);
}

QString RemoteSessionText()
{
    // The leading space is part of the text, so a caller can append it straight after a label.
    return TWorkStationInfo::IsRemoteSession() ? QStringLiteral(" Sí") : QStringLiteral(" No");
}

} // namespace talvo
