/*
 * Three readers for one shipment tree: the shipment, its lines and the containers on each line.
 * They share the reading base and each overrides LoadRecord and Clear, while the two lower levels
 * carry IdParent as their link upwards.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Shipments. Reader of SOF01.
class TmxTablaSof final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaSof(TmxConexion &conexion, QObject *owner = nullptr);
    QString SorCode;
    QString Document;
    QString Source;
    QString CstAtt01;
    void LoadRecord() override;
    void Clear() override;
};

// Shipment lines. Reader of SOF01LINES.
class TmxTablaSofLines final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaSofLines(TmxConexion &conexion, QObject *owner = nullptr);
    // Starts at 0 because a plain int member would otherwise hold an indeterminate value before
    // the first load.
    int IdParent = 0;
    int LneNumber = 0;
    QString LneItemCode;
    void LoadRecord() override;
    void Clear() override;
};

// Containers shipped on a shipment line. Reader of SOF01LINEDETAILS.
class TmxTablaSofLineDetails final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaSofLineDetails(TmxConexion &conexion, QObject *owner = nullptr);
    int IdParent = 0;
    QString LneDItemCode;
    QString LneDClientContCode;
    Currency LneDQtyShipped;
    QString LneDQtyUoMCode;
    QString LneDAttLot;
    // Before a load this is a null QDateTime, which isValid() reports as false.
    QDateTime LneDAttExpDate;
    void LoadRecord() override;
    void Clear() override;
};

} // namespace talvo::warehouse
