/*
 * Sets up the shared bill wizard for payables after its base set-up.
 */
#include "treasury/ui/kvCA340A.h"

namespace talvo {

void TkvCA340A::mfOnCreate()
{
    TkvBillWizardBase::mfOnCreate();
    SetWizard(1, BillOffer::Payments, QStringLiteral("TkvCA401"), QStringLiteral("Seleccionar Efectos a Pagar"));
}

} // namespace talvo
