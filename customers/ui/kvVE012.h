#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

namespace talvo {

class TfwConnection;
class TdcClientes;

// "Seleccionar Clientes": the choice of active customers (never a withdrawn
// one, whatever the filters) for a caller such as a promotion; finishing
// with rows ticked closes with OK, and the caller reads them through
// SelectedCount and SelectedCustomer.
class TkvVE012 : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientes *Customers() const { return m_customers; }
    int SelectedCount() const;
    // Moves the result to the i-th selected row (0-based) and returns its code.
    int SelectedCustomer(int index);

    void BuildQuery() override;
    void ProcessSelected() override;
    // Enter on the result: the customer card of the row.
    void ShowDetail() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcClientes *m_customers = nullptr;
};

} // namespace talvo
