/*
 * Turns single customer values into the shop's form and back, with no state and no database
 * access. Several rules for the way back first work out what the program would have sent, and keep
 * the current value when the shop returns just that. This is why the receiving functions take the
 * program's current value or code beside the shop's.
 */
#include "ecommerce/YlosCustomerRules.h"

#include "framework/util/fwException.h"
#include "shell/core/AccountCodes.h"

namespace talvo::ecommerce {

QString JoinShopStreet(const TStreetLines &lines)
{
    return lines.Line1.trimmed() + lines.Line2.trimmed();
}

TStreetLines ReceiveShopStreet(const QString &street, const TStreetLines &current)
{
    // Lines of 40 and 20 characters join to 60 and reach the shop as the first 50; getting those
    // 50 back keeps both lines whole. The cut may end on a space, hence the second trim.
    if (street.trimmed() == JoinShopStreet(current).left(kShopStreetLength).trimmed())
        return current;
    return {street.left(kStreetLineLength), street.mid(kStreetLineLength, kStreetLineLength)};
}

QString ReceiveShopText(const QString &shopValue, const QString &current, int shopSize)
{
    // With a size of 5, "ABCDEFG" is kept when the shop returns "ABCDE" but replaced when it
    // returns "ABCDX". A value that fits needs no such protection.
    if (shopSize > 0 && current.size() > shopSize && current.left(shopSize) == shopValue)
        return current;
    return shopValue;
}

TShipToFromShop ShipToFromShop(
    const QString &calenv, const QString &codposenv, const QString &cal1, const QString &codpos)
{
    if (calenv.trimmed().isEmpty())
        return TShipToFromShop::Clear;
    // Case is ignored in the street but not in the postal code; both must match for DirEnvio to
    // stay.
    if (calenv.trimmed().compare(cal1.trimmed(), Qt::CaseInsensitive) == 0 && codposenv.trimmed() == codpos.trimmed())
        return TShipToFromShop::Keep;
    return TShipToFromShop::Write;
}

QString PlaceholderEmail(int codigo, const QString &domain)
{
    return QString::number(codigo) + u'@' + domain;
}

QString EmailToShop(const QString &email1, int codigo, const QString &domain)
{
    return email1.trimmed().isEmpty() ? PlaceholderEmail(codigo, domain) : email1;
}

bool EmailFromShopTaken(const QString &email, int codigo, const QString &domain)
{
    return email.compare(PlaceholderEmail(codigo, domain), Qt::CaseInsensitive) != 0;
}

bool PublishedOnShop(int estatus, int enviarATPV)
{
    return estatus != 1 && enviarATPV != 0;
}

QString VatLetterToShop(int regimenIVA)
{
    return regimenIVA == 2 ? QStringLiteral("E") : QStringLiteral("M");
}

int VatRegimeFromShop(const QString &letter)
{
    return letter == QLatin1String("E") ? 2 : 0;
}

QString CurrencyToShop(const QString &moneda)
{
    return moneda.trimmed().isEmpty() ? QStringLiteral("EUR") : moneda;
}

bool CurrencyFromShopTaken(const QString &coddiv, const QString &moneda)
{
    return coddiv.trimmed().compare(QLatin1String("EUR"), Qt::CaseInsensitive) != 0 && moneda.trimmed().isEmpty();
}

int CountryToShop(const QString &pais)
{
    const QString text = pais.trimmed();
    if (text.isEmpty())
        return 724;
    bool ok = false;
    // Leading zeros are lost in the number: "056" gives 56.
    const int number = text.toInt(&ok);
    if (!ok)
        throw EfwException(QStringLiteral("El código de país \"%1\" no es numérico y ylos sólo admite países con "
                                          "código numérico")
                               .arg(text));
    return number;
}

int TariffIndexForYlos(const QString &tarifa, const TShopTariffs &tariffs)
{
    const QString wanted = tarifa.trimmed().toUpper();
    // Must come before the search, or an empty tariff would match the first unset entry of the
    // settings.
    if (wanted.isEmpty())
        return 1;
    // Entry 0 is the shop's number 2 and entry 8 is 10. When two entries hold the same tariff, the
    // lower number wins.
    for (int i = 0; i < int(tariffs.size()); ++i)
        if (tariffs[i].trimmed().toUpper() == wanted)
            return i + 2;
    return 1;
}

QString TariffFromYlos(int tarcli, const TShopTariffs &tariffs)
{
    // Also guards the array: 2 to 10 map to entries 0 to 8.
    if (tarcli < 2 || tarcli > 10)
        return QString();
    return tariffs[tarcli - 2];
}

QString CustomerAccountFromShop(const QString &current, const QString &defaultAccount, int codigo, int subaccountLength)
{
    if (!current.trimmed().isEmpty())
        return current;
    if (!defaultAccount.trimmed().isEmpty())
        return defaultAccount.trimmed();
    // For customer 15 the short form is "43.15", which ExpandAccountCode receives with the
    // sub-account length.
    return ExpandAccountCode(QStringLiteral("43.") + QString::number(codigo), subaccountLength);
}

} // namespace talvo::ecommerce
