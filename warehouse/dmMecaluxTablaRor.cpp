/*
 * Writes purchase orders and their lines. The order is inserted first and ReadIdentity puts its
 * identity in Id; the caller then gives that Id to each line as IdParent. Every Insert builds its
 * statement and parameters anew from the properties, so one writer serves many rows.
 */
#include "warehouse/dmMecaluxTablaRor.h"

namespace talvo::warehouse {

TmxTablaRor::TmxTablaRor(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaRor::Clear()
{
    TmxTablaBase::Clear();
    Site.clear();
    RorCode.clear();
    RorType = TmxTipoEntrada::mxteSinTipoEntrada;
    SupplierCode.clear();
    Source.clear();
}

void TmxTablaRor::Insert()
{
    // Eight markers take the columns up to Source, in the order of the parameters below, while
    // Lines_c and Lines_t get the constant 1.
    SetSQL(QStringLiteral("INSERT INTO ROR01 (Batch, Operation, IgnoreNull, Site, RorCode, RorType, SupplierCode, "
                          "Source, Lines_c, Lines_t) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1);"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("Site"), TmxTipoDato::Texto, Site, 50);
    AddParameter(QStringLiteral("RorCode"), TmxTipoDato::Texto, RorCode, 50);
    // Stored as text: RorTypeTexto translates the enumeration value.
    AddParameter(QStringLiteral("RorType"), TmxTipoDato::Texto, RorTypeTexto(RorType), 50);
    AddParameter(QStringLiteral("SupplierCode"), TmxTipoDato::Texto, SupplierCode, 50);
    AddParameter(QStringLiteral("Source"), TmxTipoDato::Texto, Source, 65);
    // Mode 2, because the lines need the identity of this row.
    Execute(2);
}

TmxTablaRorLines::TmxTablaRorLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaRorLines::Clear()
{
    TmxTablaBase::Clear();
    // The parent is cleared with the rest, so set it again for each line, or the line goes out
    // with IdParent 0.
    IdParent = 0;
    LneNumber = 0;
    LneItemCode.clear();
    LneQtyExpected = Currency();
    LneQtyFree = Currency();
    LneQtyUoMCode.clear();
}

void TmxTablaRorLines::Insert()
{
    SetSQL(QStringLiteral("INSERT INTO ROR01LINES (Operation, IdParent, LneNumber, LneItemCode, LneQtyExpected, "
                          "LneQtyFree, LneQtyUoMCode) VALUES (?, ?, ?, ?, ?, ?, ?);"));
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IdParent"), TmxTipoDato::Entero, IdParent);
    AddParameter(QStringLiteral("LneNumber"), TmxTipoDato::Entero, LneNumber);
    AddParameter(QStringLiteral("LneItemCode"), TmxTipoDato::Texto, LneItemCode, 50);
    AddParameter(QStringLiteral("LneQtyExpected"), TmxTipoDato::Flotante, AmountValue(LneQtyExpected));
    AddParameter(QStringLiteral("LneQtyFree"), TmxTipoDato::Flotante, AmountValue(LneQtyFree));
    AddParameter(QStringLiteral("LneQtyUoMCode"), TmxTipoDato::Texto, LneQtyUoMCode, 50);
    // Mode 1 is enough for a line; its Id is not read back.
    Execute(1);
}

} // namespace talvo::warehouse
