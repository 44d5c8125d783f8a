#include "masterdata/BankAccountCodes.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

QString AccountNumberFromTyped(const QString &typed)
{
    // The edit mask's group blanks are not part of the account.
    const QString text = QString(typed).remove(u' ');
    if (text.size() == 20 && IsValidCCC(text))
        return IBANCheckDigits(QStringLiteral("ES"), text) + text;
    return typed;
}

std::optional<QString> BicForAccount(TfwConnection *connection, const QString &accountNumber)
{
    if (!accountNumber.startsWith(QStringLiteral("ES"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString bankCode = accountNumber.mid(4, 4);
    std::unique_ptr<TdcBancosBIC> banks(
        TfwDataComponent::Create<TdcBancosBIC>(nullptr, QStringLiteral("BancosBIC"), connection));
    if (bankCode.size() != 4
        || !banks->SelectWhere(
            -1, QStringLiteral("CodigoEntidadEs"), 1, QStringLiteral("CodigoBIC"), bankCode, QStringLiteral("="))
        || banks->IsEmpty())
        return QString();
    return banks->DataSet()->FieldByName(QStringLiteral("CodigoBIC"))->AsString();
}

} // namespace talvo
