#include "masterdata/dmProductos.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/MasterNavigation.h"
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

TProductServices &productServices()
{
    static TProductServices services;
    return services;
}

std::function<bool()> &associatedProductSwitchReader()
{
    static std::function<bool()> reader;
    return reader;
}

TfwStringField *productText(TfwStringField *f, const QString &label, int width = 0)
{
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

// A code column: checked characters, trimmed, first letter upper-cased.
void productCode(TfwStringField *f, bool blankIsNull)
{
    f->GetAnnex()->SetIsCode(true);
    f->GetAnnex()->EmptyMeansNull = blankIsNull;
}

void productLookupByName(dataset::Field *f, const char *className)
{
    FieldAnnexOf(f)->LookupListClassName = QString::fromLatin1(className);
}

void productEnum(TfwSmallintField *f, const QString &label, const QStringList &items, int width = 0)
{
    f->setDisplayLabel(label);
    f->SetEnumText(MakeEnumText(items));
    if (width > 0)
        f->setDisplayWidth(width);
    f->setAlignment(dataset::Alignment::Left);
}

void productBoolean(TfwSmallintField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->GetAnnex()->SetBoolean(true);
}

TfwBCDField *productMoney(TfwBCDField *f, const QString &label, const QString &format)
{
    f->setDisplayLabel(label);
    if (!format.isEmpty())
        f->setDisplayFormat(format);
    return f;
}

TfwFloatField *productFloat(TfwFloatField *f, const QString &label, const QString &format = QString())
{
    f->setDisplayLabel(label);
    if (!format.isEmpty())
        f->setDisplayFormat(format);
    return f;
}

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
    const __int128 v = value.raw();
    const __int128 scaled = v * 1000000 - v * percent.raw(); // six more decimals
    __int128 q = scaled / 1000000;
    __int128 r = scaled % 1000000;
    if (r < 0) {
        r += 1000000;
        q -= 1;
    }
    if (r > 500000 || (r == 500000 && (q % 2) != 0))
        q += 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

Currency currencyOf(const dataset::Field *f)
{
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// Margin of `price` over `cost` by the company's kind: on cost for kind 1,
// on price for any other kind.
Currency productMargin(int kind, Currency cost, Currency price)
{
    return MarginPercent(kind == ckOnCost ? ckOnCost : ckOnSale, cost, price);
}

// Clears a flag on every way out of a recalculation.
class TRecalcGuard final {
public:
    explicit TRecalcGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TRecalcGuard() { m_flag = false; }
    TRecalcGuard(const TRecalcGuard &) = delete;
    TRecalcGuard &operator=(const TRecalcGuard &) = delete;

private:
    bool &m_flag;
};

bool isEditing(const TfwDataComponent &dc)
{
    const dataset::DataSetState s = dc.State();
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert;
}

} // namespace

Currency ProductNetCost(
    Currency cost, Currency dto1, Currency dto2, Currency rec1, Currency rec2, Currency ipv, bool ipvAsCost)
{
    Currency v = cost;
    if (v.raw() != 0) {
        v = netCostStep(v, dto1);
        v = netCostStep(v, dto2);
    }
    v = v + rec1 + rec2;
    if (ipvAsCost)
        v = v + ipv;
    return v;
}

TProductServices SetProductServices(TProductServices services)
{
    TProductServices previous = productServices();
    productServices() = std::move(services);
    return previous;
}

const TProductServices &ProductServices()
{
    return productServices();
}

bool ProductECommerceLinkActive()
{
    const TProductServices &s = productServices();
    return s.eCommerceProductsOnline && s.eCommerceProductsOnline();
}

void SetAssociatedProductSwitchReader(std::function<bool()> reader)
{
    associatedProductSwitchReader() = std::move(reader);
}

int AskAddAssociatedProduct(const QString &productName)
{
    const auto &reader = associatedProductSwitchReader();
    const bool skip = reader ? reader()
                             : TfwApplicationRegistry(InstallationKey())
                                   .ReadInteger(QStringLiteral("InstalacionNoPreguntarProductoAsociado"), 0)
            != 0;
    if (skip)
        return 2;
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Producto Asociado");
    dialog.SetMessage(QStringLiteral("¿Desea añadir el producto asociado ") + productName + u'?');
    dialog.DlgType = mtConfirmation;
    dialog.Options = {QStringLiteral("&Si, y con las mismas unidades de la línea actual"),
        QStringLiteral("&Si, pero con solo 1 unidad"), QStringLiteral("&No")};
    dialog.OptionIndex = 0;
    if (!dialog.Execute())
        return 2;
    return dialog.OptionIndex;
}

// ---- TdcProductos

void TdcProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos");
    params.TableName = QStringLiteral("Productos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    AuditEnabled = true;
    AuditFields = QStringLiteral("Nombre");
}

void TdcProductos::DefineFields()
{
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();

    Codigo = productText(AddStringField(QStringLiteral("Codigo")), QStringLiteral("Código Producto"), 8);
    Codigo->setRequired(true);
    productCode(Codigo, true);
    Codigo->GetAnnex()->UpperCase = true;
    Codigo->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    Nombre = productText(AddStringField(QStringLiteral("Nombre")), QStringLiteral("Descripción"), 35);
    Nombre->setRequired(true);
    Nombre->GetAnnex()->WordFilter = true;
    Alias = productText(AddStringField(QStringLiteral("Alias")), QStringLiteral("Alias"), 20);
    Alias->GetAnnex()->WordFilter = true;
    Estatus = AddSmallintField(QStringLiteral("Estatus"));
    productEnum(Estatus, QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    SetFieldMaximum(Estatus, 1);
    AvisaFaltaStock = AddSmallintField(QStringLiteral("AvisaFaltaStock"));
    productBoolean(AvisaFaltaStock, QStringLiteral("Control de Stock"));
    Referencia = productText(AddStringField(QStringLiteral("Referencia")), QStringLiteral("Referencia Producto"));
    productCode(Referencia, false);
    CodBarras = productText(AddStringField(QStringLiteral("CodBarras")), QStringLiteral("Código Barras (EAN)"), 13);
    UnidadMedidaBase
        = productText(AddStringField(QStringLiteral("UnidadMedidaBase")), QStringLiteral("Und. Medida Base"));
    productCode(UnidadMedidaBase, true);
    UnidadMedidaBase->GetAnnex()->LookupListClass = &TluUnidadesMedida::staticMetaObject;
    Categoria = productText(AddStringField(QStringLiteral("Categoria")), QStringLiteral("Categoría"));
    productCode(Categoria, true);
    productLookupByName(Categoria, "TluProductosCategorias");
    Categoria->GetAnnex()->EditModule = QStringLiteral("TkvPR004B");
    TfwStringField **attributes[] = {&Atributo1, &Atributo2, &Atributo3, &Atributo4};
    for (int i = 0; i < 4; ++i) {
        TfwStringField *f = AddStringField(QStringLiteral("Atributo%1").arg(i + 1));
        f->setDisplayLabel(company.ProAtributoTitulo[size_t(i + 1)]);
        f->setEditMask(company.ProAtributoMascara[size_t(i + 1)]);
        productCode(f, true);
        FieldAnnexOf(f)->LookupListClassName = QStringLiteral("TluProductosAtributos%1").arg(i + 1);
        *attributes[i] = f;
    }
    ProdAlternativo
        = productText(AddStringField(QStringLiteral("ProdAlternativo")), QStringLiteral("Prod. Alternativo"), 12);
    productCode(ProdAlternativo, false);
    ProdAlternativo->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    EnlazarCon = productText(AddStringField(QStringLiteral("EnlazarCon")), QStringLiteral("Producto Asociado"), 12);
    productCode(EnlazarCon, false);
    EnlazarCon->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    Bloqueado = AddSmallintField(QStringLiteral("Bloqueado"));
    productBoolean(Bloqueado, QStringLiteral("Bloqueado"));
    Trazabilidad = AddSmallintField(QStringLiteral("Trazabilidad"));
    productBoolean(Trazabilidad, QStringLiteral("Con Trazabilidad"));
    AccesoRestringido = AddSmallintField(QStringLiteral("AccesoRestringido"));
    productBoolean(AccesoRestringido, QStringLiteral("Acceso Restringido en Producción"));
    EsRecurso = AddSmallintField(QStringLiteral("EsRecurso"));
    productBoolean(EsRecurso, QStringLiteral("Es Recurso"));
    Fitosanitario = AddSmallintField(QStringLiteral("Fitosanitario"));
    productBoolean(Fitosanitario, QStringLiteral("Es Fitosanitario"));
    NumRegistroFitosanitario = productText(
        AddStringField(QStringLiteral("NumRegistroFitosanitario")), QStringLiteral("Nº Registro Fitosanitario"));
    PreveedorHabitual = AddIntegerField(QStringLiteral("PreveedorHabitual"));
    PreveedorHabitual->setDisplayLabel(QStringLiteral("Proveedor Habitual"));
    PreveedorHabitual->GetAnnex()->EditModule = QStringLiteral("TkvPV010");
    ProveedorUltimo = AddIntegerField(QStringLiteral("ProveedorUltimo"));
    ProveedorUltimo->setDisplayLabel(QStringLiteral("Proveedor Ultimo"));
    ProveedorUltimo->GetAnnex()->EditModule = QStringLiteral("TkvPV010");
    TCCosteEstandard = productMoney(
        AddBCDField(QStringLiteral("TCCosteEstandard")), QStringLiteral("Coste Estandard"), company.FmtPrecioCoste);
    TCDto1 = productMoney(AddBCDField(QStringLiteral("TCDto1")), QStringLiteral("Dto. Compra 1"), company.FmtDtos);
    TCDto2 = productMoney(AddBCDField(QStringLiteral("TCDto2")), QStringLiteral("Dto. Compra 2"), company.FmtDtos);
    TCRecargo1 = productMoney(
        AddBCDField(QStringLiteral("TCRecargo1")), QStringLiteral("Recargo Compra 1"), company.FmtFlotante);
    TCRecargo2 = productMoney(
        AddBCDField(QStringLiteral("TCRecargo2")), QStringLiteral("Recargo Compra 2"), company.FmtFlotante);
    TCActualizada = AddDateTimeField(QStringLiteral("TCActualizada"));
    TCActualizada->setDisplayLabel(QStringLiteral("T. Coste Actualizada"));
    UltimoCoste = productMoney(
        AddBCDField(QStringLiteral("UltimoCoste")), QStringLiteral("Último Coste"), company.FmtPrecioCoste);
    UnidadMedidaCompra
        = productText(AddStringField(QStringLiteral("UnidadMedidaCompra")), QStringLiteral("Und. Medida Compra"));
    productCode(UnidadMedidaCompra, true);
    UnidadMedidaCompra->GetAnnex()->LookupListClass = &TluProductosUnidadesMed::staticMetaObject;
    UnidadMedidaCompra->GetAnnex()->KeyFields = QStringLiteral("Codigo");
    TVBaseCalculo = AddSmallintField(QStringLiteral("TVBaseCalculo"));
    productEnum(TVBaseCalculo, QStringLiteral("Base Cálculo"),
        {QString(), QStringLiteral("Coste Estandard"), QStringLiteral("Coste Neto"), QStringLiteral("Ultimo Coste")});
    TVMargen = productMoney(AddBCDField(QStringLiteral("TVMargen")), QStringLiteral("% Margen"), company.FmtMargen);
    TVRedondeo = AddSmallintField(QStringLiteral("TVRedondeo"));
    productEnum(TVRedondeo, QStringLiteral("Redondeo"),
        {QStringLiteral("No"), QStringLiteral("0 Decim."), QStringLiteral("1 Decim."), QStringLiteral("2 Decim."),
            QStringLiteral("3 Decim."), QStringLiteral("5 Centimos")});
    SetFieldMaximum(TVRedondeo, 5);
    TVTarifaVenta = productMoney(
        AddBCDField(QStringLiteral("TVTarifaVenta")), QStringLiteral("Precio Venta"), company.FmtPrecioVenta);
    TVDto = productMoney(AddBCDField(QStringLiteral("TVDto")), QStringLiteral("% Dto. Venta"), company.FmtDtos);
    TVRecargo1 = productMoney(AddBCDField(QStringLiteral("TVRecargo1")), QStringLiteral("Rec. Venta 1"), QString());
    TVRecargo2 = productMoney(AddBCDField(QStringLiteral("TVRecargo2")), QStringLiteral("Rec. Venta 2"), QString());
    Suplidos = productMoney(AddBCDField(QStringLiteral("Suplidos")), QStringLiteral("Suplidos"), QString());
    TVActualizada = AddDateTimeField(QStringLiteral("TVActualizada"));
    TVActualizada->setDisplayLabel(QStringLiteral("T.Venta Actualizada"));
    UnidadMedidaVenta
        = productText(AddStringField(QStringLiteral("UnidadMedidaVenta")), QStringLiteral("Und. Medida Venta"));
    productCode(UnidadMedidaVenta, true);
    UnidadMedidaVenta->GetAnnex()->LookupListClass = &TluProductosUnidadesMed::staticMetaObject;
    UnidadMedidaVenta->GetAnnex()->KeyFields = QStringLiteral("Codigo");
    GrupoContable = productText(AddStringField(QStringLiteral("GrupoContable")), QStringLiteral("Grupo Contable"));
    GrupoContable->setRequired(true);
    productCode(GrupoContable, true);
    GrupoContable->GetAnnex()->LookupListClass = &TluGruposContablesProductos::staticMetaObject;
    TipoIVA = productText(AddStringField(QStringLiteral("TipoIVA")), QStringLiteral("Tipo IVA"));
    TipoIVA->setRequired(true);
    productCode(TipoIVA, true);
    TipoIVA->GetAnnex()->LookupListClass = &TluTiposIVA::staticMetaObject;
    TipoIVAEspecial
        = productText(AddStringField(QStringLiteral("TipoIVAEspecial")), QStringLiteral("Tipo IVA Especial"));
    productCode(TipoIVAEspecial, true);
    TipoIVAEspecial->GetAnnex()->LookupListClass = &TluTiposIVA::staticMetaObject;
    IPV = productMoney(
        AddBCDField(QStringLiteral("IPV")), QStringLiteral("Impto. Especial (RAEE/IBEE/PV, ...)"), company.FmtFlotante);
    CodDtoCantVent
        = productText(AddStringField(QStringLiteral("CodDtoCantVent")), QStringLiteral("Usar Dtos.del Producto"));
    productCode(CodDtoCantVent, false);
    CodDtoCantVent->GetAnnex()->EditModule = QStringLiteral("TkvPR010");
    PermiteDtoClieProd = AddSmallintField(QStringLiteral("PermiteDtoClieProd"));
    productBoolean(PermiteDtoClieProd, QStringLiteral("Permite Dto. Cliente/Producto"));
    PermiteComision = AddSmallintField(QStringLiteral("PermiteComision"));
    productBoolean(PermiteComision, QStringLiteral("Permite Comisión"));
    PlazoEntrega = AddSmallintField(QStringLiteral("PlazoEntrega"));
    PlazoEntrega->setDisplayLabel(QStringLiteral("Dias Plazo Entrega"));
    PlazoEntrega->setDisplayFormat(company.FmtEntero);
    CantPedidoMin = productMoney(
        AddBCDField(QStringLiteral("CantPedidoMin")), QStringLiteral("Cant. Pedido Min."), company.FmtCantidad);
    CantPedidoMax = productMoney(
        AddBCDField(QStringLiteral("CantPedidoMax")), QStringLiteral("Cant. Pedido Max."), company.FmtCantidad);
    CantVentaMin = productMoney(
        AddBCDField(QStringLiteral("CantVentaMin")), QStringLiteral("Cant. Venta Min."), company.FmtCantidad);
    CantVentaMax = productMoney(
        AddBCDField(QStringLiteral("CantVentaMax")), QStringLiteral("Cant. Venta Max."), company.FmtCantidad);
    PesoBruto = productFloat(AddFloatField(QStringLiteral("PesoBruto")), QStringLiteral("Peso Bruto"), company.FmtPeso);
    PesoNeto = productFloat(AddFloatField(QStringLiteral("PesoNeto")), QStringLiteral("Peso Neto"), company.FmtPeso);
    Volumen = productFloat(AddFloatField(QStringLiteral("Volumen")), QStringLiteral("Volumen"), company.FmtVolumen);
    CantPorEnvase = productFloat(AddFloatField(QStringLiteral("CantPorEnvase")), QStringLiteral("Cant. Por Envase"));
    MensajeAviso = productText(AddStringField(QStringLiteral("MensajeAviso")), QStringLiteral("Mensaje Aviso"));
    MensajeAviso->GetAnnex()->TextEditorButton = true;
    MensajeAviso->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditMensajeAviso(); };
    Comentario = productText(AddStringField(QStringLiteral("Comentario")), QStringLiteral("Comentario"));
    Comentario->GetAnnex()->TextEditorButton = true;
    Comentario->GetAnnex()->OnButtonClick = [this](TfwFieldAnnex &) { EditComentario(); };
    Comentario->GetAnnex()->WordFilter = true;
    FechaAlta = AddDateTimeField(QStringLiteral("FechaAlta"));
    FechaAlta->setDisplayLabel(QStringLiteral("Fecha Alta"));
    EnviarATPV = AddSmallintField(QStringLiteral("EnviarATPV"));
    productBoolean(EnviarATPV, QStringLiteral("Publicar"));
    RechazoToleranciaMin = productFloat(
        AddFloatField(QStringLiteral("RechazoToleranciaMin")), QStringLiteral("% Rechazo Mín."), company.FmtMargen);
    RechazoToleranciaMax = productFloat(
        AddFloatField(QStringLiteral("RechazoToleranciaMax")), QStringLiteral("% Rechazo Máx."), company.FmtMargen);
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Actualizado"));
    Actualizado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Operador"));
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    LibreClave1 = productText(AddStringField(QStringLiteral("LibreClave1")), company.ProLibreClave1Titulo);
    productCode(LibreClave1, true);
    LibreClave1->GetAnnex()->LookupListClass = &TluCTC_Producto1::staticMetaObject;
    LibreClave2 = productText(AddStringField(QStringLiteral("LibreClave2")), company.ProLibreClave2Titulo);
    productCode(LibreClave2, true);
    LibreClave2->GetAnnex()->LookupListClass = &TluCTC_Producto2::staticMetaObject;
    LibreTexto1 = productText(AddStringField(QStringLiteral("LibreTexto1")), company.ProLibreTexto1Titulo);
    productLookupByName(LibreTexto1, "TluProductosLibreTexto1");
    LibreTexto2 = AddStringField(QStringLiteral("LibreTexto2"));
    LibreTexto3 = AddStringField(QStringLiteral("LibreTexto3"));
    LibreTexto4 = AddStringField(QStringLiteral("LibreTexto4"));
    LibreFecha1 = AddDateTimeField(QStringLiteral("LibreFecha1"));
    LibreFecha1->setDisplayLabel(company.ProLibreFecha1Titulo);
    LibreFecha2 = AddDateTimeField(QStringLiteral("LibreFecha2"));
    LibreFecha2->setDisplayLabel(company.ProLibreFecha2Titulo);
    LibreEntero1 = AddSmallintField(QStringLiteral("LibreEntero1"));
    LibreEntero1->setDisplayLabel(company.ProLibreEntero1Titulo);
    LibreEntero2 = AddSmallintField(QStringLiteral("LibreEntero2"));
    LibreEntero2->setDisplayLabel(company.ProLibreEntero2Titulo);
    LibreEntero3 = AddSmallintField(QStringLiteral("LibreEntero3"));
    LibreNumerico1 = AddBCDField(QStringLiteral("LibreNumerico1"));
    LibreNumerico1->setDisplayLabel(company.ProLibreNumerico1Titulo);
    LibreNumerico2 = AddBCDField(QStringLiteral("LibreNumerico2"));
    LibreNumerico3 = AddBCDField(QStringLiteral("LibreNumerico3"));
    ExclusivoCentralCompras = productText(
        AddStringField(QStringLiteral("ExclusivoCentralCompras")), QStringLiteral("Exclusivo Central de Compras"));
    productCode(ExclusivoCentralCompras, true);
    ExclusivoCentralCompras->GetAnnex()->LookupListClass = &TluCentralesCompra::staticMetaObject;
    CodFabricante = productText(AddStringField(QStringLiteral("CodFabricante")), QStringLiteral("Fabricante (Marca)"));
    productCode(CodFabricante, true);
    productLookupByName(CodFabricante, "TluProductosFabricantes");
    IntraestatCodigoNC
        = productText(AddStringField(QStringLiteral("IntraestatCodigoNC")), QStringLiteral("Cód. NC (Intrastat)"));
    productCode(IntraestatCodigoNC, true);
    IntraestatCodigoNC->GetAnnex()->LookupListClass = &TluIntraestatCodigosNC::staticMetaObject;
    IntrastatPaisOrigen
        = productText(AddStringField(QStringLiteral("IntrastatPaisOrigen")), QStringLiteral("País Origen (Intrastat)"));
    productCode(IntrastatPaisOrigen, true);
    IntrastatPaisOrigen->GetAnnex()->LookupListClass = &TluPaises::staticMetaObject;
    IntrastatPaisOrigen->setVisible(false);
    VidaUtilPeriodo = AddSmallintField(QStringLiteral("VidaUtilPeriodo"));
    productEnum(VidaUtilPeriodo, QStringLiteral("Vida Util Periodo"),
        {QStringLiteral("Meses"), QStringLiteral("Años"), QStringLiteral("Semanas"), QStringLiteral("Dias")});
    SetFieldMaximum(VidaUtilPeriodo, 3);
    VidaUtilValor = AddSmallintField(QStringLiteral("VidaUtilValor"));
    VidaUtilValor->setDisplayLabel(QStringLiteral("Vida Util Valor"));
    TipoProducto = productText(AddStringField(QStringLiteral("TipoProducto")), QStringLiteral("Tipo Producto"));
    productCode(TipoProducto, true);
    productLookupByName(TipoProducto, "TluProductosTipos");
    Temporada = productText(AddStringField(QStringLiteral("Temporada")), QStringLiteral("Temporada"));
    productCode(Temporada, true);
    productLookupByName(Temporada, "TluProductosTemporadas");
    FacturacionPor = AddSmallintField(QStringLiteral("FacturacionPor"));
    productEnum(FacturacionPor, QStringLiteral("Facturar por"),
        {QString(), QStringLiteral("m2"), QStringLiteral("m. Lineales"), QStringLiteral("Kg")});
    MultiploAncho = productFloat(AddFloatField(QStringLiteral("MultiploAncho")), QStringLiteral("Multiplo Ancho cm."));
    MultiploAlto = productFloat(AddFloatField(QStringLiteral("MultiploAlto")), QStringLiteral("Multiplo Alto cm."));
    Grosor = productFloat(AddFloatField(QStringLiteral("Grosor")), QStringLiteral("mm. Grosor"));
    MinimoAFacturar
        = productFloat(AddFloatField(QStringLiteral("MinimoAFacturar")), QStringLiteral("Mínimo a Facturar"));
    RecargoEnergetico = AddSmallintField(QStringLiteral("RecargoEnergetico"));
    productBoolean(RecargoEnergetico, QStringLiteral("Recargo Energético"));
    PlantillaVariantes
        = productText(AddStringField(QStringLiteral("PlantillaVariantes")), QStringLiteral("Plantilla Variantes"));
    productCode(PlantillaVariantes, true);
    productLookupByName(PlantillaVariantes, "TluProductosVariantesPlantillas");
    DimVariantes = AddSmallintField(QStringLiteral("DimVariantes"));
    DimVariantes->setDisplayLabel(QStringLiteral("Dimensiones Variantes"));
    DimVariantes->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    eCommerceId = AddIntegerField(QStringLiteral("eCommerceId"));
    eCommerceId->setDisplayLabel(QStringLiteral("eCommerce Id"));

    using dataset::FieldType;
    CALCosteNeto = productCalc(
        this, QStringLiteral("CALCosteNeto"), FieldType::BCD, QStringLiteral("Coste Neto"), company.FmtPrecioCoste);
    CALMargenCosteNeto = productCalc(this, QStringLiteral("CALMargenCosteNeto"), FieldType::BCD,
        QStringLiteral("% Margen (Coste Neto)"), company.FmtMargen);
    CALMargenUltimoCoste = productCalc(this, QStringLiteral("CALMargenUltimoCoste"), FieldType::BCD,
        QStringLiteral("% Margen (Ultimo Coste)"), company.FmtMargen);
    CALIVA = productCalc(this, QStringLiteral("CALIVA"), FieldType::BCD, QStringLiteral("IVA"), company.FmtPrecioVenta);
    // The card turns a price with VAT typed here into the tariff.
    auto *withVat = new TfwBCDField(FieldOwner());
    withVat->setFieldName(QStringLiteral("CALPrecioConIVA"));
    withVat->setKind(dataset::FieldKind::Calculated);
    withVat->setDataSet(DataSet());
    withVat->GetAnnex()->CalculatedEditable = true;
    withVat->setDisplayLabel(QStringLiteral("Precio con IVA"));
    withVat->setDisplayFormat(
        company.VentasConIVAIncluido ? QStringLiteral("#,##0.00##;; ") : QStringLiteral("#,##0.00;; "));
    CALPrecioConIVA = withVat;
    CALClasificacionFitosanitario = productCalc(this, QStringLiteral("CALClasificacionFitosanitario"),
        FieldType::String, QStringLiteral("Clasificación Fitosanitario"), QString());
}

void TdcProductos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    TVRedondeo->setAsInteger(company.Decimales + 1);
    if (!company.TipoIVA.isEmpty())
        TipoIVA->setAsString(company.TipoIVA);
    if (!company.GrupoContableProd.isEmpty())
        GrupoContable->setAsString(company.GrupoContableProd);
    const QDateTime now = QDateTime::currentDateTime();
    FechaAlta->setAsDateTime(now);
    TCActualizada->setAsDateTime(now);
    TVActualizada->setAsDateTime(now);
    for (TfwSmallintField *f : {PermiteDtoClieProd, PermiteComision, AvisaFaltaStock, EnviarATPV})
        f->setAsInteger(1);
    for (TfwBCDField *f : {TCCosteEstandard, UltimoCoste, TVTarifaVenta})
        f->setAsCurrency(Currency());
    CantPorEnvase->setAsFloat(1.0);
    for (TfwSmallintField *f : {VidaUtilPeriodo, VidaUtilValor, FacturacionPor, RecargoEnergetico, DimVariantes})
        f->setAsInteger(0);
    Grosor->setAsFloat(0.0);
    MinimoAFacturar->setAsFloat(0.0);
}

void TdcProductos::DataBeforeEdit()
{
    m_editCosteNeto = currencyOf(CALCosteNeto);
    m_editTarifa = currencyOf(TVTarifaVenta);
    m_editRecargo1 = currencyOf(TVRecargo1);
    m_editRecargo2 = currencyOf(TVRecargo2);
    m_editDto = currencyOf(TVDto);
}

void TdcProductos::DataBeforePost()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (State() == dataset::DataSetState::Edit) {
        if (currencyOf(CALCosteNeto) != m_editCosteNeto)
            TCActualizada->setAsDateTime(now);
        if (currencyOf(TVTarifaVenta) != m_editTarifa || currencyOf(TVRecargo1) != m_editRecargo1
            || currencyOf(TVDto) != m_editDto || currencyOf(TVRecargo2) != m_editRecargo2)
            TVActualizada->setAsDateTime(now);
    }
    if (!KeepUpdateStamp)
        Actualizado->setAsDateTime(now);
    Operador->setAsInteger(Session().Values().CurrentUserId);
}

void TdcProductos::Validate()
{
    const dataset::Field *notNegative[]
        = {TCCosteEstandard, UltimoCoste, TCRecargo1, TCRecargo2, TVTarifaVenta, TVDto, TVRecargo1, TVRecargo2, IPV,
            PlazoEntrega, CantPedidoMin, CantPedidoMax, CantVentaMin, CantVentaMax, CantPorEnvase};
    for (const dataset::Field *f : notNegative) {
        const bool negative = f->DataType() == dataset::FieldType::BCD ? currencyOf(f).raw() < 0
            : f->DataType() == dataset::FieldType::Float               ? !f->IsNull() && f->AsFloat() < 0
                                                                       : !f->IsNull() && f->AsInteger() < 0;
        if (negative)
            RaiseFieldError(f, QStringLiteral("No puede ser Negativo"), Codigo);
    }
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
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    const Currency net = ProductNetCost(currencyOf(TCCosteEstandard), currencyOf(TCDto1), currencyOf(TCDto2),
        currencyOf(TCRecargo1), currencyOf(TCRecargo2), currencyOf(IPV), company.TratarRAEEComoCoste);
    CALCosteNeto->setAsCurrency(net);
    const int kind = MarginKind();
    const Currency price = currencyOf(TVTarifaVenta);
    CALMargenCosteNeto->setAsCurrency(net.raw() == 0 ? Currency() : productMargin(kind, net, price));
    const Currency last = currencyOf(UltimoCoste);
    CALMargenUltimoCoste->setAsCurrency(last.raw() == 0 ? Currency() : productMargin(kind, last, price));
    if (HasKitVATType()) {
        CALIVA->setAsCurrency(Currency());
        CALPrecioConIVA->setAsCurrency(KitPriceWithVAT());
    } else if (company.PrecioVentaIVAIncluido) {
        CALPrecioConIVA->setAsCurrency(price);
    } else {
        const Currency vat = VATPercent();
        CALIVA->setAsCurrency(vat);
        CALPrecioConIVA->setAsCurrency(CalcPriceWithTaxesAlt(price, vat, Currency(), Currency()));
    }
    if (company.ControlarProductosFitosanitarios && productServices().phytosanitaryClasses)
        CALClasificacionFitosanitario->setAsString(productServices().phytosanitaryClasses(*this));
}

void TdcProductos::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    m_deletedCode = Codigo->AsString();
}

void TdcProductos::DataAfterDelete()
{
    const QString code = m_deletedCode;
    m_deletedCode.clear();
    if (SyncToECommerce && ProductECommerceLinkActive() && productServices().deleteProductFromECommerce)
        productServices().deleteProductFromECommerce(Connection(), code);
}

void TdcProductos::DataAfterPost()
{
    if (SyncToECommerce && ProductECommerceLinkActive() && productServices().saveProductToECommerce)
        productServices().saveProductToECommerce(Connection(), Codigo->AsString());
}

bool TdcProductos::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProductos::CheckUseInDocument()
{
    TfwConnection *connection = Connection();
    if (connection && connection->InTransaction())
        return;
    const QString name = Nombre->AsString();
    if (Bloqueado->AsInteger() == 1)
        RaiseStopFmt(QStringLiteral("Producto Bloqueado: %s\r\n\r\nSi desea realizar operaciones con este Producto "
                                    "debera cambiar el estado en su ficha."),
            {name});
    if (Estatus->AsInteger() == 1) {
        if (!ConfirmYesWarning(QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?"), name, 2))
            Abort();
    }
    const QString warning = MensajeAviso->AsString();
    if (!warning.trimmed().isEmpty()) {
        TfwOptionsDialog dialog;
        dialog.Caption = QStringLiteral("Aviso para ") + name;
        dialog.SetMessage(warning);
        dialog.DlgType = mtConfirmation;
        dialog.Options = {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")};
        dialog.OptionIndex = 0;
        if (!dialog.Execute() || dialog.OptionIndex == 0)
            Abort();
        if (dialog.OptionIndex == 2)
            OpenModuleWindow(QStringLiteral("TkvPR007"), Codigo->AsString(), false);
    }
}

bool TdcProductos::IsKit()
{
    if (!Active())
        return false;
    if (!m_isKitQuery) {
        m_isKitQuery = new TfwQuery(this);
        m_isKitQuery->SetDBConnection(Connection());
        m_isKitQuery->SQL() << QStringLiteral("SELECT TOP 1 Conjunto") << QStringLiteral("FROM")
                            << QStringLiteral("    ProductosConjuntos") << QStringLiteral("WHERE")
                            << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                            << QStringLiteral("     \tConjunto = :PARAM_PRODUCTO") << QStringLiteral("    )");
        m_isKitQuery->Prepare();
    }
    m_isKitQuery->Close();
    m_isKitQuery->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(GetCompanyField()->AsInteger());
    m_isKitQuery->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Codigo->AsString());
    m_isKitQuery->Open();
    const bool kit = !m_isKitQuery->IsEmpty();
    m_isKitQuery->Close();
    return kit;
}

bool TdcProductos::HasKitVATType() const
{
    return TipoIVA->AsString().compare(QLatin1String("Lote"), Qt::CaseInsensitive) == 0;
}

Currency TdcProductos::KitPriceWithVAT()
{
    if (!HasKitVATType() || !productServices().kitPriceWithVAT)
        return Currency();
    return productServices().kitPriceWithVAT(*this);
}

// ---- Sales tariff

int TdcProductos::MarginKind() const
{
    return kvRegistroEmpresaActiva().TipoCalculoMArgen;
}

int TdcProductos::PriceBase() const
{
    const int base = TVBaseCalculo->AsInteger();
    return base >= 0 && base <= 3 ? base : 0;
}

Currency TdcProductos::LastOrNetCost() const
{
    const Currency last = currencyOf(UltimoCoste);
    return last.raw() > 0 ? last : currencyOf(CALCosteNeto);
}

Currency TdcProductos::CalculationCost() const
{
    switch (PriceBase()) {
    case 1:
        return currencyOf(TCCosteEstandard);
    case 2:
        return currencyOf(CALCosteNeto);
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
    if (m_vatCached && type == m_vatType)
        return m_vatPercent;
    if (!m_tiposIVA)
        m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("dcProductosTiposIVA"), Connection());
    m_vatPercent = Currency();
    if (m_tiposIVA->SelectByPK(type))
        m_vatPercent = currencyOf(m_tiposIVA->DataSet()->FieldByName(QStringLiteral("IVA")));
    m_tiposIVA->Close();
    m_vatType = type;
    m_vatCached = true;
    return m_vatPercent;
}

bool TdcProductos::RecalculateSalesTariff(bool ask, bool post)
{
    if (RecalculationRunning() || MarginKind() == 0 || PriceBase() == 0)
        return false;
    const int kind = MarginKind() == ckOnCost ? ckOnCost : ckOnSale;
    const Currency price = PriceFromCost(
        kind, RoundingModeOf(TVRedondeo->AsInteger()), CalculationCost(), currencyOf(TVMargen), VATPercent());
    const Currency old = currencyOf(TVTarifaVenta);
    if (ask && State() != dataset::DataSetState::Insert && price != old) {
        const QString format = TVTarifaVenta->DisplayFormat();
        const auto text = [&format](Currency c) { return format.isEmpty() ? CurrToStr(c) : FormatCurr(format, c); };
        TfwOptionsDialog dialog;
        dialog.Caption = Codigo->AsString() + u' ' + Nombre->AsString();
        dialog.SetMessage(QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta?"));
        dialog.DlgType = mtConfirmation;
        dialog.Options = {QStringLiteral("&Si"), QStringLiteral("&No")};
        dialog.OptionsDesc = {
            QStringLiteral("Actual: ") + text(old) + QStringLiteral("\r\n") + QStringLiteral("Nueva: ") + text(price),
            QString()};
        dialog.OptionIndex = 0;
        if (!dialog.Execute() || dialog.OptionIndex != 0)
            return false;
    }
    TRecalcGuard guard(m_priceRunning);
    if (!isEditing(*this))
        Edit();
    TVTarifaVenta->setAsCurrency(price);
    if (post)
        Post();
    return true;
}

void TdcProductos::RecalculateMargin()
{
    if (RecalculationRunning() || MarginKind() == 0 || PriceBase() == 0)
        return;
    TRecalcGuard guard(m_marginRunning);
    Currency margin = productMargin(MarginKind(), CalculationCost(), currencyOf(TVTarifaVenta));
    if (MarginKind() != ckOnCost && margin >= Currency::fromInt(100))
        margin = Currency();
    if (!isEditing(*this))
        Edit();
    TVMargen->setAsCurrency(margin);
}

void TdcProductos::CheckMarginLimit()
{
    if (MarginKind() != ckOnSale)
        return;
    if (currencyOf(TVMargen) > Currency::fromRaw(999999)) // 99.9999: above 99.99999 in four decimals
        RaiseFieldError(TVMargen,
            QStringLiteral("El margen sobre venta no puede ser superior al ") + CurrToStr(Currency::fromInt(100))
                + QStringLiteral(" %"),
            Codigo);
}

void TdcProductos::ConfirmPriceBelowCost()
{
    const Currency price = currencyOf(TVTarifaVenta);
    QString question;
    if (currencyOf(CALCosteNeto) > price)
        question = QStringLiteral("El Coste Neto es superior a la Tarifa de Venta\r\n¿Confirma?");
    else if (currencyOf(UltimoCoste) > price)
        question = QStringLiteral("El Ultimo Coste es superior a la Tarifa de Venta\r\n¿Confirma?");
    if (!question.isEmpty() && !ConfirmYes(question, QString(), 2))
        Abort();
}

bool TdcProductos::RecalculateSpecialTariffs(bool ask)
{
    if (!Active())
        return false;
    if (!m_tarifas) {
        m_tarifas
            = TfwDataComponent::Create<TdcProductosTarifas>(this, QStringLiteral("dcProductosTarifas"), Connection());
        m_tarifas->SetMasterDataSet(DataSet());
        m_tarifas->ProductComponent = this;
    }
    if (!m_tarifas->SelectWhereCurrentCompany(
            QStringLiteral("Producto"), 0, QStringLiteral("Contador"), Codigo->AsString(), QStringLiteral("=")))
        return false;
    if (ask && !ConfirmYesWarning(QStringLiteral("¿Recalcular Tarifas Especiales?"), QString(), 1))
        return false;
    bool any = false;
    m_tarifas->First();
    while (!m_tarifas->Eof()) {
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
    if (SyncToECommerce && ProductECommerceLinkActive() && productServices().saveProductToECommerce)
        productServices().saveProductToECommerce(Connection(), Codigo->AsString());
    return any;
}

void TdcProductos::EditMensajeAviso()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("MensajeAviso"), true);
}

void TdcProductos::EditComentario()
{
    ShowFieldTextForm(DataSet(), QStringLiteral("Comentario"), true);
}

} // namespace talvo
