// The sale-margin check of workshop lines: nothing without the warning or
// without a price, a zero cost refused when sales at zero cost are not
// allowed, and a margin below the minimum refused or asked about.
#include <gtest/gtest.h>

#include "framework/data/fwFields.h"
#include "framework/util/fwPriceCalc.h"
#include "workorders/WorkshopMargin.h"

namespace talvo::workorders {
namespace {

TEST(WorkshopMarginTest, RefusedOrAskedBelowTheMinimum)
{
    struct Case {
        const char *name;
        bool warn, allowBelow, allowZeroCost;
        int price, cost;
        TfwRuleKind kind; // Warning: nothing found
        QString text;
    };
    const QString margin = QStringLiteral("El Margen de Venta es inferior al Permitido");
    const QList<Case> cases {
        {"no warning", false, false, false, 100, 90, TfwRuleKind::Warning, {}},
        {"no price", true, false, false, 0, 90, TfwRuleKind::Warning, {}},
        {"margin above the minimum", true, false, false, 100, 50, TfwRuleKind::Warning, {}},
        {"below, not allowed", true, false, true, 100, 90, TfwRuleKind::Refusal, margin},
        {"below, allowed", true, true, true, 100, 90, TfwRuleKind::Question, margin + QStringLiteral("\r\n¿Confirma?")},
        {"zero cost not allowed", true, true, false, 100, 0, TfwRuleKind::Refusal, QStringLiteral("No puede ser 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorkshopMarginSettings s;
        s.TipoCalculoMArgen = ckOnSale;
        s.MargenMinimo = Currency::fromInt(30);
        s.AvisaMargenMinimo = c.warn;
        s.PermiteMargenMinimo = c.allowBelow;
        s.PermiteVentaACosteZero = c.allowZeroCost;
        const Currency price = Currency::fromInt(c.price);
        const TfwRuleNotes notes = WorkshopMarginNotes(s, price, price, Currency::fromInt(c.cost), nullptr, nullptr);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(notes.IsEmpty());
            continue;
        }
        ASSERT_EQ(notes.Notes().size(), 1);
        EXPECT_EQ(notes.Notes().first().Kind, c.kind);
        EXPECT_TRUE(notes.Notes().first().Text.contains(c.text)) << notes.Notes().first().Text.toStdString();
    }
}

} // namespace
} // namespace talvo::workorders
