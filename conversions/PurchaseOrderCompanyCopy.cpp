/*
 * Copies a purchase order into a sales order of the target company and writes each order's number
 * on the other. One transaction spans both companies: the purchase side is read with the caller's
 * context, the sales side is built by a TpuDocumentoVenta with the target company's settings, and
 * the purchase order is updated last. The sales header is posted before its lines, which are
 * priced against it.
 */
#include "conversions/PurchaseOrderCompanyCopy.h"

#include <QObject>

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/dmDocumentosCompras.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/SalesEditor.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvCrearDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

QString CopyPurchaseOrderToCompany(
    TfwConnection *connection, const TfwContext &context, const QString &orderNumber, const TPurchaseOrderCopy &copy)
{
    TfwTransaction transaction(*connection);
    QObject owner;
    auto *order = TfwDataComponent::Create<TdcDocumentosComprasCab>(&owner, QString(), connection, context);
    auto *lines = TfwDataComponent::Create<TdcDocumentosComprasLin>(&owner, QString(), connection, context);
    order->SetTipoDoc(pdkOrder);
    // An order is keyed by document kind and number together, so the kind goes into this key and
    // into the line filter below. An unknown order raises before the sales side is started.
    order->SelectByPKOrRaise(QVariantList {int(pdkOrder), orderNumber});
    lines->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {int(pdkOrder), orderNumber}, QVariantList {QStringLiteral("="), QStringLiteral("=")});

    QString salesNumber;
    {
        // Everything of the sales order reads, numbers and is priced in its
        // company, with that company's settings.
        sales::TpuDocumentoVenta builder(&owner, connection,
            sales::TSalesDocumentEnvironment::OfSession(
                copy.TargetCompany, *CompanySettings(*connection, copy.TargetCompany)));
        // The lines below are added with zero in their four Currency arguments, so a product's
        // price is left to the builder to find.
        builder.BuscarPrecios = true;
        sales::TdcDocumentosVentasCab *cab
            = builder.CreateHeader(sales::sdkOrder, copy.Serie, copy.Fecha, copy.Cliente, true);
        // An order without centre keeps the one the new header took.
        if (!order->Centro->AsString().trimmed().isEmpty())
            cab->Centro->setValue(order->Centro->Value());
        cab->FechaEntrega->setValue(order->FechaEntrega->Value());
        // The warehouse comes from `copy`, for the header and for every line; the purchase order's
        // own warehouse is not carried over.
        cab->Almacen->setAsString(copy.Almacen);
        cab->Moneda->setValue(order->Moneda->Value());
        cab->Cotizacion->setValue(order->Cotizacion->Value());
        cab->MonedaDecimales->setValue(order->MonedaDecimales->Value());
        cab->Comentario->setValue(order->Comentario->Value());
        cab->SuReferencia->setAsString(orderNumber);
        cab->Post();
        salesNumber = cab->Numero->AsString();

        for (lines->DataSet()->First(); !lines->DataSet()->Eof(); lines->DataSet()->Next()) {
            const QString producto = lines->Producto->AsString().trimmed();
            sales::TdcDocumentosVentasLin *lin = builder.AddLine(producto, lines->Atributo1->AsString(),
                lines->Atributo2->AsString(), lines->Atributo3->AsString(), lines->Descripcion->AsString(),
                copy.Almacen, ValueOf(lines->Cantidad), ValueOf(lines->CantAFacturar), ValueOf(lines->Unidades),
                Currency(), Currency(), Currency(), Currency(), QString());
            // A free-text line is sold at what it was bought for.
            if (producto.isEmpty() && ValueOf(lines->PrecioCompra) > Currency())
                lin->SetPrecioVenta(*cab, ValueOf(lines->PrecioCompra));
            lin->FechaEntrega->setValue(lines->FechaEntrega->Value());
            lin->CalculateAmounts(*cab);
            lin->Post();
        }
    }

    // Edited after the block above has ended and the builder with it, because this row belongs to
    // the company of `context` and not to the target company.
    order->Edit();
    order->NReferencia->setAsString(salesNumber);
    order->Post();
    transaction.Commit();
    return salesNumber;
}

} // namespace talvo::purchases
