/*
 * Writes companies, one row of OWN01 for each Insert. The caller clears the writer, fills the
 * properties and inserts; nothing carries over to the next row, since Clear resets the values and
 * SetSQL drops the old parameters.
 */
#include "warehouse/dmMecaluxTablaOwn.h"

namespace talvo::warehouse {

TmxTablaOwn::TmxTablaOwn(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaOwn::Clear()
{
    // Also sets IgnoreNull back to true and Operation to 0, so a caller that wants other values
    // must set them after Clear, not before.
    TmxTablaBase::Clear();
    OwnerCode.clear();
    Description.clear();
    AddLine01.clear();
    AddZipCode.clear();
    AddCity.clear();
    AddState.clear();
    CntPhone.clear();
    CntFax.clear();
}

void TmxTablaOwn::Insert()
{
    // Eleven columns, eleven markers, eleven parameters in the same order: the markers are matched
    // by position.
    SetSQL(QStringLiteral("INSERT INTO OWN01 (Batch, Operation, IgnoreNull, OwnerCode, Description, AddLine01, "
                          "AddZipCode, AddCity, AddState, CntPhone, CntFax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?)"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("OwnerCode"), TmxTipoDato::Texto, OwnerCode, 50);
    AddParameter(QStringLiteral("Description"), TmxTipoDato::Texto, Description, 1000);
    AddParameter(QStringLiteral("AddLine01"), TmxTipoDato::Texto, AddLine01, 65);
    AddParameter(QStringLiteral("AddZipCode"), TmxTipoDato::Texto, AddZipCode, 65);
    AddParameter(QStringLiteral("AddCity"), TmxTipoDato::Texto, AddCity, 65);
    AddParameter(QStringLiteral("AddState"), TmxTipoDato::Texto, AddState, 65);
    AddParameter(QStringLiteral("CntPhone"), TmxTipoDato::Texto, CntPhone, 65);
    AddParameter(QStringLiteral("CntFax"), TmxTipoDato::Texto, CntFax, 65);
    // Mode 1 reads no identity, as no other table here hangs from a company row.
    Execute(1);
}

} // namespace talvo::warehouse
