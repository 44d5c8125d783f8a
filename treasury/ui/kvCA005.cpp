/*
 * Sets up the bank listing window: it opens a connection owned by the window and gives the report
 * that connection.
 */
#include "treasury/ui/kvCA005.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "treasury/BankListing.h"

namespace talvo {

void TkvCA005::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Bancos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    SetReport(new TqrBancos(SessionContext(), m_connection, this));
}

} // namespace talvo
