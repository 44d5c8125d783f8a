/*
 * Turns the warehouse's unprocessed error batches into one HTML mail and marks them as processed
 * once it has been sent. Three nested loops read batches, their kinds and their descriptions, and
 * the report is assembled from the inside out: descriptions are filled into a kind, kinds into a
 * batch, batches into the mail. The three gateways share one connection, and each keeps its own
 * current row.
 */
#include "warehouse/MecaluxErrores.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include "warehouse/dmMecalux.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/dmMecaluxTablaErr.h"
#include "warehouse/dmMecaluxTablaOutputQueue.h"
#include "warehouse/kvMensajeCorreo.h"
#include "warehouse/kvServidorCorreo.h"

namespace talvo::warehouse {

QString FillErrorDescription(const QString &errDesc, const QString &errException)
{
    return QStringLiteral("<p>@DescripcionError<br/><small>Excepción: @Excepcion</small></p>")
        .replace(QStringLiteral("@DescripcionError"), errDesc.toHtmlEscaped())
        .replace(QStringLiteral("@Excepcion"), errException.toHtmlEscaped());
}

QString FillErrorKind(const QString &msgType, const QString &descriptions)
{
    // Only the type is escaped here. `descriptions` is already markup made by
    // FillErrorDescription, and escaping it again would show its tags as text; FillErrorBatch
    // treats `kinds` the same way.
    return QStringLiteral("<li><h4>Errores de tipo '@TipoMensaje'</h4>@DescripcionesErroresTipo</li>")
        .replace(QStringLiteral("@TipoMensaje"), msgType.toHtmlEscaped())
        .replace(QStringLiteral("@DescripcionesErroresTipo"), descriptions);
}

QString FillErrorBatch(const QString &batch, const QString &kinds)
{
    return QStringLiteral("<h3>Errores detectados en el batch '@Batch'</h3><ul>@DetalleErrores</ul>")
        .replace(QStringLiteral("@Batch"), batch.toHtmlEscaped())
        .replace(QStringLiteral("@DetalleErrores"), kinds);
}

int NotifyErrors(TmxConexion &conexion, TServidorCorreo &servidor, const QString &remitente,
    const QString &destinatarios, const std::function<void(const QString &text, int indent)> &log)
{
    // Lets a caller pass an empty function when it wants no log, since calling an empty
    // std::function throws.
    const auto write = [&log](const QString &text, int indent) {
        if (log)
            log(text, indent);
    };
    TmxTablaOutputQueue queue(conexion);
    TmxTablaErr kinds(conexion);
    TmxTablaErrDescription descriptions(conexion);
    queue.Select({{QStringLiteral("Message = ?"), {TablaMensaje(TmxMensaje::mxmError)}},
                     {QStringLiteral("ProcessedDate IS NULL"), {}}},
        QStringLiteral("Id"));
    QString report;
    // Remembers exactly the rows that went into the report, so that an error queued while the mail
    // is being sent is not marked along with them.
    QVariantList ids;
    const int batches = queue.RecordCount();
    for (int b = 0; b < batches; ++b) {
        write(QStringLiteral("Errores del batch '") + queue.Batch + QLatin1Char('\''), 1);
        ids << queue.Id;
        QString batchKinds;
        kinds.Select({{QStringLiteral("Batch = ?"), {queue.Batch}}}, QStringLiteral("Id"));
        for (int k = 0, kc = kinds.RecordCount(); k < kc; ++k) {
            write(QStringLiteral("Errores de tipo '") + kinds.MsgType + QLatin1Char('\''), 2);
            QString kindDescriptions;
            descriptions.Select({{QStringLiteral("IdParent = ?"), {kinds.Id}}}, QStringLiteral("Id"));
            for (int d = 0, dc = descriptions.RecordCount(); d < dc; ++d) {
                write(QStringLiteral("Descripción error: ") + descriptions.ErrDesc, 3);
                kindDescriptions += FillErrorDescription(descriptions.ErrDesc, descriptions.ErrException);
                descriptions.Next();
            }
            batchKinds += FillErrorKind(kinds.MsgType, kindDescriptions);
            kinds.Next();
        }
        report += FillErrorBatch(queue.Batch, batchKinds);
        // Advances only after the batch's section is built, because queue.Batch is read from the
        // current row until then. The inner loops follow the same order.
        queue.Next();
    }
    // Without pending rows no mail is sent, and the update below never runs with an empty IN list.
    if (ids.isEmpty())
        return 0;

    TMensajeCorreo mensaje(nullptr, AsuntoInformeErrores, report, remitente, destinatarios, QString());
    servidor.Send(mensaje);

    // The mail is out: its batches are reported, every one or none.
    QStringList markers;
    // One marker per row, with the date first because its marker comes first in the statement:
    // three batches give "IN (?, ?, ?)" and four values.
    for (qsizetype i = 0; i < ids.size(); ++i)
        markers << QStringLiteral("?");
    QVariantList values {QDateTime::currentDateTime()};
    values += ids;
    conexion.Execute(QStringLiteral("UPDATE OUTPUTQUEUE SET ProcessedDate = ? WHERE Id IN (")
            + markers.join(QStringLiteral(", ")) + QLatin1Char(')'),
        values);
    return batches;
}

} // namespace talvo::warehouse
