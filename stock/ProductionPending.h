#pragma once

#include <QString>

#include "platform/core/Currency.h"

// What launched production orders still have to take out of a warehouse and
// put into it, read from the summaries of their lines. The stock row and the
// production queries read these same statements and figures.
namespace talvo {

// The consumption of launched orders of one product in one warehouse:
// CantNecesaria and CantConsumida, parameters PARAM_EMPRESA, PARAM_PRODUCTO
// and PARAM_ALMACEN; no row when there is none.
QString LaunchedConsumptionSelect();
// The output of launched orders, the same way: CantNecesaria, CantProducida
// and CantRechazo.
QString LaunchedOutputSelect();

// Still to be consumed: needed less consumed, never below 0.
Currency PendingConsumption(Currency needed, Currency consumed);
// Still to be produced: needed less produced and rejected, never below 0
// (a rejected quantity was made, though it is no stock).
Currency PendingOutput(Currency needed, Currency produced, Currency rejected);

} // namespace talvo
