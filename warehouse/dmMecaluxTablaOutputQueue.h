#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Batches the warehouse system announces. Reader of OUTPUTQUEUE.
class TmxTablaOutputQueue final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaOutputQueue(TmxConexion &conexion, QObject *owner = nullptr);
    TmxMensaje Message = TmxMensaje::mxmSinMensaje;
    QDateTime CreationDate;
    QDateTime ProcessedDate;
    void LoadRecord() override;
    void Clear() override;
    // Sets ProcessedDate of the current row to now, in the warehouse database at once.
    void SetProcessed();
};

} // namespace talvo::warehouse
