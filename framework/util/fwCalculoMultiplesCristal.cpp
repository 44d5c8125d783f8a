/*
 * Works out the billed surface, worked edge and weight of a pane from its public fields. Each
 * result validates the fields through Check before using them, and Peso builds on Superficie.
 */
#include "framework/util/fwCalculoMultiplesCristal.h"

#include <cmath>

#include "platform/core/MessageError.h"

namespace talvo {

namespace {

// Sides come from typed values: a side within this of a multiple is one.
constexpr double kTolerance = 1e-9;

} // namespace

double TfwCalculoMultiplesCristal::RoundUpToMultiple(double side, double multiple)
{
    if (multiple <= 0)
        return side;
    const double times = side / multiple;
    const double whole = std::round(times);
    // Without this, a quotient of 5.00000000001 would go up to 6 multiples. A real excess still
    // rounds up: side 33 with multiple 6 gives 5.5, so 36.
    if (std::fabs(times - whole) < kTolerance)
        return whole * multiple;
    return std::ceil(times) * multiple;
}

void TfwCalculoMultiplesCristal::Check() const
{
    if (Ancho < 0)
        throw MessageError(QStringLiteral("Medida A Incorrecta"));
    if (Alto < 0)
        throw MessageError(QStringLiteral("Medida B Incorrecta"));
    if (MultiploAncho < 0)
        throw MessageError(QStringLiteral("Multiple A Incorrecto"));
    if (MultiploAlto < 0)
        throw MessageError(QStringLiteral("Multiple B Incorrecto"));
    if (CantosAncho < 0 || CantosAlto < 0)
        throw MessageError(QStringLiteral("Cantos Manufactura "));
}

double TfwCalculoMultiplesCristal::Superficie() const
{
    Check();
    // Tested before the minimum, so a missing side is not billed as the least surface.
    if (Ancho == 0 || Alto == 0)
        return 0;
    const double width = RoundUpToMultiple(Ancho, MultiploAncho);
    const double height = RoundUpToMultiple(Alto, MultiploAlto);
    // Square centimetres to square metres, except that rounded sides of 1 by 1 count as one whole
    // square metre.
    double area = (width == 1 && height == 1) ? 1 : width * height / 10000;
    if (MinimoAFacturar > 0 && area < MinimoAFacturar)
        area = MinimoAFacturar;
    return area;
}

double TfwCalculoMultiplesCristal::MetrosLineales() const
{
    Check();
    if (Ancho == 0 || Alto == 0)
        return 0;
    // Uses the sides as entered, not the rounded ones: 120 x 2 + 80 x 1 = 320 cm, or 3.2 m.
    return (Ancho * CantosAncho + Alto * CantosAlto) / 100;
}

double TfwCalculoMultiplesCristal::Peso() const
{
    return Superficie() * Grosor * 2.5;
}

} // namespace talvo
