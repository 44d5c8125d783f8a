#pragma once

#include <QString>
#include <QStringList>

#include "platform/dataset/core/Field.h"

// What the ledger's books, centres, assets and models set up alike beyond
// their field tables.
namespace talvo::ledger {

// The display format of the ledger's amounts.
inline QString AmountFormat()
{
    return QStringLiteral("#,##0.00##;; ");
}

// A whole number refused outside lowest..highest when assigned (null passes).
void SetFieldRange(dataset::Field *field, qint64 lowest, qint64 highest);

// The kinds of tax identifier of third parties.
inline QStringList TaxIdKinds()
{
    return {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"), QStringLiteral("Pasaporte"),
        QStringLiteral("Doc. Oficial Identif. País Residencia"), QStringLiteral("Cert. Residencia Fiscal"),
        QStringLiteral("Otro"), QStringLiteral("No Censado")};
}

} // namespace talvo::ledger
