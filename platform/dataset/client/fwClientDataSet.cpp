/*
 * Holds a client data set as a child object and gives it the fields a descendant declares in
 * CreateFields. The typed Add methods go through addField, which creates a field, describes it and
 * ties it to the data set. Rebuild runs that declaration on the closed data set and then has it
 * create its table.
 */
#include "platform/dataset/client/fwClientDataSet.h"

#include "platform/dataset/core/DatabaseError.h"

namespace talvo {

TfwClientDataSet::TfwClientDataSet(QObject *owner, const QString &name)
    : QObject(owner)
    , m_dataSet(new dataset::ClientDataSet(this))
{
    setObjectName(name);
    m_dataSet->setName(name);
}

TfwClientDataSet::~TfwClientDataSet() = default;

void TfwClientDataSet::Rebuild()
{
    if (!m_dataSet)
        return;
    const bool wasActive = m_dataSet->Active();
    m_dataSet->Close();
    CreateFields();
    m_dataSet->CreateDataSet();
    // CreateDataSet ends with the table open, so a holder that was closed is closed again.
    if (!wasActive)
        m_dataSet->Close();
}

dataset::Field *TfwClientDataSet::addField(dataset::FieldType type, const QString &name, int size)
{
    if (!m_dataSet)
        throw dataset::DatabaseError(QStringLiteral("%1: el conjunto de datos ya no existe").arg(name));
    // Fields belong to the holder's owner, as the program's windows expect.
    QObject *owner = parent() ? parent() : this;
    // Until release the pointer deletes the field if a setter throws; afterwards the field belongs
    // to its QObject owner.
    std::unique_ptr<dataset::Field> f(dataset::createField(type, owner));
    f->setFieldName(name);
    f->setSize(size);
    // Comes last, so that the data set receives a field that already has its name and size.
    f->setDataSet(m_dataSet);
    return f.release();
}

dataset::Field *TfwClientDataSet::AddStringField(const QString &name, int size)
{
    if (size == 0)
        throw dataset::DatabaseError(name + QStringLiteral(": No se ha indicado la longitud del campo"));
    return addField(dataset::FieldType::String, name, size);
}

dataset::Field *TfwClientDataSet::AddBCDField(const QString &name)
{
    // For BCD the size is the number of decimals.
    return addField(dataset::FieldType::BCD, name, 4);
}

dataset::Field *TfwClientDataSet::AddIntegerField(const QString &name)
{
    return addField(dataset::FieldType::Integer, name);
}

dataset::Field *TfwClientDataSet::AddLargeintField(const QString &name)
{
    return addField(dataset::FieldType::Largeint, name);
}

dataset::Field *TfwClientDataSet::AddSmallintField(const QString &name)
{
    return addField(dataset::FieldType::Smallint, name);
}

dataset::Field *TfwClientDataSet::AddDateField(const QString &name)
{
    return addField(dataset::FieldType::Date, name);
}

dataset::Field *TfwClientDataSet::AddDateTimeField(const QString &name)
{
    return addField(dataset::FieldType::DateTime, name);
}

} // namespace talvo
