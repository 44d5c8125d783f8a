/*
 * Connects the point of sale to the program's session and raw printing. The session callbacks
 * capture nothing and read the connection, context and company name at each call, so a port built
 * early still sees later values.
 */
#include "pos/ui/PosProgramPorts.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"

namespace talvo::pos {

TPosSession ProgramPosSession()
{
    return {.Connection = [] { return static_cast<TfwConnection *>(SessionConnection); },
        .Context = [] { return SessionContext(); },
        .CompanyName = [] { return QString(CurrentCompanyName); }};
}

TDisplayPort RawPrinterDisplayPort()
{
    return {.Installed = [](const QString &printer) { return PrinterIndexOf(printer) >= 0; },
        .Send = [](const QByteArray &job,
                    const QString &printer) { SendRawToPrinter(job, QStringLiteral("Visor"), printer); }};
}

} // namespace talvo::pos
