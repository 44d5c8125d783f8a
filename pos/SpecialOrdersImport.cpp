/*
 * Turns the special-order text files of the shops into sales orders. A caller reads the shops, has
 * AssignSpecialOrderFiles share out the files of the folder and passes the result to Execute,
 * which takes the files one by one. Each file has its own transaction: its orders and the record
 * that it was taken are committed together, and the file then goes to the Ok subfolder. A file
 * that fails is logged and sent to Error, and the run goes on with the next one.
 */
#include "pos/SpecialOrdersImport.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwTxtFil.h"
#include "interchange/PosClosingsReception.h"
#include "interchange/PosExportFiles.h"
#include "interchange/ReceivedFiles.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::pos {

namespace {

// The TipoDoc written on headers and lines alike; the two must agree for the lines to belong to
// their order.
constexpr int kOrderKind = 2;
// The gap between line numbers: 10000, 20000, 30000.
constexpr int kOrderLineStep = 10000;
// Compared exactly, capitals included, with the kind found in a file's name.
const QString kSpecialOrdersKind = QStringLiteral("EncarrecsEspe");

// The special-order file: "|" between fields, "." before decimals. The
// ticket and the dates are kept as text and read strictly.
void specialOrderLayout(TfwRecord &record)
{
    record.Name = QStringLiteral("EncarrecsEspe");
    record.RecordType = TfwRecord::rtDelimited;
    record.Separator = QStringLiteral("|");
    record.DecimalChar = QLatin1Char('.');
    // importFile asks for the fields by these names, so a renamed field has to change there as
    // well.
    record.AddField(QStringLiteral("Tiquet"), TfwRecordField::ftString, 0);
    record.AddField(QStringLiteral("Producto"), TfwRecordField::ftString, 0);
    record.AddField(QStringLiteral("Cant"), TfwRecordField::ftCurrency, 0, QStringLiteral("0.0000"));
    record.AddField(QStringLiteral("Peso"), TfwRecordField::ftInteger, 0);
    record.AddField(QStringLiteral("Comentarios"), TfwRecordField::ftString, 0);
    record.AddField(QStringLiteral("Fecha"), TfwRecordField::ftString, 0);
    record.AddField(QStringLiteral("FechaAServir"), TfwRecordField::ftString, 0);
}

QString orderTextOf(const TfwRecord &record, const char *name)
{
    // Trimmed because importFile compares the text directly, as with the product "0", and blanks
    // around it would defeat the test.
    return record.GetFieldValue(QLatin1String(name)).toString().trimmed();
}

} // namespace

QList<TSpecialOrderShop> ReadSpecialOrderShops(TfwConnection &connection, int company)
{
    QList<TSpecialOrderShop> shops;
    // The values go in by position, so the member order of TSpecialOrderShop matters here. The
    // file list stays empty until AssignSpecialOrderFiles runs.
    for (const interchange::TTienda &tienda : interchange::ReadTiendas(connection, company))
        shops << TSpecialOrderShop {tienda.Codigo, tienda.AlmacenTPV, tienda.CodigoTienda, {}};
    return shops;
}

void AssignSpecialOrderFiles(QList<TSpecialOrderShop> &shops, const QString &folder)
{
    // Sorting by name fixes the order in which a shop's files are imported. Hidden files are
    // included.
    const QDir dir(folder, QString(), QDir::Name, QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : dir.entryInfoList()) {
        if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
            continue;
        interchange::TPosExportFileName parts;
        if (!interchange::SplitPosExportFileName(info.fileName(), parts) || parts.Kind != kSpecialOrdersKind)
            continue;
        for (TSpecialOrderShop &shop : shops) {
            if (shop.CodigoTienda == parts.ShopCode) {
                // Names are added to what the shop already has, so a second call on the same list
                // would enter the files twice. A file whose code matches no shop is passed over
                // and stays in the folder.
                shop.Files << info.fileName();
                break;
            }
        }
    }
}

TfwMemoryDataSet *CreateSpecialOrderShopsDataSet(QObject *owner)
{
    auto *tiendas = new TfwMemoryDataSet(owner);
    tiendas->setObjectName(QStringLiteral("Tiendas"));
    tiendas->addFieldDef(QStringLiteral("Tienda"), dataset::FieldType::String, 12);
    tiendas->addFieldDef(QStringLiteral("EncargosEspe"), dataset::FieldType::String, 3);
    tiendas->CreateTable();
    dataset::Field *encargos = tiendas->FieldByName(QStringLiteral("EncargosEspe"));
    encargos->setDisplayLabel(QStringLiteral("Encargos "));
    encargos->setAlignment(dataset::Alignment::Center);
    encargos->setDisplayWidth(9);
    return tiendas;
}

// Shows one row per shop, also for those without files, which are marked "?".
void FillSpecialOrderShopsDataSet(TfwMemoryDataSet &tiendas, const QList<TSpecialOrderShop> &shops)
{
    tiendas.EmptyTable();
    for (const TSpecialOrderShop &shop : shops) {
        tiendas.Append();
        tiendas.FieldByName(QStringLiteral("Tienda"))->setAsString(shop.AlmacenTPV);
        tiendas.FieldByName(QStringLiteral("EncargosEspe"))
            ->setAsString(shop.Files.isEmpty() ? QStringLiteral("?") : QStringLiteral("Sí"));
        tiendas.Post();
    }
    tiendas.First();
}

// ---------------------------------------------------------------------------
// TSpecialOrdersImport

struct TSpecialOrdersImport::Private {
    Private(TSpecialOrdersImport &owner, TfwConnection &connection, const TfwContext &context)
        : q(owner)
        , connection(connection)
        , context(context)
    {
    }

    void receiveFile(const TSpecialOrderShop &shop, const QString &name);
    void importFile(const TSpecialOrderShop &shop, const QString &name, QList<TPosImportedDocument> &made);
    void status(const QString &text) const
    {
        if (q.OnStatus)
            q.OnStatus(text);
    }
    // A move that fails gives a warning and no more: by then the outcome of the file is settled in
    // the database.
    void move(const QString &name, const QString &subfolder) const
    {
        const QString warning = MoveImportedFile(q.Folder, name, subfolder);
        if (!warning.isEmpty() && q.OnWarning)
            q.OnWarning(warning);
    }

    // A reference to the public object, so Folder, Centro and the callbacks are read when needed
    // and may be set after construction.
    TSpecialOrdersImport &q;
    // Held by reference, unlike the context, so the connection must outlive the importer.
    TfwConnection &connection;
    TfwContext context;
    // Loaded anew by Execute; importFile dereferences it and so cannot run before that.
    TCompanySettings settings;
    QDate from, to;
    int line = 0; // the line of the file being read; the title is line 1
};

TSpecialOrdersImport::TSpecialOrdersImport(TfwConnection &connection, const TfwContext &context)
    : d(std::make_unique<Private>(*this, connection, context))
{
}

// Defined here, where Private is complete, because unique_ptr needs the full type to delete it.
TSpecialOrdersImport::~TSpecialOrdersImport() = default;

void TSpecialOrdersImport::Execute(const QList<TSpecialOrderShop> &shops)
{
    interchange::ReceivedFilesSubfolder(Folder, QStringLiteral("Ok"));
    interchange::ReceivedFilesSubfolder(Folder, QStringLiteral("Error"));
    // The lists describe one run, so those of the run before are dropped.
    Resultado.clear();
    Incidences.clear();
    if (!d->connection.Connected())
        d->connection.Open();
    d->settings = CompanySettings(d->connection, d->context);
    // An unreadable range stops the run before any file is touched.
    ParseDateRangeText(ResolvePeriodName(FechaEntrega.trimmed()), d->from, d->to);
    for (const TSpecialOrderShop &shop : shops)
        for (const QString &name : shop.Files)
            d->receiveFile(shop, name);
}

// Takes one file from hash to final folder. The exceptions caught here do not reach Execute, which
// is what keeps one bad file from stopping the others.
void TSpecialOrdersImport::Private::receiveFile(const TSpecialOrderShop &shop, const QString &name)
{
    line = 0;
    status(QStringLiteral("Importando Fichero: ") + name + QStringLiteral("..."));
    QString failure;
    try {
        const QString hash = ImportedFileHash({QDir(q.Folder).filePath(name)});
        TImportedFiles record(connection, context.Company, QLatin1String(kImportSpecialOrders));
        // Lives inside the try block, so it is already destroyed when the code after the catch
        // blocks writes the log and moves the file.
        TfwTransaction transaction(connection);
        if (record.Contains(name, hash)) {
            // A repeated file is an incidence, not a failure: nothing is written and it also goes
            // to Ok.
            q.Incidences << AlreadyImportedText(name);
        } else {
            // Orders are gathered apart and join Resultado only after the commit, so a file that
            // fails on its last line shows none of its earlier orders.
            QList<TPosImportedDocument> made;
            importFile(shop, name, made);
            // Must come before the commit; a record written later could be lost while the orders
            // stayed, and the file would be imported twice.
            record.Record(name, hash);
            transaction.Commit();
            q.Resultado << made;
        }
        move(name, QStringLiteral("Ok"));
        return;
    } catch (const MessageError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    try {
        // A log that cannot be written becomes a warning, so the file is still moved and
        // OnFileFailed still called.
        interchange::AppendClosingImportErrorLog(q.Folder, name, line, failure, QDateTime::currentDateTime());
    } catch (const MessageError &e) {
        if (q.OnWarning)
            q.OnWarning(e.message());
    }
    move(name, QStringLiteral("Error"));
    if (q.OnFileFailed)
        q.OnFileFailed(name, failure);
}

// Writes the orders of one file inside the caller's transaction and never commits. Problems are
// raised as exceptions, with the member line left at the row being read for the log.
void TSpecialOrdersImport::Private::importFile(
    const TSpecialOrderShop &shop, const QString &name, QList<TPosImportedDocument> &made)
{
    const int company = context.Company;
    // Owner of the data components below, which are released with it on return and on an exception
    // alike.
    QObject owner;
    auto *clientes = TfwDataComponent::Create<TdcClientes>(&owner, QString(), &connection, context);
    auto *productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), &connection, context);
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &connection, context);
    auto *cab = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(&owner, QString(), &connection, context);
    cab->SetTipoDoc(kOrderKind);
    auto *lin = TfwDataComponent::Create<sales::TdcDocumentosVentasLin>(&owner, QString(), &connection, context);
    auto *precios = new TkvVentasBuscarPrecioYDtos(&owner, &connection, company, CompanySalesLookupSettings(*settings));
    auto *iva = new TkvVentasBuscarIVA(&owner, &connection, company);
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);

    TfwRecord record;
    specialOrderLayout(record);
    TfwTextFile text;
    text.FileName = QDir(q.Folder).filePath(name);
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    line = 1;
    // Skips the title. An empty file passes this test without reading and makes no orders, which
    // is not an error.
    if (!text.Eof())
        text.Next();
    bool orderOpen = false;
    QDate orderDate;
    QString numero;
    int linea = 0;
    for (; !text.Eof(); text.Next()) {
        // Counted before the blank-line test, so the number in the status and the log is the real
        // line of the file.
        ++line;
        status(QStringLiteral("Importando Fichero: ") + name + QStringLiteral(". Linea: ") + QString::number(line));
        if (text.TextLine.trimmed().isEmpty())
            continue;
        record.SetLine(text.TextLine);
        const QString producto = orderTextOf(record, "Producto");
        // Comes before the checks on date and ticket, so a bad value in a row that is not wanted
        // does not stop the file.
        if (producto == QLatin1String("0") || record.GetFieldValue(QStringLiteral("Peso")).toInt() != 0)
            continue;
        // A date to serve that does not read would give an order without
        // date: the file stops instead.
        const QString fechaText = orderTextOf(record, "FechaAServir");
        QDate fecha;
        if (!ParseDateByFormat(fechaText, QStringLiteral("dd/mm/yyyy"), &fecha))
            throw EStop(QStringLiteral("Fecha A Servir incorrecta: '") + fechaText + u'\'');
        // Both ends of the range are included. A row outside it is dropped before its ticket is
        // checked.
        if (fecha < from || fecha > to)
            continue;
        const QString tiquetText = orderTextOf(record, "Tiquet");
        // The flag tells a ticket of 0 from a text that is not a number, since toInt gives 0 for
        // both.
        bool tiquetOk = false;
        const int tiquet = tiquetText.toInt(&tiquetOk);
        if (!tiquetOk)
            throw EStop(QStringLiteral("'") + tiquetText + QStringLiteral("' no es un número de Tiquet válido"));

        // A new order starts when the date differs from that of the last row taken, so only
        // neighbouring rows are grouped: dates 3, 3, 4, 3 make three orders, not two.
        if (!orderOpen || fecha != orderDate) {
            // Midnight of the delivery day, used both as the order's date and as its delivery
            // date.
            const QDateTime at(fecha, QTime());
            cab->OpenAndAppend();
            cab->TipoDoc->setAsInteger(kOrderKind);
            cab->Fecha->setAsDateTime(at);
            cab->FechaEntrega->setAsDateTime(at);
            const QDateTime now = QDateTime::currentDateTime();
            cab->FechaCreado->setAsDateTime(now);
            cab->FechaActualizado->setAsDateTime(now);
            cab->SuReferencia->setAsString(QStringLiteral("TPV ") + shop.AlmacenTPV);
            cab->Periodicidad->setAsString(QStringLiteral("Especial"));
            cab->Centro->setAsString(q.Centro);
            cab->Almacen->setAsString(settings->AlmacenCentral);
            cab->GrupoContable->setAsString(settings->GrupoContableNego);
            cab->Serie->setAsInteger(1);
            // Raises when the customer does not exist, before a number is asked for.
            clientes->SelectByPKOrRaise(shop.Cliente);
            cab->VenCliente->setAsInteger(shop.Cliente);
            sales::FillSalesDocumentFromCustomer(*cab, *clientes, fill);
            // The series has to be set by now, as it is read back here. The number stays in numero
            // for the lines that follow.
            contadores->NextNumber(ccPedidoVentas, cab->Serie->AsInteger(), fecha, false, QString(), company, numero);
            cab->Numero->setAsString(numero);
            // Posted before any of its lines, which carry its number and read its warehouse and
            // VAT regime.
            cab->Post();
            // The name listed is built from the shop's warehouse, not taken from the customer.
            made << TPosImportedDocument {.TipoDoc = QStringLiteral("Pedido"),
                .NumPedido = numero,
                .NombreCliente = shop.AlmacenTPV + QStringLiteral(" Especial"),
                .Fecha = at,
                .FechaEntrega = at};
            orderOpen = true;
            orderDate = fecha;
        }

        // Not reset when a new order starts: if the first order ends at 20000, the next begins at
        // 30000. Numbers stay unique and rising within an order.
        linea += kOrderLineStep;
        lin->OpenAndAppend();
        lin->TipoDoc->setAsInteger(kOrderKind);
        lin->Numero->setAsString(numero);
        lin->Linea->setAsInteger(linea);
        lin->GrupoContable->setAsString(settings->GrupoContableProd);
        lin->Almacen->setAsString(cab->Almacen->AsString());
        // A product that does not exist raises here, and the whole file is given up.
        productos->SelectByPKOrRaise(producto);
        lin->Producto->setAsString(producto);
        sales::FillSalesDocumentLineFromProduct(*lin, *productos);
        sales::SetSalesDocumentLineTipoIVA(*cab, *lin, *productos);
        const Currency cant = record.GetFieldValue(QStringLiteral("Cant")).value<Currency>();
        lin->Cantidad->setAsCurrency(cant);
        lin->Unidades->setAsCurrency(cant);
        Currency vat, surcharge;
        // Needs the line's VAT type, so it has to follow SetSalesDocumentLineTipoIVA.
        iva->Execute(cab->RegimenIVA->AsInteger(), lin->TipoIVA->AsString(), vat, surcharge);
        lin->IVA->setAsCurrency(vat);
        lin->RE->setAsCurrency(surcharge);
        // The price request is built from the line, so product and quantity must already be in
        // place. It replaces any price the product filler may have set.
        PriceLineFromTariffs(*cab, *lin, *precios);
        // The whole quantity is marked to be sent and invoiced: a row of 3 gives 3 in both fields.
        lin->CantAEnviar->setAsCurrency(lin->Cantidad->AsCurrency());
        lin->UnidadesAEnviar->setAsCurrency(lin->Unidades->AsCurrency());
        lin->CantAFacturar->setAsCurrency(lin->CantAEnviar->AsCurrency());
        // Comes after quantity, price, discounts and VAT rates, so that the amounts are worked out
        // from the final values.
        lin->CalculateAmounts(*cab);
        lin->LibreEntero1->setAsInteger(tiquet);
        const QString comentarios = orderTextOf(record, "Comentarios");
        // A blank comment leaves the memo as it was instead of emptying it.
        if (!comentarios.isEmpty())
            lin->Memo->setAsString(comentarios);
        lin->Post();
    }
    // Closed before receiveFile moves the file, since Windows may refuse to delete one that is
    // still open.
    text.Close();
}

} // namespace talvo::pos
