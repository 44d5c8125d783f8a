#pragma once

#include <QVariant>

// What the windows of the tax books share: the invoice header a grid works
// on (the card's, or one of its own on the session connection).
namespace talvo {
class TdcLDGFacturasCab;
class TfwModuleDBForm;
} // namespace talvo

namespace talvo::tax {

// The header the module link's master is, shared with the caller; else a new
// one owned by `window` (`own` set), of the book of the key when one is given.
TdcLDGFacturasCab *InvoiceHeaderOf(TfwModuleDBForm *window, bool &own);
// Selects the invoice of the link's key (Ejercicio, Libro, Numero) on an own header.
void SelectLinkedInvoice(TfwModuleDBForm *window, TdcLDGFacturasCab *header);

} // namespace talvo::tax
