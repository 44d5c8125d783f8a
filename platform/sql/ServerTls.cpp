/*
 * Turns TLS settings into the option strings a libpq connection is opened with. One table maps
 * modes to names in both directions, so parsing and writing agree. tlsConnectOptions draws on the
 * other helpers: it returns early for sockets, writes the mode, resolves the CA file for the two
 * verifying modes and adds channel binding last. No state is kept, and the CA file is neither
 * opened nor checked for existence.
 */
#include "platform/sql/ServerTls.h"

#include <QDir>

#include <array>
#include <stdexcept>

namespace talvo::sql {

namespace {

struct TlsModeName {
    TlsMode mode;
    const char *name;
};

constexpr std::array<TlsModeName, 6> tlsModeNames {{
    {TlsMode::VerifyFull, "verify-full"},
    {TlsMode::VerifyCa, "verify-ca"},
    {TlsMode::Require, "require"},
    {TlsMode::Prefer, "prefer"},
    {TlsMode::Allow, "allow"},
    {TlsMode::Disable, "disable"},
}};

// A value of the driver's option text: quoted, as libpq reads it.
QString quotedTlsOptionValue(QString value)
{
    // Backslashes go first: done second, they would double the ones just added before quotes. For
    // example, a'b becomes 'a\'b'.
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

// Prefer and Allow are left out because libpq may settle for an unencrypted link under them.
bool encrypts(TlsMode mode)
{
    return mode == TlsMode::VerifyFull || mode == TlsMode::VerifyCa || mode == TlsMode::Require;
}

} // namespace

std::optional<TlsMode> tlsModeFromName(const QString &name)
{
    const QString text = name.trimmed();
    for (const TlsModeName &m : tlsModeNames) {
        if (text.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.mode;
    }
    return std::nullopt;
}

QString tlsModeName(TlsMode mode)
{
    for (const TlsModeName &m : tlsModeNames) {
        if (m.mode == mode)
            return QLatin1String(m.name);
    }
    // Reached only by a value outside the table; it falls back to the strictest mode.
    return QStringLiteral("verify-full");
}

QString defaultCaFile()
{
    return QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
}

QString effectiveCaFile(const TlsSettings &tls)
{
    const QString file = tls.caFile.trimmed();
    return file.isEmpty() ? defaultCaFile() : file;
}

bool isSocketFolder(const QString &host)
{
    return host.startsWith(u'/');
}

QStringList tlsConnectOptions(const QString &host, const TlsSettings &tls, bool withPassword)
{
    if (host.isEmpty() || isSocketFolder(host))
        return {};
    QStringList options {QStringLiteral("sslmode=") + tlsModeName(tls.mode)};
    if (tls.mode == TlsMode::VerifyFull || tls.mode == TlsMode::VerifyCa) {
        const QString caFile = effectiveCaFile(tls);
        // Tested on the resolved path, since quoting does not shield a semicolon from the driver.
        if (caFile.contains(u';'))
            throw std::runtime_error(
                QStringLiteral("El nombre del fichero de la autoridad de certificación del servidor (%1) no puede "
                               "contener «;». Copie el fichero a una ruta sin ese carácter.")
                    .arg(caFile)
                    .toStdString());
        options << QStringLiteral("sslrootcert=") + quotedTlsOptionValue(caFile);
    }
    // Without TLS there is nothing to bind the password exchange to.
    if (withPassword && encrypts(tls.mode))
        options << QStringLiteral("channel_binding=require");
    return options;
}

} // namespace talvo::sql
