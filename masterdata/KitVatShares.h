#pragma once

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

class QObject;

// A kit's price split by the VAT types of its components, for callers that
// keep VAT groups of their own (the sales totals name theirs TBaseIVA too).
namespace talvo {

class TCalculadoraIVALotes;

struct TKitVatShare {
    QString Code; // the VAT type
    Currency VATPercent;
    Currency Base; // the share of the amount, to four decimals
};

// A calculator over the kits of `company`.
TCalculadoraIVALotes *NewKitVatCalculator(QObject *owner, int company);
// The shares of `importe` of kit `conjunto`, in the order of its components.
QList<TKitVatShare> KitVatShares(TCalculadoraIVALotes &calculator, const QString &conjunto, Currency importe);

} // namespace talvo
