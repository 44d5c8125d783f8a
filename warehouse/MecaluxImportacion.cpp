/*
 * Supplies what the import steps share: the record of inbound rows already taken, the walk through
 * the warehouse's queue, and the texts for the log. The queue is marked on the warehouse
 * connection, while the taken record lives on the program connection, so the two can't be
 * committed together. The record covers that gap: when a batch is offered again, its importer asks
 * Tratada() and skips rows that Registrar() had stored.
 */
#include "warehouse/MecaluxImportacion.h"

#include <QDateTime>
#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/core/MessageError.h"
#include "warehouse/dmMecaluxTablaOutputQueue.h"

namespace talvo::warehouse {

TmxFilasTratadas::TmxFilasTratadas(TfwConnection &program)
    : m_program(program)
{
}

// Kind, batch and id are matched together, so the same id in another batch or from another table
// counts as a new row.
bool TmxFilasTratadas::Tratada(const QString &kind, const QString &batch, int id) const
{
    TfwQuery q;
    q.SetDBConnection(&m_program);
    q.SetSQLText(QStringLiteral("SELECT Tipo FROM MecaluxFilasTratadas WHERE Tipo = :PARAM_TIPO"
                                " AND Batch = :PARAM_BATCH AND IdAlmacen = :PARAM_ID"));
    q.ParamByName(QStringLiteral("PARAM_TIPO"))->setValue(kind);
    q.ParamByName(QStringLiteral("PARAM_BATCH"))->setValue(batch);
    q.ParamByName(QStringLiteral("PARAM_ID"))->setValue(id);
    q.Open();
    const bool found = !q.IsEmpty();
    q.Close();
    return found;
}

void TmxFilasTratadas::Registrar(const QString &kind, const QString &batch, int id) const
{
    TfwQuery q;
    q.SetDBConnection(&m_program);
    q.SetSQLText(QStringLiteral("INSERT INTO MecaluxFilasTratadas (Tipo, Batch, IdAlmacen, Fecha)"
                                " VALUES (:PARAM_TIPO, :PARAM_BATCH, :PARAM_ID, :PARAM_FECHA)"));
    q.ParamByName(QStringLiteral("PARAM_TIPO"))->setValue(kind);
    q.ParamByName(QStringLiteral("PARAM_BATCH"))->setValue(batch);
    q.ParamByName(QStringLiteral("PARAM_ID"))->setValue(id);
    q.ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(QDateTime::currentDateTime());
    q.ExecSQL();
}

void TakePendingBatches(TmxConexion &wms, TmxMensaje message, const std::function<void(const QString &batch)> &take)
{
    TmxTablaOutputQueue queue(wms);
    queue.Select(
        {{QStringLiteral("Message = ?"), {TablaMensaje(message)}}, {QStringLiteral("ProcessedDate IS NULL"), {}}},
        QStringLiteral("CreationDate, Id"));
    for (int b = 0, batches = queue.RecordCount(); b < batches; ++b) {
        take(queue.Batch);
        // Reached when take() returns normally, even if it skipped rows. An exception passes this
        // line by and leaves the batch unprocessed.
        queue.SetProcessed();
        queue.Next();
    }
}

QString QueryLogText(const TfwQuery &query)
{
    QStringList values;
    for (const TfwParameter *p : query.Params()) {
        const QVariant v = p->Value();
        QString text;
        // Null is tested first. Text is quoted, so the log tells the text '30' from the number 30.
        if (v.isNull())
            text = QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QString)
            text = u'\'' + v.toString() + u'\'';
        else
            text = v.toString();
        values << p->Name() + QStringLiteral(" = ") + text;
    }
    QString sql = query.SQL().join(u' ').simplified();
    if (!values.isEmpty())
        sql += QStringLiteral(" [") + values.join(QStringLiteral(", ")) + u']';
    return sql;
}

QString ErrorText(const std::exception &error)
{
    // The pointer form of the cast gives null for other exception types, whose what() is then read
    // as UTF-8.
    if (const auto *message = dynamic_cast<const MessageError *>(&error))
        return message->message();
    return QString::fromUtf8(error.what());
}

} // namespace talvo::warehouse
