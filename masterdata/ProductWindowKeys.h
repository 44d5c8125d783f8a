#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/core/Currency.h"

// The keys and answers the document lines exchange with the product windows
// they open by class name: the product card on a new product of a supplier
// ("TkvPR002"), the product finder ("TkvPR010") and the variant selector
// ("TkvPR002VU").
namespace talvo {

// A number a window answered: a Currency, a text or a double (null: 0).
Currency CurrencyOfAnswer(const QVariant &value);

// The product card's key for a new product with `referencia` and the usual
// supplier `proveedor` (`codigo` empty: the automatic code). The card answers
// the code of the product it stored (empty when the user gave up).
QVariant NewProductForSupplierKey(const QString &codigo, const QString &referencia, int proveedor);

struct TNewProductForSupplier {
    bool Asked = false; // the key was of this kind
    QString Codigo = {};
    QString Referencia = {};
    int Proveedor = 0;
};
TNewProductForSupplier ReadNewProductForSupplierKey(const QVariant &key);

// The finder's answer: the product codes chosen, one for a single choice,
// several for a multiple one ("|"-separated); empty when nothing was chosen.
struct TProductFinderChoice {
    QStringList Codes = {};
    bool Multiple = false;
};
TProductFinderChoice ReadProductFinderAnswer(const QVariant &answer);

// The variant selector's key: the product and the variant to start on.
QVariant VariantSelectorKey(const QString &producto, const QVariant &atributo1, const QVariant &atributo2,
    const QVariant &atributo3, const QVariant &cantidad);

// One row of the selector's answer ([product, attribute 1, 2, 3, quantity]);
// rows without a quantity are left out.
struct TVariantChoice {
    QString Producto = {};
    QVariant Atributo1 = {};
    QVariant Atributo2 = {};
    QVariant Atributo3 = {};
    Currency Cantidad = {};
};
QList<TVariantChoice> ReadVariantSelectorAnswer(const QVariant &answer);

} // namespace talvo
