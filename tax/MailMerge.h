#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MessageError.h"

namespace talvo {

// Every error of the mail merge's own.
class EMailMergeError : public MessageError {
public:
    using MessageError::MessageError;
};

// The word-processor steps of a merge. The program's implementation
// (TDocxMailMerge) merges an Office Open XML template itself.
class IMailMergeWord {
public:
    virtual ~IMailMergeWord() = default;
    virtual void OpenTemplate(const QString &documentFile) = 0;
    virtual void Show() = 0;
    virtual void OpenDataSource(const QString &dataSourceFile) = 0;
    // Merges every record into a new document; returns its path.
    virtual QString Merge() = 0;
    virtual void CloseTemplate() = 0;
    virtual void Activate(const QString &mergedDocument) = 0;
};

// The program's word processor: TDocxMailMerge (DocxMerge), opening the
// result with the desktop's program.
std::unique_ptr<IMailMergeWord> NewProgramMailMergeWord();

// Letters from records built in memory: the caller names the columns, adds
// records, gives the template holding the merge fields and runs Execute.
class TMailMerge final : public QObject {
public:
    explicit TMailMerge(QObject *owner = nullptr, std::unique_ptr<IMailMergeWord> word = {});
    ~TMailMerge() override;
    Q_DISABLE_COPY_MOVE(TMailMerge)

    void Clear();
    // Appends the ";"-separated names, trimmed; earlier names stay.
    void SetColumns(const QString &text);
    QString Columns() const;
    void NewRecord();
    void SetValue(const QString &column, const QString &value);
    // A full path (absolute) of an existing file.
    void SetDocumentFile(const QString &fileName);
    QString DocumentFile() const { return m_documentFile; }
    QString Status() const { return m_status; }
    QString MergedDocument() const { return m_mergedDocument; }
    int RecordCount() const { return int(m_rows.size()); }
    void Execute();

    std::function<void(TMailMerge *sender)> OnStatusMessage;

    // The data source's name, kept in the user's private temporary folder.
    static QString DataSourceFileName();
    static QString DataSourcePath();

private:
    void setStatus(const QString &status);
    void writeDataSource(const QString &path) const;

    std::unique_ptr<IMailMergeWord> m_word;
    QStringList m_columns;
    std::vector<QStringList> m_rows;
    QString m_documentFile;
    QString m_status;
    QString m_mergedDocument;
};

// The records of a data source as TMailMerge writes it: the first row holds
// the column names. A doubled quote inside a value is one quote; line breaks
// inside quotes belong to the value.
std::vector<QStringList> ReadMailMergeDataSource(const QString &path);

} // namespace talvo
