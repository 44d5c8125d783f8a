// The Intrastat checks of a delivery note's header and lines: the first
// failing value in order, with its exact label and message.
#include <gtest/gtest.h>

#include <functional>

#include "documents/kvIntrastat.h"
#include "framework/data/fwExceptions.h"

namespace talvo {
namespace {

using kvIntrastat::TIntrastatLine;

// Amounts are written as text and parsed, so a value such as 2.5 never passes through a
// floating-point literal.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The text of the EfwDCError the step raises; empty when it passes.
QString failure(const std::function<void()> &step)
{
    // Only EfwDCError is turned into text; any other exception leaves the function and fails the
    // test. An empty result means that the check passed, and for that reason the passing cases
    // expect an empty QString.
    try {
        step();
    } catch (const EfwDCError &e) {
        return e.message();
    }
    return QString();
}

// A line that passes every check: 10 units sold as 5 boxes, 100 invoiced.
TIntrastatLine completeLine()
{
    // The cases below each start from this line and change only what they test, so a message can
    // be put down to that change. Units (10) and quantity (5) differ on purpose, since this is
    // what makes the supplementary units compulsory; the signs all agree.
    return {.CodigoNC = QStringLiteral("84713000"),
        .PaisOrigen = QStringLiteral("DE"),
        .RegimenEstadistico = 1,
        .Unidades = money("10"),
        .Cantidad = money("5"),
        .Importe = money("100"),
        .UnidadSuplementaria = money("10"),
        .MasaNeta = money("2.5"),
        .ImporteFacturado = money("100")};
}

TEST(IntrastatTest, HeaderNeedsTheThreeCodesInOrder)
{
    const QString blank = QStringLiteral("No puede quedarse sin rellenar.");
    // The first case leaves all three codes empty and expects only the Incoterms message, so the
    // check stops at the first one missing. Codes made of spaces count as empty, as the next three
    // cases show.
    const struct {
        const char *incoterms;
        const char *naturaleza;
        const char *modo;
        QString expected;
    } cases[] = {
        {"", "", "", QStringLiteral("Incoterms (Intrastat): ") + blank},
        {"  ", "11", "3", QStringLiteral("Incoterms (Intrastat): ") + blank},
        {"EXW", " ", "", QStringLiteral("Intrastat - Naturaleza Transacción: ") + blank},
        {"EXW", "11", "  ", QStringLiteral("Intrastat - Modo Transporte: ") + blank},
        {"EXW", "11", "3", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(failure([&] {
            kvIntrastat::CheckIntrastatHeader(QString::fromLatin1(c.incoterms), QString::fromLatin1(c.naturaleza),
                QString::fromLatin1(c.modo), QString());
        }),
            c.expected);
    }
}

TEST(IntrastatTest, LineChecksInOrderWithTheirSigns)
{
    const QString blank = QStringLiteral("No puede quedarse sin rellenar.");
    const QString mass = QStringLiteral("Intrastat - Masa Neta: ");
    const QString units = QStringLiteral("Intrastat - Und. Suplementaria: ");
    const QString amount = QStringLiteral("Intrastat - Imp. Facturado: ");
    const struct {
        const char *name;
        // Each function edits a fresh copy of the complete line, and an empty expected text means
        // that the changed line must still pass.
        std::function<void(TIntrastatLine &)> change;
        QString expected;
    } cases[] = {
        {"complete", [](TIntrastatLine &) {}, QString()},
        {"no commodity code passes whatever else",
            [](TIntrastatLine &l) {
                // The whole line is replaced. Quantity 5 with mass -2 is refused in a case further
                // down, so passing here shows that a blank commodity code ends the checks before
                // the other values are looked at.
                l = TIntrastatLine {.CodigoNC = QStringLiteral("  "), .Cantidad = money("5"), .MasaNeta = money("-2")};
            },
            QString()},
        {"origin blank", [](TIntrastatLine &l) { l.PaisOrigen = QStringLiteral(" "); },
            QStringLiteral("Intrastat - País Origen: ") + blank},
        {"regime 0 before the masses",
            [](TIntrastatLine &l) {
                // Two values are wrong at once, and the message expected is the one for the
                // regime, which fixes its place before the net mass.
                l.RegimenEstadistico = 0;
                l.MasaNeta = Currency();
            },
            QStringLiteral("Intrastat - Rég. Estadís.: ") + blank},
        {"mass 0", [](TIntrastatLine &l) { l.MasaNeta = Currency(); }, mass + QStringLiteral("No puede ser 0")},
        {"quantity 5, mass -2", [](TIntrastatLine &l) { l.MasaNeta = money("-2"); },
            mass + QStringLiteral("Valor Incorrecto")},
        {"negative quantity, positive mass",
            [](TIntrastatLine &l) {
                // Units and supplementary units turn negative together with the quantity, so the
                // mass, still 2.5, is the value whose sign disagrees.
                l.Cantidad = money("-5");
                l.Unidades = money("-10");
                l.UnidadSuplementaria = money("-10");
            },
            mass + QStringLiteral("Valor Incorrecto")},
        {"quantity 0 with mass", [](TIntrastatLine &l) { l.Cantidad = Currency(); },
            mass + QStringLiteral("El valor debe ser 0")},
        {"second unit without supplementary units", [](TIntrastatLine &l) { l.UnidadSuplementaria = Currency(); },
            units + QStringLiteral("No puede ser 0")},
        {"supplementary units against the units' sign", [](TIntrastatLine &l) { l.UnidadSuplementaria = money("-10"); },
            units + QStringLiteral("Valor Incorrecto")},
        {"quantity 10 and units 10 with supplementary 3",
            [](TIntrastatLine &l) {
                // With the quantity raised to 10 it equals the units, so there is no second unit
                // to declare and the supplementary value must be 0 instead of 3.
                l.Cantidad = money("10");
                l.UnidadSuplementaria = money("3");
            },
            units + QStringLiteral("El valor debe ser 0")},
        {"invoiced 0", [](TIntrastatLine &l) { l.ImporteFacturado = Currency(); },
            amount + QStringLiteral("No puede ser 0")},
        {"invoiced against the amount's sign", [](TIntrastatLine &l) { l.ImporteFacturado = money("-100"); },
            amount + QStringLiteral("Valor Incorrecto")},
        {"amount 0 with invoiced", [](TIntrastatLine &l) { l.Importe = Currency(); },
            amount + QStringLiteral("El valor debe ser 0")},
        {"credit line with every value negative",
            [](TIntrastatLine &l) {
                // Negative values are accepted when they agree: the mass follows the quantity and
                // the invoiced value follows the amount. Quantity and units are both -5, so the
                // supplementary units have to be 0.
                l.Cantidad = money("-5");
                l.Unidades = money("-5");
                l.UnidadSuplementaria = Currency();
                l.MasaNeta = money("-2");
                l.Importe = money("-100");
                l.ImporteFacturado = money("-100");
            },
            QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no change carries over to the next one.
        TIntrastatLine line = completeLine();
        c.change(line);
        EXPECT_EQ(failure([&] { kvIntrastat::CheckIntrastatLine(line); }), c.expected);
    }
}

} // namespace
} // namespace talvo
