/*
 * Takes the CSV files of the handhelds' device folders into the database as delivery notes,
 * quotes, orders and bill collections. Execute runs importFiles over the list in one transaction,
 * then moves the files to Ok, or to Error when something throws. importFiles creates the data
 * components that the other steps share, skips a file taken before and hands the parsed contents
 * to the import methods. These rely on customerExists leaving the customer selected, and they post
 * a header before its lines, which carry its number. Unknown customers, products and bills become
 * incidences and do not stop the run.
 */
#include "pos/HandheldReceive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <type_traits>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "pos/HandheldProgram.h"
#include "pos/dmiGes.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"
#include "treasury/BillRoutines.h"
#include "treasury/dmEfectos.h"

namespace talvo::pos {

namespace {

constexpr int kLineStep = 10000;
constexpr int kDevices = 99;

// A line made in the current document, to which an equal later line of the
// file adds its quantity.
struct MadeLine {
    int linea = 0;
    QString producto;
    QString descripcion;
    QString memo;
    Currency dto1;
    // Zero while no priced line has joined. The first price to arrive is stored here, and from
    // then on a line with a different non-zero price gets its own line.
    Currency precio;
};

} // namespace

// Goes through the device folders in number order, 001in to 099in, and lists each by name. A
// device without a folder is passed over, and the suffix test ignores case, so .csv and .CSV both
// count.
QStringList HandheldDeviceFiles(const QString &folder)
{
    QStringList files;
    for (int n = 1; n <= kDevices; ++n) {
        const QDir device(QDir(folder).filePath(ZeroPadInt(3, n) + QStringLiteral("in")));
        if (!device.exists())
            continue;
        for (const QString &name : device.entryList(QDir::Files, QDir::Name))
            if (QFileInfo(name).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
                files << device.filePath(name);
    }
    return files;
}

QStringList FetchHandheldDeviceFiles(const QString &folder, const TfwAsk &ask)
{
    // A file left by an earlier run would otherwise still be there after this one and pass for its
    // result. The return value is ignored because having no such file is normal.
    QFile::remove(QDir(folder).filePath(QStringLiteral("INCIDENCIAS.TXT")));
    // Waits, since the folders are listed straight afterwards. The result is not checked: when the
    // program fails to start, files already in the folders are still returned.
    RunHandheldProgram(folder, true, ask);
    return HandheldDeviceFiles(folder);
}

// Takes the three characters before the last "in/" of the path. In "/x/007in/CABECERAS.CSV" that
// "in/" is at 6, so mid(3, 3) gives "007". The last match is used so that a parent folder ending
// in "in" does no harm. With no match, or fewer than three characters before it, the device is
// empty.
QString HandheldDeviceOf(const QString &path)
{
    const QString normal = QDir::fromNativeSeparators(path);
    const int at = normal.lastIndexOf(QLatin1String("in/"), -1, Qt::CaseInsensitive);
    return at >= 3 ? normal.mid(at - 3, 3) : QString();
}

// Device "007" and document 42 give "007-000042". The headers store this in OrigenNumDoc, and the
// result list shows it as the reference.
QString HandheldOrigin(const QString &device, int numDoc)
{
    return device + u'-' + ZeroPadInt(6, numDoc);
}

// ---------------------------------------------------------------------------
// THandheldReceive

struct THandheldReceive::Private {
    Private(THandheldReceive &owner, TfwConnection &connection, const TfwContext &context)
        : q(owner)
        , connection(connection)
        , context(context)
    {
    }

    void importFiles(const QStringList &files);
    void importDeliveryNotes(const TiGesDocumentos &documents, const QString &device);
    void importQuotesAndOrders(const TiGesDocumentos &documents, const QString &device);
    void importCollections(const TiGesRecibos &recibos, const QString &device);
    bool customerExists(int cliente);
    // Cab is the header of a delivery note or of a quote or order. The templates work on the
    // fields that both types name alike.
    template<class Cab> void fillCommonHeader(Cab &cab, const TiGesCabecera &c, const QString &device);
    template<class Cab> void fillShipToAndPayment(Cab &cab, const TiGesCabecera &c);
    template<class Cab, class Lin> void importLines(Cab &cab, Lin &lin, const TiGesCabecera &c);
    void task(const QString &text) const
    {
        if (q.OnStatus)
            q.OnStatus(text);
    }

    // The owner holds the caller's options (folder, series, centre, bank, manual product) and
    // receives the results and incidences.
    THandheldReceive &q;
    TfwConnection &connection;
    TfwContext context;
    TCompanySettings settings;
    // The component pointers from here down are set by importFiles and belong to a QObject local
    // to it, so they can be used only while that call is running.
    TdcClientes *clientes = nullptr;
    TdcClientesDirEnvio *dirEnvio = nullptr;
    TdcProductos *productos = nullptr;
    TdcContadores *contadores = nullptr;
    TdcTiposIVA *tiposIVA = nullptr;
    TdcFormasPago *formasPago = nullptr;
    TdcEfectos *efectos = nullptr;
    sales::TdcAlbaranesVentasCab *albCab = nullptr;
    sales::TdcAlbaranesVentasLin *albLin = nullptr;
    sales::TdcDocumentosVentasCab *docCab = nullptr;
    sales::TdcDocumentosVentasLin *docLin = nullptr;
    TkvStock *stock = nullptr;
};

THandheldReceive::THandheldReceive(TfwConnection &connection, const TfwContext &context)
    : d(std::make_unique<Private>(*this, connection, context))
{
}

THandheldReceive::~THandheldReceive() = default;

void THandheldReceive::Execute(const QStringList &files)
{
    if (files.isEmpty())
        throw EStop(QStringLiteral("No hay Datos Pendientes de Recibir"));
    Resultado.clear();
    Incidences.clear();
    // Moves the whole list, including files that importFiles skipped. A failed move only produces
    // a warning, because by then the transaction has already ended one way or the other.
    const auto moveAll = [this, &files](const QString &subfolder) {
        for (const QString &path : files) {
            const QFileInfo info(path);
            const QString warning = MoveImportedFile(info.absolutePath(), info.fileName(), subfolder);
            if (!warning.isEmpty() && OnWarning)
                OnWarning(warning);
        }
    };
    try {
        d->task(QStringLiteral("Leyendo Datos PDA... "));
        if (!d->connection.Connected())
            d->connection.Open();
        // Declared inside the try block so that unwinding destroys it before the handler runs; the
        // files are moved to Error only after the transaction is over.
        TfwTransaction transaction(d->connection);
        d->importFiles(files);
        d->task(QStringLiteral("Guardando Datos... "));
        transaction.Commit();
    } catch (...) {
        // Results gathered before the error describe documents that were not committed, so they
        // are dropped. Incidences stay, as they may help to explain the failure.
        Resultado.clear();
        moveAll(QStringLiteral("Error"));
        throw;
    }
    // Stands after the try block: a file reaches Ok only once the commit has succeeded, and an
    // exception raised here does not send the list to Error as well.
    moveAll(QStringLiteral("Ok"));
}

void THandheldReceive::Private::importFiles(const QStringList &files)
{
    settings = CompanySettings(connection, context);
    // Parent of the components created below; its destructor frees them when the method returns or
    // throws.
    QObject parts;
    clientes = TfwDataComponent::Create<TdcClientes>(&parts, QString(), &connection, context);
    dirEnvio = TfwDataComponent::Create<TdcClientesDirEnvio>(&parts, QString(), &connection, context);
    productos = TfwDataComponent::Create<TdcProductos>(&parts, QString(), &connection, context);
    contadores = TfwDataComponent::Create<TdcContadores>(&parts, QString(), &connection, context);
    tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(&parts, QString(), &connection, context);
    formasPago = TfwDataComponent::Create<TdcFormasPago>(&parts, QString(), &connection, context);
    efectos = TfwDataComponent::Create<TdcEfectos>(&parts, QString(), &connection, context);
    // Must agree with the Cartera 0 that importCollections uses in its search.
    efectos->SetCartera(0);
    albCab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(&parts, QString(), &connection, context);
    albLin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(&parts, QString(), &connection, context);
    docCab = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(&parts, QString(), &connection, context);
    docLin = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(&parts, QString(), &connection, context);
    stock = new TkvStock(&parts, &connection, context.Company);

    TImportedFiles record(connection, context.Company, QLatin1String(kImportHandheldReceive));
    const TiGesStatus status = [this](const QString &text) { task(text); };
    for (const QString &path : files) {
        const QString name = QFileInfo(path).fileName().toUpper();
        // Other CSV files in the list are not opened by this loop, yet Execute still moves them
        // with the rest.
        if (name != QLatin1String("CABECERAS.CSV") && name != QLatin1String("COBROS.CSV"))
            continue;
        const QString device = HandheldDeviceOf(path);
        // The path relative to the folder keeps devices apart: 007in/CABECERAS.CSV and
        // 008in/CABECERAS.CSV are separate entries although the file names are equal.
        const QString recorded = QDir(q.Folder).relativeFilePath(path);
        const QString hash = ImportedFileHash({path});
        // Name and content hash are checked together, so a new file under a used name is still
        // imported. A repeated one is reported and skipped, which is no error, and it ends in Ok
        // like the others.
        if (record.Contains(recorded, hash)) {
            q.Incidences << AlreadyImportedText(recorded);
            continue;
        }
        if (name == QLatin1String("CABECERAS.CSV")) {
            TiGesDocumentos documents;
            documents.LoadFromFile(path, status);
            task(QStringLiteral("Procesando Albaranes... "));
            // The same parsed documents are passed twice. This call takes types A and F, and the
            // later one takes P; a document of another type is left out by both without an
            // incidence.
            importDeliveryNotes(documents, device);
            task(QStringLiteral("Procesando Pedidos... "));
            importQuotesAndOrders(documents, device);
        } else {
            task(QStringLiteral("Leyendo Cobros... "));
            TiGesRecibos recibos;
            recibos.LoadFromFile(path, status);
            task(QStringLiteral("Procesando Cobros... "));
            importCollections(recibos, device);
        }
        // Written through the connection that carries the transaction and only after the contents
        // went in, so an undone run does not mark the file as taken and it can be received again.
        record.Record(recorded, hash);
    }
    clientes = nullptr;
    stock = nullptr;
}

// More than a test: on success the shared clientes component stands on this customer, and the
// fillers called afterwards read their data from it. Call it for the document's customer before
// filling a header.
bool THandheldReceive::Private::customerExists(int cliente)
{
    return clientes->SelectByPK(cliente) && !clientes->IsEmpty();
}

template<class Cab>
void THandheldReceive::Private::fillCommonHeader(Cab &cab, const TiGesCabecera &c, const QString &device)
{
    cab.PreciosConIVAIncluido->setAsInteger(0);
    cab.Fecha->setAsDateTime(QDateTime(c.Fecha, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    cab.FechaCreado->setAsDateTime(now);
    cab.FechaActualizado->setAsDateTime(now);
    cab.Comentario->setAsString(c.Comentario);
    cab.OrigenNumDoc->setAsString(HandheldOrigin(device, c.NumDoc));
    cab.SuReferencia->setAsString(c.SuReferencia);
    cab.Centro->setAsString(q.Centro);
    // importLines copies this warehouse from the header to each new line.
    cab.Almacen->setAsString(settings->AlmacenCentral);
    cab.GrupoContable->setAsString(settings->GrupoContableNego);
    cab.VenCliente->setAsInteger(c.Cliente);
}

template<class Cab> void THandheldReceive::Private::fillShipToAndPayment(Cab &cab, const TiGesCabecera &c)
{
    // The address is looked up by customer and code together. An empty or unknown code leaves the
    // header as the customer's data filled it, without an incidence.
    if (!c.EnvCodigo.isEmpty() && dirEnvio->SelectByPK(QVariantList {c.Cliente, c.EnvCodigo}) && !dirEnvio->IsEmpty()) {
        cab.EnvCodigo->setAsString(c.EnvCodigo);
        // The fillers take different header types, so the choice has to be made at compile time;
        // an ordinary if would have to compile both calls for either type.
        if constexpr (std::is_same_v<Cab, sales::TdcDocumentosVentasCab>)
            sales::FillSalesDocumentShipTo(cab, *clientes, *dirEnvio);
        else
            sales::FillDeliveryNoteShipTo(cab, *clientes, *dirEnvio);
    }
    // Assigned even when the file has no salesperson, unlike the payment method below, which
    // replaces the header's value only if it is not blank and exists.
    cab.Vendedor->setAsString(c.Vendedor);
    if (!c.FormaPago.trimmed().isEmpty() && formasPago->SelectByPK(c.FormaPago) && !formasPago->IsEmpty())
        cab.FormaPago->setAsString(c.FormaPago);
}

void THandheldReceive::Private::importDeliveryNotes(const TiGesDocumentos &documents, const QString &device)
{
    // Built once from the company settings and reused for each customer fill in the loop.
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);
    for (const TiGesDocumento &document : documents.Items) {
        const TiGesCabecera &c = document.Cabecera;
        if (c.Tipo != QLatin1String("A") && c.Tipo != QLatin1String("F"))
            continue;
        if (!customerExists(c.Cliente)) {
            q.Incidences << QStringLiteral("Cliente: ") + QString::number(c.Cliente) + QStringLiteral(" No Existe.");
            continue;
        }
        sales::TdcAlbaranesVentasCab &cab = *albCab;
        cab.OpenAndAppend();
        fillCommonHeader(cab, c, device);
        cab.Estado->setAsInteger(1);
        sales::FillDeliveryNoteFromCustomer(cab, *clientes, fill);
        fillShipToAndPayment(cab, c);
        // After the customer's data, so that the chosen series stays.
        if (c.Tipo == QLatin1String("F")) {
            // Type F differs from A in two ways: it takes the invoice series, and it brings the
            // amount already collected.
            cab.Serie->setAsInteger(q.SerieFacturas);
            cab.ImporteCobrado->setAsCurrency(c.ImporteCobrado);
        } else {
            cab.Serie->setAsInteger(q.SerieVentas);
        }
        QString numero;
        // The counter depends on the series and the document date, so the series has to be final
        // before this call.
        contadores->NextNumber(
            ccAlbaranVentas, cab.Serie->AsInteger(), c.Fecha, false, QString(), context.Company, numero);
        cab.Numero->setAsString(numero);
        // The header goes in before its lines, which importLines stores under the number just
        // assigned.
        cab.Post();
        q.Resultado << TPosImportedDocument {.TipoDoc = QStringLiteral("Albaran"),
            .NumPedido = numero,
            .NombreCliente = cab.VenNombre->AsString(),
            .Fecha = QDateTime(c.Fecha, QTime()),
            .SuReferencia = cab.OrigenNumDoc->AsString()};
        importLines(cab, *albLin, c);
    }
}

void THandheldReceive::Private::importQuotesAndOrders(const TiGesDocumentos &documents, const QString &device)
{
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);
    for (const TiGesDocumento &document : documents.Items) {
        const TiGesCabecera &c = document.Cabecera;
        if (c.Tipo != QLatin1String("P"))
            continue;
        if (!customerExists(c.Cliente)) {
            q.Incidences << QStringLiteral("Cliente: ") + QString::number(c.Cliente) + QStringLiteral(" No Existe.");
            continue;
        }
        // 1 is a quote and 2 an order. The same flag picks the counter and the name in the result
        // list, so the three must stay in step.
        const int tipoDoc = c.Presupuesto ? 1 : 2;
        sales::TdcDocumentosVentasCab &cab = *docCab;
        // Set on the component before the record is opened, and again on the field below, because
        // the type is part of the key by which importLines finds a line.
        cab.SetTipoDoc(tipoDoc);
        cab.OpenAndAppend();
        cab.TipoDoc->setAsInteger(tipoDoc);
        fillCommonHeader(cab, c, device);
        cab.Estado->setAsInteger(0);
        cab.Serie->setAsInteger(q.SerieVentas);
        sales::FillSalesDocumentFromCustomer(cab, *clientes, fill);
        fillShipToAndPayment(cab, c);
        QString numero;
        // The series is read back from the header, not from SerieVentas, because the customer's
        // data is filled in after the series was set. The number thus belongs to the series the
        // header ends up with.
        contadores->NextNumber(c.Presupuesto ? ccPresupuestoVentas : ccPedidoVentas, cab.Serie->AsInteger(), c.Fecha,
            false, QString(), context.Company, numero);
        cab.Numero->setAsString(numero);
        cab.Post();
        q.Resultado << TPosImportedDocument {
            .TipoDoc = c.Presupuesto ? QStringLiteral("Presupuesto") : QStringLiteral("Pedido"),
            .NumPedido = numero,
            .NombreCliente = cab.VenNombre->AsString(),
            .Fecha = QDateTime(c.Fecha, QTime()),
            .SuReferencia = cab.OrigenNumDoc->AsString()};
        importLines(cab, *docLin, c);
    }
}

// Turns the file's lines into document lines, adding a line to an earlier equal one where
// possible. The header must already be posted: its number, VAT regime, IPV flag and warehouse are
// read from it.
template<class Cab, class Lin> void THandheldReceive::Private::importLines(Cab &cab, Lin &lin, const TiGesCabecera &c)
{
    // True for quotes as well as orders, since both use the same line type. Those lines have the
    // type in their key and also keep quantities still to be sent.
    constexpr bool kOrder = std::is_same_v<Lin, sales::TdcDocumentosVentasLin>;
    const QString numero = cab.Numero->AsString();
    const int regimen = cab.RegimenIVA->AsInteger();
    const bool ipv = cab.AplicarIPV->AsInteger() == 1;
    QList<MadeLine> made;
    int linea = 0;
    const auto selectLine = [&](int number) {
        if constexpr (kOrder)
            lin.SelectByPKOrRaise(QVariantList {cab.TipoDoc->AsInteger(), numero, number});
        else
            lin.SelectByPKOrRaise(QVariantList {numero, number});
    };
    for (const TiGesLinea &l : c.Lineas) {
        // The manual product code stands for a line without a product. Such a line keeps its own
        // text, quantity and price, and is never joined with another.
        QString producto = l.Producto;
        if (!q.ProductoManual.isEmpty() && producto.compare(q.ProductoManual, Qt::CaseInsensitive) == 0)
            producto.clear();
        const Currency cant = Currency::fromDouble(l.Cantidad);
        // A zero price marks goods that are delivered but not invoiced: they count in Cantidad and
        // not in CantAFacturar.
        const bool priced = l.Precio != Currency();

        // An equal line of this document takes the quantity.
        const auto equal = std::find_if(made.begin(), made.end(), [&](const MadeLine &m) {
            return !producto.isEmpty() && m.producto == producto && m.descripcion == l.Descripcion && m.memo == l.Memo
                && m.dto1 == l.DtoLinea1 && (m.precio == l.Precio || m.precio == Currency() || l.Precio == Currency());
        });
        if (equal != made.end()) {
            // The component may stand on another line made since, so the matching one is selected
            // again by its key before the edit.
            selectLine(equal->linea);
            lin.Edit();
            lin.Cantidad->setAsCurrency(lin.Cantidad->AsCurrency() + cant);
            lin.Unidades->setAsCurrency(lin.Unidades->AsCurrency() + cant);
            if constexpr (kOrder) {
                lin.CantAEnviar->setAsCurrency(lin.CantAEnviar->AsCurrency() + cant);
                lin.UnidadesAEnviar->setAsCurrency(lin.UnidadesAEnviar->AsCurrency() + cant);
            }
            // A free line leaves both the price and the quantity to invoice alone; without this
            // test it would reset the price to zero.
            if (priced) {
                lin.CantAFacturar->setAsCurrency(lin.CantAFacturar->AsCurrency() + cant);
                lin.SetPrecioVenta(cab, l.Precio);
                equal->precio = l.Precio;
            }
            lin.CalculateAmounts(cab);
            lin.Post();
            continue;
        }

        // Only new lines advance the number, so they run 10000, 20000 and so on without a gap for
        // joined ones.
        linea += kLineStep;
        lin.OpenAndAppend();
        if constexpr (kOrder)
            lin.TipoDoc->setAsInteger(cab.TipoDoc->AsInteger());
        lin.Numero->setAsString(numero);
        lin.Linea->setAsInteger(linea);
        lin.GrupoContable->setAsString(settings->GrupoContableProd);
        lin.Almacen->setAsString(cab.Almacen->AsString());
        // A default for lines without a product. It is set before the product lookup, which can
        // then put the product's own VAT type in its place.
        if (regimen < 2)
            lin.TipoIVA->setAsString(settings->TipoIVA);
        lin.Producto->setAsString(producto);
        if (!producto.isEmpty()) {
            if (productos->SelectByPK(producto) && !productos->IsEmpty()) {
                if constexpr (kOrder) {
                    sales::FillSalesDocumentLineFromProduct(lin, *productos);
                    sales::SetSalesDocumentLineTipoIVA(cab, lin, *productos);
                } else {
                    sales::FillDeliveryNoteLineFromProduct(lin, *productos);
                    sales::SetLineTipoIVA(cab, lin, *productos);
                }
                if (ipv)
                    lin.IPV->setAsCurrency(productos->IPV->AsCurrency());
            } else {
                // The line is kept with its text, quantity and price but without the product.
                // Because producto is emptied, the entry in made cannot match, and a later line
                // with the same unknown code gets its own line and incidence.
                q.Incidences << QStringLiteral("Documento: ") + numero + QStringLiteral(" - Producto: ") + producto
                        + QStringLiteral(" No Existe.");
                producto.clear();
                lin.Producto->Clear();
            }
        }
        // Comes after the default and the product have settled the VAT type, and before the price
        // and amounts are worked out.
        SetReceivedLineVAT(cab, lin, *tiposIVA);
        // Written after the product's data so that the text from the handheld is the one that
        // stays.
        lin.Descripcion->setAsString(l.Descripcion);
        lin.Cantidad->setAsCurrency(cant);
        lin.Unidades->setAsCurrency(cant);
        lin.CantAFacturar->setAsCurrency(priced ? cant : Currency());
        // Works from the line's units and its container values as they stand after the product
        // fill, so it has to follow both.
        lin.Envases->setAsFloat(
            CalcEnvasesFromUnidades(lin.Unidades->AsCurrency(), lin.Envases->AsFloat(), lin.CantPorEnvase->AsFloat()));
        if constexpr (kOrder) {
            // Nothing has been sent yet, so the full quantity is pending. The containers are
            // copied after their calculation above.
            lin.CantAEnviar->setAsCurrency(lin.Cantidad->AsCurrency());
            lin.UnidadesAEnviar->setAsCurrency(lin.Unidades->AsCurrency());
            lin.EnvasesAEnviar->setAsFloat(lin.Envases->AsFloat());
            lin.FechaEntrega->setValue(cab.FechaEntrega->Value());
        }
        lin.SetPrecioVenta(cab, l.Precio);
        lin.DtoLinea1->setAsCurrency(l.DtoLinea1);
        if (ipv)
            lin.CalculateSurcharge(cab);
        if (!l.Memo.isEmpty())
            lin.Memo->setAsString(l.Memo);
        sales::LoadLineCost(lin, *stock);
        // Kept last before the post, once quantity, price, discount, surcharge and cost are in
        // place.
        lin.CalculateAmounts(cab);
        lin.Post();
        made << MadeLine {linea, producto, l.Descripcion, l.Memo, l.DtoLinea1, l.Precio};
    }
}

void THandheldReceive::Private::importCollections(const TiGesRecibos &recibos, const QString &device)
{
    for (const TiGesRecibo &r : recibos.Items) {
        const QString bill = r.Documento + u'-' + QString::number(r.NumeroVto);
        // A bill is identified by document and due number within Cartera 0. A failed select and an
        // empty result are treated alike, as a missing bill.
        if (!efectos->SelectWhere(
                QStringList {QStringLiteral("Cartera"), QStringLiteral("Documento"), QStringLiteral("NumeroVto")}, 0,
                QString(), QVariantList {0, r.Documento, r.NumeroVto},
                QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")})
            || efectos->IsEmpty()) {
            q.Incidences << QStringLiteral("Efecto de Cobro: ") + bill + QStringLiteral(" No Existe.");
            continue;
        }
        // A bill settled already (by another collection or at the office)
        // would get a second collection entry.
        if (efectos->Cancelado->AsInteger() != 0) {
            q.Incidences << QStringLiteral("Efecto de Cobro: ") + bill + QStringLiteral(" ya está Cancelado.");
            continue;
        }
        QString nombre;
        // An unknown customer is reported but does not stop the collection, because the bill
        // itself was found; the result then shows an empty name.
        if (customerExists(r.Cliente))
            nombre = clientes->Nombre->AsString();
        else
            q.Incidences << QStringLiteral("Cliente: ") + QString::number(r.Cliente) + QStringLiteral(" No Existe.");
        // Device "007", document "A15" and due number 2 give "PDA: 007-A15.2". It is appended to
        // the bill's comment after a space, so earlier remarks are kept.
        const QString referencia
            = QStringLiteral("PDA: ") + device + u'-' + r.Documento + u'.' + QString::number(r.NumeroVto);
        const QString comentario = efectos->Comentario->AsString();
        efectos->Edit();
        efectos->Comentario->setAsString(comentario.isEmpty() ? referencia : comentario + u' ' + referencia);
        // The comment is posted first, so CollectBill receives the bill with no edit pending.
        efectos->Post();
        const QDateTime fecha(r.FechaCobro, QTime());
        // Uses the collection date from the file, not the day of the import, and runs on the
        // shared connection, so a later error undoes it with the rest.
        CollectBill(connection, context, *efectos, TBillSettlement {q.Banco, fecha});
        q.Resultado << TPosImportedDocument {.TipoDoc = QStringLiteral("Cobro"),
            .NumPedido = efectos->Numero->AsString(),
            .NombreCliente = nombre,
            .Fecha = fecha,
            .SuReferencia = referencia};
    }
}

} // namespace talvo::pos
