/*
 * Writes products and their units of measure, one row for each Insert. A product goes first, since
 * its insert also reads the identity that ReadIdentity then puts in Id; the caller copies that Id
 * into IdParent of each conversion. Both writers can be reused, because SetSQL drops the
 * parameters of the row before.
 */
#include "warehouse/dmMecaluxTablaItm.h"

namespace talvo::warehouse {

TmxTablaItm::TmxTablaItm(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaItm::Clear()
{
    TmxTablaBase::Clear();
    ItemCode.clear();
    Description.clear();
    ShortDesc.clear();
    Stack = 0;
    UoMCode.clear();
    ItmTypeCode.clear();
    ItmFamilyCode.clear();
    LogPrfCode.clear();
    RecPrfCode.clear();
    ShpPrfCode.clear();
    CstAtt01.clear();
}

void TmxTablaItm::Insert()
{
    // Fourteen markers take the first fourteen columns, and the six columns ending in _c and _t
    // get the constant 1. The markers carry no names, so the AddParameter calls must keep the
    // order of the column list; a new column needs its marker and its parameter at the same
    // position.
    SetSQL(QStringLiteral("INSERT INTO ITM01 (Batch, Operation, IgnoreNull, ItemCode, Description, ShortDesc, "
                          "Stack, UoMCode, ItmTypeCode, ItmFamilyCode, LogPrfCode, RecPrfCode, ShpPrfCode, "
                          "CstAtt01, Aliases_c, Aliases_t, Conversions_c, Conversions_t, AlternativeItems_c, "
                          "AlternativeItems_t) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1)"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    // The column holds the text of the operation, not its number: Operation is only the index into
    // that list.
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("ItemCode"), TmxTipoDato::Texto, ItemCode, 50);
    AddParameter(QStringLiteral("Description"), TmxTipoDato::Texto, Description, 1000);
    AddParameter(QStringLiteral("ShortDesc"), TmxTipoDato::Texto, ShortDesc, 65);
    AddParameter(QStringLiteral("Stack"), TmxTipoDato::Entero, Stack);
    AddParameter(QStringLiteral("UoMCode"), TmxTipoDato::Texto, UoMCode, 50);
    AddParameter(QStringLiteral("ItmTypeCode"), TmxTipoDato::Texto, ItmTypeCode, 50);
    AddParameter(QStringLiteral("ItmFamilyCode"), TmxTipoDato::Texto, ItmFamilyCode, 50);
    AddParameter(QStringLiteral("LogPrfCode"), TmxTipoDato::Texto, LogPrfCode, 50);
    AddParameter(QStringLiteral("RecPrfCode"), TmxTipoDato::Texto, RecPrfCode, 50);
    AddParameter(QStringLiteral("ShpPrfCode"), TmxTipoDato::Texto, ShpPrfCode, 50);
    AddParameter(QStringLiteral("CstAtt01"), TmxTipoDato::Texto, CstAtt01, 50);
    // Mode 2 keeps the new row's identity for ReadIdentity. Id itself is unchanged until the
    // caller calls that.
    Execute(2);
}

TmxTablaItmConversions::TmxTablaItmConversions(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaItmConversions::Clear()
{
    TmxTablaBase::Clear();
    CnvUoMCode.clear();
    CnvQuantity = Currency();
    // Clearing also drops the link to the product, so IdParent has to be set again for every
    // conversion after Clear.
    IdParent = 0;
    CnvAliCode.clear();
}

void TmxTablaItmConversions::Insert()
{
    SetSQL(QStringLiteral("INSERT INTO ITM01CONVERSIONSV2 (Operation, CnvUoMCode, CnvQuantity, IdParent, "
                          "CnvAliCode, CnvContainers_c, CnvContainers_t) VALUES (?, ?, ?, ?, ?, 1, 1)"));
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("CnvUoMCode"), TmxTipoDato::Texto, CnvUoMCode, 50);
    // AmountValue turns the amount into a double, hence the kind Flotante: a quantity of 12.5 is
    // sent as the double 12.5.
    AddParameter(QStringLiteral("CnvQuantity"), TmxTipoDato::Flotante, AmountValue(CnvQuantity));
    AddParameter(QStringLiteral("IdParent"), TmxTipoDato::Entero, IdParent);
    AddParameter(QStringLiteral("CnvAliCode"), TmxTipoDato::Texto, CnvAliCode, 50);
    Execute(1);
}

} // namespace talvo::warehouse
