#pragma once

#include <QString>
#include <memory>

#include "platform/pagedevice/PageDevice.h"
#include "platform/pdf/PdfDocumentInfo.h"

class QPdfWriter;

namespace talvo {

// A PDF file as a page device: A4 pages drawn through QPdfWriter (streams
// deflated). Qt writes only the title and the creator of the document
// information, so `finish` adds the other fields afterwards.
class TPdfPageDevice final : public TPageDevice {
public:
    // `info.title` and `info.creator` go to Qt; every other field is written
    // by `finish`.
    TPdfPageDevice(const QString &fileName, const TPdfDocumentInfo &info);
    ~TPdfPageDevice() override;

    QPagedPaintDevice *paintDevice() const override;
    void setTitle(const QString &title) override;
    void finish() override;
    QString targetName() const override { return m_fileName; }

    const TPdfDocumentInfo &documentInfo() const { return m_info; }

private:
    QString m_fileName;
    TPdfDocumentInfo m_info;
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace talvo
