/*
 * Checks the billed surface, edge length and weight of a glass pane. Sides are rounded up to their
 * multiples and a minimum surface is applied, while edges use the sides as typed; negative inputs
 * throw a MessageError with a fixed text.
 */
#include "framework/util/fwCalculoMultiplesCristal.h"

#include <gtest/gtest.h>

#include "platform/core/MessageError.h"

using namespace talvo;

namespace {

// One pane's inputs followed by the two results expected from them.
struct PaneCase {
    const char *name;
    double width, height, multipleW, multipleH, minimum;
    int edgesW, edgesH;
    double surface, edges;
};

TEST(CalculoMultiplesCristal, SurfaceAndEdgesOfOnePiece)
{
    // Worked through: 55 by 40 with multiples of 10 becomes 60 by 40, and 2400 / 10000 is 0.24.
    // Edges of 2 and 1 give (2 * 55 + 40) / 100 = 1.5; with the rounded side it would be 1.6. A
    // zero side wins over the minimum of 0.5.
    const PaneCase cases[] = {
        {"rounded up to the multiples", 55, 40, 10, 10, 0, 0, 0, 0.24, 0},
        {"an exact multiple stays", 60, 40, 10, 10, 0, 0, 0, 0.24, 0},
        {"raised to the minimum", 55, 40, 10, 10, 0.5, 0, 0, 0.5, 0},
        {"a minimum below the area does nothing", 100, 100, 0, 0, 0.5, 0, 0, 1, 0},
        {"a multiple of 0 leaves the side", 55, 41, 0, 0, 0, 0, 0, 0.2255, 0},
        {"a side of 0 gives nothing", 0, 40, 10, 10, 0.5, 2, 2, 0, 0},
        {"edges on the sides as typed", 55, 40, 10, 10, 0, 2, 1, 0.24, 1.5},
        {"sides of 1 bill one unit", 1, 1, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const PaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        TfwCalculoMultiplesCristal calc;
        calc.Ancho = c.width;
        calc.Alto = c.height;
        calc.MultiploAncho = c.multipleW;
        calc.MultiploAlto = c.multipleH;
        calc.MinimoAFacturar = c.minimum;
        calc.CantosAncho = c.edgesW;
        calc.CantosAlto = c.edgesH;
        EXPECT_DOUBLE_EQ(calc.Superficie(), c.surface);
        EXPECT_DOUBLE_EQ(calc.MetrosLineales(), c.edges);
    }
}

TEST(CalculoMultiplesCristal, WeightFollowsTheBilledSurface)
{
    TfwCalculoMultiplesCristal calc;
    calc.Ancho = 55;
    calc.Alto = 40;
    calc.MultiploAncho = 10;
    calc.MultiploAlto = 10;
    calc.Grosor = 4;
    // 0.24 is the rounded 60 by 40, so the weight is 2.4; the real 55 by 40 would give 2.2.
    EXPECT_DOUBLE_EQ(calc.Peso(), 0.24 * 4 * 2.5);
}

TEST(CalculoMultiplesCristal, NegativeInputsAreRefusedWithTheirTexts)
{
    struct Case {
        void (*spoil)(TfwCalculoMultiplesCristal &);
        const char *text;
    };
    const Case cases[] = {
        {[](TfwCalculoMultiplesCristal &c) { c.Ancho = -1; }, "Medida A Incorrecta"},
        {[](TfwCalculoMultiplesCristal &c) { c.Alto = -1; }, "Medida B Incorrecta"},
        {[](TfwCalculoMultiplesCristal &c) { c.MultiploAncho = -1; }, "Multiple A Incorrecto"},
        {[](TfwCalculoMultiplesCristal &c) { c.MultiploAlto = -1; }, "Multiple B Incorrecto"},
        {[](TfwCalculoMultiplesCristal &c) { c.CantosAncho = -1; }, "Cantos Manufactura "},
        {[](TfwCalculoMultiplesCristal &c) { c.CantosAlto = -2; }, "Cantos Manufactura "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TfwCalculoMultiplesCristal calc;
        calc.Ancho = 50;
        calc.Alto = 50;
        // Spoils one field of a valid pane, so the text can only come from that field.
        c.spoil(calc);
        try {
            calc.MetrosLineales();
            // Without this a calculation that does not throw would pass unnoticed.
            ADD_FAILURE() << "no refusal";
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        }
    }
}

} // namespace
