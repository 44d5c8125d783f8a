/*
 * Copies sales documents line by line into a new document or onto the end of an existing one.
 * BeforeProcess builds the data components on the process's own connection, ProcessItem handles
 * one source document, and AfterProcess drops the components. Within an item the source is checked
 * first, then openTarget creates or finds the header, and copyLine appends each line with its own
 * number, delivery date, quantities to send and VAT. The caller sets the public fields beforehand
 * and reads NumeroCreado afterwards; it stays empty when the item was refused.
 */
#include "sales/kvVE240.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/dmTPV.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/kvVentasBuscar.h"
#include "stock/spProductos.h"

namespace talvo::sales {

using namespace controller;

// For the field Color and the message X the text is: Error Ordenando las Líneas por "Color". Then
// come a line break and X.
QString SortLinesErrorText(const QString &field, const QString &message)
{
    return QStringLiteral("Error Ordenando las Líneas por \"") + field + QStringLiteral("\". \n") + message;
}

// The connection is also the ProcessConnection, so the components and the run work on the same
// one. A serieAbonos of 0 means that credit copies keep the source's series.
TpuCopiarPedido::TpuCopiarPedido(QObject *owner, const TSalesDocumentEnvironment &environment, int serieAbonos)
    : TfwProcessUnit(owner)
    , FechaPedidos(QDate::currentDate())
    , m_connection(new TfwConnection(this))
    , m_env(environment)
    , m_serieAbonos(serieAbonos)
{
    IncidencesTitle = QStringLiteral("Copiar Pedidos");
    ProcessConnection = m_connection;
}

TpuCopiarPedido::~TpuCopiarPedido() = default;

// Made afresh for every run and dropped at its end: the components read
// their table's definition on the open connection, which the run closes.
void TpuCopiarPedido::createComponents()
{
    // Also clears what a run that did not reach AfterProcess left behind; deleting null does
    // nothing.
    delete m_parts;
    m_parts = new QObject(this);
    // The old one was a child of the deleted m_parts; createTargetHeader makes another the first
    // time a document has a currency.
    m_cotizacion = nullptr;
    const TfwContext context {.Company = m_env.Company};
    m_clientes = TfwDataComponent::Create<TdcClientes>(m_parts, QString(), m_connection, context);
    m_dirEnvio = TfwDataComponent::Create<TdcClientesDirEnvio>(m_parts, QString(), m_connection, context);
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(m_parts, QString(), m_connection, context);
    m_cab->SetTipoDoc(sdkOrder);
    m_lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(m_parts, QString(), m_connection, context);
    m_cabOrigen = TfwDataComponent::Create<TdcDocumentosVentasCab>(m_parts, QString(), m_connection, context);
    m_linOrigen = TfwDataComponent::Create<TdcDocumentosVentasLin>(m_parts, QString(), m_connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(m_parts, QString(), m_connection, context);
    m_coste = new TspGetCosteVenta(m_parts, m_connection);
    m_vendidas = new TTPVUnidadesVendidasCliente(m_parts, m_connection, m_env.Company);
    m_devueltas = new TTPVUnidadesDevueltasCliente(m_parts, m_connection, m_env.Company);
    m_devueltasAlmacen = new TTPVUnidadesDevueltasAlmacen(m_parts, m_connection, m_env.Company);
    m_encargos = new TTPVEncargosCliente(m_parts, m_connection, m_env.Company);
    m_comision = new TkvVentasBuscarComision(m_parts, m_connection, m_env.Company, m_env.Settings.Lookup);
    m_precios = new TkvVentasBuscarPrecioYDtos(m_parts, m_connection, m_env.Company, m_env.Settings.Lookup);
    m_iva = new TkvVentasBuscarIVA(m_parts, m_connection, m_env.Company);
}

void TpuCopiarPedido::status(const QString &text)
{
    // An empty std::function throws when called, so a caller without a status display is allowed
    // for here.
    if (OnStatus)
        OnStatus(text);
}

void TpuCopiarPedido::BeforeProcess()
{
    createComponents();
    status(QStringLiteral("Copiando..."));
}

// From here until the next BeforeProcess the component pointers must not be used, as their objects
// belonged to m_parts.
void TpuCopiarPedido::AfterProcess()
{
    delete m_parts;
    m_parts = nullptr;
    status(QString());
}

// A refused source adds an incidence and returns, so DoItemProcessed is reached only after the
// lines are copied. TipoDocCreado and NombreCliente then still hold the values of an earlier item;
// NumeroCreado is the one to test.
void TpuCopiarPedido::ProcessItem()
{
    NumeroCreado.clear();
    m_cab->SetTipoDoc(TipoDoc);
    m_cabOrigen->SetTipoDoc(TipoDoc);

    if (!m_cabOrigen->SelectByPKInCompany(m_env.Company, QVariantList {TipoDoc, NumeroOrigen})
        || m_cabOrigen->IsEmpty()) {
        Incidences()->Add(NumeroOrigen + QStringLiteral(": Número de Documento Inexistente"), ikError);
        return;
    }
    if (m_cabOrigen->Conforme->AsInteger() != 1) {
        Incidences()->Add(NumeroOrigen + QStringLiteral(": Documento no Conforme"), ikWarning);
        return;
    }
    // Read in Linea order, which stays the copying order unless OrdenarLineas names another field.
    m_linOrigen->SelectWhere(m_env.Company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {TipoDoc, NumeroOrigen},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    if (m_linOrigen->IsEmpty()) {
        Incidences()->Add(NumeroOrigen + QStringLiteral(" Documento sin Lineas"), ikWarning);
        return;
    }
    const int cliente = m_cabOrigen->VenCliente->AsInteger();
    if (!m_clientes->SelectByPKInCompany(m_env.Company, cliente) || m_clientes->IsEmpty()) {
        Incidences()->Add(QString::number(cliente) + QStringLiteral(": Cliente Inexistente."), ikError);
        return;
    }
    const QString who = QString::number(cliente) + QStringLiteral(" - ") + m_clientes->Nombre->AsString();
    // A blocked or inactive customer only gives a warning; the copy goes on.
    if (m_clientes->Bloqueado->AsInteger() == 1)
        Incidences()->Add(QStringLiteral("Cliente BLOQUEADO: ") + who, ikWarning);
    if (m_clientes->Estatus->AsInteger() == 1)
        Incidences()->Add(QStringLiteral("Cliente NO ACTIVO: ") + who, ikWarning);

    int lastLinea = 0;
    if (!openTarget(lastLinea))
        return;
    sortSourceLines();
    for (m_linOrigen->First(); !m_linOrigen->Eof(); m_linOrigen->Next())
        copyLine(lastLinea);

    TipoDocCreado = m_cab->TipoDoc->AsInteger();
    NumeroCreado = m_cab->Numero->AsString();
    NombreCliente = m_cab->VenNombre->AsString();
    DoItemProcessed();
}

bool TpuCopiarPedido::openTarget(int &lastLinea)
{
    lastLinea = 0;
    if (NumeroDestino.isEmpty()) {
        createTargetHeader();
        return true;
    }
    if (!m_cab->SelectByPKInCompany(m_env.Company, QVariantList {TipoDoc, NumeroDestino}) || m_cab->IsEmpty()) {
        Incidences()->Add(NumeroDestino + QStringLiteral(": Documento Destino Inexistente."), ikError);
        return false;
    }
    m_lin->SelectWhere(m_env.Company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {TipoDoc, NumeroDestino},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    if (!m_lin->IsEmpty()) {
        m_lin->Last();
        lastLinea = m_lin->Linea->AsInteger();
    }
    return true;
}

// The order matters: the customer's data go in first, then the source's own terms overwrite them,
// and the ship-to address follows from the EnvCodigo that results.
void TpuCopiarPedido::createTargetHeader()
{
    TdcDocumentosVentasCab &o = *m_cabOrigen;
    m_cab->OpenAndAppend();
    m_cab->Centro->setValue(o.Centro->Value());
    m_cab->Fecha->setAsDateTime(QDateTime(FechaPedidos, QTime()));
    m_cab->FechaEntrega->setValue(m_cab->Fecha->Value());
    const QDateTime now = QDateTime::currentDateTime();
    m_cab->FechaCreado->setAsDateTime(now);
    m_cab->FechaActualizado->setAsDateTime(now);
    m_cab->VenCliente->setValue(o.VenCliente->Value());
    FillSalesDocumentFromCustomer(*m_cab, *m_clientes, m_env.Settings.Fill);
    for (const auto &[target, source] : std::initializer_list<std::pair<dataset::Field *, dataset::Field *>> {
             {m_cab->GrupoContable, o.GrupoContable}, {m_cab->Almacen, o.Almacen},
             {m_cab->Periodicidad, o.Periodicidad}, {m_cab->EnvCodigo, o.EnvCodigo}, {m_cab->Vendedor, o.Vendedor},
             {m_cab->GrupoComision, o.GrupoComision}, {m_cab->ModalidadComision, o.ModalidadComision},
             {m_cab->SuReferencia, o.SuReferencia}, {m_cab->Comentario, o.Comentario}})
        target->setValue(source->Value());
    // A code that is filled in must exist for this customer; raising here stops the copy before
    // the header takes a number.
    if (!blankText(m_cab->EnvCodigo))
        m_dirEnvio->SelectByPKInCompanyOrRaise(
            m_env.Company, QVariantList {m_cab->VenCliente->Value(), m_cab->EnvCodigo->Value()});
    FillSalesDocumentShipTo(*m_cab, *m_clientes, *m_dirEnvio);
    if (ComoAbono)
        m_cab->EsAbono->setAsInteger(1);
    // The rate is looked up for the new date. When the lookup fails or gives 0, Cotizacion is left
    // as it was.
    if (!blankText(m_cab->Moneda)) {
        if (!m_cotizacion)
            m_cotizacion = new TspGetCotizacionMoneda(m_parts, m_connection);
        m_cotizacion->Moneda = m_cab->Moneda->AsString();
        m_cotizacion->Fecha = m_cab->Fecha->AsDateTime();
        if (m_cotizacion->Execute() && m_cotizacion->Cotizacion != 0)
            m_cab->Cotizacion->setAsFloat(m_cotizacion->Cotizacion);
    }
    // With ComoAbono set and m_serieAbonos 7 the series is 7; with m_serieAbonos 0, or on an
    // ordinary copy, it is the source's.
    const int serie = ComoAbono && m_serieAbonos != 0 ? m_serieAbonos : o.Serie->AsInteger();
    m_cab->Serie->setAsInteger(serie);
    // The number is taken last, so that a failure in the steps above uses none up.
    QString number;
    m_contadores->NextNumber(ccPedidoVentas, serie, FechaPedidos, false, QString(), m_env.Company, number);
    m_cab->Numero->setAsString(number);
    m_cab->Post();
}

void TpuCopiarPedido::sortSourceLines()
{
    const QString field = OrdenarLineas.trimmed();
    if (field.isEmpty())
        return;
    // Only a field of the lines sorts them, on the rows already read.
    if (!m_linOrigen->DataSet()->FindField(field))
        throw EStop(SortLinesErrorText(field, QStringLiteral("El campo no existe en las líneas.")));
    // A field that exists may still refuse to sort; both failures leave as EStop with the same
    // wording.
    try {
        m_linOrigen->SetSort(field);
    } catch (const MessageError &e) {
        throw EStop(SortLinesErrorText(field, e.message()));
    }
}

// Starts from a full copy of the source line and then replaces what belongs to the new document.
// The steps build on each other: quantities come before the price request, and CalculateAmounts
// comes after both.
void TpuCopiarPedido::copyLine(int &lastLinea)
{
    TdcDocumentosVentasLin &src = *m_linOrigen;
    TdcDocumentosVentasLin &lin = *m_lin;
    lin.OpenAndAppend();
    CopyRecordFields(src.DataSet(), lin.DataSet(), QStringLiteral("Numero;Linea"), true);
    lin.Numero->setAsString(m_cab->Numero->AsString());
    // Numbers follow the copying order, not the source's own numbers: starting from 0 the lines
    // become 10000, 20000 and 30000.
    lastLinea += 10000;
    lin.Linea->setAsInteger(lastLinea);
    lin.FechaEntrega->setValue(m_cab->Fecha->Value());
    // A credit copy starts without quantities. This has to come before the assignments below,
    // which carry the zeros on to the quantities to send and to invoice.
    if (ComoAbono)
        for (dataset::Field *f : std::initializer_list<dataset::Field *> {lin.Cantidad, lin.Unidades, lin.Envases,
                 lin.CantAEnviar, lin.UnidadesAEnviar, lin.UnidadesAEnviar2Viaje, lin.EnvasesAEnviar})
            f->setAsInteger(0);
    // The whole quantity is open again: a line of 12 units gets 12 to send, even if the source had
    // only 5 left.
    lin.UnidadesAEnviar->setValue(lin.Unidades->Value());
    lin.CantAEnviar->setValue(lin.Cantidad->Value());
    lin.CantAFacturar->setValue(lin.Cantidad->Value());
    lin.EnvasesAEnviar->setValue(lin.Envases->Value());
    // These counts belong to the source line's past. Three of the TPV ones are filled again below
    // when the line has a product.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {lin.CantEnviada, lin.UnidadesEnviadas,
             lin.EnvasesEnviados, lin.TPVUniVendidas, lin.TPVUniTraspasos, lin.TPVUniDevueltas, lin.TPVUniEncargosEsp})
        f->setAsInteger(0);
    for (dataset::Field *f :
        std::initializer_list<dataset::Field *> {lin.NumeroOP, lin.PedidoCompraNumero, lin.CodPromocion})
        f->Clear();

    const bool withProduct = LineHasProduct(lin);
    if (withProduct) {
        const QString producto = lin.Producto->AsString();
        // The counts are asked for with the source document's date, not with FechaPedidos.
        const QDate day = m_cabOrigen->Fecha->AsDateTime().date();
        const int cliente = m_cab->VenCliente->AsInteger();
        lin.TPVUniVendidas->setAsCurrency(m_vendidas->Execute(cliente, producto, day));
        lin.TPVUniEncargosEsp->setAsCurrency(m_encargos->Execute(cliente, producto, day));
        // Returns are counted by customer when the customer has no AlmacenTPV, otherwise by the
        // header's AlmacenDestinoTPV.
        lin.TPVUniDevueltas->setAsCurrency(blankText(m_clientes->AlmacenTPV)
                ? m_devueltas->Execute(cliente, producto, day)
                : m_devueltasAlmacen->Execute(m_cab->AlmacenDestinoTPV->AsString(), producto, day));
    }
    Currency iva, re;
    // Looked up from the target's VAT regime and the line's VAT type, replacing the rates that
    // came over with the copy.
    m_iva->Execute(m_cab->RegimenIVA->AsInteger(), lin.TipoIVA->AsString(), iva, re);
    lin.IVA->setAsCurrency(iva);
    lin.RE->setAsCurrency(re);
    // Without ActualizarTarifas the copied price and discounts stand. The request is built from
    // the line as it is now, so its quantities must already be set.
    if (ActualizarTarifas) {
        TkvPrecioYDtos result;
        m_precios->Execute(PriceRequestOf(*m_cab, lin), result);
        lin.SetPrecioVenta(*m_cab, result.Precio);
        lin.DtoLinea1->setAsCurrency(result.Dto1);
        lin.DtoLinea2->setAsCurrency(result.Dto2);
        lin.DtoCantidad->setAsCurrency(result.DtoCantidad);
        // Modality 2 keeps this 0; for the others the commission is looked up for the new
        // document's date.
        lin.Comision->setAsInteger(0);
        if (m_cab->ModalidadComision->AsInteger() != 2)
            lin.Comision->setAsCurrency(m_comision->Execute(m_cab->GrupoComision->AsString(),
                m_cab->ModalidadComision->AsInteger(), lin.Producto->AsString(), m_cab->Fecha->AsDateTime().date()));
        lin.DtoCantidad->setAsInteger(0);
    }
    if (withProduct) {
        lin.PrecioCosteManualDL->setAsInteger(0);
        lin.PrecioCosteDL->setAsCurrency(
            m_coste->Execute(m_env.Company, lin.Producto->AsString(), lin.Almacen->AsString()));
    } else {
        lin.PrecioCosteManualDL->setValue(src.PrecioCosteManualDL->Value());
        lin.PrecioCosteDL->setValue(src.PrecioCosteManualDL->Value());
    }
    // Needs the quantities, price, discounts and VAT set above, so it comes last before Post.
    lin.CalculateAmounts(*m_cab);
    lin.Post();
    status(QStringLiteral("Creando Documento: ") + m_cab->Numero->AsString() + QStringLiteral(" - ")
        + src.Producto->AsString());
}

} // namespace talvo::sales
