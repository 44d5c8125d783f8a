/*
 * Turns the output of one production order line into a product transfer between two warehouses.
 * Refusals that need only the line are raised before the transaction begins. Inside it come the
 * transfer header, the product line, a stock review, a text line describing the pallets, and the
 * transfer number written back to the output line. A stock problem is not raised: it comes back in
 * Incidences, and the function leaves without committing.
 */
#include "manufacturing/kvPR553T.h"

#include <QObject>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/ProductionLabelFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR553.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/CrearTraspaso.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo::manufacturing {

namespace {

// The statement must contain exactly these three parameters, and the caller sets the connection
// beforehand.
void openLineQuery(TfwQuery &q, const QString &sql, const TPalletTransferRequest &request)
{
    q.SetSQLText(sql);
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(request.Company);
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(request.Numero);
    q.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(request.Linea);
    q.Open();
}

} // namespace

QString NothingToTransferMessage()
{
    return QStringLiteral("No hay nada a traspasar");
}

TPalletTransferResult TransferPalletOutput(TfwConnection *connection, const TPalletTransferRequest &request)
{
    // Declared first, so it is destroyed last: the components created under it outlive the
    // transaction object on every way out.
    QObject owner;
    TfwQuery line;
    line.SetDBConnection(connection);
    openLineQuery(line,
        QStringLiteral("SELECT * FROM OrdenesProduccionEnt WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"
                       " AND Linea = :PARAM_LINEA"),
        request);
    if (line.Eof())
        throw MessageError(QStringLiteral("No existe la línea %1 de la orden de producción %2")
                               .arg(request.Linea)
                               .arg(request.Numero));
    // Both helpers read the open `line` query, which is why it is not closed after the checks. The
    // transfer line further down still takes its texts from it.
    const auto text = [&line](const char *name) { return line.FieldByName(QString::fromLatin1(name))->AsString(); };
    const auto date = [&line](const char *name) {
        auto *f = line.FieldByName(QString::fromLatin1(name));
        return f->IsNull() ? QDate() : f->AsDateTime().date();
    };
    // This is the field the closing update fills, so a line that has been transferred once is
    // refused the next time.
    if (!text("NumeroTraspaso").trimmed().isEmpty())
        throw MessageError(TransferAlreadyMadeMessage(text("NumeroTraspaso")));
    const Currency cantidad = line.FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
    if (cantidad.raw() == 0)
        throw MessageError(NothingToTransferMessage());
    const Currency unidades = line.FieldByName(QStringLiteral("Unidades"))->AsCurrency();
    const QString producto = text("Producto");
    const QString lote = text("NumeroSerie");
    const QDate caducidad = date("FechaCaducidad");

    TfwQuery pallets;
    pallets.SetDBConnection(connection);
    openLineQuery(pallets,
        QStringLiteral("SELECT CantPorPalet FROM OrdenesProduccionPalets WHERE Empresa = :PARAM_EMPRESA"
                       " AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA ORDER BY NumeroOrden"),
        request);
    // The box counts are gathered in pallet order for the summary text. They do not affect the
    // quantity transferred, which comes from the output line.
    QList<int> sizes;
    for (pallets.First(); !pallets.Eof(); pallets.Next())
        sizes << pallets.FieldByName(QStringLiteral("CantPorPalet"))->AsInteger();
    pallets.Close();

    TPalletTransferResult result;
    // From here on, the transfer and the mark on the output line belong together, and they become
    // permanent only at Commit.
    TfwTransaction transaction(*connection);
    auto *header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        &owner, QString(), connection, TfwContext {.Company = request.Company});
    header->SelectByPKInCompanyOrRaise(request.Company, request.Numero);

    purchases::TpuTraspaso transfer(&owner, connection, request.Company, header->Centro->AsString());
    TdcTraspasosProductosCab *cab = transfer.CreateHeader(
        header->Serie->AsInteger(), request.AlmacenOrigen, request.Fecha, request.AlmacenDestino);
    cab->Comentario->setAsString(header->Descripcion->AsString());
    cab->OrigenTipoDoc->setAsInteger(kTransferFromProductionOrder);
    // `OrigenNumDoc` is a whole number while the order number is text. "000123" is stored as 123;
    // "A12" does not convert, and the field is left alone. The full text is kept in the line's
    // `LibreTexto1` in either case.
    bool numeric = false;
    const int orderNumber = request.Numero.trimmed().toInt(&numeric);
    if (numeric)
        cab->OrigenNumDoc->setAsInteger(orderNumber);
    cab->Post();
    const int numeroTraspaso = cab->Numero->AsInteger();

    // AddLine takes the destination warehouse before the origin, whereas CreateHeader above takes
    // the origin first. Both are plain strings, so a swap would still compile.
    TdcTraspasosProductosLin *lin = transfer.AddLine(
        producto, text("Descripcion"), unidades, cantidad, request.AlmacenDestino, request.AlmacenOrigen);
    // The line carries what was produced, as the output line has it.
    lin->Descripcion->setAsString(text("Descripcion"));
    lin->Atributo1->setAsString(text("Atributo1"));
    lin->Atributo2->setAsString(text("Atributo2"));
    lin->Atributo3->setAsString(text("Atributo3"));
    lin->Atributo4->setAsString(text("Atributo4"));
    lin->UnidadMedida->setAsString(text("UnidadMedida"));
    lin->CantPorUnidadMedida->setAsCurrency(line.FieldByName(QStringLiteral("CantPorUnidadMedida"))->AsCurrency());
    lin->NumeroSerie->setAsString(lote);
    // A line without expiry leaves the field untouched, so no invalid date is stored.
    if (caducidad.isValid())
        lin->FechaCaducidad->setAsDateTime(QDateTime(caducidad, QTime()));
    lin->LibreTexto1->setAsString(request.Numero);
    TkvStock stock(&owner, connection, request.Company);
    // The cost is looked up for the product, batch and expiry in the origin warehouse. It must be
    // in `Precio` before CalculateAmounts runs.
    lin->Precio->setAsCurrency(stock.GetCost(producto, request.AlmacenOrigen, lote, caducidad));
    lin->CalculateAmounts();
    stock.Review(producto, request.AlmacenOrigen, lote, text("Atributo1"), text("Atributo2"), text("Atributo3"),
        caducidad, unidades, request.Fecha, 0, true);
    // The line is still being edited at this point, so it is cancelled and not posted. The header
    // has been posted but is not committed. The caller must look at Incidences, because
    // NumeroTraspaso is not set on this path.
    if (!stock.Message().trimmed().isEmpty()) {
        lin->Cancel();
        result.Incidences << stock.Message();
        return result;
    }
    lin->Post();

    // This line has no product and no quantities; it exists to carry the pallet breakdown as text
    // on the document.
    TdcTraspasosProductosLin *summary = transfer.AddLine(
        QString(), PalletSummaryText(sizes), Currency(), Currency(), request.AlmacenDestino, request.AlmacenOrigen);
    summary->Post();

    TfwQuery mark;
    mark.SetDBConnection(connection);
    mark.SetSQLText(
        QStringLiteral("UPDATE OrdenesProduccionEnt SET NumeroTraspaso = :PARAM_TRASPASO"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA"));
    // The number is stored as text, the form in which the check near the top reads it. Running the
    // update before Commit keeps a transfer from being saved without its mark.
    mark.ParamByName(QStringLiteral("PARAM_TRASPASO"))->setValue(QString::number(numeroTraspaso));
    mark.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(request.Company);
    mark.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(request.Numero);
    mark.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(request.Linea);
    mark.ExecSQL();
    transaction.Commit();
    // Filled only after Commit, so a number in the result means the transfer was committed.
    result.NumeroTraspaso = numeroTraspaso;
    return result;
}

} // namespace talvo::manufacturing
