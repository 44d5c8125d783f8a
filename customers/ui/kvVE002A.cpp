/*
 * Fills the shared customer documents query with sales delivery notes: the base window is built
 * first, then SetDocuments gets the data component, the customer column and the class of card a
 * row opens.
 */
#include "customers/ui/kvVE002A.h"

#include "sales/dmAlbaranesVentas.h"

namespace talvo {

TkvVE002A::TkvVE002A(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerDocumentsQuery(owner, embedded, master)
{
}

void TkvVE002A::mfOnCreate()
{
    TkvCustomerDocumentsQuery::mfOnCreate();
    SetDocuments(TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(
                     this, QStringLiteral("Albaranes"), OpenConnection(), SessionContext()),
        {.caption = QStringLiteral("Albaranes Cliente"),
            .alias = QString(),
            .customerField = QStringLiteral("VenCliente"),
            .cardClass = QStringLiteral("TkvVE302")});
}

} // namespace talvo
