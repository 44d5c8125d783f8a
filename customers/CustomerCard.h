#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "customers/CustomerCardRules.h"
#include "masterdata/CounterCodes.h"
#include "shell/core/AccountCodes.h"

// The customer card without its screen: the automatic code from the
// customers counter, the rules attached to the customer component's fields
// and events, the checks before a save, the ledger account kept in step
// after it and the copy from a model customer. The window creates one over
// its customer component and adds what needs a screen through the
// callbacks below.
namespace talvo {
class TAsientoCuenta;
class TdcClientes;
class TfwConnection;
template<class TParty> class TPartyCardSteps;
class TkvBuscarNIFDuplicado;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::customers {

// The customers counter (document code 1, no series).
inline constexpr int CustomersCounterCode = ccClientes;

// The automatic customer code (TMasterCodeCounter over Clientes).
class TCustomerCodeCounter final : public TMasterCodeCounter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCustomerCodeCounter)
public:
    TCustomerCodeCounter(QObject *owner, TfwConnection *connection, int company);

    // The code for a new customer. Prospects take the lowest code - 1 (or
    // -1) without the counter and leave nothing pending.
    int Take(bool prospect);
};

// The ledger account item of a customer row.
TAsientoCuenta CustomerLedgerAccount(const TdcClientes &customer);
// Who keeps the ledger account in step after a save; tests record.
using TCustomerAccountSync = std::function<void(const TAsientoCuenta &)>;
// The ledger's synchroniser on `connection` (created on first use).
TCustomerAccountSync LedgerAccountSync(QObject *owner, TfwConnection *connection, int company);

// What the card's rules read of the session, fixed when the card opens.
struct TCustomerCardContext {
    int company = 0;
    QString formaPagoContado; // FormaPagoContado of the company
    QString userSalesman; // the user's salesperson code
    bool salesmanRestricted = false; // CRMClientes = 1 with a salesperson
    TAccountParameters accounts;
    TfwAsk ask; // the window's: the card's questions and warnings
};

class TCustomerCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCustomerCard)
public:
    TCustomerCard(QObject *owner, TdcClientes *customers, const TCustomerCardContext &context);
    ~TCustomerCard() override;

    // Hooks the rules on the component's fields and data-set events.
    void Attach();

    TdcClientes *Customers() const { return m_customers; }
    TdcClientes *GetAuxClientes();
    TdcContadores *GetContadores();
    TCustomerCodeCounter *CodeCounter() const { return m_counter; }
    const TCustomerCardContext &Context() const { return m_context; }

    void InitNewCustomer();
    void AssignAutomaticCode();
    void ReleaseCounterNumber();
    void CodeChanged();
    void CheckBeforePost();
    // The customer's ledger account brought in step with the row being
    // written, in the row's own transaction: a customer is saved with its
    // account or not at all.
    void WriteLedgerAccount();
    // After the save: the counter's number kept or given back.
    void AfterPostCustomer();
    // Copies the model into the new customer; false when the card is not
    // inserting or the model does not exist.
    bool CopyFromModel(int modelCode);
    void PostalCodeValidate();
    // A postal code chosen in the search: the four values, the country only
    // when the customer has none; the postal-code check stays quiet.
    void ApplyPostalCode(const QString &code, const QString &town, const QString &province, const QString &country);

    // Puts a refusal or question to the user through the framework.
    void Apply(const TfwRuleNotes &notes);

    // The window's part.
    std::function<void()> OnPostalCodeSearch; // two or more towns
    std::function<void()> OnUnknownCode; // after "Codigo Inexistente"
    TCustomerAccountSync AccountSync; // default: the ledger's synchroniser
    // The energy-surcharge choice (-1: cancelled); default: the options dialog.
    std::function<int(const QString &message, const QStringList &options)> ChooseOption;

private:
    TCardState state() const;
    bool codeExists(int code);
    void hookFields();
    void hookEvents();
    void storeText(dataset::Field &field, const TCardTextRule &rule);
    bool salesmanMaySee(int code);

    TdcClientes *m_customers = nullptr;
    TCustomerCardContext m_context;
    TCustomerCodeCounter *m_counter = nullptr;
    TdcClientes *m_aux = nullptr;
    TkvBuscarNIFDuplicado *m_duplicates = nullptr;
    std::unique_ptr<TPartyCardSteps<TdcClientes>> m_steps;
    bool m_moving = false;
};

} // namespace talvo::customers
