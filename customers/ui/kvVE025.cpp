/*
 * Opens a connection for this window alone and builds the letters report on it, passing along the
 * active company's SEPA_Sufijo and NIF. The connection is opened before the report receives it.
 */
#include "customers/ui/kvVE025.h"

#include "framework/data/fwContext.h"
#include "customers/CustomerLetters.h"
#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

void TkvVE025::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cartas a Clientes"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    SetReport(reports::TfwQueryPageReport::Create<kvVE025::TqrClientesEtiquetas>(
        connection, SessionContext(), company.SEPA_Sufijo, company.NIF));
}

} // namespace talvo::customers
