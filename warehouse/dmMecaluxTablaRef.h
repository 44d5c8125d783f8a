#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Receptions. Reader of REF01.
class TmxTablaRef final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaRef(TmxConexion &conexion, QObject *owner = nullptr);
    QString ReceiptCode;
    QString Document;
    QString Source;
    void LoadRecord() override;
    void Clear() override;
};

// Reception lines. Reader of REF01LINES.
class TmxTablaRefLines final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaRefLines(TmxConexion &conexion, QObject *owner = nullptr);
    int IdParent = 0;
    QString LneItemCode;
    void LoadRecord() override;
    void Clear() override;
    // Also loads the row it goes to.
    void First() override;
};

// The purchase-order line a reception line belongs to. Reader of REF01LINESPOTENTIALORDERS.
class TmxTablaRefLinesPotentialOrders final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaRefLinesPotentialOrders(TmxConexion &conexion, QObject *owner = nullptr);
    int IdParent = 0;
    QString LneRecOrderCode;
    int LneRecOrderNumber = 0;
    void LoadRecord() override;
    void Clear() override;
};

// Containers received on a reception line. Reader of REF01STOCKRECEIVEDLINES.
class TmxTablaRefStockReceivedLines final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaRefStockReceivedLines(TmxConexion &conexion, QObject *owner = nullptr);
    int IdParent = 0;
    QString LneStockItemCode;
    Currency LneStockQty;
    QString LneStockUoMCode;
    QString LneStockAttLot;
    QDateTime LneStockAttExpDate;
    QString LneStockContainerCode;
    void LoadRecord() override;
    void Clear() override;
};

} // namespace talvo::warehouse
