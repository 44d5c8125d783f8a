/*
 * Builds the paths of product pictures and linked files from a company folder plus names taken
 * from records, and opens or removes a record's folder on disk. Sub-folders and file names are
 * checked before use, and a bad one raises through RaiseStop, so no path comes back for it;
 * product keys are rewritten instead. LinkedFilesFolder reads the company parameter and hands it
 * to LinkedFolderUnder, which checks the sub-folder and joins the two. Opening and removing both
 * take that route, so they reach the same folder for the same name.
 */
#include "framework/forms/core/fwLinkedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

bool isLinkedPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString withoutFinalLinkedSeparators(QString folder)
{
    // "D:/docs//" becomes "D:/docs". The size test keeps a lone "/" from shrinking to an empty
    // name, and keeps back() off an empty string.
    while (folder.size() > 1 && isLinkedPathSeparator(folder.back()))
        folder.chop(1);
    return folder;
}

[[noreturn]] void refuseLinkedName(const QString &name)
{
    RaiseStop(QStringLiteral("Nombre de carpeta o archivo no válido: \"") + name + u'"');
}

} // namespace

QString CompanyFolder(const QString &parameterName)
{
    const auto reader = Service(&TfwServices::companyFolderReader);
    return reader ? reader(parameterName).trimmed() : QString();
}

QString PictureFileOfKey(const QString &key)
{
    QString name = key;
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    return name + QStringLiteral(".jpg");
}

QString ProductPicturePath(const QString &folder, const QString &key)
{
    // The key's own separators are already "_" here, so a key cannot add a folder level.
    return withoutFinalLinkedSeparators(folder) + u'/' + PictureFileOfKey(key);
}

QString CheckedSubFolder(const QString &subFolder)
{
    // A letter and a colon are refused even without a separator after them: "C:x" is relative to
    // the current folder of drive C, not to the company folder.
    const bool driveLetter = subFolder.size() >= 2 && subFolder.at(1) == u':' && subFolder.at(0).isLetter();
    if ((!subFolder.isEmpty() && isLinkedPathSeparator(subFolder.front())) || driveLetter)
        refuseLinkedName(subFolder);
    QStringList parts;
    QString part;
    // Closes the part collected so far. It runs at each separator, and an empty part is skipped,
    // so "a\\b//c/" ends as "a/b/c".
    const auto take = [&] {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            refuseLinkedName(subFolder);
        if (!part.isEmpty())
            parts << part;
        part.clear();
    };
    for (QChar c : subFolder) {
        if (isLinkedPathSeparator(c))
            take();
        else if (c.unicode() == 0)
            refuseLinkedName(subFolder);
        else
            part += c;
    }
    // The last part has no separator after it, so it is checked and added here; without this call
    // "a/.." would pass as "a".
    take();
    return parts.join(u'/');
}

QString CheckedFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(QChar(0))
        || (fileName.size() >= 2 && fileName.at(1) == u':'))
        refuseLinkedName(fileName);
    return fileName;
}

QString LinkedFolderUnder(const QString &companyFolder, const QString &subFolder)
{
    // Trimmed first, so that separators followed by blanks are still found at the end.
    const QString base = withoutFinalLinkedSeparators(companyFolder.trimmed());
    if (base.isEmpty())
        RaiseStop(QStringLiteral("No esta definida la carpeta de archivos vinculados."));
    const QString sub = CheckedSubFolder(subFolder);
    return sub.isEmpty() ? base : base + u'/' + sub;
}

QString LinkedFilesFolder(const QString &subFolder)
{
    return LinkedFolderUnder(CompanyFolder(QLatin1String(kLinkedFilesFolderParameter)), subFolder);
}

void OpenLinkedFilesFolder(const QString &subFolder, const TfwAsk &ask)
{
    const QString folder = LinkedFilesFolder(subFolder);
    if (!QFileInfo(folder).isDir()) {
        // The question quotes the sub-folder as the record has it, not the full path. Any answer
        // but yes leaves the disk untouched and opens nothing.
        if (!AskYes(ask,
                QStringLiteral("La carpeta \"") + subFolder
                    + QStringLiteral("\" para guardar los archivos vinculados no existe. ¿Desea Crearla?")))
            return;
        QDir().mkpath(folder);
    }
    ShellOpen(QStringLiteral("explore"), folder, QString(), QString(), 1, true);
}

// The empty test runs on the checked name, not the raw one: "//" is refused, and an empty name
// returns before a path is built, so rmdir is not tried on the company folder itself.
void RemoveLinkedFilesFolder(const QString &subFolder)
{
    // A record without a sub-folder of its own has nothing to remove.
    if (CheckedSubFolder(subFolder).isEmpty())
        return;
    const QString folder = LinkedFilesFolder(subFolder);
    const QFileInfo info(folder);
    // exists() follows a link, so it is false for a link whose target is gone. The second test
    // keeps such a link from passing as a missing folder; it ends in the stop below.
    if (!info.exists() && !info.isSymLink())
        return;
    // rmdir removes only an empty folder; anything left in it must go by hand.
    if (!info.isDir() || info.isSymLink() || !QDir().rmdir(folder))
        RaiseStop(QStringLiteral("Debe borrar manualmente todos los archivos vinculados antes de poder seguir con el "
                                 "borrado de este registro de la base de datos"));
}

TfwFileRequest LinkedDocumentRequest(const QString &current)
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.mustExist = true;
    if (!current.trimmed().isEmpty()) {
        request.fileName = current.trimmed();
    } else {
        // The company folder itself; without one the dialog's own start.
        const QString folder = CompanyFolder(QString::fromLatin1(kLinkedFilesFolderParameter));
        if (!folder.isEmpty())
            request.fileName = folder + u'/';
    }
    return request;
}

} // namespace talvo
