/*
 * Looks up printers by name or index, prepares a QPrinter for a request and adapts one to the page
 * device interface. The lookups share one replaceable source of names, which falls back to the
 * system's list when it is empty.
 */
#include "platform/print/Printers.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace talvo {

namespace {
TPrinterNamesSource &printerNamesSource()
{
    static TPrinterNamesSource source;
    return source;
}

QStringList printerNames()
{
    const TPrinterNamesSource &source = printerNamesSource();
    return source ? source() : QPrinterInfo::availablePrinterNames();
}
} // namespace

void GetPrinterNames(QStringList &list)
{
    list = printerNames();
}

// The list is fetched anew on each call, so an index holds only while the installed printers stay
// the same.
int PrinterIndexOf(const QString &name)
{
    return int(printerNames().indexOf(name));
}

QString PrinterNameAt(int index)
{
    // One copy of the list serves both the range check and the access.
    const QStringList names = printerNames();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

TPrinterNamesSource SetPrinterNamesSource(TPrinterNamesSource source)
{
    // After the swap the parameter holds the previous source, which the caller can keep to restore
    // it.
    std::swap(printerNamesSource(), source);
    return source;
}

std::unique_ptr<QPrinter> AskPrinter(const TPrinterRequest &request)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A name that is not installed is passed over, leaving the printer QPrinter chose by default.
    if (!request.printerName.isEmpty() && PrinterIndexOf(request.printerName) >= 0)
        printer->setPrinterName(request.printerName);
    // A request for 0 or fewer copies prints 1.
    printer->setCopyCount(qMax(1, request.copies));
    printer->setPageOrientation(request.orientation);
    if (!request.ask)
        return printer;
    // The dialog works on this same printer, so the user's choices replace the request's settings.
    QPrintDialog dialog(printer.get(), request.parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

TPrinterPageDevice::TPrinterPageDevice(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
}

TPrinterPageDevice::~TPrinterPageDevice() = default;

QPagedPaintDevice *TPrinterPageDevice::paintDevice() const
{
    return m_printer.get();
}

void TPrinterPageDevice::setTitle(const QString &title)
{
    m_printer->setDocName(title);
}

bool TPrinterPageDevice::aborted() const
{
    return m_printer->printerState() == QPrinter::Aborted;
}

QString TPrinterPageDevice::targetName() const
{
    if (!m_printer->outputFileName().isEmpty())
        return m_printer->outputFileName();
    return m_printer->printerName();
}

int TPrinterPageDevice::copies() const
{
    return m_printer->copyCount();
}

} // namespace talvo
