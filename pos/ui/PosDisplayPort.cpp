/*
 * Gives the customer display two stateless callbacks: a printer counts as installed when its index
 * is zero or more.
 */
#include "pos/ui/PosDisplayPort.h"

#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"

namespace talvo::pos {

TDisplayPort RawPrinterDisplayPort()
{
    return {.Installed = [](const QString &printer) { return PrinterIndexOf(printer) >= 0; },
        .Send = [](const QByteArray &job, const QString &printer) {
            SendRawToPrinter(job, QStringLiteral("Visor"), printer);
        }};
}

} // namespace talvo::pos
