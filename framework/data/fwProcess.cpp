/*
 * Keeps an ordered set of named input values in step with the cells that show them. TfwInputFields
 * creates and owns the fields, and a field asks it whether a new name is free before taking it. A
 * value travels one way here, from SetValue to the bound cell; the cell is not owned, and is told
 * when the field lets go of it.
 */
#include "framework/data/fwProcess.h"

#include <QDate>
#include <QDateTime>

#include "framework/data/fwComponentName.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

TfwInputField::TfwInputField(TfwInputFields *collection)
    : m_collection(collection)
{
}

TfwInputField::~TfwInputField()
{
    if (m_cell)
        m_cell->FieldReleased();
}

void TfwInputField::SetBoundCell(TfwInputFieldCell *cell)
{
    // A cell the field leaves for another forgets it, as when the field goes:
    // it would otherwise hold the field after it is freed. A cell unbinding
    // itself (null) knows already.
    if (m_cell && cell && m_cell != cell)
        m_cell->FieldReleased();
    m_cell = cell;
}

void TfwInputField::SetName(const QString &name)
{
    // This test heeds case, so "fecha" can become "Fecha": checkUniqueName skips the field itself.
    if (name == m_name)
        return;
    CheckComponentName(name);
    if (m_collection)
        m_collection->checkUniqueName(this, name);
    m_name = name;
}

void TfwInputField::SetValue(const QVariant &value)
{
    // Stored first, so a cell that reads the field back during SetCellValue finds the new value.
    m_value = value;
    if (m_cell)
        m_cell->SetCellValue(value);
}

QString TfwInputField::GetAsString() const
{
    // A typed null stops here; further down a null Boolean would read "False".
    if (!m_value.isValid() || m_value.isNull())
        return QString();
    switch (m_value.typeId()) {
    case QMetaType::QDate:
        return DateToStr(m_value.toDate());
    case QMetaType::QDateTime:
        return DateTimeToStr(m_value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(m_value.toDouble());
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    // Currency is not a built-in type with a constant id, so it cannot be a case label above.
    if (m_value.metaType() == QMetaType::fromType<Currency>())
        return CurrToStr(m_value.value<Currency>());
    return m_value.toString();
}

QStringList &TfwInputField::GetItems()
{
    if (!m_items)
        m_items = std::make_unique<QStringList>();
    return *m_items;
}

TfwInputFields::TfwInputFields() = default;
TfwInputFields::~TfwInputFields() = default;

void TfwInputFields::checkUniqueName(const TfwInputField *field, const QString &name) const
{
    // Several fields may stay unnamed without counting as duplicates.
    if (name.isEmpty())
        return;
    for (const auto &item : m_items) {
        if (item.get() != field && item->m_name.compare(name, Qt::CaseInsensitive) == 0)
            throw EComponentError(QStringLiteral("Ya existe un Componente de nombre %1").arg(name));
    }
}

TfwInputField *TfwInputFields::Add(const QString &caption, const QString &name, TfwInputField::ValueType valueType,
    const QString &groupName, const QString &groupCaption)
{
    // The constructor is private, out of reach of make_unique. If SetName throws, this local
    // pointer frees the field and the list is untouched.
    auto field = std::unique_ptr<TfwInputField>(new TfwInputField(this));
    field->SetName(name);
    field->m_caption = caption;
    field->m_valueType = valueType;
    field->m_groupName = groupName;
    field->m_groupCaption = groupCaption;
    // The vector holds pointers, so fields handed out earlier stay where they are when it grows.
    m_items.push_back(std::move(field));
    return m_items.back().get();
}

TfwInputField *TfwInputFields::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

QVariant TfwInputFields::ValueOf(const QString &name) const
{
    const TfwInputField *field = FindField(name);
    return field ? field->GetValue() : QVariant();
}

TfwInputField *TfwInputFields::FindField(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

} // namespace talvo
