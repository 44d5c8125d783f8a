/*
 * Archives files that a reception has read and maps the kind of a generated document to the window
 * that opens it. Archiving finds or makes the target subfolder, then renames each file into it
 * under a time-stamped name, collecting a warning for each one that would not move.
 */
#include "interchange/ReceivedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

namespace talvo::interchange {

namespace {

constexpr int kSalesOrderKind = 2;

// `name` with the time before its extension and, when that is taken too, a
// running count after it.
QString receivedArchiveName(const QDir &target, const QString &name, const QDateTime &at)
{
    const QFileInfo info(name);
    const QString stamp = at.toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // "CABVEN.TXT" becomes "CABVEN_<stamp>.TXT" and, if that is taken, "CABVEN_<stamp>-2.TXT".
    // Only the last extension is split off, so "a.b.txt" keeps "a.b" before the stamp.
    const QString base = info.completeBaseName() + u'_' + stamp;
    QString candidate = base + suffix;
    for (int n = 2; target.exists(candidate); ++n)
        candidate = base + u'-' + QString::number(n) + suffix;
    return candidate;
}

} // namespace

QString ReceivedFilesSubfolder(const QString &folder, const QString &name)
{
    QDir dir(folder);
    // An existing "OK" must serve for "Ok": on a case-sensitive file system mkdir would make a
    // second folder beside it.
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    dir.mkdir(name);
    return dir.filePath(name);
}

QStringList ArchiveReceivedFiles(const QString &folder, const QStringList &files, const QString &subfolder)
{
    const QDir target(ReceivedFilesSubfolder(folder, subfolder));
    // Taken once, so files archived in one call carry the same stamp.
    const QDateTime at = QDateTime::currentDateTime();
    QStringList warnings;
    for (const QString &name : files) {
        const QString source = QDir(folder).filePath(name);
        // QFile::rename does not overwrite, and a failure here only adds a warning; the remaining
        // files are still tried.
        if (!QFile::rename(source, target.filePath(receivedArchiveName(target, name, at))))
            warnings << QStringLiteral("No se ha podido mover el archivo: ") + QDir::toNativeSeparators(source)
                    + QStringLiteral(" a la carpeta: ") + QDir::toNativeSeparators(QDir(folder).filePath(subfolder));
    }
    return warnings;
}

TEDIDocumentCard EDIGeneratedDocumentCard(const QString &tipoDoc, const QString &numero)
{
    if (tipoDoc == QLatin1String("Pedido"))
        return {QStringLiteral("TkvVE202"), QVariantList {kSalesOrderKind, numero}};
    if (tipoDoc == QLatin1String("Albaran"))
        return {QStringLiteral("TkvVE302"), numero};
    if (tipoDoc == QLatin1String("Devol."))
        return {QStringLiteral("TkvPR310"), QVariantList {0, numero}};
    if (tipoDoc == QLatin1String("Traspaso"))
        return {QStringLiteral("TkvPR335"), numero};
    return {};
}

} // namespace talvo::interchange
