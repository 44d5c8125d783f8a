/*
 * Works out from the state passed in which card commands are enabled, keyed by caption. The
 * commands common to both cards are set first, then either the quote's, with an early return, or
 * the order's. A caption of the other card is therefore absent from the map, which is not the same
 * as being present with false.
 */
#include "sales/SalesCardCommands.h"

#include "sales/SalesTexts.h"

namespace talvo::sales {

QMap<QString, bool> SalesCardCommandStates(const TSalesCardState &s)
{
    const bool editing = s.Estado == 0;
    const bool quote = s.TipoDoc == sdkQuote;
    QMap<QString, bool> out;
    out[QStringLiteral("Retroceder...")] = !editing;
    out[QStringLiteral("Pasar a Histórico...")] = editing;
    out[QStringLiteral("Componentes Conjunto")] = true;
    for (const char *caption : {"Pegar desde Excel...", "Subir Línea", "Bajar Línea", "Insertar Línea"})
        out[QString::fromUtf8(caption)] = editing;
    // For a quote the comparison is with its own kind and so holds; any other kind has to be an
    // order.
    out[QStringLiteral("Calculo Necesidades")] = s.TipoDoc == (quote ? sdkQuote : sdkOrder) && editing;
    const bool linked = !s.PresupuestoOrigen.trimmed().isEmpty();
    if (quote) {
        out[QStringLiteral("Importar de otro Presupuesto...")] = editing;
        out[QStringLiteral("Convertir a Pedido...")] = editing;
        out[QStringLiteral("Ver Pedido Destino")] = linked;
        out[QStringLiteral("Ver Albaranes")] = !editing;
        return out;
    }
    for (const char *caption :
        {"Importar de otro Pedido...", "Crear Albarán...", "Crear Orden Producción", "Crear Pedido Compra"})
        out[QString::fromUtf8(caption)] = editing;
    out[QStringLiteral("Ver Presupuesto Origen")] = linked;
    out[QStringLiteral("Ver Albaranes del Pedido")] = s.TipoDoc == sdkOrder;
    // Ylos is enough by itself, while PrestaShop also needs the order to have its shop id.
    out[QStringLiteral("Ver Pedido eCommerce")]
        = s.WebLink == TSalesWebLink::Ylos || (s.WebLink == TSalesWebLink::PrestaShop && s.HasECommerceId);
    return out;
}

} // namespace talvo::sales
