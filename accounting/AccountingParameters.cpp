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
    const QString contable = QStringLiteral("Contable");
    const QString emitidas = contable + QStringLiteral(">Facturas Emitidas");
    const QString recibidas = contable + QStringLiteral(">Facturas Recibidas");
    const QString analitica = contable + QStringLiteral(">Analítica");
    // After the sales' keys; the analytic accounts after the taxes' model 340.
    std::vector<TCompanyParameterDeclaration> p = PlacedAfter(QStringLiteral("SerieTPV"),
        {
            {.key = "ContableNivelesPC",
                .kind = K::Integer,
                .defaultValue = 5,
                .group = contable,
                .caption = "Niveles Plan Contable",
                .items = {"5", "6"},
                .startingValue = "5",
                .startingLine = 2,
                .field = LoadInto(&R::ContableNivelesPC)},
            {.key = "ContableSubcuentasLong",
                .kind = K::Integer,
                .defaultValue = 8,
                .group = contable,
                .caption = "Longitud Subcuentas",
                .items = {"8", "9", "10", "11", "12"},
                .field = LoadInto(&R::ContableSubcuentasLong)},
            {.key = "ContableGruposClientes",
                .kind = K::TextOrDefault,
                .defaultValue = "43;44",
                .group = emitidas,
                .caption = "Grupos de Cuentas Clientes",
                .startingValue = "43;44",
                .startingLine = 4,
                .field = LoadInto(&R::ContableGruposClientes)},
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
            {.key = "ContableGruposProveedores",
                .kind = K::TextOrDefault,
                .defaultValue = "40;41;173;523",
                .group = recibidas,
                .caption = "Grupos de Cuentas Acreedores/Proveedores",
                .startingValue = "40;41;173;523",
                .startingLine = 3,
                .field = LoadInto(&R::ContableGruposProveedores)},
            {.key = "ContableGruposIVASoportado",
                .kind = K::TextOrDefault,
                .defaultValue = "472",
                .group = recibidas,
                .caption = "Grupos de Cuentas IVA Soportado",
                .field = LoadInto(&R::ContableGruposIVASoportado)},
            {.key = "ContableSoportadoPorcIVA",
                .kind = K::Percentage,
                .defaultValue = 21,
                .group = recibidas,
                .caption = "% IVA Habitual",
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
    for (TCompanyParameterDeclaration &d : PlacedAfter(QStringLiteral("LiquidacionIVAHastaFecha"),
             {
                 {.key = "ContableAnaliticaGrupos",
                .kind = K::TextOrDefault,
                .defaultValue = "6;7",
                .group = analitica,
                .caption = "Grupos",
                .button = true,
                .field = LoadInto(&R::ContableAnaliticaGrupos)},
                 {.key = "ContableAnaliticaActivada",
                 .kind = K::Boolean,
                 .defaultValue = false,
                 .group = analitica,
                 .caption = "Activada",
                 .field = LoadInto(&R::ContableAnaliticaActivada)},
             }))
        p.push_back(std::move(d));
    // Written for a new company, read by no part of the program.
    p.push_back({.key = "CarpetaEnlaceContable", .startingValue = ".\\LDG6\\DAT", .startingLine = 39});
    RegisterCompanyParameters(QStringLiteral("accounting"), std::move(p));
}

} // namespace talvo::accounting
