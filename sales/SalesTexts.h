#pragma once

#include <QString>
#include <QStringList>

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

// Series 1..26 are shown "A".."Z"; any other value as its number.
QString SeriesText(int series);
// The items of a series field: 0 blank, 1..26 "A".."Z".
QStringList SeriesItems();

} // namespace talvo::sales
