/*
 * Writes shipment orders and their lines as rows of SOR01 and SOR01LINES. The caller fills the
 * public fields and calls Insert, which sets the SQL, adds one parameter for each question mark
 * and executes. Clear empties the fields again, so one object can serve for several rows. The
 * question marks carry no names, so the column list and the AddParameter calls must stay in the
 * same order.
 */
#include "warehouse/dmMecaluxTablaSor.h"

namespace talvo::warehouse {

TmxTablaSor::TmxTablaSor(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaSor::Clear()
{
    // Batch, Operation and IgnoreNull are not declared in this class, so their reset is left to
    // the base call.
    TmxTablaBase::Clear();
    Site.clear();
    SorCode.clear();
    SorType = TmxTipoSalida::mxtsSinTipoSalida;
    Priority = TmxPrioridad::mxpSinPrioridad;
    AccountCode.clear();
    Document.clear();
    Source.clear();
    Description.clear();
    CstAtt01.clear();
}

void TmxTablaSor::Insert()
{
    // Fourteen columns but twelve question marks: Lines_c and Lines_t are written as the literal 1
    // and take no parameter.
    SetSQL(QStringLiteral("INSERT INTO SOR01 (Batch, Operation, IgnoreNull, Site, SorCode, SorType, Priority, "
                          "AccountCode, Document, Source, Description, CstAtt01, Lines_c, Lines_t) VALUES (?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1);"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    // The enum is stored as text; value() gives an empty text, not a failure, for an operation
    // with no entry.
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IgnoreNull"), TmxTipoDato::Booleano, IgnoreNull);
    AddParameter(QStringLiteral("Site"), TmxTipoDato::Texto, Site, 50);
    AddParameter(QStringLiteral("SorCode"), TmxTipoDato::Texto, SorCode, 50);
    AddParameter(QStringLiteral("SorType"), TmxTipoDato::Texto, SorTypeTexto(SorType), 50);
    AddParameter(QStringLiteral("Priority"), TmxTipoDato::Texto, PriorityTexto(Priority), 50);
    AddParameter(QStringLiteral("AccountCode"), TmxTipoDato::Texto, AccountCode, 50);
    AddParameter(QStringLiteral("Document"), TmxTipoDato::Texto, Document, 65);
    AddParameter(QStringLiteral("Source"), TmxTipoDato::Texto, Source, 65);
    AddParameter(QStringLiteral("Description"), TmxTipoDato::Texto, Description, 1000);
    AddParameter(QStringLiteral("CstAtt01"), TmxTipoDato::Texto, CstAtt01, 1000);
    Execute(2);
}

TmxTablaSorLines::TmxTablaSorLines(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaSorLines::Clear()
{
    TmxTablaBase::Clear();
    IdParent = 0;
    LneNumber = 0;
    LneItemCode.clear();
    LneQtyOrder = Currency();
    LneQtyUoMCode.clear();
    LneAttLot.clear();
    LneAttExpDate = QDateTime();
}

void TmxTablaSorLines::Insert()
{
    // Eight columns and eight parameters. Unlike the order, a line sends no Batch or IgnoreNull.
    SetSQL(QStringLiteral("INSERT INTO SOR01LINES (Operation, IdParent, LneNumber, LneItemCode, LneQtyOrder, "
                          "LneQtyUoMCode, LneAttLot, LneAttExpDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"));
    AddParameter(QStringLiteral("Operation"), TmxTipoDato::Texto, OperacionTextos().value(Operation), 50);
    AddParameter(QStringLiteral("IdParent"), TmxTipoDato::Entero, IdParent);
    AddParameter(QStringLiteral("LneNumber"), TmxTipoDato::Entero, LneNumber);
    AddParameter(QStringLiteral("LneItemCode"), TmxTipoDato::Texto, LneItemCode, 50);
    AddParameter(QStringLiteral("LneQtyOrder"), TmxTipoDato::Flotante, AmountValue(LneQtyOrder));
    AddParameter(QStringLiteral("LneQtyUoMCode"), TmxTipoDato::Texto, LneQtyUoMCode, 50);
    AddParameter(QStringLiteral("LneAttLot"), TmxTipoDato::Texto, LneAttLot, 65);
    // Clear leaves a null date here, so DateValue is also given null dates for lines without an
    // expiry date.
    AddParameter(QStringLiteral("LneAttExpDate"), TmxTipoDato::FechaHora, DateValue(LneAttExpDate));
    Execute(1);
}

} // namespace talvo::warehouse
