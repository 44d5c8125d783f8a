/*
 * Declares the writers of a product and of its units of measure. They share no state: the caller
 * carries the product's Id over to IdParent.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Products (items).
class TmxTablaItm final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaItm(TmxConexion &conexion, QObject *owner = nullptr);
    QString ItemCode;
    QString Description;
    QString ShortDesc;
    // Sent as a number even when it was never set, so a product without a value writes 0, not
    // NULL.
    int Stack = 0;
    QString UoMCode;
    QString ItmTypeCode;
    QString ItmFamilyCode;
    QString LogPrfCode;
    QString RecPrfCode;
    QString ShpPrfCode;
    QString CstAtt01;
    void Clear() override;
    void Insert() override;
};

// Units of measure of a product: lines of ITM01 (no batch, no IgnoreNull).
class TmxTablaItmConversions final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaItmConversions(TmxConexion &conexion, QObject *owner = nullptr);
    QString CnvUoMCode;
    Currency CnvQuantity;
    // Id of the product row, known only after its Insert and ReadIdentity.
    int IdParent = 0;
    QString CnvAliCode;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
