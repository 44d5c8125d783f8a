#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "interchange/ReceivedFiles.h"

// The reception of the orders a retail customer's EDI service leaves in a
// folder (cabped, linped, obsped and the flag Entrada.flg): one sales order
// per EDI order, all in one transaction on the caller's connection. What
// does not match the masters becomes an incidence; a database or file error
// cancels the whole reception. The files then go to the folder's Ok or
// Error subfolder.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

// One row of "Resultado": an order the reception created.
struct TEDIReceivedOrder {
    QString TipoDoc; // "Pedido"
    QString NumPedido;
    QString NombreCliente;
    QDateTime FechaEntrega;

    bool operator==(const TEDIReceivedOrder &) const = default;
};

// The ordinary files of the folder named cabped.*, then linped.*, then
// obsped.*, then Entrada.flg, each group sorted by name and found whatever
// the letter case.
QStringList EDIOrderFiles(const QString &folder);

// What "Finalizar" stops with before anything is received: no file listed,
// or the partner's Entrada.flg missing (it says the delivery is complete).
// Empty when the reception may run.
QString EDIOrderReceptionStop(const QStringList &files);

class TEDIOrderReception final {
public:
    // Works in the context's company; `centro` is the user's work centre,
    // which the new orders take.
    TEDIOrderReception(TfwConnection &connection, const TfwContext &context, const QString &centro);

    QString Folder;
    // The time the orders are stamped with; tests fix it.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Receives every order of the folder and moves `files` (names in the
    // folder) into Ok after the commit or into Error after a rollback. True
    // when committed. A cancelled reception leaves Resultado empty: its
    // orders were undone.
    bool Execute(const QStringList &files);

    QList<TEDIReceivedOrder> Resultado;
    TfwIncidenceCollection Incidences;

private:
    void receive();

    TfwConnection &m_connection;
    TfwContext m_context;
    QString m_centro;
};

} // namespace talvo::interchange
