/*
 * Declares the reader of purchase-order closings, whose properties hold the current row until Next
 * replaces or clears them.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Purchase-order closings. Reader of ROF02.
class TmxTablaRof final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaRof(TmxConexion &conexion, QObject *owner = nullptr);
    QString RorCode;
    QString Source;
    void LoadRecord() override;
    void Clear() override;
};

} // namespace talvo::warehouse
