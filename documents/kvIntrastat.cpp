/*
 * Checks that a document's Intrastat data is filled in and agrees with the amounts it describes.
 * The header check only looks for blanks, while the line check also compares three declared
 * figures with the line's own through checkFollows. Failures leave through RaiseIntrastatError, so
 * the order of the checks decides which error the user sees.
 */
#include "documents/kvIntrastat.h"

#include "framework/data/fwExceptions.h"

namespace talvo::kvIntrastat {

namespace {

const QString kBlank = QStringLiteral("No puede quedarse sin rellenar.");
const QString kZero = QStringLiteral("No puede ser 0");
const QString kWrong = QStringLiteral("Valor Incorrecto");
const QString kMustBeZero = QStringLiteral("El valor debe ser 0");

bool oppositeSigns(Currency a, Currency b)
{
    // Zero is opposite to nothing, so a reference of 0 accepts a value of either sign.
    return (a.raw() > 0 && b.raw() < 0) || (a.raw() < 0 && b.raw() > 0);
}

// A value that must follow its reference: not 0 and of the same sign while
// the reference applies, 0 when it does not.
void checkFollows(const QString &label, bool applies, Currency reference, Currency value)
{
    if (applies) {
        if (value.raw() == 0)
            RaiseIntrastatError(label, kZero);
        // Only the sign is compared, not the size: for a reference of 5, a value of 2 passes and
        // -2 is refused.
        if (oppositeSigns(value, reference))
            RaiseIntrastatError(label, kWrong);
    } else if (value.raw() != 0) {
        RaiseIntrastatError(label, kMustBeZero);
    }
}

} // namespace

void RaiseIntrastatError(const QString &label, const QString &message)
{
    // The throw ends the check, which is why callers need no return after a failure.
    throw EfwDCError(label + QStringLiteral(": ") + message);
}

void CheckIntrastatHeader(
    const QString &incoterms, const QString &naturaleza, const QString &modoTransporte, const QString & /*puerto*/)
{
    if (incoterms.trimmed().isEmpty())
        RaiseIntrastatError(QStringLiteral("Incoterms (Intrastat)"), kBlank);
    if (naturaleza.trimmed().isEmpty())
        RaiseIntrastatError(QStringLiteral("Intrastat - Naturaleza Transacción"), kBlank);
    if (modoTransporte.trimmed().isEmpty())
        RaiseIntrastatError(QStringLiteral("Intrastat - Modo Transporte"), kBlank);
}

void CheckIntrastatLine(const TIntrastatLine &line)
{
    if (line.CodigoNC.trimmed().isEmpty())
        return;
    if (line.PaisOrigen.trimmed().isEmpty())
        RaiseIntrastatError(QStringLiteral("Intrastat - País Origen"), kBlank);
    // 0 stands for a regime not filled in, hence the blank text rather than the zero one.
    if (line.RegimenEstadistico == 0)
        RaiseIntrastatError(QStringLiteral("Intrastat - Rég. Estadís."), kBlank);
    checkFollows(QStringLiteral("Intrastat - Masa Neta"), line.Cantidad.raw() != 0, line.Cantidad, line.MasaNeta);
    // Supplementary units apply only when quantity and units differ. With quantity 10 and units 4
    // a positive figure is required; with both at 10 it must be 0.
    checkFollows(QStringLiteral("Intrastat - Und. Suplementaria"), line.Cantidad != line.Unidades, line.Unidades,
        line.UnidadSuplementaria);
    checkFollows(
        QStringLiteral("Intrastat - Imp. Facturado"), line.Importe.raw() != 0, line.Importe, line.ImporteFacturado);
}

} // namespace talvo::kvIntrastat
