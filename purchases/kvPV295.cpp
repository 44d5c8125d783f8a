// The purchase-order line appender.
#include "purchases/kvPV295.h"

#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/qmCentros.h"
#include "purchases/PurchaseOrderRules.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvOCompras.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"

namespace talvo::purchases {

namespace {

// The sales-line, work-order-line and product paths each copy these columns by name, so a name
// added here is looked up in all three sources as well as in the order line.
const char *const kFreeFields[]
    = {"LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1"};

dataset::Field *in(const dataset::DataSet &source, const char *name)
{
    return source.FieldByName(QLatin1String(name));
}

void take(TdcDocumentosComprasLin *lin, const char *name, const QVariant &value)
{
    lin->DataSet()->FieldByName(QLatin1String(name))->setValue(value);
}

void takeFrom(TdcDocumentosComprasLin *lin, const dataset::DataSet &source, const char *name)
{
    take(lin, name, in(source, name)->Value());
}

} // namespace

// Each component gets the same connection and context, so whatever AddOrderLine reads or writes
// through them runs on the caller's connection. The components are reused from one call to the
// next, which is why AddOrderLine reselects header, lines and product each time.
TkvPV295::TkvPV295(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    TfwConnection *c = connection;
    m_productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), c, m_context);
    m_cab
        = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, QStringLiteral("DocumentosComprasCab"), c, m_context);
    m_cab->SetTipoDoc(pdkOrder);
    m_lin
        = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, QStringLiteral("DocumentosComprasLin"), c, m_context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, m_context);
    m_proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), c, m_context);
    m_comun
        = new TComunDocumentosCompras(this, c, m_context.Company, TPurchaseSettings::OfCompany(c, m_context.Company));
    m_comun->OrderMode = true;
    m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("TiposIVA"), c, m_context);
    m_unidadesMed
        = TfwDataComponent::Create<TdcProductosUnidadesMed>(this, QStringLiteral("ProductosUnidadesMed"), c, m_context);
    m_centro = new TkvBuscarDatosCentro(this, c, m_context.Company);
}

TkvPV295::~TkvPV295() = default;

// Selects or creates the header, appends a line, fills it from one source and prices it. The order
// of steps matters: the tariff lookup reads the product, attributes, quantity and unit factor from
// the line, so the source must have been copied first, and the amounts can be calculated only
// after VAT, price and discounts are in place.
void TkvPV295::AddOrderLine(const TOrderLineArgs &args)
{
    const TCompanySettings settings = CompanySettings(*m_connection, m_context);
    const TkvRegistroEmpresa &company = *settings;
    int base = 0;
    if (!args.OrderNumber.isEmpty()) {
        // An existing order is posted again so that its stamp shows the change.
        m_cab->SelectByPKOrRaise(QVariantList {pdkOrder, args.OrderNumber});
        m_cab->Edit();
        m_cab->Post();
        m_lin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {pdkOrder, args.OrderNumber},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        if (!m_lin->IsEmpty()) {
            // The selection is sorted by Linea, so its last row carries the highest number. An
            // order without lines leaves base at 0.
            m_lin->Last();
            base = m_lin->Linea->AsInteger();
        }
    } else {
        int serie = args.Serie;
        QString almacen = args.Almacen;
        // The user's work centre is consulted when either value is missing, and each one is filled
        // in separately, so a series or warehouse given by the caller is kept.
        if (almacen.isEmpty() || serie == -1) {
            m_centro->Centro = State().UserCentre();
            if (m_centro->Execute(false)) {
                if (serie == -1)
                    serie = m_centro->Serie;
                if (almacen.isEmpty())
                    almacen = m_centro->Almacen;
            }
        }
        m_cab->OpenAndAppend();
        m_cab->Serie->setAsInteger(serie);
        m_cab->Fecha->setAsDateTime(args.Fecha.startOfDay());
        m_cab->Centro->setAsString(args.Centro);
        m_cab->TipoDoc->setAsInteger(pdkOrder);
        m_cab->Almacen->setAsString(almacen);
        m_cab->GrupoContable->setAsString(company.GrupoContableNego);
        // An invalid date clears the field, so the order has no delivery date rather than an odd
        // one.
        if (args.FechaEntrega.isValid())
            m_cab->FechaEntrega->setAsDateTime(args.FechaEntrega.startOfDay());
        else
            m_cab->FechaEntrega->Clear();
        m_cab->ComProveedor->setAsInteger(args.Supplier);
        if (!args.Comentario.isEmpty())
            m_cab->Comentario->setAsString(args.Comentario);
        m_proveedores->SelectByPKOrRaise(args.Supplier);
        CopySupplierToPurchaseHeader(*m_cab, *m_proveedores, company.SerieIVAExento);
        QString numero;
        // The series is read back from the header after the supplier copy, which is handed
        // SerieIVAExento. Drawing the number earlier, or from the local serie, would miss any
        // change of series made by that copy.
        m_contadores->NextNumber(
            ccPedidoCompras, m_cab->Serie->AsInteger(), args.Fecha, false, QString(), m_context.Company, numero);
        m_cab->Numero->setAsString(numero);
        m_cab->Post();
        // The line component must be open on the new number before the Append below. base stays 0
        // here, so the first line of a new order gets 10000.
        m_lin->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {pdkOrder, numero},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
    }

    // By now the header holds a warehouse of its own, taken from the arguments, the work centre or
    // the stored order, and it serves the line when the caller names none.
    const QString almacen = args.Almacen.isEmpty() ? m_cab->Almacen->AsString() : args.Almacen;
    NewOrderNumber = m_cab->Numero->AsString();

    m_lin->Append();
    m_lin->Numero->setAsString(NewOrderNumber);
    // Lines are numbered in steps of 10000 after the highest one: if the last line is 30000, the
    // new one is 40000.
    m_lin->Linea->setAsInteger(base + 10000);
    m_lin->TipoDoc->setAsInteger(m_cab->TipoDoc->AsInteger());
    m_lin->Producto->setAsString(args.Producto);
    // False for a blank code and also for a code that isn't found, so the product-only steps below
    // are skipped in both cases.
    const bool hasProduct = !args.Producto.trimmed().isEmpty() && m_productos->SelectByPK(args.Producto);
    // fromWorkOrderLine and fromProduct decide by the record m_productos holds, so the product of
    // an earlier call must not stay selected.
    if (!hasProduct)
        m_productos->SelectByPK(QVariant());

    if (args.SalesLine)
        fromSalesLine(*args.SalesLine, almacen);
    else if (args.WorkOrderLine)
        fromWorkOrderLine(*args.WorkOrderLine, args, almacen);
    else
        fromProduct(args, almacen);

    if (hasProduct)
        ApplyLineVat();
    m_lin->Proyecto->setAsString(args.Proyecto);
    // Applies to all three kinds of source. The Referencia set here is provisional, as a tariff
    // with its own reference replaces it further down.
    if (hasProduct) {
        m_lin->Referencia->setValue(m_productos->Referencia->Value());
        m_lin->IntrastatPaisOrigen->setValue(m_productos->IntrastatPaisOrigen->Value());
        m_lin->IntrastatCodigoNC->setValue(m_productos->IntraestatCodigoNC->Value());
        m_lin->DimVariantes->setValue(m_productos->DimVariantes->Value());
    }

    TTarifaCompra tarifa;
    m_comun->FindSupplierTariff(m_lin->Producto->AsString(), m_lin->Atributo1->AsString(), m_lin->Atributo2->AsString(),
        m_lin->Atributo3->AsString(), m_cab->ComProveedor->AsInteger(), ValueOf(m_lin->Cantidad),
        ValueOf(m_lin->CantPorUnidadMedida), tarifa);
    // Price and first two discounts come from the tariff for all sources; a price in the sales or
    // work-order line isn't copied.
    m_lin->PrecioCompra->setAsCurrency(tarifa.Precio);
    m_lin->DtoLinea1->setAsCurrency(tarifa.Dto1);
    m_lin->DtoLinea2->setAsCurrency(tarifa.Dto2);
    if (!tarifa.Referencia.isEmpty())
        m_lin->Referencia->setAsString(tarifa.Referencia);
    // When the tariff names a unit, its price is multiplied by that unit's factor: 2.50 with a
    // factor of 12 becomes 30.00. A factor of 0 keeps the plain tariff price set above.
    if (!tarifa.UnidadMedida.isEmpty()) {
        m_lin->UnidadMedida->setAsString(tarifa.UnidadMedida);
        m_lin->CantPorUnidadMedida->setAsCurrency(tarifa.CantPorUnidadMedida);
        if (tarifa.CantPorUnidadMedida.raw() != 0)
            m_lin->PrecioCompra->setAsCurrency(MultiplyByFactor(tarifa.CantPorUnidadMedida, tarifa.Precio));
    }
    m_lin->CalculateAmounts(m_cab);
    m_lin->Post();
}

// Reads the record the source stands on without moving it. Quantities are taken over as they are,
// with no rounding to whole purchase units as in fromProduct.
void TkvPV295::fromSalesLine(dataset::DataSet &source, const QString &almacen)
{
    for (const char *name : {"Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "CodEAN",
             "UnidadMedida", "Unidades", "Cantidad", "Envases", "CantPorEnvase"})
        takeFrom(m_lin, source, name);
    // The whole ordered amount is also proposed as the amount to receive and to invoice.
    take(m_lin, "UnidadesRecibidas", in(source, "Unidades")->Value());
    take(m_lin, "CantRecibida", in(source, "Cantidad")->Value());
    take(m_lin, "CantAFacturar", in(source, "Cantidad")->Value());
    take(m_lin, "EnvasesRecibidos", in(source, "Envases")->Value());
    // A factor of 0 isn't copied, so the line keeps the value it had.
    if (in(source, "CantPorUnidadMedida")->AsCurrency().raw() != 0)
        takeFrom(m_lin, source, "CantPorUnidadMedida");
    take(m_lin, "PedidoVentaNumero", in(source, "Numero")->Value());
    take(m_lin, "PedidoVentaLinea", in(source, "Linea")->Value());
    m_lin->Almacen->setAsString(almacen);
    takeFrom(m_lin, source, "FechaEntrega");
    takeFrom(m_lin, source, "GrupoContable");
    for (const char *name : kFreeFields)
        takeFrom(m_lin, source, name);
    // Only a line without a product takes its VAT from the source; with a product, ApplyLineVat
    // sets it afterwards.
    if (in(source, "Producto")->AsString().trimmed().isEmpty()) {
        takeFrom(m_lin, source, "TipoIVA");
        takeFrom(m_lin, source, "IVA");
    }
}

void TkvPV295::fromWorkOrderLine(dataset::DataSet &source, const TOrderLineArgs &args, const QString &almacen)
{
    for (const char *name : {"Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "UnidadMedida"})
        takeFrom(m_lin, source, name);
    // The EAN code comes from the product AddOrderLine selected, and is null when there is none.
    m_lin->CodEAN->setValue(
        m_productos->Active() && !m_productos->IsEmpty() ? m_productos->CodBarras->Value() : QVariant());
    for (TfwBCDField *f :
        {m_lin->Unidades, m_lin->UnidadesRecibidas, m_lin->Cantidad, m_lin->CantRecibida, m_lin->CantAFacturar})
        f->setAsCurrency(args.Quantity);
    m_lin->NumeroOT->setAsString(args.NumeroOT);
    if (in(source, "CantPorUnidadMedida")->AsCurrency().raw() != 0)
        takeFrom(m_lin, source, "CantPorUnidadMedida");
    m_lin->Almacen->setAsString(almacen);
    takeFrom(m_lin, source, "GrupoContable");
    for (const char *name : kFreeFields)
        takeFrom(m_lin, source, name);
    if (m_lin->Producto->AsString().trimmed().isEmpty()) {
        takeFrom(m_lin, source, "TipoIVA");
        takeFrom(m_lin, source, "IVA");
    }
}

// Works in two measures: Unidades counts base units and Cantidad counts purchase units. It relies
// on AddOrderLine having selected the product, and must also cope with none.
void TkvPV295::fromProduct(const TOrderLineArgs &args, const QString &almacen)
{
    const bool hasProduct = m_productos->Active() && !m_productos->IsEmpty();
    QString unidad;
    if (hasProduct) {
        // A product without a purchase unit is ordered in its base unit.
        unidad = m_productos->UnidadMedidaCompra->AsString();
        if (unidad.trimmed().isEmpty())
            unidad = m_productos->UnidadMedidaBase->AsString();
    }
    m_lin->UnidadMedida->setAsString(unidad);
    Currency unidadesMedida = args.Quantity;
    Currency unidadesBase = args.Quantity;
    if (!unidad.trimmed().isEmpty()) {
        // The unit must be registered for this product; otherwise the call raises and no line is
        // posted.
        m_unidadesMed->SelectByPKOrRaise(QVariantList {m_lin->Producto->AsString(), unidad});
        m_lin->CantPorEnvase->setAsFloat(m_unidadesMed->GetCantPorEnvase());
        const Currency factor = m_unidadesMed->GetCantidad();
        m_lin->CantPorUnidadMedida->setAsCurrency(factor);
        if (factor.raw() != 0) {
            // Bought only in whole purchase units.
            const double whole = std::ceil(args.Quantity.toDouble() / factor.toDouble() - 1e-9);
            // For 25 base units and a factor of 12, 25 / 12 is about 2.08 and rounds up to 3, so
            // Cantidad is 3 and Unidades 36. The 1e-9 taken off first stops floating-point noise
            // from turning an exact 3 into 4.
            unidadesMedida = Currency::fromDouble(whole);
            unidadesBase = Currency::fromDouble(factor.toDouble() * whole);
        }
    } else {
        // Without a unit the factor is stored as 0, and both measures keep the requested quantity.
        m_lin->CantPorUnidadMedida->setAsCurrency(Currency());
        m_lin->CantPorEnvase->setValue(hasProduct ? m_productos->CantPorEnvase->Value() : QVariant());
    }
    if (hasProduct) {
        m_lin->CodEAN->setValue(m_productos->CodBarras->Value());
        m_lin->Descripcion->setValue(m_productos->Nombre->Value());
        for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"})
            take(m_lin, name, m_productos->DataSet()->FieldByName(QLatin1String(name))->Value());
    }
    m_lin->Unidades->setAsCurrency(unidadesBase);
    m_lin->UnidadesRecibidas->setAsCurrency(unidadesBase);
    m_lin->Cantidad->setAsCurrency(unidadesMedida);
    m_lin->CantRecibida->setAsCurrency(unidadesMedida);
    m_lin->CantAFacturar->setAsCurrency(unidadesMedida);
    const double porEnvase = m_lin->CantPorEnvase->IsNull() ? 0 : m_lin->CantPorEnvase->AsFloat();
    const double envases = CalcEnvasesFromUnidades(unidadesMedida, 0, porEnvase);
    m_lin->Envases->setAsFloat(envases);
    m_lin->EnvasesRecibidos->setAsFloat(envases);
    m_lin->NumeroOP->setAsString(args.NumeroOP);
    m_lin->NumeroOT->setAsString(args.NumeroOT);
    m_lin->Almacen->setAsString(almacen);
    // With no source line to give a date, the line follows the header, blank included.
    m_lin->FechaEntrega->setValue(m_cab->FechaEntrega->Value());
    if (hasProduct) {
        m_lin->GrupoContable->setValue(m_productos->GrupoContable->Value());
        for (const char *name : kFreeFields)
            take(m_lin, name, m_productos->DataSet()->FieldByName(QLatin1String(name))->Value());
    }
}

// Called only with a product selected. The product and the header's VAT regime decide the type,
// and the percentage is then read from that type's record; with no type, IVA is left alone.
void TkvPV295::ApplyLineVat()
{
    LineVatTypeFromProduct(*m_lin, *m_productos, m_cab->RegimenIVA->AsInteger());
    const QString tipo = m_lin->TipoIVA->AsString().trimmed();
    if (!tipo.isEmpty()) {
        m_tiposIVA->SelectByPKOrRaise(tipo);
        m_lin->IVA->setValue(m_tiposIVA->DataSet()->FieldByName(QStringLiteral("IVA"))->Value());
    }
}

} // namespace talvo::purchases
