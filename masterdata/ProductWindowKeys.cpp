/*
 * Packs the values that document lines and product windows exchange into QVariants and unpacks
 * them again. A new-product key is a map marked with its kind, while the selector's key and rows
 * are lists read by position, so writer and reader must agree on names and order. The readers give
 * an empty result for input of another shape instead of failing.
 */
#include "masterdata/ProductWindowKeys.h"

#include <QVariantMap>

#include "framework/data/fwRowReader.h"

namespace talvo {

namespace {

const QString kKind = QStringLiteral("KeyKind");
const QString kNewForSupplier = QStringLiteral("NEWPRODUCTFORSUPPLIER");

} // namespace

Currency CurrencyOfAnswer(const QVariant &value)
{
    return CurrencyOfValue(value);
}

QVariant NewProductForSupplierKey(const QString &codigo, const QString &referencia, int proveedor)
{
    return QVariantMap {{kKind, kNewForSupplier}, {QStringLiteral("Codigo"), codigo},
        {QStringLiteral("Referencia"), referencia}, {QStringLiteral("Proveedor"), proveedor}};
}

TNewProductForSupplier ReadNewProductForSupplierKey(const QVariant &key)
{
    // A key of another type, or a map of another kind, leaves Asked false; that tells it apart
    // from a new-product key whose fields are empty.
    if (key.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = key.toMap();
    if (map.value(kKind).toString() != kNewForSupplier)
        return {};
    return {.Asked = true,
        .Codigo = map.value(QStringLiteral("Codigo")).toString(),
        .Referencia = map.value(QStringLiteral("Referencia")).toString(),
        .Proveedor = map.value(QStringLiteral("Proveedor")).toInt()};
}

TProductFinderChoice ReadProductFinderAnswer(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return {};
    // A single row answers its key columns, the product code first.
    if (answer.typeId() == QMetaType::QVariantList) {
        // value(0) gives an invalid variant for an empty list, which ends as an empty code and so
        // as no choice.
        const QString code = answer.toList().value(0).toString().trimmed();
        return code.isEmpty() ? TProductFinderChoice {} : TProductFinderChoice {.Codes = {code}};
    }
    const QString text = answer.toString();
    if (!text.contains(u'|')) {
        const QString code = text.trimmed();
        return code.isEmpty() ? TProductFinderChoice {} : TProductFinderChoice {.Codes = {code}};
    }
    // A bar makes the answer multiple even when few codes are left: "A1| |" gives the one code A1
    // and "|" gives none, both with Multiple true.
    TProductFinderChoice choice {.Multiple = true};
    for (const QString &part : text.split(u'|')) {
        const QString code = part.trimmed();
        if (!code.isEmpty())
            choice.Codes << code;
    }
    return choice;
}

QVariant VariantSelectorKey(const QString &producto, const QVariant &atributo1, const QVariant &atributo2,
    const QVariant &atributo3, const QVariant &cantidad)
{
    return QVariantList {producto, atributo1, atributo2, atributo3, cantidad};
}

QList<TVariantChoice> ReadVariantSelectorAnswer(const QVariant &answer)
{
    QList<TVariantChoice> rows;
    if (answer.typeId() != QMetaType::QVariantList)
        return rows;
    for (const QVariant &rowValue : answer.toList()) {
        const QVariantList row = rowValue.toList();
        if (row.size() < 5)
            continue;
        const Currency quantity = CurrencyOfAnswer(row.at(4));
        // Only a zero quantity drops the row; a negative one is kept.
        if (quantity == Currency())
            continue;
        rows << TVariantChoice {.Producto = row.at(0).toString(),
            .Atributo1 = row.at(1),
            .Atributo2 = row.at(2),
            .Atributo3 = row.at(3),
            .Cantidad = quantity};
    }
    return rows;
}

} // namespace talvo
