#pragma once

#include <QObject>
#include <QPointer>

#include "platform/dataset/core/MemTable.h"

namespace talvo {

// The program's in-memory table.
class TfwMemoryDataSet : public dataset::MemTable {
    Q_OBJECT
public:
    explicit TfwMemoryDataSet(QObject *parent = nullptr)
        : dataset::MemTable(parent)
    {
    }
};

// Holder of a memory data set whose framework fields a descendant declares in
// CreateFields (totals, staging lists, work tables). Build descendants with
// Create<T>(owner, name), which runs the field creation after construction.
class TfwMemoryDataComponent : public QObject {
    Q_OBJECT
public:
    TfwMemoryDataComponent(QObject *owner, const QString &name);
    ~TfwMemoryDataComponent() override;

    template<class T> static T *Create(QObject *owner, const QString &name = QString())
    {
        T *holder = new T(owner, name);
        holder->BuildFields();
        return holder;
    }

    // None once the data set was freed elsewhere.
    TfwMemoryDataSet *DataSet() const { return m_dataSet; }
    // Runs CreateFields with the data set closed and restores its state.
    void BuildFields();

    // Size 0 raises "<name>: No se ha indicado la longitud del campo".
    dataset::Field *AddStringField(const QString &name, int size);
    dataset::Field *AddBCDField(const QString &name);
    dataset::Field *AddDateTimeField(const QString &name);
    dataset::Field *AddFloatField(const QString &name);
    dataset::Field *AddIntegerField(const QString &name);
    dataset::Field *AddLargeintField(const QString &name);
    dataset::Field *AddSmallintField(const QString &name);
    // The field of that name when there is one; else a new calculated field
    // of the type (Unknown raises "El campo '<name>' es de tipo desconocido").
    dataset::Field *AddField(const QString &name, dataset::FieldType type, int size = 0);

protected:
    virtual void CreateFields() { }

private:
    template<class F> dataset::Field *add(const QString &name, int size = 0);

    QPointer<TfwMemoryDataSet> m_dataSet;
};

} // namespace talvo
