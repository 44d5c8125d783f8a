#pragma once

#include <QString>
#include <array>

// How a customer's values read on the shop's side and back: the street of
// two program lines in one shop column, the placeholder e-mail, the tariff
// numbers, the VAT letter and the ledger account of a customer the shop
// brings. Values in, values out; the customer job copies them.
namespace talvo::ecommerce {

// The shop's street columns (CAL1, CALENV) hold 50 characters; a program
// line takes 40 of them on the way back.
inline constexpr int kShopStreetLength = 50;
inline constexpr int kStreetLineLength = 40;

struct TStreetLines {
    QString Line1 = {};
    QString Line2 = {};
    bool operator==(const TStreetLines &) const = default;
};

// The shop's street: both lines trimmed, nothing between.
QString JoinShopStreet(const TStreetLines &lines);
// The lines a street from the shop leaves. A street equal to what the current
// lines send (as the shop holds it: cut to its width) keeps them, so a round
// trip neither glues nor cuts them; any other street gives characters 1 to 40
// and 41 to 80.
TStreetLines ReceiveShopStreet(const QString &street, const TStreetLines &current);

// A text the shop holds in `shopSize` characters: a program value the shop's
// one starts (what the program sent, cut to fit) is kept whole; any other is
// taken.
QString ReceiveShopText(const QString &shopValue, const QString &current, int shopSize);

// What the shop's ship-to columns ask of the customer's DirEnvio.
enum class TShipToFromShop {
    Clear, // no ship-to street: DirEnvio "1" is cleared
    Keep, // the fiscal street and postal code again: DirEnvio stays
    Write, // a ship-to address of its own: DirEnvio "1" and its row
};
TShipToFromShop ShipToFromShop(
    const QString &calenv, const QString &codposenv, const QString &cal1, const QString &codpos);

// The shop address of a customer without e-mail: code, "@" and the domain.
QString PlaceholderEmail(int codigo, const QString &domain);
QString EmailToShop(const QString &email1, int codigo, const QString &domain);
// The shop's e-mail is taken unless it is the customer's placeholder.
bool EmailFromShopTaken(const QString &email, int codigo, const QString &domain);

// PUB: a discontinued customer (Estatus 1) is never published.
bool PublishedOnShop(int estatus, int enviarATPV);
// TIPIVACLI: "E" for the exempt regime (2), "M" otherwise; back 2 or 0.
QString VatLetterToShop(int regimenIVA);
int VatRegimeFromShop(const QString &letter);
// CODDIV: "EUR" for an empty currency; the shop's is taken only into an
// empty one and never when it is "EUR".
QString CurrencyToShop(const QString &moneda);
bool CurrencyFromShopTaken(const QString &coddiv, const QString &moneda);
// PAIS: the program's country code as the shop's number; 724 when empty.
// A code that is not a number is refused (EfwException).
int CountryToShop(const QString &pais);

// The program tariffs TarifaB .. TarifaJ stand for the shop's numbers 2 .. 10.
using TShopTariffs = std::array<QString, 9>;
// 1 for an empty tariff or one none of the settings names.
int TariffIndexForYlos(const QString &tarifa, const TShopTariffs &tariffs);
// Empty for 1 and any number outside 2 .. 10.
QString TariffFromYlos(int tarcli, const TShopTariffs &tariffs);

// The ledger account a customer from the shop ends with: its own when it has
// one, else the installation's default, else the sub-account "43." + code.
QString CustomerAccountFromShop(
    const QString &current, const QString &defaultAccount, int codigo, int subaccountLength);

} // namespace talvo::ecommerce
