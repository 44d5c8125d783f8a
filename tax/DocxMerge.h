#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "tax/MailMerge.h"

namespace talvo {

// The files of a zip package by name, in their order.
struct TZipEntries {
    std::vector<std::pair<QString, QByteArray>> files;
    const QByteArray *find(const QString &name) const;
};
// Raise EMailMergeError naming the file when it cannot be read or written.
TZipEntries ReadZipPackage(const QString &path);
void WriteZipPackage(const QString &path, const TZipEntries &entries);

// The body of a .docx as its paragraphs' texts, in order (tab and break as
// "\t" and "\n"); the test's and the letters' own reader.
QStringList DocxParagraphTexts(const QString &path);

// Merges a .docx template: every MERGEFIELD of the body (simple and complex
// field) takes the record's value, one section per record; the result is a
// new .docx (0600) in the user's private temporary folder, opened for the
// user through `open` (by default the desktop's program for the file).
class TDocxMailMerge final : public IMailMergeWord {
public:
    explicit TDocxMailMerge(std::function<void(const QString &path)> open = {});
    void OpenTemplate(const QString &documentFile) override;
    void Show() override { }
    void OpenDataSource(const QString &dataSourceFile) override;
    QString Merge() override;
    void CloseTemplate() override;
    void Activate(const QString &mergedDocument) override;

private:
    std::function<void(const QString &path)> m_open;
    QString m_templateFile;
    TZipEntries m_template;
    std::vector<QStringList> m_records;
};

} // namespace talvo
