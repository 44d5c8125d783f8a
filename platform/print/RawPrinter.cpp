/*
 * Sends bytes to a printer through a replaceable spooler, and opens a cash drawer by sending its
 * pulse the same way. The installed spooler is shared state guarded by a mutex, created as the
 * CUPS one on first use. Each operation takes its own shared pointer and works outside the lock,
 * so replacing the spooler meanwhile cannot destroy the one in use. Ordinary raw printing reports
 * a failed send to the caller, while the drawer ignores it.
 */
#include "platform/print/RawPrinter.h"

#include <QCoreApplication>
#include <cups/cups.h>
#include <mutex>

#include "platform/print/Printers.h"

namespace talvo {

namespace {

class TCupsSpooler final : public TRawPrintSpooler {
public:
    QString DefaultPrinterName() override
    {
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        // With neither name nor instance, CUPS returns the default destination. The result points
        // into the list, so its name is copied before the list is freed.
        const cups_dest_t *dest = cupsGetDest(nullptr, nullptr, count, dests);
        const QString name = dest ? QString::fromUtf8(dest->name) : QString();
        cupsFreeDests(count, dests);
        return name;
    }

    bool IsPrinting(const QString &printerName) override
    {
        const QByteArray name = printerName.toUtf8();
        // This is a separate copy that must be freed here; an unknown printer counts as not
        // printing.
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest)
            return false;
        // IPP printer-state 4: processing.
        const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
        // The state text belongs to the destination, so it is compared before the free. A missing
        // option gives null and counts as not printing.
        const bool printing = state && qstrcmp(state, "4") == 0;
        cupsFreeDests(1, dest);
        return printing;
    }

    // CUPS needs this order: create the job, start its document, write the data, finish the
    // document. The raw format asks for no filtering, and the final 1 marks the job's last
    // document so that it can be printed.
    void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &jobName) override
    {
        const QByteArray name = printerName.toUtf8();
        const QByteArray title = jobName.toUtf8();
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
        if (job <= 0)
            throw RawPrintError(QString::fromUtf8(cupsLastErrorString()));
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            // The text is copied first because the cancel request would replace CUPS's last error;
            // cancelling keeps an empty job from staying in the queue.
            const QString error = QString::fromUtf8(cupsLastErrorString());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
            throw RawPrintError(error);
        }
        const http_status_t written
            = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), static_cast<size_t>(bytes.size()));
        // The document is finished on every exit, as the spooler expects.
        const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        // HTTP "continue" is the success result of a write, and the IPP codes up to this one are
        // the successful ones.
        if (written != HTTP_STATUS_CONTINUE || finished > IPP_STATUS_OK_CONFLICTING)
            throw RawPrintError(QString::fromUtf8(cupsLastErrorString()));
    }
};

std::mutex &spoolerMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TRawPrintSpooler> &installedSpooler()
{
    static std::shared_ptr<TRawPrintSpooler> spooler;
    return spooler;
}

std::shared_ptr<TRawPrintSpooler> currentSpooler()
{
    std::lock_guard lock(spoolerMutex());
    // A reference, so the default created below stays installed for later calls.
    std::shared_ptr<TRawPrintSpooler> &spooler = installedSpooler();
    if (!spooler)
        spooler = std::make_shared<TCupsSpooler>();
    return spooler;
}

} // namespace

std::shared_ptr<TRawPrintSpooler> SetRawPrintSpooler(std::shared_ptr<TRawPrintSpooler> spooler)
{
    std::lock_guard lock(spoolerMutex());
    // The parameter leaves with the previous spooler, null if none was installed or used yet.
    // After a null is installed, the next use creates a CUPS one.
    std::swap(installedSpooler(), spooler);
    return spooler;
}

void SendRawToPrinter(const QByteArray &bytes, const QString &jobName, const QString &printerName)
{
    const std::shared_ptr<TRawPrintSpooler> spooler = currentSpooler();
    const QString target = printerName.isEmpty() ? spooler->DefaultPrinterName() : printerName;
    if (target.isEmpty())
        throw RawPrintError(QStringLiteral("No hay ninguna impresora instalada"));
    spooler->SendRaw(target, bytes, jobName);
}

// The explicit length of 5 keeps the zero byte in the middle; without it the array would end
// there, after 2 bytes.
QByteArray CashDrawerPulse()
{
    // ESC p: pin 0, on 100, off 250.
    return QByteArray("\x1B\x70\x00\x64\xFA", 5);
}

void OpenCashDrawer(const QString &printerName)
{
    const std::shared_ptr<TRawPrintSpooler> spooler = currentSpooler();
    QString target = printerName;
    try {
        // Both the printer list and the default printer query sit in the try, so a failure in
        // either ends quietly.
        if (PrinterIndexOf(target) < 0)
            target = spooler->DefaultPrinterName();
    } catch (...) { // an unreachable spooler only leaves the drawer shut
        return;
    }
    if (target.isEmpty())
        return;
    // This check stays outside the catch-all blocks; within one, CashDrawerBusy would be swallowed
    // and the caller would not learn why the drawer stayed shut.
    if (spooler->IsPrinting(target))
        throw CashDrawerBusy(QStringLiteral("No puede estar imprimiendo mientras se abre el cajón"));
    try {
        spooler->SendRaw(
            target, CashDrawerPulse(), QCoreApplication::applicationFilePath() + QStringLiteral(" - Abrir Cajón"));
    } catch (...) { // a printer that cannot be opened only leaves the drawer shut
    }
}

} // namespace talvo
