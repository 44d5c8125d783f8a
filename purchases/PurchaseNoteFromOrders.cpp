/*
 * Guards the entry of a supplier's delivery note: one function names the first header value still
 * missing, the other looks for a note already stored with the same supplier and supplier number.
 * Neither writes anything.
 */
#include "purchases/PurchaseNoteFromOrders.h"

#include <QObject>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"

namespace talvo::purchases {

QString FirstMissingNoteValue(const TSupplierNoteInput &input)
{
    if (!input.Fecha.isValid())
        return QStringLiteral("Fecha Albarán");
    if (input.Proveedor.trimmed().isEmpty())
        return QStringLiteral("Proveedor");
    if (input.NumeroAlbaran.trimmed().isEmpty())
        return QStringLiteral("Nº Albarán Proveedor");
    if (input.Serie == 0)
        return QStringLiteral("Serie");
    if (input.Almacen.trimmed().isEmpty())
        return QStringLiteral("Almacen");
    return QString();
}

std::optional<TSupplierNoteFound> FindSupplierNote(
    TfwConnection *connection, const TfwContext &context, const QString &proveedor, const QString &numeroAlbaran)
{
    // The supplier is typed text: " 12 " gives 12, while "12A" or an empty text fails the
    // conversion and ends the search without a query.
    bool isNumber = false;
    const int code = proveedor.trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Owns the data set and frees it on each return, so the result is copied out as plain values.
    QObject owner;
    auto *notes = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QString(), connection, context);
    if (!notes->SelectWhere(QVariantList {QStringLiteral("ComProveedor"), QStringLiteral("ProvAlbaran")}, 0, QString(),
            QVariantList {code, numeroAlbaran}, QVariantList {QStringLiteral("="), QStringLiteral("=")})
        || notes->IsEmpty())
        return std::nullopt;
    return TSupplierNoteFound {notes->Numero->AsString(), notes->Fecha->AsDateTime().date()};
}

} // namespace talvo::purchases
