/*
 * Gives a customer a default code where it has none and saves the row at once.
 */
#include "customers/CustomerDefaults.h"

#include "framework/data/fwFields.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

bool FillCustomerDefault(TdcClientes &customers, TfwStringField *field, const QString &code)
{
    // Blanks count as empty. A closed or empty dataset and an empty code also give false.
    if (!customers.Active() || customers.IsEmpty() || !field->AsString().trimmed().isEmpty() || code.isEmpty())
        return false;
    // A row already being edited keeps its pending changes, and Post saves them too.
    const dataset::DataSetState state = customers.State();
    if (state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert)
        customers.Edit();
    field->setAsString(code);
    customers.Post();
    return true;
}

} // namespace talvo::customers
