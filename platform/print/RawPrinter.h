#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/core/MessageError.h"

namespace talvo {

// A raw job the spooler refused; the text is the spooler's.
class RawPrintError : public MessageError {
public:
    using MessageError::MessageError;
};

// The print spooler as raw printing sees it. The program uses CUPS; tests
// install one that records the jobs.
class TRawPrintSpooler {
public:
    virtual ~TRawPrintSpooler() = default;
    // The system's default printer; empty when there is none.
    virtual QString DefaultPrinterName() = 0;
    // Whether the printer is printing a job now.
    virtual bool IsPrinting(const QString &printerName) = 0;
    // Sends the bytes untouched as one job; throws RawPrintError.
    virtual void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &jobName) = 0;
};

// Installs the spooler raw printing uses and returns the previous one; null
// restores CUPS.
std::shared_ptr<TRawPrintSpooler> SetRawPrintSpooler(std::shared_ptr<TRawPrintSpooler> spooler);

// Sends the bytes as one raw job to the printer (empty: the default
// printer); throws RawPrintError.
void SendRawToPrinter(const QByteArray &bytes, const QString &jobName, const QString &printerName = QString());

// The pulse that opens the cash drawer of an ESC/POS ticket printer.
QByteArray CashDrawerPulse();

// Opens the drawer of the named printer (the default printer when the name is
// not installed). A printer busy printing stops with CashDrawerBusy and gets
// nothing; a printer that cannot be reached is ignored: the drawer stays shut.
class CashDrawerBusy : public MessageError {
public:
    using MessageError::MessageError;
};
void OpenCashDrawer(const QString &printerName);

} // namespace talvo
