/*
 * Writes production pallets and their contents to ASN01 and ASN01LINES. A caller fills the public
 * members and calls Insert, which sets the statement, adds one parameter per "?" in column order
 * and runs it through the base. The pallet goes first, because its insert fetches the identity
 * that ties the lines to it through IdParent.
 */
#include "warehouse/dmMecaluxTablaAsn.h"

namespace talvo::warehouse {

TmxTablaAsn::TmxTablaAsn(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaAsn::Clear()
{
    TmxTablaBase::Clear();
    Site.clear();
    ContainerCode.clear();
    ContainerType.clear();
}

void TmxTablaAsn::Insert()
{
    // Both line columns are the constant 1; the six markers match the six parameters below.
    SetSQL(QStringLiteral("INSERT INTO ASN01 (Batch, Operation, IgnoreNull, Site, ContainerCode, ContainerType, "
                          "Lines_c, Lines_t) VALUES (?, ?, ?, ?, ?, ?, 1, 1)"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    // The code becomes its letter, mxoCrear giving "C"; a number outside the list gives an empty
    // text.
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("Site"), TmxTipoDato::Texto, Site, 50);
    AddParameter(QStringLiteral("ContainerCode"), TmxTipoDato::Texto, ContainerCode, 50);
    AddParameter(QStringLiteral("ContainerType"), TmxTipoDato::Texto, ContainerType, 50);
    // Mode 2 also fetches the new row's identity, which ReadIdentity then moves into Id.
    Execute(2);
}

TmxTablaAsnLines::TmxTablaAsnLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaAsnLines::Clear()
{
    // The base resets Id, Batch, Operation and IgnoreNull, so an object can be reused for the next
    // line.
    TmxTablaBase::Clear();
    IdParent = 0;
    LneItemCode.clear();
    LneQuantity = 0;
    LneUoMCode.clear();
    LneStaStatus.clear();
    LneAttLot.clear();
    LneAttProdDate = QDateTime();
    LneAttExpDate = QDateTime();
}

void TmxTablaAsnLines::Insert()
{
    // Batch and IgnoreNull are not written for lines. Parameters must keep the order of these nine
    // columns.
    SetSQL(QStringLiteral("INSERT INTO ASN01LINES (Operation, IdParent, LneItemCode, LneQuantity, LneUoMCode, "
                          "LneStaStatus, LneAttLot, LneAttProdDate, LneAttExpDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                          "?)"));
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IdParent"), TmxTipoDato::Entero, IdParent);
    AddParameter(QStringLiteral("LneItemCode"), TmxTipoDato::Texto, LneItemCode, 50);
    AddParameter(QStringLiteral("LneQuantity"), TmxTipoDato::Entero, LneQuantity);
    AddParameter(QStringLiteral("LneUoMCode"), TmxTipoDato::Texto, LneUoMCode, 50);
    AddParameter(QStringLiteral("LneStaStatus"), TmxTipoDato::Texto, LneStaStatus, 50);
    AddParameter(QStringLiteral("LneAttLot"), TmxTipoDato::Texto, LneAttLot, 65);
    // A date that was not set goes as NULL.
    AddParameter(QStringLiteral("LneAttProdDate"), TmxTipoDato::FechaHora, DateValue(LneAttProdDate));
    AddParameter(QStringLiteral("LneAttExpDate"), TmxTipoDato::FechaHora, DateValue(LneAttExpDate));
    // Mode 1 runs the insert without asking for its identity.
    Execute(1);
}

} // namespace talvo::warehouse
