/*
 * Collects letter records in memory, writes them to a temporary semicolon-separated file and
 * drives a word-processor interface through the merge. Columns must be named before a record is
 * added, a record added before its values are set, and the document chosen before the run. The
 * writer and the parser at the end share one format, so a change to quoting or separators has to
 * be made in both. Failures raised here are exceptions, and the temporary file is removed on those
 * paths too.
 */
#include "tax/MailMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/util/fwTxtFil.h"
#include "tax/SIIFiles.h"

namespace talvo {

namespace {

// Doubles inner quotes so the parser can tell them from the closing one: a"b is written as "a""b".
QString Quoted(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Removes the data source however the merge ends.
class TDataSourceGuard {
public:
    explicit TDataSourceGuard(const QString &path)
        : m_path(path)
    {
    }
    // After a normal run the file is already gone; removing it again just returns false.
    ~TDataSourceGuard() { QFile::remove(m_path); }
    // A copy would delete the file at the end of its own life, while the merge might still need
    // it.
    TDataSourceGuard(const TDataSourceGuard &) = delete;
    TDataSourceGuard &operator=(const TDataSourceGuard &) = delete;

private:
    QString m_path;
};

} // namespace

// A null word processor selects the program's own, so the steps of a run can use the pointer
// unchecked.
TMailMerge::TMailMerge(QObject *owner, std::unique_ptr<IMailMergeWord> word)
    : QObject(owner)
    , m_word(word ? std::move(word) : NewProgramMailMergeWord())
{
    Clear();
}

TMailMerge::~TMailMerge() = default;

// The status is set directly, so no message is sent. The path of the last merged document stays
// until the next run.
void TMailMerge::Clear()
{
    m_rows.clear();
    m_columns.clear();
    m_documentFile.clear();
    m_status = QStringLiteral("Idle");
}

void TMailMerge::SetColumns(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    // "A;B;" splits into A, B and an empty piece that is dropped, while "A;;B" keeps its empty
    // middle name.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The text after a final ";" is no name.
        if (i == pieces.size() - 1 && text.endsWith(QLatin1Char(';')))
            break;
        m_columns.append(pieces.at(i).trimmed());
    }
}

QString TMailMerge::Columns() const
{
    return m_columns.join(QLatin1Char(';'));
}

void TMailMerge::NewRecord()
{
    QStringList row;
    // The row gets one empty cell per column known now; columns added later do not widen it.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        row.append(QString());
    m_rows.push_back(row);
}

void TMailMerge::SetValue(const QString &column, const QString &value)
{
    if (m_rows.empty())
        throw EMailMergeError(QStringLiteral("No current record"));
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // Case is ignored and the first match wins, so with repeated names only the first column
        // receives values.
        if (QString::localeAwareCompare(m_columns.at(i).toUpper(), column.toUpper()) == 0) {
            QStringList &row = m_rows.back();
            // A column named after the row was made has no cell in it.
            if (i < row.size())
                row[i] = value;
            return;
        }
    }
    throw EMailMergeError(QStringLiteral("Column name does not exist: %1").arg(column));
}

void TMailMerge::SetDocumentFile(const QString &fileName)
{
    // Only an absolute path names one file whatever the current folder is.
    if (fileName.size() >= 2 && !QDir::isAbsolutePath(fileName))
        throw EMailMergeError(QStringLiteral("document file \"%1\" must be a full path and file name").arg(fileName));
    if (!QFile::exists(fileName))
        throw EMailMergeError(QStringLiteral("Document file not found: %1").arg(fileName));
    m_documentFile = fileName;
}

QString TMailMerge::DataSourceFileName()
{
    return QStringLiteral("MailMergeDatasource.temporary.csv");
}

QString TMailMerge::DataSourcePath()
{
    return UserTempFolder() + QLatin1Char('/') + DataSourceFileName();
}

void TMailMerge::setStatus(const QString &status)
{
    m_status = status;
    if (OnStatusMessage)
        OnStatusMessage(this);
}

void TMailMerge::writeDataSource(const QString &path) const
{
    // Made owner-only before anything is written into it; never through a link.
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL refuses a name that already exists, which is why the run deletes any leftover first.
    // The descriptor only creates the file; the text writer below opens it again by name.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EMailMergeError(QStringLiteral("Unable to create file %1").arg(path));
    ::close(fd);
    TfwTextFile file;
    file.FileName = path;
    file.Mode = TfwTextFile::fmRewrite;
    file.ConfirmOverwrite = false;
    file.Open();
    try {
        QString line;
        // Every cell, the last included, ends with a separator: columns Name and City give
        // "Name";"City"; as the header line.
        for (const QString &column : m_columns)
            line += Quoted(column) + QLatin1Char(';');
        file.TextLine = line;
        file.Post();
        for (const QStringList &row : m_rows) {
            line.clear();
            for (const QString &cell : row)
                line += Quoted(cell) + QLatin1Char(';');
            file.TextLine = line;
            file.Post();
        }
    } catch (...) {
        // Closed before the exception leaves, so the caller's guard removes a file that is no
        // longer open here.
        file.Close();
        throw;
    }
    file.Close();
}

void TMailMerge::Execute()
{
    // A run that fails before merging must not leave the previous result's path behind.
    m_mergedDocument.clear();
    if (m_documentFile.isEmpty())
        throw EMailMergeError(QStringLiteral("Document filename not set."));
    const QString dataSource = DataSourcePath();
    // The existence test follows links and misses one whose target is gone, so links are tested
    // separately. Removal deletes the link, not its target.
    if (QFileInfo::exists(dataSource) || QFileInfo(dataSource).isSymLink()) {
        if (!QFile::remove(dataSource))
            throw EMailMergeError(QStringLiteral("Unable to delete file %1").arg(dataSource));
    }
    // Set up before writing starts, so a half-written file is removed as well.
    const TDataSourceGuard guard(dataSource);
    setStatus(QStringLiteral("Creating datasource"));
    writeDataSource(dataSource);
    setStatus(QStringLiteral("Opening template"));
    m_word->OpenTemplate(m_documentFile);
    setStatus(QStringLiteral("Showing Word"));
    m_word->Show();
    setStatus(QStringLiteral("Opening datasource"));
    m_word->OpenDataSource(dataSource);
    setStatus(QStringLiteral("Merging"));
    const QString merged = m_word->Merge();
    // Stored before the next status message, so its receiver can already read the path, and an
    // error while closing the template does not lose it.
    m_mergedDocument = merged;
    setStatus(QStringLiteral("Closing template"));
    m_word->CloseTemplate();
    // The guard would act only on return, after the result has been opened; this takes the records
    // off the disk earlier.
    QFile::remove(dataSource);
    m_word->Activate(merged);
    setStatus(QStringLiteral("Done!"));
}

std::vector<QStringList> ReadMailMergeDataSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EMailMergeError(QStringLiteral("No se puede leer el origen de datos %1").arg(path));
    QStringDecoder decode("windows-1252");
    const QString text = decode(file.readAll());
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells an empty quoted cell from no cell at all: "" at the end of a line counts, but nothing
    // is added after a final separator.
    bool cellStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Looks one character ahead: a second quote makes a literal one and is skipped,
                // while a single quote ends the quoted part.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            cellStarted = true;
        } else if (c == QLatin1Char(';')) {
            row.append(cell);
            cell.clear();
            cellStarted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair counts as one line end, so it does not produce an extra empty row.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (cellStarted || !cell.isEmpty())
                row.append(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // The last line may lack a line end; its pending cell and row are kept here.
    if (cellStarted || !cell.isEmpty())
        row.append(cell);
    if (!row.isEmpty())
        rows.push_back(row);
    return rows;
}

} // namespace talvo
