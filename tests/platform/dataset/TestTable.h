#pragma once

#include <QDate>
#include <QStringList>
#include <memory>

#include "platform/dataset/core/MemTable.h"

namespace talvo::dataset::test {

struct SampleRow {
    int codigo;
    const char *nombre;
    const char *importe; // null = NULL
    QDate fecha;
};

// A memory table with Codigo (integer), Nombre (string 30), Importe (BCD),
// Fecha (date) and the rows given.
inline std::unique_ptr<MemTable> makeTable(const std::vector<SampleRow> &rows)
{
    auto t = std::make_unique<MemTable>();
    t->setName(QStringLiteral("tabla"));
    t->addFieldDef(QStringLiteral("Codigo"), FieldType::Integer);
    t->addFieldDef(QStringLiteral("Nombre"), FieldType::String, 30);
    t->addFieldDef(QStringLiteral("Importe"), FieldType::BCD);
    t->addFieldDef(QStringLiteral("Fecha"), FieldType::Date);
    t->Open();
    for (const SampleRow &r : rows) {
        t->Append();
        t->FieldByName(QStringLiteral("Codigo"))->setAsInteger(r.codigo);
        t->FieldByName(QStringLiteral("Nombre"))->setAsString(QString::fromUtf8(r.nombre));
        if (r.importe)
            t->FieldByName(QStringLiteral("Importe"))->setAsString(QString::fromUtf8(r.importe));
        if (r.fecha.isValid())
            t->FieldByName(QStringLiteral("Fecha"))->setValue(r.fecha);
        t->Post();
    }
    t->First();
    return t;
}

inline std::vector<SampleRow> fiveRows()
{
    return {
        {1, "Pérez", "10.50", QDate(2024, 1, 10)},
        {2, "álvarez", "-3", QDate(2024, 2, 1)},
        {3, "Zapata", nullptr, QDate()},
        {4, "ibáñez", "0", QDate(2024, 1, 10)},
        {5, "Pérez", "7.25", QDate(2024, 3, 5)},
    };
}

// Codigo of every row in the data set's order (the cursor ends past the end).
inline QList<int> codes(DataSet &ds)
{
    QList<int> out;
    ds.First();
    while (!ds.Eof()) {
        out << ds.FieldByName(QStringLiteral("Codigo"))->AsInteger();
        ds.Next();
    }
    return out;
}

inline int currentCode(DataSet &ds)
{
    return ds.FieldByName(QStringLiteral("Codigo"))->AsInteger();
}

// A persistent field of class F named `name`, owned by and attached to the
// closed data set `ds`.
template<class F> F *addField(DataSet &ds, const QString &name)
{
    auto *f = new F(&ds);
    f->setFieldName(name);
    f->setDataSet(&ds);
    return f;
}

} // namespace talvo::dataset::test
