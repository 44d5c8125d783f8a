#pragma once

#include <QString>

#include "platform/core/MessageError.h"

namespace talvo {

class PdfError : public MessageError {
public:
    using MessageError::MessageError;
};

// The document-information fields of a PDF file. An empty field is left as
// the file has it.
struct TPdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
    QString producer;
};

// Rewrites a finished PDF file with these fields in its document
// information; the file is replaced only once the new one is complete.
// Throws PdfError when the file cannot be read, parsed or written.
void WritePdfDocumentInfo(const QString &fileName, const TPdfDocumentInfo &info);
// The fields as the file has them (the empty ones empty).
TPdfDocumentInfo ReadPdfDocumentInfo(const QString &fileName);

} // namespace talvo
