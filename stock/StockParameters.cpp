/*
 * Declares three company parameters under the name "stock" and ties each to the TkvRegistroEmpresa
 * member that receives its value.
 */
#include "stock/StockParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::stock {

// The entries use designated initialisers, which must follow the declaration order of the struct's
// members. AlmacenCentral sets neither kind nor defaultValue and so takes the struct's own
// defaults. The two Boolean entries state their default twice, as the typed true and as the
// starting text "-1".
void RegisterStockParameters()
{
    using K = TCompanyParameterKind;
    using R = TkvRegistroEmpresa;
    // Shared by the three entries; the Boolean ones append ">Stocks" to it.
    const QString almacen = QStringLiteral("Almacén / Productos");
    // Placed among the product parameters of the same group.
    RegisterCompanyParameters(QStringLiteral("stock"),
        {
            {.key = "AlmacenCentral",
                .group = almacen,
                .caption = "Almacen Principal",
                .after = "PeriodoProtegido",
                .startingValue = "Central",
                .startingLine = 21,
                .field = LoadInto(&R::AlmacenCentral)},
            {.key = "AvisaStockNegativo",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = almacen + QStringLiteral(">Stocks"),
                .caption = "Avisa Stock Negativo",
                .after = "CarpetaImagenesProductos",
                .startingValue = "-1",
                .startingLine = 19,
                .field = LoadInto(&R::AvisaStockNegativo)},
            {.key = "PermiteSalidaStockNegativo",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = almacen + QStringLiteral(">Stocks"),
                .caption = "Permite Salidas con Stock Negativo",
                .after = "AvisaStockNegativo",
                .startingValue = "-1",
                .startingLine = 20,
                .field = LoadInto(&R::PermiteSalidaStockNegativo)},
        });
}

} // namespace talvo::stock
