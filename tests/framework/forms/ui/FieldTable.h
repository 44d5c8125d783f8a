#pragma once

#include <QObject>
#include <QString>

#include "platform/dataset/core/MemTable.h"

namespace talvo::test {

// A memory table whose fields are made one by one, each of its own class
// and with its label, as the data components make theirs.
class FieldTable {
public:
    QObject owner;
    dataset::MemTable table;

    template<class F> F *add(const QString &name, const QString &label, dataset::FieldType type, int size = 0)
    {
        auto *f = new F(&owner);
        f->setFieldName(name);
        f->setDisplayLabel(label);
        f->setDataSet(&table);
        table.addFieldDef(name, type, size);
        return f;
    }
};

} // namespace talvo::test
