/*
 * Makes a quote or order row by row for code that has no window. The header call loads the
 * customer, then fills and numbers a new header row; each line call appends a row that takes its
 * document key, default warehouse and delivery date from that header. The components share one
 * connection and one company, and both calls hand back a row that is filled but not posted.
 * CreateHeader has to come first, since AddLine reads the current header and carries on the line
 * counter that CreateHeader resets.
 */
#include "sales/kvCrearDocumentosVentas.h"

#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/kvVentasBuscar.h"

namespace talvo::sales {

using namespace controller;

TpuDocumentoVenta::TpuDocumentoVenta(
    QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context {.Company = m_env.Company};
    m_clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QString(), connection, context);
    m_buscarPrecios = new TkvVentasBuscarPrecioYDtos(this, connection, m_env.Company, m_env.Settings.Lookup);
}

TpuDocumentoVenta::~TpuDocumentoVenta() = default;

// The customer checks stand before the append and before the counter is asked, so a refused
// customer leaves no row behind and uses up no number.
TdcDocumentosVentasCab *TpuDocumentoVenta::CreateHeader(
    int tipoDoc, int serie, const QDate &fecha, int cliente, bool checkCustomer)
{
    selectOrRaise(*m_clientes, m_env.Company, cliente);
    if (m_clientes->Bloqueado->AsInteger() == 1)
        throw EStop(QStringLiteral("Cliente Bloqueado") + QStringLiteral(": ") + QString::number(cliente));
    if (m_clientes->Estatus->AsInteger() == 1)
        throw EStop(QStringLiteral("Este Cliente esta de Baja.") + QStringLiteral(": ") + QString::number(cliente));
    if (checkCustomer)
        m_clientes->CheckUseInDocument();
    // Numbering starts again with each header: AddLine adds 10000 before use, so the lines get
    // 10000, 20000, 30000.
    m_linea = 0;

    m_cab->SetTipoDoc(tipoDoc);
    m_cab->OpenAndAppend();
    m_cab->TipoDoc->setAsInteger(tipoDoc);
    m_cab->Serie->setAsInteger(serie);
    m_cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    m_cab->FechaCreado->setAsDateTime(now);
    m_cab->FechaActualizado->setAsDateTime(now);
    m_cab->Estado->setAsInteger(0);
    m_cab->VenCliente->setAsInteger(cliente);
    // Has to run before the numbering: the customer's data may change Serie, and the counter below
    // reads the series back from the row instead of using the argument.
    FillSalesDocumentFromCustomer(*m_cab, *m_clientes, m_env.Settings.Fill);

    QString number;
    // A quote draws from ccPresupuestoVentas, any other kind from ccPedidoVentas.
    m_contadores->NextNumber(tipoDoc == sdkQuote ? ccPresupuestoVentas : ccPedidoVentas, m_cab->Serie->AsInteger(),
        fecha, false, QString(), m_env.Company, number);
    m_cab->Numero->setAsString(number);
    m_cab->Centro->setAsString(m_env.CentroUsuario);
    // The company's group is the fallback; a customer with a group of its own replaces it.
    m_cab->GrupoContable->setAsString(m_env.Settings.GrupoContableNego);
    if (!blankText(m_clientes->GrupoContable))
        m_cab->GrupoContable->setAsString(m_clientes->GrupoContable->AsString());
    // Set after the customer fill, so the central warehouse stands whatever the fill wrote.
    m_cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
    return m_cab;
}

TdcDocumentosVentasLin *TpuDocumentoVenta::AddLine(const QString &producto, const QString &atributo1,
    const QString &atributo2, const QString &atributo3, const QString &descripcion, const QString &almacen,
    Currency cantidad, Currency cantAFacturar, Currency unidades, Currency precioVenta, Currency dtoLinea1,
    Currency dtoLinea2, Currency precioCosteManual, const QString &tipoIVA)
{
    m_lin->OpenAndAppend();
    m_linea += 10000;
    m_lin->Linea->setAsInteger(m_linea);
    m_lin->Numero->setAsString(m_cab->Numero->AsString());
    m_lin->TipoDoc->setAsInteger(m_cab->TipoDoc->AsInteger());
    // Set before the product branch, whose rules may still replace it; on a line without a product
    // this code decides the VAT rates.
    m_lin->TipoIVA->setAsString(tipoIVA.isEmpty() ? m_env.Settings.TipoIVA : tipoIVA);
    m_lin->Almacen->setAsString(almacen.isEmpty() ? m_cab->Almacen->AsString() : almacen);
    m_lin->Producto->setAsString(producto);

    if (!producto.isEmpty()) {
        selectOrRaise(*m_productos, m_env.Company, producto);
        FillSalesDocumentLineFromProduct(*m_lin, *m_productos);
        // Given texts go in after the product fill and so win over it; an empty one leaves what
        // the fill wrote.
        if (!descripcion.isEmpty())
            m_lin->Descripcion->setAsString(descripcion);
        SetSalesDocumentLineTipoIVA(*m_cab, *m_lin, *m_productos);
        SetSalesDocumentLineVATRates(*m_cab, *m_lin, *m_tiposIVA);
        if (!atributo1.isEmpty())
            m_lin->Atributo1->setAsString(atributo1);
        if (!atributo2.isEmpty())
            m_lin->Atributo2->setAsString(atributo2);
        if (!atributo3.isEmpty())
            m_lin->Atributo3->setAsString(atributo3);
        if (BuscarPrecios) {
            TkvPrecioYDtos result;
            m_buscarPrecios->Execute(PriceRequestOf(*m_cab, *m_lin), result);
            m_lin->SetPrecioVenta(*m_cab, result.Precio);
            m_lin->DtoLinea1->setAsCurrency(result.Dto1);
            m_lin->DtoLinea2->setAsCurrency(result.Dto2);
            m_lin->DtoCantidad->setAsCurrency(result.DtoCantidad);
        }
    } else {
        SetSalesDocumentLineVATRates(*m_cab, *m_lin, *m_tiposIVA);
        m_lin->Descripcion->setAsString(descripcion);
        // The manual cost is used on lines without a product only; with a product the argument is
        // ignored.
        m_lin->PrecioCosteManualDL->setAsCurrency(precioCosteManual);
    }

    m_lin->Cantidad->setAsCurrency(cantidad);
    m_lin->CantAFacturar->setAsCurrency(cantAFacturar);
    m_lin->Unidades->setAsCurrency(unidades);
    if (!BuscarPrecios) {
        m_lin->SetPrecioVenta(*m_cab, precioVenta);
        m_lin->DtoLinea1->setAsCurrency(dtoLinea1);
        m_lin->DtoLinea2->setAsCurrency(dtoLinea2);
    }
    m_lin->FechaEntrega->setValue(m_cab->FechaEntrega->Value());
    m_lin->GrupoContable->setAsString(m_env.Settings.GrupoContableProd);
    // Comes last because the amounts rest on the quantities, price, discounts and VAT rates set
    // above.
    m_lin->CalculateAmounts(*m_cab);
    return m_lin;
}

} // namespace talvo::sales
