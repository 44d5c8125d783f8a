/*
 * Declares the customer row as a table object whose public members hold one row's values.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Customers (accounts).
class TmxTablaAcc final : public TmxTablaBase {
    Q_OBJECT
public:
    // The base keeps `conexion` by reference, so it must outlive this object.
    explicit TmxTablaAcc(TmxConexion &conexion, QObject *owner = nullptr);
    QString AccountCode;
    QString Name;
    QString Description;
    QString AddLine01;
    QString AddZipCode;
    QString AddCity;
    QString AddState;
    QString CntPhone;
    QString CntFax;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
