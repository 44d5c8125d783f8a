#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/CommercialFields.h"
#include "shell/core/dmUsuarios.h"

// Field helpers of the ledger's books, centres, assets and models, on top of
// the commercial masters' ones.
namespace talvo::ledger {

using commercial::boolean;
using commercial::code;
using commercial::dateTime;
using commercial::enumeration;
using commercial::lookup;
using commercial::newRowOnly;
using commercial::readOnly;
using commercial::text;

// The display format of the ledger's amounts.
inline QString AmountFormat()
{
    return QStringLiteral("#,##0.00##;; ");
}

inline TfwBCDField *amount(TfwDataComponent &dc, const char *name, const QString &label, const QString &format)
{
    TfwBCDField *f = dc.AddBCDField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    if (!format.isEmpty())
        f->setDisplayFormat(format);
    return f;
}

inline TfwSmallintField *smallint(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwSmallintField *f = dc.AddSmallintField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    return f;
}

inline TfwIntegerField *integer(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwIntegerField *f = dc.AddIntegerField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    return f;
}

// A user column: the users' list, kept by the program.
inline TfwSmallintField *userColumn(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwSmallintField *f = smallint(dc, name, label);
    f->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    readOnly(f);
    return f;
}

// A whole number refused outside lowest..highest when assigned (null passes).
void SetFieldRange(dataset::Field *field, qint64 lowest, qint64 highest);

// The creation pair of a new row: now and the current user.
inline void StampCreation(TfwDateTimeField *when, TfwSmallintField *who)
{
    when->setAsDateTime(QDateTime::currentDateTime());
    who->setAsInteger(Session().Values().CurrentUserId);
}

// The update pair at a post: now and the current user once the row has been
// stamped; the first post of a row takes the creation pair instead.
inline void StampUpdate(
    TfwDateTimeField *updated, TfwSmallintField *updatedBy, TfwDateTimeField *created, TfwSmallintField *createdBy)
{
    if (!updated->IsNull()) {
        updated->setAsDateTime(QDateTime::currentDateTime());
        updatedBy->setAsInteger(Session().Values().CurrentUserId);
    } else {
        updated->setValue(created->Value());
        updatedBy->setValue(createdBy->Value());
    }
}

// The kinds of tax identifier of third parties.
inline QStringList TaxIdKinds()
{
    return {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"), QStringLiteral("Pasaporte"),
        QStringLiteral("Doc. Oficial Identif. País Residencia"), QStringLiteral("Cert. Residencia Fiscal"),
        QStringLiteral("Otro"), QStringLiteral("No Censado")};
}

} // namespace talvo::ledger
