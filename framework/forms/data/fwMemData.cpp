/*
 * Builds an in-memory table's fields in code: BuildFields closes the table, lets the descendant's
 * CreateFields add fields through the Add methods and opens it again if it was open. The table is
 * a child of this component, but the fields are owned by the component's parent when it has one.
 * The table pointer turns null if the table is freed elsewhere, so methods test it before use.
 */
#include "framework/forms/data/fwMemData.h"

#include <memory>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo {

// CreateFields is not called here, because a virtual call in a constructor does not reach the
// descendant's override; BuildFields has to run once the object is complete.
TfwMemoryDataComponent::TfwMemoryDataComponent(QObject *owner, const QString &name)
    : QObject(owner)
    , m_dataSet(new TfwMemoryDataSet(this))
{
    setObjectName(name);
    m_dataSet->setName(name);
}

TfwMemoryDataComponent::~TfwMemoryDataComponent() = default;

void TfwMemoryDataComponent::BuildFields()
{
    if (!m_dataSet)
        return;
    const bool wasActive = m_dataSet->Active();
    m_dataSet->Close();
    CreateFields();
    if (wasActive)
        m_dataSet->Open();
}

// The unique_ptr frees the field if naming, sizing or joining the data set throws. A size of 0 is
// not passed on, so the field keeps the size its class gave it.
template<class F> dataset::Field *TfwMemoryDataComponent::add(const QString &name, int size)
{
    if (!m_dataSet)
        throw dataset::DatabaseError(QStringLiteral("%1: el conjunto de datos ya no existe").arg(name));
    // Fields belong to the component's owner, as data components' fields do.
    std::unique_ptr<F> f(new F(parent() ? parent() : this));
    f->setFieldName(name);
    if (size > 0)
        f->setSize(size);
    f->setDataSet(m_dataSet);
    return f.release();
}

dataset::Field *TfwMemoryDataComponent::AddStringField(const QString &name, int size)
{
    if (size == 0)
        throw dataset::DatabaseError(name + QStringLiteral(": No se ha indicado la longitud del campo"));
    return add<TfwStringField>(name, size);
}

dataset::Field *TfwMemoryDataComponent::AddBCDField(const QString &name)
{
    return add<TfwBCDField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddDateTimeField(const QString &name)
{
    return add<TfwDateTimeField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddFloatField(const QString &name)
{
    return add<TfwFloatField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddIntegerField(const QString &name)
{
    return add<TfwIntegerField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddLargeintField(const QString &name)
{
    return add<TfwLargeintField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddSmallintField(const QString &name)
{
    return add<TfwSmallintField>(name);
}

dataset::Field *TfwMemoryDataComponent::AddField(const QString &name, dataset::FieldType type, int size)
{
    // The name is looked up first, so an existing field is returned as it is, even when the type
    // asked for differs or is Unknown.
    if (m_dataSet)
        if (dataset::Field *existing = m_dataSet->FindField(name))
            return existing;
    if (type == dataset::FieldType::Unknown)
        throw dataset::DatabaseError(QStringLiteral("El campo '%1' es de tipo desconocido").arg(name));
    if (!m_dataSet)
        throw dataset::DatabaseError(QStringLiteral("%1: el conjunto de datos ya no existe").arg(name));
    std::unique_ptr<dataset::Field> f(dataset::createField(type, parent() ? parent() : this));
    f->setFieldName(name);
    // The size is used for strings and blobs and ignored for other types.
    if (type == dataset::FieldType::String || type == dataset::FieldType::Blob)
        f->setSize(size);
    f->setKind(dataset::FieldKind::Calculated);
    f->setDataSet(m_dataSet);
    return f.release();
}

} // namespace talvo
