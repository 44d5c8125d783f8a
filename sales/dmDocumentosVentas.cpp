/*
 * Binds quote and order headers, their lines and the kit components of a line to their tables, and
 * steps through the documents of one kind. The components name table and key in GetParams and tie
 * member pointers to columns in DefineFields, next to the fields shared with other sales
 * documents. The header keeps its kind in m_tipoDoc: SetTipoDoc stores it, DataNewRecord writes it
 * into new rows and NavigateRecord searches within it. For a quote or an order SetTipoDoc works on
 * the field objects, so the fields must be defined before it is called.
 */
#include "sales/dmDocumentosVentas.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "masterdata/dmProductosUnidades.h"
#include "sales/SalesTexts.h"

namespace talvo::sales {

// ---- TdcDocumentosVentasCab

void TdcDocumentosVentasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Documentos Ventas");
    params.TableName = QStringLiteral("DocumentosVentasCab");
    // Quotes and orders share this table and may use the same Numero, so TipoDoc has to be part of
    // the key.
    params.PrimaryKeyFields = QStringLiteral("TipoDoc;Numero");
}

void TdcDocumentosVentasCab::DefineFields()
{
    // The texts in items go by position, starting at 0: TipoDoc 1 reads Presupuesto and 2 Pedido,
    // with a blank holding place 0. In WebEstatus a blank holds place 3 and keeps Facturado at 4.
    // Removing a blank or inserting a text midway would change what stored values mean.
    AddFields({
        {.field = &TipoDoc,
            .name = "TipoDoc",
            .label = "Tipo Documento",
            .required = true,
            .items = {QString(), QStringLiteral("Presupuesto"), QStringLiteral("Pedido")},
            .edit = TfwEditRestriction::Never},
        {.field = &Numero,
            .name = "Numero",
            .label = "Número",
            .required = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Estado, .name = "Estado", .label = "Estado", .items = SalesDocumentStateItems()},
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Entrega"},
        {.field = &FechaTopeEntrega, .name = "FechaTopeEntrega", .label = "Fecha Tope Entrega"},
        {.field = &Periodicidad, .name = "Periodicidad", .label = "Periodicidad", .code = true, .emptyIsNull = true},
        {.field = &AlmacenDestinoTPV,
            .name = "AlmacenDestinoTPV",
            .label = "Almacén Destino TPV",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &EsAbono, .name = "EsAbono", .label = "Abono", .boolean = true},
        {.field = &IntrastatDeclarar, .name = "IntrastatDeclarar", .label = "Declarar Intrastat", .boolean = true},
        {.field = &PresupuestoOrigen, .name = "PresupuestoOrigen", .label = "Presupuesto Origen"},
        {.field = &Peso, .name = "Peso", .label = "Peso"},
        {.field = &WebEstatus,
            .name = "WebEstatus",
            .label = "Estado Web",
            .items = {QStringLiteral("Pendiente"), QStringLiteral("Tramitado"), QStringLiteral("Anulado"), QString(),
                QStringLiteral("Facturado"), QStringLiteral("Cobrado, Pendiente Entrega"), QStringLiteral("Especial")}},
        {.field = &ComentarioCliente, .name = "ComentarioCliente", .label = "Obs. Seguimiento Pedido Web"},
        {.field = &eCommerceId, .name = "eCommerceId", .label = "eCommerce Id"},
        {.field = &NumAlbaran, .name = "NumAlbaran", .label = "Nº Albarán"},
    });
    DefineSharedFields();
}

// Loaded rows are not reselected or changed. A kind other than quote or order leaves the texts of
// the previous call in place: after 1 and then 0 the labels still speak of quotes, while new rows
// get TipoDoc 0.
void TdcDocumentosVentasCab::SetTipoDoc(int kind)
{
    m_tipoDoc = kind;
    TfwFieldAnnex *numero = FieldAnnexOf(Numero);
    if (kind == sdkQuote) {
        numero->EditModule = QStringLiteral("TkvVE101");
        Numero->setDisplayLabel(QStringLiteral("Nº Presupuesto"));
        Fecha->setDisplayLabel(QStringLiteral("Fecha Presupuesto"));
        // The same column points in opposite directions: on a quote it shows the order it went to,
        // on an order the quote it came from.
        PresupuestoOrigen->setDisplayLabel(QStringLiteral("Nº Pedido Destino"));
    } else if (kind == sdkOrder) {
        numero->EditModule = QStringLiteral("TkvVE201");
        Numero->setDisplayLabel(QStringLiteral("Nº Pedido"));
        Fecha->setDisplayLabel(QStringLiteral("Fecha Pedido"));
        PresupuestoOrigen->setDisplayLabel(QStringLiteral("Presupuesto Origen"));
    }
}

void TdcDocumentosVentasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
    // Copies Fecha as it stands now, so this must stay after the calls that prepare the new row. A
    // later change of Fecha is not carried over here.
    FechaEntrega->setValue(Fecha->Value());
    // The field is closed to editing, so a new row gets its kind here; without an earlier
    // SetTipoDoc that is 0.
    TipoDoc->setAsInteger(m_tipoDoc);
}

bool TdcDocumentosVentasCab::NavigateRecord(int direction)
{
    TfwSQLNavigator *nav = GetNavigator();
    // The value and operator lists below follow the key order, TipoDoc and then Numero. A change
    // of the key in GetParams must be repeated in them.
    const QList<dataset::Field *> keys = GetKeyFieldList();
    // With no current record the number stays null; prior then falls back to the last document and
    // next to the first.
    const QVariant numero = Active() && !IsEmpty() ? Numero->Value() : QVariant();
    const QVariantList kindOnly {m_tipoDoc, QVariant()};
    const QVariantList equalOnly {QStringLiteral("="), QString()};
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, kindOnly, equalOnly);
        break;
    case 1:
        // For orders standing on number N this asks for TipoDoc = 2 and Numero < N, so the search
        // cannot slip into the quotes.
        found = numero.isNull() ? nav->Last(keys, kindOnly, equalOnly)
                                : nav->Prior(keys, QVariantList {m_tipoDoc, numero},
                                    QVariantList {QStringLiteral("="), QStringLiteral("<")});
        break;
    case 2:
        found = numero.isNull() ? nav->First(keys, kindOnly, equalOnly)
                                : nav->Next(keys, QVariantList {m_tipoDoc, numero},
                                    QVariantList {QStringLiteral("="), QStringLiteral(">")});
        break;
    case 3:
        found = nav->Last(keys, kindOnly, equalOnly);
        break;
    default:
        return false;
    }
    // The navigator only finds a key; SelectByPK then loads that record. Past either end nothing
    // is selected and the result is false.
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcDocumentosVentasLin

void TdcDocumentosVentasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Documentos Ventas Líneas");
    params.TableName = QStringLiteral("DocumentosVentasLin");
    params.PrimaryKeyFields = QStringLiteral("TipoDoc;Numero;Linea");
}

void TdcDocumentosVentasLin::DefineFields()
{
    AddFields({{.field = &TipoDoc, .name = "TipoDoc", .required = true}});
    DefineSharedFields();
    AddFields({
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Entrega"},
        {.field = &EnvasesAEnviar, .name = "EnvasesAEnviar", .label = "Envases a Enviar"},
        {.field = &EnvasesEnviados, .name = "EnvasesEnviados", .label = "Envases Enviados"},
        {.field = &UnidadesAEnviar, .name = "UnidadesAEnviar", .label = "Unidades a Enviar"},
        {.field = &UnidadesAEnviar2Viaje, .name = "UnidadesAEnviar2Viaje", .label = "Unidades a Enviar 2º Viaje"},
        {.field = &UnidadesEnviadas, .name = "UnidadesEnviadas", .label = "Unidades Enviadas"},
        {.field = &CantAEnviar, .name = "CantAEnviar", .label = "Cant. a Enviar"},
        {.field = &CantEnviada, .name = "CantEnviada", .label = "Cant. Enviada"},
        {.field = &ImporteEnviado, .name = "ImporteEnviado", .label = "Importe Enviado"},
        {.field = &PedidoCompraNumero, .name = "PedidoCompraNumero", .label = "Pedido Compra"},
        {.field = &NumeroOP, .name = "NumeroOP", .label = "Orden Producción"},
        {.field = &TPVUniVendidas, .name = "TPVUniVendidas"},
        {.field = &TPVUniTraspasos, .name = "TPVUniTraspasos"},
        {.field = &TPVUniDevueltas, .name = "TPVUniDevueltas"},
        {.field = &TPVUniEncargosEsp, .name = "TPVUniEncargosEsp"},
        {.field = &Memo, .name = "Memo", .label = "Memo"},
    });
    // Grids show the notes on one line.
    Memo->OnGetText = [](dataset::Field &field, QString &text, bool displayText) {
        // Only the displayed text is changed, so an editor still gets the real line breaks. The
        // replacement looks for the CR LF pair: a lone line feed stays as it is.
        text = field.AsString();
        if (displayText)
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    };
}

void TdcDocumentosVentasLin::DataNewRecord()
{
    // Unlike the header, the line gets no TipoDoc here, although the field is required and part of
    // the key. It must be filled before the row is saved.
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
}

Currency TdcDocumentosVentasLin::SurchargeQuantity() const
{
    // A null FacturacionPor counts as 0. With CantAEnviar 12.5 and UnidadesAEnviar 5, null or 0
    // gives 12.5, and 1 or more gives 5.
    const int billing = FacturacionPor->IsNull() ? 0 : FacturacionPor->AsInteger();
    return ValueOf(billing >= 1 ? UnidadesAEnviar : CantAEnviar);
}

void TdcDocumentosVentasLin::DeliverAsOrdered()
{
    // Copies the raw values, so an ordered quantity that is null makes the quantity to send null,
    // not zero. EnvasesAEnviar is left alone.
    UnidadesAEnviar->setValue(Unidades->Value());
    CantAEnviar->setValue(Cantidad->Value());
}

Currency TdcDocumentosVentasLin::UnidadesAEnviarFromCantAEnviar() const
{
    // Only returns the units; the caller has to store them. A null CantPorEnvase is passed as 0.
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), ValueOf(UnidadesAEnviar), ValueOf(CantAEnviar),
        ValueOf(CantPorUnidadMedida), CantPorEnvase->IsNull() ? 0 : CantPorEnvase->AsFloat());
}

// ---- TdcDocumentosVentasLinComponentes

void TdcDocumentosVentasLinComponentes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Documentos Ventas Componentes");
    params.TableName = QStringLiteral("DocumentosVentasLinComponentes");
    // Extends the key of the line with LineaComponente, so one line can hold several components.
    params.PrimaryKeyFields = QStringLiteral("TipoDoc;Numero;Linea;LineaComponente");
}

void TdcDocumentosVentasLinComponentes::DefineFields()
{
    AddFields({{.field = &TipoDoc, .name = "TipoDoc", .required = true}});
    DefineSharedFields();
}

} // namespace talvo::sales
