/*
 * Binds the tables of sales delivery notes to data components: header, lines, kit components,
 * packages and package contents. Each component names its table and key in GetParams and binds its
 * columns in DefineFields, and some give defaults to new records. Columns and defaults common to
 * sales documents come from the shared base classes. The package contents do more: they read the
 * matching note line to show its figures, and compare the packs of a row with that line's total
 * before the row is posted.
 */
#include "sales/dmAlbaranesVentas.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "sales/SalesTexts.h"

namespace talvo::sales {

// ---- TdcAlbaranesVentasCab

void TdcAlbaranesVentasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Ventas");
    params.TableName = QStringLiteral("AlbaranesVentasCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcAlbaranesVentasCab::DefineFields()
{
    // Each entry passes the address of a member pointer for AddFields to fill, so the fields
    // cannot be used before DefineFields has run. The names in braces are designated initializers,
    // which C++ wants in the order the struct declares them.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Nº Albarán",
            .required = true,
            .window = "TkvVE301",
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Estado, .name = "Estado", .label = "Estado", .items = DeliveryNoteStateItems()},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
        {.field = &ProyectoIncluirEnCertificacion,
            .name = "ProyectoIncluirEnCertificacion",
            .label = "Incluir en Certificación",
            .boolean = true},
        {.field = &PagoTarjetaTipo, .name = "PagoTarjetaTipo", .label = "Tipo Tarjeta"},
        {.field = &PagoTarjetaNumero, .name = "PagoTarjetaNumero", .label = "Número Tarjeta"},
        {.field = &PagoTarjetaTitular, .name = "PagoTarjetaTitular", .label = "Titular Tarjeta"},
        {.field = &PagoTarjetaCaduca, .name = "PagoTarjetaCaduca", .label = "Caducidad Tarjeta"},
        {.field = &IntrastatDeclarar, .name = "IntrastatDeclarar", .label = "Declarar Intrastat", .boolean = true},
        {.field = &NumPedido, .name = "NumPedido", .label = "Nº Pedido", .window = "TkvVE201"},
        {.field = &NumPresupuesto, .name = "NumPresupuesto", .label = "Nº Presupuesto", .window = "TkvVE101"},
        {.field = &FechaPedido, .name = "FechaPedido", .label = "Fecha Pedido"},
        {.field = &FechaEntregaSolicitada, .name = "FechaEntregaSolicitada", .label = "Fecha Entrega Solicitada"},
        {.field = &NumFactura,
            .name = "NumFactura",
            .label = "Nº Factura",
            .window = "TkvVE401",
            .edit = TfwEditRestriction::Never},
        {.field = &ImporteCobrado, .name = "ImporteCobrado", .label = "Importe Cobrado"},
        {.field = &EDIFechaEntregaAprox, .name = "EDIFechaEntregaAprox", .label = "Fecha Entrega Aprox."},
        {.field = &EDINumExpedicion, .name = "EDINumExpedicion", .label = "Nº Expedición"},
        {.field = &EDIFechaExpedicion, .name = "EDIFechaExpedicion", .label = "Fecha Expedición"},
        {.field = &VinculoOrigen, .name = "VinculoOrigen"},
        {.field = &VinculoDocumento, .name = "VinculoDocumento"},
        {.field = &ValorarAlbaran, .name = "ValorarAlbaran", .label = "Valorar Albaran", .boolean = true},
        {.field = &eCommerceId, .name = "eCommerceId", .label = "eCommerce Id"},
        {.field = &ImpresoPackingList, .name = "ImpresoPackingList", .label = "Impreso Packing List", .boolean = true},
        {.field = &AbonoDeFactura, .name = "AbonoDeFactura", .label = "Abono de Factura"},
        {.field = &AbonoFechaFra, .name = "AbonoFechaFra", .label = "Fecha Factura Abonada"},
    });
    DefineSharedFields();
}

void TdcAlbaranesVentasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
    // The note's own defaults come last, so the shared ones cannot overwrite them: no Intrastat
    // declaration, and a printed note that shows its amounts.
    IntrastatDeclarar->setAsInteger(0);
    ValorarAlbaran->setAsInteger(1);
}

// ---- TdcAlbaranesVentasLin

void TdcAlbaranesVentasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Ventas Líneas");
    params.TableName = QStringLiteral("AlbaranesVentasLin");
    // A line is known by its note and its Linea, the same pair the package contents use to find it
    // again.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcAlbaranesVentasLin::DefineFields()
{
    DefineSharedFields();
    AddFields({
        {.field = &IntrastatRegimenEstadistico,
            .name = "IntrastatRegimenEstadistico",
            .label = "Intrastat Régimen Estadístico"},
        {.field = &CostePortes, .name = "CostePortes", .label = "Coste Portes"},
        {.field = &NumPedido, .name = "NumPedido", .label = "Nº Pedido"},
        {.field = &LineaPedido, .name = "LineaPedido", .label = "Línea Pedido"},
        {.field = &VinculoOrigen, .name = "VinculoOrigen"},
        {.field = &Memo, .name = "Memo", .label = "Memo"},
        {.field = &UnidadesPdtes, .name = "UnidadesPdtes", .label = "Unidades Pdtes."},
        {.field = &CantPdte, .name = "CantPdte", .label = "Cant. Pdte."},
        {.field = &EnvasesPdtes, .name = "EnvasesPdtes", .label = "Envases Pdtes."},
        {.field = &NumPresupuesto, .name = "NumPresupuesto", .label = "Nº Presupuesto"},
    });
}

void TdcAlbaranesVentasLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
}

Currency TdcAlbaranesVentasLin::SurchargeQuantity() const
{
    return ValueOf(Unidades);
}

// ---- TdcAlbaranesVentasLinComponentes

void TdcAlbaranesVentasLinComponentes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Albaranes Ventas Componentes");
    params.TableName = QStringLiteral("AlbaranesVentasLinComponentes");
    // Three parts, since one note line can hold several components.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea;LineaComponente");
}

void TdcAlbaranesVentasLinComponentes::DefineFields()
{
    DefineSharedFields();
}

// ---- TdcAlbaranesVentasEmbalajes

void TdcAlbaranesVentasEmbalajes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Embalajes Albarán");
    params.TableName = QStringLiteral("AlbaranesVentasEmbalajes");
    // Pos tells the packages of one note apart; the contents table repeats Numero and Pos to point
    // at its package.
    params.PrimaryKeyFields = QStringLiteral("Numero;Pos");
}

void TdcAlbaranesVentasEmbalajes::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Albarán", .required = true},
        {.field = &Pos, .name = "Pos", .label = "Pos", .required = true},
        {.field = &Nivel, .name = "Nivel", .label = "Nivel"},
        {.field = &TipoEmbalaje,
            .name = "TipoEmbalaje",
            .label = "Tipo Embalaje",
            .items = {QStringLiteral("Palet ISO"), QStringLiteral("Caja Cartón")}},
        {.field = &TipoCodigoEAN,
            .name = "TipoCodigoEAN",
            .label = "Tipo Código EAN",
            .items = {QStringLiteral("EAN 128"), QStringLiteral("EAN-13")}},
        {.field = &EAN, .name = "EAN", .label = "SSCC"},
    });
    // A calculated field with no column in the table. This class does not compute it, so whoever
    // shows it has to supply the text, within 255 characters.
    CALContenido = AddCalcField(QStringLiteral("CALContenido"), dataset::FieldType::String, 255);
    CALContenido->setDisplayLabel(QStringLiteral("Contenido"));
}

void TdcAlbaranesVentasEmbalajes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Both start at 0, the first choice of their lists: "Palet ISO" and "EAN 128". Nivel gets no
    // default here.
    TipoEmbalaje->setAsInteger(0);
    TipoCodigoEAN->setAsInteger(0);
}

// ---- TdcAlbaranesVentasEmbalajesContenido

void TdcAlbaranesVentasEmbalajesContenido::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Contenido Embalaje");
    params.TableName = QStringLiteral("AlbaranesVentasEmbalajesContenido");
    params.PrimaryKeyFields = QStringLiteral("Numero;Pos;Linea");
}

void TdcAlbaranesVentasEmbalajesContenido::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Albarán", .required = true},
        {.field = &Pos, .name = "Pos", .label = "Pos", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &Cantidad, .name = "Cantidad", .label = "Envases en Embalaje"},
    });
    // Calculated fields have no column, so they are made apart from the list above; only the text
    // ones are given a size.
    auto calc = [this](const char *name, dataset::FieldType type, const QString &label) {
        dataset::Field *f = AddCalcField(QString::fromLatin1(name), type, type == dataset::FieldType::String ? 255 : 0);
        f->setDisplayLabel(label);
        return f;
    };
    CALProducto = calc("CALProducto", dataset::FieldType::String, QStringLiteral("Producto"));
    CALDescripcion = calc("CALDescripcion", dataset::FieldType::String, QStringLiteral("Descripción"));
    CALUnidadMedida = calc("CALUnidadMedida", dataset::FieldType::String, QStringLiteral("Unidad Medida"));
    CALCantPorEnvase = calc("CALCantPorEnvase", dataset::FieldType::Float, QStringLiteral("Cant. por Envase"));
    // Holds packs, not units of product: with 10 packs on the note line and 4 of them in this
    // package, Cantidad is 4 and this is 10, unless GivenTotal replaces it.
    CALCantidad = calc("CALCantidad", dataset::FieldType::Float, QStringLiteral("Total Envases"));
}

// Reads the note line from the table each time, with no cache, so a change to the line shows at
// the next calculation.
TdcAlbaranesVentasEmbalajesContenido::NoteLine TdcAlbaranesVentasEmbalajesContenido::readNoteLine()
{
    NoteLine line;
    // A row still being filled in may lack its key; it gets empty texts and zeros instead of a
    // query.
    if (Numero->IsNull() || Linea->IsNull())
        return line;
    TfwQuery q;
    // The component's own connection comes first, so that note lines written in its open
    // transaction and not yet committed are found; the session's connection is used only when it
    // has none.
    q.SetDBConnection(Connection() ? Connection() : static_cast<TfwConnection *>(SessionConnection));
    q.SetSQLText(QStringLiteral("SELECT Producto, Descripcion, UnidadMedida, CantPorEnvase, Envases"
                                " FROM AlbaranesVentasLin"
                                " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(Numero->AsString());
    q.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(Linea->AsInteger());
    q.Open();
    // No such line leaves the defaults, and its zero total makes CheckQuantity refuse whatever
    // quantity is entered.
    if (!q.IsEmpty()) {
        line.Producto = q.FieldByName(QStringLiteral("Producto"))->AsString();
        line.Descripcion = q.FieldByName(QStringLiteral("Descripcion"))->AsString();
        line.UnidadMedida = q.FieldByName(QStringLiteral("UnidadMedida"))->AsString();
        line.CantPorEnvase = q.FieldByName(QStringLiteral("CantPorEnvase"))->AsFloat();
        line.Envases = q.FieldByName(QStringLiteral("Envases"))->AsFloat();
    }
    q.Close();
    return line;
}

void TdcAlbaranesVentasEmbalajesContenido::DataCalcFields()
{
    // Costs one query for each calculation with a complete key, even with GivenTotal set, because
    // the product texts still come from the note line.
    const NoteLine line = readNoteLine();
    CALProducto->setAsString(line.Producto);
    CALDescripcion->setAsString(line.Descripcion);
    CALUnidadMedida->setAsString(line.UnidadMedida);
    CALCantPorEnvase->setAsFloat(line.CantPorEnvase);
    CALCantidad->setAsFloat(GivenTotal ? *GivenTotal : line.Envases);
}

// The whole total is accepted: of 4 packs, 4 passes, 5 gets the first refusal and 0 the second.
// With a total of zero or below no quantity passes, since it would have to be above zero and not
// above the total.
QString TdcAlbaranesVentasEmbalajesContenido::CheckQuantity(double cantidad, double total)
{
    if (cantidad > total)
        return QStringLiteral("El valor no puede ser superior al campo \"Cantidad Total\" ");
    if (cantidad <= 0)
        return QStringLiteral("El valor no puede ser inferior o igual a 0");
    return QString();
}

void TdcAlbaranesVentasEmbalajesContenido::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    // An empty Cantidad counts as 0 and so is refused. GivenTotal is tested for being set, not for
    // its value, so a given 0 is used as the total; the note line is read only when none is given.
    const QString refusal = CheckQuantity(
        Cantidad->IsNull() ? 0 : Cantidad->AsFloat(), GivenTotal ? *GivenTotal : readNoteLine().Envases);
    if (!refusal.isEmpty())
        RaiseFieldError(Cantidad, refusal);
}

} // namespace talvo::sales
