/*
 * Declares the writers of an order and of its lines. Both need the same sequence for each row:
 * Clear, set the properties, Insert.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Purchase orders (receipt orders).
class TmxTablaRor final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaRor(TmxConexion &conexion, QObject *owner = nullptr);
    QString Site;
    QString RorCode;
    TmxTipoEntrada RorType = TmxTipoEntrada::mxteSinTipoEntrada;
    QString SupplierCode;
    QString Source;
    void Clear() override;
    void Insert() override;
};

// Purchase-order lines.
class TmxTablaRorLines final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaRorLines(TmxConexion &conexion, QObject *owner = nullptr);
    // Id of the order's row, not its RorCode; take it after ReadIdentity on the order's writer.
    int IdParent = 0;
    int LneNumber = 0;
    QString LneItemCode;
    Currency LneQtyExpected;
    Currency LneQtyFree;
    QString LneQtyUoMCode;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
