/*
 * Reads purchase-order closings from ROF02. Select and Next, inherited from TmxTablaLectura, call
 * for the row, and LoadRecord adds RorCode and Source to the common values.
 */
#include "warehouse/dmMecaluxTablaRof.h"

namespace talvo::warehouse {

TmxTablaRof::TmxTablaRof(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(conexion, QStringLiteral("SELECT Id, Batch, RorCode, Source FROM ROF02"), owner)
{
}

void TmxTablaRof::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    RorCode = FieldText(QStringLiteral("RorCode"));
    Source = FieldText(QStringLiteral("Source"));
}

void TmxTablaRof::Clear()
{
    TmxTablaBase::Clear();
    RorCode.clear();
    Source.clear();
}

} // namespace talvo::warehouse
