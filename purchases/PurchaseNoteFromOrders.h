#pragma once

#include <QDate>
#include <QString>
#include <optional>

// What "Crear Albarán a partir de Pedidos" checks before it receives a
// supplier's pending order lines into a delivery note.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::purchases {

struct TSupplierNoteInput {
    QString Proveedor = {}; // the supplier's code as typed
    QString NumeroAlbaran = {}; // the supplier's own note number
    QDate Fecha = {};
    QString Almacen = {};
    int Serie = 0;
};

// The caption of the first value missing, in the order they are asked
// ("Fecha Albarán", "Proveedor", "Nº Albarán Proveedor", "Serie",
// "Almacen"); empty when all are there.
QString FirstMissingNoteValue(const TSupplierNoteInput &input);

struct TSupplierNoteFound {
    QString Numero;
    QDate Fecha;
};
// A delivery note of the open company already entered with this supplier
// and note number (any date).
std::optional<TSupplierNoteFound> FindSupplierNote(
    TfwConnection *connection, const TfwContext &context, const QString &proveedor, const QString &numeroAlbaran);

} // namespace talvo::purchases
