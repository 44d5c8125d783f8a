#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/pagedevice/PageDevice.h"

class QPrinter;
class QWidget;

namespace talvo {

// The names of the installed printers, in the system's order.
void GetPrinterNames(QStringList &list);
// The index of an installed printer's name (exact comparison), -1 when absent.
int PrinterIndexOf(const QString &name);
// The installed printer's name at an index; empty when the index is outside the list.
QString PrinterNameAt(int index);
// Tests list printers of their own; an empty source is the system's list.
using TPrinterNamesSource = std::function<QStringList()>;
TPrinterNamesSource SetPrinterNamesSource(TPrinterNamesSource source);

// A printer for the request: the named one (else the current one) with the
// request's copies and orientation. Without `ask` it is returned as it is;
// with it the printer dialog shows first and none is returned on Cancel.
std::unique_ptr<QPrinter> AskPrinter(const TPrinterRequest &request);

// A system printer as a page device.
class TPrinterPageDevice final : public TPageDevice {
public:
    explicit TPrinterPageDevice(std::unique_ptr<QPrinter> printer);
    ~TPrinterPageDevice() override;

    QPagedPaintDevice *paintDevice() const override;
    void setTitle(const QString &title) override;
    bool aborted() const override;
    // The printer's name; a printer writing to a file gives the file's name.
    QString targetName() const override;
    int copies() const override;

    QPrinter *printer() const { return m_printer.get(); }

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace talvo
