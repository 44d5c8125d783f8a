/*
 * Turns the text files exported by shop tills into documents: delivery notes for sales, stock
 * journal entries for returns and ledger entries for closings. ReadTiendas gives the shops,
 * AssignPosExportFiles hands each its files by name, and TPosClosingsReception::Execute works
 * through them one by one. Every file has its own transaction, and ends in the folder "Ok" or,
 * with a line in Error.log, in "Error", so a bad one does not hold up the rest. The three readers
 * share readRecords, which loads one reused record and calls them back for each line. The position
 * in the file is kept in `line` for the log.
 */
#include "interchange/PosClosingsReception.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlQuery>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRowReader.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsNumbers.h"
#include "interchange/ReceivedFiles.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesFillers.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockDocuments.h"
#include "stock/StockQueries.h"
#include "stock/dmDiarioMovProductos.h"

namespace talvo::interchange {

namespace {

// The series of the notes of sales B, and the closing series that, like the
// exempt one, goes to the ledger's series "B".
constexpr int kPosSerieB = 12;
// Lines are numbered 10000, 20000, 30000, which leaves room to insert others between them.
constexpr int kPosLineStep = 10000;
constexpr int kPosReturnsJournal = 0; // "Ent/Sal"

const QString kPosTicket = QStringLiteral("Ticket #");
const QString kPosFlagYes = QStringLiteral("Sí");
const QString kPosFlagNo = QStringLiteral("?");

// A shop is a customer whose AlmacenTPV is a warehouse of the same company with a CodigoTienda
// other than 0; customers without one drop out in the join. Sql is declared last because members
// are initialised in order and Select needs the columns built before it.
struct PosShopColumns : TfwColumns {
    TfwColumn<int> Codigo {this, "C.Codigo"};
    TfwColumn<QString> AlmacenTPV {this, "C.AlmacenTPV"};
    TfwColumn<int> CodigoTienda {this, "A.CodigoTienda"};
    TfwColumn<QString> CuentaContable {this, "C.CuentaContable"};
    const QString Sql = Select("FROM Clientes C INNER JOIN Almacenes A ON A.Empresa = C.Empresa "
                               "AND A.Codigo = C.AlmacenTPV WHERE C.Empresa = :EMPRESA AND C.AlmacenTPV <> '' "
                               "AND A.CodigoTienda <> 0 ORDER BY C.AlmacenTPV");
};
const PosShopColumns kPosShops;

// Picks the reader in receiveFile; a new kind needs a case there and a job in Execute.
enum class PosFileKind : quint8 { Sales, Returns, Closing };

// One file to receive and how.
struct PosFileJob {
    QString name;
    PosFileKind kind = PosFileKind::Sales;
    int serie = 1; // of the notes, or of the closing
    // True for files that carry a ticket and a customer per record; it chooses the record layout
    // and splits the notes by ticket.
    bool credit = false;
};

// The record layouts of the export files: "|" between fields, "." before
// decimals, dates day first.
void posAmount(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftCurrency, 0, QStringLiteral("0.0000"));
}
void posInteger(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftInteger, 0);
}
void posText(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftString, 0);
}
// Dates are kept as their text, so that one that does not read can be named.
void posDate(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftString, 0);
}
void posLayout(TfwRecord &record, const QString &name)
{
    record.Name = name;
    record.RecordType = TfwRecord::rtDelimited;
    record.Separator = QStringLiteral("|");
    record.DecimalChar = QLatin1Char('.');
}

// Fields are declared in the order of the file's columns, since a delimited record is read by
// position. That is why columns no reader asks for (Caja, Descripcion, ImporteDto) are declared
// too: without them the later values would land in the wrong field. The two layouts differ only up
// to the product, and share the columns from PorcentIVA on.
void posSalesLayout(TfwRecord &record, bool credit)
{
    posLayout(record, credit ? QStringLiteral("VendesCredit") : QStringLiteral("Vendes"));
    if (credit) {
        posInteger(record, "Tiquet");
        posInteger(record, "Caja");
        posInteger(record, "Cliente");
        posDate(record, "Fecha");
        posText(record, "Producto");
        posText(record, "Descripcion");
    } else {
        posDate(record, "Fecha");
        posInteger(record, "Caja");
        posText(record, "Producto");
    }
    posAmount(record, "PorcentIVA");
    posAmount(record, "Cant");
    record.AddField(QStringLiteral("Peso"), TfwRecordField::ftFloat, 0);
    posAmount(record, "Importe");
    posAmount(record, "ImporteDto");
}

void posReturnsLayout(TfwRecord &record)
{
    posLayout(record, QStringLiteral("Devolucions"));
    posDate(record, "Fecha");
    posText(record, "Producto");
    posAmount(record, "Cant");
}

void posClosingLayout(TfwRecord &record)
{
    posLayout(record, QStringLiteral("Tancament"));
    posDate(record, "Fecha");
    posInteger(record, "Caja");
    for (const char *total :
        {"TotalVentas", "TotalEfectivo", "TotalTarjetas", "TotalCobros", "TotalPagos", "TotalCreditos"})
        posAmount(record, total);
}

Currency posCurrency(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).value<Currency>();
}
int posIntegerOf(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).toInt();
}
// Trimmed, so that a product code padded with blanks is still found by its key and still compares
// equal to "0".
QString posTextOf(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).toString().trimmed();
}
// A record's date, day first; one that does not read stops the file instead
// of giving a document without date.
QDate posDateOf(const TfwRecord &record, const char *name)
{
    const QString text = record.FieldByName(QLatin1String(name))->Value();
    // A loose field of date type does the parsing, while the record keeps the raw text for the
    // message.
    TfwRecordField reader;
    reader.FieldType = TfwRecordField::ftDateTime;
    reader.SetFormat(QStringLiteral("dd/mm/yyy"));
    reader.SetAsString(text.trimmed());
    const QDate date = reader.GetAsDateTime().date();
    if (!date.isValid())
        throw EStop(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return date;
}

// With two lists, one file in either is enough for a yes: a shop with only a B closing still shows
// its closing as received.
QString posFlag(const QStringList &a, const QStringList &b = {})
{
    return a.isEmpty() && b.isEmpty() ? kPosFlagNo : kPosFlagYes;
}

// Opens the connection when needed, so callers may pass one that is still closed. Execute calls it
// for that effect alone.
sql::SqlSession &posSession(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

} // namespace

QList<TTienda> ReadTiendas(TfwConnection &connection, int company)
{
    QSqlQuery q = posSession(connection).exec(kPosShops.Sql, {{QStringLiteral("EMPRESA"), company}});
    QList<TTienda> shops;
    while (q.next()) {
        const TfwRow row(q);
        TTienda shop;
        shop.Codigo = row[kPosShops.Codigo];
        shop.AlmacenTPV = row[kPosShops.AlmacenTPV];
        shop.CodigoTienda = row[kPosShops.CodigoTienda];
        shop.CuentaContable = row[kPosShops.CuentaContable];
        shops << shop;
    }
    return shops;
}

// Adds file names to the lists of each shop and does not clear them first, so the lists are
// expected to come in empty. Files with another extension, a name that does not split, an unknown
// shop code or an unknown kind are passed over without a message and stay in the folder.
void AssignPosExportFiles(QList<TTienda> &tiendas, const QString &folder)
{
    // Sorted by name, and this order lasts: Execute queues the files of a list as they stand here,
    // so document numbers are drawn in the order of the file names.
    const QDir dir(folder, QString(), QDir::Name, QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : dir.entryInfoList()) {
        if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
            continue;
        TPosExportFileName parts;
        if (!SplitPosExportFileName(info.fileName(), parts))
            continue;
        // The first shop with the code takes the file; should two customers share a till
        // warehouse, the later one in the list gets nothing.
        const auto shop = std::find_if(
            tiendas.begin(), tiendas.end(), [&parts](const TTienda &t) { return t.CodigoTienda == parts.ShopCode; });
        if (shop == tiendas.end())
            continue;
        // Pairs the kind found in the file name with the member list it fills. The kind must match
        // exactly, upper and lower case included, unlike the extension above.
        const std::pair<const char *, QStringList TTienda::*> kinds[]
            = {{"VendesA", &TTienda::VendesA}, {"VendesB", &TTienda::VendesB}, {"VendesCredit", &TTienda::VendesCredit},
                {"TancamentA", &TTienda::TancamentA}, {"TancamentB", &TTienda::TancamentB},
                {"Devolucions", &TTienda::Devolucions}, {"Traspassos", &TTienda::Traspassos}};
        for (const auto &[kind, list] : kinds) {
            if (parts.Kind == QLatin1String(kind)) {
                ((*shop).*list) << info.fileName();
                break;
            }
        }
    }
}

TfwMemoryDataSet *CreateTiendasDataSet(QObject *owner)
{
    auto *tiendas = new TfwMemoryDataSet(owner);
    tiendas->setObjectName(QStringLiteral("Tiendas"));
    tiendas->addFieldDef(QStringLiteral("Tienda"), dataset::FieldType::String, 12);
    // The names must be the ones FillTiendasDataSet writes to; the labels are only what the grid
    // shows.
    const std::pair<const char *, const char *> flags[] = {{"Ventas", "Ventas"}, {"Cierre", "Cierre"},
        {"Devoluciones", "Devoluciones"}, {"VentasCredito", "Ventas Credito"}, {"Traspasos", "Traspasos"}};
    for (const auto &[name, label] : flags)
        tiendas->addFieldDef(QLatin1String(name), dataset::FieldType::String, 3);
    tiendas->CreateTable();
    // A second pass, because the fields are looked up by name only once CreateTable has run on
    // their definitions.
    for (const auto &[name, label] : flags) {
        dataset::Field *field = tiendas->FieldByName(QLatin1String(name));
        field->setDisplayLabel(QLatin1String(label));
        field->setAlignment(dataset::Alignment::Center);
        field->setDisplayWidth(9);
    }
    return tiendas;
}

// Replaces whatever rows were there, one row a shop, and leaves the cursor on the first.
void FillTiendasDataSet(TfwMemoryDataSet &tiendas, const QList<TTienda> &shops)
{
    tiendas.EmptyTable();
    for (const TTienda &shop : shops) {
        tiendas.Append();
        tiendas.FieldByName(QStringLiteral("Tienda"))->setAsString(shop.AlmacenTPV);
        tiendas.FieldByName(QStringLiteral("Ventas"))->setAsString(posFlag(shop.VendesA, shop.VendesB));
        tiendas.FieldByName(QStringLiteral("Cierre"))->setAsString(posFlag(shop.TancamentA, shop.TancamentB));
        tiendas.FieldByName(QStringLiteral("Devoluciones"))->setAsString(posFlag(shop.Devolucions));
        tiendas.FieldByName(QStringLiteral("VentasCredito"))->setAsString(posFlag(shop.VendesCredit));
        tiendas.FieldByName(QStringLiteral("Traspasos"))->setAsString(posFlag(shop.Traspassos));
        tiendas.Post();
    }
    tiendas.First();
}

// With an exempt series of 7, closing series 1 gives "A", while 7 and 12 give "B". Execute passes
// 1 for the A closings and the exempt series itself for the B ones, so the latter always come out
// as "B".
QChar PosClosingEntrySerie(int closingSerie, int serieIVAExento)
{
    return closingSerie == serieIVAExento || closingSerie == kPosSerieB ? QLatin1Char('B') : QLatin1Char('A');
}

void AppendClosingImportErrorLog(
    const QString &folder, const QString &fileName, int line, const QString &message, const QDateTime &at)
{
    // One failure a line: a message of several lines is joined with blanks.
    QString text = message;
    // The pair goes first: replaced one by one, a Windows line break would leave two blanks
    // instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    TfwTextFile log;
    log.FileName = QDir(ReceivedFilesSubfolder(folder, QStringLiteral("Error"))).filePath(QStringLiteral("Error.log"));
    // Appending keeps the failures of earlier runs. Each line has four fields separated by tabs:
    // time, file name, "Lin: " with the line number, and message.
    log.Mode = TfwTextFile::fmAppend;
    log.Open();
    log.TextLine = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' + fileName + u'\t'
        + QStringLiteral("Lin: ") + QString::number(line) + u'\t' + text;
    log.Post();
    log.Close();
}

// ---------------------------------------------------------------------------
// TPosClosingsReception

struct TPosClosingsReception::Private {
    Private(TPosClosingsReception &owner, TfwConnection &connection, const TfwContext &context)
        : q(owner)
        , connection(connection)
        , context(context)
    {
    }

    void receiveFile(const TTienda &shop, const PosFileJob &job);
    void receiveSales(const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made);
    void receiveReturns(const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made);
    void receiveClosings(const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made);
    // Reads the file's records past its header into `record`, one call of
    // `each` a record; blank lines are skipped.
    void readRecords(const QString &name, TfwRecord &record, const std::function<void()> &each);
    void status(const QString &text) const
    {
        if (q.OnStatus)
            q.OnStatus(text);
    }
    // Moves one file. What ArchiveReceivedFiles returns is only passed on as warnings, because by
    // then the import is already settled either way.
    void archive(const QString &name, const QString &subfolder) const
    {
        for (const QString &warning : ArchiveReceivedFiles(q.Folder, {name}, subfolder))
            if (q.OnWarning)
                q.OnWarning(warning);
    }

    TPosClosingsReception &q;
    // Held by reference, so the caller's connection must outlive the reception; the context is a
    // copy.
    TfwConnection &connection;
    TfwContext context;
    // Filled by Execute before the first file. The receive methods dereference it without a check,
    // so they must not run earlier.
    TCompanySettings settings;
    int line = 0; // the line of the file being read; the header is line 1
};

TPosClosingsReception::TPosClosingsReception(TfwConnection &connection, const TfwContext &context)
    : d(std::make_unique<Private>(*this, connection, context))
{
}

TPosClosingsReception::~TPosClosingsReception() = default;

void TPosClosingsReception::Execute(const QList<TTienda> &tiendas)
{
    // Both calls are made for their effect on the folders, before any file is read. No try
    // surrounds them, so an exception here ends the run with nothing imported.
    ReceivedFilesSubfolder(Folder, QStringLiteral("Ok"));
    ReceivedFilesSubfolder(Folder, QStringLiteral("Error"));
    Resultado.clear();
    posSession(d->connection);
    // Read once for the whole run: all files are received under the same settings.
    d->settings = CompanySettings(d->connection, d->context);
    const int serieExento = d->settings->SerieIVAExento;
    for (const TTienda &shop : tiendas) {
        QList<PosFileJob> jobs;
        const auto add = [&jobs](const QStringList &files, PosFileKind kind, int serie, bool credit) {
            for (const QString &name : files)
                jobs << PosFileJob {name, kind, serie, credit};
        };
        // The jobs of a shop run in this order: sales, credit sales, returns, closings. Both A
        // sales and credit sales take the series chosen by the caller, B sales the fixed one.
        add(shop.VendesA, PosFileKind::Sales, SerieVentas, false);
        add(shop.VendesB, PosFileKind::Sales, kPosSerieB, false);
        add(shop.VendesCredit, PosFileKind::Sales, SerieVentas, true);
        add(shop.Devolucions, PosFileKind::Returns, 0, false);
        add(shop.TancamentA, PosFileKind::Closing, 1, false);
        add(shop.TancamentB, PosFileKind::Closing, serieExento, false);
        for (const PosFileJob &job : std::as_const(jobs))
            d->receiveFile(shop, job);
    }
}

void TPosClosingsReception::Private::receiveFile(const TTienda &shop, const PosFileJob &job)
{
    // A failure logged with "Lin: 0" therefore happened before the first line was reached, for
    // instance when opening the file.
    line = 0;
    status(QStringLiteral("Importando Fichero: ") + job.name + QStringLiteral("..."));
    QString failure;
    bool failed = true;
    try {
        // Documents are gathered here and join Resultado only after the commit, so a file that
        // fails half way does not list notes that were never kept.
        QList<TPosGeneratedDocument> made;
        // Declared inside the try, so it is destroyed before a catch block runs: the log and the
        // move to "Error" happen with the file's transaction already closed.
        TfwTransaction transaction(connection);
        switch (job.kind) {
        case PosFileKind::Sales:
            receiveSales(shop, job, made);
            break;
        case PosFileKind::Returns:
            receiveReturns(shop, job, made);
            break;
        case PosFileKind::Closing:
            receiveClosings(shop, job, made);
            break;
        }
        transaction.Commit();
        q.Resultado << made;
        failed = false;
    } catch (const MessageError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failed) {
        // Moved only after the commit. In the other order, a failed commit would leave an
        // unimported file in "Ok".
        archive(job.name, QStringLiteral("Ok"));
        return;
    }
    try {
        AppendClosingImportErrorLog(q.Folder, job.name, line, failure, QDateTime::currentDateTime());
    } catch (const MessageError &e) {
        // The log is a record of the failure, not part of it: the file still
        // goes to Error and the user is told of both.
        if (q.OnWarning)
            q.OnWarning(e.message());
    }
    archive(job.name, QStringLiteral("Error"));
    if (q.OnFileFailed)
        q.OnFileFailed(job.name, failure);
}

// Runs `each` synchronously with the record just loaded; the callers' lambdas capture that same
// record by reference. An exception thrown by `each` leaves `line` at the record that caused it,
// which is what the log needs.
void TPosClosingsReception::Private::readRecords(
    const QString &name, TfwRecord &record, const std::function<void()> &each)
{
    TfwTextFile text;
    text.FileName = QDir(q.Folder).filePath(name);
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    line = 1;
    if (!text.Eof())
        text.Next();
    while (!text.Eof()) {
        ++line;
        status(QStringLiteral("Importando Fichero: ") + name + QStringLiteral(". Linea: ") + QString::number(line));
        if (!text.TextLine.trimmed().isEmpty()) {
            record.SetLine(text.TextLine);
            each();
        }
        text.Next();
    }
    text.Close();
}

void TPosClosingsReception::Private::receiveSales(
    const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made)
{
    const int company = context.Company;
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);
    // Owns the components below, which are freed when the method ends, by an exception too.
    QObject owner;
    auto *clientes = TfwDataComponent::Create<TdcClientes>(&owner, QString(), &connection, context);
    auto *productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), &connection, context);
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &connection, context);
    auto *cab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(&owner, QString(), &connection, context);
    auto *lin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(&owner, QString(), &connection, context);

    TfwRecord record;
    posSalesLayout(record, job.credit);
    // What the callback remembers from one record to the next: the note being filled and the
    // values that tell whether the next record belongs to it.
    bool noteOpen = false;
    QDate noteDate;
    int noteTicket = 0;
    QString numero;
    int linea = 0;
    readRecords(job.name, record, [&] {
        const QString producto = posTextOf(record, "Producto");
        const Currency importe = posCurrency(record, "Importe");
        // An empty record of product "0" is dropped before its date is read, so it neither opens a
        // note nor stops the file over a bad date.
        if (producto == QLatin1String("0") && importe.raw() == 0)
            return;
        const QDate fecha = posDateOf(record, "Fecha");
        const int tiquet = job.credit ? posIntegerOf(record, "Tiquet") : 0;
        const int cliente = job.credit ? posIntegerOf(record, "Cliente") : 0;

        // A note ends when the date changes or, in credit files, the ticket. Only the previous
        // record is compared, so the file has to come grouped: tickets 5, 5, 6, 5 give three
        // notes, not two.
        if (!noteOpen || fecha != noteDate || (job.credit && tiquet != noteTicket)) {
            cab->OpenAndAppend();
            cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
            const QDateTime now = QDateTime::currentDateTime();
            cab->FechaCreado->setAsDateTime(now);
            cab->FechaActualizado->setAsDateTime(now);
            cab->Estado->setAsInteger(1);
            if (job.credit)
                cab->SuReferencia->setAsString(kPosTicket + QString::number(tiquet));
            cab->Centro->setAsString(q.Centro);
            cab->Almacen->setAsString(shop.AlmacenTPV);
            cab->GrupoContable->setAsString(settings->GrupoContableNego);
            // The file's series first, so that the exempt series gives the
            // note its exempt regime.
            cab->Serie->setAsInteger(job.serie);
            // Selected again for every note, because the credit branch below may have left the
            // component on another customer. A missing shop customer raises and stops the file.
            clientes->SelectByPKOrRaise(shop.Codigo);
            cab->VenCliente->setAsInteger(shop.Codigo);
            sales::FillDeliveryNoteFromCustomer(*cab, *clientes, fill);
            if (job.credit) {
                // A record without a customer of ours is the shop's sale.
                const bool known = cliente > 0 && clientes->SelectByPK(cliente) && !clientes->IsEmpty();
                // When known, `clientes` now stands on the ticket's customer, and the second fill
                // takes its data from there. With shop 900, a record for an existing customer 430
                // is invoiced to 430; customer 0 or one not found is invoiced to 900.
                const int fraCliente = known ? cliente : shop.Codigo;
                if (fraCliente != shop.Codigo)
                    sales::FillDeliveryNoteFromCustomer(*cab, *clientes, fill);
                cab->FraCliente->setAsInteger(fraCliente);
                // Keeps the customer number as the file gave it, even when the note is invoiced to
                // the shop instead.
                cab->LibreTexto1->setAsString(QString::number(cliente));
            }
            // Set once more after the customer fills, so that the note carries the same series its
            // number is drawn from.
            cab->Serie->setAsInteger(job.serie);
            contadores->NextNumber(ccAlbaranVentas, job.serie, fecha, false, QString(), company, numero);
            cab->Numero->setAsString(numero);
            // The header is posted before its lines, and `cab` stays on it: the lines that follow
            // read their warehouse and tax regime from there.
            cab->Post();
            made << TPosGeneratedDocument {
                QStringLiteral("Albaran"), numero, QDateTime(fecha, QTime()), shop.AlmacenTPV};
            noteOpen = true;
            noteDate = fecha;
            noteTicket = tiquet;
        }

        // Not reset when a note starts: if the first note ends at 20000, the second begins at
        // 30000. Numbers still rise and do not repeat within a note.
        linea += kPosLineStep;
        lin->OpenAndAppend();
        lin->Numero->setAsString(numero);
        lin->Linea->setAsInteger(linea);
        lin->GrupoContable->setAsString(settings->GrupoContableProd);
        lin->Almacen->setAsString(cab->Almacen->AsString());
        productos->SelectByPKOrRaise(producto);
        lin->Producto->setAsString(producto);
        // The product's defaults come first and the file's values after them; the other way round
        // the fill could overwrite quantities already set.
        sales::FillDeliveryNoteLineFromProduct(*lin, *productos);
        sales::SetLineTipoIVA(*cab, *lin, *productos);
        const Currency cant = posCurrency(record, "Cant");
        lin->Cantidad->setAsCurrency(cant);
        lin->CantAFacturar->setAsCurrency(cant);
        lin->Unidades->setAsCurrency(cant);
        const double peso = record.GetFieldValue(QStringLiteral("Peso")).toDouble();
        // A weighed product: the weight, divided by 1000, replaces the quantity, while Unidades
        // keeps the count. A record with Cant 1 and Peso 1250 gives 1.25 to invoice and 1 unit.
        // "Kg" is written only when the product brought no unit of its own.
        if (peso != 0) {
            const Currency kilos = Currency::fromDouble(peso / 1000);
            lin->Cantidad->setAsCurrency(kilos);
            lin->CantAFacturar->setAsCurrency(kilos);
            if (lin->UnidadMedida->AsString().trimmed().isEmpty())
                lin->UnidadMedida->setAsString(QStringLiteral("Kg"));
        }
        lin->LibreEntero1->setAsInteger(tiquet);
        lin->LibreNumerico1->setAsCurrency(Currency::fromDouble(cliente));

        Currency amount = importe;
        // Outside regime 2 the file's amount includes taxes, which are taken out here: 12.10 at 21
        // %, with no surcharge, becomes 10.00. The rate has to be on the line first, since the
        // calculation reads it from there. In regime 2 the amount is taken as it is.
        if (cab->RegimenIVA->AsInteger() != 2) {
            lin->IVA->setAsCurrency(posCurrency(record, "PorcentIVA"));
            amount = CalcPriceWithoutTaxes(
                importe, lin->IVA->AsCurrency(), lin->RE->AsCurrency(), lin->ImporteRecargo->AsCurrency());
        }
        lin->Importe->setAsCurrency(RoundCurrency(settings->Decimales, amount));
        const Currency aFacturar = lin->CantAFacturar->AsCurrency();
        // The price follows from the rounded amount and the quantity to invoice, so a weighed line
        // gets a price per kilo: 10.00 for 1.25 gives 8.00. With a quantity of 0 no price is
        // worked out.
        if (aFacturar.raw() != 0) {
            lin->SetPrecioVenta(*cab, QuotientOrZero(lin->Importe->AsCurrency(), aFacturar));
            // An amount and a quantity of opposite signs would give a negative price; its sign is
            // dropped before the price with taxes is updated from it.
            if (lin->PrecioVenta->AsCurrency().raw() < 0)
                lin->PrecioVenta->setAsCurrency(Currency::fromRaw(-lin->PrecioVenta->AsCurrency().raw()));
            lin->UpdatePriceWithTaxes();
        }
        lin->CantPorEnvase->setAsFloat(0);
        lin->Post();
    });
}

void TPosClosingsReception::Private::receiveReturns(
    const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made)
{
    const int company = context.Company;
    QObject owner;
    auto *productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), &connection, context);
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &connection, context);
    auto *cab = TfwDataComponent::Create<TdcDiarioMovProductosCab>(&owner, QString(), &connection, context);
    auto *lin = TfwDataComponent::Create<TdcDiarioMovProductosLin>(&owner, QString(), &connection, context);

    TfwRecord record;
    posReturnsLayout(record);
    bool entryOpen = false;
    QDate entryDate;
    int numero = 0;
    int linea = 0;
    readRecords(job.name, record, [&] {
        const QDate fecha = posDateOf(record, "Fecha");
        // One entry per run of equal dates, compared with the previous record only, as for the
        // sales notes.
        if (!entryOpen || fecha != entryDate) {
            cab->OpenAndAppend();
            cab->CodDiario->setAsInteger(kPosReturnsJournal);
            cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
            const QDateTime now = QDateTime::currentDateTime();
            cab->FechaCreado->setAsDateTime(now);
            cab->FechaActualizado->setAsDateTime(now);
            cab->Motivo->setAsString(QStringLiteral("Devol. ") + shop.AlmacenTPV);
            cab->Centro->setAsString(q.Centro);
            QString counter;
            // The counter hands out text, while this journal is keyed by an integer;
            // StockDocumentNumber converts it, and the lines reuse the result.
            contadores->NextNumber(StockJournalCounterCode(kPosReturnsJournal), cab->Serie->AsInteger(), fecha, false,
                QString(), company, counter);
            numero = StockDocumentNumber(counter);
            cab->Numero->setAsInteger(numero);
            cab->Post();
            made << TPosGeneratedDocument {
                QStringLiteral("Devol."), QString::number(numero), QDateTime(fecha, QTime()), shop.AlmacenTPV};
            entryOpen = true;
            entryDate = fecha;
        }

        linea += kPosLineStep;
        const QString producto = posTextOf(record, "Producto");
        const Currency cant = posCurrency(record, "Cant");
        lin->OpenAndAppend();
        lin->CodDiario->setAsInteger(kPosReturnsJournal);
        lin->Numero->setAsInteger(numero);
        lin->Linea->setAsInteger(linea);
        lin->Tipo->setAsInteger(1);
        productos->SelectByPKOrRaise(producto);
        lin->Producto->setAsString(producto);
        FillStockJournalLineFromProduct(*lin, *productos);
        lin->Almacen->setAsString(shop.AlmacenTPV);
        // Signs are turned round: 3 returned in the file is written as -3 in the shop's warehouse,
        // and a negative quantity there as a positive movement.
        lin->Cantidad->setAsCurrency(Currency::fromRaw(-cant.raw()));
        lin->Unidades->setAsCurrency(Currency::fromRaw(-cant.raw()));
        const Currency cost = productos->LastOrNetCost();
        lin->Precio->setAsCurrency(cost.raw() < 0 ? Currency::fromRaw(-cost.raw()) : cost);
        // Comes after quantity and price, which the amounts depend on.
        lin->CalculateAmounts();
        lin->Post();
    });
}

// Each record makes an entry of its own, with no grouping by date: two tills closing on the same
// day give two entries.
void TPosClosingsReception::Private::receiveClosings(
    const TTienda &shop, const PosFileJob &job, QList<TPosGeneratedDocument> &made)
{
    const int decimals = settings->Decimales;
    const QChar serie = PosClosingEntrySerie(job.serie, settings->SerieIVAExento);
    QObject owner;
    auto *writer = new TLDGAsiento(&owner, &connection);

    TfwRecord record;
    posClosingLayout(record);
    readRecords(job.name, record, [&] {
        const QDate fecha = posDateOf(record, "Fecha");
        const auto total = [&](const char *name) { return RoundCurrency(decimals, posCurrency(record, name)); };
        // Sales and collections go to the credit side (H), and what became of the money to the
        // debit side (D). Sales of 1000 and collections of 50 match cash 700, cards 200, payments
        // 30 and credits 120: 1050 on each side. No line is computed from the others, so the
        // balance rests on the totals read. CuentaCredito rises with credit sales and falls with
        // collections.
        const struct {
            Currency amount;
            QString account;
            char side;
        } lines[] = {
            {total("TotalVentas"), shop.CuentaContable, 'H'},
            {total("TotalEfectivo"), q.Parametros.CuentaCaja, 'D'},
            {total("TotalTarjetas"), q.Parametros.CuentaTarjetaCredito, 'D'},
            {total("TotalPagos"), q.Parametros.CuentaPagos, 'D'},
            {total("TotalCreditos"), q.Parametros.CuentaCredito, 'D'},
            {total("TotalCobros"), q.Parametros.CuentaCredito, 'H'},
        };
        TAsiento asiento;
        asiento.SetFecha(fecha);
        asiento.SetSerie(serie);
        // The text of every line is the name of the weekday of the closing.
        const QString concepto = FormatDateTime(QStringLiteral("dddd"), QDateTime(fecha, QTime()));
        for (const auto &l : lines) {
            // Totals that round to 0 give no line, so a shop without card sales has no empty card
            // line in its entry.
            if (l.amount.raw() == 0)
                continue;
            TLineaAsiento *entryLine = asiento.AddLine();
            entryLine->Cuenta = l.account;
            entryLine->Signo = QLatin1Char(l.side);
            entryLine->Importe = l.amount;
            entryLine->Concepto = concepto;
            entryLine->Documento = shop.AlmacenTPV;
        }
        // A closing of nothing sold, paid or collected is no entry.
        if (asiento.Count() == 0)
            return;
        TResultadoAsiento resultado;
        // The entry number is known only from the result of the write, hence the document is
        // recorded after it.
        writer->Write(context.Company, asiento, 0, QString(), resultado);
        made << TPosGeneratedDocument {
            QStringLiteral("Asiento"), QString::number(resultado.Numero), QDateTime(fecha, QTime()), shop.AlmacenTPV};
    });
}

} // namespace talvo::interchange
