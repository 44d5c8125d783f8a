/*
 * Wraps the steps of declaring a dataset field in short inline functions: some add a field to a
 * data component, label it and return it for further settings, others take an existing field and
 * set rules in its annex. freeColumns builds on them to add one fixed group of columns.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"

// Small field helpers shared by the commercial masters (banks, payment
// methods, agents, warehouses, centres, projects).
namespace talvo::commercial {

// Names are read as Latin-1, while labels are QString. A width of 0 or less leaves the display
// width untouched.
inline TfwStringField *text(TfwDataComponent &dc, const char *name, const QString &label, int width = 0)
{
    TfwStringField *f = dc.AddStringField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

// A code column: checked characters, trimmed; blank stored as NULL when asked.
inline void code(TfwStringField *f, bool blankIsNull = false)
{
    // Both settings are written on every call: calling it again without blankIsNull turns
    // EmptyMeansNull off.
    f->GetAnnex()->SetIsCode(true);
    f->GetAnnex()->EmptyMeansNull = blankIsNull;
}

inline void lookup(dataset::Field *f, const char *className)
{
    FieldAnnexOf(f)->LookupListClassName = QString::fromLatin1(className);
}

inline TfwSmallintField *enumeration(
    TfwDataComponent &dc, const char *name, const QString &label, const QStringList &items, int width = 0)
{
    TfwSmallintField *f = dc.AddSmallintField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

inline TfwDateTimeField *dateTime(TfwDataComponent &dc, const char *name, const QString &label)
{
    TfwDateTimeField *f = dc.AddDateTimeField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    return f;
}

inline void readOnly(dataset::Field *f)
{
    FieldAnnexOf(f)->EditRestriction = TfwEditRestriction::Never;
}

inline QDateTime todayAtMidnight()
{
    // The time part is zero, so two values made on the same day compare equal.
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// The IBAN edit mask: groups of four typed, the blanks not stored.
inline QString ibanEditMask()
{
    // The groups hold 2 + 2 + 7 x 4 + 2 = 34 characters, the longest IBAN the standard allows.
    return QStringLiteral("cc99 cccc cccc cccc cccc cccc cccc cccc cc;0; ");
}

// The free user columns most masters carry.
struct FreeColumns {
    // The pointers stay null until freeColumns fills them; the struct does not delete them.
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
};

// Each call adds five new fields to the component.
inline FreeColumns freeColumns(TfwDataComponent &dc)
{
    FreeColumns c;
    c.LibreTexto1 = text(dc, "LibreTexto1", QStringLiteral("Libre Texto 1"));
    c.LibreTexto2 = text(dc, "LibreTexto2", QStringLiteral("Libre Texto 2"));
    c.LibreFecha1 = dateTime(dc, "LibreFecha1", QStringLiteral("Libre Fecha 1"));
    c.LibreEntero1 = dc.AddIntegerField(QStringLiteral("LibreEntero1"));
    c.LibreEntero1->setDisplayLabel(QStringLiteral("Libre Entero 1"));
    c.LibreNumerico1 = dc.AddBCDField(QStringLiteral("LibreNumerico1"));
    c.LibreNumerico1->setDisplayLabel(QStringLiteral("Libre Numérico 1"));
    return c;
}

} // namespace talvo::commercial
