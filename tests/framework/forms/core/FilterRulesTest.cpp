#include <gtest/gtest.h>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/util/fwClass.h"

using namespace talvo;

TEST(FilterPresets, EmptyEveryExpressionThenSetOrAddByTableAndField)
{
    TfwQueryFilters filters;
    filters.Add("Clientes", "Codigo")->Expression = "1..10";
    filters.Add("Clientes", "Nombre")->Expression = "*Ana*";
    TfwFieldFilters presets;
    presets.Add("CLIENTES", "codigo", "5");
    presets.Add("Pedidos", "Cliente", "C1");
    ApplyPresetFilters(filters, presets);
    ASSERT_EQ(filters.Count(), 3);
    EXPECT_EQ(filters.GetItem(0)->Expression, "5"); // matched ignoring case, not added again
    EXPECT_EQ(filters.GetItem(1)->Expression, ""); // not named by a preset: emptied
    EXPECT_EQ(filters.GetItem(2)->TableName, "Pedidos");
    EXPECT_EQ(filters.GetItem(2)->FieldName, "Cliente");
    EXPECT_EQ(filters.GetItem(2)->Expression, "C1");
}

TEST(FilterSymbols, MenuCaptionsAndInsertedTextsInOrder)
{
    const QStringList captions = {"..     Desde/Hasta ", "|      O ", ">     Mayor que ", "<     Menor que ",
        "<>    No Igual ", "&&     Y ", "Nulo     Vacio", "", "*      Texto Como ", "", "Calendario... ", "Fecha"};
    const QStringList texts = {"..", "|", ">", "<", "<>", "&", "Nulo", "", "*", "", "", ""};
    const auto &items = FilterSymbolItems();
    ASSERT_EQ(int(items.size()), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(items[size_t(i)].caption, captions[i]) << i;
        EXPECT_EQ(items[size_t(i)].text, texts[i]) << i;
    }
    EXPECT_EQ(items[FilterSymbolCalendarItem].caption, "Calendario... ");
    EXPECT_EQ(items[FilterSymbolDateItem].caption, "Fecha");
}

TEST(FilterSymbols, DateCaptionShowsTheNamedPeriodsDates)
{
    const QDate today(2026, 3, 17);
    struct Case {
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {"", "17-03-2026"}, // no period: today
        {"12-05-2026", "17-03-2026"},
        {"Hoy", "17-03-2026"}, // one day: a single date
        {"Mes actual", "01-03-2026..31-03-2026"},
        {"mes ACTUAL", "01-03-2026..31-03-2026"}, // case ignored
        {"Mes pasado", "01-02-2026..28-02-2026"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterDateCaption(QString::fromUtf8(c.text), today), QString::fromUtf8(c.caption)) << c.text;
}

TEST(FilterHelp, RowsOfTheHelpTable)
{
    const auto &rows = FilterHelpRows();
    ASSERT_EQ(rows.size(), 22u);
    for (const QStringList &row : rows)
        EXPECT_EQ(row.size(), 4);
    EXPECT_EQ(rows[0], QStringList({"Simbolo", "Significado", "Ejemplo", "Registros Mostrados"}));
    EXPECT_EQ(rows[14], QStringList({">=", "Mayor que o igual a", ">=200", "Números mayores o igual que 200"}));
    EXPECT_EQ(rows[7][3], "Desde el número 430 al 43999999 "); // trailing blank kept
    EXPECT_EQ(rows[19][3], "Textos que contengan las lestras \"Cas\" y \"Jos\"");
    EXPECT_EQ(rows[21], QStringList({"", "", "<>NULO", "Campos cuyo contenido no sea vacio"}));
}
