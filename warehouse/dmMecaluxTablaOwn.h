/*
 * Declares the writer of companies. Set the properties after Clear and before Insert, which sends
 * all of them, including those left empty.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Companies (owners).
class TmxTablaOwn final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaOwn(TmxConexion &conexion, QObject *owner = nullptr);
    QString OwnerCode;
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
