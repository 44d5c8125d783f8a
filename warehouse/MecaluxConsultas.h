#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwException.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/dmMecaluxTablaBase.h"

// What the export steps share: the program's queries they read (every value
// a parameter, lists as one parameter per item) and the common values of
// the rows they write.
namespace talvo::warehouse {

inline QString FieldText(TfwQuery &q, const char *field)
{
    return q.FieldByName(QLatin1String(field))->AsString();
}

// The batch and the operation of a row the exports write; a header ignores
// the columns left NULL.
inline void Synchronise(TmxTablaBase &row, const QString &batch, TmxOperacion operation = mxoSincronizar)
{
    row.Batch = batch;
    row.Operation = operation;
    row.IgnoreNull = true;
}

// The markers of a list in an IN clause: ":NAME0, :NAME1, ...".
inline QString ListMarkers(const QString &name, qsizetype count)
{
    QStringList markers;
    for (qsizetype i = 0; i < count; ++i)
        markers << QStringLiteral(":%1%2").arg(name).arg(i);
    return markers.join(QStringLiteral(", "));
}

// The master company as a number; the configuration check refuses any other.
inline int MasterCompanyOf(const TmxParametros &p)
{
    const std::optional<int> company = CompanyNumber(p.EmpresaMaestros);
    if (!company)
        throw EfwException(
            QStringLiteral("Empresa para maestros: \"%1\" no es un número de empresa.").arg(p.EmpresaMaestros));
    return *company;
}

// A list of company numbers as the values of an IN clause; `label` names
// the parameter in the message of a list that is none.
inline QVariantList CompaniesOf(const QString &text, const QString &label)
{
    const std::optional<QList<int>> companies = CompanyNumbers(text);
    if (!companies || companies->isEmpty())
        throw EfwException(
            QStringLiteral("%1: \"%2\" no es una lista de números de empresa separados por comas.").arg(label, text));
    QVariantList values;
    for (const int company : *companies)
        values << company;
    return values;
}

inline const QString FaltanTiposProductos
    = QStringLiteral("Tipos de producto: Obligatorio para la exportación de productos y albaranes de venta.");
inline const QString FaltanTiposProductosCompra
    = QStringLiteral("Tipos de producto de compra: Obligatorio para la importación de albaranes de compra.");

// Comma-separated texts as the values of an IN clause; an empty list raises
// `missing`.
inline QVariantList ItemsOf(const QString &text, const QString &missing)
{
    const QStringList items = ListItems(text);
    if (items.isEmpty())
        throw EfwException(missing);
    return QVariantList(items.cbegin(), items.cend());
}

// A query of the program's database on `program`.
struct ProgramQuery {
    TfwQuery query;
    ProgramQuery(TfwConnection &program, const QString &sql)
    {
        query.SetDBConnection(&program);
        query.SetSQLText(sql);
    }
    void param(const QString &name, const QVariant &value) { query.ParamByName(name)->setValue(value); }
    // The values of a list named with ListMarkers.
    void list(const QString &name, const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            param(name + QString::number(i), values.at(i));
    }
};

} // namespace talvo::warehouse
