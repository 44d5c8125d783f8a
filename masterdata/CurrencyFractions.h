#pragma once

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

// The euro's standard coins and notes, filled when the euro has none.
namespace talvo {

class TfwConnection;
class TfwDataComponent;

struct TCurrencyFraction {
    QString code;
    Currency value;
};
// The fifteen denominations, smallest first.
const QList<TCurrencyFraction> &EuroDenominations();
inline constexpr const char *EuroCode = "EUR";

// Makes sure the currency "EUR" exists (looked up and added on a component of
// its own on `connection`, so that the currencies the caller shows are left
// as they are), then appends and posts the fifteen denominations on
// `fractions`, whose new rows take "EUR" as their currency. A failure stops
// the rest; the rows posted before it stay.
void AddEuroDenominations(TfwDataComponent &fractions, TfwConnection *connection);

} // namespace talvo
