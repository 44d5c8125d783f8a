/*
 * The supplier record that is filled through its public fields and written by Insert, with Clear
 * making it ready for another supplier.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Suppliers.
class TmxTablaSup final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaSup(TmxConexion &conexion, QObject *owner = nullptr);
    QString SupplierCode;
    QString SupplierName;
    QString Description;
    QString ShiAddLine01;
    QString ShiAddZipCode;
    QString ShiAddCity;
    QString ShiAddState;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
