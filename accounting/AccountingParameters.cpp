/*
 * Declares the accounting area's company parameters as one ordered list and hands it to the
 * parameter registry in a single call. Most entries give a kind, a default, a group, a caption and
 * the TkvRegistroEmpresa member that LoadInto binds to the key. Where a key stands follows from
 * the order of the list and from the `after` key that some entries carry, so moving an entry can
 * move its neighbours. Values for a new company are separate from the defaults and are given as a
 * text with a line number.
 */
#include "accounting/AccountingParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::accounting {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;

} // namespace

void RegisterAccountingParameters()
{
    // Groups are paths with ">" between the levels, so the last one reads "Contable>SII". Captions
    // such as "% IVA Habitual" occur under both issued and received invoices, and only the group
    // tells the two apart.
    const QString contable = QStringLiteral("Contable");
    const QString emitidas = contable + QStringLiteral(">Facturas Emitidas");
    const QString recibidas = contable + QStringLiteral(">Facturas Recibidas");
    const QString sii = contable + QStringLiteral(">SII");
    // After the sales' keys; the analytic accounts after the taxes' model 340.
    std::vector<TCompanyParameterDeclaration> p = PlacedAfter(QStringLiteral("ContableGruposClientes"),
        {
            {.key = "ContableGruposIVARepercutido",
                .kind = K::TextOrDefault,
                .defaultValue = "477",
                .group = emitidas,
                .caption = "Grupos de Cuentas IVA Repercutido",
                .field = LoadInto(&R::ContableGruposIVARepercutido)},
            {.key = "ContableRepercutidoPorcIVA",
                .kind = K::Percentage,
                .defaultValue = 21,
                .group = emitidas,
                .caption = "% IVA Habitual",
                .startingValue = "21",
                .startingLine = 5,
                .field = LoadInto(&R::ContableRepercutidoPorcIVA)},
            {.key = "ContableRepercutidoPorcRE",
                .kind = K::Percentage,
                .defaultValue = 0,
                .group = emitidas,
                .caption = "% RE Habitual",
                .startingValue = "0",
                .startingLine = 6,
                .field = LoadInto(&R::ContableRepercutidoPorcRE)},
            {.key = "ContableCuentaIVARepercutidoCriterioCaja",
                .kind = K::TextOrDefault,
                .defaultValue = "47701001",
                .group = emitidas,
                .caption = "Cuenta IVA Repercutido Criterio Caja",
                .field = LoadInto(&R::ContableCuentaIVARepercutidoCriterioCaja)},
            {.key = "ContableCuentaIVARepercutidoCobradoCriterioCaja",
                .kind = K::TextOrDefault,
                .defaultValue = "47700001",
                .group = emitidas,
                .caption = "Cuenta IVA Repercutido Cobro Criterio Caja",
                .field = LoadInto(&R::ContableCuentaIVARepercutidoCobradoCriterioCaja)},
            {.key = "ContableSoportadoPorcIVA",
                .kind = K::Percentage,
                .defaultValue = 21,
                .group = recibidas,
                .caption = "% IVA Habitual",
                .after = "ContableGruposIVASoportado",
                .startingValue = "21",
                .startingLine = 7,
                .field = LoadInto(&R::ContableSoportadoPorcIVA)},
            {.key = "ContableSoportadoPorcRE",
                .kind = K::Percentage,
                .defaultValue = 0,
                .group = recibidas,
                .caption = "% RE Habitual",
                .startingValue = "0",
                .startingLine = 8,
                .field = LoadInto(&R::ContableSoportadoPorcRE)},
            {.key = "ContableGruposIRPF",
                .kind = K::TextOrDefault,
                .defaultValue = "4751",
                .group = recibidas,
                .caption = "Grupos de Cuentas IRPF",
                .field = LoadInto(&R::ContableGruposIRPF)},
            {.key = "ContableCuentaIVASoportadoCriterioCaja",
                .kind = K::TextOrDefault,
                .defaultValue = "47201001",
                .group = recibidas,
                .caption = "Cuenta IVA Soportado Criterio Caja",
                .field = LoadInto(&R::ContableCuentaIVASoportadoCriterioCaja)},
            {.key = "ContableCuentaIVASoportadoPagoCriterioCaja",
                .kind = K::TextOrDefault,
                .defaultValue = "47200001",
                .group = recibidas,
                .caption = "Cuenta IVA Soportado Pago Criterio Caja",
                .field = LoadInto(&R::ContableCuentaIVASoportadoPagoCriterioCaja)},
        });
    // The immediate supply of information: whether the company is in it and the days it has to send an
    // invoice, which the ledger's entries of invoices use; the rest of its keys are the taxes'.
    p.push_back({.key = "SII_Activo",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = sii,
        .caption = "Inscrita en el SII",
        .after = "ContableAnaliticaActivada",
        .field = LoadInto(&R::SII_Activo)});
    // The key named in `after` is not declared in this function, so its name here has to follow
    // any renaming where it is declared. The default of 4 counts working days, as the caption
    // says, not calendar days.
    p.push_back({.key = "SII_DiasPlazoEnvioFacturas",
        .kind = K::Integer,
        .defaultValue = 4,
        .group = sii,
        .caption = "Plazo Envío Facturas (Días Laborales)",
        .after = "SII_FechaInicio",
        .field = LoadInto(&R::SII_DiasPlazoEnvioFacturas)});
    // Written for a new company, read by no part of the program.
    p.push_back({.key = "CarpetaEnlaceContable", .startingValue = ".\\LDG6\\DAT", .startingLine = 39});
    // The list is moved out here, so every declaration has to be pushed before this call and `p`
    // must not be read after it.
    RegisterCompanyParameters(QStringLiteral("accounting"), std::move(p));
}

} // namespace talvo::accounting
