/*
 * Writes one queue row per batch, naming the table of its message kind. The caller clears, sets
 * Batch and Message, then calls Insert.
 */
#include "warehouse/dmMecaluxTablaInputQueue.h"

namespace talvo::warehouse {

TmxTablaInputQueue::TmxTablaInputQueue(TmxConexion &conexion, QObject *owner)
    : TmxTablaBase(conexion, QString(), owner)
{
}

void TmxTablaInputQueue::Clear()
{
    TmxTablaBase::Clear();
    Message = TmxMensaje::mxmSinMensaje;
    CreationDate = QDateTime();
    ProcessedDate = QDateTime();
}

void TmxTablaInputQueue::Insert()
{
    // Insert stamps the time itself, so a CreationDate set by the caller is lost. ProcessedDate is
    // not written.
    CreationDate = QDateTime::currentDateTime();
    SetSQL(QStringLiteral("INSERT INTO INPUTQUEUE (Batch, Message, CreationDate) VALUES (?, ?, ?)"));
    AddParameter(QStringLiteral("Batch"), TmxTipoDato::Texto, Batch, 50);
    AddParameter(QStringLiteral("Message"), TmxTipoDato::Texto, TablaMensaje(Message), 50);
    AddParameter(QStringLiteral("CreationDate"), TmxTipoDato::FechaHora, DateValue(CreationDate));
    Execute(1);
}

} // namespace talvo::warehouse
