/*
 * Defines three data components for purchase delivery notes: the header, its lines and the
 * analysis results of a line. For each one, GetParams names the table and key, and DefineFields
 * binds member fields to columns, mixing its own lists with field groups shared with other
 * purchase documents. The keys nest: Numero, then Numero;Linea, then number, line and Analisis. On
 * a line, DataCalcFields derives display values from the bound fields, AmountAddend gives the part
 * of the amount that is not goods, and Validate checks price against quantity.
 */
#include "purchases/dmAlbaranesCompras.h"

#include "framework/data/fwFieldTable.h"
#include "purchases/PurchaseTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

// ---- TdcAlbaranesComprasCab

void TdcAlbaranesComprasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Compras Cabeceras");
    // Several fields go into one text separated by semicolons, as in the key lists. ComProveedor
    // and ComNombre are not in the lists of DefineFields below; they come with the shared groups
    // it calls.
    AuditFields = QStringLiteral("ComProveedor;ComNombre");
    params.TableName = QStringLiteral("AlbaranesComprasCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcAlbaranesComprasCab::DefineFields()
{
    // The settings object has to stay in a local variable, because company is only a reference
    // obtained through it and is used down to the end of the method.
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // Each entry passes the address of a member, which is how the members used by the other
    // methods get their field. The initialisers must follow the order in which the entry type
    // declares its members, or the code does not compile; members left out keep their defaults.
    AddFields({
        SerieField(),
        {.field = &Numero,
            .name = "Numero",
            .label = QStringLiteral("Nº Albarán"),
            .width = 10,
            .code = true,
            .window = "TkvPV301"},
        FechaField(),
        {.field = &Estado,
            .name = "Estado",
            .label = QStringLiteral("Estado"),
            .items = {QStringLiteral("Edición"), QStringLiteral("Editado"), QStringLiteral("Facturado"),
                QStringLiteral("Histórico")},
            .left = true,
            .edit = TfwEditRestriction::Never},
    });
    // Shared groups are called between the header's own lists, so the calls as written set the
    // sequence in which the fields are defined. Moving a call moves its whole group.
    AddSupplierFields();
    AddFields({
        {.field = &ProvPedido, .name = "ProvPedido", .label = QStringLiteral("Proveedor Pedido"), .width = 10},
        {.field = &ProvAlbaran, .name = "ProvAlbaran", .label = QStringLiteral("Proveedor Albarán"), .width = 10},
        {.field = &ProvFactura, .name = "ProvFactura", .label = QStringLiteral("Proveedor Factura"), .width = 10},
    });
    AddTermsFields(company);
    // The carrier's plate, name, tax number, phone, locator, tank plate and seals are kept on the
    // note itself, next to the carrier field. They are marked emptyIsNull, so a blanked entry is
    // held as null and not as an empty text.
    AddFields({
        {.field = &Almacen,
            .name = "Almacen",
            .label = QStringLiteral("Almacén"),
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvGN015"},
        TransportistaField(),
        {.field = &TransMatricula,
            .name = "TransMatricula",
            .label = QStringLiteral("Trans. Matrícula"),
            .emptyIsNull = true},
        {.field = &TransNombre, .name = "TransNombre", .label = QStringLiteral("Trans. Nombre"), .emptyIsNull = true},
        {.field = &TransNIF, .name = "TransNIF", .label = QStringLiteral("Trans. NIF"), .emptyIsNull = true},
        {.field = &TransTelefono,
            .name = "TransTelefono",
            .label = QStringLiteral("Trans. Teléfono"),
            .emptyIsNull = true},
        {.field = &TransLocalizador,
            .name = "TransLocalizador",
            .label = QStringLiteral("Trans. Localizador"),
            .emptyIsNull = true},
        {.field = &TransMatriculaCisterna,
            .name = "TransMatriculaCisterna",
            .label = QStringLiteral("Trans. Matrícula Cisterna"),
            .emptyIsNull = true},
        {.field = &TransPrecintos,
            .name = "TransPrecintos",
            .label = QStringLiteral("Trans. Precintos"),
            .emptyIsNull = true},
    });
    AddTradeFields();
    AddCurrencyFields();
    // In both document type lists the position of a text matters. The two QString() entries hold
    // places 6 and 7, counting from 0, so that OT stays at 8; without them it would move to 6 and
    // label the wrong type. The origin and destination lists are identical and must change
    // together. The origin and destination fields are closed to editing.
    AddFields({
        {.field = &NumPedido, .name = "NumPedido", .label = QStringLiteral("Pedido No."), .code = true},
        {.field = &NumFactura, .name = "NumFactura", .label = QStringLiteral("Factura No."), .code = true},
        ComentarioField(),
        {.field = &OrigenEmpresa,
            .name = "OrigenEmpresa",
            .label = QStringLiteral("Empresa Origen"),
            .edit = TfwEditRestriction::Never},
        {.field = &OrigenTipoDoc,
            .name = "OrigenTipoDoc",
            .label = QStringLiteral("Tipo Documento Origen"),
            .items = {QStringLiteral("Ent/Sal"), QStringLiteral("Regulariz"), QStringLiteral("Traspaso"),
                QStringLiteral("Producción"), QStringLiteral("Compra"), QStringLiteral("Venta"), QString(), QString(),
                QStringLiteral("OT")},
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &OrigenNumDoc,
            .name = "OrigenNumDoc",
            .label = QStringLiteral("Nº Documento Origen"),
            .edit = TfwEditRestriction::Never},
        {.field = &DestinoEmpresa,
            .name = "DestinoEmpresa",
            .label = QStringLiteral("Empresa Destino"),
            .edit = TfwEditRestriction::Never},
        {.field = &DestinoTipoDoc,
            .name = "DestinoTipoDoc",
            .label = QStringLiteral("Tipo Documento Destino"),
            .items = {QStringLiteral("Ent/Sal"), QStringLiteral("Regulariz"), QStringLiteral("Traspaso"),
                QStringLiteral("Producción"), QStringLiteral("Compra"), QStringLiteral("Venta"), QString(), QString(),
                QStringLiteral("OT")},
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &DestinoNumDoc,
            .name = "DestinoNumDoc",
            .label = QStringLiteral("Nº Documento Destino"),
            .edit = TfwEditRestriction::Never},
    });
    AddStampAndFreeFields(company);
}

// A delivery note has no default date: the user gives it.
void TdcAlbaranesComprasCab::DataNewRecord()
{
    // The base call comes first, so that SharedNewRecord works on a row that is already set up. It
    // names TfwDataComponent explicitly, which bypasses a DataNewRecord that a class in between
    // might define.
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
}

bool TdcAlbaranesComprasCab::NavigateRecord(int direction)
{
    // The header adds no condition of its own: the second argument is left empty and the move goes
    // by number in the given direction.
    return NavigateByNumber(direction, {});
}

// ---- TdcAlbaranesComprasLin

void TdcAlbaranesComprasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Compras Líneas");
    AuditFields = QStringLiteral("Producto;Descripcion");
    params.TableName = QStringLiteral("AlbaranesComprasLin");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcAlbaranesComprasLin::DefineFields()
{
    // As in the header, this object must outlive the company reference, which supplies the number
    // formats for the rest of the method.
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // Both key fields are required, since a line without its note number or its own number could
    // not be found again by key.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = QStringLiteral("Nº Albarán"),
            .width = 10,
            .required = true,
            .code = true},
        {.field = &Linea, .name = "Linea", .label = QStringLiteral("Línea"), .required = true},
    });
    AddGoodsFields();
    AddFields({
        {.field = &Referencia,
            .name = "Referencia",
            .label = QStringLiteral("Referencia Proveedor"),
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPR012"},
    });
    AddProductLineFields(company);
    AddFields({
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = QStringLiteral("Grp. Contable"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        UnidadesField(company),
        {.field = &UnidadesPdtes,
            .name = "UnidadesPdtes",
            .label = QStringLiteral("Unidades Pdtes."),
            .width = 6,
            .format = company.FmtCantidad},
        CantidadField(company),
        {.field = &CantPdte,
            .name = "CantPdte",
            .label = QStringLiteral("Cant. Pdte."),
            .width = 6,
            .format = company.FmtCantidad},
    });
    AddPackagingFields(company);
    // The third section of the mask applies to zero and holds a single blank, so a line with no
    // pending packages shows an empty cell instead of a 0.
    AddFields({
        {.field = &EnvasesPdtes,
            .name = "EnvasesPdtes",
            .label = QStringLiteral("Envases Pdtes."),
            .width = 6,
            .format = QStringLiteral("#,##0.###;; ")},
    });
    AddPriceFields(company);
    AddFields({
        {.field = &PrecioPortes, .name = "PrecioPortes", .label = QStringLiteral("Precio Portes")},
        {.field = &CostePortes, .name = "CostePortes", .label = QStringLiteral("Importe Portes")},
        {.field = &ImporteRecargo,
            .name = "ImporteRecargo",
            .label = QStringLiteral("Importe Recargo"),
            .format = company.FmtMoneda},
        {.field = &Importe, .name = "Importe", .label = QStringLiteral("Importe"), .format = company.FmtMoneda},
        ImporteDLField(company),
        {.field = &ImporteSuplidos,
            .name = "ImporteSuplidos",
            .label = QStringLiteral("Suplidos"),
            .format = company.FmtMoneda},
    });
    AddNetFields(company);
    AddTaxFields(company);
    // The project field takes its description from the header class but is bound to this
    // component's own Proyecto, so notes and lines share one definition of it.
    AddFields({
        CantPorUnidadMedidaField(company),
        TdcPurchaseHeader::ProjectField(&Proyecto),
    });
    AddWeightFields(company);
    AddIntrastatFields(company);
    // Moisture and impurities share one tolerance and one discount, while acidity has its own
    // pair. The percentages use the company's discount format and the deducted kilos its weight
    // format. CALTotalHumedImpur is calculated and closed to editing, because DataCalcFields
    // overwrites it from Humeded and Impurezas.
    AddFields({
        {.field = &FechaAnalitica, .name = "FechaAnalitica", .label = QStringLiteral("Fecha Analítica")},
        {.field = &Humeded, .name = "Humeded", .label = QStringLiteral("Humeded"), .format = company.FmtDtos},
        {.field = &Impurezas, .name = "Impurezas", .label = QStringLiteral("Impurezas"), .format = company.FmtDtos},
        ToleranciaHumedImpurField(company),
        {.field = &PorcDtoHumedImpur,
            .name = "PorcDtoHumedImpur",
            .label = QStringLiteral("% Dto. Humed. Impur."),
            .format = company.FmtDtos},
        {.field = &CantDtoPorHumedImpur,
            .name = "CantDtoPorHumedImpur",
            .label = QStringLiteral("Kg. Dto. por Humed. Impur."),
            .format = company.FmtPeso},
        {.field = &Acidez, .name = "Acidez", .label = QStringLiteral("Acidez"), .format = company.FmtDtos},
        ToleranciaAcidezField(company),
        {.field = &PorcDtoAcidez,
            .name = "PorcDtoAcidez",
            .label = QStringLiteral("% Dto. Acidez"),
            .format = company.FmtDtos},
        {.field = &CantDtoPorAcidez,
            .name = "CantDtoPorAcidez",
            .label = QStringLiteral("Kg. Dto. por Acidez"),
            .format = company.FmtPeso},
        {.field = &CALTotalHumedImpur,
            .name = "CALTotalHumedImpur",
            .label = QStringLiteral("Total Humed. Impur."),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtDtos,
            .calculated = true},
    });
    AddSalesOrderFields(company);
    // These fields lead from the line back to other documents: the purchase order line it came
    // from, and the numbers and lines under O.P. and O.T.
    AddFields({
        {.field = &PedidoCompraNumero,
            .name = "PedidoCompraNumero",
            .label = QStringLiteral("Pedido Compra Número"),
            .width = 10,
            .code = true},
        {.field = &PedidoCompraLinea,
            .name = "PedidoCompraLinea",
            .label = QStringLiteral("Pedido Compra Línea"),
            .format = company.FmtEntero},
        {.field = &NumeroOP, .name = "NumeroOP", .label = QStringLiteral("Número O.P."), .width = 10},
        LineaOPField(),
        {.field = &NumeroOT, .name = "NumeroOT", .label = QStringLiteral("Número O.T."), .width = 10},
        LineaOTField(),
    });
    AddFreeFields(company);
    // CALImporteBruto gets its value in DataCalcFields from three other amounts of the line, so a
    // change to those amounts shows up here without being entered.
    AddFields({
        {.field = &CALImporteBruto,
            .name = "CALImporteBruto",
            .label = QStringLiteral("Importe Bruto"),
            .format = company.FmtMoneda,
            .calculated = true},
        {.field = &CALDetalle, .name = "CALDetalle", .label = QStringLiteral("Detalle"), .size = 5, .calculated = true},
    });
}

void TdcAlbaranesComprasLin::DataNewRecord()
{
    // Same order as in the header: the plain new row first, then what the shared code puts into
    // it.
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
}

void TdcAlbaranesComprasLin::DataCalcFields()
{
    // The gross amount is the line amount without freight and surcharge: 112.50 with 10.00 freight
    // and 2.50 surcharge gives 100.00. It reads Importe as it stands and does not recompute it
    // from price and quantity.
    CALImporteBruto->setAsCurrency(ValueOf(Importe) - ValueOf(CostePortes) - ValueOf(ImporteRecargo));
    // A reading that was not taken is null and counts as 0, so the total still shows the other
    // one: moisture 14.5 with no impurities gives 14.5. With both missing the total is 0, not
    // null.
    const double humedad = Humeded->IsNull() ? 0 : Humeded->AsFloat();
    const double impurezas = Impurezas->IsNull() ? 0 : Impurezas->AsFloat();
    CALTotalHumedImpur->setAsFloat(humedad + impurezas);
}

Currency TdcAlbaranesComprasLin::AmountAddend() const
{
    // This is the counterpart of the subtraction in DataCalcFields: gross 100.00 plus this 12.50
    // gives back the amount 112.50. A new surcharge on the line has to be entered in both places,
    // or the two figures no longer agree.
    return ValueOf(CostePortes) + ValueOf(ImporteRecargo);
}

void TdcAlbaranesComprasLin::Validate()
{
    // The shared checks run first, so the quantity rule below is reached only if they raise
    // nothing.
    ValidatePriceAndUnits();
    // A priced line needs a quantity: price 3.20 with quantity 0 is refused on Cantidad. A line
    // with price 0 may have quantity 0, and a negative quantity passes, since only zero is tested.
    // raw() compares the exact stored number, so even a very small price counts as a price.
    if (ValueOf(PrecioCompra).raw() != 0 && ValueOf(Cantidad).raw() == 0)
        RaiseFieldError(Cantidad, QStringLiteral("No puede ser 0"), Producto);
}

// ---- TdcAlbaranesComprasLinAnalisis

void TdcAlbaranesComprasLinAnalisis::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Análisis Compra");
    params.TableName = QStringLiteral("AlbaranesComprasLinAnalisis");
    // With the analysis code in the key, a delivery-note line can have many results but only one
    // per code: 1523;4 may hold two different codes, not the same one twice.
    params.PrimaryKeyFields = QStringLiteral("AlbaranNumero;AlbaranLinea;Analisis");
}

void TdcAlbaranesComprasLinAnalisis::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // Note number and line are hidden because they only tie the result to its line; what the user
    // sees is the analysis, chosen from a lookup, and its value.
    AddFields({
        {.field = &AlbaranNumero, .name = "AlbaranNumero", .label = QStringLiteral("Albarán Número"), .hidden = true},
        {.field = &AlbaranLinea, .name = "AlbaranLinea", .label = QStringLiteral("Albarán Línea"), .hidden = true},
        {.field = &Analisis, .name = "Analisis", .label = QStringLiteral("Análisis"), .lookup = "TluCodigosAnalisis"},
        {.field = &Valor, .name = "Valor", .label = QStringLiteral("Valor"), .format = company.FmtDtos},
    });
}

} // namespace talvo::purchases
