#pragma once

#include <memory>

#include "tax/ui/kvLDGInvoiceGrid.h"

// "Efectos": the bills of one VAT-book invoice (receivables of the issued
// book, payables of the received one).
namespace talvo {
class TdcEfectos;
class TdcLDGCuentas;
class TInvoiceBillProposer;
} // namespace talvo

namespace talvo::tax {

class TkvLDG561C final : public TkvLDGInvoiceGrid {
    Q_OBJECT
public:
    explicit TkvLDG561C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG561C() override;

    TdcEfectos *Bills() const { return m_bills; }
    TInvoiceBillProposer *Proposer() const { return m_proposer.get(); }
    // The bill's card, modal; the grid stays on the bill afterwards.
    void OpenBill();
    void GridDblClick() override { OpenBill(); }
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

protected:
    void mfOnCreate() override;
    void SelectRows() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    std::unique_ptr<TInvoiceBillProposer> m_proposer;
};

} // namespace talvo::tax
