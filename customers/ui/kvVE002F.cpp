/*
 * Sets the shared customer documents query up for sales invoices. The base mfOnCreate runs first;
 * then SetDocuments receives the invoice component with its alias, its customer column and the
 * card class for a row.
 */
#include "customers/ui/kvVE002F.h"

#include "sales/dmFacturasVentas.h"

namespace talvo {

TkvVE002F::TkvVE002F(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerDocumentsQuery(owner, embedded, master)
{
}

void TkvVE002F::mfOnCreate()
{
    TkvCustomerDocumentsQuery::mfOnCreate();
    SetDocuments(TfwDataComponent::Create<sales::TdcFacturasVentas>(
                     this, QStringLiteral("Facturas"), OpenConnection(), SessionContext()),
        {.caption = QStringLiteral("Facturas Cliente"),
            .alias = QStringLiteral("Facturas"),
            .customerField = QStringLiteral("Cliente"),
            .cardClass = QStringLiteral("TkvVE402")});
}

} // namespace talvo
