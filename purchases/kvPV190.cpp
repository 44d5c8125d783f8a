// The purchase quote served into an order.
#include "purchases/kvPV190.h"

#include <QDateTime>

#include "framework/data/fwComponentValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmConta.h"
#include "masterdata/spAuxiliares.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::kvPV190 {

using componentvalues::intOf;
using componentvalues::moneyOf;
using componentvalues::textOf;
using componentvalues::trimmedOf;
using purchases::TdcDocumentosComprasCab;
using purchases::TdcDocumentosComprasLin;

namespace {
} // namespace

// Nothing here is deleted through these pointers: the unit is passed as owner when the components
// are created, and the struct only keeps them at hand for ProcessItem. The exchange rate
// procedure, cotizacion, stays null until a quote with a currency needs it.
struct TpuServirPresupuesto::Private {
    TdcDocumentosComprasCab *pedido = nullptr;
    TdcDocumentosComprasCab *presupuesto = nullptr;
    TdcDocumentosComprasLin *pedidoLin = nullptr;
    TdcDocumentosComprasLin *presupuestoLin = nullptr;
    TdcContadores *contadores = nullptr;
    TspGetCotizacionMoneda *cotizacion = nullptr;
};

TpuServirPresupuesto::TpuServirPresupuesto(QObject *owner, const TfwContext &context)
    : TfwProcessUnit(owner)
    , OrderDate(QDate::currentDate())
    , m_context(context)
    , d(std::make_unique<Private>())
{
    IncidencesTitle = QStringLiteral("Crear Pedido");
    m_connection = new TfwConnection(this);
    ProcessConnection = m_connection;
    m_connection->Open();
    TfwConnection *c = m_connection;
    d->pedido
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, QStringLiteral("DocumentosComprasCab"), c, m_context);
    // The same component class serves both documents; the type set here and on presupuesto is what
    // tells the order instance from the quote instance.
    d->pedido->SetTipoDoc(purchases::pdkOrder);
    d->presupuesto
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, QStringLiteral("Presupuestos"), c, m_context);
    d->presupuesto->SetTipoDoc(purchases::pdkQuote);
    d->pedidoLin
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, QStringLiteral("DocumentosComprasLin"), c, m_context);
    d->presupuestoLin
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, QStringLiteral("PresupuestosLin"), c, m_context);
    d->contadores = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, m_context);
}

// Defaulted here rather than in the header, because the unique_ptr can only delete Private where
// the struct is complete.
TpuServirPresupuesto::~TpuServirPresupuesto() = default;

// The quote is checked first and nothing is written until it has passed. OrderNumber is cleared at
// the start and filled at the end, so after any early return the caller finds it empty.
void TpuServirPresupuesto::ProcessItem()
{
    OrderNumber.clear();
    TdcDocumentosComprasCab *quote = d->presupuesto;
    TdcDocumentosComprasLin *quoteLin = d->presupuestoLin;
    if (!quote->SelectByPK(QVariantList {purchases::pdkQuote, QuoteNumber})) {
        Incidences()->Add(QuoteNumber + QStringLiteral(": Número de Presupuesto Inexistente"), ikError);
        return;
    }
    if (intOf(quote, "Conforme") != 1) {
        Incidences()->Add(QuoteNumber + QStringLiteral(": Presupuesto no Conforme"), ikWarning);
        return;
    }
    quoteLin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {purchases::pdkQuote, QuoteNumber},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    if (quoteLin->IsEmpty()) {
        Incidences()->Add(QuoteNumber + QStringLiteral(" Presupuesto sin Líneas"), ikWarning);
        return;
    }

    // The order header: the quote's values under the order's number.
    TdcDocumentosComprasCab *order = d->pedido;
    order->OpenAndAppend();
    // The order's own type, number, dates and state are assigned after this copy; set before it,
    // they could be overwritten with the quote's values.
    CopyRecordFields(quote->DataSet(), order->DataSet(), QString(), true);
    order->TipoDoc->setAsInteger(purchases::pdkOrder);
    const int serie = intOf(quote, "Serie");
    order->Serie->setAsInteger(serie);
    QString numero;
    // The number is taken only once the checks have passed, so a refused quote uses none. The
    // series comes from the quote, the date from the order.
    d->contadores->NextNumber(ccPedidoCompras, serie, OrderDate, false, QString(), m_context.Company, numero);
    order->Numero->setAsString(numero);
    if (OnStatus)
        OnStatus(QStringLiteral("Creando Pedido: ") + numero);
    order->Fecha->setAsDateTime(OrderDate.startOfDay());
    const QDateTime now = QDateTime::currentDateTime();
    order->FechaCreado->setValue(now);
    order->FechaActualizado->setValue(now);
    // A new order starts in state 0; TqrPedidosCompras raises it to 1 when it prints the first
    // copy.
    order->Estado->setAsInteger(0);
    // A reference carried over from the quote wins. Only a blank one is replaced, so quote 125
    // gives "De Presup.: 125".
    if (order->NReferencia->AsString().trimmed().isEmpty())
        order->NReferencia->setAsString(QStringLiteral("De Presup.: ") + QuoteNumber);
    const QString moneda = order->Moneda->AsString().trimmed();
    if (!moneda.isEmpty()) {
        if (!d->cotizacion)
            d->cotizacion = new TspGetCotizacionMoneda(this, m_connection);
        d->cotizacion->Moneda = moneda;
        d->cotizacion->Fecha = OrderDate.startOfDay();
        // The rate of the order date replaces the copied one only when the procedure succeeds with
        // a rate other than zero; otherwise the quote's rate stays.
        if (d->cotizacion->Execute() && d->cotizacion->Cotizacion != 0)
            order->Cotizacion->setAsFloat(d->cotizacion->Cotizacion);
    }
    order->Post();

    // Only the lines with accepted units are ordered, renumbered in order.
    TdcDocumentosComprasLin *lin = d->pedidoLin;
    // Opens the line set on the new number, so that the loop below has a data set to append to.
    lin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {purchases::pdkOrder, numero}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    int linea = 0;
    for (quoteLin->First(); !quoteLin->Eof(); quoteLin->Next()) {
        // On a quote line UnidadesRecibidas holds the accepted units. A line with zero there is
        // left out of the order and uses up no line number.
        if (moneyOf(quoteLin, "UnidadesRecibidas").raw() == 0)
            continue;
        lin->Append();
        CopyRecordFields(quoteLin->DataSet(), lin->DataSet(), QString(), true);
        lin->TipoDoc->setAsInteger(purchases::pdkOrder);
        lin->Numero->setAsString(numero);
        linea += 10000;
        lin->Linea->setAsInteger(linea);
        // The accepted units become the ordered ones and are also proposed as received: 60
        // accepted of 100 quoted gives an order line with 60 in both Unidades and
        // UnidadesRecibidas.
        lin->Unidades->setAsCurrency(moneyOf(quoteLin, "UnidadesRecibidas"));
        lin->Cantidad->setAsCurrency(moneyOf(quoteLin, "CantRecibida"));
        lin->UnidadesRecibidas->setAsCurrency(purchases::ValueOf(lin->Unidades));
        lin->CantRecibida->setAsCurrency(purchases::ValueOf(lin->Cantidad));
        lin->CantAFacturar->setAsCurrency(purchases::ValueOf(lin->Cantidad));
        // The copied amounts belong to the quoted quantity, so they are worked out again after the
        // new quantities are set and before the line is posted.
        lin->CalculateAmounts(order);
        lin->Post();
    }

    if (KeepQuote) {
        // A kept quote is closed with state 2, and its NumAlbaran field holds the number of the
        // order made from it.
        quote->Edit();
        quote->Estado->setAsInteger(2);
        quote->NumAlbaran->setAsString(numero);
        quote->Post();
    } else {
        // The loop has no step: each Delete shortens the set until it is empty. The lines go
        // before their header.
        for (quoteLin->First(); !quoteLin->IsEmpty();)
            quoteLin->Delete();
        quote->Delete();
    }
    OrderNumber = numero;
    DoItemProcessed();
}

} // namespace talvo::kvPV190
