#include "sales/FacturaeExport.h"

#include <utility>

#include "sales/kvVE415.h"

namespace talvo::sales {

namespace {
TFacturaeExporter &exporter()
{
    static TFacturaeExporter e = [](const QString &numero) { return ExportInvoiceFacturae(numero); };
    return e;
}
} // namespace

TFacturaeExporter SetFacturaeExporter(TFacturaeExporter e)
{
    std::swap(exporter(), e);
    return e;
}

bool RunFacturaeExport(const QString &numero)
{
    return exporter() ? exporter()(numero) : false;
}

} // namespace talvo::sales
