/*
 * Finds the system temporary folder, creates files in it and edits path texts. Both
 * temporary-folder functions check on each call that the folder exists, raise EfwException if not,
 * and build their result with IncludeBackslash; the path functions work on the text alone.
 */
#include "framework/util/fwUtilsFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include "framework/util/fwException.h"

namespace talvo {

QString TempFolder()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        throw EfwException(QStringLiteral("Error al buscar el el directorio temporal."));
    return IncludeBackslash(path);
}

QString NewTempFileName()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        throw EfwException(QStringLiteral("Failed to get temporary path"));
    QTemporaryFile file(IncludeBackslash(path) + QStringLiteral("sbbXXXXXX.tmp"));
    // The object is destroyed on return, and auto-removal would then delete the file and free its
    // name; as it is, the caller has to delete the file.
    file.setAutoRemove(false);
    if (!file.open())
        throw EfwException(QStringLiteral("Failed to generate a temporary file name"));
    return file.fileName();
}

QString IncludeBackslash(const QString &path)
{
    // An empty path stays empty, since adding "/" would turn it into the root folder.
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

QString ExcludeBackslash(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

QString CleanFileName(const QString &text)
{
    static const QString bad = QStringLiteral("\"*/:<>?\\|");
    QString out = text;
    for (QChar &c : out) {
        if (bad.contains(c))
            c = u' ';
    }
    return out;
}

QString FileNameWithoutExt(const QString &path)
{
    QString name = path;
    // A missing separator gives -1, so mid(0) keeps a bare name whole; "a/b.tar.gz" gives "b.tar".
    const int cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileSizeText(qint64 bytes)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
}

} // namespace talvo
