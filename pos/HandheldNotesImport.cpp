/*
 * Turns the handhelds' paired tab files, CA with the sale headers and LA with their lines, into
 * delivery notes. Execute creates the data components and, in one transaction, hands each new
 * header file to importFile, which passes its sales to importSale. That makes one or two notes for
 * a sale, and importLines reads the LA file again for each note. The current note and line live in
 * the members of Private, shared by these steps. Unknown customers or products and duplicates go
 * to Incidences and the run continues, whereas an unreadable date ends it.
 */
#include "pos/HandheldNotesImport.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlQuery>
#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsNumbers.h"
#include "interchange/ReceivedFiles.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::pos {

namespace {

constexpr int kNoteLineStep = 10000;

void noteLayout(TfwRecord &record, const QString &name)
{
    record.Name = name;
    record.RecordType = TfwRecord::rtDelimited;
    // Fields are parted by tabs and amounts use a decimal comma, so a comma inside a field is
    // never a separator.
    record.Separator = QStringLiteral("\t");
    record.DecimalChar = QLatin1Char(',');
}
void noteInteger(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftInteger, 0);
}
void noteText(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftString, 0);
}
void noteAmount(TfwRecord &record, const char *name)
{
    record.AddField(QLatin1String(name), TfwRecordField::ftCurrency, 0, QStringLiteral("0.0000"));
}

void noteHeaderLayout(TfwRecord &record)
{
    // The file's columns are matched by position, so the order of these calls is the order of the
    // columns.
    noteLayout(record, QStringLiteral("CA"));
    noteInteger(record, "Numero");
    noteInteger(record, "Cliente");
    noteText(record, "Fecha");
    noteText(record, "Comentario");
    noteInteger(record, "Valorado");
    noteInteger(record, "Estado");
    noteAmount(record, "ImporteCobrado");
    noteInteger(record, "Cobrado");
    noteInteger(record, "PDA");
}

void noteLinesLayout(TfwRecord &record)
{
    // Numero repeats the number of the sale's header; importLines uses it to pick the rows of one
    // sale.
    noteLayout(record, QStringLiteral("LA"));
    noteInteger(record, "Numero");
    noteInteger(record, "Linea");
    noteText(record, "Producto");
    noteText(record, "Descripcion");
    record.AddField(QStringLiteral("Cant"), TfwRecordField::ftFloat, 0);
    for (const char *amount : {"Precio", "Dto1", "Dto2", "Importe", "PorcentIVA"})
        noteAmount(record, amount);
}

int noteIntOf(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).toInt();
}
QString noteTextOf(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).toString().trimmed();
}
Currency noteAmountOf(const TfwRecord &record, const char *name)
{
    return record.GetFieldValue(QLatin1String(name)).value<Currency>();
}

// The non-blank lines of a TAB file after its title line, each with its
// number in the file.
void readNoteLines(const QString &path, TfwRecord &record, const std::function<void(int line)> &each)
{
    TfwTextFile text;
    text.FileName = path;
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    // Starts at 1 for the title line and counts blank lines too, so the number in an error message
    // is the one a text editor shows.
    int line = 1;
    // An empty file has no title line to step over.
    if (!text.Eof())
        text.Next();
    for (; !text.Eof(); text.Next()) {
        ++line;
        if (text.TextLine.trimmed().isEmpty())
            continue;
        // The same record is refilled for each line, so the callback has to take its values before
        // it returns.
        record.SetLine(text.TextLine);
        each(line);
    }
    text.Close();
}

} // namespace

QStringList FindHandheldNoteFiles(const QString &folder)
{
    // Gives bare names without the folder, sorted by name, which is also the order in which the
    // caller can import them.
    return QDir(folder).entryList({QStringLiteral("CA*.txt")}, QDir::Files, QDir::Name);
}

QString HandheldLinesFileName(const QString &headerFile)
{
    // Swaps the first two characters and keeps the rest: CA0105.txt goes with LA0105.txt.
    return QStringLiteral("LA") + headerFile.mid(2);
}

QString HandheldSaleReference(int pda, int numero)
{
    // The device number is cut to 16 bits, so 40000 appears as -25536. duplicateOf searches for
    // this exact text; with another form, sales already received would look new.
    return QStringLiteral("TPV ") + QString::number(qint16(pda)) + u'.' + QString::number(numero);
}

double HandheldSplitPercent(double libreNumerico1)
{
    // A value outside 0 to 100 means no split; it is not clamped, so 150 gives 0.
    return libreNumerico1 < 0 || libreNumerico1 > 100 ? 0 : libreNumerico1;
}

Currency HandheldSplitQuantity(Currency cant, double percent, int index)
{
    if (percent <= 0)
        return cant;
    if (percent >= 100)
        return index == 1 ? cant : Currency();
    // The second note's share is rounded to whole units and the first note keeps the rest, so the
    // two add up to the quantity. Example: 7 at 30 % is 2.1, so 2 go to the second note and 5 to
    // the first.
    const Currency share = RoundCurrency(0, Currency::fromDouble(cant.toDouble() * percent / 100));
    // When the share is not below the quantity, the first note keeps everything: 1 at 60 % rounds
    // to a share of 1, giving 1 and 0. A negative quantity is not divided either: -10 at 30 % has
    // a share of -3, and -10 is not above it.
    if (index == 0)
        return cant > share ? cant - share : cant;
    return cant > share ? share : Currency();
}

// ---------------------------------------------------------------------------
// THandheldNotesImport

struct THandheldNotesImport::Private {
    Private(THandheldNotesImport &owner, TfwConnection &connection, const TfwContext &context)
        : q(owner)
        , connection(connection)
        , context(context)
    {
    }

    struct Sale {
        int numero = 0;
        int cliente = 0;
        QDate fecha;
        QString comentario;
        bool valorado = false;
        Currency importeCobrado;
        bool cobrado = false;
        int pda = 0;
        QString referencia;
    };
    struct NoteLines {
        // Rows of the file that belong to the sale, including those whose share for this note is
        // zero and which are therefore not posted.
        int taken = 0;
        Currency total;
    };

    void importFile(const QString &name);
    void importSale(const QString &linesPath, const Sale &sale);
    // The number of another note with this reference and series; empty when
    // there is none.
    QString duplicateOf(const QString &referencia, int serie);
    NoteLines importLines(const QString &linesPath, const Sale &sale, double percent, int index);
    void status(const QString &text) const
    {
        if (q.OnStatus)
            q.OnStatus(text);
    }

    // The owner and the connection are held by reference and must outlive this object; the context
    // is a copy.
    THandheldNotesImport &q;
    TfwConnection &connection;
    TfwContext context;
    TCompanySettings settings;
    // Points to a local of Execute that is the parent of the components below, so these pointers
    // are valid only while Execute runs.
    QObject *parts = nullptr;
    TdcClientes *clientes = nullptr;
    TdcProductos *productos = nullptr;
    TdcContadores *contadores = nullptr;
    TdcTiposIVA *tiposIVA = nullptr;
    sales::TdcAlbaranesVentasCab *cab = nullptr;
    sales::TdcAlbaranesVentasLin *lin = nullptr;
    TkvVentasBuscarPrecioYDtos *precios = nullptr;
};

THandheldNotesImport::THandheldNotesImport(TfwConnection &connection, const TfwContext &context)
    : d(std::make_unique<Private>(*this, connection, context))
{
}

THandheldNotesImport::~THandheldNotesImport() = default;

void THandheldNotesImport::Execute(const QStringList &headerFiles)
{
    // Refused before the lists are cleared, so the results of an earlier run survive an empty
    // call.
    if (headerFiles.isEmpty())
        throw EStop(QStringLiteral("No hay Pedidos Pendientes de Recibir"));
    Resultado.clear();
    Incidences.clear();
    d->status(QStringLiteral("Recibiendo del PDA..."));
    if (!d->connection.Connected())
        d->connection.Open();
    d->settings = CompanySettings(d->connection, d->context);
    QObject parts;
    d->parts = &parts;
    d->clientes = TfwDataComponent::Create<TdcClientes>(&parts, QString(), &d->connection, d->context);
    d->productos = TfwDataComponent::Create<TdcProductos>(&parts, QString(), &d->connection, d->context);
    d->contadores = TfwDataComponent::Create<TdcContadores>(&parts, QString(), &d->connection, d->context);
    d->tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(&parts, QString(), &d->connection, d->context);
    d->cab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(&parts, QString(), &d->connection, d->context);
    d->lin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(&parts, QString(), &d->connection, d->context);
    // Created on first use in importLines. It belongs to one run's parts, so each run starts
    // without it.
    d->precios = nullptr;

    TImportedFiles record(d->connection, d->context.Company, QLatin1String(kImportHandheldNotes));
    {
        // One transaction covers all the files: an exception in the last one leaves before Commit,
        // and the notes of the earlier files are not kept either.
        TfwTransaction transaction(d->connection);
        interchange::ReceivedFilesSubfolder(Folder, QStringLiteral("Ok"));
        interchange::ReceivedFilesSubfolder(Folder, QStringLiteral("Error"));
        for (const QString &name : headerFiles) {
            d->status(QStringLiteral("Importando Fichero: ") + name + QStringLiteral("..."));
            const QDir folder(Folder);
            // Computed over both files of the pair, so the lines file counts as well as the header
            // file.
            const QString hash
                = ImportedFileHash({folder.filePath(name), folder.filePath(HandheldLinesFileName(name))});
            if (record.Contains(name, hash)) {
                Incidences << AlreadyImportedText(name);
                // Skips the import only; the pair is still moved to Ok below.
                continue;
            }
            d->importFile(name);
            record.Record(name, hash);
        }
        transaction.Commit();
    }
    d->parts = nullptr;
    // Files are moved only after the commit, because a move cannot be rolled back with the
    // database. If the import fails they are still in the folder for another run; if a move fails,
    // that is just a warning, and the recorded hash keeps the pair from being imported twice.
    for (const QString &name : headerFiles) {
        for (const QString &file : {name, HandheldLinesFileName(name)}) {
            const QString warning = MoveImportedFile(Folder, file, QStringLiteral("Ok"));
            if (!warning.isEmpty() && OnWarning)
                OnWarning(warning);
        }
    }
}

void THandheldNotesImport::Private::importFile(const QString &name)
{
    const QDir folder(q.Folder);
    const QString linesPath = folder.filePath(HandheldLinesFileName(name));
    TfwRecord record;
    noteHeaderLayout(record);
    readNoteLines(folder.filePath(name), record, [&](int line) {
        status(QStringLiteral("Importando Fichero: ") + name + QStringLiteral(". Linea: ") + QString::number(line));
        Sale sale;
        sale.numero = noteIntOf(record, "Numero");
        sale.cliente = noteIntOf(record, "Cliente");
        const QString fecha = noteTextOf(record, "Fecha");
        // A sale without a date that reads would give a note without date.
        if (!ParseDateByFormat(fecha, QStringLiteral("dd/mm/yyyy"), &sale.fecha))
            throw EStop(QStringLiteral("Archivo: ") + name + QStringLiteral(" Linea: ") + QString::number(line)
                + QStringLiteral(". Fecha incorrecta: '") + fecha + u'\'');
        sale.comentario = record.GetFieldValue(QStringLiteral("Comentario")).toString();
        sale.valorado = noteIntOf(record, "Valorado") != 0;
        sale.importeCobrado = noteAmountOf(record, "ImporteCobrado");
        sale.cobrado = noteIntOf(record, "Cobrado") != 0;
        sale.pda = noteIntOf(record, "PDA");
        sale.referencia = HandheldSaleReference(sale.pda, sale.numero);
        importSale(linesPath, sale);
    });
}

QString THandheldNotesImport::Private::duplicateOf(const QString &referencia, int serie)
{
    // The series is part of the search because the two notes of a split sale carry the same
    // reference and differ only there.
    QSqlQuery query = connection.ADOConnection().exec(
        QStringLiteral("SELECT Numero FROM AlbaranesVentasCab WHERE Empresa = :EMPRESA AND SuReferencia = :REFERENCIA "
                       "AND Serie = :SERIE ORDER BY Numero"),
        {{QStringLiteral("EMPRESA"), context.Company}, {QStringLiteral("REFERENCIA"), referencia},
            {QStringLiteral("SERIE"), serie}});
    return query.next() ? query.value(0).toString() : QString();
}

void THandheldNotesImport::Private::importSale(const QString &linesPath, const Sale &sale)
{
    // The sale is left out with an incidence, and the rest of the file goes on.
    if (!clientes->SelectByPK(sale.cliente) || clientes->IsEmpty()) {
        q.Incidences << QStringLiteral("Cliente: ") + QString::number(sale.cliente)
                + QStringLiteral(" No Existe. En la operación de Venta: ") + sale.referencia;
        return;
    }
    double percent = 0;
    // A sale already collected is not split, whatever percentage its customer has.
    if (settings->TPV_RepartoPedidosActivado && !sale.cobrado)
        percent = HandheldSplitPercent(clientes->LibreNumerico1->AsCurrency().toDouble());
    QList<int> notes;
    // Index 0 is the note in the usual series and 1 the one in the split series. At 30 % both are
    // made, at 100 % only the second, at 0 only the first.
    if (percent >= 100)
        notes = {1};
    else if (percent > 0)
        notes = {0, 1};
    else
        notes = {0};
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);
    bool firstTookLines = false;
    for (const int index : std::as_const(notes)) {
        // Both notes read the same rows, so if the first found none, the second would be empty as
        // well.
        if (index == 1 && notes.size() == 2 && !firstTookLines)
            break;
        cab->OpenAndAppend();
        cab->Fecha->setAsDateTime(QDateTime(sale.fecha, QTime()));
        const QDateTime now = QDateTime::currentDateTime();
        cab->FechaCreado->setAsDateTime(now);
        cab->FechaActualizado->setAsDateTime(now);
        cab->Estado->setAsInteger(1);
        // The collected series comes first; such a sale has percent 0 and thus only index 0.
        cab->Serie->setAsInteger(sale.cobrado ? q.SerieVentasCobrados
                : index == 1                  ? kHandheldSplitSerie
                                              : q.SerieVentas);
        cab->Comentario->setAsString(sale.comentario);
        cab->SuReferencia->setAsString(sale.referencia);
        cab->Centro->setAsString(q.Centro);
        cab->Almacen->setAsString(settings->AlmacenCentral);
        cab->GrupoContable->setAsString(settings->GrupoContableNego);
        cab->ImporteCobrado->setAsCurrency(sale.importeCobrado);
        cab->VenCliente->setAsInteger(sale.cliente);
        sales::FillDeliveryNoteFromCustomer(*cab, *clientes, fill);
        // After the customer's data, which bring the customer's agent.
        cab->Vendedor->setAsString(QString::number(sale.pda));
        // Read back after the customer's data are filled in, so that the duplicate check and the
        // counter use the series the note really holds.
        const int serie = cab->Serie->AsInteger();
        // A sale received before keeps its note: no second one is made.
        const QString existing = duplicateOf(sale.referencia, serie);
        if (!existing.isEmpty()) {
            // The note is dropped before NextNumber is called, so a duplicate uses up no number.
            cab->Cancel();
            q.Incidences << QStringLiteral("Albarán: ") + existing
                    + QStringLiteral(" Número Duplicado Operación de Venta: ") + sale.referencia;
            // The existing first note counts as having lines, so the second is still tried. This
            // lets a split sale gain a second note that is not there yet.
            firstTookLines = true;
            continue;
        }
        QString numero;
        contadores->NextNumber(ccAlbaranVentas, serie, sale.fecha, false, QString(), context.Company, numero);
        cab->Numero->setAsString(numero);
        // Posted ahead of its lines, which take their number, warehouse and VAT regime from this
        // row.
        cab->Post();
        const NoteLines lines = importLines(linesPath, sale, percent, index);
        if (index == 0)
            firstTookLines = lines.taken > 0;
        // A collected sale whose header gives less than 1 takes the total of its lines: 0
        // collected with lines worth 12.50 becomes 12.50. This has to wait for importLines, which
        // adds them up.
        if (sale.cobrado && cab->ImporteCobrado->AsCurrency() < Currency::fromDouble(1.0)) {
            cab->Edit();
            cab->ImporteCobrado->setAsCurrency(lines.total);
            cab->Post();
        }
        // The note stays and appears in Resultado too; the incidence only points it out.
        if (lines.taken == 0)
            q.Incidences << QStringLiteral("Albarán: ") + numero + QStringLiteral(" Sin lineas.");
        q.Resultado << TPosImportedDocument {.TipoDoc = QStringLiteral("Albaran"),
            .NumPedido = numero,
            .NombreCliente = cab->VenNombre->AsString(),
            .Fecha = QDateTime(sale.fecha, QTime()),
            .SuReferencia = sale.referencia};
    }
}

// Writes the lines of the note that cab is on, and needs it posted with its number. Returns how
// many rows belonged to the sale and the sum of their amounts.
THandheldNotesImport::Private::NoteLines THandheldNotesImport::Private::importLines(
    const QString &linesPath, const Sale &sale, double percent, int index)
{
    NoteLines result;
    const QString numero = cab->Numero->AsString();
    const int regimen = cab->RegimenIVA->AsInteger();
    int linea = 0;
    TfwRecord record;
    noteLinesLayout(record);
    readNoteLines(linesPath, record, [&](int) {
        const double cantFile = record.GetFieldValue(QStringLiteral("Cant")).toDouble();
        // The file holds the lines of all its sales, so those of other sales are skipped, as are
        // rows without a quantity.
        if (noteIntOf(record, "Numero") != sale.numero || cantFile == 0)
            return;
        ++result.taken;
        // Lines are numbered 10000, 20000 and so on. A row that is cancelled below still uses up
        // its number, which leaves a gap.
        linea += kNoteLineStep;
        const QString producto = noteTextOf(record, "Producto");
        lin->OpenAndAppend();
        lin->Numero->setAsString(numero);
        lin->Linea->setAsInteger(linea);
        lin->GrupoContable->setAsString(settings->GrupoContableProd);
        lin->Almacen->setAsString(cab->Almacen->AsString());
        if (regimen < 2)
            lin->TipoIVA->setAsString(settings->TipoIVA);
        lin->Producto->setAsString(producto);
        if (!producto.isEmpty()) {
            if (productos->SelectByPK(producto) && !productos->IsEmpty()) {
                sales::FillDeliveryNoteLineFromProduct(*lin, *productos);
                sales::SetLineTipoIVA(*cab, *lin, *productos);
            } else {
                // The line is kept under the unknown code, with the file's description and
                // quantity.
                q.Incidences << QStringLiteral("Albarán: ") + numero + QStringLiteral(" Producto: ") + producto
                        + QStringLiteral(" No Existe.");
            }
        }
        SetReceivedLineVAT(*cab, *lin, *tiposIVA);
        // Set after the product's data, so the handheld's text is the one that stays.
        lin->Descripcion->setAsString(record.GetFieldValue(QStringLiteral("Descripcion")).toString());
        const Currency cant = HandheldSplitQuantity(Currency::fromDouble(cantFile), percent, index);
        lin->Cantidad->setAsCurrency(cant);
        lin->CantAFacturar->setAsCurrency(cant);
        lin->Unidades->setAsCurrency(cant);
        // The file's price and discounts are used when the sale came priced, and also for a line
        // without a product, which has no code to look up in the tariffs.
        if (sale.valorado || producto.isEmpty()) {
            lin->SetPrecioVenta(*cab, noteAmountOf(record, "Precio"));
            lin->DtoLinea1->setAsCurrency(noteAmountOf(record, "Dto1"));
            lin->DtoLinea2->setAsCurrency(noteAmountOf(record, "Dto2"));
        } else {
            if (!precios)
                precios = new TkvVentasBuscarPrecioYDtos(
                    parts, &connection, context.Company, CompanySalesLookupSettings(*settings));
            PriceLineFromTariffs(*cab, *lin, *precios);
        }
        // Needs the quantity, price and discounts set above; the total and the zero price check
        // below read the result.
        lin->CalculateAmounts(*cab);
        if (lin->CantAFacturar->AsCurrency() != Currency() && lin->PrecioVenta->AsCurrency() == Currency())
            q.Incidences << QStringLiteral("Albarán: ") + numero + QStringLiteral(" Producto: ") + producto
                    + QStringLiteral(" El Precio es cero.");
        result.total += lin->Importe->AsCurrency();
        // A split can leave one note nothing of a row: 1 unit at 30 % rounds to a share of 0, so
        // the second note cancels this line while the first has the whole unit.
        if (lin->Cantidad->AsCurrency() != Currency() || lin->CantAFacturar->AsCurrency() != Currency())
            lin->Post();
        else
            lin->Cancel();
    });
    return result;
}

} // namespace talvo::pos
