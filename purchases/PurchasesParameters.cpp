/*
 * Declares the company parameters of the purchases area and hands them over for registration in
 * one call. Each declaration ties a key to its kind, default, group and caption, and to the
 * TkvRegistroEmpresa member that receives the value. Four are placed together after
 * PeriodoProtegido; the Intrastat one is added apart because it names a different key to follow.
 */
#include "purchases/PurchasesParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;

} // namespace

void RegisterPurchasesParameters()
{
    const QString compras = QStringLiteral("Compras");
    // The group name becomes Compras>Pedidos, one level under Compras.
    const QString pedidosCompras = compras + QStringLiteral(">Pedidos");
    // PlacedAfter gives the list a single starting key, so the entries do not set .after
    // themselves, unlike IntrastatCompras below.
    std::vector<TCompanyParameterDeclaration> p = PlacedAfter(QStringLiteral("PeriodoProtegido"),
        {
            {.key = "ComprasActualizarTarifasProveedores",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = compras,
                .caption = "Auto Actualizar Tarifas Proveedores",
                .startingValue = "1",
                .startingLine = 46,
                .field = LoadInto(&R::ComprasActualizarTarifasProveedores)},
            {.key = "PedidosComprasGuardarHistorico",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = pedidosCompras,
                .caption = "Guardar Histórico de Recibidos",
                .field = LoadInto(&R::PedidosComprasGuardarHistorico)},
            {.key = "ComprasAvisarPedidosDuplicados",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = pedidosCompras,
                .caption = "Aviso de Pedidos Duplicados",
                .field = LoadInto(&R::ComprasAvisarPedidosDuplicados)},
            {.key = "CopiasPedidosCompras",
                .kind = K::Integer,
                .defaultValue = 1,
                .group = pedidosCompras,
                .caption = "Copias Pedidos",
                .shownDefault = 0,
                .startingValue = "1",
                .startingLine = 27,
                .field = LoadInto(&R::CopiasPedidosCompras)},
        });
    // The purchases' half of the Intrastat group, after the company's VAT keys.
    p.push_back({.key = "IntrastatCompras",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = "Intrastat",
        .caption = "Declarar Compras (Flujo Introducción)",
        .after = "RegimenCriterioIVACaja",
        .field = LoadInto(&R::IntrastatCompras)});
    // The list is moved in whole, so p must not be read afterwards, and a further declaration has
    // to be added above this call.
    RegisterCompanyParameters(QStringLiteral("purchases"), std::move(p));
}

} // namespace talvo::purchases
