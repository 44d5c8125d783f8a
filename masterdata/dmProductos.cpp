/*
 * Keeps the product master and derives its costs, margins and sales prices. DataCalcFields works
 * out net cost, margins and price with VAT whenever the row is calculated; the recalculation
 * methods go the other way and write a tariff or a margin back into the row. Flags stop one
 * recalculation from starting another. An edit is framed by DataBeforeEdit, which notes the old
 * amounts, and DataBeforePost, which compares them to date the change. Hooks from ProductServices
 * supply kit prices and the e-commerce link where they are installed.
 */
#include "masterdata/dmProductos.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/MasterUseWarning.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductosTarifas.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/FormatFloat.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Text fields get a size of 30 and other types 0. With an empty format the field keeps its default
// display.
dataset::Field *productCalc(
    TdcProductos *dc, const QString &name, dataset::FieldType type, const QString &label, const QString &format)
{
    dataset::Field *f = dc->AddCalcField(name, type, type == dataset::FieldType::String ? 30 : 0);
    f->setDisplayLabel(label);
    if (!format.isEmpty())
        f->setDisplayFormat(format);
    return f;
}

// Exact decimal step of the discount chain: value x (1 - percent / 100) back
// to four decimals with ties to even.
Currency netCostStep(Currency value, Currency percent)
{
    // 128 bits are needed because of the factor of a million: a value of 1,000,000,000 has a raw
    // of 10^13, and the product of 10^19 no longer fits in 64 bits.
    const __int128 v = value.raw();
    // Raw amounts count ten-thousandths, so a percent divided by 100 is its raw over 1,000,000.
    // For 10 less 5 %: 100000 x 1000000 - 100000 x 50000 = 95000000000, which comes back as raw
    // 95000, or 9.5.
    const __int128 scaled = v * 1000000 - v * percent.raw(); // six more decimals
    __int128 q = scaled / 1000000;
    __int128 r = scaled % 1000000;
    // Division in C++ cuts towards zero, leaving a negative rest for a negative amount. This turns
    // it into a floor with a rest from 0 to 999999, so one rounding test serves both signs: -1.5
    // becomes -2 with a rest of one half.
    if (r < 0) {
        r += 1000000;
        q -= 1;
    }
    // A rest of exactly one half goes to the even neighbour: 2.5 stays 2 and 3.5 becomes 4.
    if (r > 500000 || (r == 500000 && (q % 2) != 0))
        q += 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

// Margin of `price` over `cost` by the company's kind: on cost for kind 1,
// on price for any other kind.
Currency productMargin(int kind, Currency cost, Currency price)
{
    // With a cost of 80 and a price of 100 the margin is 25 % on cost and 20 % on price. A company
    // kind of 0 also lands on the second.
    return MarginPercent(kind == ckOnCost ? ckOnCost : ckOnSale, cost, price);
}

// Clears a flag on every way out of a recalculation.
class TRecalcGuard final {
public:
    // The destructor sets the flag to false rather than to its former value, so guards on one flag
    // must not be nested. The callers test RecalculationRunning before they create one.
    explicit TRecalcGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TRecalcGuard() { m_flag = false; }
    // A copy would clear the flag when it ended, while the first guard was still at work.
    TRecalcGuard(const TRecalcGuard &) = delete;
    TRecalcGuard &operator=(const TRecalcGuard &) = delete;

private:
    // A reference, so the flag must outlive the guard; here it is a member of the component that
    // runs the method.
    bool &m_flag;
};

// True for a changed row and a new one alike; callers use it to decide whether Edit or Post is
// needed.
bool isEditing(const TfwDataComponent &dc)
{
    const dataset::DataSetState s = dc.State();
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert;
}

} // namespace

// Discounts are chained, each taken from what the one before left, and the surcharges are added as
// amounts afterwards. Cost 100 with 10 % and 5 %, surcharges 2 and 1 and a tax of 0.50 as cost:
// 90, 85.5, 88.5, 89.
Currency ProductNetCost(
    Currency cost, Currency dto1, Currency dto2, Currency rec1, Currency rec2, Currency ipv, bool ipvAsCost)
{
    Currency v = cost;
    // A zero cost has nothing to discount, but the surcharges and the tax below still apply to it.
    if (v.raw() != 0) {
        v = netCostStep(v, dto1);
        v = netCostStep(v, dto2);
    }
    v = v + rec1 + rec2;
    if (ipvAsCost)
        v = v + ipv;
    return v;
}

// The result is the place of the answer: 0 adds the product with the units of the current line, 1
// adds one unit and 2 adds nothing. Callers depend on this order of the buttons.
int AskAddAssociatedProduct(const QString &productName)
{
    // A reader set in the services takes the place of the registry. Without one, a missing
    // registry entry reads as 0 and the question is asked.
    const auto reader = MasterDataServices::Get(&TMasterDataServices::skipAssociatedProductQuestion);
    const bool skip = reader ? reader()
                             : TfwApplicationRegistry(InstallationKey())
                                   .ReadInteger(QStringLiteral("InstalacionNoPreguntarProductoAsociado"), 0)
            != 0;
    // When no one can be asked, the result is the same as for No, so nothing is added unattended.
    const TfwAsk ask = MasterDataAsk();
    if (skip || !ask)
        return 2;
    TfwRuleNotes notes;
    notes
        .Ask(QStringLiteral("¿Desea añadir el producto asociado ") + productName + u'?',
            {QStringLiteral("&Si, y con las mismas unidades de la línea actual"),
                QStringLiteral("&Si, pero con solo 1 unidad"), QStringLiteral("&No")})
        .Default(0)
        .Cancelled(2)
        .Shown(TfwRuleLook::Usual, QStringLiteral("Producto Asociado"));
    return AskNote(ask, notes.Notes().first());
}

// ---- TdcProductos

void TdcProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos");
    params.TableName = QStringLiteral("Productos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // These two columns carry the stamp of the last change, which is why DefineFields bars them
    // from being edited.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
}

void TdcProductos::DefineFields()
{
    // The settings object is kept in a local because the reference below points into it and is
    // used to the end of the method.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // Many labels, masks and formats come from the company's settings, so the same column can look
    // different in another company. The attribute titles and masks are read from index 1 to 4.
    // Lists are named either by meta-object or, with lookup, by class name as text.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código Producto",
            .width = 8,
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &Nombre, .name = "Nombre", .label = "Descripción", .width = 35, .required = true, .words = true},
        {.field = &Alias, .name = "Alias", .label = "Alias", .width = 20, .words = true},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .width = 12, .items = {"Activo", "Baja"}},
        {.field = &AvisaFaltaStock, .name = "AvisaFaltaStock", .label = "Control de Stock", .boolean = true},
        {.field = &Referencia, .name = "Referencia", .label = "Referencia Producto", .code = true},
        {.field = &CodBarras, .name = "CodBarras", .label = "Código Barras (EAN)", .width = 13},
        {.field = &UnidadMedidaBase,
            .name = "UnidadMedidaBase",
            .label = "Und. Medida Base",
            .code = true,
            .emptyIsNull = true,
            .list = &TluUnidadesMedida::staticMetaObject},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoría",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosCategorias",
            .window = "TkvPR004B"},
        {.field = &Atributo1,
            .name = "Atributo1",
            .label = company.ProAtributoTitulo[1],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosAtributos1",
            .mask = company.ProAtributoMascara[1]},
        {.field = &Atributo2,
            .name = "Atributo2",
            .label = company.ProAtributoTitulo[2],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosAtributos2",
            .mask = company.ProAtributoMascara[2]},
        {.field = &Atributo3,
            .name = "Atributo3",
            .label = company.ProAtributoTitulo[3],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosAtributos3",
            .mask = company.ProAtributoMascara[3]},
        {.field = &Atributo4,
            .name = "Atributo4",
            .label = company.ProAtributoTitulo[4],
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosAtributos4",
            .mask = company.ProAtributoMascara[4]},
        {.field = &ProdAlternativo,
            .name = "ProdAlternativo",
            .label = "Prod. Alternativo",
            .width = 12,
            .code = true,
            .window = "TkvPR010"},
        {.field = &EnlazarCon,
            .name = "EnlazarCon",
            .label = "Producto Asociado",
            .width = 12,
            .code = true,
            .window = "TkvPR010"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado", .boolean = true},
        {.field = &Trazabilidad, .name = "Trazabilidad", .label = "Con Trazabilidad", .boolean = true},
        {.field = &AccesoRestringido,
            .name = "AccesoRestringido",
            .label = "Acceso Restringido en Producción",
            .boolean = true},
        {.field = &EsRecurso, .name = "EsRecurso", .label = "Es Recurso", .boolean = true},
        {.field = &Fitosanitario, .name = "Fitosanitario", .label = "Es Fitosanitario", .boolean = true},
        {.field = &NumRegistroFitosanitario, .name = "NumRegistroFitosanitario", .label = "Nº Registro Fitosanitario"},
        {.field = &PreveedorHabitual, .name = "PreveedorHabitual", .label = "Proveedor Habitual", .window = "TkvPV010"},
        {.field = &ProveedorUltimo, .name = "ProveedorUltimo", .label = "Proveedor Ultimo", .window = "TkvPV010"},
        {.field = &TCCosteEstandard,
            .name = "TCCosteEstandard",
            .label = "Coste Estandard",
            .format = company.FmtPrecioCoste},
        {.field = &TCDto1, .name = "TCDto1", .label = "Dto. Compra 1", .format = company.FmtDtos},
        {.field = &TCDto2, .name = "TCDto2", .label = "Dto. Compra 2", .format = company.FmtDtos},
        {.field = &TCRecargo1, .name = "TCRecargo1", .label = "Recargo Compra 1", .format = company.FmtFlotante},
        {.field = &TCRecargo2, .name = "TCRecargo2", .label = "Recargo Compra 2", .format = company.FmtFlotante},
        {.field = &TCActualizada, .name = "TCActualizada", .label = "T. Coste Actualizada"},
        {.field = &UltimoCoste, .name = "UltimoCoste", .label = "Último Coste", .format = company.FmtPrecioCoste},
        {.field = &UnidadMedidaCompra,
            .name = "UnidadMedidaCompra",
            .label = "Und. Medida Compra",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProductosUnidadesMed::staticMetaObject,
            .keyFields = "Codigo"},
        {.field = &TVBaseCalculo,
            .name = "TVBaseCalculo",
            .label = "Base Cálculo",
            .items = {"", "Coste Estandard", "Coste Neto", "Ultimo Coste"}},
        {.field = &TVMargen, .name = "TVMargen", .label = "% Margen", .format = company.FmtMargen},
        {.field = &TVRedondeo,
            .name = "TVRedondeo",
            .label = "Redondeo",
            .items = {"No", "0 Decim.", "1 Decim.", "2 Decim.", "3 Decim.", "5 Centimos"}},
        {.field = &TVTarifaVenta, .name = "TVTarifaVenta", .label = "Precio Venta", .format = company.FmtPrecioVenta},
        {.field = &TVDto, .name = "TVDto", .label = "% Dto. Venta", .format = company.FmtDtos},
        {.field = &TVRecargo1, .name = "TVRecargo1", .label = "Rec. Venta 1", .format = QString()},
        {.field = &TVRecargo2, .name = "TVRecargo2", .label = "Rec. Venta 2", .format = QString()},
        {.field = &Suplidos, .name = "Suplidos", .label = "Suplidos", .format = QString()},
        {.field = &TVActualizada, .name = "TVActualizada", .label = "T.Venta Actualizada"},
        {.field = &UnidadMedidaVenta,
            .name = "UnidadMedidaVenta",
            .label = "Und. Medida Venta",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProductosUnidadesMed::staticMetaObject,
            .keyFields = "Codigo"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesProductos::staticMetaObject},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &TipoIVAEspecial,
            .name = "TipoIVAEspecial",
            .label = "Tipo IVA Especial",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &IPV, .name = "IPV", .label = "Impto. Especial (RAEE/IBEE/PV, ...)", .format = company.FmtFlotante},
        {.field = &CodDtoCantVent,
            .name = "CodDtoCantVent",
            .label = "Usar Dtos.del Producto",
            .code = true,
            .window = "TkvPR010"},
        {.field = &PermiteDtoClieProd,
            .name = "PermiteDtoClieProd",
            .label = "Permite Dto. Cliente/Producto",
            .boolean = true},
        {.field = &PermiteComision, .name = "PermiteComision", .label = "Permite Comisión", .boolean = true},
        {.field = &PlazoEntrega, .name = "PlazoEntrega", .label = "Dias Plazo Entrega", .format = company.FmtEntero},
        {.field = &CantPedidoMin, .name = "CantPedidoMin", .label = "Cant. Pedido Min.", .format = company.FmtCantidad},
        {.field = &CantPedidoMax, .name = "CantPedidoMax", .label = "Cant. Pedido Max.", .format = company.FmtCantidad},
        {.field = &CantVentaMin, .name = "CantVentaMin", .label = "Cant. Venta Min.", .format = company.FmtCantidad},
        {.field = &CantVentaMax, .name = "CantVentaMax", .label = "Cant. Venta Max.", .format = company.FmtCantidad},
        {.field = &PesoBruto, .name = "PesoBruto", .label = "Peso Bruto", .format = company.FmtPeso},
        {.field = &PesoNeto, .name = "PesoNeto", .label = "Peso Neto", .format = company.FmtPeso},
        {.field = &Volumen, .name = "Volumen", .label = "Volumen", .format = company.FmtVolumen},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. Por Envase"},
        {.field = &MensajeAviso, .name = "MensajeAviso", .label = "Mensaje Aviso"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .words = true},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Alta"},
        {.field = &EnviarATPV, .name = "EnviarATPV", .label = "Publicar", .boolean = true},
        {.field = &RechazoToleranciaMin,
            .name = "RechazoToleranciaMin",
            .label = "% Rechazo Mín.",
            .format = company.FmtMargen},
        {.field = &RechazoToleranciaMax,
            .name = "RechazoToleranciaMax",
            .label = "% Rechazo Máx.",
            .format = company.FmtMargen},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = company.ProLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .list = &TluCTC_Producto1::staticMetaObject},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = company.ProLibreClave2Titulo,
            .code = true,
            .emptyIsNull = true,
            .list = &TluCTC_Producto2::staticMetaObject},
        {.field = &LibreTexto1,
            .name = "LibreTexto1",
            .label = company.ProLibreTexto1Titulo,
            .lookup = "TluProductosLibreTexto1"},
        {.field = &LibreTexto2, .name = "LibreTexto2"},
        {.field = &LibreTexto3, .name = "LibreTexto3"},
        {.field = &LibreTexto4, .name = "LibreTexto4"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ProLibreFecha1Titulo},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = company.ProLibreFecha2Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ProLibreEntero1Titulo},
        {.field = &LibreEntero2, .name = "LibreEntero2", .label = company.ProLibreEntero2Titulo},
        {.field = &LibreEntero3, .name = "LibreEntero3"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ProLibreNumerico1Titulo},
        {.field = &LibreNumerico2, .name = "LibreNumerico2"},
        {.field = &LibreNumerico3, .name = "LibreNumerico3"},
        {.field = &ExclusivoCentralCompras,
            .name = "ExclusivoCentralCompras",
            .label = "Exclusivo Central de Compras",
            .code = true,
            .emptyIsNull = true,
            .list = &TluCentralesCompra::staticMetaObject},
        {.field = &CodFabricante,
            .name = "CodFabricante",
            .label = "Fabricante (Marca)",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosFabricantes"},
        {.field = &IntraestatCodigoNC,
            .name = "IntraestatCodigoNC",
            .label = "Cód. NC (Intrastat)",
            .code = true,
            .emptyIsNull = true,
            .list = &TluIntraestatCodigosNC::staticMetaObject},
        {.field = &IntrastatPaisOrigen,
            .name = "IntrastatPaisOrigen",
            .label = "País Origen (Intrastat)",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject,
            .hidden = true},
        {.field = &VidaUtilPeriodo,
            .name = "VidaUtilPeriodo",
            .label = "Vida Util Periodo",
            .items = {"Meses", "Años", "Semanas", "Dias"}},
        {.field = &VidaUtilValor, .name = "VidaUtilValor", .label = "Vida Util Valor"},
        {.field = &TipoProducto,
            .name = "TipoProducto",
            .label = "Tipo Producto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosTipos"},
        {.field = &Temporada,
            .name = "Temporada",
            .label = "Temporada",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosTemporadas"},
        {.field = &FacturacionPor,
            .name = "FacturacionPor",
            .label = "Facturar por",
            .items = {"", "m2", "m. Lineales", "Kg"}},
        {.field = &MultiploAncho, .name = "MultiploAncho", .label = "Multiplo Ancho cm."},
        {.field = &MultiploAlto, .name = "MultiploAlto", .label = "Multiplo Alto cm."},
        {.field = &Grosor, .name = "Grosor", .label = "mm. Grosor"},
        {.field = &MinimoAFacturar, .name = "MinimoAFacturar", .label = "Mínimo a Facturar"},
        {.field = &RecargoEnergetico, .name = "RecargoEnergetico", .label = "Recargo Energético", .boolean = true},
        {.field = &PlantillaVariantes,
            .name = "PlantillaVariantes",
            .label = "Plantilla Variantes",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosVariantesPlantillas"},
        {.field = &DimVariantes,
            .name = "DimVariantes",
            .label = "Dimensiones Variantes",
            .edit = TfwEditRestriction::Never},
        {.field = &eCommerceId, .name = "eCommerceId", .label = "eCommerce Id"},
    });
    using dataset::FieldType;
    // The calculated fields have no column in the table; DataCalcFields gives them their values.
    CALCosteNeto = productCalc(
        this, QStringLiteral("CALCosteNeto"), FieldType::BCD, QStringLiteral("Coste Neto"), company.FmtPrecioCoste);
    CALMargenCosteNeto = productCalc(this, QStringLiteral("CALMargenCosteNeto"), FieldType::BCD,
        QStringLiteral("% Margen (Coste Neto)"), company.FmtMargen);
    CALMargenUltimoCoste = productCalc(this, QStringLiteral("CALMargenUltimoCoste"), FieldType::BCD,
        QStringLiteral("% Margen (Ultimo Coste)"), company.FmtMargen);
    CALIVA = productCalc(this, QStringLiteral("CALIVA"), FieldType::BCD, QStringLiteral("IVA"), company.FmtPrecioVenta);
    // The card turns a price with VAT typed here into the tariff.
    auto *withVat = new TfwBCDField(FieldOwner());
    // Built by hand because, unlike the fields from productCalc, this one has to accept typing
    // although it is calculated.
    withVat->setFieldName(QStringLiteral("CALPrecioConIVA"));
    withVat->setKind(dataset::FieldKind::Calculated);
    withVat->setDataSet(DataSet());
    withVat->GetAnnex()->CalculatedEditable = true;
    withVat->setDisplayLabel(QStringLiteral("Precio con IVA"));
    // When sales include VAT up to four decimals are shown, otherwise two: 3.1234 appears in full
    // in the first case and as 3.12 in the second. Zero shows as blank in both.
    withVat->setDisplayFormat(
        company.VentasConIVAIncluido ? QStringLiteral("#,##0.00##;; ") : QStringLiteral("#,##0.00;; "));
    CALPrecioConIVA = withVat;
    CALClasificacionFitosanitario = productCalc(this, QStringLiteral("CALClasificacionFitosanitario"),
        FieldType::String, QStringLiteral("Clasificación Fitosanitario"), QString());
    // The maximum is the place of the last item in the field's list, here 1 for "Baja". The same
    // goes for TVRedondeo and VidaUtilPeriodo, so a longer list needs a higher maximum.
    SetFieldMaximum(Estatus, 1);
    SetFieldMaximum(TVRedondeo, 5);
    MensajeAviso->GetAnnex()->TextEditorButton = true;
    // The handler captures this component, so the field must not outlive it.
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditMensajeAviso(); };
    Comentario->GetAnnex()->TextEditorButton = true;
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComentario(); };
    SetFieldMaximum(VidaUtilPeriodo, 3);
}

void TdcProductos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // The list of roundings starts with "No", which shifts the decimals by one: a company with 2
    // decimals gets 3, the place of "2 Decim.".
    TVRedondeo->setAsInteger(company.Decimales + 1);
    // Without a company default the field stays unset. VAT type and accounting group are both
    // required, so the user then has to choose them before the row can be posted.
    if (!company.TipoIVA.isEmpty())
        TipoIVA->setAsString(company.TipoIVA);
    if (!company.GrupoContableProd.isEmpty())
        GrupoContable->setAsString(company.GrupoContableProd);
    // The clock is read once, so the three dates of a new product are equal.
    const QDateTime now = QDateTime::currentDateTime();
    FechaAlta->setAsDateTime(now);
    TCActualizada->setAsDateTime(now);
    TVActualizada->setAsDateTime(now);
    // A new product allows customer discounts and commission, is under stock control and is
    // published until someone switches these off.
    for (TfwSmallintField *f : {PermiteDtoClieProd, PermiteComision, AvisaFaltaStock, EnviarATPV})
        f->setAsInteger(1);
    // Starts the amounts at zero instead of null.
    for (TfwBCDField *f : {TCCosteEstandard, UltimoCoste, TVTarifaVenta})
        f->setAsCurrency(Currency());
    CantPorEnvase->setAsFloat(1.0);
    for (TfwSmallintField *f : {VidaUtilPeriodo, VidaUtilValor, FacturacionPor, RecargoEnergetico, DimVariantes})
        f->setAsInteger(0);
    Grosor->setAsFloat(0.0);
    MinimoAFacturar->setAsFloat(0.0);
}

// Notes the amounts as they stand before any change, for DataBeforePost to compare with.
void TdcProductos::DataBeforeEdit()
{
    // The net cost is calculated from standard cost, purchase discounts, surcharges and possibly
    // the special tax, so this one value reveals a change in any of them that affects the cost.
    m_editCosteNeto = CALCosteNeto->AsCurrency();
    m_editTarifa = TVTarifaVenta->AsCurrency();
    m_editRecargo1 = TVRecargo1->AsCurrency();
    m_editRecargo2 = TVRecargo2->AsCurrency();
    m_editDto = TVDto->AsCurrency();
}

void TdcProductos::DataBeforePost()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A new row is left out: it got both dates in DataNewRecord, and no old amounts were noted for
    // it.
    if (State() == dataset::DataSetState::Edit) {
        if (CALCosteNeto->AsCurrency() != m_editCosteNeto)
            TCActualizada->setAsDateTime(now);
        // Price, sales surcharges and sales discount count as the tariff. A change of margin or
        // calculation base alone does not renew the date.
        if (TVTarifaVenta->AsCurrency() != m_editTarifa || TVRecargo1->AsCurrency() != m_editRecargo1
            || TVDto->AsCurrency() != m_editDto || TVRecargo2->AsCurrency() != m_editRecargo2)
            TVActualizada->setAsDateTime(now);
    }
}

// Rejects the row at the first rule it breaks, in the order negative amounts, references to
// itself, margin limit.
void TdcProductos::Validate()
{
    // The margin and the purchase discounts are not in the list, so a negative value in them
    // passes here.
    const dataset::Field *notNegative[]
        = {TCCosteEstandard, UltimoCoste, TCRecargo1, TCRecargo2, TVTarifaVenta, TVDto, TVRecargo1, TVRecargo2, IPV,
            PlazoEntrega, CantPedidoMin, CantPedidoMax, CantVentaMin, CantVentaMax, CantPorEnvase};
    for (const dataset::Field *f : notNegative) {
        // The field is read by its own type to keep the comparison exact. Floats and integers are
        // tested for null first, so an empty field of those types is not taken as negative.
        const bool negative = f->DataType() == dataset::FieldType::BCD ? f->AsCurrency().raw() < 0
            : f->DataType() == dataset::FieldType::Float               ? !f->IsNull() && f->AsFloat() < 0
                                                                       : !f->IsNull() && f->AsInteger() < 0;
        if (negative)
            RaiseFieldError(f, QStringLiteral("No puede ser Negativo"), Codigo);
    }
    // A product may be neither its own alternative nor its own associate. Both fields may stay
    // empty, and the comparison is exact.
    for (const TfwStringField *f : {ProdAlternativo, EnlazarCon}) {
        const QString value = f->AsString();
        if (!value.isEmpty() && value == Codigo->AsString())
            RaiseError(QStringLiteral("El contenido del campo \"") + f->DisplayLabel()
                + QStringLiteral("\" debe ser diferente al contenido del campo ") + Codigo->DisplayLabel());
    }
    CheckMarginLimit();
}

void TdcProductos::DataCalcFields()
{
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // Worked out first because the margin below needs it. The special tax enters only when the
    // company treats it as a cost.
    const Currency net = ProductNetCost(TCCosteEstandard->AsCurrency(), TCDto1->AsCurrency(), TCDto2->AsCurrency(),
        TCRecargo1->AsCurrency(), TCRecargo2->AsCurrency(), IPV->AsCurrency(), company.TratarRAEEComoCoste);
    CALCosteNeto->setAsCurrency(net);
    const int kind = MarginKind();
    const Currency price = TVTarifaVenta->AsCurrency();
    // Without a cost there is no base for a margin on cost, so the margin is shown as 0 whatever
    // the price. The last cost is treated the same way.
    CALMargenCosteNeto->setAsCurrency(net.raw() == 0 ? Currency() : productMargin(kind, net, price));
    const Currency last = UltimoCoste->AsCurrency();
    CALMargenUltimoCoste->setAsCurrency(last.raw() == 0 ? Currency() : productMargin(kind, last, price));
    // The kit test comes first, so a kit takes its price from the kit service even in a company
    // whose prices include VAT, and it shows a VAT percent of 0.
    if (HasKitVATType()) {
        CALIVA->setAsCurrency(Currency());
        CALPrecioConIVA->setAsCurrency(KitPriceWithVAT());
    } else if (company.PrecioVentaIVAIncluido) {
        // The tariff already contains the VAT, so it is shown as it is and no percent is looked
        // up.
        CALPrecioConIVA->setAsCurrency(price);
    } else {
        // The percent is read once, for the VAT field and for the price built on it.
        const Currency vat = VATPercent();
        CALIVA->setAsCurrency(vat);
        CALPrecioConIVA->setAsCurrency(CalcPriceWithTaxesAlt(price, vat, Currency(), Currency()));
    }
    // Filled only when the company controls these products and the service is installed.
    if (company.ControlarProductosFitosanitarios && ProductServices().phytosanitaryClasses)
        CALClasificacionFitosanitario->setAsString(ProductServices().phytosanitaryClasses(*this));
}

void TdcProductos::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    // Kept because DataAfterDelete needs the code when the row is no longer there to read it from.
    m_deletedCode = Codigo->AsString();
}

void TdcProductos::DataAfterDelete()
{
    // Taken into a local and cleared before the call, so no old code stays behind even if the
    // service throws.
    const QString code = m_deletedCode;
    m_deletedCode.clear();
    // The switch of this component, the link and the hook must all be present; an empty hook is
    // tested before it is called.
    if (SyncToECommerce && ProductECommerceLinkActive() && ProductServices().deleteProductFromECommerce)
        ProductServices().deleteProductFromECommerce(Connection(), code);
}

void TdcProductos::DataAfterPost()
{
    // Runs after new and changed rows alike, once the row is stored.
    if (SyncToECommerce && ProductECommerceLinkActive() && ProductServices().saveProductToECommerce)
        ProductServices().saveProductToECommerce(Connection(), Codigo->AsString());
}

bool TdcProductos::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// Meant to be called before a product goes into a document. It returns normally when the product
// may be used and leaves by an exception when it may not.
void TdcProductos::CheckUseInDocument()
{
    TfwConnection *connection = Connection();
    // Within a transaction nothing is checked, the block included, as a question would keep the
    // transaction open while it waits for the user. Callers that need the checks must call this
    // before they start one.
    if (connection && connection->InTransaction())
        return;
    const QString name = Nombre->AsString();
    if (Bloqueado->AsInteger() == 1)
        RaiseStopFmt(QStringLiteral("Producto Bloqueado: %s\r\n\r\nSi desea realizar operaciones con este Producto "
                                    "debera cambiar el estado en su ficha."),
            {name});
    const TfwAsk ask = MasterDataAsk();
    // 1 is "Baja" in the list of statuses. Such a product can still be used, but anything except a
    // yes aborts.
    if (Estatus->AsInteger() == 1) {
        if (!AskYes(ask, QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?"), 2,
                TfwRuleLook::Caution, name))
            Abort();
    }
    const QString warning = MensajeAviso->AsString();
    // A message made of blanks alone counts as none.
    if (!warning.trimmed().isEmpty()) {
        const int answer = AskUseWarning(ask, name, warning, TfwRuleLook::Usual);
        // Answer 0 gives up the use and 2 goes on after opening the window TkvPR007 for this
        // product; any other answer just goes on.
        if (answer == 0)
            Abort();
        if (answer == 2)
            OpenModuleWindow(QStringLiteral("TkvPR007"), Codigo->AsString(), false);
    }
}

// Tells whether the product is the head of at least one row in ProductosConjuntos. One row is
// enough, hence TOP 1.
bool TdcProductos::IsKit()
{
    if (!Active())
        return false;
    // Created and prepared on the first call and owned by this component; later calls change just
    // the parameters.
    if (!m_isKitQuery) {
        m_isKitQuery = new TfwQuery(this);
        m_isKitQuery->SetDBConnection(Connection());
        m_isKitQuery->SQL() << QStringLiteral("SELECT TOP 1 Conjunto") << QStringLiteral("FROM")
                            << QStringLiteral("    ProductosConjuntos") << QStringLiteral("WHERE")
                            << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                            << QStringLiteral("     \tConjunto = :PARAM_PRODUCTO") << QStringLiteral("    )");
        m_isKitQuery->Prepare();
    }
    // Closed before the parameters change, so that Open runs the query for the current product and
    // not the one before.
    m_isKitQuery->Close();
    // The company comes from the current row, not from the session.
    m_isKitQuery->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(GetCompanyField()->AsInteger());
    m_isKitQuery->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Codigo->AsString());
    m_isKitQuery->Open();
    const bool kit = !m_isKitQuery->IsEmpty();
    // The answer is taken before closing, because the result is gone afterwards.
    m_isKitQuery->Close();
    return kit;
}

// Looks at the VAT type alone, in any letter case, and does not query the kit table: this and
// IsKit can give different answers.
bool TdcProductos::HasKitVATType() const
{
    return TipoIVA->AsString().compare(QLatin1String("Lote"), Qt::CaseInsensitive) == 0;
}

Currency TdcProductos::KitPriceWithVAT()
{
    // Zero stands both for a product that is not a kit and for a kit whose price service is not
    // installed.
    if (!HasKitVATType() || !ProductServices().kitPriceWithVAT)
        return Currency();
    return ProductServices().kitPriceWithVAT(*this);
}

// ---- Sales tariff

int TdcProductos::MarginKind() const
{
    // 0 means that the company does not derive prices, and the recalculations then do nothing.
    return CompanySettings(*this)->TipoCalculoMArgen;
}

// Values outside the list, such as 7, fall back to 0, which turns the recalculations off just as
// an empty choice does.
int TdcProductos::PriceBase() const
{
    const int base = TVBaseCalculo->AsInteger();
    return base >= 0 && base <= 3 ? base : 0;
}

// Hands out the live fields, not copies of their values, so the special tariffs see the product's
// current row.
ITariffProduct::Columns TdcProductos::TariffColumns() const
{
    return {.Codigo = Codigo,
        .Nombre = Nombre,
        .TCCosteEstandard = TCCosteEstandard,
        .CALCosteNeto = CALCosteNeto,
        .UltimoCoste = UltimoCoste,
        .CALIVA = CALIVA};
}

// A last cost of zero or below counts as unknown: with a last cost of 0 and a net cost of 8.5 the
// result is 8.5.
Currency TdcProductos::LastOrNetCost() const
{
    const Currency last = UltimoCoste->AsCurrency();
    return last.raw() > 0 ? last : CALCosteNeto->AsCurrency();
}

Currency TdcProductos::CalculationCost() const
{
    // The cases follow the items of TVBaseCalculo; reordering that list would change which cost
    // prices are built on.
    switch (PriceBase()) {
    case 1:
        return TCCosteEstandard->AsCurrency();
    case 2:
        return CALCosteNeto->AsCurrency();
    case 3:
        return LastOrNetCost();
    default:
        return Currency();
    }
}

Currency TdcProductos::VATPercent()
{
    const QString type = TipoIVA->AsString();
    if (type.isEmpty())
        return Currency();
    // Remembers a single type, which spares a query each time the row is calculated. Another type
    // replaces it.
    if (m_vatCached && type == m_vatType)
        return m_vatPercent;
    if (!m_tiposIVA)
        m_tiposIVA = CreateCompanion<TdcTiposIVA>(this, QStringLiteral("dcProductosTiposIVA"));
    // Set to zero first, so a type that is not found gives 0 %, and this result is remembered as
    // well.
    m_vatPercent = Currency();
    if (m_tiposIVA->SelectByPK(type))
        m_vatPercent = m_tiposIVA->DataSet()->FieldByName(QStringLiteral("IVA"))->AsCurrency();
    m_tiposIVA->Close();
    m_vatType = type;
    m_vatCached = true;
    return m_vatPercent;
}

// Derives the tariff from cost and margin and returns false when it was left alone: recalculation
// off or running, or the user declined. True means it was written, even if the price came out the
// same.
bool TdcProductos::RecalculateSalesTariff(bool ask, bool post)
{
    // Writing a field below may set off its change handling; this test keeps tariff and margin
    // from recalculating each other without end.
    if (RecalculationRunning() || MarginKind() == 0 || PriceBase() == 0)
        return false;
    const int kind = MarginKind() == ckOnCost ? ckOnCost : ckOnSale;
    // Apart from rounding, a cost of 80 with a margin of 25 on cost or of 20 on price leads to
    // 100.
    const Currency price = PriceFromCost(
        kind, RoundingModeOf(TVRedondeo->AsInteger()), CalculationCost(), TVMargen->AsCurrency(), VATPercent());
    const Currency old = TVTarifaVenta->AsCurrency();
    // A new row has no earlier tariff to protect, and an unchanged price needs no consent, so
    // neither is asked about.
    if (ask && State() != dataset::DataSetState::Insert && price != old) {
        const QString format = TVTarifaVenta->DisplayFormat();
        // Shows both prices in the format of the field, or in plain form when it has none, so they
        // match what the card displays.
        const auto text = [&format](Currency c) { return format.isEmpty() ? CurrToStr(c) : FormatCurr(format, c); };
        if (!AskTariffChange(MasterDataAsk(), Codigo->AsString() + u' ' + Nombre->AsString(),
                QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta?"),
                QStringLiteral("Actual: ") + text(old) + QStringLiteral("\r\n") + QStringLiteral("Nueva: ")
                    + text(price)))
            return false;
    }
    // Created after the question, so a refusal leaves no flag set; it then holds through the
    // assignment and the Post.
    TRecalcGuard guard(m_priceRunning);
    // A row already being edited or inserted stays in that state, since Edit would be out of place
    // there.
    if (!isEditing(*this))
        Edit();
    TVTarifaVenta->setAsCurrency(price);
    // Without post the row stays in editing, and the caller decides whether to keep the change.
    if (post)
        Post();
    return true;
}

// The reverse of RecalculateSalesTariff: the price is given and the margin follows. It neither
// asks nor posts.
void TdcProductos::RecalculateMargin()
{
    if (RecalculationRunning() || MarginKind() == 0 || PriceBase() == 0)
        return;
    TRecalcGuard guard(m_marginRunning);
    Currency margin = productMargin(MarginKind(), CalculationCost(), TVTarifaVenta->AsCurrency());
    // A margin on price reaches 100 when the cost is zero: cost 0 and price 50 would give 100 %.
    // It is stored as 0, because CheckMarginLimit would otherwise refuse the row.
    if (MarginKind() != ckOnCost && margin >= Currency::fromInt(100))
        margin = Currency();
    if (!isEditing(*this))
        Edit();
    TVMargen->setAsCurrency(margin);
}

void TdcProductos::CheckMarginLimit()
{
    // The limit concerns margins on price alone. Deriving a price from one divides by 1 - margin /
    // 100, which is zero at 100 %; a margin on cost may well exceed 100.
    if (MarginKind() != ckOnSale)
        return;
    // 99.9999 still passes and 100 is the first value refused.
    if (TVMargen->AsCurrency() > Currency::fromRaw(999999)) // 99.9999: above 99.99999 in four decimals
        RaiseFieldError(TVMargen,
            QStringLiteral("El margen sobre venta no puede ser superior al ") + CurrToStr(Currency::fromInt(100))
                + QStringLiteral(" %"),
            Codigo);
}

void TdcProductos::ConfirmPriceBelowCost()
{
    const Currency price = TVTarifaVenta->AsCurrency();
    QString question;
    // The net cost is tested first, so at most one question appears even when both costs exceed
    // the price. A cost equal to the price raises none.
    if (CALCosteNeto->AsCurrency() > price)
        question = QStringLiteral("El Coste Neto es superior a la Tarifa de Venta\r\n¿Confirma?");
    else if (UltimoCoste->AsCurrency() > price)
        question = QStringLiteral("El Ultimo Coste es superior a la Tarifa de Venta\r\n¿Confirma?");
    // Anything except a yes aborts the action that called this.
    if (!question.isEmpty() && !AskYes(MasterDataAsk(), question, 2))
        Abort();
}

// Recalculates the product's special tariffs one after another and tells whether there were any.
// It also returns false when the dataset is closed or the user declines.
bool TdcProductos::RecalculateSpecialTariffs(bool ask)
{
    if (!Active())
        return false;
    // The companion is made once and tied to this component as its master, so its rows can read
    // the cost and VAT fields of the current product.
    if (!m_tarifas) {
        m_tarifas = CreateCompanion<TdcProductosTarifas>(this, QStringLiteral("dcProductosTarifas"));
        m_tarifas->SetMasterDataSet(DataSet());
        m_tarifas->ProductComponent = this;
    }
    // Selected before the question, so the user is not asked when the product has no special
    // tariffs.
    if (!m_tarifas->SelectWhere(
            QStringLiteral("Producto"), 0, QStringLiteral("Contador"), Codigo->AsString(), QStringLiteral("=")))
        return false;
    if (ask && !AskYes(MasterDataAsk(), QStringLiteral("¿Recalcular Tarifas Especiales?"), 1, TfwRuleLook::Caution))
        return false;
    bool any = false;
    m_tarifas->First();
    while (!m_tarifas->Eof()) {
        // The product is posted before and after each row is recalculated, so no unfinished edit
        // of it is carried from one row to the next.
        if (isEditing(*this))
            Post();
        m_tarifas->RecalculatePrice(false);
        if (isEditing(*this))
            Post();
        any = true;
        // Moving on posts a changed row; the last one has nowhere to move to.
        if (isEditing(*m_tarifas))
            m_tarifas->Post();
        m_tarifas->Next();
    }
    // Sent once more after the loop: the rows changed last are stored without a Post of the
    // product, so DataAfterPost alone would not pass them on.
    if (SyncToECommerce && ProductECommerceLinkActive() && ProductServices().saveProductToECommerce)
        ProductServices().saveProductToECommerce(Connection(), Codigo->AsString());
    return any;
}

void TdcProductos::EditMensajeAviso()
{
    // Called by the text button that DefineFields puts on the field; the form gets the dataset and
    // the name of the field, not its text.
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

void TdcProductos::EditComentario()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

} // namespace talvo
