#pragma once

#include <QString>
#include <QStringList>

#include "documents/DocumentTexts.h"

// The enumeration texts the sales documents share: their states, the VAT
// regimes, invoicing periods and the series letter.
namespace talvo::sales {

// TipoDoc of DocumentosVentasCab.
enum SalesDocumentKind { sdkQuote = 1, sdkOrder = 2 };

QStringList SalesDocumentStateItems(); // quotes and orders: Estado 0..1
QStringList DeliveryNoteStateItems(); // delivery notes: Estado 0..3
QStringList VATRegimeItems(); // RegimenIVA 0..8
QStringList InvoicingPeriodItems(); // TipoFra 0..5
QStringList GroupDeliveryNotesItems(); // AgrupaAlbaranes 0..2
QStringList CommissionModeItems(); // ModalidadComision 0..2

// The series texts, as on every document.
using documents::SeriesItems;
using documents::SeriesText;

} // namespace talvo::sales
