#pragma once

#include <memory>

// The invoicing of one delivery note from its card: the dialog "Facturar
// Albarán" (TkvVE302C) and the series choice, which the sales windows'
// registration puts in the area's services.
namespace talvo::sales {

class ISalesDeliveryInvoicing;

std::shared_ptr<ISalesDeliveryInvoicing> DeliveryNoteInvoicingDialog();

} // namespace talvo::sales
