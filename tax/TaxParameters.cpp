/*
 * Builds one list of parameter declarations from two groups, each placed by PlacedAfter behind a
 * ledger key, and hands it over in a single registration under the area name "tax". The
 * declarations are plain data: key, kind, default, group and caption, and for the second group
 * also the TkvRegistroEmpresa member the value is loaded into.
 */
#include "tax/TaxParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::tax {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;

} // namespace

void RegisterTaxParameters()
{
    const QString contable = QStringLiteral("Contable");
    const QString modelo = contable + QStringLiteral(">Modelo 340");
    const QString sii = contable + QStringLiteral(">SII");
    // Among the ledger's keys: the model 340 after its invoice accounts, the
    // immediate supply of information after its analytic accounts.
    std::vector<TCompanyParameterDeclaration> p = PlacedAfter(
        QStringLiteral("ContableCuentaIVASoportadoPagoCriterioCaja"),
        {
            // Kept by the VAT-settlement screens (GetVATSettlementDate).
            {.key = "LiquidacionIVAContador",
                .kind = K::Integer,
                .defaultValue = 0,
                .group = modelo,
                .caption = "Contador Declaración"},
            {.key = "LiquidacionIVAHastaFecha", .kind = K::Date, .group = modelo, .caption = "Declarado hasta Fecha"},
        });
    // The second group is moved onto the end of `p`, so that both reach RegisterCompanyParameters
    // in one call. Unlike the first group, these entries name a `field`, and their own `after` key
    // says which parameter each follows.
    for (TCompanyParameterDeclaration &d : PlacedAfter(QStringLiteral("ContableAnaliticaActivada"),
             {
                 {.key = "SII_FechaInicio",
                .kind = K::Date,
                .group = sii,
                .caption = "Fecha Inicio",
                .after = "SII_Activo",
                .field = LoadInto(&R::SII_FechaInicio)},
                 {.key = "SIIModoPruebas",
                 .kind = K::Boolean,
                 .defaultValue = false,
                 .group = sii,
                 .caption = "Servidor de Pruebas",
                 .after = "SII_DiasPlazoEnvioFacturas",
                 .field = LoadInto(&R::SIIModoPruebas)},
             }))
        p.push_back(std::move(d));
    RegisterCompanyParameters(QStringLiteral("tax"), std::move(p));
}

} // namespace talvo::tax
