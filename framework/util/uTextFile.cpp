/*
 * Sets a script's text file to overwrite without asking, raises its errors as ETextFileError and
 * measures the file while it is closed.
 */
#include "framework/util/uTextFile.h"

#include <QFileInfo>

namespace talvo {

TTextFile::TTextFile()
{
    m_askBeforeRewrite = false;
    m_translateLineErrors = false;
}

void TTextFile::ThrowError(const QString &message) const
{
    throw ETextFileError(message);
}

qint64 TTextFile::GetSize() const
{
    if (Active())
        RaiseError(
            FileName + QLatin1String(": ") + QLatin1String("Not possible to calculate the size if the file is open"));
    const QFileInfo info(FileName);
    // A folder is not a file either, so it also gives 0.
    return info.isFile() ? info.size() : 0;
}

} // namespace talvo
