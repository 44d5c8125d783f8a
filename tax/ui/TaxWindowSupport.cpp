#include "tax/ui/TaxWindowSupport.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo::tax {

TdcLDGFacturasCab *InvoiceHeaderOf(TfwModuleDBForm *window, bool &own)
{
    if (auto *given = qobject_cast<TdcLDGFacturasCab *>(window->Link()->Master.data())) {
        own = false;
        window->SetSharedMaster(true);
        return given;
    }
    own = true;
    auto *header
        = TfwDataComponent::Create<TdcLDGFacturasCab>(window, QStringLiteral("LDGFacturasCab"), SessionConnection);
    const QVariantList key = window->Link()->KeyValue.toList();
    header->SetBook(key.value(1).toInt() == 1);
    return header;
}

void SelectLinkedInvoice(TfwModuleDBForm *window, TdcLDGFacturasCab *header)
{
    const QVariantList key = window->Link()->KeyValue.toList();
    if (key.size() >= 3) {
        header->SetBook(key.at(1).toInt() == 1);
        header->SelectByPK(key);
    }
}

} // namespace talvo::tax
