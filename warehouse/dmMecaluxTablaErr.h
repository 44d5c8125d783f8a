/*
 * Declares two independent readers, one for error groups and one for their descriptions. The
 * properties mirror the current row only: Next overwrites them, and clears them at the end, so
 * copy what must outlive the step.
 */
#pragma once

#include "warehouse/dmMecaluxTablaBase.h"

namespace talvo::warehouse {

// Error groups. Reader of ERR01.
class TmxTablaErr final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaErr(TmxConexion &conexion, QObject *owner = nullptr);
    QString MsgType;
    QString Site;
    void LoadRecord() override;
    void Clear() override;
};

// Error descriptions. Reader of ERR01DESCRIPTION.
class TmxTablaErrDescription final : public TmxTablaLectura {
    Q_OBJECT
public:
    explicit TmxTablaErrDescription(TmxConexion &conexion, QObject *owner = nullptr);
    QDateTime ErrDate;
    QString ErrDesc;
    QString ErrException;
    int IdParent = 0;
    void LoadRecord() override;
    void Clear() override;
};

} // namespace talvo::warehouse
