/*
 * Writes one supplier as a row of SUP01. The caller sets the fields, Insert binds them to the
 * statement and executes it, and Clear empties the object for the next supplier.
 */
#include "warehouse/dmMecaluxTablaSup.h"

namespace talvo::warehouse {

TmxTablaSup::TmxTablaSup(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaSup::Clear()
{
    // The base call covers the inherited fields that Insert also sends, such as Batch and
    // Operation.
    TmxTablaBase::Clear();
    SupplierCode.clear();
    SupplierName.clear();
    Description.clear();
    ShiAddLine01.clear();
    ShiAddZipCode.clear();
    ShiAddCity.clear();
    ShiAddState.clear();
}

void TmxTablaSup::Insert()
{
    // Ten columns, ten question marks and ten AddParameter calls in the same order. A new column
    // needs a change in all three places, and in Clear.
    SetSQL(QStringLiteral("INSERT INTO SUP01 (Batch, Operation, IgnoreNull, SupplierCode, SupplierName, "
                          "Description, ShiAddLine01, ShiAddZipCode, ShiAddCity, ShiAddState) VALUES (?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?)"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("SupplierCode"), TmxTipoDato::Texto, SupplierCode, 50);
    AddParameter(QStringLiteral("SupplierName"), TmxTipoDato::Texto, SupplierName, 50);
    AddParameter(QStringLiteral("Description"), TmxTipoDato::Texto, Description, 1000);
    AddParameter(QStringLiteral("ShiAddLine01"), TmxTipoDato::Texto, ShiAddLine01, 65);
    AddParameter(QStringLiteral("ShiAddZipCode"), TmxTipoDato::Texto, ShiAddZipCode, 65);
    AddParameter(QStringLiteral("ShiAddCity"), TmxTipoDato::Texto, ShiAddCity, 65);
    AddParameter(QStringLiteral("ShiAddState"), TmxTipoDato::Texto, ShiAddState, 65);
    Execute(1);
}

} // namespace talvo::warehouse
