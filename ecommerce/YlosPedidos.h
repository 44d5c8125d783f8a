#pragma once

#include <QDateTime>
#include <QString>

#include "ecommerce/YlosRecord.h"

// The shop's web orders: headers (PEDCLICA, key CAN + EJE + NUMPED), their
// state record and their lines (PEDCLILI, key + NUMLIN). The not-found
// texts write the key as YlosOrderKeyText.
namespace talvo::ecommerce {

class TYlosPedidosCab final : public TYlosRecord {
public:
    TYlosPedidosCab();
    // Read mode: the orders of series `serie` (the PedidosSerieYlos setting,
    // bound as a parameter) in state 0 or 5, all of them when `since` is
    // null, else those changed at or after it (taken down to its second).
    void OpenPending(const QString &serie, const QDateTime &since);
    void OpenForUpdate();
    bool LocateForUpdate(const QString &can, int numped, double eje);
    void LocateForUpdateOrRaise(const QString &can, int numped, double eje);
};

// ESTADO and SITUACION of one order, located by its key in any mode.
class TYlosPedidosCabSyncEstado final : public TYlosRecord {
public:
    TYlosPedidosCabSyncEstado();
    // Binds and prepares the query (unopened).
    void SetConnection(TYlosConnection &connection) override;
    bool LocateOrder(const QString &can, int numped, double eje);
};

class TYlosPedidosLin final : public TYlosRecord {
public:
    TYlosPedidosLin();
    void OpenForUpdate();
    // Every line of the order, by NUMLIN; true when there is one.
    bool LocateForUpdate(const QString &can, int numped, double eje);
    void LocateForUpdateOrRaise(const QString &can, int numped, double eje);
};

} // namespace talvo::ecommerce
