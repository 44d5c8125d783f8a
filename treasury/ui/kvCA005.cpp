#include "treasury/ui/kvCA005.h"

#include "framework/data/fwDB.h"
#include "treasury/BankListing.h"

namespace talvo {

void TkvCA005::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Bancos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    SetReport(new TqrBancos(m_connection, this));
}

} // namespace talvo
