#include "sales/FacturaeExport.h"

#include <utility>

namespace talvo::sales {

namespace {
TFacturaeExporter &exporter()
{
    static TFacturaeExporter e;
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
