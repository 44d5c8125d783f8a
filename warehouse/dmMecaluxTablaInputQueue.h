#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Announces a batch written to the table of its message kind.
class TmxTablaInputQueue final : public TmxTablaBase {
    Q_OBJECT
public:
    explicit TmxTablaInputQueue(TmxConexion &conexion, QObject *owner = nullptr);
    TmxMensaje Message = TmxMensaje::mxmSinMensaje;
    QDateTime CreationDate;
    QDateTime ProcessedDate;
    void Clear() override;
    void Insert() override;
};

} // namespace talvo::warehouse
