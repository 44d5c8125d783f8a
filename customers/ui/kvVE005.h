#pragma once

#include <memory>

#include "customers/ui/CustomerSubForm.h"
#include "framework/forms/queries/fwModulePageReport.h"

// "Domiciliaciones": a customer's bank accounts with their direct-debit
// mandates, and the two windows that print the mandate letter.
namespace talvo {

class TdcClientesCtaPago;
class TdcContadores;

namespace customers {
class TCustomerBankAccountRules;
}

class TkvVE005 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE005(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE005() override;

    TdcClientesCtaPago *Accounts() const { return m_accounts; }
    // Prints the mandate of the current account, giving it a reference first.
    void PrintMandate();

protected:
    void mfOnCreate() override;

private:
    TdcClientesCtaPago *m_accounts = nullptr;
    TdcContadores *m_counters = nullptr;
    std::unique_ptr<customers::TCustomerBankAccountRules> m_rules;
};

// The core and the business-to-business letters keep their own stored
// formats: the two windows differ only in caption.
class TkvVE005SEPA_Directo : public TfwModulePageReport {
    Q_OBJECT
public:
    explicit TkvVE005SEPA_Directo(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

class TkvVE005SEPA_B2B : public TfwModulePageReport {
    Q_OBJECT
public:
    explicit TkvVE005SEPA_B2B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo
