#pragma once

// The invoicing of one delivery note from its card: the dialog "Facturar
// Albarán" (TkvVE302C) and the series choice, installed into the note
// controller's services by the sales windows' registration.
namespace talvo::sales {

void InstallDeliveryNoteInvoicing();

} // namespace talvo::sales
