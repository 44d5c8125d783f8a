/*
 * Reads the tariff text through one text-file reader and splits each line into public fields,
 * which the caller reads between steps. Opening stops on the header, so a reading loop is Open,
 * then Next, then a test of Eof before the fields are used. CountLines drives the same reader and
 * must not run inside such a loop.
 */
#include "products/TarbaseFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "framework/data/fwRegist.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

namespace {

// Blanks and control characters off both ends (a converter may leave a
// stray EOF or NUL beside a field).
QString trimControl(const QString &text)
{
    // Code points up to U+0020 go, which includes NUL and 0x1A, two characters that
    // QString::trimmed leaves in place. Text made only of these ends with start equal to end and
    // gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString TarbaseFilePath()
{
    // Qt returns an empty path when it finds no location; the home folder then stands in, so the
    // default never starts at the root.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString fallback = QDir::cleanPath(base + QStringLiteral("/TALVO/TARBASE/TARBASE.XLS"));
    return TfwApplicationRegistry(InstallationKey()).ReadString(QStringLiteral("TarbaseFile"), fallback);
}

TTarbaseFile::TTarbaseFile(const QString &fileName)
    : m_file(std::make_unique<TfwTextFile>())
{
    m_file->FileName = fileName;
    m_file->Mode = TfwCustomTextFile::fmRead;
}

TTarbaseFile::~TTarbaseFile() = default;

QString TTarbaseFile::FileName() const
{
    return m_file->FileName;
}

void TTarbaseFile::Open()
{
    m_file->Mode = TfwCustomTextFile::fmRead;
    m_file->Open();
}

void TTarbaseFile::Next()
{
    m_file->Next();
    if (!m_file->Eof())
        ParseLine(m_file->TextLine);
}

bool TTarbaseFile::Eof() const
{
    return m_file->Eof();
}

void TTarbaseFile::Close()
{
    m_file->Close();
}

void TTarbaseFile::DeleteFile()
{
    QFile::remove(m_file->FileName);
}

int TTarbaseFile::CountLines()
{
    // Closing first rewinds a file already open, and the file is left closed afterwards.
    Close();
    Open();
    while (!m_file->Eof())
        m_file->Next();
    const int count = m_file->LineNo();
    Close();
    return count;
}

void TTarbaseFile::ParseLine(const QString &line)
{
    // The lambda moves one shared position along the line, so the order of the assignments is the
    // order of the columns.
    int position = 0;
    const auto next = [&] { return trimControl(NextToken(line, position, u'\t')); };
    Referencia = next();
    Descripcion = next();
    Tarifa = CleanStrToCurr(next());
    Dto1 = CleanStrToCurr(next());
    SustituidaPor = next();
    Notas = next();
}

} // namespace talvo
