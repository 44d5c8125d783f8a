// TdcEfectos::ReleaseFromJournalLine lives apart from the component's unit:
// it removes the bill's cash-basis VAT record through the registrar, whose
// fallback reads the component, so the two units would include each other.
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRuleNotes.h"
#include "treasury/CashBasisVat.h"
#include "treasury/dmEfectos.h"

#include <QVariantList>

namespace talvo {

void TdcEfectos::ReleaseFromJournalLine(const TfwAsk &ask)
{
    CheckNotDefaulted();
    const QString remesa = Remesa->AsString().trimmed();
    if (!remesa.isEmpty())
        throw EStop(QStringLiteral("No es posible borrar este apunte porque esa relacionado con la Remesa: ") + remesa);
    if (!AskYes(ask, QStringLiteral("¿Confirma que desea dejar como pendiente el efecto relacionado con este apunte?")))
        Abort();
    CreateCashBasisVatRegistrar(*Connection(), Context())->Unregister(*this);
    RefreshBill();
    Edit();
    Cancelado->setAsInteger(0);
    Estado->setAsInteger(0);
    FechaCobroPago->Clear();
    MedioCobroPago->Clear();
    CancelacionAsientoEjercicio->Clear();
    CancelacionAsientoNumero->Clear();
    Post();
}

bool ReleaseBillOfDeletedLine(TfwConnection *connection, const TfwContext &context, int numero, const TfwAsk &ask)
{
    QObject owner;
    auto *bills = TfwDataComponent::Create<TdcEfectos>(&owner, QStringLiteral("EfectoApunte"), connection, context);
    if (!bills->SelectByPK(QVariantList {numero}))
        return false;
    bills->ReleaseFromJournalLine(ask);
    return true;
}

} // namespace talvo
