#include "framework/forms/core/fwGridRules.h"

#include <gtest/gtest.h>

#include "framework/data/fwFields.h"
#include "framework/util/fwUtilsSystem.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;
using dataset::FieldType;

TEST(GridRules, DefaultWidthCapsByFieldType)
{
    struct Case {
        FieldType type;
        int displayWidth;
        int chars;
    } cases[] = {
        {FieldType::String, 200, 50},
        {FieldType::String, 8, 8},
        {FieldType::BCD, 20, 12},
        {FieldType::DateTime, 20, 12},
        {FieldType::Date, 20, 20}, // only date-time fields are capped at 12
        {FieldType::Float, 20, 20},
        {FieldType::Integer, 11, 11},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridDefaultWidthChars(c.type, c.displayWidth), c.chars) << int(c.type) << " " << c.displayWidth;
    EXPECT_EQ(GridDefaultColumnWidth(10, 7), 84);
    EXPECT_EQ(GridDefaultColumnWidth(10, 7, 1), 10 * 6 + 1 + 14);
}

TEST(GridRules, SortTextsAndTheNextOrder)
{
    EXPECT_EQ(GridSortText(QStringLiteral("Nombre"), 1), QStringLiteral("Nombre ASC"));
    EXPECT_EQ(GridSortText(QStringLiteral("Nombre Largo"), 2), QStringLiteral("[Nombre Largo] DESC"));
    EXPECT_EQ(GridSortText(QStringLiteral("Nombre"), 0), QString());
    EXPECT_EQ(GridNextSortOrder(false, 0), 1);
    EXPECT_EQ(GridNextSortOrder(true, 1), 2);
    EXPECT_EQ(GridNextSortOrder(true, 2), 1);
    EXPECT_EQ(GridNextSortOrder(false, 1), 1); // another column starts ascending
}

TEST(GridRules, TitleRowHeights)
{
    EXPECT_EQ(GridTitleRowHeight(24, true), 40);
    EXPECT_EQ(GridTitleRowHeight(25, true), 40); // the third is taken first
    EXPECT_EQ(GridTitleRowHeight(24, false), 48);
}

TEST(GridRules, DefaultListBoundsPerSizeMode)
{
    TfwGridSizeInput in;
    in.bounds = QRect(0, 0, 300, 200);
    in.columnsWidth = 100;
    in.scrollThumb = 16;
    in.panelClientWidth = 280;
    in.mainClient = QSize(1024, 700);

    in.sizeMode = 1; // narrow columns: at least 560 wide, half the client height, at 120, 60
    EXPECT_EQ(GridDefaultBounds(in), QRect(120, 60, 560, 350));

    in.columnsWidth = 2000;
    EXPECT_EQ(GridDefaultBounds(in).width(), 1024 - 160);
    in.sizeMode = 3;
    EXPECT_EQ(GridDefaultBounds(in), QRect(120, 60, 1024 - 80, 700 - 60));
    in.sizeMode = 2;
    EXPECT_EQ(GridDefaultBounds(in), QRect(120, 60, 1024 - 260, 700 / 3));

    in.columnsWidth = 400; // 300 + 400 + 16 - 280 + 8
    in.sizeMode = 1;
    in.bounds = QRect(30, 40, 300, 200);
    EXPECT_EQ(GridDefaultBounds(in), QRect(30, 40, 560, 350));
    in.columnsWidth = 700;
    EXPECT_EQ(GridDefaultBounds(in).width(), 744);

    in.sizeMode = 0;
    EXPECT_EQ(GridDefaultBounds(in), in.bounds);
}

TEST(GridRules, PreselectedKeysAndTypedWidths)
{
    EXPECT_EQ(SplitPreselectedKeys(QStringLiteral("A1|B2|C3")), QStringList({"A1", "B2", "C3"}));
    EXPECT_EQ(SplitPreselectedKeys(QString()), QStringList());
    EXPECT_EQ(GridWidthFromText(QStringLiteral("120")), 120);
    EXPECT_EQ(GridWidthFromText(QStringLiteral("ancho")), 10);
    EXPECT_EQ(GridWidthFromText(QString()), 10);
}

// Money shows its currency's decimals always and up to four, on cards and grids.
TEST(GridRules, MoneyShowsTheCurrencysDecimals)
{
    QObject owner;
    dataset::MemTable t;
    const auto add = [&](dataset::Field *f, const char *name, FieldType type) {
        f->setFieldName(QString::fromUtf8(name));
        f->setDataSet(&t);
        t.addFieldDef(QString::fromUtf8(name), type);
        return f;
    };
    dataset::Field *importe = add(new TfwBCDField(&owner), "Importe", FieldType::BCD);
    dataset::Field *formatted = add(new TfwBCDField(&owner), "Total", FieldType::BCD);
    formatted->setDisplayFormat(QStringLiteral("#,##0.00 €"));
    dataset::Field *quantity = add(new TfwFloatField(&owner), "Cantidad", FieldType::Float);
    SetDefaultCurrencyDecimals(3);
    dataset::Field *threeDecimals = add(new TfwBCDField(&owner), "Importe3", FieldType::BCD);
    SetDefaultCurrencyDecimals(2);
    t.CreateTable();
    t.Append();

    EXPECT_TRUE(ShowsAsMoney(*importe));
    EXPECT_FALSE(ShowsAsMoney(*formatted)) << "a format of its own wins";
    EXPECT_FALSE(ShowsAsMoney(*quantity));
    const struct {
        const char *value;
        const char *grid;
        const char *card;
    } cases[] = {
        {"179.8", "179,80", "179,80"}, {"1234.5", "1.234,50", "1.234,50"}, {"1.2345", "1,2345", "1,2345"},
        {"-7", "-7,00", "-7,00"}, {"0", " ", "0,00"}, // a grid shows a zero blank
    };
    for (const auto &c : cases) {
        importe->setAsCurrency(Currency::parse(QString::fromLatin1(c.value)));
        EXPECT_EQ(MoneyText(*importe, true), QString::fromUtf8(c.grid)) << c.value;
        EXPECT_EQ(MoneyText(*importe, false), QString::fromUtf8(c.card)) << c.value;
    }
    importe->Clear();
    EXPECT_EQ(MoneyText(*importe, false), QString());

    threeDecimals->setAsCurrency(Currency::parse(QStringLiteral("179.8")));
    EXPECT_EQ(MoneyText(*threeDecimals, false), QStringLiteral("179,800")) << "the company's currency decimals";
    FieldAnnexOf(importe)->SetDecimals(0);
    importe->setAsCurrency(Currency::parse(QStringLiteral("179.8")));
    EXPECT_EQ(MoneyText(*importe, false), QStringLiteral("179,8")) << "the annex says otherwise";
    EXPECT_EQ(MoneyDisplayFormat(2, true), QStringLiteral("#,##0.00##;; "));
    EXPECT_EQ(MoneyDisplayFormat(9, false), QStringLiteral("#,##0.0000"));
}
