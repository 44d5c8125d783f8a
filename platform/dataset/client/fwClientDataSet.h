#pragma once

#include <QObject>
#include <QPointer>

#include "platform/dataset/client/ClientDataSet.h"

namespace talvo {

// Holder of a client data set whose fields a descendant declares in
// CreateFields (the exchange data sets of the tax-agency services). The
// program and the tax-agency library both link it.
// Build holders with Create<T>(owner, name): C++ runs no override from a
// constructor, so the fields are created right after construction.
class TfwClientDataSet : public QObject {
    Q_OBJECT
public:
    TfwClientDataSet(QObject *owner, const QString &name);
    ~TfwClientDataSet() override;

    template<class T> static T *Create(QObject *owner, const QString &name = QString())
    {
        T *holder = new T(owner, name);
        holder->Rebuild();
        return holder;
    }

    // The client data set (none once it was freed elsewhere).
    dataset::ClientDataSet *Dataset() const { return m_dataSet; }

    // Runs CreateFields around the data set's state and creates its in-memory
    // structure; the holder ends in the state it had (closed when new).
    void Rebuild();

    // A text field needs its length: size 0 raises "<name>: No se ha indicado
    // la longitud del campo".
    dataset::Field *AddStringField(const QString &name, int size);
    dataset::Field *AddBCDField(const QString &name);
    dataset::Field *AddIntegerField(const QString &name);
    dataset::Field *AddLargeintField(const QString &name);
    dataset::Field *AddSmallintField(const QString &name);
    dataset::Field *AddDateField(const QString &name);
    dataset::Field *AddDateTimeField(const QString &name);

protected:
    virtual void CreateFields() { }
    dataset::Field *addField(dataset::FieldType type, const QString &name, int size = 0);

private:
    QPointer<dataset::ClientDataSet> m_dataSet;
};

} // namespace talvo
