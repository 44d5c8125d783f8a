/*
 * Exports products, tariffs, customers and stock transfers to text files in one folder and can
 * then signal a listening program over TCP. Run takes one of two branches: pipe-separated files,
 * optionally limited to changed rows, or tab-separated files with a header line and no limit by
 * date. The product and customer exports read the clock before their query and store that time as
 * a company parameter, which the next changes-only send compares with. Transfers keep their sent
 * state in the EnviadoATPV column instead. Run also sets m_folder, from which the file paths are
 * built, so it has to come before the exports.
 */
#include "pos/ManagerExchange.h"

#include <QDir>
#include <QTcpSocket>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatFloat.h"
#include "pos/ExchangeText.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::pos {

namespace {

constexpr int kTriggerBlockSize = 1024;

QString text(TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsString();
}

// The cleaned form for output; text() gives the raw value where a caller has to test or compare it
// first.
QString fieldText(TfwQuery &q, const char *name)
{
    return ExchangeFieldText(text(q, name));
}

Currency amount(TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsCurrency();
}

int integer(TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsInteger();
}

// The trim serves the test only; callers go on with the untrimmed value.
bool holdsMoreThanBlanks(const QString &value)
{
    return !value.trimmed().isEmpty();
}

// A text of the handheld files: its separators made blanks and each
// apostrophe the acute accent.
QString handheldText(const QString &value)
{
    QString clean = ExchangeFieldText(value);
    clean.replace(u'\'', QChar(0x00B4));
    return clean;
}

// Fields each followed by `separator`.
QString terminated(const QStringList &fields, QChar separator)
{
    // The separator also follows the last field: {"a", "b"} with '|' gives "a|b|". ExportCustomers
    // and the tariff lines are joined instead and end without one.
    QString line;
    for (const QString &f : fields)
        line += f + separator;
    return line;
}

// Gives an extra condition for changed rows, or nothing when all rows are wanted or no earlier
// send is known, so a first changes-only send is a full one. The text starts with AND and can only
// follow an existing WHERE condition. The column name goes into the SQL as it is and must be a
// fixed name from the code.
QString changedSince(const QString &column, bool changesOnly, const QDateTime &lastSend)
{
    if (!changesOnly || !lastSend.isValid())
        return QString();
    // The limit is inclusive: a row stamped exactly at the last send goes out again rather than
    // being left out.
    return QStringLiteral(" AND ") + column + QStringLiteral(" >= ") + SqlDateTimeLiteralNoMs(lastSend);
}

// The extra text lands between WHERE and ORDER BY, so it must be empty or start with AND. The left
// join keeps products whose VAT type has no row in TiposIVA; their IVA is then null.
QString productsSql(const QString &extra)
{
    return QStringLiteral("SELECT Productos.Codigo, Productos.Nombre, Productos.Categoria, Productos.TVTarifaVenta, "
                          "TiposIVA.IVA, Productos.AvisaFaltaStock, Productos.UnidadMedidaVenta, Productos.Alias, "
                          "Productos.CodBarras, Productos.EnviarATPV\r\n"
                          "FROM Productos\r\n"
                          "LEFT JOIN TiposIVA ON (TiposIVA.Empresa = Productos.Empresa AND TiposIVA.Nombre = "
                          "Productos.TipoIVA)\r\n"
                          "WHERE Productos.Empresa = :PARAM_EMPRESA AND Productos.EnviarATPV = 1")
        + extra + QStringLiteral("\r\nORDER BY Productos.Codigo");
}

QString stockFlag(TfwQuery &q)
{
    // The flag is the inverse of the column: 1 gives "N", any other value "S".
    return integer(q, "AvisaFaltaStock") == 1 ? QStringLiteral("N") : QStringLiteral("S");
}

QString weightFlag(TfwQuery &q)
{
    // Case is ignored, so "KG" and "kg" give "S", while "g" or an empty unit gives "N".
    return text(q, "UnidadMedidaVenta").compare(QLatin1String("Kg"), Qt::CaseInsensitive) == 0 ? QStringLiteral("S")
                                                                                               : QStringLiteral("N");
}

QString activeFlag(TfwQuery &q)
{
    return integer(q, "EnviarATPV") == 1 ? QStringLiteral("S") : QStringLiteral("N");
}

// One column list serves both customer exports: ExportCustomers leaves out TipoFra, Zona and
// ValorarAlbaran, and ExportHandheldCustomers leaves out NombreFiscal. The extra text follows the
// same rule as in productsSql.
QString customersSql(const QString &extra)
{
    return QStringLiteral("SELECT Codigo, Nombre, NombreFiscal, DirFiscal1, DirFiscal2, CPostal, Poblacion, NIF, "
                          "Telefono1, Telefono2, Responsable, TipoFra, Zona, ValorarAlbaran\r\n"
                          "FROM Clientes\r\n"
                          "WHERE Empresa = :PARAM_EMPRESA AND EnviarATPV = 1 AND Estatus = 0")
        + extra + QStringLiteral("\r\nORDER BY Codigo");
}

// The transfer headers not sent yet with a line into a shop's warehouse.
const QString kPendingTransfers = QStringLiteral(
    "SELECT TraspasosProductosCab.Numero FROM TraspasosProductosCab WITH (UPDLOCK)\r\n"
    "WHERE TraspasosProductosCab.Empresa = :PARAM_EMPRESA AND TraspasosProductosCab.EnviadoATPV = 0\r\n"
    "  AND EXISTS (SELECT 1 FROM TraspasosProductosLin\r\n"
    "    JOIN Almacenes ON (Almacenes.Empresa = TraspasosProductosLin.Empresa AND Almacenes.Codigo = "
    "TraspasosProductosLin.AlmacenDestino)\r\n"
    "    WHERE TraspasosProductosLin.Empresa = TraspasosProductosCab.Empresa AND TraspasosProductosLin.Numero = "
    "TraspasosProductosCab.Numero\r\n"
    "      AND Almacenes.CodigoTienda IS NOT NULL AND Almacenes.CodigoTienda <> 0)\r\n"
    "ORDER BY TraspasosProductosCab.Numero");

// Text for an SQL IN list: 4 and 7 give "4,7". Only integers get in, so nothing needs quoting. An
// empty list would leave "IN ()", which is not valid SQL, so the caller has to return before using
// it.
QString numberList(const QList<int> &numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(u',');
}

} // namespace

QByteArray PosManagerTriggerBlock()
{
    QByteArray block(kTriggerBlockSize, '\0');
    // The character '4' (byte 0x34), not the number 4.
    block[0] = '4';
    return block;
}

// The connection is kept by reference and must outlive this object.
TPosManagerExchange::TPosManagerExchange(TfwConnection &connection, int company)
    : m_connection(connection)
    , m_company(company)
{
}

QString TPosManagerExchange::path(const QString &name) const
{
    // Only joins the two parts; it does not check that the folder exists.
    return QDir(m_folder).filePath(name);
}

void TPosManagerExchange::status(const QString &value) const
{
    if (Status)
        Status(value);
}

QDateTime TPosManagerExchange::LastSend(const QString &parameter) const
{
    // The time is stored as a number of days in text form. Zero or less becomes an invalid
    // QDateTime, which changedSince and ExportTariffs take as "never sent".
    const double days = CleanStrToFloat(GetCompanyParameter(&m_connection, m_company, parameter));
    return days > 0 ? DaysToDateTime(days) : QDateTime();
}

void TPosManagerExchange::storeSendTime(const QString &parameter, const QDateTime &value) const
{
    // The inverse of the conversion in LastSend; the two have to change together, or stored times
    // would be misread.
    SetCompanyParameter(&m_connection, m_company, parameter, FloatToStr(DateTimeToDays(value)));
}

void TPosManagerExchange::Run(const TPosExchangeOptions &options)
{
    // Set before anything else because path() reads it for each file.
    m_folder = options.ServidorCarpeta.trimmed();
    if (m_folder.isEmpty())
        throw EStop(QStringLiteral("Debe rellenar la \"Carpeta\""));
    // The destructor clears the status on every way out: the early return, the normal end and an
    // exception from an export. As it can run while an exception is passing through, the Status
    // callback must not throw.
    struct StatusCleared {
        const TPosManagerExchange *self;
        ~StatusCleared() { self->status(QString()); }
    } cleared {this};
    // Only 0 selects this branch; any other value falls through to the handheld files below.
    if (options.TipoConexion == 0) {
        // scAll and scChanged both lie above scNo and start the export; only scChanged asks for
        // the changes alone.
        if (options.EnviarClientes > scNo)
            ExportCustomers(options.EnviarClientes == scChanged);
        if (options.EnviarProductos > scNo)
            ExportProducts(options.EnviarProductos == scChanged);
        if (options.EnviarSalidas)
            ExportStockTransfers();
        // The trigger comes last, so that the files are closed before the other side hears of
        // them. A blank host or port skips it and leaves the files in the folder. It does not
        // depend on whether a file was written.
        if (!options.ServidorServidor.trimmed().isEmpty() && !options.ServidorPuerto.trimmed().isEmpty())
            TriggerPosManager(options.ServidorServidor.trimmed(), options.ServidorPuerto.trimmed());
        return;
    }
    // Here scAll and scChanged do the same, as these exports take no change date. EnviarSalidas
    // and the server fields are not read.
    if (options.EnviarClientes > scNo) {
        ExportHandheldCustomers();
        ExportHandheldCustomerPrices();
    }
    if (options.EnviarProductos > scNo)
        ExportHandheldProducts();
}

void TPosManagerExchange::ExportProducts(bool changesOnly)
{
    const QDateTime lastSend = LastSend(kUltimoEnvioProductos);
    // Taken before the query, not after the writing: a product changed during the export then has
    // a later stamp than the stored time and is caught by the next changes-only send.
    const QDateTime sendTime = Now();
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        productsSql(changedSince(QStringLiteral("Productos.Actualizado"), changesOnly, lastSend)), m_company);
    // Without rows no file is created, but the tariffs below still run and the send time is still
    // stored.
    if (!q.IsEmpty()) {
        status(QStringLiteral("Exportando Productos..."));
        TExchangeFile file(path(QStringLiteral("Articles.txt")));
        for (q.First(); !q.Eof(); q.Next()) {
            const QString alias = text(q, "Alias");
            // There is no header line, so the position of a field is its only meaning; a new or
            // moved field changes the format.
            file.Add(terminated({fieldText(q, "Codigo"), fieldText(q, "Nombre"), fieldText(q, "Categoria"),
                                    ExchangeAmount(amount(q, "TVTarifaVenta")), text(q, "IVA"), stockFlag(q),
                                    weightFlag(q), holdsMoreThanBlanks(alias) ? ExchangeFieldText(alias) : QString(),
                                    fieldText(q, "CodBarras"), activeFlag(q)},
                u'|'));
        }
        file.Close();
        m_written << file.FileName();
        status(QString());
    }
    // Runs even when no product was selected, because a row of ProductosTarifas can change without
    // its product. The time is stored only afterwards: if the tariffs throw, the old time stays
    // and the next changes-only send covers the same changes again.
    ExportTariffs(changesOnly, lastSend, sendTime);
    storeSendTime(kUltimoEnvioProductos, sendTime);
}

// Writes for each tariff with Tipo 2 first the base price of the selected products and then the
// tariff's own prices valid at sendTime. A product with its own price therefore has two lines, for
// example "P|T|" with the base price and later "P|T|" with the special one. Both times come from
// ExportProducts, so the two files describe the same send.
void TPosManagerExchange::ExportTariffs(bool changesOnly, const QDateTime &lastSend, const QDateTime &sendTime)
{
    TfwQuery tariffs;
    OpenCompanyQuery(tariffs, m_connection,
        QStringLiteral("SELECT Codigo FROM Tarifas WHERE Empresa = :PARAM_EMPRESA AND Tipo = 2 ORDER BY Codigo"),
        m_company);
    if (tariffs.IsEmpty())
        return;
    status(QStringLiteral("Exportando Tarifas TPV's..."));
    TExchangeFile file(path(QStringLiteral("Tarifes.txt")));
    const auto line = [&file](const QString &product, const QString &tariff, Currency price) {
        file.Add(ExchangeFieldText(product) + u'|' + ExchangeFieldText(tariff) + u'|' + ExchangeAmount(price));
    };
    for (tariffs.First(); !tariffs.Eof(); tariffs.Next()) {
        const QString tariff = text(tariffs, "Codigo");
        TfwQuery base;
        OpenCompanyQuery(base, m_connection,
            QStringLiteral("SELECT Codigo, TVTarifaVenta FROM Productos WHERE Empresa = :PARAM_EMPRESA AND "
                           "EnviarATPV = 1")
                + changedSince(QStringLiteral("Actualizado"), changesOnly, lastSend)
                + QStringLiteral(" ORDER BY Codigo"),
            m_company);
        for (base.First(); !base.Eof(); base.Next())
            line(text(base, "Codigo"), tariff, amount(base, "TVTarifaVenta"));

        QString changed;
        // A price line is due when either the product or its tariff row has changed. The
        // parentheses keep the OR from escaping the company, tariff and EnviarATPV conditions
        // before it.
        if (changesOnly && lastSend.isValid()) {
            const QString since = SqlDateTimeLiteralNoMs(lastSend);
            changed = QStringLiteral(" AND (Productos.Actualizado >= ") + since
                + QStringLiteral(" OR ProductosTarifas.Actualizado >= ") + since + u')';
        }
        TfwQuery prices;
        prices.SetDBConnection(&m_connection);
        prices.SetSQLText(
            QStringLiteral("SELECT ProductosTarifas.Producto, ProductosTarifas.PrecioVenta, "
                           "ProductosTarifas.FechaInicio, ProductosTarifas.FechaFin\r\n"
                           "FROM ProductosTarifas\r\n"
                           "JOIN Productos ON (Productos.Empresa = ProductosTarifas.Empresa AND "
                           "Productos.Codigo = ProductosTarifas.Producto)\r\n"
                           "WHERE ProductosTarifas.Empresa = :PARAM_EMPRESA AND ProductosTarifas.Tarifa = "
                           ":PARAM_TARIFA AND Productos.EnviarATPV = 1")
            + changed + QStringLiteral("\r\nORDER BY ProductosTarifas.Producto, ProductosTarifas.Contador"));
        prices.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
        // The tariff code is free text from the database, so it is bound as a parameter and not
        // joined into the SQL.
        prices.ParamByName(QStringLiteral("PARAM_TARIFA"))->setValue(tariff);
        prices.Open();
        for (prices.First(); !prices.Eof(); prices.Next()) {
            // Each limit applies only when ExchangeDate gives a text for it; an empty result
            // leaves that side open.
            const QDateTime from = prices.FieldByName(QStringLiteral("FechaInicio"))->AsDateTime();
            const QDateTime to = prices.FieldByName(QStringLiteral("FechaFin"))->AsDateTime();
            // A set date is one after day 0; the send time has its time of
            // day, so a row ending today is no longer valid.
            if (!ExchangeDate(from).isEmpty() && sendTime < from)
                continue;
            // With limits of 10 May and 20 May at midnight, a send on 10 May at 09:00 includes the
            // price and one on 20 May at 09:00 skips it.
            if (!ExchangeDate(to).isEmpty() && sendTime > to)
                continue;
            line(text(prices, "Producto"), tariff, amount(prices, "PrecioVenta"));
        }
    }
    file.Close();
    // The file object is made before it is known whether any row qualifies, so the name is listed
    // only if a line was added.
    if (file.HasLines())
        m_written << file.FileName();
    status(QString());
}

void TPosManagerExchange::ExportCustomers(bool changesOnly)
{
    const QDateTime lastSend = LastSend(kUltimoEnvioClientes);
    const QDateTime sendTime = Now();
    TfwQuery q;
    OpenCompanyQuery(
        q, m_connection, customersSql(changedSince(QStringLiteral("Actualizado"), changesOnly, lastSend)), m_company);
    // Returning here leaves the stored time untouched, so the next changes-only send starts from
    // the same point as this one. ExportProducts, in contrast, stores its time even without rows.
    if (q.IsEmpty())
        return;
    status(QStringLiteral("Exportando Clientes..."));
    TExchangeFile file(path(QStringLiteral("Clients.txt")));
    for (q.First(); !q.Eof(); q.Next()) {
        const QString fiscal = text(q, "NombreFiscal");
        // The fiscal name takes the place of the trade name unless it is blank. The fields are
        // collected raw and cleaned together in the loop below, so a field added to the list is
        // cleaned too.
        QStringList fields {text(q, "Codigo"), holdsMoreThanBlanks(fiscal) ? fiscal : text(q, "Nombre")};
        for (const char *f :
            {"DirFiscal1", "DirFiscal2", "CPostal", "Poblacion", "NIF", "Telefono1", "Telefono2", "Responsable"})
            fields << text(q, f);
        for (QString &f : fields)
            f = ExchangeFieldText(f);
        file.Add(fields.join(u'|'));
    }
    file.Close();
    m_written << file.FileName();
    status(QString());
    storeSendTime(kUltimoEnvioClientes, sendTime);
}

void TPosManagerExchange::ExportStockTransfers()
{
    // The pending headers are read with UPDLOCK, and those locks last until this transaction ends.
    // A second send running at the same time cannot pick up the same headers before they are
    // marked.
    TfwTransaction transaction(m_connection);
    TfwQuery pending;
    OpenCompanyQuery(pending, m_connection, kPendingTransfers, m_company);
    QList<int> headers;
    for (pending.First(); !pending.Eof(); pending.Next())
        headers << integer(pending, "Numero");
    pending.Close();
    // Nothing to send: the commit just ends the transaction, and no IN list is built from an empty
    // set.
    if (headers.isEmpty()) {
        transaction.Commit();
        return;
    }
    // Only the headers read above: one another session adds meanwhile
    // waits for the next send.
    const QString numbers = numberList(headers);
    // Units are added up per shop, date and product, across transfers: lines of 3 and 4 units of
    // one product for the same shop and day become one line of 7. Sorting by shop first is what
    // lets the loop below write one file per shop in a single pass.
    TfwQuery lines;
    OpenCompanyQuery(lines, m_connection,
        QStringLiteral(
            "SELECT Almacenes.CodigoTienda, TraspasosProductosCab.Fecha, TraspasosProductosLin.Producto, "
            "SUM(TraspasosProductosLin.Unidades) AS Unidades\r\n"
            "FROM TraspasosProductosLin\r\n"
            "JOIN TraspasosProductosCab ON (TraspasosProductosCab.Empresa = TraspasosProductosLin.Empresa AND "
            "TraspasosProductosCab.Numero = TraspasosProductosLin.Numero)\r\n"
            "JOIN Almacenes ON (Almacenes.Empresa = TraspasosProductosLin.Empresa AND Almacenes.Codigo = "
            "TraspasosProductosLin.AlmacenDestino)\r\n"
            "JOIN Productos ON (Productos.Empresa = TraspasosProductosLin.Empresa AND Productos.Codigo = "
            "TraspasosProductosLin.Producto)\r\n"
            "WHERE TraspasosProductosLin.Empresa = :PARAM_EMPRESA AND TraspasosProductosLin.Numero IN (")
            + numbers
            + QStringLiteral(
                ")\r\n"
                "  AND TraspasosProductosLin.Producto IS NOT NULL AND TraspasosProductosLin.Producto <> ''\r\n"
                "  AND Productos.EnviarATPV = 1 AND Almacenes.CodigoTienda IS NOT NULL AND Almacenes.CodigoTienda "
                "<> 0\r\n"
                "GROUP BY Almacenes.CodigoTienda, TraspasosProductosCab.Fecha, TraspasosProductosLin.Producto\r\n"
                "ORDER BY Almacenes.CodigoTienda, TraspasosProductosCab.Fecha, TraspasosProductosLin.Producto"),
        m_company);
    std::unique_ptr<TExchangeFile> file;
    int shop = 0;
    // Does nothing while no file is open, so it can be called before the first shop and after a
    // result without rows. The reset makes the next test of the pointer start a new file.
    const auto closeFile = [this, &file] {
        if (!file)
            return;
        file->Close();
        m_written << file->FileName();
        file.reset();
    };
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int rowShop = integer(lines, "CodigoTienda");
        // A new file starts at the first row and at each change of shop: rows for shops 3, 3 and 5
        // open one file at the first row and another at the third.
        if (!file || rowShop != shop) {
            closeFile();
            shop = rowShop;
            // One clock reading supplies both the date and the time in the name, so the two cannot
            // fall on different sides of midnight. Shop 3 at 09:45:00 on 31 January 2024 gives
            // "20240131_094500_1_3_Albaranes.txt".
            const QDateTime opened = Now();
            status(QStringLiteral("Exportando Albaranes Tienda ") + QString::number(shop) + QStringLiteral(" ..."));
            file = std::make_unique<TExchangeFile>(path(
                QStringList {opened.toString(QStringLiteral("yyyyMMdd")), opened.toString(QStringLiteral("hhmmss")),
                    QStringLiteral("1"), QString::number(shop), QStringLiteral("Albaranes")}
                    .join(u'_')
                + QStringLiteral(".txt")));
        }
        file->Add(lines.FieldByName(QStringLiteral("Fecha"))->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))
            + u'|' + fieldText(lines, "Producto") + u'|' + ExchangeAmount(amount(lines, "Unidades")));
    }
    // The loop closes a file only when the shop changes, so the last one is closed here.
    closeFile();
    lines.Close();

    // The headers are marked only after the last file is closed; if writing throws, this update is
    // not reached. It uses the same number list as the reading, so a header added in between is
    // not marked without having been read.
    TfwQuery mark;
    mark.SetDBConnection(&m_connection);
    mark.SetSQLText(QStringLiteral("UPDATE TraspasosProductosCab SET EnviadoATPV = 1 WHERE Empresa = :PARAM_EMPRESA "
                                   "AND EnviadoATPV = 0 AND Numero IN (")
        + numbers + u')');
    mark.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    mark.ExecSQL();
    transaction.Commit();
    status(QString());
}

// Connects, sends the block and disconnects, blocking the caller meanwhile. Failures are reported
// through Ask and not thrown from here, as the files are already written by then.
void TPosManagerExchange::TriggerPosManager(const QString &host, const QString &port)
{
    bool numeric = false;
    const int portNumber = port.trimmed().toInt(&numeric);
    QTcpSocket socket;
    QString error;
    // The range is checked before the cast to quint16, which would wrap silently: 65616 would
    // become port 80.
    if (!numeric || portNumber <= 0 || portNumber > 65535) {
        error = QStringLiteral("\"%1\" no es un número de puerto válido").arg(port);
    } else {
        socket.connectToHost(host, quint16(portNumber));
        if (!socket.waitForConnected(SocketTimeout))
            error = socket.errorString();
    }
    if (!error.isEmpty()) {
        Tell(Ask, QStringLiteral("Error al abrir la conexión: \r") + error, TfwRuleLook::Information);
        return;
    }
    const QByteArray block = PosManagerTriggerBlock();
    // write() only puts the block into the socket's buffer; the loop waits until the buffer is
    // empty. SocketTimeout applies to each wait, not to the whole sending.
    qint64 written = socket.write(block);
    while (written == block.size() && socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(SocketTimeout)) {
            // Makes the size comparison below fail, so that a timeout is reported like a failed
            // write.
            written = -1;
            break;
        }
    if (written != block.size())
        Tell(Ask, QStringLiteral("Error enviando socket: \r") + socket.errorString(), TfwRuleLook::Information);
    socket.disconnectFromHost();
    // The disconnection may already be complete, and waiting on an unconnected socket is not
    // allowed, hence the test.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(SocketTimeout);
    socket.close();
}

void TPosManagerExchange::ExportHandheldCustomers()
{
    const QDateTime sendTime = Now();
    TfwQuery q;
    OpenCompanyQuery(q, m_connection, customersSql(QString()), m_company);
    if (q.IsEmpty())
        return;
    status(QStringLiteral("Exportando Clientes..."));
    // This one list gives both the header and the order of the fields in each row, so they cannot
    // drift apart. Each name must also be a column of customersSql.
    static const char *const names[] = {"Codigo", "Nombre", "DirFiscal1", "DirFiscal2", "CPostal", "Poblacion", "NIF",
        "Telefono1", "Telefono2", "Responsable", "TipoFra", "Zona", "ValorarAlbaran"};
    TExchangeFile file(path(QStringLiteral("Clientes.txt")));
    QStringList header;
    for (const char *n : names)
        header << QLatin1String(n);
    file.Add(terminated(header, u'\t'));
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList fields;
        for (const char *n : names)
            fields << handheldText(text(q, n));
        file.Add(terminated(fields, u'\t'));
    }
    file.Close();
    m_written << file.FileName();
    status(QString());
    // ExportCustomers reads the same parameter, so this send also moves the starting point of its
    // next changes-only run.
    storeSendTime(kUltimoEnvioClientes, sendTime);
}

// Writes all customer prices of the company, without a filter by date or by EnviarATPV. Tarifa
// only sorts the rows and is not written, so a customer and product can appear on several lines.
void TPosManagerExchange::ExportHandheldCustomerPrices()
{
    const QDateTime sendTime = Now();
    TfwQuery q;
    OpenCompanyQuery(q, m_connection,
        QStringLiteral("SELECT Cliente, Producto, Precio, Dto1, Dto2 FROM ClientesPrecios WHERE Empresa = "
                       ":PARAM_EMPRESA ORDER BY Cliente, Producto, Tarifa"),
        m_company);
    if (q.IsEmpty())
        return;
    status(QStringLiteral("Exportando Clientes/Precios..."));
    TExchangeFile file(path(QStringLiteral("CliePre.txt")));
    file.Add(terminated({QStringLiteral("Cliente"), QStringLiteral("Producto"), QStringLiteral("Precio"),
                            QStringLiteral("Dto1"), QStringLiteral("Dto2")},
        u'\t'));
    // The amounts pass ',' to ExchangeAmount, as in Producto.txt; the pipe-separated files use its
    // default.
    for (q.First(); !q.Eof(); q.Next())
        file.Add(terminated({handheldText(text(q, "Cliente")), handheldText(text(q, "Producto")),
                                ExchangeAmount(amount(q, "Precio"), u','), ExchangeAmount(amount(q, "Dto1"), u','),
                                ExchangeAmount(amount(q, "Dto2"), u',')},
            u'\t'));
    file.Close();
    m_written << file.FileName();
    status(QString());
    storeSendTime(kUltimoEnvioClientes, sendTime);
}

// Sends the products with Estatus 0, a condition that ExportProducts does not have. The send time
// is stored even when no product qualifies, whereas the handheld customer exports return before
// storing it.
void TPosManagerExchange::ExportHandheldProducts()
{
    const QDateTime sendTime = Now();
    TfwQuery q;
    OpenCompanyQuery(q, m_connection, productsSql(QStringLiteral(" AND Productos.Estatus = 0")), m_company);
    status(QStringLiteral("Exportando Productos..."));
    if (!q.IsEmpty()) {
        TExchangeFile file(path(QStringLiteral("Producto.txt")));
        // The nine names must stay in step with the nine fields of each row, and the closing tab
        // matches the one terminated() adds. PorcIVA is written as a fixed "0", not taken from the
        // IVA column of the query.
        file.Add(QStringLiteral("Codigo\tNompre\tCategoria\tTarifaVenta\tPorcIVA\tStockDiario\tVentaAPeso\tCodBarras\t"
                                "Activo\t"));
        for (q.First(); !q.Eof(); q.Next())
            file.Add(terminated(
                {handheldText(text(q, "Codigo")), handheldText(text(q, "Nombre")), handheldText(text(q, "Categoria")),
                    ExchangeAmount(amount(q, "TVTarifaVenta"), u','), QStringLiteral("0"), stockFlag(q), weightFlag(q),
                    handheldText(text(q, "CodBarras")), activeFlag(q)},
                u'\t'));
        file.Close();
        m_written << file.FileName();
    }
    status(QString());
    storeSendTime(kUltimoEnvioProductos, sendTime);
}

} // namespace talvo::pos
