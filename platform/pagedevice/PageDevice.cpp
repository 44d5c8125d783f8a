/*
 * Forwards orientation and page breaks to the Qt device that a subclass supplies, and creates
 * printer devices through one replaceable factory shared by the whole process.
 */
#include "platform/pagedevice/PageDevice.h"

#include <QPagedPaintDevice>

namespace talvo {

namespace {
// Built on first use, so a factory can be installed at any point of the program's start.
TPrinterDeviceFactory &printerDeviceFactory()
{
    static TPrinterDeviceFactory factory;
    return factory;
}
} // namespace

TPageDevice::~TPageDevice() = default;

void TPageDevice::setOrientation(QPageLayout::Orientation orientation)
{
    paintDevice()->setPageOrientation(orientation);
}

QPageLayout::Orientation TPageDevice::orientation() const
{
    return paintDevice()->pageLayout().orientation();
}

bool TPageDevice::newPage()
{
    return paintDevice()->newPage();
}

TPrinterDeviceFactory SetPrinterDeviceFactory(TPrinterDeviceFactory factory)
{
    // After the swap the parameter holds the former factory, which a caller can keep and put back
    // later.
    std::swap(printerDeviceFactory(), factory);
    return factory;
}

std::unique_ptr<TPageDevice> CreatePrinterDevice(const TPrinterRequest &request)
{
    const TPrinterDeviceFactory &factory = printerDeviceFactory();
    return factory ? factory(request) : nullptr;
}

} // namespace talvo
