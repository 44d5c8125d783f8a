/*
 * Builds the two summary queries for launched orders and turns the quantities they return into
 * what is still pending, cut off at zero.
 */
#include "stock/ProductionPending.h"

namespace talvo {

QString LaunchedConsumptionSelect()
{
    return QStringLiteral(
        "SELECT CantNecesaria, CantConsumida FROM VistaProductosOPLanzadasConsumo WITH (NOEXPAND)"
        " WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN");
}

QString LaunchedOutputSelect()
{
    return QStringLiteral(
        "SELECT CantNecesaria, CantProducida, CantRechazo FROM VistaProductosOPLanzadasEntrada"
        " WITH (NOEXPAND)"
        " WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN");
}

Currency PendingConsumption(Currency needed, Currency consumed)
{
    const Currency pending = needed - consumed;
    return pending > Currency() ? pending : Currency();
}

Currency PendingOutput(Currency needed, Currency produced, Currency rejected)
{
    // With 10 needed, 7 produced and 5 rejected the difference is -2, so 0 is returned; with 2
    // rejected it is 1.
    const Currency pending = needed - (produced + rejected);
    return pending > Currency() ? pending : Currency();
}

} // namespace talvo
