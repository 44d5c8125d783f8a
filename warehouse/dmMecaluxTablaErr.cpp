/*
 * Reads error groups and their descriptions, one selected row at a time. Each constructor fixes
 * the columns and the table, and LoadRecord copies the current row into the properties; Select and
 * Next come from TmxTablaLectura.
 */
#include "warehouse/dmMecaluxTablaErr.h"

namespace talvo::warehouse {

TmxTablaErr::TmxTablaErr(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion, QStringLiteral("SELECT Id, Batch, MsgType, Site FROM ERR01"), owner)
{
}

void TmxTablaErr::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    // Without a row the properties keep the cleared values the base call left.
    if (!HasRow())
        return;
    MsgType = FieldText(QStringLiteral("MsgType"));
    Site = FieldText(QStringLiteral("Site"));
}

void TmxTablaErr::Clear()
{
    TmxTablaBase::Clear();
    MsgType.clear();
    Site.clear();
}

// This select has no Batch, so Batch stays empty here and a description is tied to its group
// through IdParent.
TmxTablaErrDescription::TmxTablaErrDescription(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(
        conexion, QStringLiteral("SELECT Id, ErrDate, ErrDesc, ErrException, IdParent FROM ERR01DESCRIPTION"), owner)
{
}

void TmxTablaErrDescription::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    ErrDate = FieldDateTime(QStringLiteral("ErrDate"));
    ErrDesc = FieldText(QStringLiteral("ErrDesc"));
    ErrException = FieldText(QStringLiteral("ErrException"));
    IdParent = FieldInteger(QStringLiteral("IdParent"));
}

void TmxTablaErrDescription::Clear()
{
    TmxTablaBase::Clear();
    ErrDate = QDateTime();
    ErrDesc.clear();
    ErrException.clear();
    IdParent = 0;
}

} // namespace talvo::warehouse
