/*
 * Translates between Qt's SQL driver and the data set: a result column becomes a field definition,
 * a driver value becomes the canonical form of a field type, and an executed query becomes rows in
 * a store. fetchRows converts by the type of the bound field, not by what the driver reports for
 * the column, so the two may differ. Nothing is kept between calls; the only state that moves is
 * the query's position, which advances with the rows read.
 */
#include "platform/dataset/sql/SqlColumns.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>

#include "platform/core/Currency.h"

namespace talvo::dataset {

FieldDef fieldDefFromSql(const QSqlField &f)
{
    FieldDef d;
    d.name = f.name();
    d.tableName = f.tableName();
    d.readOnly = f.isReadOnly();
    d.required = f.requiredStatus() == QSqlField::Required;
    switch (f.metaType().id()) {
    case QMetaType::Int:
        // int2 columns report a length of 2.
        d.type = f.length() == 2 ? FieldType::Smallint : FieldType::Integer;
        break;
    case QMetaType::Short:
        d.type = FieldType::Smallint;
        break;
    case QMetaType::UShort:
        d.type = FieldType::Word;
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        d.type = FieldType::Largeint;
        break;
    case QMetaType::Bool:
        d.type = FieldType::Boolean;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // numeric(p,s) reports its precision; float8 does not.
        d.type = f.precision() > 0 ? FieldType::BCD : FieldType::Float;
        break;
    case QMetaType::QDate:
        d.type = FieldType::Date;
        break;
    case QMetaType::QTime:
        d.type = FieldType::Time;
        break;
    case QMetaType::QDateTime:
        d.type = FieldType::DateTime;
        break;
    case QMetaType::QByteArray:
        d.type = FieldType::Blob;
        break;
    // A driver type with no case above ends here as well and is treated as text.
    default:
        // Text: varchar(n) has a length; text (no limit) is a memo.
        d.type = f.length() > 0 ? FieldType::String : FieldType::Memo;
        d.size = f.length() > 0 ? f.length() : 0;
        break;
    }
    return d;
}

QVariant valueFromSql(const QVariant &v, FieldType type)
{
    // A typed null from the driver is reduced to an invalid QVariant, so empty cells look the same
    // whatever their column's type.
    if (v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return id == QMetaType::QString ? v : QVariant(v.toString());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
        return id == QMetaType::Int ? v : QVariant(v.toInt());
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return id == QMetaType::LongLong ? v : QVariant::fromValue<qlonglong>(v.toLongLong());
    case FieldType::Boolean:
        return id == QMetaType::Bool ? v : QVariant(v.toLongLong() != 0);
    case FieldType::Float:
        return id == QMetaType::Double ? v : QVariant(v.toDouble());
    case FieldType::Currency:
    case FieldType::BCD: {
        // Text is tried first, because it carries the decimals exactly; "0.10" read through a
        // double would already be a binary approximation.
        if (id == QMetaType::QString) {
            Currency c;
            if (Currency::tryParse(v.toString(), &c))
                return QVariant::fromValue(c);
        }
        if (id == QMetaType::Double)
            return QVariant::fromValue(Currency::fromDouble(v.toDouble()));
        return QVariant::fromValue(Currency::fromInt(v.toLongLong()));
    }
    case FieldType::Date:
        return id == QMetaType::QDate ? v : QVariant(v.toDateTime().date());
    case FieldType::Time:
        return id == QMetaType::QTime ? v : QVariant(v.toDateTime().time());
    case FieldType::DateTime:
        // A plain date gains midnight as its time: 5 March becomes 5 March 00:00.
        return id == QMetaType::QDateTime ? v : QVariant(QDateTime(v.toDate(), QTime(0, 0)));
    case FieldType::Blob:
        return id == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::Unknown:
        break;
    }
    return v;
}

void fetchRows(
    QSqlQuery &q, RowStore &store, const QList<Field *> &fields, const QList<int> &fieldToColumn, int maxRecords)
{
    const int width = int(fields.size());
    QList<FieldType> types;
    // The types are collected once, before the loop, because they are needed again for every cell.
    for (Field *f : fields)
        types << f->DataType();
    int n = 0;
    // The limit is tested before next(), so the query is not advanced past the last row wanted:
    // with maxRecords 2, n reaches 2 and the third row is never asked for.
    while ((maxRecords <= 0 || n < maxRecords) && q.next()) {
        RowPtr row = store.newRow(width);
        // A field mapped to -1 is skipped and its cell stays as newRow made it. `fieldToColumn`
        // needs an entry for each field, since both lists share the index.
        for (int i = 0; i < width; ++i)
            if (fieldToColumn[i] >= 0)
                row->setValue(i, valueFromSql(q.value(fieldToColumn[i]), types[i]));
        store.rows.push_back(std::move(row));
        ++n;
    }
}

} // namespace talvo::dataset
