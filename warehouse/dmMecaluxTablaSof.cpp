/*
 * Reads three linked tables: SOF01, its lines and the details of the lines. A caller selects a
 * header, then the rows below it through IdParent, with one reader for each level so that the
 * position in the outer one is kept. LoadRecord fills the properties of the current row, and they
 * last until the next move.
 */
#include "warehouse/dmMecaluxTablaSof.h"

namespace talvo::warehouse {

TmxTablaSof::TmxTablaSof(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(
        conexion, QStringLiteral("SELECT Id, Batch, SorCode, Document, Source, CstAtt01 FROM SOF01"), owner)
{
}

void TmxTablaSof::LoadRecord()
{
    // Must come before the reads below: it clears every property, through the Clear of this class,
    // and would wipe values loaded earlier.
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    SorCode = FieldText(QStringLiteral("SorCode"));
    Document = FieldText(QStringLiteral("Document"));
    Source = FieldText(QStringLiteral("Source"));
    CstAtt01 = FieldText(QStringLiteral("CstAtt01"));
}

void TmxTablaSof::Clear()
{
    TmxTablaBase::Clear();
    SorCode.clear();
    Document.clear();
    Source.clear();
    CstAtt01.clear();
}

// Only the header's select has Batch; in the lines and details it stays empty.
TmxTablaSofLines::TmxTablaSofLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion, QStringLiteral("SELECT Id, IdParent, LneNumber, LneItemCode FROM SOF01LINES"), owner)
{
}

void TmxTablaSofLines::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    IdParent = FieldInteger(QStringLiteral("IdParent"));
    LneNumber = FieldInteger(QStringLiteral("LneNumber"));
    LneItemCode = FieldText(QStringLiteral("LneItemCode"));
}

void TmxTablaSofLines::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneNumber = 0;
    LneItemCode.clear();
}

// A column added here needs a property, a read in LoadRecord and a reset in Clear; without the
// reset, the value of an earlier row would survive the end of the select.
TmxTablaSofLineDetails::TmxTablaSofLineDetails(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion,
        QStringLiteral("SELECT Id, IdParent, LneDItemCode, LneDClientContCode, LneDQtyShipped, LneDQtyUoMCode, "
                       "LneDAttLot, LneDAttExpDate FROM SOF01LINEDETAILS"),
        owner)
{
}

void TmxTablaSofLineDetails::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    IdParent = FieldInteger(QStringLiteral("IdParent"));
    LneDItemCode = FieldText(QStringLiteral("LneDItemCode"));
    LneDClientContCode = FieldText(QStringLiteral("LneDClientContCode"));
    LneDQtyShipped = FieldAmount(QStringLiteral("LneDQtyShipped"));
    LneDQtyUoMCode = FieldText(QStringLiteral("LneDQtyUoMCode"));
    LneDAttLot = FieldText(QStringLiteral("LneDAttLot"));
    LneDAttExpDate = FieldDateTime(QStringLiteral("LneDAttExpDate"));
}

void TmxTablaSofLineDetails::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneDItemCode.clear();
    LneDClientContCode.clear();
    LneDQtyShipped = Currency();
    LneDQtyUoMCode.clear();
    LneDAttLot.clear();
    // An invalid QDateTime stands for no date, so check isValid() before using it.
    LneDAttExpDate = QDateTime();
}

} // namespace talvo::warehouse
