#pragma once

#include <QString>
#include <functional>

#include "warehouse/dmMecalux.h"

namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

// What the import steps of a run share: the record of the inbound rows
// already taken, the warehouse's queue of batches still to take, and the
// text a program query goes into the log with.
namespace talvo::warehouse {

class TmxConexion;

// The kinds of the inbound rows recorded as taken: the warehouse table each
// comes from.
inline const QString FilaRecepcion = QStringLiteral("REF01");
inline const QString FilaExpedicion = QStringLiteral("SOF01");

// The inbound rows taken into the program (MecaluxFilasTratadas), read and
// written on the program connection the import writes on.
class TmxFilasTratadas final {
public:
    explicit TmxFilasTratadas(TfwConnection &program);

    // The row of `kind` with the warehouse's identity `id` in `batch` has
    // been taken.
    bool Tratada(const QString &kind, const QString &batch, int id) const;
    // Records the row as taken: inside the transaction that writes what it
    // brought, so that both are kept or neither.
    void Registrar(const QString &kind, const QString &batch, int id) const;

private:
    TfwConnection &m_program;
};

// Each batch of `message` the warehouse announced and nobody has processed
// yet, oldest first: `take` handles the batch, and then it is marked
// processed. An error of `take` leaves its batch, and those after it, for
// the next run.
void TakePendingBatches(TmxConexion &wms, TmxMensaje message, const std::function<void(const QString &batch)> &take);

// A query as the log shows it: its statement on one line and then its
// values, "PARAM_EMPRESA = 30, PARAM_NUMERO = 'PC-1'".
QString QueryLogText(const TfwQuery &query);

// The text of an error for the run's messages.
QString ErrorText(const std::exception &error);

} // namespace talvo::warehouse
