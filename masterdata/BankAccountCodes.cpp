/*
 * Normalises typed bank account codes and finds the bank's BIC. Typed text and looked-up accounts
 * both pass through ElectronicIBAN first, so length tests and character positions count no blanks.
 */
#include "masterdata/BankAccountCodes.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

QString AccountNumberFromTyped(const QString &typed)
{
    // The blanks of the printed form and of the edit mask are not part of it.
    const QString text = ElectronicIBAN(typed);
    // A 20-character text that fails the check is kept in its normalised form, without an error
    // here.
    if (text.size() == 20 && IsValidCCC(text))
        return IBANCheckDigits(QStringLiteral("ES"), text) + text;
    return text;
}

void MakeIbanField(dataset::Field &field)
{
    field.OnSetText = [](dataset::Field &f, const QString &text) { f.setAsString(AccountNumberFromTyped(text)); };
    field.OnGetText = [](dataset::Field &f, QString &text, bool displayText) {
        // A null value gives empty text without going through PrintedIBAN.
        text = f.IsNull() ? QString() : displayText ? PrintedIBAN(f.AsString()) : f.AsString();
    };
}

std::optional<QString> BicForAccount(TfwConnection *connection, const QString &accountNumber)
{
    const QString iban = ElectronicIBAN(accountNumber);
    if (!iban.startsWith(QStringLiteral("ES")))
        return std::nullopt;
    // ES and two check digits come first: ES00 1234 5678 gives 1234, from positions 4 to 7.
    const QString bankCode = iban.mid(4, 4);
    // Fewer than eight characters leave the bank code incomplete, so the table is not read.
    if (bankCode.size() != 4)
        return std::nullopt;
    // The bank codes are one table for every company: no company to work for.
    std::unique_ptr<TdcBancosBIC> banks(
        TfwDataComponent::Create<TdcBancosBIC>(nullptr, QStringLiteral("BancosBIC"), connection, TfwContext {}));
    if (!banks->SelectWhere(
            -1, QStringLiteral("CodigoEntidadEs"), 1, QStringLiteral("CodigoBIC"), bankCode, QStringLiteral("="))
        || banks->IsEmpty())
        return std::nullopt;
    const QString bic = banks->DataSet()->FieldByName(QStringLiteral("CodigoBIC"))->AsString().trimmed();
    if (bic.isEmpty())
        return std::nullopt;
    return bic;
}

} // namespace talvo
