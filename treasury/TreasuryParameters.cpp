/*
 * Builds the list of treasury's company parameters and hands it over in one registration. The two
 * "Cartera" parameters are bound to fields of the company record; the two accounting texts have a
 * starting value and line but no field.
 */
#include "treasury/TreasuryParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::treasury {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;

} // namespace

void RegisterTreasuryParameters()
{
    // Both visible parameters share this group; Concepto_SEPA also names its own predecessor,
    // SEPA_Sufijo.
    const QString cartera = QStringLiteral("Cartera");
    // After the ledger's and the taxes' keys.
    std::vector<TCompanyParameterDeclaration> p = PlacedAfter(QStringLiteral("SIIModoPruebas"),
        {
            {.key = "DiasPago", .group = cartera, .caption = "Dias de Pago", .field = LoadInto(&R::DiasPago)},
            {.key = "Concepto_SEPA",
                .kind = K::TextOrDefault,
                .defaultValue = "FACTURA {NumeroDocumento} - VTO {FechaVencimiento}",
                .group = cartera,
                .caption = "Concepto SEPA",
                .after = "SEPA_Sufijo",
                .field = LoadInto(&R::Concepto_SEPA)},
        });
    // Written for a new company, read by no part of the program.
    p.insert(p.end(),
        {
            {.key = "EnlaceContableCarteraVentasConceptoCliente", .startingValue = "Cobro", .startingLine = 40},
            {.key = "EnlaceContableCarteraVentasConceptoTesoreria", .startingValue = "Remesa", .startingLine = 41},
        });
    // The list is moved out, so every insertion has to come before this call.
    RegisterCompanyParameters(QStringLiteral("treasury"), std::move(p));
}

} // namespace talvo::treasury
