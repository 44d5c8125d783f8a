#pragma once

#include <QString>
#include <functional>

// The Factura-e export of one invoice as the invoice's print window starts
// it: the area's registration puts ExportInvoiceFacturae, asking through the
// window, in the area's services (SalesServices.h); a test another.
namespace talvo::sales {

// The export of the invoice of that number; false when it did not write it.
using TFacturaeExporter = std::function<bool(const QString &numero)>;
// False, doing nothing, without an exporter.
bool RunFacturaeExport(const QString &numero);

} // namespace talvo::sales
