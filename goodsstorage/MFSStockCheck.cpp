/*
 * Refuses an outgoing line by asking the stock object what would remain after it.
 */
#include "goodsstorage/MFSStockCheck.h"

#include "goodsstorage/spMFS.h"

namespace talvo::goodsstorage {

QString MFSStockInsuficienteText(const QString &producto)
{
    return QStringLiteral("Stock Insuficiente para la Salida del Producto: %1").arg(producto);
}

TfwRuleNotes MFSCheckOutgoingStock(TkvGetStockPartida &stock, const TMFSOutgoingLine &line)
{
    TfwRuleNotes notes;
    const QString producto = line.Producto.trimmed();
    // Such a line takes nothing out, so the stock is not queried.
    if (producto.isEmpty() || line.Unidades == Currency())
        return notes;
    const Currency left = stock.GetStock(line.Cliente, producto, line.Almacen.trimmed(), line.Partida.trimmed(),
        line.Envase.trimmed(), line.Unidades, line.Cantidad);
    // Only a negative remainder refuses: taking 5 of 5 leaves 0 and passes.
    if (left < Currency())
        notes.Refuse(MFSStockInsuficienteText(producto));
    return notes;
}

} // namespace talvo::goodsstorage
