#pragma once

#include "customers/CustomerBills.h"
#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcEfectos;

// The customer's bills receivable, pending (at first), cancelled or all,
// by due date; read-only, a row opens its bill card.
class TkvVE002T : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE002T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcEfectos *Bills() const { return m_bills; }
    customers::CustomerBillsView View() const { return m_view; }
    // "Pendientes", "Cancelados", "Todos": the view, then the bills again.
    void SetView(customers::CustomerBillsView view);
    QAction *ViewAction(customers::CustomerBillsView view) const { return m_viewActions[static_cast<int>(view)]; }

    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    void selectBills();

    TdcEfectos *m_bills = nullptr;
    customers::CustomerBillsView m_view = customers::CustomerBillsView::Pending;
    QAction *m_viewActions[3] = {};
};

} // namespace talvo
