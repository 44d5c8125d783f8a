/*
 * Turns one purchase delivery note into a sales note, a stock transfer or an entries journal, and
 * records on the note which document came of it. The three conversions share one shape: open a
 * transaction, load the note through openSourceNote, write the new header, walk the lines in Linea
 * order, write the link with linkNote and commit. A throw on the way skips the Commit. The
 * conversions do not look at a link the note already has and would overwrite it, so asking with
 * PurchaseNoteLinkQuestion is up to the caller.
 */
#include "conversions/PurchaseNoteConversions.h"

#include <QObject>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "purchases/CrearTraspaso.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/kvAlbaranesCompras.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "stock/StockDocuments.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "sales/SalesEditor.h"

namespace talvo::purchases {

namespace {

// The note and its lines in Linea order, on `owner`.
struct TSourceNote {
    TdcAlbaranesComprasCab *cab = nullptr;
    TdcAlbaranesComprasLin *lin = nullptr;
};

// Both components hang on `owner`, so the returned pointers are valid just as long as the
// conversion's local QObject. An unknown number raises here, before a header or a counter has been
// touched; a note without lines is no error and gives an empty `lin`.
TSourceNote openSourceNote(QObject &owner, TfwConnection *connection, const TfwContext &context, const QString &numero)
{
    TSourceNote note;
    note.cab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QString(), connection, context);
    note.lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(&owner, QString(), connection, context);
    note.cab->SelectByPKOrRaise(QVariantList {numero});
    note.lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    return note;
}

// The link to the new document, written once it and its lines are posted.
void linkNote(TdcAlbaranesComprasCab &cab, int empresa, TLinkedDocumentKind kind, const QString &numero)
{
    // Switched off before Edit and Post, so that the saved change is the link and nothing else.
    // The component belongs to the running conversion, so the flag is not put back.
    cab.StampUpdates = false;
    cab.Edit();
    cab.DestinoEmpresa->setAsInteger(empresa);
    cab.DestinoTipoDoc->setAsInteger(kind);
    cab.DestinoNumDoc->setAsString(numero);
    cab.Post();
}

} // namespace

// An empty result tells the caller there is nothing to ask. The trim serves the test alone: the
// text shows `destino` as it was passed.
QString PurchaseNoteLinkQuestion(const QString &destino, bool transfer)
{
    if (destino.trimmed().isEmpty())
        return QString();
    return (transfer ? QStringLiteral("Este Albarán de Compra ya esta vinculado con el Documento: ")
                     : QStringLiteral("Este albarán de compra ya esta vinculado con el Documento: "))
        + destino + QStringLiteral(". ¿Desea continuar?");
}

// The sales header is posted before the first line, because its number is needed for the link and
// the lines are priced and totalled against it. Centre, posting group and currency come from the
// purchase note; customer, series, date and warehouse come from `args`.
QString CreateSalesNoteFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToSales &args, const sales::TSalesDocumentEnvironment &environment)
{
    TfwTransaction transaction(*connection);
    QObject owner;
    const TfwContext source {.Company = environment.Company};
    const TSourceNote note = openSourceNote(owner, connection, source, numero);
    TdcAlbaranesComprasCab &cab = *note.cab;
    TdcAlbaranesComprasLin &lin = *note.lin;

    sales::TpuAlbaranVenta builder(&owner, connection, environment);
    // The AddLine calls below pass zero in their four Currency arguments, so a product line's
    // price has to come from the builder and not from the purchase line.
    builder.PricedMode = true;
    sales::TdcAlbaranesVentasCab *sales = builder.CreateHeader(args.Serie, args.Cliente, args.Fecha, true);
    // These assignments replace what CreateHeader put there. They must stay ahead of the Post and
    // the line loop, since SetPrecioVenta and CalculateAmounts take this header as their argument.
    sales->Centro->setValue(cab.Centro->Value());
    sales->GrupoContable->setValue(cab.GrupoContable->Value());
    sales->Almacen->setAsString(args.Almacen);
    sales->Moneda->setValue(cab.Moneda->Value());
    sales->Cotizacion->setValue(cab.Cotizacion->Value());
    sales->MonedaDecimales->setValue(cab.MonedaDecimales->Value());
    // The way back from the sales note: a fixed key in LibreClave2 and, next to it, the purchase
    // note's number in LibreTexto2.
    sales->LibreClave2->setAsString(QStringLiteral("#AC#"));
    sales->LibreTexto2->setAsString(numero);
    sales->Post();
    const QString salesNumber = sales->Numero->AsString();

    for (lin.DataSet()->First(); !lin.DataSet()->Eof(); lin.DataSet()->Next()) {
        const QString producto = lin.Producto->AsString().trimmed();
        // A product line shows the product's name, whatever the purchase
        // line called it.
        sales::TdcAlbaranesVentasLin *line
            = builder.AddLine(producto, lin.Atributo1->AsString(), lin.Atributo2->AsString(), lin.Atributo3->AsString(),
                producto.isEmpty() ? lin.Descripcion->AsString() : QString(), lin.Almacen->AsString(),
                ValueOf(lin.Cantidad), ValueOf(lin.CantAFacturar), ValueOf(lin.Unidades), Currency(), Currency(),
                Currency(), Currency(), QString());
        line->GrupoContable->setValue(lin.GrupoContable->Value());
        // For text lines alone. One bought at 12.50 is sold at 12.50; one at zero or below keeps
        // the price AddLine gave it. A product line bought at 12.50 does not come in here.
        if (producto.isEmpty() && ValueOf(lin.PrecioCompra) > Currency())
            line->SetPrecioVenta(*sales, ValueOf(lin.PrecioCompra));
        // Last step before the Post, so that the amounts take in the price set just above.
        line->CalculateAmounts(*sales);
        line->Post();
    }

    linkNote(cab, environment.Company, ldkVenta, salesNumber);
    transaction.Commit();
    return salesNumber;
}

// Adds no transaction of its own: it builds the environment from the session and leaves the work
// to the overload above.
QString CreateSalesNoteFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToSales &args, int company, const TkvRegistroEmpresa &settings)
{
    return CreateSalesNoteFromPurchaseNote(
        connection, numero, args, sales::TSalesDocumentEnvironment::OfSession(company, settings));
}

// The header goes out of the note's own warehouse, but each line goes out of the warehouse on that
// purchase line, so one transfer can draw from several. All of them arrive at AlmacenDestino.
int CreateTransferFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToTransfer &args, const TPurchaseNoteEnvironment &environment)
{
    TfwTransaction transaction(*connection);
    QObject owner;
    const TfwContext source {.Company = environment.Company};
    const TSourceNote note = openSourceNote(owner, connection, source, numero);
    TdcAlbaranesComprasCab &cab = *note.cab;
    TdcAlbaranesComprasLin &lin = *note.lin;

    TpuTraspaso builder(&owner, connection, environment.Company, environment.CentroUsuario);
    TdcTraspasosProductosCab *transfer
        = builder.CreateHeader(args.Serie, cab.Almacen->AsString(), args.Fecha, args.AlmacenDestino);
    transfer->Centro->setValue(cab.Centro->Value());
    // The note's number is stored twice: as text here, and as an integer in OrigenNumDoc, which
    // needs StockDocumentNumber to convert it.
    transfer->DocumentoExterno->setAsString(numero);
    transfer->OrigenEmpresa->setAsInteger(environment.Company);
    transfer->OrigenTipoDoc->setAsInteger(ldkCompra);
    transfer->OrigenNumDoc->setAsInteger(StockDocumentNumber(numero));
    transfer->Post();
    const int transferNumber = transfer->Numero->AsInteger();

    for (lin.DataSet()->First(); !lin.DataSet()->Eof(); lin.DataSet()->Next()) {
        // Units come before quantity in this AddLine, while the sales builder takes the quantity
        // first. Check the order when copying a call from one to the other.
        TdcTraspasosProductosLin *line
            = builder.AddLine(lin.Producto->AsString().trimmed(), lin.Descripcion->AsString(), ValueOf(lin.Unidades),
                ValueOf(lin.Cantidad), args.AlmacenDestino, lin.Almacen->AsString());
        // Replaces the price AddLine left, and has to come before CalculateAmounts for the amounts
        // to follow it.
        line->Precio->setAsCurrency(ValueOf(lin.PrecioNetoDL));
        line->CalculateAmounts();
        line->Post();
    }

    linkNote(cab, environment.Company, ldkTraspaso, QString::number(transferNumber));
    transaction.Commit();
    return transferNumber;
}

// Lines are checked and written in the same pass, so a missing product on the third line is found
// when two lines are already posted; the uncommitted transaction takes those back. The journal
// header is made on the first line, which is why a note without lines uses no counter number.
TPurchaseNoteEntry ExportPurchaseNoteToCompany(
    TfwConnection *connection, const QString &numero, int empresaDestino, const TPurchaseNoteEnvironment &environment)
{
    TPurchaseNoteEntry entry;
    entry.Empresa = empresaDestino;
    const bool otherCompany = entry.Empresa != environment.Company;

    TfwTransaction transaction(*connection);
    QObject owner;
    const TfwContext source {.Company = environment.Company};
    auto *empresas = TfwDataComponent::Create<TdcEmpresa>(&owner, QString(), connection, source);
    // One component serves two lookups. The origin company's name is copied into a string before
    // the second lookup moves the row; that second one is there to raise when the destination
    // company does not exist.
    empresas->SelectByPKOrRaise(QVariantList {environment.Company});
    const QString companyName = empresas->Nombre->AsString();
    empresas->SelectByPKOrRaise(QVariantList {entry.Empresa});

    const TSourceNote note = openSourceNote(owner, connection, source, numero);
    TdcAlbaranesComprasCab &cab = *note.cab;
    TdcAlbaranesComprasLin &lin = *note.lin;
    // Created for the origin company, yet used with SelectByPKInCompany, which is given the
    // destination company on each call.
    auto *almacenes = TfwDataComponent::Create<TdcAlmacenes>(&owner, QString(), connection, source);
    auto *productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), connection, source);
    // The journal's rows belong to the destination company.
    const TfwContext destination {.Company = entry.Empresa};
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), connection, destination);
    auto *journal = TfwDataComponent::Create<TdcDiarioMovProductosCab>(&owner, QString(), connection, destination);
    auto *lines = TfwDataComponent::Create<TdcDiarioMovProductosLin>(&owner, QString(), connection, destination);
    const QString destino = QString::number(entry.Empresa);

    int linea = 0;
    for (lin.DataSet()->First(); !lin.DataSet()->Eof(); lin.DataSet()->Next()) {
        const QString almacen = lin.Almacen->AsString().trimmed();
        const QString producto = lin.Producto->AsString().trimmed();
        if (otherCompany) {
            // A blank warehouse or product code is let through, here and in the next test: just
            // filled codes must exist in the destination.
            if (!almacen.isEmpty() && !almacenes->SelectByPKInCompany(entry.Empresa, QVariantList {almacen}))
                RaiseStop(
                    QStringLiteral("No Exiete el Almacen: ") + almacen + QStringLiteral(" en la empresa ") + destino);
            if (!producto.isEmpty() && !productos->SelectByPKInCompany(entry.Empresa, QVariantList {producto}))
                RaiseStop(
                    QStringLiteral("No Exiete el Producto: ") + producto + QStringLiteral(" en la empresa ") + destino);
        }
        // True on the first pass alone, as `linea` has grown by 10000 before the second. The
        // header is therefore written once, and after the first line has passed its checks.
        if (linea == 0) {
            journal->OpenAndAppend();
            journal->Serie->setValue(cab.Serie->Value());
            journal->CodDiario->setAsInteger(0);
            journal->Fecha->setValue(cab.Fecha->Value());
            journal->Centro->setValue(cab.Centro->Value());
            journal->DocumentoExterno->setAsString(numero);
            journal->Motivo->setAsString(QStringLiteral("Compra de ") + companyName);
            journal->OrigenEmpresa->setAsInteger(environment.Company);
            journal->OrigenTipoDoc->setAsInteger(ldkCompra);
            journal->OrigenNumDoc->setAsInteger(StockDocumentNumber(numero));
            QString number;
            // The number comes from the destination company's counter for this journal, with the
            // note's series and date. The counter returns text, and the journal is keyed by an
            // integer.
            contadores->NextNumber(StockJournalCounterCode(0), cab.Serie->AsInteger(), cab.Fecha->AsDateTime().date(),
                false, QString(), entry.Empresa, number);
            journal->Numero->setAsInteger(StockDocumentNumber(number));
            journal->Post();
            entry.Numero = journal->Numero->AsInteger();
        }
        // The journal lines get numbers of their own, 10000, 20000, 30000 and so on, whatever
        // Linea the purchase lines had.
        linea += 10000;
        lines->OpenAndAppend();
        lines->CodDiario->setValue(journal->CodDiario->Value());
        lines->Numero->setAsInteger(entry.Numero);
        lines->Linea->setAsInteger(linea);
        lines->Producto->setValue(lin.Producto->Value());
        lines->Descripcion->setValue(lin.Descripcion->Value());
        lines->Atributo1->setValue(lin.Atributo1->Value());
        lines->Atributo2->setValue(lin.Atributo2->Value());
        lines->Atributo3->setValue(lin.Atributo3->Value());
        lines->Atributo4->setValue(lin.Atributo4->Value());
        lines->UnidadMedida->setValue(lin.UnidadMedida->Value());
        lines->Almacen->setValue(lin.Almacen->Value());
        lines->Unidades->setValue(lin.Unidades->Value());
        lines->Cantidad->setValue(lin.Cantidad->Value());
        lines->NumeroSerie->setValue(lin.NumeroSerie->Value());
        lines->FechaCaducidad->setValue(lin.FechaCaducidad->Value());
        lines->Envases->setValue(lin.Envases->Value());
        lines->CantPorEnvase->setValue(lin.CantPorEnvase->Value());
        lines->CantPorUnidadMedida->setValue(lin.CantPorUnidadMedida->Value());
        lines->LibreTexto1->setAsString(numero);
        // The entry carries the goods' cost, as a transfer of them does.
        lines->Precio->setAsCurrency(ValueOf(lin.PrecioNetoDL));
        lines->CalculateAmounts();
        lines->Post();
    }

    // Zero means the loop never ran. The note then stays unlinked, and the commit closes a
    // transaction in which nothing was written.
    if (entry.Numero != 0)
        linkNote(cab, entry.Empresa, ldkEntradaSalida, QString::number(entry.Numero));
    transaction.Commit();
    return entry;
}

} // namespace talvo::purchases
