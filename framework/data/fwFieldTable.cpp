/*
 * Turns a component's table of column declarations into live fields. AddFields takes the entries
 * in order: Create adds a column of the type its slot's member pointer has, stores it in that
 * member and returns it for applyDeclaration to set up. Nearly all options left at their defaults
 * are skipped, so the field keeps what its creation gave it. An entry that throws leaves the
 * columns before it added.
 */
#include "framework/data/fwFieldTable.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"

namespace talvo {

namespace {

void applyDeclaration(dataset::Field &field, const TfwField &def)
{
    TfwFieldAnnex *annex = FieldAnnexOf(&field);
    if (def.calculated)
        field.setKind(dataset::FieldKind::Calculated);
    if (def.size > 0)
        field.setSize(def.size);
    if (!def.label.isEmpty())
        field.setDisplayLabel(def.label);
    if (def.boolean)
        annex->SetBoolean(true);
    if (!def.items.isEmpty() || !def.enumText.isEmpty()) {
        auto *enumField = dynamic_cast<TfwEnumCapable *>(&field);
        // The cast fails for a field type without enumeration support, whatever the declaration
        // says.
        if (!enumField)
            throw EfwDCError(field.FieldName() + QStringLiteral(": only integer fields show an enumeration"));
        // When both are given, items wins over enumText.
        enumField->SetEnumText(def.items.isEmpty() ? def.enumText : MakeEnumText(def.items));
    }
    if (def.width > 0)
        field.setDisplayWidth(def.width);
    if (def.left)
        field.setAlignment(dataset::Alignment::Left);
    if (def.required)
        field.setRequired(true);
    if (def.code)
        annex->SetIsCode(true);
    if (def.emptyIsNull)
        annex->EmptyMeansNull = true;
    if (def.upper)
        annex->UpperCase = true;
    if (def.words)
        annex->WordFilter = true;
    if (def.list)
        annex->LookupListClass = def.list;
    if (def.lookup)
        annex->LookupListClassName = QString::fromLatin1(def.lookup);
    if (def.keyFields)
        annex->KeyFields = QString::fromLatin1(def.keyFields);
    if (def.window)
        annex->EditModule = QString::fromLatin1(def.window);
    // Set without a test, unlike the other options: an entry that leaves edit out writes Always
    // over the annex's value.
    annex->EditRestriction = def.edit;
    if (!def.mask.isEmpty())
        field.setEditMask(def.mask);
    if (!def.format.isEmpty())
        field.setDisplayFormat(def.format);
    if (def.hidden)
        field.setVisible(false);
}

} // namespace

dataset::Field *TfwFieldSlot::Create(TfwDataComponent &dc, const QString &name) const
{
    // The constructor set m_kind along with the matching union pointer, so each case reads the
    // pointer that was written. A new Kind needs its constructor, union member and case together.
    switch (m_kind) {
    case Kind::String:
        return *m_to.string = dc.AddStringField(name);
    case Kind::Smallint:
        return *m_to.smallint = dc.AddSmallintField(name);
    case Kind::Integer:
        return *m_to.integer = dc.AddIntegerField(name);
    case Kind::Largeint:
        return *m_to.largeint = dc.AddLargeintField(name);
    case Kind::Word:
        return *m_to.word = dc.AddWordField(name);
    case Kind::Float:
        return *m_to.floating = dc.AddFloatField(name);
    case Kind::BCD:
        return *m_to.bcd = dc.AddBCDField(name);
    case Kind::DateTime:
        return *m_to.dateTime = dc.AddDateTimeField(name);
    case Kind::Time:
        return *m_to.time = dc.AddTimeField(name);
    case Kind::Memo:
        return *m_to.memo = dc.AddMemoField(name);
    case Kind::Blob:
        return *m_to.blob = dc.AddBlobField(name);
    }
    return nullptr;
}

void TfwDataComponent::AddFields(std::initializer_list<TfwField> table)
{
    for (const TfwField &def : table)
        applyDeclaration(*def.field.Create(*this, QString::fromLatin1(def.name)), def);
}

} // namespace talvo
