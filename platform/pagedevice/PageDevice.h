#pragma once

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace talvo {

// A target of pages a painter draws on: a printer or a PDF file. Writers that
// lay out pages draw through it and never name the device behind it, so that
// the logic libraries stay free of the printing module.
class TPageDevice {
public:
    TPageDevice() = default;
    virtual ~TPageDevice();
    TPageDevice(const TPageDevice &) = delete;
    TPageDevice &operator=(const TPageDevice &) = delete;

    // The device the painter opens; it lives as long as this object.
    virtual QPagedPaintDevice *paintDevice() const = 0;
    // The print job's title, or the PDF document's; set before painting.
    virtual void setTitle(const QString &title) = 0;
    // Set before painting and before every new page.
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const;
    // Ends the page and starts the next one.
    virtual bool newPage();
    // Runs once the painter has ended: what must happen to the finished
    // document (a PDF's document information, opening it). Errors throw.
    virtual void finish() { }
    // The user or the system stopped the job.
    virtual bool aborted() const { return false; }
    // The printer's name, or the PDF file's.
    virtual QString targetName() const = 0;
    virtual int copies() const { return 1; }
};

// What a printer device is asked with.
struct TPrinterRequest {
    bool ask = true; // show the printer-setup dialog first
    QWidget *parent = nullptr; // the dialog's owner
    int copies = 1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString printerName; // empty: the current printer
};

// The program installs the maker of printer devices at start (it needs the
// printing module and the printer dialog); tests install their own.
using TPrinterDeviceFactory = std::function<std::unique_ptr<TPageDevice>(const TPrinterRequest &request)>;
// Returns the factory installed before.
TPrinterDeviceFactory SetPrinterDeviceFactory(TPrinterDeviceFactory factory);
// A printer device, or none when the user cancelled the dialog or no
// factory is installed.
std::unique_ptr<TPageDevice> CreatePrinterDevice(const TPrinterRequest &request);

} // namespace talvo
