#include "products/ui/kvPR052.h"

#include "framework/data/fwDB.h"
#include "products/QualityListings.h"

namespace talvo {

void TkvPR052::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Fichas Técnicas"));
    SetReport(new TqrListadoFichasTecnicas(SessionConnection, this));
}

void TkvPR547::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Control de Muestras"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new TqrAnalisisMuestras(connection, this));
}

} // namespace talvo
