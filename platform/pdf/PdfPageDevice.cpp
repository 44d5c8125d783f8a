#include "platform/pdf/PdfPageDevice.h"

#include <QPageSize>
#include <QPdfWriter>

#include "platform/core/PrivateFile.h"

namespace talvo {

TPdfPageDevice::TPdfPageDevice(const QString &fileName, const TPdfDocumentInfo &info)
    : m_fileName(fileName)
    , m_info(info)
    , m_writer(std::make_unique<QPdfWriter>(fileName))
{
    // The writer opens the file by name when the first page begins; made
    // first, the file is the owner's only while it fills. A file that cannot
    // be made fails there with the writer's own error.
    preparePrivateFile(fileName);
    m_writer->setPageSize(QPageSize(QPageSize::A4));
    m_writer->setTitle(info.title);
    m_writer->setCreator(info.creator);
}

TPdfPageDevice::~TPdfPageDevice() = default;

QPagedPaintDevice *TPdfPageDevice::paintDevice() const
{
    return m_writer.get();
}

void TPdfPageDevice::setTitle(const QString &title)
{
    m_info.title = title;
    m_writer->setTitle(title);
}

void TPdfPageDevice::finish()
{
    // The writer flushes and closes its file only when it is destroyed.
    m_writer.reset();
    TPdfDocumentInfo rest = m_info;
    rest.title.clear();
    rest.creator.clear();
    WritePdfDocumentInfo(m_fileName, rest);
}

} // namespace talvo
