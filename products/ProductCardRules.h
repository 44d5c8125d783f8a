#pragma once

#include <QString>
#include <optional>

#include "platform/core/Currency.h"

// The product card's rules that need no screen: the automatic EAN-13, the
// barcode reader's prefix, the alias that follows the name, the price typed
// with VAT and the card's message bar. Refusals come back as texts; the card
// shows them.
namespace talvo {

// The stop when the company has no manufacturer number.
QString NoManufacturerEANText();
// The stop when a scanned code matches no product ("%s": the code read).
QString NoProductWithBarcodeText(const QString &barcode);
// The stop when the barcode belongs to another product.
QString DuplicateBarcodeText(const QString &product);
// The stop when traceability would be switched off on a product that moved.
QString TraceabilityOffRefusedText();
// The question before traceability is switched on for a product that moved.
QString TraceabilityOnQuestionText();
QString RestrictedProductText();
QString NoPermissionText();

// The automatic EAN-13: the manufacturer number (trimmed, as an integer
// padded to its own length L), the counter number padded to 12 - L digits
// (a longer number is kept whole) and the check digit. Empty when the
// manufacturer number is empty or not a number.
QString AutomaticProductEAN(const QString &manufacturer, qint64 counterNumber);

// A code typed in the product code that starts with the reader's prefix:
// the barcode after it (at most 20 characters); none without a prefix or
// when the code does not start with it.
std::optional<QString> ScannedBarcode(const QString &code, const QString &readerPrefix);
// The barcode as stored from typed text: trimmed, without the reader's
// prefix (at most 20 characters after it).
QString StoredBarcodeText(const QString &text, const QString &readerPrefix);

// The alias after the name changed from `oldName`: the new name when the
// alias is empty or was the old name, else the alias as it is.
QString AliasAfterNameChange(const QString &alias, const QString &oldName, const QString &newName);

// The sales tariff (without VAT) of a price typed with VAT: the text read as
// an amount (unreadable: 0) divided by 1 + VAT/100, to four decimals.
Currency TariffFromPriceWithVAT(const QString &text, Currency vatPercent);

// The card's message bar: "BAJA " for a discontinued product, "BLOQUEADO "
// for a blocked one, then the warning text when it is not blank.
QString ProductMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso);

} // namespace talvo
