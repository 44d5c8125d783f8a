#pragma once

#include <QString>
#include <functional>

// The Factura-e export of one invoice as the invoice's print window starts
// it: the area's registration installs ExportInvoiceFacturae asking through
// the window, a test another.
namespace talvo::sales {

// The export of the invoice of that number; false when it did not write it.
using TFacturaeExporter = std::function<bool(const QString &numero)>;
// Returns the exporter installed before.
TFacturaeExporter SetFacturaeExporter(TFacturaeExporter exporter);
// False, doing nothing, when no exporter is installed.
bool RunFacturaeExport(const QString &numero);

} // namespace talvo::sales
