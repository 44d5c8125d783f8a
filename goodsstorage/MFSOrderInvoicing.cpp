/*
 * Turns a storage production order into a sales delivery note within one transaction. The overload
 * taking a TfwContext builds the sales environment from the session and hands over to the one
 * taking a ready environment, which opens the transaction and calls writeNote. That reads the
 * order, posts the note's header, then passes the process, a blank line and the products to
 * invoice one by one through addLine. An exception thrown while writing ends as an empty number,
 * with a message unless the user stopped it.
 */
#include "goodsstorage/MFSOrderInvoicing.h"

#include <QDateTime>
#include <QObject>

#include "framework/data/fwContext.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "goodsstorage/dmMFS.h"
#include "platform/core/Currency.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DatabaseError.h"
#include "sales/SalesEditor.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"

namespace talvo::goodsstorage {

namespace {

// One line of the note: the builder's product, VAT and price rules, then
// the lot and the stock check of what leaves the warehouse.
void addLine(sales::TpuAlbaranVenta &note, TkvStock &stock, const QString &producto, const QString &descripcion,
    const QString &almacen, Currency cantidad, const QString &lote, const QDate &caducidad)
{
    sales::TdcAlbaranesVentasLin *lin = note.AddLine(producto, {}, {}, {}, descripcion, almacen, cantidad, cantidad,
        cantidad, Currency(), Currency(), Currency(), Currency(), {});
    if (!lote.isEmpty()) {
        lin->NumeroSerie->setAsString(lote);
        if (caducidad.isValid())
            lin->FechaCaducidad->setAsDateTime(QDateTime(caducidad, QTime()));
        else
            lin->FechaCaducidad->Clear();
    }
    // The check reads lot, expiry and units back from the line, so it has to follow the code that
    // sets them. It comes before Post so that a cancelled shortage leaves the line unposted. The
    // blank line (no product, quantity 0) skips it, and so does a process with a net weight of 0.
    if (!producto.isEmpty() && cantidad > Currency()) {
        stock.Check(lin->Producto->AsString(), lin->Almacen->AsString(), lin->NumeroSerie->AsString(),
            lin->Atributo1->AsString(), lin->Atributo2->AsString(), lin->Atributo3->AsString(),
            lin->FechaCaducidad->AsDate(), lin->Unidades->AsCurrency(), note.Header()->Fecha->AsDate(),
            lin->DimVariantes->AsInteger(), true, true);
    }
    lin->Post();
}

QString writeNote(TfwConnection &connection, const sales::TSalesDocumentEnvironment &environment,
    const TMFSDeliveryNoteRequest &request, const TfwAsk &ask)
{
    // The components, the note and the stock checker hang from this local owner, so they are freed
    // on return and equally when an exception leaves the function.
    QObject owner;
    const TfwContext context {.Company = environment.Company};
    auto *orden = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(&owner, QString(), &connection, context);
    auto *productos
        = TfwDataComponent::Create<TdcMFSOrdenesProduccionProductosAFacturar>(&owner, QString(), &connection, context);
    orden->SelectByPKOrRaise(request.Orden);

    auto *note = new sales::TpuAlbaranVenta(&owner, &connection, environment);
    note->PricedMode = true;
    auto *stock = new TkvStock(&owner, &connection, environment.Company);
    stock->Ask = ask;

    sales::TdcAlbaranesVentasCab *cab
        = note->CreateHeader(request.Serie, orden->Cliente->AsInteger(), request.Fecha, false);
    cab->NumPedido->setAsString(orden->Numero->AsString());
    cab->Centro->setAsString(orden->Centro->AsString());
    // The central warehouse is only a fallback for a header that CreateHeader left without one;
    // the lines take request.Almacen whatever the header says.
    if (cab->Almacen->AsString().isEmpty())
        cab->Almacen->setAsString(environment.Settings.AlmacenCentral);
    cab->GrupoContable->setAsString(environment.Settings.GrupoContableNego);
    cab->LibreTexto2->setAsString(QStringLiteral("MFS"));
    cab->Comentario->setAsString(QStringLiteral("OP: ") + orden->Numero->AsString());
    cab->Post();
    const QString numero = cab->Numero->AsString();

    addLine(*note, *stock, orden->Proceso->AsString(), orden->ProcesoDescripcion->AsString(), request.Almacen,
        Currency::fromDouble(orden->PesoNeto->AsFloat()), {}, {});
    addLine(*note, *stock, {}, {}, request.Almacen, Currency(), {}, {});
    if (productos->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("Linea"), request.Orden, QStringLiteral("="))) {
        for (productos->First(); !productos->Eof(); productos->Next()) {
            addLine(*note, *stock, productos->Producto->AsString(), productos->Descripcion->AsString(), request.Almacen,
                productos->Cantidad->AsCurrency(), productos->NumeroSerie->AsString(),
                productos->FechaCaducidad->AsDate());
        }
    }
    return numero;
}

} // namespace

QString CreateDeliveryNote(TfwConnection &connection, const sales::TSalesDocumentEnvironment &environment,
    const TMFSDeliveryNoteRequest &request, QString &failure, const TfwAsk &ask)
{
    failure.clear();
    try {
        // Declared inside the try so that an exception destroys it, uncommitted, before a handler
        // runs: the note is already undone when `failure` is filled in.
        TfwTransaction transaction(connection);
        const QString numero = writeNote(connection, environment, request, ask);
        transaction.Commit();
        return numero;
    } catch (const dataset::Abort &) {
        // The user stopped it (a stock shortage cancelled): nothing to say.
    } catch (const MessageError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    return QString();
}

QString CreateDeliveryNote(TfwConnection &connection, const TfwContext &context, const TMFSDeliveryNoteRequest &request,
    QString &failure, const TfwAsk &ask)
{
    sales::TSalesDocumentEnvironment environment;
    try {
        // The settings are read before the transaction is opened, so a failure here leaves nothing
        // to undo.
        environment
            = sales::TSalesDocumentEnvironment::OfSession(context.Company, *CompanySettings(connection, context));
    } catch (const MessageError &e) {
        failure = e.message();
        return QString();
    }
    return CreateDeliveryNote(connection, environment, request, failure, ask);
}

} // namespace talvo::goodsstorage
