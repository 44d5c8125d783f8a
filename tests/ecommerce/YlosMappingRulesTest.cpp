// The customer and category values as they cross to the shop and back,
// without a database: the street of two lines in one shop column, the
// placeholder e-mail, tariffs, the VAT letter, currency, country, the ledger
// account of a customer from the shop and the family/subfamily split.
#include <gtest/gtest.h>

#include "ecommerce/YlosCategoryRules.h"
#include "ecommerce/YlosCustomerRules.h"
#include "framework/util/fwException.h"

namespace talvo::ecommerce::mapping_rules_test {
namespace {

QString chars(int from, int to)
{
    // Distinct characters so that a wrong cut shows: position n holds the
    // last digit of n.
    QString s;
    for (int i = from; i <= to; ++i)
        s += QChar(u'0' + i % 10);
    return s;
}

TEST(ylosStreetTest, StreetsFromTheShop)
{
    const QString sixty = chars(1, 60);
    const QString seventy = chars(1, 70);
    const TStreetLines longLines {chars(1, 60), chars(61, 70)};
    struct Case {
        const char *what;
        QString street;
        TStreetLines current;
        TStreetLines expected;
    };
    const Case cases[] = {
        {"a changed street of 60 characters: 1-40 and 41-60", sixty, {QStringLiteral("Calle Vieja"), QString()},
            {chars(1, 40), chars(41, 60)}},
        {"a changed street of 90 characters stops at 80", chars(1, 90), {}, {chars(1, 40), chars(41, 80)}},
        {"a short changed street clears the second line", QStringLiteral("Calle Nueva 7"),
            {QStringLiteral("Calle Mayor 5"), QStringLiteral("Piso 3")}, {QStringLiteral("Calle Nueva 7"), QString()}},
        {"the glued lines come back: both stay", QStringLiteral("Calle Mayor 5Piso 3"),
            {QStringLiteral("Calle Mayor 5"), QStringLiteral("Piso 3")},
            {QStringLiteral("Calle Mayor 5"), QStringLiteral("Piso 3")}},
        {"blanks around the lines do not count", QStringLiteral("Calle Mayor 5Piso 3"),
            {QStringLiteral(" Calle Mayor 5 "), QStringLiteral("Piso 3 ")},
            {QStringLiteral(" Calle Mayor 5 "), QStringLiteral("Piso 3 ")}},
        {"a 70-character address cut to 50 by the shop stays whole", seventy.left(50), longLines, longLines},
        {"the same letters in another case are a change", QStringLiteral("CALLE MAYOR 5PISO 3"),
            {QStringLiteral("Calle Mayor 5"), QStringLiteral("Piso 3")},
            {QStringLiteral("CALLE MAYOR 5PISO 3"), QString()}},
        {"an empty street empties lines that had one", QString(), {QStringLiteral("Calle Mayor 5"), QString()},
            {QString(), QString()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReceiveShopStreet(c.street, c.current), c.expected) << c.what;

    EXPECT_EQ(JoinShopStreet({QStringLiteral(" Calle Mayor 5 "), QStringLiteral(" Piso 3")}),
        QStringLiteral("Calle Mayor 5Piso 3"));
    // The street of a round trip leaves the lines as they were, long or not.
    for (const TStreetLines &lines :
        {longLines, TStreetLines {QStringLiteral("Calle Mayor 5"), QStringLiteral("Piso 3")}})
        EXPECT_EQ(ReceiveShopStreet(JoinShopStreet(lines).left(kShopStreetLength), lines), lines);
}

TEST(ylosStreetTest, TextsCutByTheShopComeBackWhole)
{
    const QString eighty = chars(1, 80);
    EXPECT_EQ(ReceiveShopText(eighty.left(50), eighty, 50), eighty);
    EXPECT_EQ(ReceiveShopText(QStringLiteral("Otro nombre"), eighty, 50), QStringLiteral("Otro nombre"));
    // A value that fits is whatever the shop says.
    EXPECT_EQ(ReceiveShopText(QStringLiteral("Bar"), QStringLiteral("Bar Pepe"), 50), QStringLiteral("Bar"));
    EXPECT_EQ(ReceiveShopText(QString(), QStringLiteral("Bar Pepe"), 50), QString());
}

TEST(ylosStreetTest, ShipToColumnsFromTheShop)
{
    struct Case {
        const char *what;
        QString calenv, codposenv, cal1, codpos;
        TShipToFromShop expected;
    };
    const Case cases[] = {
        {"no ship-to street", QStringLiteral("  "), QStringLiteral("28001"), QStringLiteral("Calle Mayor 5"),
            QStringLiteral("28001"), TShipToFromShop::Clear},
        {"the fiscal street in another case", QStringLiteral("CALLE MAYOR 5 "), QStringLiteral(" 28001"),
            QStringLiteral("Calle Mayor 5"), QStringLiteral("28001"), TShipToFromShop::Keep},
        {"the fiscal street in another postal code", QStringLiteral("Calle Mayor 5"), QStringLiteral("28002"),
            QStringLiteral("Calle Mayor 5"), QStringLiteral("28001"), TShipToFromShop::Write},
        {"another street", QStringLiteral("Avenida 1"), QStringLiteral("28001"), QStringLiteral("Calle Mayor 5"),
            QStringLiteral("28001"), TShipToFromShop::Write},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShipToFromShop(c.calenv, c.codposenv, c.cal1, c.codpos), c.expected) << c.what;
}

TEST(ylosCustomerValuesTest, EmailPlaceholder)
{
    const QString domain = QStringLiteral("tienda.example");
    EXPECT_EQ(EmailToShop(QStringLiteral("  "), 25, domain), QStringLiteral("25@tienda.example"));
    EXPECT_EQ(EmailToShop(QStringLiteral("ana@correo.es"), 25, domain), QStringLiteral("ana@correo.es"));
    EXPECT_FALSE(EmailFromShopTaken(QStringLiteral("25@TIENDA.example"), 25, domain));
    EXPECT_TRUE(EmailFromShopTaken(QStringLiteral("26@tienda.example"), 25, domain));
    EXPECT_TRUE(EmailFromShopTaken(QStringLiteral("ana@correo.es"), 25, domain));
}

TEST(ylosCustomerValuesTest, Tariffs)
{
    TShopTariffs tariffs;
    tariffs[0] = QStringLiteral("Mayor"); // B = 2
    tariffs[8] = QStringLiteral("VIP"); // J = 10
    struct Case {
        QString tarifa;
        int number;
    };
    const Case toShop[] = {
        {QString(), 1},
        {QStringLiteral(" mayor "), 2},
        {QStringLiteral("vip"), 10},
        {QStringLiteral("Otra"), 1},
    };
    for (const Case &c : toShop)
        EXPECT_EQ(TariffIndexForYlos(c.tarifa, tariffs), c.number) << c.tarifa.toStdString();
    const Case fromShop[] = {
        {QString(), 1},
        {QStringLiteral("Mayor"), 2},
        {QString(), 3}, // TarifaD not set
        {QStringLiteral("VIP"), 10},
        {QString(), 0},
        {QString(), 11},
    };
    for (const Case &c : fromShop)
        EXPECT_EQ(TariffFromYlos(c.number, tariffs), c.tarifa) << c.number;
}

TEST(ylosCustomerValuesTest, FlagsCurrencyAndCountry)
{
    EXPECT_FALSE(PublishedOnShop(1, 1)); // discontinued
    EXPECT_TRUE(PublishedOnShop(0, 1));
    EXPECT_FALSE(PublishedOnShop(0, 0));

    EXPECT_EQ(VatLetterToShop(2), QStringLiteral("E"));
    EXPECT_EQ(VatLetterToShop(0), QStringLiteral("M"));
    EXPECT_EQ(VatLetterToShop(1), QStringLiteral("M"));
    EXPECT_EQ(VatRegimeFromShop(QStringLiteral("E")), 2);
    EXPECT_EQ(VatRegimeFromShop(QStringLiteral("M")), 0);
    EXPECT_EQ(VatRegimeFromShop(QStringLiteral("X")), 0);

    EXPECT_EQ(CurrencyToShop(QString()), QStringLiteral("EUR"));
    EXPECT_EQ(CurrencyToShop(QStringLiteral("  ")), QStringLiteral("EUR"));
    EXPECT_EQ(CurrencyToShop(QStringLiteral("USD")), QStringLiteral("USD"));
    EXPECT_FALSE(CurrencyFromShopTaken(QStringLiteral("EUR"), QString()));
    EXPECT_FALSE(CurrencyFromShopTaken(QStringLiteral("USD"), QStringLiteral("GBP")));
    EXPECT_TRUE(CurrencyFromShopTaken(QStringLiteral("USD"), QString()));

    EXPECT_EQ(CountryToShop(QString()), 724);
    EXPECT_EQ(CountryToShop(QStringLiteral(" 34 ")), 34);
    EXPECT_THROW(CountryToShop(QStringLiteral("ES")), EfwException);
}

TEST(ylosCustomerValuesTest, AccountOfACustomerFromTheShop)
{
    EXPECT_EQ(CustomerAccountFromShop(QString(), QString(), 25, 8), QStringLiteral("43000025"));
    EXPECT_EQ(
        CustomerAccountFromShop(QStringLiteral(" "), QStringLiteral("43009999"), 25, 8), QStringLiteral("43009999"));
    EXPECT_EQ(CustomerAccountFromShop(QStringLiteral("43000777"), QStringLiteral("43009999"), 25, 8),
        QStringLiteral("43000777"));
}

TEST(ylosCategoryCodesTest, FamiliesAndSubfamilies)
{
    struct Case {
        QString codigo;
        QChar separator;
        bool family, subfamily;
        TShopCategoryKey key;
    };
    const Case cases[] = {
        {QStringLiteral("ABC"), u':', true, false, {QStringLiteral("ABC"), QString()}},
        {QStringLiteral("ABC:01"), u':', false, true, {QStringLiteral("ABC"), QStringLiteral("01")}},
        {QStringLiteral(" ABC : 01 "), u':', false, true, {QStringLiteral("ABC"), QStringLiteral("01")}},
        {QStringLiteral("ABC:01:X"), u':', false, false, {QStringLiteral("ABC"), QStringLiteral("01")}},
        {QStringLiteral("ABC.01"), u'.', false, true, {QStringLiteral("ABC"), QStringLiteral("01")}},
        {QStringLiteral("ABC.01"), u':', true, false, {QStringLiteral("ABC.01"), QString()}},
    };
    for (const Case &c : cases) {
        const std::string what = c.codigo.toStdString();
        EXPECT_EQ(IsShopFamilyCode(c.codigo, c.separator), c.family) << what;
        EXPECT_EQ(IsShopSubfamilyCode(c.codigo, c.separator), c.subfamily) << what;
        EXPECT_EQ(SplitCategoryCode(c.codigo, c.separator), c.key) << what;
    }
    EXPECT_EQ(SubfamilyCategoryCode(QStringLiteral("ABC"), QStringLiteral("01"), u':'), QStringLiteral("ABC:01"));
    EXPECT_EQ(SubfamilyCategoryCode(QStringLiteral("ABC"), QStringLiteral("01"), u'.'), QStringLiteral("ABC.01"));
}

} // namespace
} // namespace talvo::ecommerce::mapping_rules_test
