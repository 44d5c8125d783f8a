#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "masterdata/BankAccountCodes.h"
#include "masterdata/CounterCodes.h"

// The rules of a customer's bank accounts and their direct-debit mandates,
// without a screen: the account typed as a Spanish CCC, the bank's BIC, the
// mandate that is lost when its account changes, its expiry and the checks
// before its letter is printed.
namespace talvo {
class TdcClientesCtaPago;
class TdcContadores;
class TfwConnection;
} // namespace talvo

namespace talvo::customers {

inline constexpr int MandateReferenceCounter = ccReferenciaSEPA;
inline constexpr const char *MandateReferenceMask = "00000000";

// The texts the user is asked or told.
QString MandateResetQuestion(const QString &fieldLabel);
QString UsedMandateQuestion();
QString NewMandateReminder();
QString CancelledAccountQuestion();
QString GenerateReferenceQuestion();

using talvo::AccountNumberFromTyped;
using talvo::BicForAccount;

// A mandate signed after 2013 expires 36 months later (the day clamped to
// the month's end); none for earlier or missing dates.
std::optional<QDate> MandateExpiry(const QDate &signature);

// The suffix new and re-issued mandates get: the company's, "000" when blank.
QString DefaultSepaSuffix(const QString &companySuffix);

// How the account rules ask and tell; the window shows the boxes.
struct TBankAccountPrompts {
    // A warning question with Yes and No; defaultButton 1 Yes, 2 No.
    std::function<bool(const QString &question, int defaultButton)> ask;
    std::function<void(const QString &text)> inform;
};

// The field and data-set rules of an account component: an IBAN typed as a
// CCC, the BIC of its bank (an unknown bank keeps the BIC typed), the
// mandate of a saved account dropped when the account, its type, its
// payment kind or its suffix changes (a new account asks nothing), a used mandate's new reference,
// the expiry from the signature and the question before a cancelled
// account is edited. Any No abandons the change (dataset::Abort).
class TCustomerBankAccountRules final {
public:
    TCustomerBankAccountRules(
        TdcClientesCtaPago &accounts, TfwConnection *bicConnection, QString defaultSuffix, TBankAccountPrompts prompts);
    TCustomerBankAccountRules(const TCustomerBankAccountRules &) = delete;
    TCustomerBankAccountRules &operator=(const TCustomerBankAccountRules &) = delete;

    // Installs the handlers on the component's fields and data set.
    void Attach();

    // The handlers, callable on their own.
    void AccountTyped(const QString &text);
    void AccountChanged();
    void ReferenceChanged();
    void MandateFieldChanged(const QString &fieldName);
    void SignatureChanged();
    void BeforeEdit();

private:
    // The mandate reset check of a changed account, type, payment or suffix.
    void checkMandateReset(const QString &fieldName);

    TdcClientesCtaPago &m_accounts;
    TfwConnection *m_bicConnection;
    QString m_defaultSuffix;
    TBankAccountPrompts m_prompts;
    // The rules' own assignments run no reset check.
    bool m_assigning = false;
};

// Gives a blank mandate reference the next number of its counter (an
// eight-digit number when the counter is made on demand); the account row
// is put in edit. False when the counter gave no number.
bool AssignMandateReference(TdcClientesCtaPago &accounts, TdcContadores &counters, int company);

// Why the mandate of the current account cannot be printed; none when it can.
std::optional<QString> MandatePrintRefusal(const TdcClientesCtaPago &accounts);

// The printout window of a mandate type: "B2B" (1) or the core letter.
QString MandatePrintWindow(int mandateType);

// The copies of each mandate: 1 to 100, anything else 1.
int MandateCopies(int requested);

} // namespace talvo::customers
