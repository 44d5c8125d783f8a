#pragma once

#include <QString>

// The customer's default child rows: the first bank account (CtaPago) and
// the first ship-to address (DirEnvio) saved for a customer become its
// defaults.
namespace talvo {
class TdcClientes;
class TfwStringField;
} // namespace talvo

namespace talvo::customers {

// When the customer's field is empty: the customer is put in edit, the
// field gets `code` and the customer is posted. False when it held one.
bool FillCustomerDefault(TdcClientes &customers, TfwStringField *field, const QString &code);

} // namespace talvo::customers
