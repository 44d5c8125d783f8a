/*
 * Reads the queue of announced batches and marks them as processed. LoadRecord turns the table
 * name in Message into a kind, and SetProcessed stamps the row whose Id is loaded.
 */
#include "warehouse/dmMecaluxTablaOutputQueue.h"

#include "warehouse/dmMecaluxConexion.h"

namespace talvo::warehouse {

TmxTablaOutputQueue::TmxTablaOutputQueue(TmxConexion &conexion, QObject *owner)
    : TmxTablaLectura(
        conexion, QStringLiteral("SELECT Id, Batch, Message, CreationDate, ProcessedDate FROM OUTPUTQUEUE"), owner)
{
}

void TmxTablaOutputQueue::LoadRecord()
{
    TmxTablaBase::LoadRecord();
    if (!HasRow())
        return;
    // A text that names no table of the list gives no kind.
    const int kind = IndexOfText(MensajeTablas(), MensajeCount - 1, FieldText(QStringLiteral("Message")));
    // The position in the list becomes the enumeration value, so both must keep the same order.
    Message = kind < 0 ? TmxMensaje::mxmSinMensaje : TmxMensaje(kind);
    CreationDate = FieldDateTime(QStringLiteral("CreationDate"));
    ProcessedDate = FieldDateTime(QStringLiteral("ProcessedDate"));
}

void TmxTablaOutputQueue::Clear()
{
    TmxTablaBase::Clear();
    Message = TmxMensaje::mxmSinMensaje;
    CreationDate = QDateTime();
    ProcessedDate = QDateTime();
}

void TmxTablaOutputQueue::SetProcessed()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Goes straight to the connection, so this reader's rows and position stay and Next can
    // follow. Id must still be that of a loaded row: at the end it is 0.
    Conexion().Execute(QStringLiteral("UPDATE OUTPUTQUEUE SET ProcessedDate = ? WHERE Id = ?"), {now, Id});
    ProcessedDate = now;
}

} // namespace talvo::warehouse
