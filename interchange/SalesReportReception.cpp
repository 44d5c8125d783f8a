/*
 * Turns a sales report made of three fixed-width text files into delivery notes. The files are
 * read into memory first; then each header record gives a report number, the point-of-sale records
 * with that number each become a note, and the item records matching both report and point become
 * its lines. All of this runs in one transaction, so a refused record cancels every note of the
 * run. The source files are archived only once the outcome is known, and problems are gathered as
 * incidences for the caller to show.
 */
#include "interchange/SalesReportReception.h"

#include "interchange/ReceivedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwTxtFil.h"
#include "interchange/dmEDI.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "platform/core/Convert.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesFillers.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::interchange {

namespace {

const QString kSalesReportHeaders = QStringLiteral("CABVEN.TXT");
const QString kSalesReportPoints = QStringLiteral("LUGVEN.TXT");
const QString kSalesReportItems = QStringLiteral("ARTVEN.TXT");

// A number field of a report record: digits and blanks around them only.
int salesReportInteger(const QString &text)
{
    // An empty or all-blank field also fails the conversion and raises; it is not taken as 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return value;
}

QStringList salesReportRecords(const QString &folder, const QString &name)
{
    // The whole file is kept as a list because the point and item records are scanned again for
    // each report and each point.
    TfwTextFile text;
    text.FileName = EDIFindFile(folder, name);
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    QStringList records;
    while (!text.Eof()) {
        records << text.TextLine;
        text.Next();
    }
    text.Close();
    return records;
}

// The EAN as the partner wrote it, compared as the database of origin did:
// trailing blanks do not count.
QString salesReportKey(const QString &ean)
{
    // Only blanks at the end are cut: "84123  " becomes "84123", while " 84123" keeps its leading
    // blank.
    qsizetype end = ean.size();
    while (end > 0 && ean.at(end - 1) == QLatin1Char(' '))
        --end;
    return ean.left(end);
}

sql::SqlSession &salesReportSession(TfwConnection &connection)
{
    // Opens the connection when needed, so callers may ask for the session at any time.
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

} // namespace

QString SalesReportOptionsError(const QString &serie, const QString &almacen)
{
    // SeriesLetterToNumber gives 0 for a text that is not a valid series, which covers the empty
    // one too.
    if (SeriesLetterToNumber(serie.trimmed()) == 0)
        return QStringLiteral("Debe Indicar una Serie de Destino");
    if (almacen.trimmed().isEmpty())
        return QStringLiteral("Debe Indicar un Almacén de Destino");
    return QString();
}

QStringList SalesReportFiles(const QString &folder)
{
    // Linux tells case apart: the names are matched here, ignoring it.
    QStringList files;
    const QDir all(folder, QString(), QDir::Name, QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : all.entryInfoList()) {
        const QString upper = info.fileName().toUpper();
        // The dot is part of the prefix: "cabven.txt" and "CABVEN.BAK" are listed, "CABVEN2.TXT"
        // is not. The name is returned in its own letter case, as it is needed to find the file
        // again.
        if (upper.startsWith(QStringLiteral("CABVEN.")) || upper.startsWith(QStringLiteral("LUGVEN."))
            || upper.startsWith(QStringLiteral("ARTVEN.")))
            files << info.fileName();
    }
    return files;
}

TEDISalesReportReception::TEDISalesReportReception(TfwConnection &connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
{
}

bool TEDISalesReportReception::Execute(const QStringList &files)
{
    QDir(Folder).mkpath(QStringLiteral("Ok"));
    QDir(Folder).mkpath(QStringLiteral("Error"));
    Resultado.clear();
    Incidences.Clear();
    bool committed = false;
    try {
        // The connection must be open before the transaction starts on it. Being inside the try, a
        // MessageError raised while opening also ends as a cancelled reception.
        salesReportSession(m_connection);
        TfwTransaction transaction(m_connection);
        receive();
        transaction.Commit();
        // Reached only when receive and Commit have both returned, so the flag decides the
        // subfolder and the result alike.
        committed = true;
    } catch (const MessageError &e) {
        // The notes listed so far were not committed, so they must not be shown as made. Warnings
        // already gathered stay, ahead of the error.
        Resultado.clear();
        Incidences.Add(e.message(), ikError);
        Incidences.Add(QStringLiteral("Recepción Cancelada"), ikError);
    }
    const QString subfolder = committed ? QStringLiteral("Ok") : QStringLiteral("Error");
    // Moved after the transaction block, since a file move cannot be rolled back. A file that will
    // not move is a warning and does not change the result.
    for (const QString &warning : ArchiveReceivedFiles(Folder, files, subfolder))
        Incidences.Add(warning, ikWarning);
    return committed;
}

void TEDISalesReportReception::receive()
{
    // The three files are read before any note is created, so one that cannot be read stops the
    // run before anything is written.
    const QStringList reports = salesReportRecords(Folder, kSalesReportHeaders);
    m_lugven = salesReportRecords(Folder, kSalesReportPoints);
    m_artven = salesReportRecords(Folder, kSalesReportItems);
    if (OnStart)
        OnStart(int(reports.size()));
    if (OnTask)
        OnTask(QStringLiteral("Iniciando..."));
    for (const QString &record : reports) {
        // Only the first ten characters of a header record are used: "0000000012" asks for report
        // 12.
        receiveReport(salesReportInteger(record.left(10)));
        if (OnStep)
            OnStep();
    }
}

void TEDISalesReportReception::receiveReport(int report)
{
    const int company = m_context.Company;
    const TCompanySettings settings = CompanySettings(m_connection, m_context);
    const sales::TSalesFillSettings fill = sales::TSalesFillSettings::Of(*settings);
    sql::SqlSession &session = salesReportSession(m_connection);

    // The data components are created under this local owner, so they go with it when the method
    // ends, also when an exception leaves it.
    QObject owner;
    auto *clientes = TfwDataComponent::Create<TdcClientes>(&owner, QString(), &m_connection, m_context);
    auto *dirEnvio = TfwDataComponent::Create<TdcClientesDirEnvio>(&owner, QString(), &m_connection, m_context);
    auto *productos = TfwDataComponent::Create<TdcProductos>(&owner, QString(), &m_connection, m_context);
    auto *tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(&owner, QString(), &m_connection, m_context);
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &m_connection, m_context);
    auto *cab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(&owner, QString(), &m_connection, m_context);
    auto *lin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(&owner, QString(), &m_connection, m_context);

    for (const QString &point : std::as_const(m_lugven)) {
        if (salesReportInteger(point.left(10)) != report)
            continue;
        // Offsets count from 0: report 0-9, point 10-14, EAN 15-31, name 32-101, date 126-133.
        const int pointNumber = salesReportInteger(point.mid(10, 5));
        const QString ean = point.mid(15, 17).trimmed();
        const QString pointName = point.mid(32, 70).trimmed();
        const QDate fecha = EDIStrToDate(point.mid(126, 8));

        // The customer behind the point of sale: by its own EDI code, else
        // by one of its ship-to addresses. An unknown point stops the
        // reception: its sales belong to nobody we know.
        int cliente = 0;
        // Stays empty when the customer is found by its own code; a value means that a ship-to
        // address matched and must go on the note.
        QString envCodigo;
        const sql::SqlParams byEan {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EAN"), ean}};
        // Should several customers share the EAN, the ordering makes the first code win, so the
        // choice does not vary between runs.
        QSqlQuery q = session.exec(
            QStringLiteral("SELECT Codigo FROM Clientes WHERE Empresa = :EMPRESA AND EDI_Pide = :EAN ORDER BY Codigo"),
            byEan);
        if (q.next()) {
            cliente = q.value(0).toInt();
        } else {
            q = session.exec(QStringLiteral("SELECT Cliente, Codigo FROM ClientesDirEnvio WHERE Empresa = :EMPRESA "
                                            "AND EDI_Pide = :EAN ORDER BY Cliente, Codigo"),
                byEan);
            if (!q.next())
                throw EStop(QStringLiteral("No han ningun cliente con la clave EDI: ") + ean);
            cliente = q.value(0).toInt();
            envCodigo = q.value(1).toString();
        }

        cab->OpenAndAppend();
        cab->Fecha->setAsDateTime(QDateTime(fecha, QTime()));
        const QDateTime now = QDateTime::currentDateTime();
        cab->FechaCreado->setAsDateTime(now);
        cab->FechaActualizado->setAsDateTime(now);
        cab->Centro->setAsString(Centro);
        cab->Almacen->setAsString(Almacen);
        cab->GrupoContable->setAsString(settings->GrupoContableNego);
        // Puts the customer's record in place for the fills below, which read from it; it raises
        // if the customer is not there.
        clientes->SelectByPKInCompanyOrRaise(company, cliente);
        cab->VenCliente->setAsInteger(cliente);
        sales::FillDeliveryNoteFromCustomer(*cab, *clientes, fill);
        cab->Comentario->setAsString(ean + QStringLiteral(" - ") + pointName);
        // The ship-to data is filled first with no address code. When the point was matched
        // through an address, and that address can be loaded, its code is set and a second fill
        // replaces the first; otherwise the first one stands.
        cab->EnvCodigo->Clear();
        sales::FillDeliveryNoteShipTo(*cab, *clientes, *dirEnvio);
        if (!envCodigo.isEmpty() && dirEnvio->SelectByPKInCompany(company, QVariantList {cliente, envCodigo})
            && !dirEnvio->IsEmpty()) {
            cab->EnvCodigo->setAsString(envCodigo);
            sales::FillDeliveryNoteShipTo(*cab, *clientes, *dirEnvio);
        }
        cab->Serie->setAsInteger(Serie);
        QString numero;
        // The call returns the new number in numero, which then ties the lines to this note and
        // names it in the messages and in Resultado.
        contadores->NextNumber(ccAlbaranVentas, Serie, QDate::currentDate(), false, QString(), company, numero);
        cab->Numero->setAsString(numero);
        cab->Estado->setAsInteger(3);
        if (OnTask)
            OnTask(QStringLiteral("Creando Albarán: ") + numero);
        // The header is posted before its lines are added. It stays the current record of cab,
        // which the line calculations below still use.
        cab->Post();
        Resultado << TEDIGeneratedDocument {QStringLiteral("Albaran"), numero, cab->VenNombre->AsString()};

        // Restarts for each note and grows by 10000, so the lines are 10000, 20000, 30000, with
        // free numbers between them.
        int linea = 0;
        for (const QString &item : std::as_const(m_artven)) {
            // Both numbers must match, as a point number counts only within its report: point 1 of
            // report 7 is not point 1 of report 8.
            if (salesReportInteger(item.left(10)) != report || salesReportInteger(item.mid(10, 5)) != pointNumber)
                continue;
            // Item records hold the product's EAN at 20-36 and the quantity at 551-565. The EAN is
            // not trimmed here: the line stores it as received, and only the search key loses its
            // trailing blanks.
            const QString productEan = item.mid(20, 17);
            const Currency cantidad = EDIStrToCurr(item.mid(551, 15));
            linea += 10000;
            lin->OpenAndAppend();
            lin->Numero->setAsString(numero);
            lin->Linea->setAsInteger(linea);
            lin->GrupoContable->setAsString(settings->GrupoContableProd);
            lin->Almacen->setAsString(Almacen);
            lin->CodEAN->setAsString(productEan);

            const sql::SqlParams byProductEan {
                {QStringLiteral("EMPRESA"), company}, {QStringLiteral("EAN"), salesReportKey(productEan)}};
            QString producto;
            // The product's own bar code comes first; the codes of its units of measure are tried
            // only when no product has it.
            q = session.exec(QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = :EMPRESA AND CodBarras = "
                                            ":EAN ORDER BY Codigo"),
                byProductEan);
            if (q.next()) {
                producto = q.value(0).toString();
            } else {
                q = session.exec(QStringLiteral("SELECT Producto FROM ProductosUnidadesMed WHERE Empresa = :EMPRESA "
                                                "AND EAN = :EAN ORDER BY Producto"),
                    byProductEan);
                if (q.next())
                    producto = q.value(0).toString();
            }
            if (!producto.isEmpty() && productos->SelectByPKInCompany(company, producto) && !productos->IsEmpty()) {
                lin->Producto->setAsString(producto);
                sales::FillDeliveryNoteLineFromProduct(*lin, *productos);
                lin->Descripcion->setAsString(productos->Nombre->AsString());
                sales::SetLineTipoIVA(*cab, *lin, *productos);
            } else {
                // An unknown product does not stop the reception, unlike an unknown point of sale.
                // The line is kept with its EAN and quantity and takes the company's default VAT
                // type, and the user gets a warning.
                if (producto.isEmpty())
                    Incidences.Add(QStringLiteral("Albarán: ") + numero
                            + QStringLiteral(" No Existe ningun producto con el codigo EAN: ") + productEan,
                        ikWarning);
                lin->TipoIVA->setAsString(settings->TipoIVA);
            }
            // Runs after both branches, once the line's VAT type has been settled from the product
            // or from the settings.
            sales::SetLineVATRates(*cab, *lin, *tiposIVA);
            lin->UnidadMedida->Clear();
            // The reported quantity goes into all three fields after the product fill, so that it
            // is what remains on the line.
            lin->Unidades->setAsCurrency(cantidad);
            lin->Cantidad->setAsCurrency(cantidad);
            lin->CantAFacturar->setAsCurrency(cantidad);
            // Needs the quantities and VAT rates set above, and must come before Post for the
            // amounts to be stored with the line.
            lin->CalculateAmounts(*cab);
            lin->Post();
        }
    }
}

} // namespace talvo::interchange
