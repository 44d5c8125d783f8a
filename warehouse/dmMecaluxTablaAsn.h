/*
 * Declares the row objects for a pallet and for its contents, each filled through public members
 * and then written by Insert.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Production pallets (containers).
class TmxTablaAsn final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaAsn(TmxConexion &conexion, QObject *owner = nullptr);
    QString Site;
    QString ContainerCode;
    QString ContainerType;
    void Clear() override;
    void Insert() override;
};

// Pallet contents.
class TmxTablaAsnLines final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaAsnLines(TmxConexion &conexion, QObject *owner = nullptr);
    // Identity of the pallet row this line belongs to; 0 until the caller sets it.
    int IdParent = 0;
    QString LneItemCode;
    int LneQuantity = 0;
    QString LneUoMCode;
    QString LneStaStatus;
    QString LneAttLot;
    // Left invalid, either date is stored as NULL.
    QDateTime LneAttProdDate;
    QDateTime LneAttExpDate;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
