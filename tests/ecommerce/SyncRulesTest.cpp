// The rules of the synchronisation that need no database: which change time
// wins, keys as text, the VAT letters, the prices with VAT, the categories
// and the language row's COMENTAR2.
#include <QDateTime>

#include <gtest/gtest.h>

#include "ecommerce/ylosSyncArticulo.h"
#include "ecommerce/ylosSyncBase.h"
#include "tests/support/shop/ShopBuilders.h"

namespace talvo::ecommerce {
namespace {

// Day, hour and minute are fixed, so two values differ in second and millisecond alone: at(4, 999)
// and at(5, 0) lie one millisecond apart but in different seconds.
QDateTime at(int second, int ms)
{
    return QDateTime(QDate(2024, 5, 10), QTime(12, 30, second, ms));
}

TEST(SyncRulesTest, IsNewerComparesWholeSeconds)
{
    // The table shows what each mode asks: 0 is true when the target is later, 1 when the two
    // differ in either direction, 2 when the source is later.
    struct Case {
        int mode;
        QDateTime source;
        QDateTime target;
        bool newer;
    } cases[] = {
        // Within one second: the shop keeps no milliseconds, so they are equal.
        {0, at(5, 100), at(5, 900), false},
        {1, at(5, 100), at(5, 900), false},
        {2, at(5, 900), at(5, 100), false},
        {2, at(5, 999), at(5, 0), false},
        // Across a second, even by one millisecond.
        {0, at(4, 999), at(5, 0), true},
        {0, at(5, 0), at(4, 999), false},
        {1, at(4, 999), at(5, 0), true},
        {1, at(5, 0), at(4, 999), true},
        {2, at(5, 0), at(4, 999), true},
        {2, at(4, 999), at(5, 0), false},
        // Any other mode never copies.
        {5, at(9, 0), at(1, 0), false},
        {5, at(1, 0), at(9, 0), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TylosSyncBase::IsNewer(c.mode, c.source, c.target), c.newer)
            << "mode " << c.mode << " " << c.source.toString(Qt::ISODateWithMs).toStdString() << " vs "
            << c.target.toString(Qt::ISODateWithMs).toStdString();
    // The milliseconds are cut, not rounded: 5.987 s becomes 5.000 s and not 6.
    EXPECT_EQ(TylosSyncBase::ShopTime(at(5, 987)), at(5, 0));
}

TEST(SyncRulesTest, KeysAndFormatsAsText)
{
    EXPECT_EQ(TylosSyncBase::KeyToText(QStringLiteral("P1")), QStringLiteral("P1"));
    EXPECT_EQ(TylosSyncBase::KeyToText(15), QStringLiteral("15"));
    // A composite key joins its parts with colons, and a year held as a double is written without
    // decimals, so 2024.0 gives 2024.
    EXPECT_EQ(TylosSyncBase::KeyToText(QVariantList {QStringLiteral("IN"), 2024.0, 15}), QStringLiteral("IN:2024:15"));
    EXPECT_EQ(TylosSyncBase::Format("Creando registro: %s de %s en %s", {"P1", "Articulo", "ylos"}),
        QStringLiteral("Creando registro: P1 de Articulo en ylos"));
}

// Four different names, so that a letter paired with the wrong type shows up in the comparisons.
TYlosLinkSettings vatSettings()
{
    TYlosLinkSettings s;
    s.TipoIVA_N = QStringLiteral("GENERAL");
    s.TipoIVA_R = QStringLiteral("REDUCIDO");
    s.TipoIVA_S = QStringLiteral("SUPER");
    s.TipoIVA_E = QStringLiteral("EXENTO");
    return s;
}

TEST(SyncRulesTest, VatLettersBothWays)
{
    const TYlosLinkSettings s = vatSettings();
    const struct {
        const char *type;
        const char *letter;
    } toShop[] = {{"GENERAL", "N"}, {"general", "N"}, {"Reducido", "R"}, {"SUPER", "S"}, {"exento", "E"}};
    for (const auto &c : toShop)
        EXPECT_EQ(VatTypeToYlos(s, QString::fromLatin1(c.type)), QString::fromLatin1(c.letter)) << c.type;
    EXPECT_EQ(test::RaisedText([&] { VatTypeToYlos(s, QStringLiteral("LOTE")); }),
        QStringLiteral("Tipo IVA Desconocido: LOTE"));

    // On the way back an empty letter counts as the general type and L as the exempt one, but case
    // matters here: "n" is refused, while "general" was accepted above.
    const struct {
        const char *letter;
        const char *type; // empty: refused
    } fromShop[] = {{"N", "GENERAL"}, {"", "GENERAL"}, {"R", "REDUCIDO"}, {"S", "SUPER"}, {"E", "EXENTO"},
        {"L", "EXENTO"}, {"n", ""}, {"X", ""}};
    for (const auto &c : fromShop) {
        const QString letter = QString::fromLatin1(c.letter);
        if (*c.type)
            EXPECT_EQ(VatTypeFromYlos(s, letter), QString::fromLatin1(c.type)) << c.letter;
        else
            EXPECT_EQ(test::RaisedText([&] { VatTypeFromYlos(s, letter); }),
                QStringLiteral("Tipo IVA Desconocido: ") + letter);
    }
    // The exempt letter "L" goes back as "E".
    EXPECT_EQ(VatTypeToYlos(s, VatTypeFromYlos(s, QStringLiteral("L"))), QStringLiteral("E"));
}

TEST(SyncRulesTest, PricesWithVatBothWays)
{
    // The flag for prices with VAT keeps its default, which the figures show to be on: 10 plus 21%
    // is 12.1.
    TYlosLinkSettings s;
    const Currency vat = Currency::fromInt(21);
    EXPECT_DOUBLE_EQ(PriceToYlos(s, 2, vat, Currency::fromInt(10)), 12.1);
    EXPECT_EQ(PriceFromYlos(s, vat, 12.1), Currency::fromInt(10));
    // Rounded to the company's decimals on the way out, four decimals back.
    EXPECT_DOUBLE_EQ(PriceToYlos(s, 2, vat, Currency::parse(QStringLiteral("3.3333"))), 4.03);
    // 3.3333 * 1.21 = 4.033293 goes out as 4.03, and 4.03 / 1.21 = 3.330578 comes back as 3.3306,
    // so a price can change on a round trip.
    EXPECT_EQ(PriceFromYlos(s, vat, 4.03), Currency::parse(QStringLiteral("3.3306")));
    // With the flag off the price passes unchanged both ways; the two decimals are not applied
    // either, so 3.3333 stays as it is.
    s.TarifasYlosConIVAIncluido = false;
    EXPECT_DOUBLE_EQ(PriceToYlos(s, 2, vat, Currency::parse(QStringLiteral("3.3333"))), 3.3333);
    EXPECT_EQ(PriceFromYlos(s, vat, 12.1), Currency::parse(QStringLiteral("12.1")));
}

TEST(SyncRulesTest, CategoriesAndLanguageComment)
{
    using Pair = std::pair<QString, QString>;
    // Both parts are trimmed, a missing second part comes back empty, and what follows a second
    // separator is dropped, as GAS is below.
    EXPECT_EQ(
        SplitCategoria(QStringLiteral(" BEB : AGUA "), u':'), Pair(QStringLiteral("BEB"), QStringLiteral("AGUA")));
    EXPECT_EQ(SplitCategoria(QStringLiteral("BEB"), u':'), Pair(QStringLiteral("BEB"), QString()));
    EXPECT_EQ(
        SplitCategoria(QStringLiteral("BEB/AGUA/GAS"), u'/'), Pair(QStringLiteral("BEB"), QStringLiteral("AGUA")));
    EXPECT_EQ(JoinCategoria(QStringLiteral("BEB"), QStringLiteral(" AGUA "), u':'), QStringLiteral("BEB:AGUA"));
    EXPECT_EQ(JoinCategoria(QStringLiteral("BEB "), QStringLiteral("  "), u':'), QStringLiteral("BEB"));

    // The first three fields are replaced and those from the fourth on are kept, here without the
    // leading space of " x". An empty old text gets a row of empty fields; one without bars is
    // dropped and leaves a single closing bar.
    const struct {
        const char *old;
        const char *written;
    } comments[] = {
        {"", "P1|Agua|Con gas|||||||||||"},
        {"P0|Vieja|Antes| x|y|z", "P1|Agua|Con gas|x|y|z"},
        {"P0|Vieja|Antes|", "P1|Agua|Con gas|"},
        {"sin barras", "P1|Agua|Con gas|"},
    };
    for (const auto &c : comments)
        EXPECT_EQ(LngComentario2(QStringLiteral("P1"), QStringLiteral("Agua"), QStringLiteral("Con gas"),
                      QString::fromLatin1(c.old)),
            QString::fromLatin1(c.written))
            << c.old;
}

} // namespace
} // namespace talvo::ecommerce
