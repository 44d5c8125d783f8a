/*
 * Builds a sales delivery note through two data components, header and lines. CreateHeader checks
 * period and customer, takes a number and fills the header; AddLine then copies number and
 * warehouse from that header, which is why the header comes first. Both work on the current header
 * record and one line counter, so an object writes one note at a time. A product line is filled
 * from the product's record, a line without product from the arguments. Amounts are worked out
 * last, from what line and header then hold.
 */
#include "sales/kvAlbaranVenta.h"

#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvVentasBuscar.h"
#include "stock/kvStock.h"

namespace talvo::sales {

using namespace controller;

// The components are children of this object and share the caller's connection. The environment is
// copied, so later changes to the caller's own do not reach it.
TpuAlbaranVenta::TpuAlbaranVenta(
    QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment)
    : QObject(owner)
    , m_env(environment)
{
    const TfwContext context {.Company = environment.Company};
    m_clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
    m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QString(), connection, context);
    m_buscarPrecios = new TkvVentasBuscarPrecioYDtos(this, connection, m_env.Company, m_env.Settings.Lookup);
    m_periodo = new TkvPeriodoProtegidoAlmacen2(this, connection);
}

TpuAlbaranVenta::~TpuAlbaranVenta() = default;

// Every check comes before the append and before the counter is asked, so a refused date or
// customer leaves no half-made header and uses up no number.
TdcAlbaranesVentasCab *TpuAlbaranVenta::CreateHeader(int serie, int cliente, const QDate &fecha, bool checkCustomer)
{
    m_periodo->Check(m_env.Company, fecha);
    selectOrRaise(*m_clientes, m_env.Company, cliente);
    // Kept before the customer can be refused, so the text is there for the caller even when the
    // checks below stop the note.
    m_customerWarning = m_clientes->MensajeAviso->AsString();
    if (m_clientes->Bloqueado->AsInteger() == 1)
        throw EStop(QStringLiteral("Cliente Bloqueado") + QStringLiteral(": ") + QString::number(cliente));
    if (m_clientes->Estatus->AsInteger() == 1)
        throw EStop(QStringLiteral("Este Cliente esta de Baja.") + QStringLiteral(": ") + QString::number(cliente));
    if (checkCustomer)
        m_clientes->CheckUseInDocument();
    m_linea = 0;

    m_cab->OpenAndAppend();
    m_cab->Serie->setAsInteger(serie);
    m_cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    m_cab->FechaCreado->setAsDateTime(now);
    m_cab->FechaActualizado->setAsDateTime(now);
    m_cab->Estado->setAsInteger(0);
    m_cab->VenCliente->setAsInteger(cliente);
    // The fields set after this call have the last word over whatever the customer's data put in
    // them.
    FillDeliveryNoteFromCustomer(*m_cab, *m_clientes, m_env.Settings.Fill);

    QString number;
    m_contadores->NextNumber(
        ccAlbaranVentas, m_cab->Serie->AsInteger(), fecha, false, QString(), m_env.Company, number);
    m_cab->Numero->setAsString(number);
    m_cab->Centro->setAsString(m_env.CentroUsuario);
    // A customer without accounting group takes the one of the settings.
    m_cab->GrupoContable->setAsString(blankText(m_clientes->GrupoContable) ? m_env.Settings.GrupoContableNego
                                                                           : m_clientes->GrupoContable->AsString());
    m_cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
    return m_cab;
}

void TpuAlbaranVenta::GetCustomerWarning(QString &text) const
{
    text = m_customerWarning;
}

TdcAlbaranesVentasLin *TpuAlbaranVenta::AddLine(const QString &producto, const QString &atributo1,
    const QString &atributo2, const QString &atributo3, const QString &descripcion, const QString &almacen,
    Currency cantidad, Currency cantAFacturar, Currency unidades, Currency precioVenta, Currency dtoLinea1,
    Currency dtoLinea2, Currency precioCosteManual, const QString &tipoIVA)
{
    m_lin->OpenAndAppend();
    // Steps of 10000: the first three lines after CreateHeader are 10000, 20000 and 30000, text
    // lines included.
    m_linea += 10000;
    m_lin->Numero->setAsString(m_cab->Numero->AsString());
    m_lin->Linea->setAsInteger(m_linea);
    m_lin->TipoIVA->setAsString(tipoIVA.isEmpty() ? m_env.Settings.TipoIVA : tipoIVA);
    m_lin->Almacen->setAsString(almacen.isEmpty() ? m_cab->Almacen->AsString() : almacen);
    m_lin->Producto->setAsString(producto);

    if (!producto.isEmpty()) {
        selectOrRaise(*m_productos, m_env.Company, producto);
        FillDeliveryNoteLineFromProduct(*m_lin, *m_productos);
        // The VAT type has to be settled with the product before the rates are set on the line.
        SetLineTipoIVA(*m_cab, *m_lin, *m_productos);
        SetLineVATRates(*m_cab, *m_lin, *m_tiposIVA);
        // An empty text leaves what the product gave; a text given replaces it.
        if (!descripcion.isEmpty())
            m_lin->Descripcion->setAsString(descripcion);
        if (!atributo1.isEmpty())
            m_lin->Atributo1->setAsString(atributo1);
        if (!atributo2.isEmpty())
            m_lin->Atributo2->setAsString(atributo2);
        if (!atributo3.isEmpty())
            m_lin->Atributo3->setAsString(atributo3);
        if (PricedMode) {
            // The search sees the quantity the line is written with, so
            // quantity prices and promotions match it.
            m_lin->Cantidad->setAsCurrency(cantidad);
            TkvPrecioYDtos result;
            // The request is built from the line itself, so product, attributes and quantity must
            // be on it by now.
            m_buscarPrecios->Execute(PriceRequestOf(*m_cab, *m_lin), result);
            m_lin->SetPrecioVenta(*m_cab, result.Precio);
            m_lin->DtoLinea1->setAsCurrency(result.Dto1);
            m_lin->DtoLinea2->setAsCurrency(result.Dto2);
            m_lin->DtoCantidad->setAsCurrency(result.DtoCantidad);
        }
    } else {
        // Without product the VAT type set above stands. The manual cost is used for such lines
        // only; on a product line the argument is ignored.
        SetLineVATRates(*m_cab, *m_lin, *m_tiposIVA);
        m_lin->Descripcion->setAsString(descripcion);
        m_lin->PrecioCosteManualDL->setAsCurrency(precioCosteManual);
    }

    m_lin->Cantidad->setAsCurrency(cantidad);
    m_lin->CantAFacturar->setAsCurrency(cantAFacturar);
    m_lin->Unidades->setAsCurrency(unidades);
    // In PricedMode the price and discount arguments are ignored, as the search has already filled
    // a product line.
    if (!PricedMode) {
        m_lin->SetPrecioVenta(*m_cab, precioVenta);
        m_lin->DtoLinea1->setAsCurrency(dtoLinea1);
        m_lin->DtoLinea2->setAsCurrency(dtoLinea2);
    }
    m_lin->GrupoContable->setAsString(m_env.Settings.GrupoContableProd);
    // Quantities, price, discounts and VAT rates must all be in place before this.
    m_lin->CalculateAmounts(*m_cab);
    return m_lin;
}

void TpuAlbaranVenta::AddTextLine(const QString &text)
{
    // The text travels as the description of a line without product, with all quantities and
    // prices at zero.
    AddLine(QString(), QString(), QString(), QString(), text, QString(), Currency(), Currency(), Currency(), Currency(),
        Currency(), Currency(), Currency(), QString());
    m_lin->Post();
}

void TpuAlbaranVenta::RecalculateLine()
{
    m_lin->CalculateAmounts(*m_cab);
}

} // namespace talvo::sales
