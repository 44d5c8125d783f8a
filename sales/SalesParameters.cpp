/*
 * Declares the company settings of the sales area as data and registers them under the name
 * "sales". An entry ties a key to its kind, default, place and caption in the settings window and,
 * through LoadInto, to the member of TkvRegistroEmpresa that takes its value; some entries leave
 * part of this out. SalesParameters builds the list in three stages: a block placed after an
 * anchor key, two entries that carry their own anchor, and the keys without group or caption.
 * RegisterSalesParameters hands the result to RegisterCompanyParameters. Nothing is kept between
 * calls, so each call builds the list anew.
 */
#include "sales/SalesParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;
using D = TCompanyParameterDeclaration;

} // namespace

// The designated initialisers must follow the member order of TCompanyParameterDeclaration, as
// C++20 requires, so a new attribute goes in its declared place and not at the end. defaultValue
// and startingValue serve different cases: the first stands in for a key the company lacks, the
// second is the text written for a new company. PedidosGuardarHistorico shows the difference:
// without the key it loads false, yet a new company starts with "1". Changing one therefore does
// not change the other. An entry with a startingValue also has a startingLine, and no two entries
// here share the same number.
std::vector<TCompanyParameterDeclaration> SalesParameters()
{
    // Fetched once and used by both SerieAbonos and SerieTPV, so the two lists offer the same
    // series in the same order. Both are of kind List with default 0, so a change in the items or
    // their order touches both settings.
    const QStringList series = CompanySeriesItems();
    // The group names are paths with > between the levels: ventas + ">Pedidos" gives
    // "Ventas>Pedidos", a group below plain "Ventas". The subgroups are built from this one
    // string, so renaming it moves them all together; SerieTPV adds its own ">TPV" to it further
    // down.
    const QString ventas = QStringLiteral("Ventas");
    const QString pedidosVentas = ventas + QStringLiteral(">Pedidos");
    const QString facturas = ventas + QStringLiteral(">Facturas");
    const QString margen = ventas + QStringLiteral(">Margen");
    const QString copias = ventas + QStringLiteral(">Copias Documentos");
    // After the purchases' keys and the suppliers' free fields.
    std::vector<D> p = PlacedAfter(QStringLiteral("CopiasPedidosCompras"),
        {
            {.key = "TPVClienteContado",
                .kind = K::Integer,
                .defaultValue = 0,
                .group = ventas,
                .caption = "Código Cliente Contado",
                .field = LoadInto(&R::TPVClienteContado)},
            {.key = "TipoIRPF",
                .group = ventas,
                .caption = "Tipo IRPF",
                .lookup = "TluTiposIRPF",
                .after = "FormaPagoContado",
                .field = LoadInto(&R::TipoIRPF)},
            // One of the two VAT-included keys is shown, as the installation sells.
            {.key = "CalculoComisiones",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = ventas,
                .caption = "Calcular Comisiones",
                .after = "VentasConIVAIncluido",
                .startingValue = "-1",
                .startingLine = 22,
                .field = LoadInto(&R::CalculoComisiones)},
            {.key = "AvisaLimiteCredito",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = ventas,
                .caption = "Avisa Límite Crédito",
                .startingValue = "1",
                .startingLine = 11,
                .field = LoadInto(&R::AvisaLimiteCredito)},
            {.key = "PromocionesVentasActivas",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = ventas,
                .caption = "Activar Promociones Ventas",
                .startingValue = "0",
                .startingLine = 15,
                .field = LoadInto(&R::PromocionesVentasActivas)},
            {.key = "PedidosVentasAutoRellenarCantEnviar",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = pedidosVentas,
                .caption = "Auto Rellenar Cant. a Enviar",
                .field = LoadInto(&R::PedidosVentasAutoRellenarCantEnviar)},
            {.key = "PedidosGuardarHistorico",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = pedidosVentas,
                .caption = "Guardar Histórico de Servidos",
                .startingValue = "1",
                .startingLine = 47,
                .field = LoadInto(&R::PedidosGuardarHistorico)},
            {.key = "OrdenCronologicoFacturasVentas",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = facturas,
                .caption = "Respetar Orden Cronologico",
                .startingValue = "1",
                .startingLine = 12,
                .field = LoadInto(&R::OrdenCronologicoFacturasVentas)},
            {.key = "SerieAbonos",
                .kind = K::List,
                .defaultValue = 0,
                .group = facturas,
                .caption = "Serie Facturas Rectificativas",
                .items = series,
                .field = LoadInto(&R::SerieAbonos)},
            {.key = "AutoContabilizarFacturasVentas",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = facturas,
                .caption = "Contabilizar Automaticamente",
                .startingValue = "1",
                .startingLine = 49,
                .field = LoadInto(&R::AutoContabilizarFacturasVentas)},
            {.key = "FacturacionAgrupaAlbaranesPorProyecto",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = facturas,
                .caption = "Agrupa Albaranes por Proyecto",
                .field = LoadInto(&R::FacturacionAgrupaAlbaranesPorProyecto)},
            {.key = "EnlazarVentasConModuloCaja",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = facturas,
                .caption = "Enlazar con Modulo de Caja",
                .startingValue = "1",
                .startingLine = 50,
                .field = LoadInto(&R::EnlazarVentasConModuloCaja)},
            {.key = "TPVImporteMaxSinNIF",
                .kind = K::Amount,
                .group = facturas,
                .caption = "Importe Máximo sin NIF",
                .field = LoadInto(&R::TPVImporteMaxSinNIF)},
            {.key = "PermiteMargenMinimo",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = margen,
                .caption = "Permite Ventas con Margen Mínimo",
                .after = "AvisaMargenMinimo",
                .startingValue = "1",
                .startingLine = 13,
                .field = LoadInto(&R::PermiteMargenMinimo)},
            {.key = "PermiteVentaACosteZero",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = margen,
                .caption = "Permite Ventas sin Precio de Coste",
                .startingValue = "1",
                .startingLine = 14,
                .field = LoadInto(&R::PermiteVentaACosteZero)},
            // The window shows 0 copies for a missing key, the session prints one.
            {.key = "CopiasPresupuestosVentas",
                .kind = K::Integer,
                .defaultValue = 1,
                .group = copias,
                .caption = "Presupuestos",
                .shownDefault = 0,
                .startingValue = "1",
                .startingLine = 23,
                .field = LoadInto(&R::CopiasPresupuestosVentas)},
            {.key = "CopiasPedidosVentas",
                .kind = K::Integer,
                .defaultValue = 1,
                .group = copias,
                .caption = "Pedidos",
                .shownDefault = 0,
                .startingValue = "1",
                .startingLine = 24,
                .field = LoadInto(&R::CopiasPedidosVentas)},
            {.key = "CopiasAlbaranesVentas",
                .kind = K::Integer,
                .defaultValue = 1,
                .group = copias,
                .caption = "Albaranes",
                .shownDefault = 0,
                .startingValue = "1",
                .startingLine = 25,
                .field = LoadInto(&R::CopiasAlbaranesVentas)},
            {.key = "CopiasFacturasVentas",
                .kind = K::Integer,
                .defaultValue = 1,
                .group = copias,
                .caption = "Facturas",
                .shownDefault = 0,
                .startingValue = "1",
                .startingLine = 26,
                .field = LoadInto(&R::CopiasFacturasVentas)},
        });
    // After the customers' free fields, which follow the copies.
    p.push_back({.key = "SerieTPV",
        .kind = K::List,
        .defaultValue = 0,
        .group = ventas + QStringLiteral(">TPV"),
        .caption = "Serie Predeterminada",
        .items = series,
        .after = "CopiasFacturasVentas",
        .field = LoadInto(&R::SerieTPV)});
    // This entry has its own group, "Intrastat", instead of one under ventas, and stands after the
    // key IntrastatCompras. That anchor is a plain string naming a key this list does not declare,
    // so the compiler will not notice if the two stop matching. The same holds for the anchors of
    // TipoIRPF, CalculoComisiones and PermiteMargenMinimo above.
    p.push_back({.key = "IntrastatVentas",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = "Intrastat",
        .caption = "Declarar Ventas (Flujo Expedición)",
        .after = "IntrastatCompras",
        .field = LoadInto(&R::IntrastatVentas)});

    // Loaded, not edited in the window.
    p.insert(p.end(),
        {
            {.key = "VentasBuscarUltimoPrecioCliente",
                .kind = K::Boolean,
                .defaultValue = false,
                .startingValue = "0",
                .startingLine = 16,
                .field = LoadInto(&R::VentasBuscarUltimoPrecioCliente)},
            {.key = "VentasDiasBuscarUltimoPrecioCliente",
                .kind = K::Integer,
                .defaultValue = 60,
                .startingValue = "60",
                .startingLine = 17,
                .field = LoadInto(&R::VentasDiasBuscarUltimoPrecioCliente)},
            {.key = "VentasSoloTarifaMinimaBuscarUltimoPrecioCliente",
                .kind = K::Boolean,
                .defaultValue = true,
                .startingValue = "1",
                .startingLine = 18,
                .field = LoadInto(&R::VentasSoloTarifaMinimaBuscarUltimoPrecioCliente)},
            {.key = "TPV_RepartoPedidosActivado",
                .kind = K::Boolean,
                .defaultValue = false,
                .field = LoadInto(&R::TPV_RepartoPedidosActivado)},
            // Written for a new company, read by no part of the program.
            {.key = "BaseCalculoMargenVentas", .startingValue = "0", .startingLine = 1},
        });
    // The list can outlive this call: the local strings and series are held by value in Qt's
    // shared types, and the fields are given as pointers to members, which need no
    // TkvRegistroEmpresa object to exist yet. Its order is the placed block, SerieTPV,
    // IntrastatVentas and last the keys that are not edited.
    return p;
}

// The declarations are built at the moment of registration, so CompanySeriesItems() is also called
// then, and whatever it depends on has to be ready before this runs.
void RegisterSalesParameters()
{
    RegisterCompanyParameters(QStringLiteral("sales"), SalesParameters());
}

} // namespace talvo::sales
