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
// How far a template may expand. A zip of a few hundred kilobytes can hold
// gigabytes, so the reader checks each entry's size against what is left
// before it inflates the entry, and the merge its output as it writes it.
struct TDocxLimits {
    qint64 maxEntries = 1000;
    qint64 maxTemplateBytes = qint64(64) << 20; // the entries read, uncompressed
    qint64 maxMergedBytes = qint64(256) << 20; // the merged document's entries
};
// Raise EMailMergeError naming the file when it cannot be read or written,
// or holds more entries or bytes than the limits allow.
TZipEntries ReadZipPackage(const QString &path, const TDocxLimits &limits = {});
void WriteZipPackage(const QString &path, const TZipEntries &entries);

// The body of a .docx as its paragraphs' texts, in order (tab and break as
// "\t" and "\n"); the test's and the letters' own reader.
QStringList DocxParagraphTexts(const QString &path);

// Merges a .docx template: every MERGEFIELD of the body (simple and complex
// field) takes the record's value, one section per record; the result is a
// new .docx (0600) in the user's private temporary folder, opened for the
// user through `open` (by default the desktop's program for the file). A
// template or a result beyond `limits` is refused with EMailMergeError.
class TDocxMailMerge final : public IMailMergeWord {
public:
    explicit TDocxMailMerge(std::function<void(const QString &path)> open = {}, const TDocxLimits &limits = {});
    void OpenTemplate(const QString &documentFile) override;
    void Show() override { }
    void OpenDataSource(const QString &dataSourceFile) override;
    QString Merge() override;
    void CloseTemplate() override;
    void Activate(const QString &mergedDocument) override;

private:
    std::function<void(const QString &path)> m_open;
    TDocxLimits m_limits;
    QString m_templateFile;
    TZipEntries m_template;
    std::vector<QStringList> m_records;
};

} // namespace talvo
