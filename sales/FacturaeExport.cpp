/*
 * Looks the exporter up in the services at every call and keeps no copy.
 */
#include "sales/FacturaeExport.h"

#include "sales/SalesServices.h"

namespace talvo::sales {

bool RunFacturaeExport(const QString &numero)
{
    const TFacturaeExporter exporter = SalesServices::Get(&TSalesServices::facturaeExport);
    return exporter ? exporter(numero) : false;
}

} // namespace talvo::sales
