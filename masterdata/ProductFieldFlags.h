#pragma once

#include <QString>

#include "framework/data/fwFields.h"

// The field rules the product tables share, as small setters so each
// component's field list reads as its table of columns.
namespace talvo::productfields {

// Refuses " % & ' * | on entry, trims and capitalises assigned text.
inline void Code(TfwStringField *f, bool blankIsNull = false)
{
    f->GetAnnex()->SetIsCode(true);
    if (blankIsNull)
        f->GetAnnex()->EmptyMeansNull = true;
}

inline void Upper(TfwStringField *f)
{
    f->GetAnnex()->UpperCase = true;
}

inline void Boolean(TfwSmallintField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->GetAnnex()->SetBoolean(true);
}

inline void Lookup(TfwAnnexedField *f, const char *listClass)
{
    f->GetAnnex()->LookupListClassName = QString::fromLatin1(listClass);
}

inline void Window(TfwAnnexedField *f, const char *moduleClass)
{
    f->GetAnnex()->EditModule = QString::fromLatin1(moduleClass);
}

// Edit controls never change it.
inline void ReadOnly(TfwAnnexedField *f)
{
    f->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
}

// Edit controls change it only while the row is being inserted.
inline void FixedAfterInsert(TfwAnnexedField *f)
{
    f->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
}

template<class F> F *Calculated(F *f, const QString &label, int size = 0)
{
    f->setKind(dataset::FieldKind::Calculated);
    if (size > 0)
        f->setSize(size);
    f->setDisplayLabel(label);
    return f;
}

} // namespace talvo::productfields
