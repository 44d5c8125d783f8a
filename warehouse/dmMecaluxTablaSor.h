/*
 * Record objects for an outgoing order and one of its lines, with public fields the caller sets
 * before Insert writes a single row. Clear brings the fields declared here back to the initial
 * values given below.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Sales delivery notes and warehouse transfers (shipment orders); CstAtt01 tells them apart.
class TmxTablaSor final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaSor(TmxConexion &conexion, QObject *owner = nullptr);
    QString Site;
    QString SorCode;
    TmxTipoSalida SorType = TmxTipoSalida::mxtsSinTipoSalida;
    TmxPrioridad Priority = TmxPrioridad::mxpSinPrioridad;
    QString AccountCode;
    QString Document;
    QString Source;
    QString Description;
    QString CstAtt01;
    void Clear() override;
    void Insert() override;
};

// Shipment-order lines.
class TmxTablaSorLines final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaSorLines(TmxConexion &conexion, QObject *owner = nullptr);
    // Insert sends this as it stands, so the caller must set the parent's number first.
    int IdParent = 0;
    int LneNumber = 0;
    QString LneItemCode;
    Currency LneQtyOrder;
    QString LneQtyUoMCode;
    QString LneAttLot;
    QDateTime LneAttExpDate;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
