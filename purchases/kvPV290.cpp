// A purchase order received into a new purchase delivery note.
#include "purchases/kvPV290.h"

#include <QDateTime>

#include "framework/data/fwComponentValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/spAuxiliares.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmDocumentosCompras.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"

namespace talvo::kvPV290 {

using componentvalues::copyField;
using componentvalues::dateOf;
using componentvalues::fieldOf;
using componentvalues::intOf;
using componentvalues::moneyOf;
using componentvalues::textOf;
using componentvalues::trimmedOf;
using purchases::TdcAlbaranesComprasCab;
using purchases::TdcAlbaranesComprasLin;
using purchases::TdcDocumentosComprasCab;
using purchases::TdcDocumentosComprasLin;
using purchases::ValueOf;

namespace {

// The order header's values the delivery note takes under the same names.
constexpr const char *kHeaderCopy[] = {"Centro", "ComProveedor", "ComNombre", "ComDirec1", "ComDirec2", "ComPoblacion",
    "ComCPostal", "ComEstado", "ComPais", "ComResponsable", "ComTelefono", "TipoNIF", "NIF", "NReferencia",
    "FrarProveedor", "EnvCodigo", "EnvNombre", "EnvDirec1", "EnvDirec2", "EnvPoblacion", "EnvCPostal", "EnvEstado",
    "EnvPais", "EnvResponsable", "FormaPago", "CtaPago", "RegimenIVA", "TipoIRPF", "DtoProveedor", "GrupoContable",
    "Comprador", "Almacen", "Transportista", "Portes", "IncotermsCodigo", "IncotermsPoblacion", "Moneda", "Cotizacion",
    "MonedaDecimales", "Comentario", "AplicarIPV", "IntrastatDeclarar", "IntrastatNaturaleza",
    "IntrastatModoTransporte", "IntrastatPuerto", "Operador", "LibreClave1", "LibreClave2", "LibreTexto1",
    "LibreTexto2", "LibreFecha1", "LibreEntero1", "LibreNumerico1"};

// The order line's values the delivery-note line takes under the same names
// (FechaCaducidad apart: only a real date goes).
constexpr const char *kLineCopy[] = {"Producto", "Referencia", "Descripcion", "Atributo1", "Atributo2", "Atributo3",
    "Atributo4", "Almacen", "UnidadMedida", "TipoIVA", "GrupoContable", "PrecioCompra", "DtoLinea1", "DtoLinea2",
    "DtoCantidad", "DtoProveedor", "IVA", "RE", "IPV", "CantPorUnidadMedida", "CantPorEnvase", "CodEAN", "NumeroSerie",
    "Proyecto", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1",
    "ToleranciaHumedImpur", "ToleranciaAcidez", "PesoBruto", "PesoNeto", "Volumen", "PorcRendimientoFS", "NumeroOT",
    "LineaOT", "NumeroOP", "LineaOP", "PedidoVentaNumero", "PedidoVentaLinea", "IntrastatCodigoNC",
    "IntrastatPaisOrigen", "IntrastatRegimenEstadistico", "IntrastatMasaNeta", "IntrastatUnidadSuplementaria",
    "IntrastatImporteFacturado", "IntrastatValorEstadistico", "DimVariantes"};

double floatOf(const dataset::Field *field)
{
    // A null number counts as 0, so the package arithmetic below needs no test of its own.
    return field->IsNull() ? 0 : field->AsFloat();
}

// A stored date that is neither empty nor the zero date.
bool realDate(const QDate &date)
{
    // 30 December 1899 is day zero of the usual date count, so a stored 0 reads as that day and
    // has to be treated as no date.
    return date.isValid() && date != QDate(1899, 12, 30);
}

// Ends the run after an error incidence was listed: everything rolls back.
struct ReceiptStopped { };

} // namespace

// The components are created with the unit as owner and are not deleted from here. The exchange
// rate procedure is the only one left null until it is needed.
struct TpuServirPedido::Private {
    TdcAlbaranesComprasCab *cab = nullptr;
    TdcAlbaranesComprasLin *lin = nullptr;
    TdcDocumentosComprasCab *pedido = nullptr;
    TdcDocumentosComprasLin *pedidoLin = nullptr;
    TdcContadores *contadores = nullptr;
    TdcProductos *productos = nullptr;
    TkvStock *stock = nullptr;
    TspGetCotizacionMoneda *cotizacion = nullptr;
};

TpuServirPedido::TpuServirPedido(QObject *owner, const TfwContext &context)
    : TfwProcessUnit(owner)
    , DeliveryDate(QDate::currentDate())
    , m_context(context)
    , d(std::make_unique<Private>())
{
    IncidencesTitle = QStringLiteral("Crear Albaranes");
    m_connection = new TfwConnection(this);
    ProcessConnection = m_connection;
    m_connection->Open();
    createComponents();
}

// Works on the caller's connection, which is why the unit neither opens it nor, through
// LeaveConnectionOpen, closes it after the run.
TpuServirPedido::TpuServirPedido(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TfwProcessUnit(owner)
    , DeliveryDate(QDate::currentDate())
    , m_context(context)
    , m_connection(&connection)
    , d(std::make_unique<Private>())
{
    IncidencesTitle = QStringLiteral("Crear Albaranes");
    ProcessConnection = m_connection;
    LeaveConnectionOpen = true;
    createComponents();
}

// Shared by both constructors and called at their end, because every component is tied to
// m_connection, which has to be set first.
void TpuServirPedido::createComponents()
{
    TfwConnection *c = m_connection;
    d->cab
        = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QStringLiteral("AlbaranesComprasCab"), c, m_context);
    d->lin
        = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QStringLiteral("AlbaranesComprasLin"), c, m_context);
    d->pedido
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, QStringLiteral("DocumentosComprasCab"), c, m_context);
    d->pedido->SetTipoDoc(purchases::pdkOrder);
    d->pedidoLin
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, QStringLiteral("DocumentosComprasLin"), c, m_context);
    d->contadores = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, m_context);
    d->productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), c, m_context);
    d->stock = new TkvStock(this, c, m_context.Company);
}

// Defaulted here, where Private is complete, as the unique_ptr requires.
TpuServirPedido::~TpuServirPedido() = default;

// Receives one order: it locks and checks the order, writes the note's header, passes each line
// with a received quantity to receiveLine and ends with cleanUpOrder. DeliveryNote and
// SupplierName are cleared first and filled last, so they stay empty if the run stops on the way.
void TpuServirPedido::ProcessItem()
{
    DeliveryNote.clear();
    SupplierName.clear();
    // Another session receiving the same order waits here until this run
    // ends, and then reads what it left: one order is never received twice.
    {
        TfwQuery lock;
        lock.SetDBConnection(m_connection);
        // Setting the state to itself changes no value; the statement is run for the row lock it
        // takes. It has to come before the order is read, or the quantities could be those from
        // before another session's receipt.
        lock.SetSQLText(QStringLiteral("UPDATE DocumentosComprasCab SET Estado = Estado WHERE Empresa = :PARAM_EMPRESA"
                                       " AND TipoDoc = 2 AND Numero = :PARAM_NUMERO"));
        lock.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
        lock.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(OrderNumber);
        lock.ExecSQL();
    }
    TdcDocumentosComprasCab *order = d->pedido;
    TdcDocumentosComprasLin *orderLin = d->pedidoLin;
    if (!order->SelectByPK(QVariantList {purchases::pdkOrder, OrderNumber})) {
        Incidences()->Add(OrderNumber + QStringLiteral(": Número de Pedido Inexistente"), ikError);
        return;
    }
    if (intOf(order, "Conforme") != 1) {
        Incidences()->Add(OrderNumber + QStringLiteral(": Pedido no Conforme"), ikWarning);
        return;
    }
    orderLin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {purchases::pdkOrder, OrderNumber},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    if (orderLin->IsEmpty()) {
        Incidences()->Add(OrderNumber + QStringLiteral(" Pedido sin Lineas"), ikWarning);
        return;
    }
    bool toReceive = false;
    // Stops at the first line with a received quantity. Without this check an order with nothing
    // to receive would still use up a number and leave a note without lines.
    for (orderLin->First(); !orderLin->Eof() && !toReceive; orderLin->Next())
        toReceive = ValueOf(orderLin->CantRecibida).raw() != 0;
    if (!toReceive) {
        Incidences()->Add(OrderNumber + QStringLiteral(" No hay lineas Pendientes con Cantidad Recibida"), ikWarning);
        return;
    }

    // The delivery-note header.
    TdcAlbaranesComprasCab *cab = d->cab;
    cab->OpenAndAppend();
    const int serie = intOf(order, "Serie");
    cab->Serie->setAsInteger(serie);
    QString numero;
    // Taken after all the checks, so a refused order uses no number. The series is the order's,
    // the date that of the delivery.
    d->contadores->NextNumber(ccAlbaranCompras, serie, DeliveryDate, false, QString(), m_context.Company, numero);
    cab->Numero->setAsString(numero);
    if (OnStatus)
        OnStatus(QStringLiteral("Creando Albaran: ") + numero);
    cab->Fecha->setAsDateTime(DeliveryDate.startOfDay());
    cab->ProvAlbaran->setAsString(SupplierNote);
    cab->NumPedido->setAsString(OrderNumber);
    const QDateTime now = QDateTime::currentDateTime();
    cab->FechaCreado->setValue(now);
    cab->FechaActualizado->setValue(now);
    // Brings over the currency and the order's rate among the rest, so the currency block below
    // has to follow it: it reads the currency from the note and may replace the rate.
    for (const char *name : kHeaderCopy)
        copyField(order, name, cab, name);
    const QString moneda = cab->Moneda->AsString().trimmed();
    if (!moneda.isEmpty()) {
        if (!d->cotizacion)
            d->cotizacion = new TspGetCotizacionMoneda(this, m_connection);
        d->cotizacion->Moneda = moneda;
        d->cotizacion->Fecha = DeliveryDate.startOfDay();
        // Without a successful call and a rate other than zero, the note keeps the rate copied
        // from the order.
        if (d->cotizacion->Execute() && d->cotizacion->Cotizacion != 0)
            cab->Cotizacion->setAsFloat(d->cotizacion->Cotizacion);
    }
    // The header is posted before the lines, which take their number from it.
    cab->Post();
    // Opens the lines of the new number, so that receiveLine has a data set to append to.
    d->lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));

    try {
        int linea = 0;
        for (orderLin->First(); !orderLin->Eof(); orderLin->Next()) {
            if (ValueOf(orderLin->CantRecibida).raw() == 0)
                continue;
            linea += 10000;
            receiveLine(linea);
        }
    } catch (const ReceiptStopped &) {
        // The incidence has already been listed where the exception was thrown. Returning here
        // skips the clean-up of the order and leaves DeliveryNote empty.
        return;
    }
    // Waits until all lines are received, because it may delete order lines and goes by the
    // quantities that receiveLine has left in them.
    cleanUpOrder();

    DeliveryNote = numero;
    SupplierName = cab->ComNombre->AsString();
    DoItemProcessed();
}

// Turns the current order line into a line of the note. The order line is reduced first, then the
// remaining values are copied, stock and expiry are checked and the note line is posted. It works
// on the cursor of the caller's loop and must not move it.
void TpuServirPedido::receiveLine(int linea)
{
    TdcAlbaranesComprasCab *cab = d->cab;
    TdcAlbaranesComprasLin *lin = d->lin;
    TdcDocumentosComprasLin *orderLin = d->pedidoLin;
    lin->Append();
    lin->Numero->setAsString(cab->Numero->AsString());
    lin->Linea->setAsInteger(linea);

    // The received quantities, and what stays pending, from the order line
    // before it changes.
    const Currency unidades = ValueOf(orderLin->Unidades);
    const Currency cantidad = ValueOf(orderLin->Cantidad);
    const double envases = floatOf(orderLin->Envases);
    const Currency unidadesRecibidas = ValueOf(orderLin->UnidadesRecibidas);
    const Currency cantRecibida = ValueOf(orderLin->CantRecibida);
    const double envasesRecibidos = floatOf(orderLin->EnvasesRecibidos);
    // A line of kind 1 goes into the note with zero quantities, whatever the order line holds, and
    // so skips the stock check below as well.
    if (orderLin->LineKind() == 1) {
        lin->Unidades->setAsCurrency(Currency());
        lin->Cantidad->setAsCurrency(Currency());
        lin->CantAFacturar->setAsCurrency(Currency());
        lin->CantPdte->setAsCurrency(Currency());
        lin->Envases->setAsFloat(0);
    } else {
        lin->Unidades->setAsCurrency(unidadesRecibidas);
        lin->Cantidad->setAsCurrency(cantRecibida);
        lin->CantAFacturar->setAsCurrency(ValueOf(orderLin->CantAFacturar));
        lin->Envases->setAsFloat(envasesRecibidos);
        // Pending values are set only when no more arrived than was ordered, so they never turn
        // negative: 4 of 10 received leaves 6 pending, while 12 of 10 sets nothing.
        if (unidadesRecibidas <= unidades)
            lin->UnidadesPdtes->setAsCurrency(unidades - unidadesRecibidas);
        if (cantRecibida <= cantidad)
            lin->CantPdte->setAsCurrency(cantidad - cantRecibida);
        if (envasesRecibidos <= envases)
            lin->EnvasesPdtes->setAsFloat(envases - envasesRecibidos);
    }

    // The order line keeps what is still pending and proposes it next time.
    orderLin->Edit();
    // The totals add up over successive receipts: 4 received now on top of 3 from before gives 7.
    // cleanUpOrder later uses the quantity total to tell a received line from one that never was.
    orderLin->TotCantRecibida->setAsCurrency(ValueOf(orderLin->TotCantRecibida) + cantRecibida);
    orderLin->TotUnidadesRecibidas->setAsCurrency(ValueOf(orderLin->TotUnidadesRecibidas) + unidadesRecibidas);
    orderLin->TotEnvasesRecibidos->setAsFloat(floatOf(orderLin->TotEnvasesRecibidos) + envasesRecibidos);
    Currency restoUnidades = unidades;
    if (unidadesRecibidas <= unidades)
        restoUnidades = unidades - unidadesRecibidas;
    Currency restoCantidad = cantidad - cantRecibida;
    double restoEnvases = envases - envasesRecibidos;
    // Once units or quantity are used up, the whole line counts as finished and all three rests
    // become 0. With 12 received of 10 the rest of the quantity is -2, so the line closes with
    // nothing pending.
    if (restoUnidades.raw() <= 0 || restoCantidad.raw() <= 0) {
        restoUnidades = Currency();
        restoCantidad = Currency();
        restoEnvases = 0;
    }
    orderLin->Unidades->setAsCurrency(restoUnidades);
    orderLin->Cantidad->setAsCurrency(restoCantidad);
    orderLin->Envases->setAsFloat(restoEnvases);
    // What is left becomes both the ordered and the proposed quantity: after 4 of 10, the line
    // shows 6 ordered and 6 to receive.
    orderLin->UnidadesRecibidas->setAsCurrency(restoUnidades);
    orderLin->CantRecibida->setAsCurrency(restoCantidad);
    orderLin->CantAFacturar->setAsCurrency(restoCantidad);
    orderLin->EnvasesRecibidos->setAsFloat(restoEnvases);
    orderLin->Post();

    // None of the quantities changed above is in this list, so copying after the order line has
    // been posted does not touch the note's figures.
    for (const char *name : kLineCopy)
        copyField(orderLin, name, lin, name);
    if (realDate(dateOf(orderLin, "FechaCaducidad")))
        lin->FechaCaducidad->setValue(orderLin->FechaCaducidad->Value());
    // Each note line keeps the number and line of the order it came from, which still tells its
    // origin if the order is later deleted.
    lin->PedidoCompraNumero->setAsString(orderLin->Numero->AsString());
    lin->PedidoCompraLinea->setAsInteger(orderLin->Linea->AsInteger());
    // Needs the quantities, prices, discounts and tax percentages already in place, so it follows
    // the copy.
    lin->CalculateAmounts(cab);

    // The stock entry and the expiry date.
    const QString producto = trimmedOf(lin, "Producto");
    const QDate fecha = DeliveryDate;
    // A line without units or without product has no stock to check and goes straight on to the
    // expiry date.
    if (ValueOf(lin->Unidades).raw() != 0 && !producto.isEmpty()) {
        d->productos->SelectByPKOrRaise(producto);
        // The units are passed with their sign turned, so a receipt of 4 goes in as -4.
        const bool accepted = d->stock->Check(producto, textOf(lin, "Almacen"), textOf(lin, "NumeroSerie"),
            textOf(lin, "Atributo1"), textOf(lin, "Atributo2"), textOf(lin, "Atributo3"), dateOf(lin, "FechaCaducidad"),
            Currency() - ValueOf(lin->Unidades), fecha, intOf(lin, "DimVariantes"), false, true);
        const QString message = d->stock->Message();
        // A refusal ends the run with the message as an error; if the entry is accepted, any
        // message is only listed as a warning.
        if (!accepted) {
            Incidences()->Add(message, ikError);
            throw ReceiptStopped();
        }
        if (!message.isEmpty())
            Incidences()->Add(message, ikWarning);
    }
    const QDate caducidad = dateOf(lin, "FechaCaducidad");
    // Goods that expire on the delivery date itself are refused too: with a delivery on the 10th,
    // an expiry on the 10th stops the run and one on the 11th passes.
    if (realDate(caducidad) && fecha >= caducidad) {
        Incidences()->Add(QStringLiteral("Producto : ") + producto + QStringLiteral(" - Fecha Caducidad, ")
                + QStringLiteral("El valor de este campo no puede ser inferior o igual al campo %s")
                      .replace(QStringLiteral("%s"), cab->Fecha->DisplayName()),
            ikError);
        // By now the note's header, any earlier lines and this order line have been posted, so the
        // run relies on the rollback to undo them.
        throw ReceiptStopped();
    }
    lin->Post();

    // The product remembers its last supplier and, priced on its last cost,
    // reviews its sales prices.
    if (!producto.isEmpty() && d->productos->SelectByPK(producto)) {
        TdcProductos *p = d->productos;
        const int proveedor = intOf(cab, "ComProveedor");
        // The product is written only when the supplier really changes, which spares a needless
        // update on repeated purchases.
        if (p->ProveedorUltimo->AsInteger() != proveedor) {
            p->Edit();
            p->ProveedorUltimo->setAsInteger(proveedor);
            p->Post();
        }
        if (p->PriceBase() == 3) {
            p->RecalculateSalesTariff(true, true);
            p->RecalculateSpecialTariffs(true);
        }
    }
}

// Settles what remains of the order after a receipt. Without history, finished lines are removed
// and an order left without lines is deleted; with history, all lines stay and the order is marked
// once nothing is pending.
void TpuServirPedido::cleanUpOrder()
{
    TdcDocumentosComprasCab *order = d->pedido;
    TdcDocumentosComprasLin *orderLin = d->pedidoLin;
    const bool keepHistory = CompanySettings(*m_connection, m_context)->PedidosComprasGuardarHistorico;
    if (!keepHistory) {
        orderLin->First();
        while (!orderLin->Eof()) {
            // A line still pending proposes its full rest for the next receipt. This also resets
            // lines passed over this time: 6 pending with 0 received goes back to 6 proposed.
            if (ValueOf(orderLin->Cantidad).raw() > 0) {
                orderLin->Edit();
                orderLin->UnidadesRecibidas->setAsCurrency(ValueOf(orderLin->Unidades));
                orderLin->CantRecibida->setAsCurrency(ValueOf(orderLin->Cantidad));
                // Reads the field set on the line before, so it ends up equal to the pending
                // quantity.
                orderLin->CantAFacturar->setAsCurrency(ValueOf(orderLin->CantRecibida));
                orderLin->EnvasesRecibidos->setAsFloat(floatOf(orderLin->Envases));
                // The amounts follow the reduced quantity, and the two Intrastat values below take
                // the new line amount, so this call has to come first.
                orderLin->CalculateAmounts(order);
                orderLin->IntrastatImporteFacturado->setAsCurrency(ValueOf(orderLin->Importe));
                orderLin->IntrastatValorEstadistico->setAsCurrency(ValueOf(orderLin->Importe));
                orderLin->Post();
                orderLin->Next();
            } else if (ValueOf(orderLin->TotCantRecibida).raw() != 0) {
                // There is no Next after the deletion, because the following row moves into the
                // current place; stepping on would skip it.
                orderLin->Delete();
            } else {
                // A line with no quantity that never received anything, such as a plain text line,
                // is neither pending nor finished and stays in the order.
                orderLin->Next();
            }
        }
    }
    // Reached when every line was finished and removed; the header then goes too, and there is
    // nothing left to update.
    if (orderLin->IsEmpty()) {
        order->Delete();
        return;
    }
    bool allReceived = true;
    // A single line with a quantity above 0 is enough to keep the order open, so the loop ends
    // there.
    for (orderLin->First(); !orderLin->Eof() && allReceived; orderLin->Next())
        allReceived = ValueOf(orderLin->Cantidad).raw() <= 0;
    order->Edit();
    // State 2 is set only when history is kept and nothing is pending; a partly received order
    // keeps the state it had.
    if (keepHistory && allReceived)
        order->Estado->setAsInteger(2);
    // Holds the latest note only: a second partial receipt replaces the number written by the
    // first.
    order->NumAlbaran->setAsString(d->cab->Numero->AsString());
    order->Post();
}

} // namespace talvo::kvPV290
