/*
 * Reads receptions and the three tables below them: lines, potential orders and received stock.
 * The readers do not call one another; a caller walks from a header to its details by selecting on
 * IdParent. In each, LoadRecord lets the base clear the properties and load the common ones, then
 * adds the columns of its own table.
 */
#include "warehouse/dmMecaluxTablaRef.h"

namespace talvo::warehouse {

// Each column LoadRecord reads must also be in this select: one left out gives an empty text
// instead of an error.
TmxTablaRef::TmxTablaRef(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion, QStringLiteral("SELECT Id, Batch, ReceiptCode, Document, Source FROM REF01"), owner)
{
}

void TmxTablaRef::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    ReceiptCode = FieldText(QStringLiteral("ReceiptCode"));
    Document = FieldText(QStringLiteral("Document"));
    Source = FieldText(QStringLiteral("Source"));
}

void TmxTablaRef::Clear()
{
    TmxTablaBase::Clear();
    ReceiptCode.clear();
    Document.clear();
    Source.clear();
}

// The prefix has no filter, so Select without conditions reads the lines of every reception. The
// condition "IdParent = ?" with the value 7 keeps those of parent 7.
TmxTablaRefLines::TmxTablaRefLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion, QStringLiteral("SELECT Id, IdParent, LneItemCode FROM REF01LINES"), owner)
{
}

void TmxTablaRefLines::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    IdParent = FieldInteger(QStringLiteral("IdParent"));
    LneItemCode = FieldText(QStringLiteral("LneItemCode"));
}

void TmxTablaRefLines::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneItemCode.clear();
}

// Loading here lets a caller walk the lines again: Next cleared the properties at the end, and
// this fills them from the first row. With no rows they stay cleared.
void TmxTablaRefLines::First()
{
    TmxTablaBase::First();
    LoadRecord();
}

TmxTablaRefLinesPotentialOrders::TmxTablaRefLinesPotentialOrders(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion,
        QStringLiteral("SELECT Id, IdParent, LneRecOrderCode, LneRecOrderNumber FROM REF01LINESPOTENTIALORDERS"), owner)
{
}

void TmxTablaRefLinesPotentialOrders::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    IdParent = FieldInteger(QStringLiteral("IdParent"));
    LneRecOrderCode = FieldText(QStringLiteral("LneRecOrderCode"));
    LneRecOrderNumber = FieldInteger(QStringLiteral("LneRecOrderNumber"));
}

void TmxTablaRefLinesPotentialOrders::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneRecOrderCode.clear();
    LneRecOrderNumber = 0;
}

TmxTablaRefStockReceivedLines::TmxTablaRefStockReceivedLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion,
        QStringLiteral("SELECT Id, IdParent, LneStockItemCode, LneStockQty, LneStockUoMCode, LneStockAttLot, "
                       "LneStockAttExpDate, LneStockContainerCode FROM REF01STOCKRECEIVEDLINES"),
        owner)
{
}

void TmxTablaRefStockReceivedLines::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    IdParent = FieldInteger(QStringLiteral("IdParent"));
    LneStockItemCode = FieldText(QStringLiteral("LneStockItemCode"));
    // Read as a four-decimal amount, not as a floating number, so 2.5 arrives as 2.5000.
    LneStockQty = FieldAmount(QStringLiteral("LneStockQty"));
    LneStockUoMCode = FieldText(QStringLiteral("LneStockUoMCode"));
    LneStockAttLot = FieldText(QStringLiteral("LneStockAttLot"));
    LneStockAttExpDate = FieldDateTime(QStringLiteral("LneStockAttExpDate"));
    LneStockContainerCode = FieldText(QStringLiteral("LneStockContainerCode"));
}

void TmxTablaRefStockReceivedLines::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneStockItemCode.clear();
    LneStockQty = Currency();
    LneStockUoMCode.clear();
    LneStockAttLot.clear();
    LneStockAttExpDate = QDateTime();
    LneStockContainerCode.clear();
}

} // namespace talvo::warehouse
