/*
 * Builds the product card's message texts and works out barcodes, alias, net tariff and message
 * bar text from the values passed in. The functions hold no state between calls and show nothing
 * themselves: the caller displays the texts and stores the results. Barcode text flows from
 * StoredBarcodeText through ScannedBarcode, which decides whether a reader typed it.
 */
#include "products/ProductCardRules.h"

#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/MasterNavigation.h"

namespace talvo {

namespace {

constexpr int kReaderCodeLength = 20;

} // namespace

QString NoManufacturerEANText()
{
    return QStringLiteral("Debe Asginar el \"Número EAN Fabricante\" en los parámetros de la empresa");
}

QString NoProductWithBarcodeText(const QString &barcode)
{
    return QStringLiteral("No existe ningun Producto con el Código de Barras: ") + barcode;
}

QString DuplicateBarcodeText(const QString &product)
{
    return QStringLiteral("Código Duplicado. El Producto: ") + product
        + QStringLiteral(" tiene el mismo Código de Barras.");
}

QString TraceabilityOffRefusedText()
{
    return QStringLiteral("No es posible desactivar la trazabilidad, porque el producto ya tiene movimientos");
}

QString TraceabilityOnQuestionText()
{
    return QStringLiteral("ATENCION: Este producto tiene movimientos. ¿Esta seguro que quiere activar la "
                          "trazabilidad?\r\n\r\nNOTA: Una vez activada la trazabilidad para este producto ya no "
                          "podra desactivarla");
}

QString RestrictedProductText()
{
    return QStringLiteral("Acceso Restringido a este Conjunto");
}

QString NoPermissionText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

QString AutomaticProductEAN(const QString &manufacturer, qint64 counterNumber)
{
    const QString trimmed = manufacturer.trimmed();
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // An empty, non-numeric or negative manufacturer number yields an empty string, so callers
    // must check for it before storing the code.
    if (trimmed.isEmpty() || !ok || number < 0)
        return QString();
    // The typed length is kept so leading zeros survive the numeric conversion. The counter fills
    // the rest of the 12 digits: "8412345" with counter 42 gives "8412345" + "00042".
    const int length = int(trimmed.size());
    return EAN13CheckDigit(ZeroPadInt(length, number) + ZeroPadInt(12 - length, counterNumber));
}

std::optional<QString> ScannedBarcode(const QString &code, const QString &readerPrefix)
{
    // Just the first character of the prefix is compared, and one character is dropped below; a
    // lone prefix returns an empty string, not nullopt.
    if (readerPrefix.isEmpty() || code.isEmpty() || code.at(0) != readerPrefix.at(0))
        return std::nullopt;
    return code.mid(1, kReaderCodeLength);
}

QString StoredBarcodeText(const QString &text, const QString &readerPrefix)
{
    // Trimming comes first, since a leading space would hide the reader prefix.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (const std::optional<QString> scanned = ScannedBarcode(trimmed, readerPrefix))
        return *scanned;
    return trimmed;
}

QString AliasAfterNameChange(const QString &alias, const QString &oldName, const QString &newName)
{
    // The alias follows the name until it differs from it: alias "A", name "A" to "B" gives "B",
    // while alias "X" stays.
    return alias.isEmpty() || alias == oldName ? newName : alias;
}

Currency TariffFromPriceWithVAT(const QString &text, Currency vatPercent)
{
    return CalcPriceWithoutTaxes(CleanStrToCurr(text), vatPercent, Currency(), Currency());
}

QString ProductMessageBarText(int estatus, int bloqueado, const QString &mensajeAviso)
{
    return MasterMessageBarText(estatus, bloqueado, mensajeAviso);
}

} // namespace talvo
