#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "treasury/BillFindRules.h"

// The wizards the remittance cards pick their bills with: the opener adds
// its preset filters, shows the wizard modally and, on OK, reads the ticked
// bills through GetSelectedCount and GetSelectedBill. Remitted, posted and
// settled bills are never offered.
namespace talvo {

class TdcEfectos;
class TfwConnection;

class TkvBillWizardBase : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvBillWizardBase(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    int GetSelectedCount() const;
    // A condition of the opener's the query always holds and the filter
    // sheet does not show.
    void AddFixedFilter(const BillFilter &filter) { m_fixed << filter; }
    // Moves the result to the index-th ticked row (from 0) and gives its bill.
    int GetSelectedBill(int index);
    TdcEfectos *Bills() const { return m_bills; }

protected:
    // The side, its offer, the card of the detail command and the caption.
    void SetWizard(int side, BillOffer offer, const QString &cardClass, const QString &caption);
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
    BillOffer m_offer = BillOffer::Collections;
    QString m_cardClass;
    QList<BillFilter> m_fixed;
};

// "Seleccionar Efectos a Cobrar": receivables with something to collect.
class TkvCA640A : public TkvBillWizardBase {
    Q_OBJECT
public:
    using TkvBillWizardBase::TkvBillWizardBase;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
